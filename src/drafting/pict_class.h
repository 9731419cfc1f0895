// PictClass: the picture entity (type 26) as far as the shaded display uses it: a picture read
// from an image file or filled with one colour, its load-failed flag, its OpenGL texture and its
// drawing as a view background. The OpenGL side is installed by the display code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/ent_data.h"

class PictClass;

// What the display code does with a picture (installed by it; without it a picture has no
// texture and draws nothing).
class PictTextureOps {
public:
    virtual ~PictTextureOps() = default;
    // Creates the texture on first use, else binds it; false when it cannot.
    virtual bool Bind(PictClass* picture) = 0;
    // Frees a texture made by Bind.
    virtual void Release(uint32_t texture) = 0;
    // Draws the picture over the whole view (the view background).
    virtual void DrawBackground(PictClass* picture) = 0;
};
// Installs the operations (null removes them); answers those installed before.
PictTextureOps* PictClass_InstallTextureOps(PictTextureOps* ops);

class PictClass : public EntData {
public:
    // A 256 x 256 picture, every pixel (red, green, blue, 255).
    PictClass(uint8_t red, uint8_t green, uint8_t blue, int16_t flag);
    // A picture read from a BMP file; the load-failed flag is set when it cannot be read.
    PictClass(const char* path, int16_t flag);
    // A copy of another picture's pixels and size (no texture).
    PictClass(const PictClass& other);
    PictClass& operator=(const PictClass&) = delete;
    ~PictClass() override;

    // Binds the picture's texture (made on first use). False without OpenGL.
    bool BindTexture(void* a = nullptr, void* b = nullptr);
    // Mode 7: the picture as the view background.
    void DrawGeometry(int16_t mode) override;

    bool LoadFailed() const { return loadFailed_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // RGBA bytes, top row first.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // The pixel (x, y) from the top left as R, G, B; false outside.
    bool GetPixel(int32_t x, int32_t y, uint8_t* r, uint8_t* g, uint8_t* b) const;
    const std::string& SourcePath() const { return path_; }

    uint32_t texture = 0;  // the OpenGL texture name, 0 until made

private:
    std::vector<uint8_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool loadFailed_ = false;
    std::string path_;
};
