// The preview picture of DWG files, read and written.
#include "files/drawing/dwg/preview.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace drawing::dwg {

namespace {

constexpr uint8_t kBegin[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr uint8_t kEnd[16] = {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7,
                              0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4};
constexpr uint8_t kBmp = 2, kPng = 6;

[[noreturn]] void Damaged(const std::string& what) { throw Error(ErrorCode::DamagedFile, "DWG preview: " + what); }

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}

}  // namespace

bool isPngPicture(const Bytes& picture) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return picture.size() >= 8 && std::memcmp(picture.data(), kSignature, 8) == 0;
}

bool previewHolds(const Bytes& picture, Version version) {
    return !isPngPicture(picture) || version >= Version::R2013;
}

Bytes readPreview(const uint8_t* p, size_t n) {
    // An empty preview still has its start sentinel, size and count byte, 21 bytes in all. Turning
    // shorter data away here also keeps the unsigned n - 20 below from wrapping.
    if (n < 16 + 4 + 1)
        Damaged("the preview is cut short");
    if (std::memcmp(p, kBegin, 16) != 0)
        Damaged("the preview's start sentinel is wrong");
    const uint32_t size = Le32(p + 16);
    // The order of the two tests matters: the second subtraction can no longer wrap once size is
    // known to be at most n - 20. What is left after the counted bytes must hold the 16-byte end
    // sentinel.
    if (size > n - 20 || n - 20 - size < 16)
        Damaged("the preview's size (" + std::to_string(size) + " bytes) runs past its end");
    if (std::memcmp(p + 20 + size, kEnd, 16) != 0)
        Damaged("the preview's end sentinel is wrong");
    const uint8_t count = p[20];
    // A directory entry takes 9 bytes: one for the kind, four for the start, four for the size.
    // Two entries end at 21 + 18 = 39. A size of 0 fails the next test, as the directory ends at
    // 21 at the least.
    const size_t directoryEnd = 21 + 9 * static_cast<size_t>(count);
    if (directoryEnd > 20 + size)
        Damaged("the preview's " + std::to_string(count) + " entries run past its end");
    struct Entry {
        uint8_t kind;
        uint32_t start, size;
    };
    std::vector<Entry> entries;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* e = p + 21 + 9 * k;
        entries.push_back({e[0], Le32(e + 1), Le32(e + 5)});
    }
    // The starts serve for sorting alone and never as addresses. Entries with equal starts keep
    // their directory order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
    Bytes bmp, png;
    size_t at = directoryEnd;
    for (const Entry& e : entries) {
        // Here at is never past 20 + size, so the subtraction cannot wrap; this check keeps it so
        // for the next round.
        if (e.size > 20 + size - at)
            Damaged("a picture of the preview (" + std::to_string(e.size) + " bytes) runs past its end");
        // The first picture of a kind that has bytes wins. Other kinds are passed over, yet their
        // size still moves at forward.
        if (e.kind == kBmp && bmp.empty())
            bmp.assign(p + at, p + at + e.size);
        else if (e.kind == kPng && png.empty())
            png.assign(p + at, p + at + e.size);
        at += e.size;
    }
    return bmp.empty() ? png : bmp;
}

std::string previewData(const Bytes& picture, uint64_t base) {
    std::string s(reinterpret_cast<const char*>(kBegin), 16);
    if (picture.empty()) {
        Put32(s, 1);
        s += '\0';
    } else {
        Put32(s, static_cast<uint32_t>(1 + 9 + picture.size()));
        s += '\x01';
        s += static_cast<char>(isPngPicture(picture) ? kPng : kBmp);
        // The picture follows a directory of one entry: with base 0 its start is 16 + 4 + 1 + 9 =
        // 30, and a picture of 100 bytes gives the size field above 110.
        Put32(s, static_cast<uint32_t>(base + 16 + 4 + 1 + 9));
        Put32(s, static_cast<uint32_t>(picture.size()));
        s.append(picture.begin(), picture.end());
    }
    s.append(reinterpret_cast<const char*>(kEnd), 16);
    return s;
}

}  // namespace drawing::dwg
