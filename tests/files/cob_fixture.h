// Hand-made binary COB files for the reader's tests: the header, chunks, a placed polygon
// object and a material.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "math/pt3d.h"

namespace cob_fixture {

// Builds COB bytes in memory by appending to std::string, so a test can join a header and chunks
// with + and hand the result to the reader. Numbers go out low byte first on any machine, as the
// integer writers shift instead of copying memory, and floats pass their bits through PutU32.
// Polygon and Material assemble a body first and wrap it with Chunk last, because the chunk's head
// states the body's length.
inline void PutU16(std::string &s, uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
inline void PutU32(std::string &s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void PutF32(std::string &s, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(s, bits);
}
inline std::string Header(char form = 'B') {
    std::string h = "Caligari V00.01";
    h.push_back(form);
    h += "LH";
    h.resize(32, ' ');
    h[31] = '\n';
    return h;
}
// The head takes 20 bytes: the type, two 16-bit words and three 32-bit ones, the last being the
// size. A size of -2 stands for the real length of data; another value is written as given, even
// if it disagrees with data. Exactly four characters of type are copied, so shorter names need
// padding, as in "END ".
inline std::string Chunk(const char *type, const std::string &data, int32_t size = -2) {
    std::string s(type, 4);
    PutU16(s, 0);
    PutU16(s, 4);
    PutU32(s, 1);
    PutU32(s, 0);
    PutU32(s, uint32_t(size == -2 ? int32_t(data.size()) : size));
    return s + data;
}
inline std::string Placement(const std::string &name, float dx, float dy, float dz) {
    std::string s;
    PutU16(s, 0);
    PutU16(s, uint32_t(name.size()));
    s += name;
    for (int i = 0; i < 12; ++i)
        PutF32(s, 0);
    // Rows of the 3 x 4 file matrix: the fourth column is the translation.
    const float rows[3][4] = {{1, 0, 0, dx}, {0, 1, 0, dy}, {0, 0, 1, dz}};
    for (const auto &row : rows)
        for (float v : row)
            PutF32(s, v);
    return s;
}
struct Face {
    uint8_t flags;
    std::vector<uint32_t> corners;
};
inline std::string Polygon(const std::string &name, const std::vector<Pt3D> &vertices,
                    const std::vector<Face> &faces, float dx = 0, float dy = 0, float dz = 0) {
    std::string s = Placement(name, dx, dy, dz);
    PutU32(s, uint32_t(vertices.size()));
    for (const Pt3D &v : vertices) {
        PutF32(s, float(v.x));
        PutF32(s, float(v.y));
        PutF32(s, float(v.z));
    }
    PutU32(s, 1);
    PutF32(s, 0);
    PutF32(s, 0);
    PutU32(s, uint32_t(faces.size()));
    for (const Face &f : faces) {
        s.push_back(char(f.flags));
        PutU16(s, uint32_t(f.corners.size()));
        // Flag bit 8 drops this word, so such a face has a head of 3 bytes instead of 5.
        if (!(f.flags & 8))
            PutU16(s, 0);
        for (uint32_t c : f.corners) {
            PutU32(s, c);
            PutU32(s, 0);
        }
    }
    return Chunk("PolH", s);
}
inline std::string Material(float r, float g, float b, const std::string &blocks = "") {
    std::string s;
    PutU16(s, 0);
    s += std::string("\x01\x02\x1e", 3);
    for (float v : {r, g, b, 1.0f, 0.1f, 0.5f, 2.0f, 1.0f})
        PutF32(s, v);
    // The blocks follow the eight floats and count in the chunk's size.
    return Chunk("Mat1", s + blocks);
}

inline const std::vector<Pt3D> kPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                                   {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};

}  // namespace cob_fixture
