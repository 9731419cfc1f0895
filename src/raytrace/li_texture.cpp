// Texture spaces, pictures with mip-maps, the procedural patterns, the decal and the textured
// transparencies (li_texture.h gives the mappings).
#include "raytrace/li_texture.h"

#include "base/log.h"

#include "raytrace/li_image.h"
#include "raytrace/li_shader.h"

#include <algorithm>
#include <cmath>

namespace rt::detail {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Looks the argument up by name and reads it as one number without checking its type; a shader
// that lacks the argument gets the fallback, so each caller's default is set at the call.
double Arg(const ShaderObject& s, const char* name, double fallback) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? a->value.f : fallback;
}
Vec Triple(const ShaderObject& s, const char* name, const Vec& fallback) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? Vec{a->value.v[0], a->value.v[1], a->value.v[2]} : fallback;
}
// The floor makes this work below zero too: -0.25 gives 0.75, so a tiled pattern runs on across
// the origin without mirroring.
double Frac(double v) { return v - std::floor(v); }
// An S-shaped ramp from 0 to 1 with zero slope at both ends. The argument must already lie in 0 to
// 1, as nothing is clamped here: 2 would give -4.
double Smooth(double t) { return t * t * (3 - 2 * t); }

// The direction across the axis that angles count from: o - c made square to the axis, or the
// first world axis least along it.
Vec Reference(const Vec& axis, const Vec& fromCentre) {
    Vec r = fromCentre - axis * Dot(fromCentre, axis);
    // The limit is on a squared length, so a point closer than about 1e-9 to the axis counts as
    // lying on it and has no usable direction of its own.
    if (Dot(r, r) > 1e-18)
        return Unit(r);
    const double ax = std::fabs(axis.x), ay = std::fabs(axis.y), az = std::fabs(axis.z);
    // Taking the world axis with the smallest component keeps the remainder well away from zero
    // length. Ties go to x first, then y: an axis of (0, 0, 1) gives (1, 0, 0).
    const Vec w = ax <= ay && ax <= az ? Vec{1, 0, 0} : ay <= az ? Vec{0, 1, 0} : Vec{0, 0, 1};
    return Unit(w - axis * Dot(w, axis));
}

// Angle of q about the space's axis, from 0 at right through a quarter turn at across. q needs
// neither unit length nor its axial part removed, since both directions are square to the axis and
// atan2 uses only the ratio.
double AngleAbout(const TexSpace& sp, const Vec& q) {
    double phi = std::atan2(Dot(q, sp.across), Dot(q, sp.right));
    if (phi < 0)
        phi += 2 * kPi;
    return phi;
}

// The SplitMix64 step: it spreads neighbouring inputs over all 64 bits, and equal inputs give
// equal results, so a pattern is the same in every render and on every thread.
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The gradient at a lattice point: one of twelve edge directions of a cube, by a seeded hash.
Vec Gradient(int64_t x, int64_t y, int64_t z) {
    static const Vec kDirs[12] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                  {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
    // Negative coordinates are well defined here because the products are unsigned and wrap. The
    // hash depends on nothing but the lattice point, so cells that share a corner agree on its
    // gradient and the noise has no seams.
    const uint64_t h = Mix(static_cast<uint64_t>(x) * 73856093ull ^ static_cast<uint64_t>(y) * 19349663ull ^
                           static_cast<uint64_t>(z) * 83492791ull ^ 0x5EEDull);
    return kDirs[h % 12];
}

// Sums absolute noise at doubling frequency and halving strength. The result is never negative and
// stays below 2: four octaves reach at most 1 + 0.5 + 0.25 + 0.125 = 1.875.
double Turbulence(const Vec& p, int octaves) {
    double sum = 0, amp = 1, f = 1;
    for (int o = 0; o < octaves; ++o, amp *= 0.5, f *= 2)
        sum += amp * std::fabs(GradientNoise(p * f));
    return sum;
}

// ---- nodes -----------------------------------------------------------------------------------

struct Constant : TexNode {
    Vec c;
    explicit Constant(const Vec& v) : c(v) {}
    Vec Eval(const TexPoint&) const override { return c; }
};

// A picture tiled over the texture space (colour), or its intensity (transparency).
struct Picture : TexNode {
    TexSpace space;
    std::shared_ptr<const Texture> texture;
    // Divisors of s and t, so 2 makes the picture twice as large. Neither may be 0; CompileTexture
    // replaces zeros before the node is used.
    double ks = 1, kt = 1;
    // 0 takes the nearest texel of the full picture; anything above 0 turns on the footprint
    // estimate and the filtered lookup.
    int quality = 0;
    bool intensity = false;
    Vec Eval(const TexPoint& at) const override {
        // A missing picture leaves a colour mid grey but a transparency at zero, so a mask that
        // cannot be read leaves the surface opaque.
        if (!texture)
            return intensity ? Vec{} : Vec{0.5, 0.5, 0.5};  // the file could not be read
        double st[2];
        space.Map(at, st);
        const double s = st[0] / ks, t = st[1] / kt;
        double footprint = 0;
        if (quality > 0 && at.footprint > 0) {
            // The pixel's extent in texels: the mapping of two steps across the surface.
            Vec u = Unit(Cross(at.n, std::fabs(at.n.z) < 0.9 ? Vec{0, 0, 1} : Vec{1, 0, 0}));
            // The helper axis for u switches at 0.9 so that it is never nearly parallel to the
            // normal, where the cross product would vanish. With a unit normal, v then has unit
            // length as well.
            const Vec v = Cross(at.n, u);
            const Texture::Level& full = texture->levels.front();
            for (const Vec& step : {u, v}) {
                // The copy keeps the normal, so an automatic axis space projects both points along
                // the same axis and the difference measures the step alone.
                TexPoint q = at;
                q.p = at.p + step * at.footprint;
                double sq[2];
                space.Map(q, sq);
                double ds = std::fabs(sq[0] / ks - s), dt = std::fabs(sq[1] / kt - t);
                if (space.kind == TexSpace::Cylindrical || space.kind == TexSpace::Spherical) {
                    // Across the seam of the angle s jumps by a whole turn.
                    const double turn = 1.0 / (std::fabs(ks) * (space.kind == TexSpace::Cylindrical ? space.k2 : space.k1));
                    // The shorter way round is taken. With one turn equal to 1, a step from s =
                    // 0.99 to 0.01 gives 0.98, which becomes 0.02; without this a line of heavy
                    // blur would run down the seam.
                    ds = std::min(ds, std::fabs(ds - std::fabs(turn)));
                }
                // The largest extent of either step in either direction wins, so a picture seen
                // stretched is blurred rather than left to shimmer.
                footprint = std::max({footprint, ds * full.w, dt * full.h});
            }
        }
        const Vec c = texture->Sample(s, t, footprint, quality);
        if (!intensity)
            return c;
        // The weights add up to 1, so a grey texel keeps its value and white gives full
        // transparency.
        const double g = 0.299 * c.x + 0.587 * c.y + 0.114 * c.z;
        return {g, g, g};
    }
};

// A square of the unit cell of (s, t) that is opaque, the rest clear, with blended edges.
struct Square : TexNode {
    TexSpace space;
    double smin = 0, smax = 1, tmin = 0, tmax = 1, sfuzz = 0, tfuzz = 0;
    Vec Eval(const TexPoint& at) const override {
        double st[2];
        space.Map(at, st);
        const auto cover = [](double v, double lo, double hi, double fuzz) {
            if (fuzz <= 0)
                return v >= lo && v <= hi ? 1.0 : 0.0;
            // The blend is centred on the edge: with lo = 0.2 and fuzz = 0.1 the cover is 0 at
            // 0.15, 0.5 at 0.2 and 1 at 0.25. Half of the band therefore lies outside the square.
            return std::clamp((v - lo) / fuzz + 0.5, 0.0, 1.0) * std::clamp((hi - v) / fuzz + 0.5, 0.0, 1.0);
        };
        // Frac repeats the square in every unit cell; multiplying the two covers makes the corners
        // fade in both directions.
        const double c = cover(Frac(st[0]), smin, smax, sfuzz) * cover(Frac(st[1]), tmin, tmax, tfuzz);
        // The node answers transparency, not cover: 0 where the square is solid and 1 outside it.
        return Vec{1, 1, 1} * (1 - c);
    }
};

// Lays one colour over another inside a crop rectangle. Unlike the wrapped square it uses s and t
// without Frac, so the decal appears once and does not tile.
struct Decal : TexNode {
    TexSpace space;
    // Each of these may be null: a missing base or decal colour counts as white, a missing
    // transparency as fully opaque.
    std::shared_ptr<const TexNode> base, colour, transparency;
    double smin = 0, smax = 1, tmin = 0, tmax = 1, sfuzz = 0, tfuzz = 0;
    Vec Eval(const TexPoint& at) const override {
        const Vec under = base ? base->Eval(at) : Vec{1, 1, 1};
        double st[2];
        space.Map(at, st);
        // The fuzz band lies inside the crop rectangle: the decal fades in over its width.
        const auto cover = [](double v, double lo, double hi, double fuzz) {
            if (v < lo || v > hi)
                return 0.0;
            if (fuzz <= 0)
                return 1.0;
            // With lo = 0 and fuzz = 0.2, v = 0.05 is a quarter of the way in and gives
            // Smooth(0.25) = 0.156. The cover is exactly 0 on the edge, so it meets the early
            // return above without a step.
            return Smooth(std::clamp((v - lo) / fuzz, 0.0, 1.0)) * Smooth(std::clamp((hi - v) / fuzz, 0.0, 1.0));
        };
        const double c = cover(st[0], smin, smax, sfuzz) * cover(st[1], tmin, tmax, tfuzz);
        // Outside the crop neither the decal colour nor its transparency is evaluated, which saves
        // their picture lookups over the rest of the surface.
        if (c <= 0)
            return under;
        const Vec over = colour ? colour->Eval(at) : Vec{1, 1, 1};
        const Vec clear = transparency ? transparency->Eval(at) : Vec{};
        const auto blend = [&](double u, double o, double tr) {
            // Transparency acts on each colour channel by itself. With c = 1 and tr = 0.25 the
            // weight is 0.75, so a base of 0.2 under a decal of 1 becomes 0.8.
            const double w = c * (1 - std::clamp(tr, 0.0, 1.0));
            return u + (o - u) * w;
        };
        return {blend(under.x, over.x, clear.x), blend(under.y, over.y, clear.y), blend(under.z, over.z, clear.z)};
    }
};

// Procedural patterns: a grid and a checker in (s, t), wood, marble and granite in space.
struct Procedural : TexNode {
    enum Kind { Grid, Checker, Wood, Marble, Granite } kind = Checker;
    TexSpace space;
    Vec a, b;  // the ground and the figure
    // scale is the size of one repeat and must not be 0, since Eval divides by it; size is the
    // line width of the grid as a share of one cell.
    double scale = 1, size = 0.1;
    Vec Eval(const TexPoint& at) const override {
        switch (kind) {
        case Grid: {
            double st[2];
            space.Map(at, st);
            // With scale 2 and size 0.1 a line is 0.2 wide: s = 4.1 gives Frac(2.05) = 0.05 and
            // falls on a line, s = 4.4 gives 0.2 and does not.
            const double s = Frac(st[0] / scale), t = Frac(st[1] / scale);
            return s < size || t < size ? b : a;
        }
        case Checker: {
            const Vec q = at.p * (1.0 / scale);
            // Cells are cubes in space. The small nudge settles faces that lie exactly on a cell
            // boundary: a coordinate of -1e-12 from rounding counts as cell 0, not -1, so a flat
            // face does not break into speckles.
            const int64_t sum = static_cast<int64_t>(std::floor(q.x + 1e-9)) + static_cast<int64_t>(std::floor(q.y + 1e-9)) +
                                static_cast<int64_t>(std::floor(q.z + 1e-9));
            // The lowest bit gives the parity for negative sums too, so the alternation carries on
            // across the origin.
            return (sum & 1) ? b : a;
        }
        case Wood: {
            const Vec q = at.p * (1.0 / scale);
            // Distance from the z axis, four rings to the unit, pushed in and out by noise so that
            // the rings are not perfect circles.
            const double r = std::sqrt(q.x * q.x + q.y * q.y) * 4 + 0.8 * GradientNoise(q * 2);
            // The folded fraction is 1 at whole values of r and 0 halfway between. It has the same
            // value on both sides of the wrap, so rings blend without a hard line.
            const double ring = Smooth(std::fabs(2 * Frac(r) - 1));
            return Lerp(a, b, ring);
        }
        case Marble: {
            const Vec q = at.p * (1.0 / scale);
            // Turbulence shifts the phase of a sine along x, which bends flat bands into veins; v
            // stays within 0 to 1.
            const double v = 0.5 + 0.5 * std::sin((q.x + 3 * Turbulence(q, 4)) * kPi);
            // The arguments run from vein to ground. The square root favours the ground and keeps
            // veins thin: v = 0.25 is already half ground.
            return Lerp(b, a, std::pow(v, 0.5));
        }
        case Granite: {
            const Vec q = at.p * (1.0 / scale);
            const double v = Turbulence(q * 4, 3);
            // Turbulence up to 0.3 shows pure ground and from 0.7 pure fleck, with a linear blend
            // between: 0.5 gives one half.
            return Lerp(a, b, std::clamp((v - 0.3) * 2.5, 0.0, 1.0));
        }
        }
        return a;
    }
};

}  // namespace

// ---- noise -----------------------------------------------------------------------------------

double GradientNoise(const Vec& p) {
    // Noise by lattice gradients: the point is split into its cell and its place in the cell, and
    // the ramps of the eight corners are blended. At lattice points the result is 0, because the
    // offset from that corner is zero and the other corners have no weight.
    const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const auto x = static_cast<int64_t>(fx), y = static_cast<int64_t>(fy), z = static_cast<int64_t>(fz);
    const double dx = p.x - fx, dy = p.y - fy, dz = p.z - fz;
    // This ramp has zero first and second derivatives at 0 and 1, so neighbouring cells join
    // without visible creases.
    const auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double u = fade(dx), v = fade(dy), w = fade(dz);
    const auto corner = [&](int i, int j, int k) {
        // The offset runs from the corner to the point, hence dx - i: the corner at i = 1 sees a
        // point at dx = 0.25 as -0.75.
        return Dot(Gradient(x + i, y + j, z + k), Vec{dx - i, dy - j, dz - k});
    };
    const auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    const double r = lerp(lerp(lerp(corner(0, 0, 0), corner(1, 0, 0), u), lerp(corner(0, 1, 0), corner(1, 1, 0), u), v),
                          lerp(lerp(corner(0, 0, 1), corner(1, 0, 1), u), lerp(corner(0, 1, 1), corner(1, 1, 1), u), v), w);
    return std::clamp(r, -1.0, 1.0);
}

// ---- texture spaces --------------------------------------------------------------------------

void TexSpace::Map(const TexPoint& at, double st[2]) const {
    const Vec& p = at.p;
    switch (kind) {
    case Plane: {
        const Vec q = p - origin;
        st[0] = Dot(q, right) / k1;
        st[1] = Dot(q, up) / k2;
        return;
    }
    case XPlane: st[0] = p.y / k1, st[1] = p.z / k1; return;
    case YPlane: st[0] = p.x / k1, st[1] = p.z / k1; return;
    case ZPlane: st[0] = p.x / k1, st[1] = p.y / k1; return;
    case AutoAxis: {
        // The largest component of the normal picks the projection, so the picture is never
        // stretched along a steep face. Ties go to x, then y.
        const double ax = std::fabs(at.n.x), ay = std::fabs(at.n.y), az = std::fabs(at.n.z);
        if (ax >= ay && ax >= az)
            st[0] = p.y / k1, st[1] = p.z / k1;
        else if (ay >= az)
            st[0] = p.x / k1, st[1] = p.z / k1;
        else
            st[0] = p.x / k1, st[1] = p.y / k1;
        return;
    }
    case Cylindrical: {
        const Vec q = p - centre;
        // One turn spans 1 / k2 in s: with k2 = 0.5 a quarter turn gives 0.5 and the whole turn 2,
        // so a tiled picture goes round twice.
        st[0] = AngleAbout(*this, q) / (2 * kPi * k2);
        st[1] = (Dot(q, axis) - h0) / k1;
        return;
    }
    case Spherical: {
        const Vec q = p - centre;
        const double len = std::sqrt(Dot(q, q));
        // The clamp keeps rounding just beyond 1 from making asin answer NaN at the poles; the
        // centre itself, which has no direction, counts as latitude 0.
        const double theta = len > 0 ? std::asin(std::clamp(Dot(q, axis) / len, -1.0, 1.0)) : 0.0;
        st[0] = AngleAbout(*this, q) / (2 * kPi * k1);
        // Pole to pole is half a turn, so with k2 = 1 and h0 = 0 the t range is -0.5 to 0.5.
        st[1] = (theta - h0) / (kPi * k2);
        return;
    }
    case UV:
        st[0] = at.uv[0] / k1;
        st[1] = at.uv[1] / k2;
        return;
    }
}

// Resolves argument names once into plain numbers, so that Map does no lookups while rendering.
// With no usable texture space shader the mesh's own coordinates are taken if it has them,
// otherwise the automatic axis. The prototype is read only after the own test has passed.
TexSpace CompileSpace(const ShaderObject* shader, bool meshHasUv) {
    TexSpace sp;
    if (!shader || shader->own || shader->classCode != kLiClassTextureSpace) {
        sp.kind = meshHasUv ? TexSpace::UV : TexSpace::AutoAxis;
        return sp;
    }
    const ShaderObject& s = *shader;
    const std::string& name = s.prototype->name;
    // Scales end up as divisors in Map, so zero, infinity and NaN are all replaced by 1.
    const auto nonZero = [](double v) { return v != 0 && std::isfinite(v) ? v : 1.0; };
    if (name == "arbitrary plane") {
        sp.kind = TexSpace::Plane;
        sp.origin = Triple(s, "origin", {});
        const Vec n = Unit(Triple(s, "normal vector", {0, 0, 1}));
        const Vec up = Triple(s, "up", {0, 1, 0});
        sp.up = Unit(up - n * Dot(up, n));
        // An up vector along the normal leaves nothing after the projection; any direction in the
        // plane then serves, and the zero argument makes Reference choose from the world axes.
        if (Dot(sp.up, sp.up) < 1e-18)
            sp.up = Reference(n, {});
        // The order of the factors keeps pictures unmirrored for a viewer on the normal's side: up
        // (0, 1, 0) and normal (0, 0, 1) give right (1, 0, 0).
        sp.right = Cross(sp.up, n);
        const double k = nonZero(Arg(s, "scale", 1)), aspect = nonZero(Arg(s, "aspect ratio", 1));
        sp.k1 = k * aspect;
        sp.k2 = k;
    } else if (name == "cylindrical" || name == "spherical") {
        const bool cyl = name == "cylindrical";
        sp.kind = cyl ? TexSpace::Cylindrical : TexSpace::Spherical;
        sp.origin = Triple(s, "origin", {1, 0, 0});
        sp.centre = Triple(s, "centre point", {});
        sp.axis = Unit(Triple(s, "axis direction", {0, 0, 1}));
        if (Dot(sp.axis, sp.axis) < 1e-18)
            sp.axis = {0, 0, 1};
        const Vec o = sp.origin - sp.centre;
        // Angles count from the origin point, so s is 0 there; an origin on the axis falls back to
        // a world axis.
        sp.right = Reference(sp.axis, o);
        sp.across = Cross(sp.axis, sp.right);
        if (cyl) {
            sp.k1 = nonZero(Arg(s, "scale along axis", 1));
            sp.k2 = nonZero(Arg(s, "scale around axis", 1));
            // Height of the origin point, subtracted in Map so that t starts there. For an origin
            // at height 2 and k1 = 4, a point at height 10 gets t = 2.
            sp.h0 = Dot(o, sp.axis);
        } else {
            sp.k1 = nonZero(Arg(s, "longitude scale", 1));
            sp.k2 = nonZero(Arg(s, "latitude scale", 1));
            const double len = std::sqrt(Dot(o, o));
            // The latitude of the origin point plays the part that the height has for a cylinder;
            // an origin equal to the centre counts as latitude 0.
            sp.h0 = len > 0 ? std::asin(std::clamp(Dot(o, sp.axis) / len, -1.0, 1.0)) : 0.0;
        }
    } else if (name == "uv") {
        sp.kind = TexSpace::UV;
        sp.k1 = nonZero(Arg(s, "u scale", 1));
        sp.k2 = nonZero(Arg(s, "v scale", 1));
    } else {
        sp.kind = name == "x plane" ? TexSpace::XPlane : name == "y plane" ? TexSpace::YPlane
                  : name == "z plane" ? TexSpace::ZPlane : TexSpace::AutoAxis;
        sp.k1 = nonZero(Arg(s, "scale", 1));
    }
    return sp;
}

// ---- pictures --------------------------------------------------------------------------------

std::shared_ptr<Texture> TextureCache::Build(const ImageObject& image) {
    // A null result stands for an unusable picture. Any texture that is returned has at least one
    // level, which the samplers rely on when they take the front level without a check.
    if (image.width <= 0 || image.height <= 0 || image.data.empty())
        return nullptr;
    auto tex = std::make_shared<Texture>();
    Texture::Level base;
    base.w = image.width;
    base.h = image.height;
    base.rgb.resize(static_cast<size_t>(base.w) * base.h * 3);
    const int ch = image.Channels();
    // Pixels are packed to three bytes whatever the source holds: with one or two channels the
    // first is repeated as grey, and a fourth is dropped.
    for (size_t i = 0; i < static_cast<size_t>(base.w) * base.h; ++i)
        for (int k = 0; k < 3; ++k)
            base.rgb[i * 3 + k] = image.data[i * ch + (ch < 3 ? 0 : k)];
    tex->levels.push_back(std::move(base));
    // Each level halves the one before (a box filter over 2 x 2 texels, wrapping).
    while (tex->levels.back().w > 1 || tex->levels.back().h > 1) {
        // This refers into the vector, so the new level may be appended only after the last read
        // from it; growing the vector can move its elements.
        const Texture::Level& up = tex->levels.back();
        Texture::Level next;
        // Sizes round down but stop at 1, so a 5 x 3 picture goes to 2 x 1 and then 1 x 1, and the
        // loop ends for every shape.
        next.w = std::max(1, up.w / 2);
        next.h = std::max(1, up.h / 2);
        next.rgb.resize(static_cast<size_t>(next.w) * next.h * 3);
        for (int y = 0; y < next.h; ++y)
            for (int x = 0; x < next.w; ++x)
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int j = 0; j < 2; ++j)
                        for (int i = 0; i < 2; ++i) {
                            // The limit matters once a side has shrunk to 1: the second texel
                            // would lie outside, so the only one is counted twice and the divisor
                            // of 4 still holds.
                            const int sx = std::min(up.w - 1, x * 2 + i), sy = std::min(up.h - 1, y * 2 + j);
                            sum += up.rgb[(static_cast<size_t>(sy) * up.w + sx) * 3 + k];
                        }
                    // Adding 2 rounds to nearest instead of down, which would darken the picture a
                    // little more at each level.
                    next.rgb[(static_cast<size_t>(y) * next.w + x) * 3 + k] = static_cast<uint8_t>((sum + 2) / 4);
                }
        tex->levels.push_back(std::move(next));
    }
    return tex;
}

std::shared_ptr<const Texture> TextureCache::FromFile(const std::string& name) {
    // Names are compared as written, so two spellings of one path load twice. A stored null counts
    // as an answer as well.
    auto it = files_.find(name);
    if (it != files_.end())
        return it->second;
    std::shared_ptr<const Texture> tex;
    if (!name.empty()) {
        // The image object is needed only while Build copies its pixels; the handle is given back
        // right after, so the cache holds no image handles.
        const LiHandle h = LiImageRead(name.c_str());
        if (auto image = Sys().handles.Get<ImageObject>(h, Kind::Image))
            tex = Build(*image);
        if (h)
            LiImageDestroy(h);
        else
            LOGGER_Error(("The texture " + name + " is not used: " + LiImageReadProblem() + ".")
                             .c_str(),
                         __FILE__, __LINE__);
    }
    // Failures are stored too: a file that cannot be read is tried and logged once, not for every
    // shader that names it.
    files_[name] = tex;
    return tex;
}

std::shared_ptr<const Texture> TextureCache::FromImage(const std::shared_ptr<ImageObject>& image) {
    if (!image)
        return nullptr;
    auto it = images_.find(image.get());
    if (it != images_.end())
        return it->second;
    std::shared_ptr<const Texture> tex = Build(*image);
    images_[image.get()] = tex;
    return tex;
}

Vec Texture::Sample(double s, double t, double footprint, int quality) const {
    const auto texel = [&](const Level& l, int64_t x, int64_t y) {
        // The second remainder brings negative indices into range, as % keeps the sign: for a
        // width of 4, -1 becomes 3. This is what joins the opposite edges of a tile.
        x = ((x % l.w) + l.w) % l.w;
        y = ((y % l.h) + l.h) % l.h;
        const uint8_t* c = l.rgb.data() + (static_cast<size_t>(y) * l.w + x) * 3;
        return Vec{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
    };
    // Picture coordinates: x across from the left, y down from the top row.
    const auto bilinear = [&](const Level& l) {
        // Texel centres lie at half positions, hence the 0.5. At s = 0 x is -0.5, so the sample is
        // an even mix of the last and first columns.
        const double x = Frac(s) * l.w - 0.5, y = (1 - Frac(t)) * l.h - 0.5;
        const double fx = std::floor(x), fy = std::floor(y);
        const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
        const double u = x - fx, v = y - fy;
        return Lerp(Lerp(texel(l, ix, iy), texel(l, ix + 1, iy), u),
                    Lerp(texel(l, ix, iy + 1), texel(l, ix + 1, iy + 1), u), v);
    };
    const Level& full = levels.front();
    if (quality <= 0) {
        const auto x = static_cast<int64_t>(std::floor(Frac(s) * full.w));
        // A Frac(t) of 0 gives y equal to the height, one past the last row, which texel wraps to
        // row 0.
        const auto y = static_cast<int64_t>(std::floor((1 - Frac(t)) * full.h));
        return texel(full, x, y);
    }
    // Each halving of the picture doubles the texel, so a footprint of 4 asks for level 2 and one
    // of 6 for about 2.58. Up to 1 the full picture is used, which also keeps 0 away from the
    // logarithm.
    const double lod = footprint > 1 ? std::log2(footprint) : 0.0;
    const auto top = static_cast<double>(levels.size() - 1);
    const double l = std::min(lod, top);
    const auto l0 = static_cast<size_t>(std::floor(l));
    const size_t l1 = std::min(levels.size() - 1, l0 + 1);
    const Vec a = bilinear(levels[l0]);
    // On a whole level, or at the smallest one, a single lookup is enough; otherwise the two
    // neighbouring levels are mixed so that no line shows where the level changes.
    if (l1 == l0 || l - l0 <= 0)
        return a;
    return Lerp(a, bilinear(levels[l1]), l - l0);
}

Vec Texture::At(double u, double v) const {
    const Level& l = levels.front();
    const auto texel = [&](int64_t x, int64_t y) {
        // Indices stop at the border instead of wrapping, so opposite edges never mix.
        x = std::clamp<int64_t>(x, 0, l.w - 1);
        y = std::clamp<int64_t>(y, 0, l.h - 1);
        const uint8_t* c = l.rgb.data() + (static_cast<size_t>(y) * l.w + x) * 3;
        return Vec{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
    };
    // Here v counts down from the first row and is not flipped as t is in Sample. At u = 0 x is
    // -0.5, and both columns clamp to column 0, giving the plain edge colour.
    const double x = std::clamp(u, 0.0, 1.0) * l.w - 0.5, y = std::clamp(v, 0.0, 1.0) * l.h - 0.5;
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    return Lerp(Lerp(texel(ix, iy), texel(ix + 1, iy), x - fx), Lerp(texel(ix, iy + 1), texel(ix + 1, iy + 1), x - fx),
                y - fy);
}

// ---- compilation -----------------------------------------------------------------------------

std::shared_ptr<const TexNode> CompileTexture(const ShaderObject& shader, const TexSpace& space,
                                              const TexCompile& how, int depth) {
    // Decals can hold further decals, so the depth limit ends a chain that is too long or leads
    // back to itself; the branch cut off shows as grey.
    if (shader.own || depth > 32)
        return std::make_shared<Constant>(Vec{0.5, 0.5, 0.5});
    const std::string& name = shader.prototype->name;
    const bool transparency = shader.classCode == kLiClassTransparency;
    const auto picture = [&](bool intensity) {
        auto node = std::make_shared<Picture>();
        node->space = space;
        node->quality = how.quality;
        node->intensity = intensity;
        node->ks = Arg(shader, "s scale", 1);
        node->kt = Arg(shader, "t scale", 1);
        if (!(node->ks != 0) || !(node->kt != 0))
            node->ks = node->kt = 1;
        const ArgumentValue* image = ShaderArg(shader, "image");
        // An image held by the shader goes first. The file name is tried only when that gave no
        // texture, and how.cache must be set for either.
        if (image && image->held)
            node->texture = how.cache->FromImage(std::dynamic_pointer_cast<ImageObject>(image->held));
        const ArgumentValue* file = ShaderArg(shader, "file name");
        if (!node->texture && file)
            node->texture = how.cache->FromFile(file->text);
        return node;
    };
    if (name == "wrapped image" && !transparency)
        return picture(false);
    if (name == "wrapped mask" && transparency)
        return picture(true);
    if (name == "wrapped square" && transparency) {
        auto node = std::make_shared<Square>();
        node->space = space;
        node->smin = Arg(shader, "s min", 0), node->smax = Arg(shader, "s max", 1);
        node->tmin = Arg(shader, "t min", 0), node->tmax = Arg(shader, "t max", 1);
        node->sfuzz = std::max(0.0, Arg(shader, "s fuzz", 0)), node->tfuzz = std::max(0.0, Arg(shader, "t fuzz", 0));
        return node;
    }
    if (name == "decal" && !transparency) {
        auto node = std::make_shared<Decal>();
        const ArgumentValue* own = ShaderArg(shader, "decal texture space");
        // The decal may bring its own texture space; without one it shares the space of the
        // surface.
        node->space = own && own->shader ? CompileSpace(own->shader.get(), how.meshHasUv) : space;
        const auto sub = [&](const char* arg, const TexSpace& in) -> std::shared_ptr<const TexNode> {
            const ArgumentValue* a = ShaderArg(shader, arg);
            return a && a->shader ? CompileTexture(*a->shader, in, how, depth + 1) : nullptr;
        };
        // The base keeps the surrounding space while the two decal parts follow the decal's, so
        // moving the decal does not shift what lies beneath it.
        node->base = sub("base colour", space);
        node->colour = sub("decal colour", node->space);
        node->transparency = sub("decal transparency", node->space);
        node->smin = Arg(shader, "s min", 0), node->smax = Arg(shader, "s max", 1);
        node->tmin = Arg(shader, "t min", 0), node->tmax = Arg(shader, "t max", 1);
        node->sfuzz = std::max(0.0, Arg(shader, "s fuzz", 0)), node->tfuzz = std::max(0.0, Arg(shader, "t fuzz", 0));
        return node;
    }
    if (!transparency && (name == "grid" || name == "checker" || name == "wood" || name == "marble" ||
                          name == "granite")) {
        auto node = std::make_shared<Procedural>();
        node->space = space;
        node->kind = name == "grid" ? Procedural::Grid : name == "checker" ? Procedural::Checker
                     : name == "wood" ? Procedural::Wood : name == "marble" ? Procedural::Marble
                                                           : Procedural::Granite;
        const char* ground = name == "grid" ? "background colour" : "colour";
        const char* figure = name == "grid" ? "grid colour" : name == "checker" ? "check colour"
                             : name == "wood" ? "grain colour" : name == "marble" ? "vein colour" : "fleck colour";
        node->a = Triple(shader, ground, {1, 1, 1});
        node->b = Triple(shader, figure, {0, 0, 0});
        node->scale = Arg(shader, "scale", 1);
        if (!(node->scale != 0))
            node->scale = 1;
        // At 1 the lines fill the whole cell, at 0 there are none.
        node->size = std::clamp(Arg(shader, "grid size", 0.1), 0.0, 1.0);
        return node;
    }
    if (name == "plain")
        return std::make_shared<Constant>(Triple(shader, "colour", {1, 1, 1}));
    // Reached by unknown names and by known ones whose class does not fit, such as a wrapped image
    // given as a transparency.
    return std::make_shared<Constant>(Vec{0.5, 0.5, 0.5});
}

}  // namespace rt::detail
