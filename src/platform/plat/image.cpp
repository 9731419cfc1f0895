// Plain RGB pictures and their conversion to and from Qt images and files.
#include "platform/plat/image.h"

#include "platform/plat/qt_support.h"

#include <QImage>
#include <cstring>

namespace plat {

// Stores pictures as rows of 32-bit words without padding and copies them to and from QImage. The
// paths that write pixels here force the top byte to 0xFF, because operator== compares whole words
// and a stray alpha would make equal pictures differ. CopyFromQImage and FromQImage call each
// other, split by format so that the calls end.
Image::Image(int width, int height, uint32_t fill) {
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, fill | 0xFF000000u);
}

uint32_t Image::Pixel(int x, int y) const {
    // The 0 returned outside differs from black, which is stored as 0xFF000000.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::SetPixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<size_t>(y) * width_ + x] = argb | 0xFF000000u;
}

bool Image::SavePng(const std::string& path) const {
    if (IsNull())
        return false;
    return ToQImage(*this).save(QString::fromStdString(path), "PNG");
}

Image Image::Load(const std::string& path) {
    QImage q;
    if (!q.load(QString::fromStdString(path)))
        return Image();
    return FromQImage(q);
}

void CopyFromQImage(const QImage& source, Image& out) {
    // FromQImage converts other formats itself and does not come back here; a null source makes
    // `out` null.
    if (source.format() != QImage::Format_RGB32) {
        out = FromQImage(source);
        return;
    }
    // A buffer of the right size is reused, since the loop below overwrites each pixel.
    if (out.Width() != source.width() || out.Height() != source.height())
        out = Image(source.width(), source.height(), 0xFF000000u);
    for (int y = 0; y < source.height(); ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
        uint32_t* dst = out.Row(y);
        for (int x = 0; x < source.width(); ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
}

QImage ToQImage(const Image& image) {
    if (image.IsNull())
        return QImage();
    QImage q(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(q.scanLine(y), image.Row(y), static_cast<size_t>(image.Width()) * 4);
    return q;
}

Image FromQImage(const QImage& source, int x, int y, int w, int h) {
    if (source.isNull())
        return Image();
    if (x == 0 && y == 0 && (w < 0 || w == source.width()) && (h < 0 || h == source.height()) &&
        source.format() == QImage::Format_RGB32) {
        Image out;
        CopyFromQImage(source, out);
        return out;
    }
    // A negative size means the full source size, whatever the offset. With x = 10 and w = -1 on a
    // 100-wide source, the result is 100 wide and its last 10 columns, which fall outside, stay
    // black.
    if (w < 0)
        w = source.width();
    if (h < 0)
        h = source.height();
    QImage q = source.format() == QImage::Format_RGB32 ? source
                                                        : source.convertToFormat(QImage::Format_RGB32);
    Image out(w, h, 0xFF000000u);
    for (int row = 0; row < h; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= q.height())
            continue;
        const uint32_t* src = reinterpret_cast<const uint32_t*>(q.constScanLine(sy));
        uint32_t* dst = out.Row(row);
        for (int col = 0; col < w; ++col) {
            const int sx = x + col;
            if (sx >= 0 && sx < q.width())
                dst[col] = src[sx] | 0xFF000000u;
        }
    }
    return out;
}

}  // namespace plat
