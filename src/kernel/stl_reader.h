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

// Reads every ASCII solid block of the file, one StlTriangles per block (a block cut short by
// the end of the file or by a line that cannot be read keeps the triangles read so far, and the
// rest of the file is not read; *cut, when given, says so). False when the file cannot be
// opened.
bool KernelStl_ReadAsciiBlocks(const std::string& path, std::vector<StlTriangles>* blocks,
                               bool* cut = nullptr);

// Reads `count` binary records starting at byte 84 of the data (the caller has checked that
// the data holds them; the header's own count is not consulted). False when the parser fails.
bool KernelStl_ReadBinary(const std::string& data, uint32_t count, StlTriangles* out);
