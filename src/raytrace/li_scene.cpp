// The render scene on Embree: triangles for meshes and polygons, points for spheres and
// disks, flat curves for polylines, user geometry with analytic quadrics for cylinders and
// cones and a bracketed quartic for tori; shadow casters told apart by occlusion filters.
#include "raytrace/li_scene.h"

#include "raytrace/li_render_device.h"

#include "base/log.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace rt::detail {

namespace {

// Set by CreateDevice and cleared by ReleaseDevice. Compile refuses to work while it is null, so
// the device must exist before a scene is built.
RTCDevice gDevice = nullptr;

// Errors may come from any thread: they are only counted here; the calling thread asks the
// device after each compile and reports there.
std::atomic<int> gDeviceErrors{0};
void DeviceError(void*, RTCError, const char*) { ++gDeviceErrors; }

inline double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A vector of zero length is left as it is rather than divided by zero, so the normal of a
// degenerate facet stays zero instead of turning into NaN.
void Normalise(double* v) {
    double l = std::sqrt(Dot(v, v));
    if (l > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= l;
}

// ---- analytic shapes in scene coordinates ---------------------------------------------------

// The smallest root of the cone's quadric in (tnear, tfar) inside its height; the normal out.
bool HitCone(const Surface& s, const double o[3], const double d[3], double tnear, double tfar,
             double* tOut, double n[3]) {
    // Change of radius per unit of height along the axis from a to b: r0 = 2, r1 = 1 and height 4
    // give k = -0.25, so the radius half way up is 2 - 0.25 * 2 = 1.5. A cylinder with equal radii
    // has k = 0 and goes through the same equations.
    const double k = (s.r1 - s.r0) / s.height;
    double oa[3] = {o[0] - s.a[0], o[1] - s.a[1], o[2] - s.a[2]};
    const double os = Dot(oa, s.axis), ds = Dot(d, s.axis);
    double orad[3], drad[3];
    // Origin and direction are split into a part along the axis and a part across it. A point of
    // the ray lies on the surface where its distance across the axis equals the radius at its
    // height, which gives the quadratic A t² + B t + C = 0.
    for (int i = 0; i < 3; ++i) {
        orad[i] = oa[i] - os * s.axis[i];
        drad[i] = d[i] - ds * s.axis[i];
    }
    const double rOs = s.r0 + k * os;
    const double A = Dot(drad, drad) - k * k * ds * ds;
    const double B = 2.0 * (Dot(orad, drad) - k * ds * rOs);
    const double C = Dot(orad, orad) - rOs * rOs;
    double roots[2];
    int count = 0;
    // With A near zero the equation is linear and has at most one root. A ray parallel to a
    // cylinder's axis has B = 0 as well and so gets no root: the ends are open, no cap is tested.
    if (std::fabs(A) < 1e-12) {
        if (std::fabs(B) > 1e-15)
            roots[count++] = -C / B;
    } else {
        const double disc = B * B - 4 * A * C;
        if (disc < 0)
            return false;
        const double sq = std::sqrt(disc);
        // the stable pair of roots
        const double q = -0.5 * (B + (B >= 0 ? sq : -sq));
        // q adds two terms of the same sign, so no digits cancel, and the other root follows from
        // the product C / A. With A = 1, B = -5, C = 4: sq = 3, q = 4, the roots are 4 and 4 / 4 =
        // 1, and the swap puts 1 first. q is zero only when both roots are zero.
        double t0 = q / A, t1 = q != 0 ? C / q : t0;
        if (t0 > t1)
            std::swap(t0, t1);
        roots[count++] = t0;
        roots[count++] = t1;
    }
    // The roots ascend, so the first one that passes is the nearest hit. When the near root lies
    // beyond an open end, the far one is still tried, and that is how the inner wall is seen
    // through the opening.
    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        // Written as a negated range test so that a NaN root is rejected too.
        if (!(t >= tnear && t <= tfar))
            continue;
        const double sAt = os + t * ds;
        const double r = s.r0 + k * sAt;
        // The quadric runs on without end and, for a cone, opens again beyond the apex; only
        // heights from 0 to s.height belong to the shape.
        if (sAt < 0 || sAt > s.height || r < 0)
            continue;
        // The gradient of the quadric: the vector across the axis, tilted along the axis by the
        // slope. It points away from the axis and is not of unit length; Intersect normalises it.
        for (int j = 0; j < 3; ++j)
            n[j] = (orad[j] + t * drad[j]) - r * k * s.axis[j];
        *tOut = t;
        return true;
    }
    return false;
}

// Implicit function of the torus for a point relative to its centre: negative inside the tube,
// zero on the surface, positive outside. With ring radius 3 and tube radius 1, a point in the
// ring's plane at distance 3 gives 17² - 36 * 9 = -35, at distance 4 it gives 24² - 36 * 16 = 0.
double TorusF(const Surface& s, const double p[3]) {
    const double R = s.r1, r = s.r0;
    const double pp = Dot(p, p), pz = Dot(p, s.axis);
    const double g = pp + R * R - r * r;
    return g * g - 4.0 * R * R * (pp - pz * pz);
}

// The first crossing of the torus in (tnear, tfar): the ray is cut to the bounding sphere,
// sampled at a tenth of the tube radius for a change of sign, and the crossing bisected.
bool HitTorus(const Surface& s, const double o[3], const double d[3], double tnear, double tfar,
              double* tOut, double n[3]) {
    double oc[3] = {o[0] - s.a[0], o[1] - s.a[1], o[2] - s.a[2]};
    const double bound = s.r1 + s.r0;
    // The half-b form of the sphere equation, with no factor for the length of d: the direction
    // must be a unit vector, or the ray is cut in the wrong place.
    const double b = Dot(oc, d), c = Dot(oc, oc) - bound * bound;
    const double disc = b * b - c;
    if (disc < 0)
        return false;
    const double sq = std::sqrt(disc);
    double t0 = std::max(tnear, -b - sq), t1 = std::min(tfar, -b + sq);
    if (t0 > t1)
        return false;
    auto f = [&](double t) {
        double p[3] = {oc[0] + t * d[0], oc[1] + t * d[1], oc[2] + t * d[2]};
        return TorusF(s, p);
    };
    const double step = s.r0 * 0.1;
    // A ray along a diameter of a torus with ring radius 3 and tube radius 1 covers 8 units in
    // steps of 0.1, so about 80 samples. The lower limit keeps short spans sampled, the upper one
    // bounds the cost for a very thin tube.
    const int steps = std::clamp(static_cast<int>(std::ceil((t1 - t0) / step)), 8, 4096);
    double ta = t0, fa = f(ta);
    for (int i = 1; i <= steps; ++i) {
        const double tb = t0 + (t1 - t0) * i / steps;
        const double fb = f(tb);
        // A change of sign in either direction counts, so a ray that starts inside the tube finds
        // its way out. A start exactly on the surface is taken as the hit itself.
        if ((fa > 0) != (fb > 0) || fa == 0) {
            double lo = ta, hi = tb, flo = fa;
            // Each pass halves the bracket; it ends when the width falls under a tolerance
            // relative to the distance, or after 60 passes where rounding would keep it from
            // shrinking that far.
            for (int it = 0; it < 60 && hi - lo > 1e-12 * (1 + std::fabs(hi)); ++it) {
                const double mid = 0.5 * (lo + hi);
                const double fm = f(mid);
                // A midpoint of exactly zero goes to the upper end, so the bracket closes onto it
                // and does not step past it.
                if ((fm > 0) == (flo > 0) && fm != 0) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            const double t = fa == 0 ? ta : 0.5 * (lo + hi);
            double p[3] = {oc[0] + t * d[0], oc[1] + t * d[1], oc[2] + t * d[2]};
            const double pz = Dot(p, s.axis);
            // The point projected into the ring's plane and made unit length: s.r1 * q is the
            // nearest point of the circle in the middle of the tube, and the normal runs from
            // there to the hit.
            double q[3] = {p[0] - pz * s.axis[0], p[1] - pz * s.axis[1], p[2] - pz * s.axis[2]};
            Normalise(q);
            for (int j = 0; j < 3; ++j)
                n[j] = p[j] - s.r1 * q[j];
            *tOut = t;
            return true;
        }
        ta = tb;
        fa = fb;
    }
    return false;
}

// Cones and cylinders share HitCone. Both solvers leave t and n untouched when they answer false,
// so callers must read them only after a hit.
bool HitAnalytic(const Surface& s, const double o[3], const double d[3], double tnear,
                 double tfar, double* t, double n[3]) {
    return s.kind == PrimitiveKind::Torus ? HitTorus(s, o, d, tnear, tfar, t, n)
                                          : HitCone(s, o, d, tnear, tfar, t, n);
}

// The box Embree asks for when the scene is committed, in coordinates relative to the scene's
// centre, as s.a and s.b already are.
void UserBounds(const RTCBoundsFunctionArguments* args) {
    const Surface& s = *static_cast<const Surface*>(args->geometryUserPtr);
    double lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        // A circle of radius r around a unit axis reaches r * sqrt(1 - axis[i]²) along coordinate
        // i: nothing along the axis, r across it. The max keeps rounding from putting a negative
        // number under the root.
        const double across = std::sqrt(std::max(0.0, 1.0 - s.axis[i] * s.axis[i]));
        if (s.kind == PrimitiveKind::Torus) {
            // The ring's reach plus the tube on every side: ring 3 and tube 1 about the z axis
            // reach 4 in x and y, but only 1 in z.
            const double e = s.r1 * across + s.r0;
            lo[i] = s.a[i] - e;
            hi[i] = s.a[i] + e;
        } else {
            const double e0 = s.r0 * across, e1 = s.r1 * across;
            lo[i] = std::min(s.a[i] - e0, s.b[i] - e1);
            hi[i] = std::max(s.a[i] + e0, s.b[i] + e1);
        }
    }
    // Widened by a float step so that rounding never cuts the shape.
    RTCBounds* b = args->bounds_o;
    // The margin grows with the largest coordinate because the spacing of floats does: at 1000 it
    // is about 0.01, far more than one float step there.
    const double pad = 1e-5 * (1.0 + std::max({std::fabs(lo[0]), std::fabs(hi[0]), std::fabs(lo[1]),
                                               std::fabs(hi[1]), std::fabs(lo[2]), std::fabs(hi[2])}));
    b->lower_x = static_cast<float>(lo[0] - pad);
    b->lower_y = static_cast<float>(lo[1] - pad);
    b->lower_z = static_cast<float>(lo[2] - pad);
    b->upper_x = static_cast<float>(hi[0] + pad);
    b->upper_y = static_cast<float>(hi[1] + pad);
    b->upper_z = static_cast<float>(hi[2] + pad);
}

// Called by Embree for cones, cylinders and tori. Only single rays are served, which fits the
// rtcIntersect1 call in Scene::Intersect. Whether the surface casts shadows plays no part here, so
// a non-caster stays visible.
void UserIntersect(const RTCIntersectFunctionNArguments* args) {
    if (args->N != 1 || !args->valid[0])
        return;
    const Surface& s = *static_cast<const Surface*>(args->geometryUserPtr);
    RTCRayHit* rh = reinterpret_cast<RTCRayHit*>(args->rayhit);
    const double o[3] = {rh->ray.org_x, rh->ray.org_y, rh->ray.org_z};
    const double d[3] = {rh->ray.dir_x, rh->ray.dir_y, rh->ray.dir_z};
    double t, n[3];
    if (!HitAnalytic(s, o, d, rh->ray.tnear, rh->ray.tfar, &t, n))
        return;
    // For user geometry Embree leaves recording the hit to the callback. Shortening tfar is what
    // makes farther shapes lose against this one later in the same traversal.
    rh->ray.tfar = static_cast<float>(t);
    rh->hit.Ng_x = static_cast<float>(n[0]);
    rh->hit.Ng_y = static_cast<float>(n[1]);
    rh->hit.Ng_z = static_cast<float>(n[2]);
    rh->hit.u = rh->hit.v = 0.0f;
    rh->hit.primID = args->primID;
    rh->hit.geomID = args->geomID;
    rh->hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
}

// The shadow ray's counterpart of UserIntersect. A surface that casts no shadow returns before any
// solving and so lets the ray through.
void UserOccluded(const RTCOccludedFunctionNArguments* args) {
    if (args->N != 1 || !args->valid[0])
        return;
    const Surface& s = *static_cast<const Surface*>(args->geometryUserPtr);
    if (!s.casts)
        return;
    RTCRay* ray = reinterpret_cast<RTCRay*>(args->ray);
    const double o[3] = {ray->org_x, ray->org_y, ray->org_z};
    const double d[3] = {ray->dir_x, ray->dir_y, ray->dir_z};
    double t, n[3];
    // Negative infinity in tfar is Embree's sign for an occluded ray, and Scene::Occluded tests
    // for exactly this value.
    if (HitAnalytic(s, o, d, ray->tnear, ray->tfar, &t, n))
        ray->tfar = -std::numeric_limits<float>::infinity();
}

// A disk's hole: hits nearer the centre than the inner radius do not count.
bool InsideHole(const Surface& s, const RTCFilterFunctionNArguments* args, unsigned i) {
    if (s.r0 <= 0)
        return false;
    RTCRayN* ray = args->ray;
    const unsigned N = args->N;
    // While a filter runs, tfar holds the distance of the candidate hit, so this is the point
    // about to be accepted, taken relative to the disk's centre.
    const double t = RTCRayN_tfar(ray, N, i);
    const double p[3] = {RTCRayN_org_x(ray, N, i) + t * RTCRayN_dir_x(ray, N, i) - s.a[0],
                         RTCRayN_org_y(ray, N, i) + t * RTCRayN_dir_y(ray, N, i) - s.a[1],
                         RTCRayN_org_z(ray, N, i) + t * RTCRayN_dir_z(ray, N, i) - s.a[2]};
    return Dot(p, p) < s.r0 * s.r0;
}

// Clearing valid rejects the candidate only; the ray travels on and can meet what lies behind the
// hole.
void IntersectFilter(const RTCFilterFunctionNArguments* args) {
    const Surface& s = *static_cast<const Surface*>(args->geometryUserPtr);
    for (unsigned i = 0; i < args->N; ++i)
        if (args->valid[i] && InsideHole(s, args, i))
            args->valid[i] = 0;
}

// For shadow rays a surface that does not cast is rejected as a whole, in addition to the hole.
// Camera rays never pass here, so the surface is still seen.
void OccludedFilter(const RTCFilterFunctionNArguments* args) {
    const Surface& s = *static_cast<const Surface*>(args->geometryUserPtr);
    for (unsigned i = 0; i < args->N; ++i)
        if (args->valid[i] && (!s.casts || InsideHole(s, args, i)))
            args->valid[i] = 0;
}

// Widens the box by a ball of radius r around p. For the round shapes this ignores their
// orientation, so the box can be larger than the shape but never smaller.
void Grow(double* lo, double* hi, const double* p, double r = 0) {
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], p[i] - r);
        hi[i] = std::max(hi[i], p[i] + r);
    }
}

}  // namespace

// Once a device exists, further calls answer true and ignore their configuration; a new one takes
// effect only after ReleaseDevice. An empty string passes null, which selects Embree's defaults.
bool CreateDevice(const std::string& config) {
    if (gDevice)
        return true;
    gDevice = rtcNewDevice(config.empty() ? nullptr : config.c_str());
    if (!gDevice)
        return false;
    rtcSetDeviceErrorFunction(gDevice, DeviceError, nullptr);
    return true;
}

void ReleaseDevice() {
    if (gDevice)
        rtcReleaseDevice(gDevice);
    gDevice = nullptr;
}

// Handed out as void* because the header declares it without Embree's types; a caller casts it
// back to RTCDevice.
void* Device() { return gDevice; }

// The scene holds the last reference to its geometries, so the vertex, index and geometry pointers
// kept in the surfaces end with it.
Scene::~Scene() {
    if (scene_)
        rtcReleaseScene(static_cast<RTCScene>(scene_));
}

// The diagonal of the scene's box, zero for an empty scene.
double Scene::Size() const {
    double d[3] = {upper_[0] - lower_[0], upper_[1] - lower_[1], upper_[2] - lower_[2]};
    return std::sqrt(Dot(d, d));
}

// Raises the offset asked for to a floor that grows with the scene: with a diagonal of 100 the
// floor is 0.0005, so 0.0001 becomes 0.0005 while 0.01 stays.
double Scene::SurfaceOffset(double offset) const {
    // Vertices are single precision about the centre: a few hundred of their last places.
    return std::max(offset, 5e-6 * Size());
}

// Works in two passes: the first finds the box and its centre, the second builds one geometry per
// primitive relative to that centre. scene_ is set only at the very end, after Embree has reported
// no error. An empty list compiles to a scene that no ray hits.
bool Scene::Compile(const std::vector<std::shared_ptr<PrimitiveObject>>& primitives,
                    const LineScale& lines, bool smooth) {
    if (!gDevice)
        return false;
    smooth_ = smooth;
    // The scene box, in model coordinates.
    const double inf = std::numeric_limits<double>::infinity();
    // An inside-out box, so the first point grown into it sets both corners.
    double lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
    for (const auto& p : primitives) {
        switch (p->kind) {
        case PrimitiveKind::Mesh:
        case PrimitiveKind::Polygon:
        case PrimitiveKind::PolyLine:
            // Stepping while three values remain skips an incomplete point at the end of the
            // array.
            for (size_t i = 0; i + 2 < p->positions.size(); i += 3) {
                const double v[3] = {p->positions[i], p->positions[i + 1], p->positions[i + 2]};
                Grow(lo, hi, v);
            }
            break;
        case PrimitiveKind::Sphere: {
            const double c[3] = {p->a[0], p->a[1], p->a[2]};
            Grow(lo, hi, c, p->r0);
            break;
        }
        case PrimitiveKind::Disk: {
            const double c[3] = {p->a[0], p->a[1], p->a[2]};
            // r1 is the disk's outer radius; r0 is its hole and cannot widen the box.
            Grow(lo, hi, c, p->r1);
            break;
        }
        case PrimitiveKind::Torus: {
            const double c[3] = {p->a[0], p->a[1], p->a[2]};
            Grow(lo, hi, c, p->r0 + p->r1);
            break;
        }
        case PrimitiveKind::Cone:
        case PrimitiveKind::Cylinder: {
            const double a[3] = {p->a[0], p->a[1], p->a[2]}, b[3] = {p->b[0], p->b[1], p->b[2]};
            Grow(lo, hi, a, p->r0);
            Grow(lo, hi, b, p->r1);
            break;
        }
        }
    }
    // Without primitives the corners are still infinite and their mean would be NaN, so the box
    // collapses to the origin.
    if (primitives.empty()) {
        for (int i = 0; i < 3; ++i)
            lo[i] = hi[i] = 0;
    }
    for (int i = 0; i < 3; ++i) {
        lower_[i] = lo[i];
        upper_[i] = hi[i];
        centre_[i] = 0.5 * (lo[i] + hi[i]);
    }

    RTCScene scene = rtcNewScene(gDevice);
    // Robust mode makes Embree avoid shortcuts that lose precision, which keeps rays from slipping
    // through the shared edges of neighbouring triangles.
    rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
    rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_MEDIUM);
    const double* c = centre_;
    for (const auto& p : primitives) {
        // Allocated one by one because Embree keeps the address as user data and hits point to it:
        // the surface must not move when surfaces_ grows.
        auto surface = std::make_unique<Surface>();
        Surface& s = *surface;
        s.id = static_cast<uint32_t>(surfaces_.size());
        s.material = p->material;
        s.kind = p->kind;
        s.sidedness = p->sidedness;
        s.backdrop = p->backdrop;
        // A backdrop never casts a shadow, whatever its own shadow setting says.
        s.casts = p->shadowCast && !p->backdrop;
        s.receives = p->shadowReceive;
        s.textureSpace = p->textureSpace;
        if (p->material && p->material->slots[0]) {
            const ShaderObject& shader = *p->material->slots[0];
            // With shader.own set the argument is not looked up at all. That case, a missing
            // "colour" and one of another type all end in the grey below.
            const ArgumentValue* colour = shader.own ? nullptr : ShaderArg(shader, "colour");
            for (int i = 0; i < 3; ++i)  // a colour shader of no known prototype shows grey
                s.colour[i] = colour && colour->value.type == kLiColour ? colour->value.v[i] : 0.5f;
        }
        RTCGeometry g = nullptr;
        bool hole = false;
        switch (p->kind) {
        case PrimitiveKind::Mesh:
        case PrimitiveKind::Polygon: {
            const size_t nv = p->positions.size() / 3, nt = p->triangles.size() / 3;
            g = rtcNewGeometry(gDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
            auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), nv));
            auto* ix = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), nt));
            if (!v || !ix) {
                rtcReleaseGeometry(g);
                rtcReleaseScene(scene);
                return false;
            }
            // The centre is subtracted in double and only the difference is rounded: 1000000.25
            // about a centre of 1000000 is stored as exactly 0.25, so models far from the origin
            // keep their detail.
            for (size_t i = 0; i < nv; ++i)
                for (int k = 0; k < 3; ++k)
                    v[i * 3 + k] = static_cast<float>(p->positions[i * 3 + k] - c[k]);
            std::copy(p->triangles.begin(), p->triangles.end(), ix);
            // These point into buffers owned by the geometry; Intersect reads them to rebuild the
            // hit point from the facet's corners.
            s.vertices = v;
            s.triangles = ix;
            // Slot 0 is for normals and slot 1 for texture coordinates. A mesh with coordinates
            // but no normals still needs slot 0, which is then filled with zeros while hasNormals
            // stays false.
            const unsigned attributes = !p->uvs.empty() ? 2 : !p->normals.empty() ? 1 : 0;
            if (attributes > 0) {
                rtcSetGeometryVertexAttributeCount(g, attributes);
                auto* n = static_cast<float*>(rtcSetNewGeometryBuffer(
                    g, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), nv));
                if (n) {
                    if (p->normals.empty())
                        std::fill(n, n + nv * 3, 0.0f);
                    else
                        std::copy(p->normals.begin(), p->normals.end(), n);
                }
                s.hasNormals = !p->normals.empty();
            }
            if (attributes > 1) {
                auto* uv = static_cast<float*>(rtcSetNewGeometryBuffer(
                    g, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 1, RTC_FORMAT_FLOAT2, 2 * sizeof(float), nv));
                if (uv)
                    std::copy(p->uvs.begin(), p->uvs.end(), uv);
                s.hasUvs = uv != nullptr;
            }
            break;
        }
        case PrimitiveKind::Sphere: {
            g = rtcNewGeometry(gDevice, RTC_GEOMETRY_TYPE_SPHERE_POINT);
            auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4, 4 * sizeof(float), 1));
            for (int k = 0; k < 3; ++k)
                v[k] = static_cast<float>(p->a[k] - c[k]);
            v[3] = p->r0;
            break;
        }
        case PrimitiveKind::Disk: {
            g = rtcNewGeometry(gDevice, RTC_GEOMETRY_TYPE_ORIENTED_DISC_POINT);
            auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4, 4 * sizeof(float), 1));
            auto* n = static_cast<float*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_NORMAL, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 1));
            for (int k = 0; k < 3; ++k) {
                v[k] = static_cast<float>(p->a[k] - c[k]);
                n[k] = p->b[k];
                // The centre is kept in the surface as well, because InsideHole measures from it.
                s.a[k] = p->a[k] - c[k];
            }
            v[3] = p->r1;
            s.r0 = p->r0;
            s.r1 = p->r1;
            hole = p->r0 > 0;
            break;
        }
        case PrimitiveKind::PolyLine: {
            // n points make n - 1 segments, and each index names the first point of its segment: 4
            // points give the indices 0, 1, 2.
            const size_t nv = p->positions.size() / 3;
            g = rtcNewGeometry(gDevice, RTC_GEOMETRY_TYPE_FLAT_LINEAR_CURVE);
            auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4, 4 * sizeof(float), nv));
            auto* ix = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT, sizeof(uint32_t), nv - 1));
            double weight = 1.0;
            auto it = p->properties.find(299);
            // Property 299 scales the line's width when it is above zero; otherwise the width is
            // that of one pixel.
            if (it != p->properties.end() && it->second.value.i > 0)
                weight = it->second.value.i;
            for (size_t i = 0; i < nv; ++i) {
                double dist2 = 0;
                for (int k = 0; k < 3; ++k) {
                    v[i * 4 + k] = static_cast<float>(p->positions[i * 3 + k] - c[k]);
                    const double e = p->positions[i * 3 + k] - lines.eye[k];
                    dist2 += e * e;
                }
                // The size of a pixel at this vertex's distance from the eye, of which the curve
                // takes half as its radius. With pixelAt0 = 0, pixelPerDistance = 0.001, distance
                // 500 and weight 2, a pixel is 0.5 and the radius 0.5. The widths are fixed here,
                // so they fit only the eye given in lines.
                const double pixel = lines.pixelAt0 + lines.pixelPerDistance * std::sqrt(dist2);
                v[i * 4 + 3] = static_cast<float>(0.5 * weight * pixel);
            }
            for (size_t i = 0; i + 1 < nv; ++i)
                ix[i] = static_cast<uint32_t>(i);
            break;
        }
        case PrimitiveKind::Cone:
        case PrimitiveKind::Cylinder:
        case PrimitiveKind::Torus: {
            for (int k = 0; k < 3; ++k) {
                s.a[k] = p->a[k] - c[k];
                s.b[k] = p->b[k] - c[k];
            }
            s.r0 = p->r0;
            s.r1 = p->r1;
            // A torus takes its axis from b as it stands, and HitTorus and UserBounds rely on it
            // being a unit vector. For cones and cylinders b is the second end point.
            if (p->kind == PrimitiveKind::Torus) {
                for (int k = 0; k < 3; ++k)
                    s.axis[k] = p->b[k];
            } else {
                for (int k = 0; k < 3; ++k)
                    s.axis[k] = s.b[k] - s.a[k];
                // The length must be taken before the axis is normalised, since it is lost
                // afterwards.
                s.height = std::sqrt(Dot(s.axis, s.axis));
                Normalise(s.axis);
            }
            g = rtcNewGeometry(gDevice, RTC_GEOMETRY_TYPE_USER);
            rtcSetGeometryUserPrimitiveCount(g, 1);
            rtcSetGeometryUserData(g, &s);
            rtcSetGeometryBoundsFunction(g, UserBounds, nullptr);
            rtcSetGeometryIntersectFunction(g, UserIntersect);
            rtcSetGeometryOccludedFunction(g, UserOccluded);
            break;
        }
        }
        if (!g) {
            rtcReleaseScene(scene);
            return false;
        }
        // User geometry is left out because its callbacks test the shadow setting themselves and
        // it has no hole. The others get a filter only where one can reject something, which
        // spares the callback on every other hit.
        if (p->kind != PrimitiveKind::Cone && p->kind != PrimitiveKind::Cylinder &&
            p->kind != PrimitiveKind::Torus) {
            rtcSetGeometryUserData(g, &s);
            if (hole)
                rtcSetGeometryIntersectFilterFunction(g, IntersectFilter);
            if (hole || !s.casts)
                rtcSetGeometryOccludedFilterFunction(g, OccludedFilter);
        }
        // The commit must follow the filling of the buffers and the setting of the callbacks,
        // since it is what makes them take effect.
        rtcCommitGeometry(g);
        const unsigned id = rtcAttachGeometry(scene, g);
        rtcReleaseGeometry(g);  // the scene holds it
        s.geometry = g;
        // Intersect finds the surface by using geomID as an index into surfaces_, so the two must
        // agree. Embree numbers a new scene from 0, which means surfaces_ has to be empty when
        // Compile starts.
        if (id != surfaces_.size()) {
            rtcReleaseScene(scene);
            return false;
        }
        surfaces_.push_back(std::move(surface));
    }
    // This builds the acceleration structure, so errors from all geometries have surfaced by the
    // time the device is asked below.
    rtcCommitScene(scene);
    if (rtcGetDeviceError(gDevice) != RTC_ERROR_NONE) {
        Log::Error("The render scene could not be compiled (Embree refused a geometry).");
        rtcReleaseScene(scene);
        surfaces_.clear();
        return false;
    }
    scene_ = scene;
    return true;
}

// Finds the nearest surface along the ray, with origin, direction and hit point in model
// coordinates. It writes only to its own locals, so several workers can trace the same scene at
// once. The direction should be of unit length, as HitTorus needs it.
Hit Scene::Intersect(const double o[3], const double d[3], double tnear, double tfar,
                     bool coherent) const {
    Hit hit;
    if (!scene_ || surfaces_.empty())
        return hit;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    // Only a hint that neighbouring rays run alike; it affects speed, not what is hit.
    if (coherent)
        context.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    RTCRayHit rh;
    rh.ray.org_x = static_cast<float>(o[0] - centre_[0]);
    rh.ray.org_y = static_cast<float>(o[1] - centre_[1]);
    rh.ray.org_z = static_cast<float>(o[2] - centre_[2]);
    rh.ray.dir_x = static_cast<float>(d[0]);
    rh.ray.dir_y = static_cast<float>(d[1]);
    rh.ray.dir_z = static_cast<float>(d[2]);
    rh.ray.tnear = static_cast<float>(tnear);
    rh.ray.tfar = std::isfinite(tfar) ? static_cast<float>(tfar) : std::numeric_limits<float>::infinity();
    rh.ray.mask = 0xFFFFFFFFu;
    rh.ray.time = 0.0f;
    rh.ray.id = 0;
    rh.ray.flags = 0;
    // Embree writes the hit only when there is one, so the invalid id set here is how a miss is
    // recognised after the call.
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.primID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(static_cast<RTCScene>(scene_), &context, &rh);
    if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID || rh.hit.geomID >= surfaces_.size())
        return hit;
    const Surface& s = *surfaces_[rh.hit.geomID];
    hit.hit = true;
    hit.surface = &s;
    hit.t = rh.ray.tfar;
    for (int k = 0; k < 3; ++k)
        hit.point[k] = o[k] + hit.t * d[k];
    if (s.vertices && s.triangles) {
        // On the facet itself: the point along a long ray from a distant eye strays off the
        // facet by its distance's last places, the point of the facet's own corners does not.
        const uint32_t* t = s.triangles + 3 * static_cast<size_t>(rh.hit.primID);
        const float* a = s.vertices + 3 * static_cast<size_t>(t[0]);
        const float* b = s.vertices + 3 * static_cast<size_t>(t[1]);
        const float* e = s.vertices + 3 * static_cast<size_t>(t[2]);
        // Weights of the second and third corner; the first takes the rest. u = 0.25 and v = 0.5
        // leave 0.25 for the first.
        const double u = rh.hit.u, v = rh.hit.v;
        for (int k = 0; k < 3; ++k)
            hit.point[k] = centre_[k] + (1.0 - u - v) * a[k] + u * b[k] + v * e[k];
    }
    hit.normal[0] = rh.hit.Ng_x;
    hit.normal[1] = rh.hit.Ng_y;
    hit.normal[2] = rh.hit.Ng_z;
    for (int k = 0; k < 3; ++k)
        hit.geometric[k] = hit.normal[k];
    Normalise(hit.geometric);
    // A line has no side of its own, so its normal is turned straight back along the ray.
    if (s.kind == PrimitiveKind::PolyLine) {
        for (int k = 0; k < 3; ++k)
            hit.normal[k] = hit.geometric[k] = -d[k];
    } else if (smooth_ && s.hasNormals) {
        float n[3];
        rtcInterpolate0(static_cast<RTCGeometry>(s.geometry), rh.hit.primID, rh.hit.u, rh.hit.v,
                        RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 0, n, 3);
        double nd[3] = {n[0], n[1], n[2]};
        // Normals that cancel out or were given as zero cannot be normalised; the facet's normal
        // then stays in place.
        if (Dot(nd, nd) > 0)
            for (int k = 0; k < 3; ++k)
                hit.normal[k] = nd[k];
    }
    Normalise(hit.normal);
    if (s.hasUvs) {
        float uv[2];
        rtcInterpolate0(static_cast<RTCGeometry>(s.geometry), rh.hit.primID, rh.hit.u, rh.hit.v,
                        RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 1, uv, 2);
        hit.uv[0] = uv[0];
        hit.uv[1] = uv[1];
    }
    return hit;
}

// Asks whether anything that casts a shadow lies between tnear and tfar. Embree may stop at the
// first accepted hit, so this is cheaper than Intersect but tells neither the surface nor the
// distance. An empty scene blocks nothing.
bool Scene::Occluded(const double o[3], const double d[3], double tnear, double tfar) const {
    if (!scene_ || surfaces_.empty())
        return false;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRay ray;
    ray.org_x = static_cast<float>(o[0] - centre_[0]);
    ray.org_y = static_cast<float>(o[1] - centre_[1]);
    ray.org_z = static_cast<float>(o[2] - centre_[2]);
    ray.dir_x = static_cast<float>(d[0]);
    ray.dir_y = static_cast<float>(d[1]);
    ray.dir_z = static_cast<float>(d[2]);
    ray.tnear = static_cast<float>(tnear);
    ray.tfar = std::isfinite(tfar) ? static_cast<float>(tfar) : std::numeric_limits<float>::infinity();
    ray.mask = 0xFFFFFFFFu;
    ray.time = 0.0f;
    ray.id = 0;
    ray.flags = 0;
    rtcOccluded1(static_cast<RTCScene>(scene_), &context, &ray);
    return ray.tfar == -std::numeric_limits<float>::infinity();
}

}  // namespace rt::detail
