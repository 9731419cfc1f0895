// The photorealistic shading model: at each hit the displacement bumps the normal, the colour
// shader gives the colour, and the reflectance sums ambient, diffuse and specular light from
// every light (shadowed by casters, through transparent ones when asked) with a mirror and a
// transmitted ray, to the set depths; misses take the background.
#include "raytrace/li_shade.h"

#include "raytrace/li_shader.h"
#include "raytrace/li_texture.h"

#include <algorithm>
#include <cmath>

namespace rt::detail {

namespace {

constexpr double kPi = 3.14159265358979323846;

double MaxOf(const Vec& v) { return std::max({v.x, v.y, v.z}); }
Vec Clamp01(const Vec& v) { return {std::clamp(v.x, 0.0, 1.0), std::clamp(v.y, 0.0, 1.0), std::clamp(v.z, 0.0, 1.0)}; }

// One SplitMix64 step. Each operation (adding a constant, xor-shifting, multiplying by an odd
// number) can be undone modulo 2^64, so two different inputs cannot give the same output. The
// unsigned overflow is part of the method.
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// ---- noise of the displacement shaders -------------------------------------------------------

// The height of a displacement pattern at a point of its own scale.
double Pattern(int kind, const Vec& q) {
    switch (kind) {
    case 1: {  // rough: three octaves
        // Amplitudes 1, 0.5 and 0.25 go with frequencies 1, 2 and 4, so the finer ripples are also
        // the shallower ones and the sum stays within 1.75 times the range of a single octave.
        double sum = 0, amp = 1, f = 1;
        for (int o = 0; o < 3; ++o, amp *= 0.5, f *= 2)
            sum += amp * GradientNoise(q * f);
        return sum;
    }
    case 2: return std::fabs(GradientNoise(q));               // casting: pitted
    // Cubing flattens weak noise and keeps the peaks: 0.1 becomes -0.001 while 0.8 becomes -0.512,
    // which leaves separate hollows in a nearly flat surface.
    default: return -std::pow(std::fabs(GradientNoise(q)), 3);  // dented: scattered dents
    }
}

}  // namespace

// The mixing is nested rather than a plain xor of the three numbers, so swapping x and y changes
// the seed. The result depends on the arguments alone, which makes a sample repeatable whichever
// thread renders it.
uint64_t SampleSeed(uint64_t x, uint64_t y, uint64_t sample) {
    return Mix(Mix(Mix(x) ^ y) ^ sample);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result is
// at least 0 and below 1. There is no stored state: the same seed and stream give the same number
// again.
double Random01(uint64_t seed, uint64_t stream) {
    return static_cast<double>(Mix(seed ^ (stream * 0xD1B54A32D192ED03ull)) >> 11) / 9007199254740992.0;
}

// A surface's material resolved once by CompileMaterial, so that shading needs no lookups by name.
// The defaults describe a fully diffuse, opaque matte surface, which is what a primitive without a
// material gets, in its own colour.
struct PhotoShader::Material {
    enum Kind { Constant, Matte, Plastic, Metal, Mirror, Glass, Environment } kind = Matte;
    Vec colour{1, 1, 1};
    double ka = 1, kd = 1, ks = 0, km = 0, exponent = 1;
    Vec specular{1, 1, 1};
    // Highlights, and a metal's reflections, take the surface colour at the hit instead of the
    // specular colour.
    bool specularIsColour = false;
    bool transparent = false;
    Vec transmission{0, 0, 0};
    double ior = 1.0;
    std::shared_ptr<const TexNode> pattern;  // a colour other than "plain"
    std::shared_ptr<const TexNode> clear;    // a transparency other than "plain"
    Vec baseTransmission{1, 1, 1};           // what a textured transparency multiplies
    int bump = 0;  // 0 none, 1 rough, 2 casting, 3 dented
    double amplitude = 0, scale = 1;
};

// The mutable state of one primary ray and everything it spawns. It is passed by reference through
// Trace, Shade and Visibility, which lets those methods stay const and the shader be shared
// between threads.
struct PhotoShader::Context {
    uint64_t seed = 0;
    uint64_t stream = 0;
    uint64_t rays = 0;
    // A running hash of the lights found at least partly blocked, folded in by Shade in the order
    // they are met.
    uint32_t shadow = 0;
    // A running hash of what the secondary rays hit, in tracing order; a miss is folded in too.
    uint32_t secondary = 0;
    double fx = 0.5, fy = 0.5;
    // Each call moves to the next stream, so the values depend on the order of the draws. Adding
    // or removing a draw shifts the later ones of the same sample.
    double Next() { return Random01(seed, ++stream); }
};

namespace {

double Arg(const ShaderObject& s, const char* name, double fallback) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? a->value.f : fallback;
}

// The slots are read in a fixed order: 0 colour, 1 reflectance, 2 transparency, 3 displacement,
// with 4 as the texture space. Reflectance must come before transparency, because the transparency
// step needs to know whether the kind is glass and what transmission glass has already set.
PhotoShader::Material CompileMaterial(const Surface& surface, const TexCompile& how) {
    PhotoShader::Material m;
    m.colour = {surface.colour[0], surface.colour[1], surface.colour[2]};
    const MaterialObject* mo = surface.material.get();
    if (!mo)
        return m;
    // The primitive's own texture space, else the material's.
    const TexSpace space = CompileSpace(surface.textureSpace ? surface.textureSpace.get() : mo->slots[4].get(),
                                        surface.hasUvs);
    // A plain colour is stored directly and other evaluable shaders become a texture. When a
    // pattern is present Shade takes its value in place of the stored colour.
    if (const ShaderObject* c = mo->slots[0].get()) {
        const ArgumentValue* colour = c->own ? nullptr : ShaderArg(*c, "colour");
        if (colour && c->prototype->name == "plain")
            m.colour = {colour->value.v[0], colour->value.v[1], colour->value.v[2]};
        else if (c->own)
            m.colour = {0.5, 0.5, 0.5};  // a colour this renderer cannot evaluate: neutral grey
        else
            m.pattern = CompileTexture(*c, space, how);
    }
    if (const ShaderObject* r = mo->slots[1].get()) {
        if (r->own) {
            m.colour = {0.5, 0.5, 0.5};
        } else {
            const std::string& name = r->prototype->name;
            // A name that matches none of these is shaded as matte.
            m.kind = name == "constant" ? PhotoShader::Material::Constant
                     : name == "plastic" ? PhotoShader::Material::Plastic
                     : name == "metal" ? PhotoShader::Material::Metal
                     : name == "mirror" ? PhotoShader::Material::Mirror
                     : name == "glass" ? PhotoShader::Material::Glass
                     : name == "environment" ? PhotoShader::Material::Environment
                                             : PhotoShader::Material::Matte;
            m.ka = std::max(0.0, Arg(*r, "ambient factor", 1.0));
            m.kd = std::max(0.0, Arg(*r, "diffuse factor", m.kind == PhotoShader::Material::Constant ? 0.0 : 1.0));
            m.ks = std::max(0.0, Arg(*r, "specular factor", 0.0));
            m.km = std::max(0.0, Arg(*r, "mirror factor", 0.0));
            // The lower clamp keeps the division finite. A roughness of 0.1 gives an exponent of
            // 198, 1.0 gives 0 (no falloff around the highlight), and the limit 0.01 gives 19998.
            const double rough = std::clamp(Arg(*r, "roughness", 0.1), 0.01, 1.0);
            m.exponent = 2.0 / (rough * rough) - 2.0;
            if (const ArgumentValue* sc = ShaderArg(*r, "specular colour"))
                m.specular = {sc->value.v[0], sc->value.v[1], sc->value.v[2]};
            m.specularIsColour = m.kind == PhotoShader::Material::Metal;
            // These two kinds drop highlight and mirror even when the shader carries such
            // arguments.
            if (m.kind == PhotoShader::Material::Matte || m.kind == PhotoShader::Material::Constant)
                m.ks = m.km = 0;
            if (m.kind == PhotoShader::Material::Glass) {
                // An index of at least 1 keeps glass no thinner optically than the surroundings,
                // which Shade takes as 1.
                m.ior = std::clamp(Arg(*r, "refractive index", 1.5), 1.0, 3.0);
                const double tf = std::clamp(Arg(*r, "transmission factor", 1.0), 0.0, 1.0);
                m.transparent = tf > 0;
                m.transmission = Vec{1, 1, 1} * tf;
            }
        }
    }
    if (const ShaderObject* t = mo->slots[2].get())
        if (!t->own && t->prototype->name == "plain")
            if (const ArgumentValue* c = ShaderArg(*t, "colour")) {
                const Vec tc{std::clamp<double>(c->value.v[0], 0, 1), std::clamp<double>(c->value.v[1], 0, 1),
                             std::clamp<double>(c->value.v[2], 0, 1)};
                // Glass is tinted on top of its transmission factor, other kinds take the colour
                // as it is. A factor of 0.5 with colour (1, 0.5, 0) gives (0.5, 0.25, 0) for
                // glass. Black leaves the surface opaque.
                m.transmission = m.kind == PhotoShader::Material::Glass ? m.transmission * tc : tc;
                m.transparent = MaxOf(m.transmission) > 0;
            }
    if (const ShaderObject* t = mo->slots[2].get())
        if (!t->own && t->prototype->name != "plain") {
            // The texture's value is known only at a hit, so the surface counts as transparent
            // throughout and the base is the upper bound the texture scales down.
            m.baseTransmission = m.kind == PhotoShader::Material::Glass ? m.transmission : Vec{1, 1, 1};
            m.clear = CompileTexture(*t, space, how);
            m.transmission = m.baseTransmission;  // the most it lets through, for the shadow test
            m.transparent = true;
        }
    if (const ShaderObject* d = mo->slots[3].get())
        if (!d->own) {
            const std::string& name = d->prototype->name;
            m.bump = name == "rough" ? 1 : name == "casting" ? 2 : name == "dented" ? 3 : 0;
            m.amplitude = Arg(*d, "amplitude", 0.1);
            m.scale = Arg(*d, "scale", 1.0);
            // Written as negated comparisons so that a NaN also switches the bump off. Bump
            // divides by the scale and relies on this check.
            if (!(m.scale > 0) || !(m.amplitude > 0))
                m.bump = 0;
        }
    return m;
}

// What a surface lets through at a hit.
Vec TransmissionAt(const PhotoShader::Material& m, const Hit& h) {
    // Used for shadow rays, which reach a surface without going through Shade. The texture is
    // clamped before the multiplication, so the result cannot exceed the base transmission.
    if (!m.clear)
        return m.transmission;
    TexPoint at;
    at.p = {h.point[0], h.point[1], h.point[2]};
    at.n = {h.normal[0], h.normal[1], h.normal[2]};
    at.uv[0] = h.uv[0];
    at.uv[1] = h.uv[1];
    at.hasUv = h.surface->hasUvs;
    return Clamp01(m.clear->Eval(at)) * m.baseTransmission;
}

// Tilts the normal and leaves the hit point where it is. The slope comes from central differences
// of the pattern, taken 0.05 to each side in the pattern's own scale.
Vec Bump(const PhotoShader::Material& m, const Vec& n, const Vec& p) {
    const Vec q = p * (1.0 / m.scale);
    constexpr double e = 0.05;
    const Vec g{(Pattern(m.bump, q + Vec{e, 0, 0}) - Pattern(m.bump, q - Vec{e, 0, 0})) / (2 * e),
                (Pattern(m.bump, q + Vec{0, e, 0}) - Pattern(m.bump, q - Vec{0, e, 0})) / (2 * e),
                (Pattern(m.bump, q + Vec{0, 0, e}) - Pattern(m.bump, q - Vec{0, 0, e})) / (2 * e)};
    // Removing the part along n leaves a slope within the surface, so n - slope has a length of at
    // least 1 and can be normalised. Dividing by the scale converts the gradient back to model
    // units: with amplitude 0.1 and scale 1, a gradient of 2 gives a slope of 0.2, a tilt of about
    // 11 degrees.
    const Vec slope = (g - n * Dot(g, n)) * (m.amplitude / m.scale);
    return Unit(n - slope);
}

// A unit vector and two across it.
void Frame(const Vec& w, Vec& u, Vec& v) {
    // The helper axis switches to x when w is within about 26 degrees of z, since the cross
    // product of nearly parallel vectors has no reliable direction. The second vector needs no
    // normalising because w is a unit vector at right angles to u.
    u = Unit(Cross(w, std::fabs(w.z) < 0.9 ? Vec{0, 0, 1} : Vec{1, 0, 0}));
    v = Cross(w, u);
}

// The spot factor of a direction from the light (unit), its cone and beam.
double SpotFactor(const ShadeLight& l, const Vec& fromLight) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    const double c = std::clamp(Dot(fromLight, l.direction), -1.0, 1.0);
    const double angle = std::acos(c);
    if (angle >= l.halfAngle)
        return 0;
    double f = 1;
    const double inner = l.halfAngle - l.delta;
    if (angle > inner && l.delta > 0) {
        // A smooth step across the rim of the cone. With a half angle of 0.5 and a delta of 0.2,
        // an angle of 0.4 gives t = 0.5 and a factor of 0.5, and an angle of 0.35 gives t = 0.75
        // and about 0.84.
        const double t = (l.halfAngle - angle) / l.delta;
        f = t * t * (3 - 2 * t);
    }
    if (l.beam > 0)
        f *= std::pow(std::max(0.0, c), l.beam);
    return f;
}

// The colour of a projector at a direction from it (unit); 0 outside its square.
Vec ProjectorFactor(const ShadeLight& l, const Vec& fromLight) {
    // Directions at or behind the projector's plane are dropped first, which also keeps the
    // divisions by this value valid.
    const double along = Dot(fromLight, l.direction);
    if (along <= 0)
        return {};
    // Dividing by the forward part projects onto a plane at distance 1, and dividing by tanHalf
    // puts the edges of the square at -1 and 1.
    const double x = Dot(fromLight, l.right) / along / l.tanHalf;
    const double y = Dot(fromLight, l.up) / along / l.tanHalf;
    if (std::fabs(x) > 1 || std::fabs(y) > 1)
        return {};
    const ImageObject* image = l.image.get();
    // Without a usable image the projector throws plain white light over its square.
    if (!image || image->width <= 0 || image->height <= 0 || image->data.empty())
        return {1, 1, 1};
    // The clamp catches the far edge: at a width of 100, x = 0 maps to column 50 and x = 1 to 100,
    // which becomes 99. Rows run the other way, so y = 1 is row 0.
    const int px = std::clamp(static_cast<int>((x + 1) * 0.5 * image->width), 0, image->width - 1);
    const int py = std::clamp(static_cast<int>((1 - y) * 0.5 * image->height), 0, image->height - 1);
    const int ch = image->Channels();
    const uint8_t* at = image->data.data() + (static_cast<size_t>(py) * image->width + px) * ch;
    // With fewer than three channels the first one is used as a grey level.
    if (ch < 3)
        return Vec{1, 1, 1} * (at[0] / 255.0);
    return {at[0] / 255.0, at[1] / 255.0, at[2] / 255.0};
}

// The emission table's factor for a direction from a light point along an axis.
double EmissionFactor(const ShadeLight& l, const Vec& fromLight, const Vec& axis) {
    if (!l.emission)
        return 1.0;
    // The vertical angle runs from 0 along the axis to 180 opposite it. The horizontal one is
    // measured from the first vector Frame derives from the axis and is brought into 0 to 360
    // before the lookup.
    const double vertical = std::acos(std::clamp(Dot(fromLight, axis), -1.0, 1.0)) * 180.0 / kPi;
    Vec u, v;
    Frame(axis, u, v);
    double horizontal = std::atan2(Dot(fromLight, v), Dot(fromLight, u)) * 180.0 / kPi;
    if (horizontal < 0)
        horizontal += 360.0;
    return l.emission->At(horizontal, vertical);
}

}  // namespace

PhotoShader::PhotoShader(std::shared_ptr<const Scene> scene, std::vector<ShadeLight> lights,
                         const ShadeSettings& settings, std::shared_ptr<const Backdrop> backdrop,
                         const ShaderObject* foreground)
    : scene_(std::move(scene)), lights_(std::move(lights)), settings_(settings), backdrop_(std::move(backdrop)) {
    // Shared by all the texture compilations of this loop and gone when the constructor ends; the
    // options hold a pointer to it, so it has to be declared outside the loop.
    TextureCache cache;
    TexCompile how;
    how.cache = &cache;
    how.quality = settings_.textureQuality;
    for (size_t i = 0; i < scene_->Count(); ++i) {
        const Surface& s = scene_->SurfaceAt(i);
        how.meshHasUv = s.hasUvs;
        // Appended in scene order, because Shade and Visibility index this list by the surface's
        // id.
        materials_.push_back(CompileMaterial(s, how));
        // Remembering whether any caster is transparent lets Visibility keep to the cheaper
        // occlusion query when there is none.
        if (s.casts && materials_.back().transparent)
            transparentCasters_ = true;
    }
    // Ambient light does not depend on position, so it is summed once here and the light loop in
    // Shade passes over these lights.
    for (const ShadeLight& l : lights_)
        if (l.type == ShadeLight::Ambient)
            ambient_ += l.colour;
    if (foreground && !foreground->own && foreground->prototype->name == "fog") {
        fogDensity_ = std::max(0.0, Arg(*foreground, "density", 0.1));
        if (const ArgumentValue* c = ShaderArg(*foreground, "colour"))
            fogColour_ = {c->value.v[0], c->value.v[1], c->value.v[2]};
        fog_ = fogDensity_ > 0;
    }
}

// Defined here because Material is a complete type only from this file on, and destroying the list
// of materials needs that.
PhotoShader::~PhotoShader() = default;

SampleResult PhotoShader::Primary(const double o[3], const double d[3], double tnear, double tfar,
                                  double eyeAt, uint64_t seed, uint64_t& rays, double fx, double fy) const {
    Context ctx;
    ctx.seed = seed;
    ctx.fx = fx;
    ctx.fy = fy;
    const Vec dv{d[0], d[1], d[2]};
    SampleResult r;
    ++ctx.rays;
    // The last argument marks eye rays as coherent; the rays of Trace scatter and pass false.
    const Hit hit = scene_->Intersect(o, d, tnear, tfar, true);
    Vec colour;
    if (!hit.hit)
        colour = backdrop_->At(RayKind::Primary, {o[0], o[1], o[2]}, dv, fx, fy);
    if (hit.hit) {
        r.hit = true;
        // Shifted by one, so the first surface reports 1 rather than 0.
        r.object = hit.surface->id + 1;
        colour = Shade(hit, dv, 0, 0, 1.0, false, ctx, 0);
        if (fog_) {
            // Fog is counted from eyeAt along the ray, not from the ray's origin. At density 0.1
            // and a distance of 10, e is about 0.37, so the result is 37 percent surface and 63
            // percent fog. A background seen directly gets no fog.
            const double e = std::exp(-fogDensity_ * std::max(0.0, hit.t - eyeAt));
            colour = colour * e + fogColour_ * (1 - e);
        }
    }
    r.rgb[0] = static_cast<float>(colour.x);
    r.rgb[1] = static_cast<float>(colour.y);
    r.rgb[2] = static_cast<float>(colour.z);
    r.shadow = ctx.shadow;
    r.secondary = ctx.secondary;
    rays += ctx.rays;
    return r;
}

// Follows one reflected or refracted ray and shades what it meets, calling back into Shade. The
// weight is the share this ray can still add to the pixel, and inside tells whether it travels
// within a transparent body.
Vec PhotoShader::Trace(const Vec& o, const Vec& d, double tnear, double tfar, int reflections,
                       int refractions, double weight, bool inside, Context& ctx, int level, RayKind kind) const {
    ++ctx.rays;
    const double ov[3] = {o.x, o.y, o.z}, dv[3] = {d.x, d.y, d.z};
    const Hit hit = scene_->Intersect(ov, dv, tnear, tfar, false);
    if (!hit.hit) {
        ctx.secondary = static_cast<uint32_t>(Mix(ctx.secondary * 31ull + 0xFFFFu));
        return backdrop_->At(kind, o, d, ctx.fx, ctx.fy);
    }
    // Folded in before shading, so a surface comes ahead of those its own rays will find, and the
    // same surfaces in another order give another hash.
    ctx.secondary = static_cast<uint32_t>(Mix(ctx.secondary * 31ull + hit.surface->id + 1));
    Vec colour = Shade(hit, d, reflections, refractions, weight, inside, ctx, level);
    if (fog_) {
        const double e = std::exp(-fogDensity_ * hit.t);
        colour = colour * e + fogColour_ * (1 - e);
    }
    return colour;
}

Vec PhotoShader::Shade(const Hit& hit, const Vec& d, int reflections, int refractions,
                       double weight, bool inside, Context& ctx, int level) const {
    const Surface& s = *hit.surface;
    const Material& m = materials_[s.id];
    Vec n{hit.normal[0], hit.normal[1], hit.normal[2]};
    bool back = false;
    // The direction d points towards the surface, so a positive product means the surface is seen
    // from behind. Transparent surfaces turn their normal whatever their sidedness, since rays
    // have to leave them through the back.
    if (Dot(n, d) > 0) {
        if (s.sidedness != 0 || m.transparent)
            n = -n;
        else
            back = true;  // the back of a one-sided surface takes no light
    }
    const Vec p{hit.point[0], hit.point[1], hit.point[2]};
    // Shadow rays start a little off the surface, on the side the eye sees it from: the facet's
    // own normal, not the smoothed one, tells the sides apart, and the distance follows the
    // scene's size, so that neither a small part nor a large one shadows itself.
    Vec g{hit.geometric[0], hit.geometric[1], hit.geometric[2]};
    if (Dot(g, d) > 0)
        g = -g;
    const Vec outside = p + g * scene_->SurfaceOffset(settings_.offset);
    Vec C = m.colour;
    Vec transmission = m.transmission;
    // Both textures are evaluated with the normal before the bump. The footprint is the width of a
    // pixel at the hit's distance along the ray.
    if (m.pattern || m.clear) {
        TexPoint at;
        at.p = p;
        at.n = n;
        at.uv[0] = hit.uv[0];
        at.uv[1] = hit.uv[1];
        at.hasUv = s.hasUvs;
        at.footprint = settings_.pixelAt0 + settings_.pixelPerDistance * hit.t;
        if (m.pattern)
            C = m.pattern->Eval(at);
        if (m.clear)
            transmission = Clamp01(m.clear->Eval(at)) * m.baseTransmission;
    }
    // The bump comes after the shadow origin is fixed, so it changes the lighting without moving
    // where shadow rays start.
    if (m.bump)
        n = Bump(m, n, p);
    // What a see-through surface lets pass does not also reflect (glass splits by its own term).
    const Vec opacity = m.transparent && m.kind != Material::Glass ? Vec{1, 1, 1} - transmission : Vec{1, 1, 1};
    // A constant surface shows its colour as it is, lit by nothing.
    Vec L = m.kind == Material::Constant ? C * m.ka : C * ambient_ * m.ka;
    const Vec S = m.specularIsColour ? C : m.specular;

    // Local light from every light: each sample direction with its light.
    const auto add = [&](const Vec& toLight, double distance, const Vec& E, const ShadeLight& l,
                         size_t index, bool softDisk) {
        // Lights behind the surface, or with nothing to give, are rejected before a shadow ray is
        // spent on them.
        const double ndl = Dot(n, toLight);
        if (ndl <= 0 || MaxOf(E) <= 0)
            return;
        Vec vis{1, 1, 1};
        if (l.shadows && s.receives) {
            // Widens the shadow ray into a cone of rays around the light's direction and averages
            // what they let through. Area and line lights pass softDisk as false, because their
            // sampled points already blur the shadow.
            if (softDisk && l.soft && l.quality > 1 && l.softRadius > 0) {
                Vec u, v;
                Frame(toLight, u, v);
                // Capping the angle at 1.5, just under a right angle, keeps the tangent finite.
                const double spread = std::tan(std::min(l.softRadius, 1.5));
                // A random turn for each shading point replaces banding between neighbouring
                // samples with noise.
                const double turn = ctx.Next() * 2 * kPi;
                Vec sum;
                for (int i = 0; i < l.quality; ++i) {
                    // The square root spreads the rays evenly over the disk's area: with a quality
                    // of 4 the radii are 0, 0.5, 0.71 and 0.87 of the spread.
                    const double r = spread * std::sqrt(static_cast<double>(i) / l.quality);
                    const double a = turn + i * 2.399963229728653;  // the golden angle
                    const Vec dir = Unit(toLight + (u * std::cos(a) + v * std::sin(a)) * r);
                    Vec t;
                    Visibility(outside, dir, distance, s, ctx, t);
                    sum += t;
                }
                vis = sum * (1.0 / l.quality);
            } else {
                Visibility(outside, toLight, distance, s, ctx, vis);
            }
            // The blocked amount is folded in by sixteenths, so half visibility counts as 8. A
            // fully visible light leaves the hash as it was.
            if (MaxOf(vis) < 1)
                ctx.shadow = static_cast<uint32_t>(Mix(ctx.shadow * 131ull + index * 977ull +
                                                       static_cast<uint64_t>(MaxOf(vis) * 16)));
        }
        Vec term = C * (m.kd * ndl);
        if (m.ks > 0) {
            // The half vector between the light and the viewer; d runs from the viewer, hence the
            // subtraction. This term is not multiplied by the cosine, so an exponent of 0 gives a
            // constant highlight on the lit side.
            const Vec h = Unit(toLight - d);
            const double nh = std::max(0.0, Dot(n, h));
            term += S * (m.ks * std::pow(nh, m.exponent));
        }
        L += term * E * vis;
    };
    if (!back && m.kind != Material::Constant) {
        for (size_t li = 0; li < lights_.size(); ++li) {
            const ShadeLight& l = lights_[li];
            switch (l.type) {
            case ShadeLight::Ambient: break;
            // A distant light has no position, so its shadow rays run without an end.
            case ShadeLight::Distant: add(-l.direction, std::numeric_limits<double>::infinity(), l.colour, l, li, true); break;
            case ShadeLight::Point:
            case ShadeLight::Spot:
            case ShadeLight::Projector:
            case ShadeLight::Goniometric: {
                const Vec v = l.location - p;
                const double dist = std::sqrt(Dot(v, v));
                // A light exactly at the hit point has no direction to it, so its own axis stands
                // in and no division by zero occurs.
                const Vec toLight = dist > 0 ? v * (1.0 / dist) : -l.direction;
                Vec E = l.colour * FallOff(l.fallOff, dist);
                if (l.type == ShadeLight::Spot)
                    E = E * SpotFactor(l, -toLight);
                else if (l.type == ShadeLight::Projector)
                    E = E * ProjectorFactor(l, -toLight);
                else if (l.type == ShadeLight::Goniometric)
                    E = E * EmissionFactor(l, -toLight, l.direction);
                add(toLight, dist, E, l, li, true);
                break;
            }
            case ShadeLight::Line:
            case ShadeLight::Area: {
                for (const LightPoint& a : l.points) {
                    // One point of the stratum, at random.
                    const double r1 = ctx.Next(), r2 = ctx.Next();
                    Vec at = a.p + a.e1 * r1;
                    if (a.triangle) {
                        // The square root makes the points uniform over the triangle; without it
                        // they would crowd at the corner a.p. For r1 = 0.25 and r2 = 0.5, q is 0.5
                        // and the point is a.p plus a quarter of each edge.
                        const double q = std::sqrt(r1);
                        at = a.p + a.e1 * (q * (1 - r2)) + a.e2 * (q * r2);
                    }
                    const Vec v = at - p;
                    const double dist = std::sqrt(Dot(v, v));
                    if (dist <= 0)
                        continue;
                    const Vec toLight = v * (1.0 / dist);
                    const Vec axis = l.type == ShadeLight::Line ? l.direction : a.normal;
                    const Vec E = l.colour * (a.weight * FallOff(l.fallOff, dist) *
                                              EmissionFactor(l, -toLight, axis));
                    add(toLight, dist, E, l, li, false);
                }
                break;
            }
            }
        }
    }

    // Done before the secondary rays are added, so it dims the surface's own light and not what is
    // mirrored or seen through it.
    L = L * opacity;

    // The secondary rays.
    const int bounces = reflections + refractions;
    // With overrideBounces reflections and refractions have separate limits; otherwise they share
    // one. Two reflections and one refraction count as 3 against maxBounces.
    bool canReflect = settings_.reflections &&
                      (settings_.overrideBounces ? reflections < settings_.maxReflections
                                                 : bounces < settings_.maxBounces);
    // A further cap that applies in both modes; a negative value turns it off.
    if (settings_.reflectionCap >= 0 && reflections >= settings_.reflectionCap)
        canReflect = false;
    const bool canRefract = settings_.transparency && m.transparent &&
                            (settings_.overrideBounces ? refractions < settings_.maxRefractions
                                                       : bounces < settings_.maxBounces);
    // Bounds the recursion whatever depths the settings allow. The local light is already complete
    // and is still returned.
    if (level >= 64)
        return L;
    const double cosi = std::clamp(-Dot(d, n), 0.0, 1.0);
    double fresnel = 1.0;
    Vec refracted;
    bool total = false;
    if (m.kind == Material::Glass) {
        const double n1 = inside ? m.ior : 1.0, n2 = inside ? 1.0 : m.ior;
        const double eta = n1 / n2;
        // The squared cosine of the refracted ray by Snell's law. A negative value means total
        // reflection: leaving glass of index 1.5, this happens beyond about 42 degrees.
        const double k = 1 - eta * eta * (1 - cosi * cosi);
        if (k < 0) {
            total = true;
            fresnel = 1;
        } else {
            refracted = Unit(d * eta + n * (eta * cosi - std::sqrt(k)));
            // The reflectance seen head on: 0.04 for an index of 1.5, rising to 1 at a grazing
            // angle.
            const double r0 = ((n1 - n2) / (n1 + n2)) * ((n1 - n2) / (n1 + n2));
            // Schlick's term with the angle on the denser side.
            const double c = n1 > n2 ? std::sqrt(k) : cosi;
            fresnel = r0 + (1 - r0) * std::pow(1 - c, 5);
        }
    }
    // A metal mirrors its surroundings as strongly as its highlight and in its own colour.
    const bool metal = m.kind == Material::Metal;
    const double km = metal ? m.ks : m.km;
    if (canReflect && km > 0) {
        const double w = km * (m.kind == Material::Glass ? fresnel : 1.0);
        // Paths whose remaining share is too small are cut here. A ray of weight 0.5 meeting a
        // mirror factor of 0.2 would go on with 0.1.
        if (weight * w >= settings_.minContribution && w > 0) {
            const Vec r = Unit(d + n * (2 * cosi));
            Vec seen;
            if (m.kind == Material::Environment) {
                ++ctx.rays;
                seen = backdrop_->At(RayKind::Reflected, p, r, ctx.fx, ctx.fy);  // the surroundings alone
            } else {
                seen = Trace(p, r, settings_.offset, std::numeric_limits<double>::infinity(),
                             reflections + 1, refractions, weight * w, inside, ctx, level + 1, RayKind::Reflected);
            }
            L += (metal ? seen * S : seen) * w;
        }
    }
    // Under total reflection no refracted direction has been computed, so this branch must be
    // skipped.
    if (canRefract && !total) {
        // A solid's transmission counts once, where the ray goes in.
        Vec T = inside ? Vec{1, 1, 1} : transmission;
        if (m.kind == Material::Glass)
            T = T * (1 - fresnel);
        // The strongest channel decides, so a deeply tinted body is followed as long as one colour
        // still matters.
        const double w = MaxOf(T);
        if (weight * w >= settings_.minContribution && w > 0) {
            // Only glass bends the ray; other transparent surfaces let it go straight on. Either
            // way the inside flag flips with each crossing.
            const Vec dir = m.kind == Material::Glass ? refracted : d;
            L += Trace(p, dir, settings_.offset, std::numeric_limits<double>::infinity(), reflections,
                       refractions + 1, weight * w, !inside, ctx, level + 1, RayKind::Refracted) * T;
        }
    }
    return L;
}

// Writes the coloured share of light that arrives into transmission and returns its strongest
// channel.
double PhotoShader::Visibility(const Vec& p, const Vec& toLight, double distance, const Surface& self,
                               Context& ctx, Vec& transmission) const {
    (void)self;
    const double o[3] = {p.x, p.y, p.z}, d[3] = {toLight.x, toLight.y, toLight.z};
    // The ray stops one offset short of the light, so geometry lying at the light itself does not
    // block it.
    const double tfar = std::isfinite(distance) ? distance - settings_.offset : distance;
    transmission = {1, 1, 1};
    // A light closer than two offsets leaves no stretch to test and counts as visible. At an
    // offset of 0.001 and a distance of 0.0015 the end would lie at 0.0005, before the start.
    if (!(tfar > settings_.offset))
        return 1;
    ++ctx.rays;
    if (!settings_.transparentShadows || !transparentCasters_) {
        if (scene_->Occluded(o, d, settings_.offset, tfar))
            transmission = {};
        return MaxOf(transmission);
    }
    // Through transparent casters: each occluding solid counts once.
    double t0 = settings_.offset;
    // Each pass adds at most one id and there are at most 64 passes, so the array cannot overflow.
    uint32_t seen[64];
    int seenCount = 0;
    for (int step = 0; step < 64; ++step) {
        const Hit h = scene_->Intersect(o, d, t0, tfar, false);
        if (!h.hit)
            return MaxOf(transmission);
        // The first segment was counted before the branch.
        if (step > 0)
            ++ctx.rays;
        const Surface& s = *h.surface;
        // The closest-hit query also returns surfaces that cast no shadow, and these are stepped
        // over.
        if (s.casts) {
            const Material& m = materials_[s.id];
            if (!m.transparent) {
                transmission = {};
                return 0;
            }
            // A ray normally meets a solid on entering and on leaving. With a transmission of 0.5
            // the light is halved once, not reduced to a quarter.
            if (std::find(seen, seen + seenCount, s.id) == seen + seenCount) {
                seen[seenCount++] = s.id;
                transmission = transmission * TransmissionAt(m, h);
                if (MaxOf(transmission) < 1e-4) {
                    transmission = {};
                    return 0;
                }
            }
        }
        // Distances are still measured from the original point; moving the start just past the hit
        // keeps the same surface from being found again.
        t0 = h.t + settings_.offset;
    }
    // After 64 surfaces without reaching the light, the point is taken as fully shadowed.
    transmission = {};
    return 0;
}

}  // namespace rt::detail
