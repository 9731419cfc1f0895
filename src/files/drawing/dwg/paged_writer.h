// The paged container of R2004 DWG files, written: the compression of the data pages (an LZ77
// form the reader's decompressR2004 takes apart), the data pages of each section with their
// encrypted headers and checksums, the section map and the section page map (system pages), and
// the file header whose encrypted block names the maps once every page has its place.
//
// The layouts, as the published description of the format gives them (all numbers little-endian):
//
// File header (0x100 bytes; its encrypted block is repeated at the end of the file):
//   0x00  6  "AC1018"              0x0B  1  maintenance version   0x0C  1  3
//   0x0D  4  preview address (the AcDb:Preview page's data, past its 0x20-byte header)
//   0x11  1  the writer's version (0x19)   0x12  1  its maintenance version
//   0x13  2  code page             0x18  4  security flags        0x20  4  summary address
//   0x24  4  VBA project address (0)       0x28  4  0x80
//   0x80  0x6C  the encrypted block (XOR with the sequence of seed 1 of the generator
//         seed = seed * 0x343FD + 0x269EC3, byte = seed >> 16):
//         0x00 "AcFssFcAJMB\0"  0x10 0x6C  0x14 0x04  0x18..0x20 the gaps' tree nodes (0)
//         0x24 1  0x28 last page id  0x2C last page's end - 0x100 (64)
//         0x34 the file address of the repeated block (64)
//         0x3C gaps (0)  0x40 page count  0x44 0x20  0x48 0x80  0x4C 0x40
//         0x50 page map id  0x54 page map address - 0x100 (64)  0x5C section map id
//         0x60 page array size  0x64 gap array size (0)  0x68 CRC32 of the block (its field 0)
//   0xEC  0x14  the fixed bytes other writers give (and readers check) there
// System page (the page map 0x41630E3B, the section map 0x4163003B):
//   type, decompressed size, compressed size, compression (2), checksum (of the 0x14 bytes with
//   the checksum 0 from seed 0, then of the compressed data from that), the compressed data.
// Page map: for each page from 0x100 on, its number and size (each page a multiple of 0x20).
// Section map: count, 2, 0x7400, 0, count; then for each section: size (64), page count, largest
//   page, 1, compressed (1 no, 2 yes), id, encrypted (0), name (64 bytes); its pages as number,
//   compressed size, start in the section (64).
// Data page: a 0x20-byte header XORed by 0x4164536B ^ the page's file address: type 0x4163043B,
//   section id, compressed size, decompressed size, start in the section, header checksum (of the
//   header with the field 0, seeded by the data checksum), data checksum (seed 0), 0; the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/drawing/dwg/container_r2004.h"

namespace drawing::dwg {

// How data pages are compressed: with matches back into the page (greedy, over a window of
// 0x4000 bytes) or with literal runs only (valid, larger; kept as a fallback and for tests).
enum class PageCompression { Matches, LiteralOnly };

// A compressed form of the bytes that decompressR2004 gives back whole. n of 0 or at least 4
// bytes (a stream cannot open with a shorter run: Error InvalidInput).
Bytes compressR2004(const uint8_t* in, size_t n, PageCompression mode = PageCompression::Matches);

// The bytes of a paged file of the sections, in the order given, each split into pages of its
// page size. Every compressed page is decompressed again and compared before it is placed: a
// page the compressor got wrong ends the write (Error InternalError), never reaches the file.
// Error InvalidInput for a section of pages of no size.
std::string writePagedContainer(const PagedFile& file, PageCompression mode = PageCompression::Matches);

}  // namespace drawing::dwg
