// Reading, writing and reserving the decal's picture copies.
#include "renderdata/decal_images.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "raytrace/li_image.h"

// Converts between image files and 32-bit pictures, and reserves file names for the copies.
// Loading goes through a renderer image handle, which is destroyed on success and on refusal
// alike, and the output is touched only once the image has passed its checks. DECAL_WritePicture
// accepts just the exact buffer size that loading produces. DECAL_CreateNumberedFile leaves an
// empty file behind, which a later write to that path replaces.
bool DECAL_LoadPicture(const std::string& path, DecalPicture* out) {
    if (!out || path.empty())
        return false;
    const rt::LiHandle image = rt::LiImageRead(path.c_str());
    if (!image)
        return false;
    int32_t w = 0, h = 0, bits = 0;
    const bool known = rt::LiImageEnquire(image, &w, &h, &bits) == rt::kLiOk;
    const uint8_t* data = rt::LiImageData(image);
    const int32_t step = bits / 8;
    if (!known || !data || w <= 0 || h <= 0 || (step != 1 && step != 3 && step != 4)) {
        rt::LiImageDestroy(image);
        return false;
    }
    out->width = w;
    out->height = h;
    out->bgra.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
        const uint8_t* p = data + i * static_cast<size_t>(step);
        uint8_t* q = &out->bgra[i * 4];
        if (step == 1) {
            q[0] = q[1] = q[2] = p[0];
            q[3] = 255;
        } else {
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = step == 4 ? p[3] : 255;
        }
    }
    rt::LiImageDestroy(image);
    return true;
}

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    // Low byte first, as BMP needs, whatever the byte order of the machine.
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool DECAL_WritePicture(const std::string& path, const DecalPicture& picture) {
    const size_t n = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    // A negative size has already wrapped in n, so the sign tests are needed besides the size
    // comparison.
    if (picture.width <= 0 || picture.height <= 0 || picture.bgra.size() != n || path.empty())
        return false;
    std::vector<uint8_t> b;
    b.reserve(54 + n);
    b.push_back('B');
    b.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; a 2 by 2 picture has 16 pixel
    // bytes and gives 70.
    Put32(b, static_cast<uint32_t>(54 + n));
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(picture.width));
    Put32(b, static_cast<uint32_t>(picture.height));  // rows bottom up
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, 0);  // no compression
    Put32(b, static_cast<uint32_t>(n));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // Four bytes per pixel already meet BMP's four-byte row alignment, so no padding is added.
    const size_t row = static_cast<size_t>(picture.width) * 4;
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const uint8_t* r = &picture.bgra[static_cast<size_t>(y) * row];
        b.insert(b.end(), r, r + row);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // The file is closed even after a short write, and a failed close counts too, since buffered
    // bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

std::string DECAL_CreateNumberedFile(const std::string& base, const char* extension) {
    for (int i = 0; i < 1000; ++i) {
        const std::string path = base + std::to_string(i) + (extension ? extension : "");
        // O_EXCL makes the existence test and the creation one step, so two processes cannot both
        // get the same name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number; an error such as a missing folder ends the
        // search.
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}
