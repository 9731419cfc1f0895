// The renderer's lights: shadow marks and emission sets, the fall-off codes, and the light
// list compiled for a render (sample points of line and area lights, projector images).
#include "raytrace/li_light.h"

#include "raytrace/li_image.h"
#include "raytrace/li_shade.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_state.h"

#include <algorithm>
#include <cmath>

namespace rt {
using namespace detail;

namespace detail {

namespace {

// Turns light shaders into the flat ShadeLight list that a render works from. CompileLights passes
// each shader to AddLight, which reads its arguments with defaults, settles type, direction and
// fall-off, and for line and area lights has LinePoints or AreaPoints cut the held geometry into
// weighted samples. A light whose geometry yields no samples is left out. FallOff and
// EmissionSetObject::At answer distance and angle lookups. The handle functions at the end set a
// shader's shadow mark and register emission tables, whose checks on creation the lookup depends
// on.
constexpr double kPi = 3.14159265358979323846;


// Where to look up an index of a rising list for a value: the lower index and the fraction.
void Bracket(const std::vector<float>& list, double v, size_t& i, double& f) {
    // Values below the list take its first entry. A list of one entry also ends here, so the
    // size() - 2 below cannot wrap.
    if (list.size() < 2 || v <= list.front()) {
        i = 0;
        f = 0;
        return;
    }
    if (v >= list.back()) {
        i = list.size() - 2;
        f = 1;
        return;
    }
    // With the list 0, 30, 60 and v = 45, upper_bound finds 60 at index 2, so i = 1 and f = 15 /
    // 30 = 0.5.
    i = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), static_cast<float>(v)) - list.begin()) - 1;
    // Narrowing v to float can round it up to the last entry; upper_bound then returns the end,
    // and this steps back to the last interval.
    i = std::min(i, list.size() - 2);
    const double span = list[i + 1] - list[i];
    f = span > 0 ? (v - list[i]) / span : 0;
}

// The fallback serves only an absent argument. The value's type is not checked, so callers must
// name an argument that holds a triple.
Vec Triple(const ShaderObject& s, const char* name, Vec fallback) {
    if (const ArgumentValue* a = ShaderArg(s, name))
        return {a->value.v[0], a->value.v[1], a->value.v[2]};
    return fallback;
}
double Real(const ShaderObject& s, const char* name, double fallback) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? a->value.f : fallback;
}
int Whole(const ShaderObject& s, const char* name, int fallback) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? a->value.i : fallback;
}
bool On(const ShaderObject& s, const char* name) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a && a->value.b != 0;
}
// The pointer is borrowed from the argument and lasts only while the shader keeps it.
const ShaderObject* SubShader(const ShaderObject& s, const char* name) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? a->shader.get() : nullptr;
}
// Null when the argument is absent, empty or holds something other than a primitive.
std::shared_ptr<PrimitiveObject> HeldPrimitive(const ShaderObject& s) {
    const ArgumentValue* a = ShaderArg(s, "primitive");
    return a ? std::dynamic_pointer_cast<PrimitiveObject>(a->held) : nullptr;
}

// The point at a distance along the polyline. Needs at least one segment, with one length fewer
// than vertices. For lengths 1 and 3, distance 2 passes the first segment and lands a third of the
// way along the second.
Vec At(const std::vector<Vec>& v, const std::vector<double>& lengths, double at) {
    size_t seg = 0;
    while (seg + 1 < lengths.size() && at > lengths[seg]) {
        at -= lengths[seg];
        ++seg;
    }
    // The clamp absorbs rounding at the far end, and a segment of no length gives its start
    // instead of dividing by zero.
    const double f = lengths[seg] > 0 ? std::clamp(at / lengths[seg], 0.0, 1.0) : 0;
    const Vec e = v[seg + 1] - v[seg];
    return {v[seg].x + f * e.x, v[seg].y + f * e.y, v[seg].z + f * e.z};
}

// The strata of a polyline: count pieces of equal length.
void LinePoints(const PrimitiveObject& line, int count, std::vector<LightPoint>& out) {
    std::vector<Vec> v;
    for (size_t i = 0; i + 2 < line.positions.size(); i += 3)
        v.push_back({line.positions[i], line.positions[i + 1], line.positions[i + 2]});
    double total = 0;
    std::vector<double> lengths;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const Vec e = v[i + 1] - v[i];
        lengths.push_back(std::sqrt(Dot(e, e)));
        total += lengths.back();
    }
    // A line without length leaves the list empty, which makes AddLight drop the light.
    if (total <= 0)
        return;
    for (int k = 0; k < count; ++k) {
        // Each sample is the straight chord between two distances, so a piece containing a bend
        // cuts the corner. The second edge stays empty and the line's direction fills the place a
        // mesh's normal takes; the weights add up to 1.
        const Vec a = At(v, lengths, k * total / count), b = At(v, lengths, (k + 1) * total / count);
        out.push_back({a, b - a, {}, Unit(b - a), 1.0 / count, false});
    }
}

// The strata of a mesh: each triangle cut into s x s equal small triangles, s by its share of
// the area.
void AreaPoints(const PrimitiveObject& mesh, int count, std::vector<LightPoint>& out) {
    const auto vertex = [&](uint32_t i) {
        return Vec{mesh.positions[3 * i], mesh.positions[3 * i + 1], mesh.positions[3 * i + 2]};
    };
    struct Tri {
        Vec a, b, c, n;
        double area;
    };
    std::vector<Tri> tris;
    double total = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vec a = vertex(mesh.triangles[t]), b = vertex(mesh.triangles[t + 1]), c = vertex(mesh.triangles[t + 2]);
        const Vec n = Cross(b - a, c - a);
        const double area = 0.5 * std::sqrt(Dot(n, n));
        // Skipped because a triangle without area has no normal and would add nothing.
        if (area <= 0)
            continue;
        tris.push_back({a, b, c, Unit(n), area});
        total += area;
    }
    if (total <= 0)
        return;
    if (tris.size() > static_cast<size_t>(count)) {
        // More triangles than strata: each stratum an equal share of the area, the whole
        // triangle at its middle.
        double before = 0;
        size_t i = 0;
        for (int k = 0; k < count; ++k) {
            // The middles rise with k, so i and before carry on from stratum to stratum in a
            // single pass. With count 16 and total area 32 the middles are 1, 3, 5 and so on; a
            // large triangle may be picked several times.
            const double middle = (k + 0.5) / count * total;
            while (i + 1 < tris.size() && before + tris[i].area < middle)
                before += tris[i++].area;
            const Tri& t = tris[i];
            out.push_back({t.a, t.b - t.a, t.c - t.a, t.n, 1.0 / count, true});
        }
        return;
    }
    for (const Tri& t : tris) {
        // Two equal triangles at count 16 get n = 8 each, so s = 3 and 9 small triangles each: 18
        // samples, not 16. Dividing the weight by s * s keeps the sum at 1 despite the rounding.
        const int n = std::max(1, static_cast<int>(std::lround(count * t.area / total)));
        const int s = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))), 1, 64);
        const Vec du = (t.b - t.a) * (1.0 / s), dv = (t.c - t.a) * (1.0 / s);
        const double weight = t.area / total / (s * s);
        for (int j = 0; j < s; ++j)
            for (int i = 0; i + j < s; ++i) {
                // For s = 3 this gives 6 upright triangles and 3 inverted ones, together s * s.
                const Vec corner = t.a + du * i + dv * j;
                out.push_back({corner, du, dv, t.n, weight, true});  // upright
                // The inverted triangle starts at the opposite corner with both edges reversed.
                // Their cross product points against t.n, so the normal is handed over rather than
                // derived from the edges.
                if (i + j + 1 < s)  // and the one upside down beside it
                    out.push_back({corner + du + dv, dv * -1.0, du * -1.0, t.n, weight, true});
            }
    }
}

std::shared_ptr<EmissionSetObject> Emission(const ShaderObject* gonio) {
    if (!gonio)
        return nullptr;
    const ArgumentValue* a = ShaderArg(*gonio, "data");
    return a ? std::dynamic_pointer_cast<EmissionSetObject>(a->held) : nullptr;
}

void AddLight(const ShaderObject& s, std::vector<ShadeLight>& out) {
    if (s.classCode != kLiClassLight || s.own)
        return;  // an opaque light gives no light
    ShadeLight l;
    const std::string& name = s.prototype->name;
    // A name not listed becomes Ambient, and so does "sun" until the block below makes it Distant.
    l.type = name == "distant" ? ShadeLight::Distant
             : name == "point" ? ShadeLight::Point
             : name == "spot" ? ShadeLight::Spot
             : name == "projector" ? ShadeLight::Projector
             : name == "goniometric" ? ShadeLight::Goniometric
             : name == "line goniometric" ? ShadeLight::Line
             : name == "area goniometric" || name == "area" ? ShadeLight::Area
                                                            : ShadeLight::Ambient;
    const Vec colour = Triple(s, "colour", {1, 1, 1});
    const double intensity = Real(s, "intensity", 1.0);
    // Intensity is folded into the colour here and not kept separately.
    l.colour = {colour.x * intensity, colour.y * intensity, colour.z * intensity};
    l.location = Triple(s, "location", {0, 0, 1});
    const Vec to = Triple(s, "to", {0, 0, 0});
    l.direction = Unit(to - l.location);
    // Happens when "location" and "to" coincide; the light then shines along -z, as it does with
    // both defaults.
    if (Dot(l.direction, l.direction) == 0)
        l.direction = {0, 0, -1};
    if (name == "sun") {
        double toSun[3];
        // Without a sun direction no light is added. The vector points towards the sun, while
        // direction is the way the light travels, hence the negation.
        if (!SunDirection(s, toSun))
            return;
        l.type = ShadeLight::Distant;
        l.direction = {-toSun[0], -toSun[1], -toSun[2]};
    }
    l.fallOff = Whole(s, "fall off", 1);
    l.shadows = On(s, "shadows");
    l.soft = Whole(s, "shadow type", 2) == 1;
    l.quality = std::clamp(Whole(s, "shadow quality", 15), 1, 64);
    // Softness is given in hundredths: the default 4 becomes a radius of 0.04.
    l.softRadius = std::max(0.0, Real(s, "shadow softness", 4.0)) / 100.0;
    if (l.type == ShadeLight::Spot) {
        l.halfAngle = 0.5 * std::clamp(Real(s, "cone angle", 45.0), 0.0, 180.0) * kPi / 180.0;
        // Held within the half angle, so the edge zone cannot be wider than the cone: by default 5
        // degrees inside 22.5.
        l.delta = std::clamp(Real(s, "cone delta angle", 5.0) * kPi / 180.0, 0.0, l.halfAngle);
        l.beam = std::max(0.0, Real(s, "beam distribution", 0.0));
    }
    if (l.type == ShadeLight::Projector) {
        // The range stops at 179 degrees because the tangent of the half angle grows without bound
        // towards 180. The default 45 gives tan 22.5 = 0.414.
        l.tanHalf = std::tan(0.5 * std::clamp(Real(s, "angle", 45.0), 0.1, 179.0) * kPi / 180.0);
        Vec up = Triple(s, "up", {0, 1, 0});
        l.right = Unit(Cross(l.direction, up));
        // An "up" parallel to the direction gives no cross product; z replaces it, or x when the
        // light itself runs close to z.
        if (Dot(l.right, l.right) == 0)
            l.right = Unit(Cross(l.direction, std::fabs(l.direction.z) < 0.9 ? Vec{0, 0, 1} : Vec{1, 0, 0}));
        // Recomputed so that the frame is square even if the given "up" is slanted. Direction -z
        // with up +y gives right +x and up +y.
        l.up = Cross(l.right, l.direction);
        const ArgumentValue* file = ShaderArg(s, "file name");
        if (file && !file->text.empty()) {
            // A picture that cannot be read leaves the image unset and the light still counts. The
            // object must be fetched before its handle is destroyed.
            if (LiHandle h = LiImageRead(file->text.c_str())) {
                l.image = Sys().handles.Get<ImageObject>(h, Kind::Image);
                LiImageDestroy(h);  // the light keeps the pixels
            }
        }
    }
    if (l.type == ShadeLight::Goniometric)
        l.emission = Emission(&s);
    // At least 16 samples; more only for soft shadows. Quality 40 gives 40 when soft and 16
    // otherwise.
    const int samples = std::max(16, l.shadows && l.soft ? l.quality : 16);
    if (l.type == ShadeLight::Line) {
        const ShaderObject* gonio = SubShader(s, "goniometric shader");
        l.emission = Emission(gonio);
        // 1 is also the default, so a 1 set on the light itself yields to the sub-shader's value
        // too.
        if (l.fallOff == 1 && gonio)  // the fall-off may be given to the table's shader instead
            l.fallOff = Whole(*gonio, "fall off", 1);
        if (auto line = HeldPrimitive(s))
            LinePoints(*line, samples, l.points);
        if (l.points.empty())
            return;
    }
    if (l.type == ShadeLight::Area) {
        // A plain "area" light holds the mesh itself and has no emission table; the goniometric
        // kind keeps both in sub-shaders.
        const ShaderObject* area = name == "area" ? &s : SubShader(s, "area shader");
        const ShaderObject* gonio = name == "area" ? nullptr : SubShader(s, "goniometric shader");
        l.emission = Emission(gonio);
        // The order decides: a fall-off other than 1 from the area shader stops the goniometric
        // one from being asked.
        for (const ShaderObject* sub : {area, gonio})
            if (l.fallOff == 1 && sub)  // or to a sub-shader
                l.fallOff = Whole(*sub, "fall off", 1);
        if (area)
            if (auto mesh = HeldPrimitive(*area))
                AreaPoints(*mesh, samples, l.points);
        if (l.points.empty())
            return;
    }
    out.push_back(std::move(l));
}

}  // namespace

double FallOff(int code, double d) {
    // Written as a negation so that NaN ends here too, along with zero and negative distances.
    if (!(d > 1e-12))
        return 1.0;
    switch (code) {
    // Codes 2 and 3 never brighten: at d = 0.5 they give 1, while 4 and 5 give 2 and 4. At d = 2
    // each pair agrees, on 0.5 and 0.25.
    case 2: return std::min(1.0, 1.0 / d);
    case 3: return std::min(1.0, 1.0 / (d * d));
    case 4: return 1.0 / d;
    case 5: return 1.0 / (d * d);
    default: return 1.0;
    }
}

std::vector<ShadeLight> CompileLights(const std::vector<std::shared_ptr<ShaderObject>>& shaders) {
    std::vector<ShadeLight> lights;
    // The lights keep the shaders' order, but some shaders give none, so positions in the two
    // lists need not match.
    for (const auto& s : shaders)
        if (s)
            AddLight(*s, lights);
    return lights;
}

double EmissionSetObject::At(double h, double v) const {
    // An empty table leaves the light unchanged in each direction.
    if (intensity.empty())
        return 1.0;
    size_t i, j;
    double fi, fj;
    Bracket(horizontal, h, i, fi);
    Bracket(vertical, v, j, fj);
    const size_t nv = vertical.size();
    const auto at = [&](size_t a, size_t b) {
        // With a single angle in a list, index i + 1 does not exist; clamping reads the same entry
        // twice.
        a = std::min(a, horizontal.size() - 1);
        b = std::min(b, nv - 1);
        return static_cast<double>(intensity[a * nv + b]);
    };
    // Blends along the vertical angles, then the horizontal: corners 0, 10 and 20, 30 with fi =
    // 0.5 and fj = 0.25 give 2.5 and 22.5, so 12.5.
    return (1 - fi) * ((1 - fj) * at(i, j) + fj * at(i, j + 1)) +
           fi * ((1 - fj) * at(i + 1, j) + fj * at(i + 1, j + 1));
}

}  // namespace detail

LiStatus LiLightCreateShadow(LiHandle light) {
    auto s = Sys().handles.Get<ShaderObject>(light, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    // Ambient lights are refused, except that a shader with its own function is accepted without a
    // look at its name.
    if (s->classCode != kLiClassLight || (!s->own && s->prototype->name == "ambient"))
        return kLiWrongType;
    s->shadowMade = true;
    return kLiOk;
}

// The class is not checked: any live shader is accepted and simply ends up without the mark.
LiStatus LiLightDestroyShadow(LiHandle light) {
    auto s = Sys().handles.Get<ShaderObject>(light, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    s->shadowMade = false;
    return kLiOk;
}

int32_t LiLightHasShadow(LiHandle light) {
    auto s = Sys().handles.Get<ShaderObject>(light, Kind::Shader);
    return s && s->shadowMade ? 1 : 0;
}

LiHandle LiEmissionSetCreate(int32_t hCount, const float* horizontal, int32_t vCount,
                             const float* vertical, const float* intensities) {
    // The arrays must hold hCount, vCount and hCount * vCount values, with the vertical angle
    // running fastest. They are copied, so the caller may free them afterwards.
    if (hCount < 1 || vCount < 1 || hCount > 4096 || vCount > 4096 || !horizontal || !vertical ||
        !intensities)
        return 0;
    auto set = std::make_shared<EmissionSetObject>();
    set->horizontal.assign(horizontal, horizontal + hCount);
    set->vertical.assign(vertical, vertical + vCount);
    set->intensity.assign(intensities, intensities + static_cast<size_t>(hCount) * vCount);
    const auto rising = [](const std::vector<float>& list) {
        // Strictly rising, as Bracket searches by halving; equal neighbours are refused as well.
        // Finiteness is tested apart because a lone NaN or a final infinity would pass the
        // comparison.
        for (size_t i = 0; i < list.size(); ++i)
            if (!std::isfinite(list[i]) || (i > 0 && !(list[i] > list[i - 1])))
                return false;
        return true;
    };
    if (!rising(set->horizontal) || !rising(set->vertical))
        return 0;
    for (float v : set->intensity)
        if (!std::isfinite(v) || v < 0)
            return 0;
    // Reached only after the checks on angles and intensities, so a set that fails them gets no
    // handle.
    return Sys().handles.Add(Kind::EmissionSet, set);
}

LiStatus LiEmissionSetDestroy(LiHandle set) {
    // Lights already compiled share the table and keep it alive after its handle is gone.
    return Sys().handles.Remove(set, Kind::EmissionSet) ? kLiOk : kLiBadHandle;
}

}  // namespace rt
