// Environments in their seven layouts, the current environment, and the backgrounds that rays
// meeting nothing see (li_environment.h gives the layouts).
#include "raytrace/li_environment.h"

#include "raytrace/li_backdrop.h"
#include "raytrace/li_shader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {
using namespace detail;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The pixels of an image an environment may take, as a texture; null when refused.
std::shared_ptr<const Texture> Picture(LiHandle image) {
    // The size limit and the check of the data length come before the texture is built, so an
    // image whose buffer is shorter than its stated size is refused.
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im || im->width <= 0 || im->height <= 0 || im->width > kLiEnvironmentMaxSide ||
        im->height > kLiEnvironmentMaxSide || im->data.size() < static_cast<size_t>(im->width) * im->height * im->Channels())
        return nullptr;
    return TextureCache::Build(*im);
}

LiHandle Add(std::shared_ptr<EnvironmentObject> env) { return Sys().handles.Add(Kind::Environment, std::move(env)); }

// Builds the six-picture environment, in the face order +x, -x, +y, -y, +z, -z. One refused
// picture fails the whole call, and no handle is given out. Without a centre only the ray's
// direction counts; with one, the pictures lie on a box of that place and size.
LiHandle Cube(const LiHandle images[6], const float* centre, double size) {
    if (!images)
        return 0;
    auto env = std::make_shared<EnvironmentObject>();
    for (int i = 0; i < 6; ++i)
        if (!(env->faces[i] = Picture(images[i])))
            return 0;
    if (centre) {
        // The negated comparison also catches NaN, and the second test refuses infinity, so Leave
        // works with a finite, positive edge.
        if (!(size > 0) || !std::isfinite(size))
            return 0;
        env->fixed = true;
        env->centre = {centre[0], centre[1], centre[2]};
        env->size = size;
    }
    return Add(env);
}

// The layouts with one picture keep it in faces[0] and leave the other five null; the layout tells
// EnvironmentObject::At how to read it.
LiHandle Single(LiHandle image, EnvironmentObject::Layout layout, const float* centre = nullptr, double size = 0) {
    auto env = std::make_shared<EnvironmentObject>();
    env->layout = layout;
    if (!(env->faces[0] = Picture(image)))
        return 0;
    if (centre) {
        if (!(size > 0) || !std::isfinite(size))
            return 0;
        env->fixed = true;
        env->centre = {centre[0], centre[1], centre[2]};
        env->size = size;
    }
    return Add(env);
}

}  // namespace

LiHandle LiEnvironmentCreate(LiHandle image, int32_t mapType) {
    // The cube has no case here, since it takes six images and this call has one.
    switch (mapType) {
    case kLiMapSphere: return Single(image, EnvironmentObject::Sphere);
    case kLiMapCross: return Single(image, EnvironmentObject::Cross);
    case kLiMapLatLong: return Single(image, EnvironmentObject::LatLong);
    case kLiMapAngular: return Single(image, EnvironmentObject::Angular);
    default: return 0;
    }
}
LiHandle LiEnvironmentCreateCube(const LiHandle images[6]) { return Cube(images, nullptr, 0); }
LiHandle LiEnvironmentCreateFixedCube(const LiHandle images[6], const float centre[3], double size) {
    // A null centre must be refused here, because Cube would take it to mean an environment that
    // is not fixed.
    return centre ? Cube(images, centre, size) : 0;
}
LiHandle LiEnvironmentCreateCross(LiHandle image) { return Single(image, EnvironmentObject::Cross); }
LiHandle LiEnvironmentCreateFixedCross(LiHandle image, const float centre[3], double size) {
    return centre ? Single(image, EnvironmentObject::Cross, centre, size) : 0;
}
LiHandle LiEnvironmentCreateSphere(LiHandle image) { return Single(image, EnvironmentObject::Sphere); }

// Judges by the exact proportions alone: 2048 by 1024 is a latitude-longitude map, 1024 by 1024 an
// angular one and 768 by 1024 a cross. A mirror-ball picture may be square as well, but squares
// are reported as angular, so the sphere layout has to be asked for by name. 0 means no match.
int32_t LiEnvironmentDetectMapType(LiHandle image) {
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im || im->width <= 0 || im->height <= 0)
        return 0;
    // Widened to 64 bits so that the multiplications below cannot overflow for large sides.
    const int64_t w = im->width, h = im->height;
    if (w == 2 * h)
        return kLiMapLatLong;
    if (w == h)
        return kLiMapAngular;
    if (4 * w == 3 * h)
        return kLiMapCross;
    return 0;
}

LiStatus LiEnvironmentSet(LiHandle environment) {
    if (environment == 0) {
        Sys().environment.reset();
        return kLiOk;
    }
    auto env = Sys().handles.Get<EnvironmentObject>(environment, Kind::Environment);
    if (!env)
        return kLiBadHandle;
    // The system takes a share of the environment, so destroying the handle later does not take
    // the picture away from the current setting.
    Sys().environment = env;
    return kLiOk;
}

LiStatus LiEnvironmentDestroy(LiHandle environment) {
    return Sys().handles.Remove(environment, Kind::Environment) ? kLiOk : kLiBadHandle;
}

namespace detail {

namespace {

// The way a face picture lies in space: axis points from the centre to the face, up to the
// picture's top edge and right to its right edge.
struct Face {
    Vec axis, up, right;
};
// +x, -x, +y, -y, +z, -z as seen from inside; the cross's +z is upside down.
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};
// Folding the cross into a cube brings its lowest cell round to the back half a turn off. Up and
// right are therefore both the opposite of those of the cube's +z face.
const Face kCrossBack = {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}};
// The cells of the cross (column, row) in face order.
const int kCell[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 3}, {1, 1}};

// The largest component picks the face, and the index matches kFaces and kCell. On a tie x goes
// before y and y before z, so (1, 1, 0) is face 0.
int FaceOf(const Vec& d) {
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x >= 0 ? 0 : 1;
    if (ay >= az)
        return d.y >= 0 ? 2 : 3;
    return d.z >= 0 ? 4 : 5;
}

// Where the ray leaves a box of a centre and an edge length; false when it misses it.
bool Leave(const Vec& o, const Vec& d, const Vec& c, double size, Vec& at) {
    // Cuts the ray with the three pairs of parallel planes and narrows the stretch t0 to t1 that
    // lies between all of them; t1 is then the way out.
    const double h = 0.5 * size;
    double t0 = -std::numeric_limits<double>::infinity(), t1 = std::numeric_limits<double>::infinity();
    const double os[3] = {o.x - c.x, o.y - c.y, o.z - c.z}, ds[3] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to a pair of planes never crosses them: it misses the box if it starts
        // outside them, and otherwise they set no limit. This also avoids dividing by zero.
        if (std::fabs(ds[k]) < 1e-300) {
            if (std::fabs(os[k]) > h)
                return false;
            continue;
        }
        double a = (-h - os[k]) / ds[k], b = (h - os[k]) / ds[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // The first test means the ray passes the box by, the second that the box lies wholly behind
    // the start.
    if (t1 < t0 || t1 < 0)
        return false;
    // The point is measured from the box's centre, not from the world origin, because the caller
    // uses it as a direction from there.
    at = Vec{os[0], os[1], os[2]} + d * t1;
    return true;
}

}  // namespace

Vec EnvironmentObject::At(const Vec& o, const Vec& dIn) const {
    Vec d = Unit(dIn);
    // A fixed environment shifts as the viewer moves. With size 10 and a start 4 above the centre,
    // a ray along +x leaves at (5, 4, 0), and that direction is looked up instead of (1, 0, 0). A
    // ray that misses the box keeps its own direction.
    if (fixed) {
        Vec q;
        if (Leave(o, d, centre, size, q) && Dot(q, q) > 0)
            d = Unit(q);
    }
    switch (layout) {
    case Cube:
    case Cross: {
        const int f = FaceOf(d);
        const Face& face = layout == Cross && f == 4 ? kCrossBack : kFaces[f];
        // The axis component is the largest one, so dividing by it puts x and y within -1 to 1.
        // The direction (1, 0.5, 0) meets face +x at x = 0, y = 0.5, which is u = 0.5, v = 0.25,
        // as v runs downwards.
        const double along = Dot(d, face.axis);
        const double x = Dot(d, face.right) / along, y = Dot(d, face.up) / along;
        double u = 0.5 * (x + 1), v = 0.5 * (1 - y);
        if (layout == Cube)
            return faces[f]->At(u, v);
        // One cell of the cross, kept off its neighbours by half a texel.
        const Texture::Level& l = faces[0]->levels.front();
        // A 768 by 1024 cross has cells of 256 by 256, so u is held within 0.5 to 255.5 and
        // filtering at an edge does not mix in the next cell.
        const double cw = l.w / 3.0, ch = l.h / 4.0;
        u = std::clamp(u * cw, 0.5, cw - 0.5);
        v = std::clamp(v * ch, 0.5, ch - 0.5);
        return faces[0]->At((kCell[f][0] * cw + u) / l.w, (kCell[f][1] * ch + v) / l.h);
    }
    case Sphere: {
        // The picture shows a mirror ball, whose normal lies halfway between the ray and the
        // direction back to the viewer, (0, 0, 1). A ray along +z is therefore at the middle of
        // the picture; one along -z has no such normal and is answered separately.
        const Vec n = Unit(d + Vec{0, 0, 1});
        if (Dot(n, n) == 0)
            return faces[0]->At(0.5, 0);  // straight behind the ball: its rim
        return faces[0]->At(0.5 * (n.x + 1), 0.5 * (1 - n.y));
    }
    case Angular: {
        const double across = std::sqrt(d.x * d.x + d.y * d.y);
        // The distance from the middle grows evenly with the angle from -z: a ray along +x is 90
        // degrees off, so r is 0.5 and u is 0.75. The clamp keeps rounding from pushing acos out
        // of its range, and the tests of across avoid a division by zero.
        const double r = std::acos(std::clamp(-d.z, -1.0, 1.0)) / kPi;
        const double x = across > 0 ? d.x / across * r : 0, y = across > 0 ? d.y / across * r : 0;
        return faces[0]->At(0.5 * (x + 1), 0.5 * (1 - y));
    }
    case LatLong: {
        // The middle of the picture looks along -z. A ray along +x has longitude pi / 2 and falls
        // at u = 0.75; straight up gives v = 0 and straight down v = 1.
        const double lon = std::atan2(d.x, -d.z), lat = std::asin(std::clamp(d.y, -1.0, 1.0));
        return faces[0]->At(0.5 * (lon / kPi + 1), 0.5 - lat / kPi);
    }
    }
    return {};
}

// Reads the shader's arguments once, so that At has only the chosen type to switch on. With no
// shader the type stays Colour with the default colour.
Backdrop::Backdrop(const ShaderObject* shader, std::shared_ptr<const EnvironmentObject> environment, int depth)
    : environment_(std::move(environment)) {
    if (!shader)
        return;
    if (shader->own) {
        colour_ = {0.5, 0.5, 0.5};  // a background this renderer does not have
        return;
    }
    const auto triple = [&](const char* name, const Vec& fallback) {
        const ArgumentValue* a = ShaderArg(*shader, name);
        return a ? Vec{a->value.v[0], a->value.v[1], a->value.v[2]} : fallback;
    };
    const std::string& name = shader->prototype->name;
    if (name == "plain") {
        colour_ = triple("colour", {});
    } else if (name == "graduated") {
        type_ = Graduated;
        top_ = triple("top colour", {});
        bottom_ = triple("bottom colour", {1, 1, 1});
    } else if (name == "scaled image") {
        type_ = Picture;
        // A held image wins; the file is read only when that gives no picture.
        const ArgumentValue* image = ShaderArg(*shader, "image");
        if (image && image->held)
            if (auto im = std::dynamic_pointer_cast<ImageObject>(image->held))
                picture_ = TextureCache::Build(*im);
        const ArgumentValue* file = ShaderArg(*shader, "file name");
        if (!picture_ && file) {
            // The cache lasts only for this block, but picture_ holds its own share of the texture
            // and keeps it.
            TextureCache cache;
            picture_ = cache.FromFile(file->text);
        }
        // At uses picture_ without a test, so the type must not stay Picture when there is none.
        if (!picture_)
            type_ = Colour;  // a picture that cannot be read leaves the background black
    } else if (name == "environment") {
        type_ = Environment;
    } else if (name == "ray cube") {
        type_ = RayCube;
        // At picks by these positions, so the order must stay as it is. Each entry is a backdrop
        // of its own with the same environment.
        const char* names[4] = {"primary shader", "secondary shader", "reflected shader", "refracted shader"};
        for (int i = 0; i < 4; ++i) {
            const ArgumentValue* a = ShaderArg(*shader, names[i]);
            // The depth limit ends the recursion for ray cubes that contain each other or
            // themselves. Arguments that are no background shader leave their place empty.
            if (a && a->shader && a->shader->classCode == kLiClassBackground && depth < 8)
                cube_[i] = std::make_unique<Backdrop>(a->shader.get(), environment_, depth + 1);
        }
    }
}

Vec Backdrop::At(RayKind kind, const Vec& o, const Vec& d, double fx, double fy) const {
    switch (type_) {
    case Colour: return colour_;
    // The height runs from 0 at the top, so fy = 0 gives the top colour and fy = 1 the bottom one.
    case Graduated: return Lerp(top_, bottom_, std::clamp(fy, 0.0, 1.0));
    case Picture: return picture_->At(fx, fy);
    case Environment: return environment_ ? environment_->At(o, d) : Vec{};
    case RayCube: {
        const Backdrop* b = kind == RayKind::Primary ? cube_[0].get()
                            : kind == RayKind::Reflected ? cube_[2].get() : cube_[3].get();
        // The secondary shader stands in for a missing reflected or refracted one, but not for the
        // primary; what is still missing gives the default colour. The kind is passed on, so a
        // nested ray cube chooses by it again.
        if (!b && kind != RayKind::Primary)
            b = cube_[1].get();
        return b ? b->At(kind, o, d, fx, fy) : Vec{};
    }
    }
    return {};
}

}  // namespace detail
}  // namespace rt
