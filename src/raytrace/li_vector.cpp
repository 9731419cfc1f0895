// The vector pass: edges of meshes and outlines of spheres found, tested against the scene
// point by point along their length and drawn as lines of a width (li_vector.h).
#include "raytrace/li_vector.h"

#include "raytrace/li_parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace rt::detail {

namespace {

// Collects the edges of all primitives as 3D segments, samples each one along its projected length
// with occlusion rays, joins neighbouring drawn samples into 2D runs, and paints the runs into the
// frame. MeshEdges and SphereOutline fill one shared list, which must be complete before the
// parallel pass starts, because that pass indexes it and writes only the runs entry of its own
// edge. Painting comes last and runs on one thread, since runs of different edges may touch the
// same pixels.
constexpr double kPi = 3.14159265358979323846;
constexpr double kCreaseCos = 0.93969262078590843;  // cos 20 degrees
constexpr double kCoplanarCos = 1 - 1e-9;

struct Edge {
    Vec a, b;
    bool feature;     // drawn by flag 8
    bool silhouette;  // drawn by flag 4
    Vec outward;      // a sphere outline's step off the sphere for the visibility test (zero for mesh edges)
};

Vec At(const std::vector<float>& p, uint32_t i) { return {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; }

// Hashes the bit patterns of the coordinates while the map compares them as floats, so keys that
// compare equal must also have equal bits. MeshEdges sees to that for zeros.
struct PointHash {
    size_t operator()(const std::array<float, 3>& k) const {
        uint32_t w[3];
        std::memcpy(w, k.data(), sizeof(w));
        return (static_cast<size_t>(w[0]) * 73856093u) ^ (static_cast<size_t>(w[1]) * 19349663u) ^
               (static_cast<size_t>(w[2]) * 83492791u);
    }
};

// The direction from a point towards the eye.
Vec ToEye(const VectorView& v, const Vec& p) { return v.perspective ? Unit(v.eye - p) : -v.forward; }

void MeshEdges(const PrimitiveObject& prim, const VectorView& view, const VectorSettings& s, std::vector<Edge>& out) {
    const size_t nv = prim.positions.size() / 3, nt = prim.triangles.size() / 3;
    if (nt == 0)
        return;
    // Weld vertices of equal position so that faces of their own normals still meet.
    std::unordered_map<std::array<float, 3>, uint32_t, PointHash> welded;
    welded.reserve(nv);
    std::vector<uint32_t> id(nv);
    for (size_t i = 0; i < nv; ++i) {
        // Adding 0.0f turns -0 into +0. The two compare equal but differ in their bits, so without
        // it two vertices at one place could hash apart and stay unwelded.
        const std::array<float, 3> key = {prim.positions[i * 3] + 0.0f, prim.positions[i * 3 + 1] + 0.0f,
                                          prim.positions[i * 3 + 2] + 0.0f};
        // emplace keeps an entry that is already there, so each vertex gets the lowest index at
        // its position: if vertices 2 and 5 coincide, both get id 2.
        id[i] = welded.emplace(key, static_cast<uint32_t>(i)).first->second;
    }
    std::vector<Vec> normal(nt);
    for (size_t t = 0; t < nt; ++t) {
        const uint32_t* tri = &prim.triangles[t * 3];
        // A triangle without area keeps a zero normal. Its dot product with any neighbour is 0,
        // below the crease limit, so the edges it shares count as features.
        normal[t] = Unit(Cross(At(prim.positions, tri[1]) - At(prim.positions, tri[0]),
                               At(prim.positions, tri[2]) - At(prim.positions, tri[0])));
    }
    struct Sides {
        uint32_t a, b;
        int32_t first = -1, second = -1;
        int count = 0;
    };
    std::unordered_map<uint64_t, Sides> edges;
    edges.reserve(nt * 2);
    for (size_t t = 0; t < nt; ++t)
        for (int k = 0; k < 3; ++k) {
            uint32_t a = id[prim.triangles[t * 3 + k]], b = id[prim.triangles[t * 3 + (k + 1) % 3]];
            // Both ends were welded to one point, so the edge has no length.
            if (a == b)
                continue;
            // Neighbouring facets usually run along a shared edge in opposite directions. With the
            // smaller id first both reach the same entry: 7 to 3 and 3 to 7 both give the key (3
            // << 32) | 7.
            if (a > b)
                std::swap(a, b);
            Sides& e = edges[(static_cast<uint64_t>(a) << 32) | b];
            e.a = a, e.b = b;
            (e.count == 0 ? e.first : e.second) = static_cast<int32_t>(t);
            // From the third facet on, second is overwritten. That does no harm, as first and
            // second are read only when the count is exactly 2.
            ++e.count;
        }
    for (const auto& [key, e] : edges) {
        (void)key;
        Edge edge;
        edge.a = At(prim.positions, e.a);
        edge.b = At(prim.positions, e.b);
        edge.feature = s.all;
        edge.silhouette = false;
        if (e.count != 2) {
            edge.feature = true;  // a boundary, or where more than two facets meet
        } else {
            const Vec& n1 = normal[e.first];
            const Vec& n2 = normal[e.second];
            const double c = Dot(n1, n2);
            // Facets 30 degrees apart give c = 0.866 and make a crease. Facets 10 degrees apart
            // give 0.985, which meets neither test, so such an edge of a curved surface shows only
            // as a silhouette or with s.all.
            if (c < kCreaseCos)
                edge.feature = true;
            else if (c >= kCoplanarCos && !(s.ignore & kEdgesIgnoreCoplanar))
                edge.feature = true;
            const Vec mid = (edge.a + edge.b) * 0.5;
            const Vec eye = ToEye(view, mid);
            // One facet turned towards the eye and the other not makes a silhouette. A facet seen
            // exactly edge-on counts as turned away.
            edge.silhouette = (Dot(n1, eye) > 0) != (Dot(n2, eye) > 0);
        }
        if (edge.feature || edge.silhouette)
            out.push_back(edge);
    }
}

// Appends the sphere's outline as a closed ring of short segments. In a parallel view it is the
// great circle across the view direction, in perspective the smaller circle where rays from the
// eye touch the sphere.
void SphereOutline(const PrimitiveObject& prim, const VectorView& view, std::vector<Edge>& out) {
    const Vec c{prim.a[0], prim.a[1], prim.a[2]};
    const double r = prim.r0;
    if (!(r > 0))
        return;
    Vec centre = c, axis = view.forward;
    double radius = r;
    if (view.perspective) {
        const Vec v = c - view.eye;
        const double d = std::sqrt(Dot(v, v));
        if (d <= r)
            return;  // the eye inside the sphere sees no outline
        axis = v * (1 / d);
        // The circle of contact lies r * r / d from the sphere's centre towards the eye. For r = 1
        // and d = 2 that is 0.5, with a radius of sqrt(1 - 1/4) = 0.866.
        centre = c - axis * (r * r / d);
        radius = r * std::sqrt(1 - r * r / (d * d));
    }
    // The helper axis changes when the view axis is close to z, as the cross product of nearly
    // parallel vectors would vanish and leave the circle without a plane.
    Vec u = Unit(Cross(axis, std::fabs(axis.z) < 0.9 ? Vec{0, 0, 1} : Vec{1, 0, 0}));
    const Vec w = Cross(axis, u);
    // Model units per pixel. In perspective view.pixel holds for depth 1, so it is scaled by the
    // depth of the sphere's centre.
    const double pixelSize = std::max(1e-12, view.pixel * (view.perspective ? Dot(c - view.eye, view.forward) : 1));
    const double pixels = 2 * kPi * radius / pixelSize;
    // About four pixels to a segment: a circumference of 400 pixels gives 100 segments. The lower
    // bound keeps small spheres round.
    const int n = std::clamp(static_cast<int>(pixels / 4), 16, 1024);
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Edge e;
        e.a = centre + (u * std::cos(a0) + w * std::sin(a0)) * radius;
        e.b = centre + (u * std::cos(a1) + w * std::sin(a1)) * radius;
        e.feature = false;
        e.silhouette = true;
        e.outward = Unit((e.a + e.b) * 0.5 - centre) * (0.25 * pixelSize);
        out.push_back(e);
    }
}

// Picture coordinates of a point; false behind the eye.
bool Project(const VectorView& v, const Vec& p, double& x, double& y) {
    const Vec q = p - v.eye;
    double sx = Dot(q, v.right), sy = Dot(q, v.up);
    if (v.perspective) {
        const double z = Dot(q, v.forward);
        // Refused before the division by z, which would blow up at the eye's plane and mirror
        // points behind it.
        if (z <= 1e-9)
            return false;
        sx /= z, sy /= z;
    }
    x = sx / v.pixel + 0.5 * v.width;
    // Rows count downwards, so up is subtracted. With height 50, pixel 0.01 and aspect 1, a point
    // at sy = 0.1 lands at y = 25 - 10 = 15.
    y = 0.5 * v.height - sy * v.aspect / v.pixel;
    return true;
}

// Whether a surface of the scene lies before the point.
bool Hidden(const Scene& scene, const VectorView& v, const Vec& p) {
    Vec o, d;
    double far;
    if (v.perspective) {
        o = v.eye;
        const Vec q = p - o;
        far = std::sqrt(Dot(q, q));
        if (far <= 0)
            return false;
        d = q * (1 / far);
    } else {
        d = v.forward;
        // A parallel ray starts on the plane view.back behind the eye, so surfaces between that
        // plane and the eye can hide the point too.
        const double along = Dot(p - v.eye, v.forward) + v.back;
        o = p - d * along;
        far = along;
    }
    const double od[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    // The ray ends just short of the point, as the surfaces that carry the edge would otherwise
    // hide it. At a distance of 10 it stops at 9.999.
    return scene.Occluded(od, dd, 0, far * (1 - 1e-4));
}

struct Run {
    double x0, y0, x1, y1;
};

}  // namespace

// The frame must already hold width * height * channels bytes. Null primitives are skipped, and
// kinds other than meshes, polygons and spheres add no edges.
VectorResult DrawEdges(const std::vector<std::shared_ptr<PrimitiveObject>>& primitives, const Scene& occluders,
                       const VectorView& view, const VectorSettings& s, std::vector<uint8_t>& frame, int channels) {
    std::vector<Edge> edges;
    for (const auto& p : primitives) {
        if (!p)
            continue;
        if (p->kind == PrimitiveKind::Mesh || p->kind == PrimitiveKind::Polygon)
            MeshEdges(*p, view, s, edges);
        else if (p->kind == PrimitiveKind::Sphere)
            SphereOutline(*p, view, edges);
    }
    const bool wantVisible = (s.visible & (kEdgesVisible | kEdgesSilhouette)) != 0;
    const bool wantHidden = (s.visible & kEdgesHidden) != 0;
    // Each edge sampled about once a pixel; runs of drawn samples become lines.
    std::vector<std::vector<Run>> runs(edges.size());
    LiParallelFor(edges.size(), [&](size_t i) {
        const Edge& e = edges[i];
        const bool drawsVisible = (e.feature && (s.visible & kEdgesVisible)) || (e.silhouette && (s.visible & kEdgesSilhouette));
        if (!drawsVisible && !(wantHidden && (e.feature || e.silhouette)))
            return;
        // Hidden parts are drawn only of what the other flags draw (or of all with flag 1 alone).
        const bool drawsHidden = wantHidden && (drawsVisible || !wantVisible);
        double ax, ay, bx, by;
        // An edge with either end behind the eye is left out whole; it is not clipped.
        if (!Project(view, e.a, ax, ay) || !Project(view, e.b, bx, by))
            return;
        const double length = std::hypot(bx - ax, by - ay);
        // n steps give n + 1 samples, both ends included: a length of 10.2 pixels gives 11 steps
        // and 12 samples. Above 4096 pixels the samples lie further apart.
        const int n = std::clamp(static_cast<int>(std::ceil(length)), 1, 4096);
        bool open = false;
        Run run{};
        for (int k = 0; k <= n; ++k) {
            const double f = static_cast<double>(k) / n;
            Vec p = e.a + (e.b - e.a) * f;
            if (Dot(e.outward, e.outward) > 0)
                p = p + e.outward;  // a quarter pixel off the sphere's tangent
            const bool hidden = Hidden(occluders, view, p);
            const bool draw = hidden ? drawsHidden : drawsVisible;
            const double x = ax + (bx - ax) * f, y = ay + (by - ay) * f;
            if (draw && !open) {
                run = {x, y, x, y};
                open = true;
            } else if (draw) {
                run.x1 = x, run.y1 = y;
            } else if (open) {
                if (run.x1 != run.x0 || run.y1 != run.y0)  // a lone point (a hidden edge's visible end) is no line
                    runs[i].push_back(run);
                open = false;
            }
        }
        // The loop closes a run only at an undrawn sample, so one that reaches the far end is
        // still open here.
        if (open && (run.x1 != run.x0 || run.y1 != run.y0))
            runs[i].push_back(run);
    });
    VectorResult result;
    // At least half a pixel to each side, so a thickness below 1 draws like 1.
    const double half = std::max(0.5, 0.5 * s.thickness);
    uint8_t rgb[3];
    const double colour[3] = {s.colour.x, s.colour.y, s.colour.z};
    for (int k = 0; k < 3; ++k)
        rgb[k] = static_cast<uint8_t>(std::lround(std::clamp(colour[k], 0.0, 1.0) * 255));
    // Lets result.pixels count a pixel once however many runs cover it.
    std::vector<uint8_t> mark(static_cast<size_t>(view.width) * view.height, 0);
    for (const auto& list : runs) {
        if (!list.empty())
            ++result.edges;
        for (const Run& r : list) {
            // The run's bounding box, grown by the half width and cut to the image. For a run
            // wholly outside, the range is empty and nothing is painted.
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min(r.x0, r.x1) - half)));
            const int x1 = std::min(view.width - 1, static_cast<int>(std::ceil(std::max(r.x0, r.x1) + half)));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min(r.y0, r.y1) - half)));
            const int y1 = std::min(view.height - 1, static_cast<int>(std::ceil(std::max(r.y0, r.y1) + half)));
            const double dx = r.x1 - r.x0, dy = r.y1 - r.y0, len2 = dx * dx + dy * dy;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    // The nearest place on the run to the pixel's centre, clamped to its ends,
                    // which rounds the caps. For a run from (10, 5) to (20, 5), the centre (22.5,
                    // 5.5) clamps to t = 1 and is measured from (20, 5).
                    const double t = len2 > 0 ? std::clamp(((px - r.x0) * dx + (py - r.y0) * dy) / len2, 0.0, 1.0) : 0.0;
                    const double ex = px - (r.x0 + t * dx), ey = py - (r.y0 + t * dy);
                    if (ex * ex + ey * ey > half * half)
                        continue;
                    const size_t at = static_cast<size_t>(y) * view.width + x;
                    if (!mark[at]) {
                        mark[at] = 1;
                        ++result.pixels;
                    }
                    uint8_t* px8 = frame.data() + at * channels;
                    px8[0] = rgb[0], px8[1] = rgb[1], px8[2] = rgb[2];
                    if (channels == 4)
                        px8[3] = 255;
                }
        }
    }
    return result;
}

}  // namespace rt::detail
