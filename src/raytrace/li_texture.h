// Inside the renderer: texture spaces, the pattern and picture colour shaders, the decal and the
// textured transparencies, compiled once per render into read-only trees that any worker
// evaluates at a hit.
//
// Texture spaces map a hit point p (model coordinates, normal n) to (s, t); every point called
// "origin" maps to (0, 0):
// - "arbitrary plane" (origin o, normal N, up U, scale k, aspect a): V = U made square to N,
//   R = V x N; s = (p - o).R / (k a), t = (p - o).V / k.
// - "x plane", "y plane", "z plane" (scale k): (s, t) = (y, z) / k, (x, z) / k, (x, y) / k.
// - "auto axis" (scale k): the plane of the largest component of n (x before y before z).
// - "cylindrical" (origin o, centre point c, axis direction A, scale along k1, scale around k2):
//   q = p - c; h = q.A; the angle phi of q about A counts from the direction of o - c across A
//   (the first world axis least along A when o lies on the axis), phi in [0, 2 pi);
//   s = phi / (2 pi k2), t = (h - (o - c).A) / k1.
// - "spherical" (origin o, centre point c, axis direction A, longitude scale k1, latitude scale
//   k2): the longitude phi as above, the latitude theta = asin(q.A / |q|) from -pi/2 to pi/2;
//   s = phi / (2 pi k1), t = (theta - theta(o)) / (pi k2).
// - "uv" (u scale ku, v scale kv): the mesh's interpolated uv; s = u / ku, t = v / kv.
// A scale of 0 is refused by the setter. Without a texture space a mesh with uv coordinates
// takes "uv" 1, 1 and anything else "auto axis" 1.
#pragma once

#include "raytrace/li_state.h"
#include "raytrace/li_vec.h"

#include <map>
#include <memory>
#include <string>

namespace rt::detail {

// What a texture sees of a hit.
struct TexPoint {
    Vec p;               // model coordinates
    Vec n;               // unit normal, facing the ray
    double uv[2] = {0, 0};
    bool hasUv = false;
    double footprint = 0;  // the size of a pixel at the hit, model units (0: sample at full size)
};

struct TexSpace {
    enum Kind { Plane, XPlane, YPlane, ZPlane, AutoAxis, Cylindrical, Spherical, UV } kind = AutoAxis;
    Vec origin, centre, axis{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0}, across{0, 1, 0};
    double k1 = 1, k2 = 1;  // the two scales (one for the planes)
    double h0 = 0;          // the origin's height or latitude
    void Map(const TexPoint& at, double st[2]) const;
};
// The texture space of a shader of class 5 (null or an unknown prototype: the default above).
TexSpace CompileSpace(const ShaderObject* shader, bool meshHasUv);

// A picture with its mip-map levels (RGB bytes, rows top down), tiled in (s, t).
struct Texture {
    struct Level {
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
    };
    std::vector<Level> levels;
    // The colour at (s, t): t = 0 is the picture's bottom row. quality 0 takes the nearest texel,
    // 1 and above filter bilinearly within the level of the footprint (in texels of the full
    // picture) and linearly between the two nearest levels.
    Vec Sample(double s, double t, double footprint, int quality) const;
    // The full picture filtered bilinearly at (u, v), 0 to 1 from its top left, clamped at its
    // edges (environment faces).
    Vec At(double u, double v) const;
};
// Pictures of one render, by file name or image, each read and filtered once.
class TextureCache {
public:
    std::shared_ptr<const Texture> FromFile(const std::string& name);
    std::shared_ptr<const Texture> FromImage(const std::shared_ptr<ImageObject>& image);
    static std::shared_ptr<Texture> Build(const ImageObject& image);

private:
    std::map<std::string, std::shared_ptr<const Texture>> files_;
    std::map<const ImageObject*, std::shared_ptr<const Texture>> images_;
};

// A compiled colour (class 1) or transparency (class 3) shader: its value at a hit.
class TexNode {
public:
    virtual ~TexNode() = default;
    virtual Vec Eval(const TexPoint& at) const = 0;
};

struct TexCompile {
    TextureCache* cache = nullptr;
    bool meshHasUv = false;
    int quality = 0;  // the style's "texture quality"
};
// The tree of a colour or transparency shader; space is the surface's texture space, which a
// decal replaces by its own for what it holds. A shader this renderer cannot evaluate (an opaque
// one, or one nested deeper than 32) gives neutral grey.
std::shared_ptr<const TexNode> CompileTexture(const ShaderObject& shader, const TexSpace& space,
                                              const TexCompile& how, int depth = 0);

// A seeded gradient noise in -1 .. 1 (zero at the lattice points).
double GradientNoise(const Vec& p);

}  // namespace rt::detail
