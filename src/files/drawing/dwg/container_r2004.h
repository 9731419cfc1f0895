// The paged container of DWG files of R2004 (AC1018), the one R2010, R2013 and R2018 keep as
// well: the file header with its encrypted block (the XOR of a fixed pseudo-random sequence and
// its CRC32), the section page map and the section map (system pages, compressed and
// checksummed), and the data pages (each with an encrypted header, a checksum and compressed
// data) that join into named sections ("AcDb:Header", "AcDb:AcDbObjects" ...). The container
// knows nothing of what the sections hold.
//
// Every count, size and offset is checked against the file before use; a damaged file raises
// Error DamagedFile naming the part (the file header, the page map, a section and its page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/drawing/header.h"
#include "files/drawing/group.h"

namespace drawing::dwg {

// The page types of the system pages and of the data pages.
inline constexpr uint32_t kPageMapType = 0x41630E3B;
inline constexpr uint32_t kSectionMapType = 0x4163003B;
inline constexpr uint32_t kDataPageType = 0x4163043B;
// The largest decompressed size of a data page as writers give it.
inline constexpr uint32_t kDataPageSize = 0x7400;
// The file header's encrypted block (where it lies, its size, the id it opens with), where the
// pages start, the sizes of the system pages' and the data pages' headers and the word the data
// pages' headers are XORed with (beside the page's address).
inline constexpr size_t kHeaderBlockAt = 0x80;
inline constexpr size_t kHeaderBlockSize = 0x6C;
inline constexpr char kFileId[12] = "AcFssFcAJMB";
inline constexpr size_t kFirstPageAt = 0x100;
inline constexpr size_t kSystemHeaderSize = 0x14;
inline constexpr size_t kDataHeaderSize = 0x20;
inline constexpr uint32_t kDataHeaderMask = 0x4164536B;
// The kHeaderBlockSize bytes the file header's block is XORed with.
const uint8_t* headerBlockMask();

// The R2004 decompression (an LZ77 form: literal runs and matches back into the output) of n
// bytes into at most outSize bytes. Error DamagedFile, naming where, for a match that reaches
// before the output's start, output past outSize, input that ends inside an opcode or without
// the end opcode 0x11.
Bytes decompressR2004(const uint8_t* in, size_t n, size_t outSize, const std::string& where);
// The page checksum (an Adler-like sum in chunks of 0x15B0 bytes) of n bytes from seed.
uint32_t pageChecksum(uint32_t seed, const uint8_t* p, size_t n);

struct PagedSection {
    std::string name;  // "AcDb:Header"
    Bytes data;
    uint32_t pageSize = kDataPageSize;  // the largest decompressed page
    uint32_t pageCount = 0;             // the pages the file holds (as read)
    bool compressed = true;
    int32_t encrypted = 0;  // 0 none, 1 encrypted, 2 unknown (as the file gives it)
};

struct PagedFile {
    Version version = Version::R2004;
    int maintenance = 0;
    int codePage = 30;
    uint32_t security = 0;  // the protection flags of the file header
    std::vector<PagedSection> sections;
    // The section of the name; null when the file has none.
    const PagedSection* find(std::string_view name) const;
};

// The sections of a paged file. Error DecryptionFailed for a protected drawing (whose sections
// are encrypted in a way the reader does not know), DamagedFile for a broken container.
PagedFile readPagedContainer(std::string_view bytes);

}  // namespace drawing::dwg
