// The picture entity's pixels (from a BMP file or one colour) and its texture hand-off.
#include "drafting/pict_class.h"

#include "base/bmp_image.h"

namespace {

PictTextureOps* gTextureOps = nullptr;

constexpr int32_t kColourPictureSize = 256;

}  // namespace

PictTextureOps* PictClass_InstallTextureOps(PictTextureOps* ops) {
    PictTextureOps* previous = gTextureOps;
    gTextureOps = ops;
    return previous;
}

PictClass::PictClass(uint8_t red, uint8_t green, uint8_t blue, int16_t) {
    SetType(QEN_PICTURE);
    width_ = height_ = kColourPictureSize;
    try {
        pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    } catch (...) {
        loadFailed_ = true;
        width_ = height_ = 0;
        return;
    }
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = red;
        pixels_[i + 1] = green;
        pixels_[i + 2] = blue;
        pixels_[i + 3] = 255;
    }
}

PictClass::PictClass(const char* path, int16_t) {
    SetType(QEN_PICTURE);
    path_ = path ? path : "";
    BmpImage bmp(path);
    if (!bmp.IsValid()) {
        loadFailed_ = true;
        return;
    }
    width_ = bmp.GetWidth();
    height_ = bmp.GetHeight();
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    size_t i = 0;
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x, i += 4) {
            bmp.GetPixelRGB(x, y, &pixels_[i], &pixels_[i + 1], &pixels_[i + 2]);
            pixels_[i + 3] = 255;
        }
}

PictClass::PictClass(const PictClass& other)
    : EntData(), pixels_(other.pixels_), width_(other.width_), height_(other.height_),
      loadFailed_(other.loadFailed_), path_(other.path_) {
    SetType(QEN_PICTURE);
}

PictClass::~PictClass() {
    if (texture && gTextureOps)
        gTextureOps->Release(texture);
}

bool PictClass::BindTexture(void*, void*) {
    return !loadFailed_ && gTextureOps && gTextureOps->Bind(this);
}

void PictClass::DrawGeometry(int16_t mode) {
    if (mode == 7 && !loadFailed_ && gTextureOps)
        gTextureOps->DrawBackground(this);
}

bool PictClass::GetPixel(int32_t x, int32_t y, uint8_t* r, uint8_t* g, uint8_t* b) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    if (r) *r = pixels_[i];
    if (g) *g = pixels_[i + 1];
    if (b) *b = pixels_[i + 2];
    return true;
}
