// The sound entity (type 29): a sound file's specification and a picture carried by a document,
// shown as a 20 x 20 pixel icon at its point. The program keeps, moves, copies and stores
// sounds; playing one does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/file_spec.h"
#include "document/ent_data.h"

// A sound's picture: rows top to bottom of R, G, B (, A) bytes. Shared by a sound and its
// copies and undo steps; freed with its last user.
struct SoundPicture {
    int32_t width = 0;
    int32_t height = 0;
    int16_t bytesPerPixel = 3;  // 3, 4, or 1 for grey
    std::vector<uint8_t> pixels;
};

// Icons of the sounds: subtypes 1 and 3, and the others.
constexpr int16_t kSoundIconBitmap = 152;
constexpr int16_t kSoundOtherIconBitmap = 150;
// The icon's side in pixels.
constexpr int16_t kSoundIconPixels = 20;

class SoundClass : public EntData {
public:
    // An empty file specification, no picture, size 0.
    SoundClass();

    // Format 1, the file's name, folder and ids, kind, size, the picture as a Windows bitmap
    // file image (none without a picture) and a 32-bit 0. Reading refuses (100) a raw stream,
    // another format or fields that do not fit the block; a damaged or missing picture keeps
    // the sound without one, and reading goes on at the block's end.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Kind 6 saves the file, kind, picture and size with the points; others as every entity.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // Both points transformed into a new sound with the header, file, kind, picture and size.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Points in the pick box, or the box over the icon.
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Mode 0 erases the icon's square, 2 and -2 outline it, others draw the icon.
    void DrawGeometry(int16_t mode) override;

    // The play operation: does nothing.
    void NoOp() {}
    // The icon's bitmap by subtype.
    int16_t IconBitmap() const;

    FileSpec File;
    int32_t SecondId = 0;  // the file's second 32-bit id, kept as read
    uint8_t Kind = 0;
    std::shared_ptr<const SoundPicture> Picture;
    int32_t Size = 0;

private:
    static int16_t RestoreFields(EntData* entity, void* data, int32_t size);
    static void FreeFields(void* data, int32_t size);
};

// The Windows bitmap file image of a picture (24 bits, or 32 with alpha; 40-byte header);
// empty for an empty picture.
std::vector<uint8_t> SoundPicture_Encode(const SoundPicture& picture);
// A picture from a bitmap file image (any form the program's bitmap reader takes, the 12-byte
// core header among them); null when it does not decode.
std::shared_ptr<const SoundPicture> SoundPicture_Decode(const uint8_t* data, uint64_t size);
