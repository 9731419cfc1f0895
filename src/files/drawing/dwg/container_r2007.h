// The container of DWG files of R2007 (AC1021), read and written. It differs from R2004's: the
// file header's data (0x110 bytes of 64-bit words naming the page map and the section map) is
// compressed, repeated and Reed-Solomon coded (three interleaved (255, 239) blocks at 0x80); the
// pages from 0x480 on are coded as well, the system pages (page map, section map) with 16 check
// bytes per 239 data bytes and their data repeated by a correction factor, the data pages with 4
// check bytes per 251; R2007 has its own LZ77 compression and CRC64 checksums.
//
// The layouts, as this reader and writer keep them (all numbers little-endian):
//
// File header (0x80 bytes): "AC1021", the maintenance version at 0x0B, 3 at 0x0C, the preview
//   address at 0x0D, the writer's version (0x1B) and maintenance version at 0x11, the code page
//   at 0x13, the security flags at 0x18, the summary and application addresses at 0x20 and 0x2C,
//   0x80 at 0x28. At 0x80 the 0x400 bytes of the coded block: 3 x 255 bytes interleaved (byte k
//   of block b at 0x80 + 3k + b), then filler.
// Coded record (the blocks' 717 data bytes, repeated as often as it fits): CRC64 of the record
//   from byte 8 on, a key (0), CRC64 of the compressed data, its size (negative: stored), 0, the
//   data. The data decompresses to the 34 words of the header data (kR2007HeaderWords).
// Page map: pairs of size and id (64-bit) for the pages in file order from 0x480.
// Section map: for each section its size, largest page, encryption, name hash, name size (bytes
//   of the UTF-16 name with its zero), 0, compression (1 stored, 2 compressed), page count, the
//   name; then for each page its start in the section, id, size, compressed size, CRC64 of the
//   compressed bytes and of the data.
//
// Every size, count and offset is checked against the file before use; nothing is allocated from
// a size the file gives without that check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/paged_writer.h"

namespace drawing::dwg {

// ---- CRC64 (ECMA-182, not reflected, seed given) -------------------------------------------
uint64_t crc64(const uint8_t* p, size_t n, uint64_t seed = 0);

// ---- Reed-Solomon over GF(256), code words of 255 bytes -----------------------------------------
// 16 check bytes over x^8 + x^6 + x^5 + x^3 + 1, 4 over x^8 + x^4 + x^3 + x^2 + 1; the
// generator's roots are a^1 .. a^checks. A block holds the data bytes first
// (k = 255 - checks), in order, then the check bytes lowest coefficient first.
// The check bytes of k data bytes: block gets data followed by checks (255 bytes).
void rsEncode(const uint8_t* data, int checks, uint8_t* block);
// Corrects a 255-byte block in place; the number of corrected bytes, or -1 when the block has
// more errors than the code corrects (checks / 2).
int rsDecode(uint8_t* block, int checks);

// The coded form of n bytes in blocks of 255 - checks data bytes, interleaved (byte k of block b
// at k * blocks + b); the last block is padded with zeros.
Bytes rsEncodeInterleaved(const uint8_t* data, size_t n, int checks);
// The data of coded bytes of blocks blocks (blocks * 255 of them at least); Error DamagedFile
// naming where for a block it cannot correct.
Bytes rsDecodeInterleaved(const uint8_t* coded, size_t n, size_t blocks, int checks, const std::string& where);

// ---- the R2007 compression ---------------------------------------------------------------
// Decompresses n bytes into exactly outSize bytes. Error DamagedFile naming where for a match
// before the output's start, output past outSize, a stream that ends inside an opcode or before
// outSize bytes.
Bytes decompressR2007(const uint8_t* in, size_t n, size_t outSize, const std::string& where);
// A compressed form that decompressR2007 gives back whole (matches found greedily, or literal
// runs only).
Bytes compressR2007(const uint8_t* in, size_t n, PageCompression mode = PageCompression::Matches);

// ---- the container -----------------------------------------------------------------------
inline constexpr size_t kR2007HeaderWords = 34;
inline constexpr size_t kR2007PagesAt = 0x480;
inline constexpr uint32_t kR2007PageSize = 0x7400;

// The sections of an R2007 file. DecryptionFailed for a protected drawing, DamagedFile for a
// broken container.
PagedFile readR2007Container(std::string_view bytes);
// The bytes of an R2007 file of the sections. Every page is decoded and decompressed again and
// compared before it is placed (Error FileWriteError when the coder got one wrong: nothing is
// written).
std::string writeR2007Container(const PagedFile& file, PageCompression mode = PageCompression::Matches);

}  // namespace drawing::dwg
