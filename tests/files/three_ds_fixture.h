// Hand-made 3D Studio files for the reader's tests and roads: little-endian chunks, materials
// with byte colours, and named objects of points, triangles and material groups.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "math/pt3d.h"

namespace threeds_fixture {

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
inline std::string Chunk(uint16_t id, const std::string &payload) {
    std::string s;
    PutU16(s, id);
    PutU32(s, uint32_t(payload.size() + 6));
    return s + payload;
}
inline std::string ZText(const std::string &text) {
    return text + std::string(1, '\0');
}
inline std::string Material(const std::string &name, int r, int g, int b) {
    std::string colour;
    colour.push_back(char(r));
    colour.push_back(char(g));
    colour.push_back(char(b));
    return Chunk(0xAFFF, Chunk(0xA000, ZText(name)) + Chunk(0xA010, Chunk(0x0011, colour)));
}

// A material as assimp and other writers give it: an ambient colour, then the diffuse colour
// (chunk 0xA020) that readers of the format display.
inline std::string MaterialWithDiffuse(const std::string &name, const int ambient[3], const int diffuse[3]) {
    std::string a, d;
    for (int i = 0; i < 3; ++i) {
        a += static_cast<char>(ambient[i]);
        d += static_cast<char>(diffuse[i]);
    }
    return Chunk(0xAFFF, Chunk(0xA000, ZText(name)) + Chunk(0xA010, Chunk(0x0011, a)) +
                             Chunk(0xA020, Chunk(0x0011, d)));
}
struct Tri {
    uint16_t a, b, c;
};
struct Group {
    std::string material;
    std::vector<uint16_t> faces;
};
// A named object with one triangle mesh of the points and faces and its material groups.
inline std::string Object(const std::vector<Pt3D> &points, const std::vector<Tri> &faces,
                          const std::vector<Group> &groups = {}) {
    std::string p;
    PutU16(p, uint32_t(points.size()));
    for (const Pt3D &v : points) {
        PutF32(p, float(v.x));
        PutF32(p, float(v.y));
        PutF32(p, float(v.z));
    }
    std::string f;
    PutU16(f, uint32_t(faces.size()));
    for (const Tri &t : faces) {
        PutU16(f, t.a);
        PutU16(f, t.b);
        PutU16(f, t.c);
        PutU16(f, 0);
    }
    for (const Group &g : groups) {
        std::string body = ZText(g.material);
        PutU16(body, uint32_t(g.faces.size()));
        for (uint16_t n : g.faces)
            PutU16(body, n);
        f += Chunk(0x4130, body);
    }
    return Chunk(0x4000, ZText("obj") + Chunk(0x4100, Chunk(0x4110, p) + Chunk(0x4120, f)));
}
inline std::string File(const std::string &data, float masterScale = 0) {
    std::string version;
    PutU32(version, 3);
    std::string contents;
    if (masterScale != 0) {
        std::string s;
        PutF32(s, masterScale);
        contents += Chunk(0x0100, s);
    }
    return Chunk(0x4D4D, Chunk(0x0002, version) + Chunk(0x3D3D, contents + data));
}

} // namespace threeds_fixture
