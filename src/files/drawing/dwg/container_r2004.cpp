// The paged container of R2004 DWG files, read (paged_writer.cpp writes it).
#include "files/drawing/dwg/container_r2004.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

#include "files/drawing/drawing_types.h"

namespace drawing::dwg {

namespace {

// Turns the bytes of a paged DWG file into a PagedFile of named, decompressed sections. Reading
// runs in a fixed order: the masked block of the file header tells where the page map lies and
// which page holds the section map, the page map turns page numbers into file addresses, and the
// section map lists the pages that are decoded and joined into each section. The reader keeps the
// unmasked block, the page table and a size budget between these steps, so a step relies on the
// ones before it. Decompression and the page checksum are free functions. A broken structure ends
// the read with an exception, so no partly read file is returned.
[[noreturn]] void Damaged(const std::string& what) { throw Error(ErrorCode::DamagedFile, "DWG: " + what); }

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint64_t Le64(const uint8_t* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The CRC starts from 0, zlib's usual initial value. The length is narrowed to zlib's uInt, which
// is ample for the header block this is called with.
uint32_t Crc32(const uint8_t* p, size_t n) { return static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n))); }

}  // namespace

// The sequence the file header's block is XORed with: a linear congruential generator of
// seed 1, its bits 16 to 23.
const uint8_t* headerBlockMask() {
    // Built once, on the first call, and kept for the life of the program, so the returned pointer
    // stays valid.
    static const auto mask = [] {
        std::vector<uint8_t> m(kHeaderBlockSize);
        uint32_t seed = 1;
        for (uint8_t& b : m) {
            // The 32-bit seed wraps by design; a wider type would give other bytes. The first step
            // gives 1 * 0x343FD + 0x269EC3 = 0x29E2C0, so the first mask byte is 0x29.
            seed = seed * 0x343FD + 0x269EC3;
            b = static_cast<uint8_t>(seed >> 16);
        }
        return m;
    }();
    return mask.data();
}

// ---- compression ---------------------------------------------------------------------------

Bytes decompressR2004(const uint8_t* in, size_t n, size_t outSize, const std::string& where) {
    Bytes out;
    // outSize comes from the file, so the reservation is also bounded by the input's own length; a
    // short stream that announces a huge page reserves little, and the output grows only as it is
    // really produced.
    out.reserve(std::min(outSize, n * 8 + 64));
    size_t i = 0;
    auto fail = [&](const std::string& why) { Damaged(where + ": " + why); };
    auto next = [&]() -> uint8_t {
        if (i >= n)
            fail("the compressed data ends inside an opcode (without the end opcode)");
        return in[i++];
    };
    // A literal run's length: 0x01 to 0x0F for 4 to 18 bytes, 0x00 for the long form, a byte
    // of 0x10 or more for none (it is the next opcode).
    auto literalLength = [&]() -> size_t {
        if (i >= n)
            fail("the compressed data ends without the end opcode");
        uint8_t b = in[i];
        if (b >= 0x10)
            return 0;
        ++i;
        if (b != 0)
            return b + 3u;
        // Each further zero byte adds 0xFF and the first other byte ends the count. The bytes 00
        // 00 05 give 15 + 255 + 5 + 3 = 278 literal bytes. The limit inside the loop stops a long
        // row of zeros from running the count up.
        size_t len = 0x0F;
        while ((b = next()) == 0)
            if ((len += 0xFF) > outSize)
                fail("a literal run passes the page's size of " + std::to_string(outSize) + " bytes");
        return len + b + 3;
    };
    // The long form of a match length: zero bytes of 0xFF each, then the last byte.
    auto longLength = [&]() -> size_t {
        uint8_t b = next();
        if (b != 0)
            return b;
        // The bytes 00 05 give 255 + 5 = 260, before the caller adds the base length of its
        // opcode.
        size_t v = 0xFF;
        while ((b = next()) == 0)
            if ((v += 0xFF) > outSize)
                fail("a match passes the page's size of " + std::to_string(outSize) + " bytes");
        return v + b;
    };
    auto literal = [&](size_t len) {
        // Both limits are tested against what remains. i never passes n and the output never
        // passes outSize, so the subtractions cannot wrap, while a sum with a large len could.
        if (len > n - i)
            fail("a literal run of " + std::to_string(len) + " bytes passes the end of the compressed data");
        if (len > outSize - out.size())
            fail("a literal run passes the page's size of " + std::to_string(outSize) + " bytes");
        out.insert(out.end(), in + i, in + i + len);
        i += len;
    };
    // The opening run may be absent. A match cannot follow then, since there is no output to copy
    // from, so only the end opcode is accepted next and the result is empty.
    literal(literalLength());
    for (;;) {
        const uint8_t op = next();
        if (op == 0x11)
            break;
        // literalLength has already taken a run's opcode if there was one, so a second byte below
        // 0x10 has no meaning here.
        if (op < 0x10)
            fail("the opcode " + std::to_string(op) + " where a match must stand");
        size_t len = 0, offset = 0, lit = 0;
        // The low two bits of the first byte count the literals after the match and its upper six
        // are the low bits of the offset. The bytes 0E 01 give offset 3 + 64 = 67 and 2 literals.
        auto twoByteOffset = [&] {
            const uint8_t a = next(), b = next();
            offset = (a >> 2) | (static_cast<size_t>(b) << 6);
            lit = a & 3;
        };
        if (op >= 0x40) {
            // Lengths 3 to 14 with a ten-bit offset. The opcode 0x5A followed by 0x03 gives length
            // 4, offset 12 + 2 = 14 (so 15 bytes back) and 2 literals.
            len = (op >> 4) - 1;
            const uint8_t b = next();
            offset = (static_cast<size_t>(b) << 2) | ((op & 0x0C) >> 2);
            lit = op & 3;
        } else if (op >= 0x21) {
            // Lengths 3 (0x21) to 33 (0x3F). The opcode 0x20 carries on from 34, as longLength
            // returns at least 1.
            len = op - 0x1E;
            twoByteOffset();
        } else if (op == 0x20) {
            len = longLength() + 0x21;
            twoByteOffset();
        } else {
            // The far matches: 0x12 to 0x1F give lengths 4 to 17. 0x11 would be length 3, but it
            // is the end opcode and has left the loop before this.
            len = op == 0x10 ? longLength() + 9 : (op & 0x0F) + 2u;
            twoByteOffset();
            // Two bytes alone reach at most offset 0x3FFF, 0x4000 bytes back. The far form starts
            // at exactly that distance and goes on from there.
            offset += 0x3FFF;
        }
        // The match copies from offset + 1 bytes back, a byte at a time (it may overlap itself).
        if (offset + 1 > out.size())
            fail("a match reaches " + std::to_string(offset + 1) + " bytes back, before the start of the data (" +
                 std::to_string(out.size()) + " bytes so far)");
        if (len > outSize - out.size())
            fail("a match of " + std::to_string(len) + " bytes passes the page's size of " + std::to_string(outSize) +
                 " bytes");
        // The source start is fixed before the output grows. With offset 0 and length 5 each step
        // reads the byte just written, so the last byte is repeated five times.
        const size_t from = out.size() - offset - 1;
        for (size_t k = 0; k < len; ++k)
            out.push_back(out[from + k]);
        // One to three literals are counted in the match's own bits. A count of 0 means that the
        // next byte decides: a longer run, or directly the next opcode.
        literal(lit ? lit : literalLength());
    }
    return out;
}

// The seed holds both running sums, the low one in its lower half, so a result passed back as the
// seed continues the sum over another buffer. With n = 0 the seed itself comes back. Unlike zlib's
// Adler-32, the callers here start from 0 and not from 1.
uint32_t pageChecksum(uint32_t seed, const uint8_t* p, size_t n) {
    uint32_t a = seed & 0xFFFF, b = seed >> 16;
    while (n) {
        // The remainder is taken once per chunk and not per byte. 0x15B0 (5552) is the longest
        // chunk for which the 32-bit sums cannot overflow, the same limit zlib uses.
        const size_t chunk = std::min<size_t>(n, 0x15B0);
        n -= chunk;
        for (size_t k = 0; k < chunk; ++k) {
            a += *p++;
            b += a;
        }
        a %= 0xFFF1;
        b %= 0xFFF1;
    }
    return (b << 16) | (a & 0xFFFF);
}

// A linear search that gives the first section of that name. The pointer leads into the sections
// vector, so it is good only until that vector changes or the file is destroyed.
const PagedSection* PagedFile::find(std::string_view name) const {
    for (const PagedSection& s : sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

// ---- reading -------------------------------------------------------------------------------

namespace {

// Where a page starts in the file, and how many of its bytes really lie inside the file, which may
// be fewer than the page map states.
struct PageEntry {
    uint64_t at = 0;
    uint32_t size = 0;
};

// Serves one read. It keeps a pointer into the caller's bytes and not a copy, so those must
// outlive the reader; the sections it returns own their data.
class PagedReader {
public:
    explicit PagedReader(std::string_view bytes)
        : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}
    PagedFile read();

private:
    void readFileHeader();
    Bytes systemPage(uint32_t type, uint64_t at, const char* name) const;
    void readPageMap();
    void readSectionMap();

    const uint8_t* data_;
    size_t size_;
    PagedFile file_;
    uint8_t block_[kHeaderBlockSize] = {};
    std::map<int32_t, PageEntry> pages_;
    // The most the sections may hold together once decompressed.
    uint64_t budget_ = 0;
};

void PagedReader::readFileHeader() {
    // This one check covers the fixed offsets read below: the masked block ends at 0x80 + 0x6C =
    // 0xEC, before the first page at 0x100.
    if (size_ < kFirstPageAt)
        Damaged("the file header is cut short (the file has " + std::to_string(size_) + " bytes)");
    file_.maintenance = data_[0x0B];
    file_.codePage = data_[0x13] | (data_[0x14] << 8);
    file_.security = Le32(data_ + 0x18);
    // The protection's encryption of the sections is not published: a protected drawing is
    // refused before anything of it is read (and no password is asked).
    if (file_.security != 0)
        throw Error(ErrorCode::DecryptionFailed,
                    "DWG: the drawing is protected by a password; protected drawings are not read");
    const uint8_t* mask = headerBlockMask();
    for (size_t k = 0; k < kHeaderBlockSize; ++k)
        block_[k] = data_[kHeaderBlockAt + k] ^ mask[k];
    if (std::memcmp(block_, kFileId, sizeof kFileId) != 0)
        Damaged("the file header's encrypted block does not hold the file id (the file header is damaged)");
    uint8_t copy[kHeaderBlockSize];
    std::memcpy(copy, block_, kHeaderBlockSize);
    // The block's CRC lies in its own last four bytes and was taken with them at zero. They are
    // cleared in a copy, since block_ must stay as read for the comparison and the later steps.
    Put32(copy + 0x68, 0);
    if (Crc32(copy, kHeaderBlockSize) != Le32(block_ + 0x68))
        Damaged("the CRC32 of the file header's encrypted block does not match (the file header is damaged)");
    // Compressed data may rightly grow a great deal, so the limit is 256 times the file's size,
    // with a floor of 64 MiB that applies to files under 256 KiB.
    budget_ = std::max<uint64_t>(uint64_t{256} * size_, uint64_t{64} << 20);
}

// Checks a system page in the order bounds, type, sizes, checksum, and only then decompresses it,
// so the decoder gets only data whose checksum matched. The result has exactly the announced size.
Bytes PagedReader::systemPage(uint32_t type, uint64_t at, const char* name) const {
    if (at > size_ || size_ - at < kSystemHeaderSize)
        Damaged(std::string("the ") + name + " lies beyond the end of the file (at byte " + std::to_string(at) + ")");
    const uint8_t* p = data_ + at;
    if (Le32(p) != type)
        Damaged(std::string("the ") + name + " at byte " + std::to_string(at) + " is not of its page type");
    const uint32_t decompressed = Le32(p + 4), compressed = Le32(p + 8), kind = Le32(p + 12);
    if (compressed > size_ - at - kSystemHeaderSize)
        Damaged(std::string("the ") + name + "'s data (" + std::to_string(compressed) + " bytes) runs past the end of the file");
    if (decompressed > budget_)
        Damaged(std::string("the ") + name + " announces " + std::to_string(decompressed) + " bytes, more than the file can hold");
    uint8_t head[kSystemHeaderSize];
    std::memcpy(head, p, kSystemHeaderSize);
    Put32(head + 16, 0);
    // The header is summed first with its checksum word at zero, and that result seeds the sum
    // over the data. Data pages are chained the other way round.
    const uint32_t sum = pageChecksum(pageChecksum(0, head, kSystemHeaderSize), p + kSystemHeaderSize, compressed);
    if (sum != Le32(p + 16))
        Damaged(std::string("the checksum of the ") + name + " does not match");
    Bytes out;
    if (kind == 2)
        out = decompressR2004(p + kSystemHeaderSize, compressed, decompressed, std::string("the ") + name);
    else
        out.assign(p + kSystemHeaderSize, p + kSystemHeaderSize + std::min(compressed, decompressed));
    if (out.size() != decompressed)
        Damaged(std::string("the ") + name + " holds " + std::to_string(out.size()) + " bytes, not the " +
                std::to_string(decompressed) + " it announces");
    return out;
}

// The largest page of data a section may announce (R2004 writers use 0x7400 bytes).
constexpr uint64_t kMaxDataPage = 0x10000;

void PagedReader::readPageMap() {
    // The block stores the address relative to the first page, hence the 0x100 added.
    const uint64_t at = Le64(block_ + 0x54) + kFirstPageAt;
    const Bytes map = systemPage(kPageMapType, at, "section page map");
    // Pages follow one another from byte 0x100; a gap (a negative number) has four more words.
    uint64_t address = kFirstPageAt;
    // The map stores sizes only, so addresses are a running sum: pages of 0x200 and 0x80 bytes lie
    // at 0x100 and 0x300, and the next entry at 0x380. Fewer than eight bytes left at the end are
    // ignored.
    for (size_t k = 0; k + 8 <= map.size();) {
        const int32_t number = static_cast<int32_t>(Le32(map.data() + k));
        const uint32_t size = Le32(map.data() + k + 4);
        k += 8;
        if (number < 0) {
            if (map.size() - k < 16)
                Damaged("the section page map ends inside a gap");
            k += 16;
        } else {
            // A page that reaches past the end of the file (other writers round the last one up)
            // keeps what lies inside it: its header and data are checked when it is read.
            if (address >= size_)
                Damaged("the section page map places page " + std::to_string(number) + " (" + std::to_string(size) +
                        " bytes at byte " + std::to_string(address) + ") beyond the end of the file");
            const uint32_t inside = static_cast<uint32_t>(std::min<uint64_t>(size, size_ - address));
            if (!pages_.emplace(number, PageEntry{address, inside}).second)
                Damaged("the section page map lists page " + std::to_string(number) + " twice");
        }
        // A gap takes up room in the file too, so its size is added as well; without it the pages
        // after it would get wrong addresses.
        address += size;
    }
}

void PagedReader::readSectionMap() {
    const int32_t id = static_cast<int32_t>(Le32(block_ + 0x5C));
    const auto it = pages_.find(id);
    if (it == pages_.end())
        Damaged("the section map's page " + std::to_string(id) + " is not in the section page map");
    const Bytes map = systemPage(kSectionMapType, it->second.at, "section map");
    if (map.size() < 20)
        Damaged("the section map is cut short");
    const uint32_t count = Le32(map.data());
    size_t k = 20;
    // Page numbers taken so far, over all the sections, so that two sections cannot share a page.
    std::set<int32_t> used;
    uint64_t total = 0;
    for (uint32_t s = 0; s < count; ++s) {
        if (map.size() - k < 0x60)
            Damaged("the section map ends inside the description of section " + std::to_string(s));
        const uint8_t* q = map.data() + k;
        PagedSection sec;
        const uint64_t size = Le64(q);
        const uint32_t pageCount = Le32(q + 8);
        sec.pageSize = Le32(q + 12);
        sec.pageCount = pageCount;
        const uint32_t compressed = Le32(q + 20);
        const int32_t sectionId = static_cast<int32_t>(Le32(q + 24));
        sec.encrypted = static_cast<int32_t>(Le32(q + 28));
        sec.compressed = compressed == 2;
        // The name field has 64 bytes and needs no terminating zero when full, so the search for
        // its end is bounded.
        sec.name.assign(reinterpret_cast<const char*>(q + 32), strnlen(reinterpret_cast<const char*>(q + 32), 64));
        for (char& ch : sec.name)
            if (static_cast<uint8_t>(ch) < 0x20 || static_cast<uint8_t>(ch) >= 0x7F)
                ch = '?';
        k += 0x60;
        const std::string named = sec.name.empty() ? "section " + std::to_string(sectionId) : "section " + sec.name;
        // Dividing what is left by the 16 bytes of an entry avoids a product that could overflow,
        // and lets the page loop read its entries without further bounds checks.
        if (pageCount > (map.size() - k) / 16)
            Damaged("the " + named + " counts " + std::to_string(pageCount) + " pages, more than the section map holds");
        // The size alone is tested first, so adding it to the total cannot wrap. The total bounds
        // the sections together, not just one by one.
        if (size > budget_ || (total += size) > budget_)
            Damaged("the " + named + " announces " + std::to_string(size) + " bytes, more than the file can hold");
        if (pageCount && (sec.pageSize == 0 || sec.pageSize > (16u << 20)))
            Damaged("the " + named + " has pages of " + std::to_string(sec.pageSize) + " bytes");
        if (sec.encrypted == 1)
            throw Error(ErrorCode::DecryptionFailed, "DWG: the " + named + " is encrypted; protected drawings are not read");
        // Filled with zeros at full size, so a stretch that no page covers reads as zeros.
        sec.data.assign(static_cast<size_t>(size), 0);
        uint64_t end = 0;  // where the pages so far end in the section
        for (uint32_t pg = 0; pg < pageCount; ++pg, k += 16) {
            const uint8_t* e = map.data() + k;
            const int32_t number = static_cast<int32_t>(Le32(e));
            const uint32_t dataSize = Le32(e + 4);
            const uint64_t start = Le64(e + 8);
            const std::string page = "page " + std::to_string(number) + " of the " + named;
            const auto pe = pages_.find(number);
            if (pe == pages_.end())
                Damaged("the " + page + " is not in the section page map");
            // The page of the section map itself is refused here too, as it is not in the used
            // set.
            if (!used.insert(number).second || number == id)
                Damaged("the " + page + " is used twice");
            if (start < end || start > size)
                Damaged("the " + page + " starts at byte " + std::to_string(start) +
                        " of the section, which overlaps the page before or passes the section's end");
            const uint64_t at = pe->second.at;
            if (pe->second.size < kDataHeaderSize)
                Damaged("the " + page + " is cut short");
            uint8_t head[kDataHeaderSize];
            // The mask depends on the page's address, so a header decodes only with the place the
            // page map gave it. It is undone word by word into a copy.
            const uint32_t mask = kDataHeaderMask ^ static_cast<uint32_t>(at);
            for (size_t w = 0; w < kDataHeaderSize; w += 4)
                Put32(head + w, Le32(data_ + at + w) ^ mask);
            if (Le32(head) != kDataPageType)
                Damaged("the " + page + " is not a data page");
            if (static_cast<int32_t>(Le32(head + 4)) != sectionId)
                Damaged("the " + page + " belongs to the section " + std::to_string(Le32(head + 4)));
            const uint32_t compSize = Le32(head + 8), pageSize = Le32(head + 12);
            if (compSize > pe->second.size - kDataHeaderSize || compSize != dataSize)
                Damaged("the " + page + " has a data size (" + std::to_string(compSize) + " bytes) that disagrees with its page");
            if (Le32(head + 16) != start)
                Damaged("the " + page + " names another start in the section");
            // The last page may decompress to a whole page past the section's end, and other
            // writers' small sections announce a page larger than the section's own page size:
            // what lies past the section is left out.
            if (pageSize > std::max<uint64_t>(sec.pageSize, kMaxDataPage))
                Damaged("the " + page + " decompresses to " + std::to_string(pageSize) + " bytes, more than a page holds");
            const uint8_t* body = data_ + at + kDataHeaderSize;
            // A page whose header checksum is zero was written without checksums (AutoCAD's own
            // writer does so, with the page's size in the file where the decompressed size
            // stands): its data is checked by what it holds, its decompression and the objects'
            // own CRCs, and it decompresses to at most the section's page size.
            const bool checked = Le32(head + 20) != 0;
            if (checked) {
                const uint32_t dataSum = pageChecksum(0, body, compSize);
                if (dataSum != Le32(head + 24))
                    Damaged("the checksum of the " + page + " does not match (its data is damaged)");
                uint8_t zeroed[kDataHeaderSize];
                std::memcpy(zeroed, head, kDataHeaderSize);
                Put32(zeroed + 20, 0);
                if (pageChecksum(dataSum, zeroed, kDataHeaderSize) != Le32(head + 20))
                    Damaged("the checksum of the " + page + "'s header does not match");
            }
            const uint32_t capacity = checked ? pageSize : std::max(pageSize, sec.pageSize);
            Bytes plain;
            if (sec.compressed)
                plain = decompressR2004(body, compSize, capacity, "the " + page);
            else
                plain.assign(body, body + std::min(compSize, capacity));
            if (checked && plain.size() != pageSize)
                Damaged("the " + page + " holds " + std::to_string(plain.size()) + " bytes, not the " +
                        std::to_string(pageSize) + " it announces");
            // Decompressed data past the section's end is dropped: a page of 0x7400 bytes starting
            // at 0x7400 in a section of 0x8000 bytes gives only 0xC00.
            const size_t take = static_cast<size_t>(std::min<uint64_t>(plain.size(), size - start));
            std::copy(plain.begin(), plain.begin() + static_cast<ptrdiff_t>(take),
                      sec.data.begin() + static_cast<ptrdiff_t>(start));
            // The full decompressed size counts here, not the part taken, so the next page may not
            // start inside this one.
            end = start + plain.size();
        }
        // A section without a name is checked like the others but left out of the result.
        if (!sec.name.empty())
            file_.sections.push_back(std::move(sec));
    }
}

PagedFile PagedReader::read() {
    readFileHeader();
    readPageMap();
    readSectionMap();
    // file_ is a member, so without the move the sections would be copied. The reader is spent
    // afterwards.
    return std::move(file_);
}

}  // namespace

PagedFile readPagedContainer(std::string_view bytes) { return PagedReader(bytes).read(); }

}  // namespace drawing::dwg
