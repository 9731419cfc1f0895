// The kernel's STL parsing on plain arrays: each ASCII solid block and the records of a binary
// file become triangles of float corners, with no node merging across blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The triangles of one solid block or one binary file: nine floats per triangle (three
// corners, x y z), in the file's order.
struct StlTriangles {
    std::vector<float> corners;
    size_t Count() const { return corners.size() / 9; }
};

// Where an ASCII file stops being what the format has at its place: the first damaged line
// (counted from 1; 0 when none) with what was expected there, and the facets skipped.
struct StlAsciiDamage {
    size_t line = 0;
    std::string what;
    size_t skippedFacets = 0;
};

// Reads every ASCII solid block of the file, one StlTriangles per block. A line that does not
// fit (a word or a number missing, text where a number belongs, a facet cut short by the end
// of the file) is damage: without skipDamaged the read stops there and answers false with the
// line in *damage and no blocks; with it the facet that holds the line is dropped, counted and
// the read goes on at the next facet. A last block without its "endsolid" line is whole. False
// also when the file cannot be opened.
bool KernelStl_ReadAsciiBlocks(const std::string& path, std::vector<StlTriangles>* blocks,
                               bool skipDamaged = false, StlAsciiDamage* damage = nullptr);

// Reads `count` binary records starting at byte 84 of the data (the caller has checked that
// the data holds them; the header's own count is not consulted). False when the parser fails.
bool KernelStl_ReadBinary(const std::string& data, uint32_t count, StlTriangles* out);
