// PictClass: the picture entity (type 26), a raster image placed in the model or on a sheet at
// its four corners, and the program's image holder (view backgrounds, environment maps, drawing
// view images). Its record, undo, transform, copy, hit test, extents and drawing; the image
// operations are in pict_images. The OpenGL side is installed by the display code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/ent_data.h"
#include "drafting/pict_images.h"
#include "math/pt3d.h"
#include "raytrace/li_types.h"

class PictClass;

// What the display code does with a picture (installed by it; without it a picture has no
// texture and draws only its outline).
class PictTextureOps {
public:
    virtual ~PictTextureOps() = default;
    // Makes the picture's texture on first use (from PictClass::TextureImage: the picture's own
    // form, or for an environment map every pixel opaque), else binds it; false when it cannot.
    virtual bool Bind(PictClass* picture, bool environment) = 0;
    // Frees a texture made by Bind.
    virtual void Release(uint32_t texture) = 0;
    // Draws the picture over the whole view (the view background).
    virtual void DrawBackground(PictClass* picture) = 0;
    // Draws the picture textured into the quadrilateral of its four corners (OpenGL drawing).
    virtual void DrawQuad(PictClass* picture, const Pt3D corners[4]) = 0;
    // Draws the picture's bitmap (made from its pixels on first use) stretched into the window
    // rectangle on the current 2D device (wireframe views, printing).
    virtual void DrawBitmap(PictClass* picture, int left, int top, int right, int bottom) = 0;
    // Frees a bitmap made by DrawBitmap.
    virtual void ReleaseBitmap(void* bitmap) = 0;
};
// Installs the operations (null removes them); answers those installed before.
PictTextureOps* PictClass_InstallTextureOps(PictTextureOps* ops);
// Draws the picture's bitmap stretched into the rectangle of the current 2D device (the colour
// page's preview of the background picture); false, nothing drawn, for a picture without an
// image, an empty rectangle or before the display installed its operations.
bool PICT_DrawBitmap(PictClass* picture, int left, int top, int right, int bottom);
// The renderer's start count, which the renderer installs when it first asks for a picture's
// image (null: no renderer image was ever made).
using PictRendererGenerationFn = int32_t (*)();
void PictClass_InstallRendererGeneration(PictRendererGenerationFn generation);

// A renderer image (24 or 32 bits; 8 bits as red) as RGBA rows from the top, alpha 0 on the
// colour key (251, 252, 253) and 255 elsewhere: the one bridge from the renderer's images to
// pictures. False (out unchanged) for an image without size or pixels.
bool PictClass_RasterFromLwImage(rt::LiHandle image, PictRaster* out);

class PictClass : public EntData {
public:
    // An empty picture (bitmap kind, shown as its image); the document reader fills it.
    PictClass();
    // A 256 x 256 picture, every pixel (red, green, blue, 255); no corners.
    PictClass(uint8_t red, uint8_t green, uint8_t blue, int16_t flag);
    // A picture read from an image file (any format FreeImage reads); one larger than 2048 on a
    // side is scaled down to fit. Unusable (with the reason in LoadError) when it cannot be read.
    // The corners are set to the pixel size.
    PictClass(const char* path, int16_t flag);
    // A picture of pixels handed over (a pasted bitmap); unusable above 2048 on a side. No
    // corners: the caller places it.
    PictClass(PictRaster image, uint8_t displayMode);
    // A picture of a renderer image's pixels (SetFromLwImage), its corners at its pixel size.
    PictClass(rt::LiHandle image, uint8_t displayMode);
    // A copy of another picture's image (no texture, no corners).
    PictClass(const PictClass& other);
    PictClass& operator=(const PictClass&) = delete;
    ~PictClass() override;

    // ---- record -----------------------------------------------------------------------------
    // Format 2 for file versions above 8 (planes, pixels and corners), else format 1 (planes
    // bottom row first, no pixels, no corners). The "NativeOnly" file preference leaves the
    // planes out. Answers 101.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101 read; 100 (dropped, the document reads on) for a raw stream, a record of no format or
    // one whose sizes, lengths or pixels do not hold together; 102 when it ends early.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;

    // ---- entity operations ------------------------------------------------------------------
    // 6 records the size and display fields, then the points; 1..5 as every entity.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // Grows the box by the drawn corners.
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    // Mode 1 drags the picked corners keeping the picture a parallelogram; modes 2 and 3 take
    // every corner through the matrix.
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // A corner in the pick box, else the pick point inside the drawn quadrilateral (kind 3).
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Forgets the texture's staleness and tells the display.
    int16_t Changed() override;
    // Mode 7: the picture as the view background; otherwise the picture at its corners (1
    // normal, 10 highlighted, 2/-2 outline, 0 erase).
    void DrawGeometry(int16_t mode) override;

    // ---- image ------------------------------------------------------------------------------
    // Replaces the image (up to 2048 a side; larger marks the picture unusable) and sets the
    // corners to its pixel size.
    bool SetImage(PictRaster image);
    // Reads an image file into the picture (scaled down to 2048 a side when larger).
    bool ReadImageFile(const char* path);
    // Writes the picture's image to a file in the format of its extension.
    bool ExportImage(const char* path, std::string* error) const;
    // Scales the image; the corners follow the new size.
    bool Rescale(int32_t width, int32_t height);
    // The texture image for the display code: `alpha` -1 for a picture (power-of-two, colour
    // key transparent), 0..255 for an environment map.
    bool TextureImage(int alpha, PictTextureImage* out) const;
    // Binds the texture (made on first use). With s and t, the picture's texture extents and its
    // own alpha; without, the environment-map form (opaque; the drawing applies its alpha).
    // False without OpenGL or pixels (a picture without pixels becomes unusable).
    bool BindTexture(float* s = nullptr, float* t = nullptr);
    // Frees the texture, the bitmap and the renderer's image, the copies made from the pixels
    // (made again on use).
    void DeleteTexture();
    // The renderer's image of the pixels (24 bits, top row first), made on first use and kept
    // for every render of the same start of the renderer (`generation`) until the pixels
    // change; 0 without pixels or when it cannot be made. An image of an earlier start is let
    // go without being destroyed: its handle died with that renderer.
    uint32_t BuildLwImage(int32_t generation);
    // Lets the renderer's image go (made again by the next BuildLwImage); destroyed only while
    // the renderer that made it runs.
    void ReleaseImage();
    // Takes a renderer image's pixels as its own (the copies made from the old ones go) and sets
    // the corners to the new size; unusable when the image has no size or no pixels, or is
    // larger than 2048 on a side.
    void SetFromLwImage(rt::LiHandle image);

    // ---- fields -----------------------------------------------------------------------------
    bool Unusable() const { return unusable_; }
    bool LoadFailed() const { return unusable_; }
    const std::string& LoadError() const { return loadError_; }
    int32_t Width() const { return image_.width; }
    int32_t Height() const { return image_.height; }
    const PictRaster& Image() const { return image_; }
    // RGBA bytes, top row first.
    const std::vector<uint8_t>& Pixels() const { return image_.rgba; }
    // The pixel (x, y) from the top left as R, G, B; false outside.
    bool GetPixel(int32_t x, int32_t y, uint8_t* r, uint8_t* g, uint8_t* b) const;
    const std::string& SourcePath() const { return path_; }
    uint8_t GetDisplayMode() const { return displayMode_; }
    void SetDisplayMode(uint8_t mode) { displayMode_ = mode; }
    bool ModelScaled() const { return modelScaled_ != 0; }
    void SetModelScaled(bool on) { modelScaled_ = on ? 1 : 0; }
    bool InModel() const { return inModel_ != 0; }
    void SetInModel(bool on) { inModel_ = on ? 1 : 0; }
    // Sets the four corners: bottom left, top right, top left, bottom right of a width x height
    // rectangle at the origin.
    void SetCornersToSize();
    // Whether the window pixel lies in the projected quadrilateral of the four corners.
    bool ContainsPixel(double x, double y) const;
    // The quadrilateral as drawn: the corners of a model-scaled picture shown as its image,
    // else a box of pixels (the image's size, or `pixelW` x `pixelH` when given) up and to the
    // right of corner 0's pixel, taken back into the model. False without a corner.
    bool DrawnCorners(int32_t pixelW, int32_t pixelH, Pt3D out[4]) const;

    uint32_t texture = 0;     // the OpenGL texture name, 0 until made
    void* bitmap = nullptr;   // the 2D device's bitmap, null until made
    uint32_t lwImage = 0;     // the renderer's image, 0 until made
    int32_t lwGeneration = -1;  // the start of the renderer that made it

    // The record's field widths.
    static constexpr int32_t kNameChars = 255;

    // The fields undo keeps (besides the points).
    struct Info {
        int16_t width;
        int16_t height;
        uint8_t modelScaled;
        uint8_t displayMode;
    };
    void RestoreInfo(const Info& info);

private:
    void ResetImage(uint8_t kind, uint8_t displayMode);

    PictRaster image_;
    std::string path_;
    std::string recordName_;    // the file name and folder fields of the record read, if any
    std::string recordFolder_;
    std::string loadError_;
    std::vector<uint8_t> rawData_;  // a raw block carried by a record, written back as it came
    int16_t width_ = 0;             // the record's size (the image's once pixels are set)
    int16_t height_ = 0;
    uint8_t modelScaled_ = 1;
    uint8_t displayMode_ = 1;
    uint8_t inModel_ = 1;
    bool unusable_ = false;
};
