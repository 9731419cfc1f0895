// Writing the paged container of R2004 DWG files: the compressor, the pages and the maps.
#include "files/drawing/dwg/paged_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "files/drawing/drawing_types.h"

namespace drawing::dwg {

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v) {
    Put32(p, static_cast<uint32_t>(v));
    Put32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Pages are laid out in steps of 32 bytes.
size_t Aligned(size_t n) { return (n + 31) & ~size_t{31}; }

// ---- compression ---------------------------------------------------------------------------
//
// The stream opens with a literal run of at least 4 bytes and ends with the opcode 0x11. Each
// match is an opcode with its length and offset (the distance back, less one), its two low bits
// (of the opcode or of the offset's first byte) the length 0 to 3 of the literal run after it;
// a longer run has a length byte of its own (0x01 to 0x0F: 4 to 18 bytes; 0x00: a zero byte
// for each further 255, then the rest). The forms written:
//   0x40 to 0xFF   length 3 to 14 (the high nibble less one), offset below 0x400 in the
//                  opcode's bits 2 and 3 and the byte after (its high 8 bits)
//   0x21 to 0x3F   length 3 to 33 (the opcode less 0x1E), a two-byte offset below 0x4000
//   0x20           a length of 34 or more as a long length (less 0x21), a two-byte offset
// (the forms 0x10 to 0x1F reach offsets from 0x4000 on: not needed within the window).

constexpr size_t kWindow = 0x4000;  // the largest distance back a two-byte offset reaches
constexpr size_t kNearWindow = 0x400;
constexpr int kHashBits = 15;
constexpr int kChainDepth = 48;
constexpr size_t kGoodEnough = 258;  // a match this long ends the search

void LiteralLength(Bytes& out, size_t n) {
    // n >= 4
    if (n <= 18) {
        out.push_back(static_cast<uint8_t>(n - 3));
        return;
    }
    out.push_back(0);
    size_t rest = n - 18;
    for (; rest > 0xFF; rest -= 0xFF)
        out.push_back(0);
    out.push_back(static_cast<uint8_t>(rest));
}

// The long form of a length: x >= 1 as a byte, or 0x00 for 255 and a zero byte for each
// further 255, then the rest (1 to 255).
void LongLength(Bytes& out, size_t x) {
    if (x <= 0xFF) {
        out.push_back(static_cast<uint8_t>(x));
        return;
    }
    out.push_back(0);
    size_t rest = x - 0xFF;
    for (; rest > 0xFF; rest -= 0xFF)
        out.push_back(0);
    out.push_back(static_cast<uint8_t>(rest));
}

uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

class Compressor {
public:
    Compressor(const uint8_t* in, size_t n) : in_(in), n_(n), head_(size_t{1} << kHashBits, -1), prev_(n, -1) {}

    Bytes run() {
        out_.reserve(n_ / 2 + 16);
        size_t pos = 0, literalFrom = 0;
        // The opening run takes at least 4 bytes: no match starts before byte 4.
        for (; pos < std::min<size_t>(4, n_); ++pos)
            insert(pos);
        while (pos < n_) {
            size_t len = 0, dist = 0;
            find(pos, len, dist);
            if (len < 3 || (len == 3 && dist > kNearWindow)) {
                insert(pos++);
                continue;
            }
            literal(literalFrom, pos);
            match(len, dist);
            for (size_t k = 0; k < len; ++k)
                insert(pos + k);
            pos += len;
            literalFrom = pos;
        }
        literal(literalFrom, n_);
        out_.push_back(0x11);
        return std::move(out_);
    }

private:
    void insert(size_t p) {
        if (p + 3 > n_)
            return;
        const uint32_t h = Hash3(in_ + p);
        prev_[p] = head_[h];
        head_[h] = static_cast<int32_t>(p);
    }

    void find(size_t pos, size_t& bestLen, size_t& bestDist) const {
        if (pos + 3 > n_)
            return;
        const size_t most = n_ - pos;
        int32_t cand = head_[Hash3(in_ + pos)];
        for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth, cand = prev_[static_cast<size_t>(cand)]) {
            const size_t c = static_cast<size_t>(cand);
            const size_t dist = pos - c;
            if (dist > kWindow)
                break;
            if (bestLen < most && in_[c + bestLen] != in_[pos + bestLen])
                continue;
            size_t len = 0;
            while (len < most && in_[c + len] == in_[pos + len])
                ++len;
            if (len > bestLen) {
                bestLen = len;
                bestDist = dist;
                if (len >= kGoodEnough || len == most)
                    break;
            }
        }
    }

    // The run of bytes [from, to): the opening run by its length byte, 1 to 3 bytes in the two
    // low bits the match before left, a longer run by its length byte.
    void literal(size_t from, size_t to) {
        const size_t k = to - from;
        if (k == 0)
            return;
        if (litBitsAt_ != kNone && k <= 3)
            out_[litBitsAt_] = static_cast<uint8_t>(out_[litBitsAt_] | k);
        else
            LiteralLength(out_, k);
        out_.insert(out_.end(), in_ + from, in_ + to);
    }

    void match(size_t len, size_t dist) {
        const size_t offset = dist - 1;
        if (len <= 14 && offset < kNearWindow) {
            litBitsAt_ = out_.size();
            out_.push_back(static_cast<uint8_t>(((len + 1) << 4) | ((offset & 3) << 2)));
            out_.push_back(static_cast<uint8_t>(offset >> 2));
            return;
        }
        if (len <= 33) {
            out_.push_back(static_cast<uint8_t>(len + 0x1E));
        } else {
            out_.push_back(0x20);
            LongLength(out_, len - 0x21);
        }
        litBitsAt_ = out_.size();
        out_.push_back(static_cast<uint8_t>((offset & 0x3F) << 2));
        out_.push_back(static_cast<uint8_t>(offset >> 6));
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    const uint8_t* in_;
    size_t n_;
    std::vector<int32_t> head_, prev_;
    Bytes out_;
    size_t litBitsAt_ = kNone;  // where the last match keeps the length of the run after it
};

// The compressed form of a page, decompressed again and compared: what the file gets is what
// the reader gives back.
Bytes CheckedCompression(const uint8_t* in, size_t n, PageCompression mode, const std::string& page) {
    Bytes packed = compressR2004(in, n, mode);
    bool same = false;
    try {
        const Bytes back = decompressR2004(packed.data(), packed.size(), n, page);
        same = back.size() == n && std::equal(back.begin(), back.end(), in);
    } catch (const Error&) {
        same = false;
    }
    if (!same)
        throw Error(ErrorCode::FileWriteError,
                    "DWG: the compression of " + page + " does not give its bytes back; the file was not written");
    return packed;
}

// A system page: its header, the compressed data and the checksum over both.
Bytes SystemPage(uint32_t type, const Bytes& data, PageCompression mode, const char* name) {
    const Bytes packed = CheckedCompression(data.data(), data.size(), mode, name);
    Bytes page(kSystemHeaderSize);
    Put32(page.data(), type);
    Put32(page.data() + 4, static_cast<uint32_t>(data.size()));
    Put32(page.data() + 8, static_cast<uint32_t>(packed.size()));
    Put32(page.data() + 12, 2);
    const uint32_t sum = pageChecksum(pageChecksum(0, page.data(), kSystemHeaderSize), packed.data(), packed.size());
    Put32(page.data() + 16, sum);
    page.insert(page.end(), packed.begin(), packed.end());
    page.resize(Aligned(page.size()));
    return page;
}

}  // namespace

Bytes compressR2004(const uint8_t* in, size_t n, PageCompression mode) {
    if (n > 0 && n < 4)
        throw Error(ErrorCode::InvalidInput, "DWG: a compressed stream cannot open with a run of fewer than 4 bytes");
    if (n == 0)
        return Bytes{0x11};
    if (mode == PageCompression::Matches)
        return Compressor(in, n).run();
    Bytes out;
    out.reserve(n + n / 255 + 8);
    LiteralLength(out, n);
    out.insert(out.end(), in, in + n);
    out.push_back(0x11);
    return out;
}

std::string writePagedContainer(const PagedFile& file, PageCompression mode) {
    std::vector<Bytes> pages;  // in file order; page numbers from 1
    Bytes sectionMap(20);
    const uint32_t count = static_cast<uint32_t>(file.sections.size()) + 1;
    Put32(sectionMap.data(), count);
    Put32(sectionMap.data() + 4, 2);
    Put32(sectionMap.data() + 8, kDataPageSize);
    Put32(sectionMap.data() + 12, 0);
    Put32(sectionMap.data() + 16, count);
    auto describe = [&](const PagedSection& s, uint32_t id, const std::vector<std::array<uint64_t, 3>>& list,
                        bool compressed) {
        uint8_t d[0x60] = {};
        Put64(d, s.data.size());
        Put32(d + 8, static_cast<uint32_t>(list.size()));
        Put32(d + 12, s.pageSize);
        Put32(d + 16, 1);
        Put32(d + 20, compressed ? 2 : 1);
        Put32(d + 24, id);
        Put32(d + 28, 0);
        std::memcpy(d + 32, s.name.data(), std::min<size_t>(s.name.size(), 63));
        sectionMap.insert(sectionMap.end(), d, d + sizeof d);
        for (const auto& e : list) {
            uint8_t q[16];
            Put32(q, static_cast<uint32_t>(e[0]));
            Put32(q + 4, static_cast<uint32_t>(e[1]));
            Put64(q + 8, e[2]);
            sectionMap.insert(sectionMap.end(), q, q + 16);
        }
    };
    // The empty section 0 first, then the others numbered down from the count.
    describe(PagedSection{}, 0, {}, true);
    uint64_t address = kFirstPageAt;
    uint64_t summaryAt = 0, previewAt = 0;  // the first data of the two sections the file header names
    for (size_t si = 0; si < file.sections.size(); ++si) {
        const PagedSection& s = file.sections[si];
        const uint32_t id = count - 1 - static_cast<uint32_t>(si);
        if (s.pageSize == 0)
            throw Error(ErrorCode::InvalidInput, "DWG: the section " + s.name + " has pages of no size");
        if (s.name == "AcDb:SummaryInfo" && !s.data.empty())
            summaryAt = address + kDataHeaderSize;
        if (s.name == "AcDb:Preview" && !s.data.empty())
            previewAt = address + kDataHeaderSize;
        std::vector<std::array<uint64_t, 3>> list;
        // A compressed stream cannot hold 1 to 3 bytes alone: such a section is kept plain,
        // and a last page that short takes 4 bytes from the page before.
        const bool compressed = s.compressed && !(s.data.size() > 0 && s.data.size() < 4);
        if (compressed && s.pageSize < 8)
            throw Error(ErrorCode::InvalidInput, "DWG: the section " + s.name + " has pages of fewer than 8 bytes");
        for (size_t start = 0; start < s.data.size();) {
            size_t n = std::min<size_t>(s.pageSize, s.data.size() - start);
            const size_t rest = s.data.size() - start - n;
            if (compressed && rest > 0 && rest < 4)
                n -= 4;
            const uint8_t* from = s.data.data() + start;
            const std::string named = "page " + std::to_string(pages.size() + 1) + " of the section " + s.name;
            const Bytes body = compressed ? CheckedCompression(from, n, mode, named) : Bytes(from, from + n);
            uint8_t head[kDataHeaderSize] = {};
            Put32(head, kDataPageType);
            Put32(head + 4, id);
            Put32(head + 8, static_cast<uint32_t>(body.size()));
            Put32(head + 12, static_cast<uint32_t>(n));
            Put32(head + 16, static_cast<uint32_t>(start));
            const uint32_t dataSum = pageChecksum(0, body.data(), body.size());
            Put32(head + 24, dataSum);
            Put32(head + 20, pageChecksum(dataSum, head, kDataHeaderSize));
            const uint32_t mask = kDataHeaderMask ^ static_cast<uint32_t>(address);
            Bytes page(kDataHeaderSize);
            for (size_t w = 0; w < kDataHeaderSize; w += 4)
                Put32(page.data() + w, Le32(head + w) ^ mask);
            page.insert(page.end(), body.begin(), body.end());
            page.resize(Aligned(page.size()));
            list.push_back({pages.size() + 1, body.size(), start});
            address += page.size();
            pages.push_back(std::move(page));
            start += n;
        }
        describe(s, id, list, compressed);
    }
    // The section map, then the page map, which lists itself: it keeps literal runs, so that its
    // size does not depend on the sizes it holds.
    const uint32_t sectionMapId = static_cast<uint32_t>(pages.size()) + 1;
    pages.push_back(SystemPage(kSectionMapType, sectionMap, mode, "the section map"));
    address += pages.back().size();
    const uint32_t pageMapId = sectionMapId + 1;
    Bytes pageMap(8 * size_t{pageMapId});
    const size_t pageMapSize = SystemPage(kPageMapType, pageMap, PageCompression::LiteralOnly, "the section page map").size();
    for (uint32_t n = 1; n <= pageMapId; ++n) {
        Put32(pageMap.data() + 8 * (n - 1), n);
        Put32(pageMap.data() + 8 * (n - 1) + 4, static_cast<uint32_t>(n < pageMapId ? pages[n - 1].size() : pageMapSize));
    }
    const uint64_t pageMapAt = address;
    pages.push_back(SystemPage(kPageMapType, pageMap, PageCompression::LiteralOnly, "the section page map"));
    address += pages.back().size();

    // The file header with its encrypted block, now that every page has its place.
    uint8_t block[kHeaderBlockSize] = {};
    std::memcpy(block, kFileId, sizeof kFileId);
    Put32(block + 0x10, 0x6C);
    Put32(block + 0x14, 0x04);
    Put32(block + 0x24, 1);
    // The last page's end (counted from the first page, as the page map's address is) and
    // the copy of the encrypted block that closes the file (at its own place in the file).
    Put32(block + 0x28, pageMapId);
    Put64(block + 0x2C, address - kFirstPageAt);
    Put64(block + 0x34, address);
    Put32(block + 0x40, pageMapId);
    Put32(block + 0x44, 0x20);
    Put32(block + 0x48, 0x80);
    Put32(block + 0x4C, 0x40);
    Put32(block + 0x50, pageMapId);
    Put64(block + 0x54, pageMapAt - kFirstPageAt);
    Put32(block + 0x5C, sectionMapId);
    Put32(block + 0x60, pageMapId + 1);  // the pages listed
    Put32(block + 0x68, static_cast<uint32_t>(crc32(0, block, static_cast<uInt>(kHeaderBlockSize))));
    std::string out(kFirstPageAt, '\0');
    auto* head = reinterpret_cast<uint8_t*>(out.data());
    std::memcpy(head, acadverName(file.version), 6);
    head[0x0B] = static_cast<uint8_t>(file.maintenance);
    head[0x0C] = 3;
    Put32(head + 0x0D, static_cast<uint32_t>(previewAt));
    head[0x11] = 0x19;  // the writer's version
    head[0x13] = static_cast<uint8_t>(file.codePage & 0xFF);
    head[0x14] = static_cast<uint8_t>(file.codePage >> 8);
    Put32(head + 0x18, file.security);
    Put32(head + 0x20, static_cast<uint32_t>(summaryAt));
    Put32(head + 0x28, 0x80);
    const uint8_t* mask = headerBlockMask();
    for (size_t k = 0; k < kHeaderBlockSize; ++k)
        head[kHeaderBlockAt + k] = static_cast<uint8_t>(block[k] ^ mask[k]);
    static constexpr uint8_t kAfterBlock[0x14] = {0xF8, 0x46, 0x6A, 0x04, 0x96, 0x73, 0x0E, 0xD9, 0x16, 0x2F,
                                                  0x67, 0x68, 0xD4, 0xF7, 0x4A, 0x4A, 0xD0, 0x57, 0x68, 0x76};
    std::memcpy(head + kHeaderBlockAt + kHeaderBlockSize, kAfterBlock, sizeof kAfterBlock);
    size_t total = out.size() + kHeaderBlockSize;
    for (const Bytes& p : pages)
        total += p.size();
    out.reserve(total);
    for (const Bytes& p : pages)
        out.append(reinterpret_cast<const char*>(p.data()), p.size());
    out.append(out.substr(kHeaderBlockAt, kHeaderBlockSize));
    return out;
}

}  // namespace drawing::dwg
