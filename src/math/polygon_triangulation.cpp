// Polygon triangulation by brute-force growth from boundary and open inner edges, every test
// done in the coordinate plane chosen from the outline's normal.
#include "math/polygon_triangulation.h"

#include <limits>

#include "base/memory.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"

namespace {

// Triangulates by trying the boundary edges in order and then the sides left open by triangles
// already made, taking for each the first vertex that passes every test. TriangulatePolygon owns
// the growing array and its count; PolyTri_FindThirdVertex reads both to turn candidates down, so
// a triangle has to be added before the next search starts. Turn and crossing tests work in one
// coordinate plane, while area, containment and coincidence are given the 3D points.
bool Coincide(const Pt3D* points, int32_t a, int32_t b) {
    return Pt3DIsEqual(&points[a], &points[b]) != 0;
}

}  // namespace

int16_t PolyTri_Turn(int32_t i, int32_t j, int32_t c, const Pt3D* points, int16_t mode) {
    return TurnSign3D(&points[c], &points[i], &points[j], mode);
}

int16_t PolyTri_SegmentsClear(int32_t a, int32_t b, int32_t c, int32_t d, const Pt3D* points,
                              int16_t mode) {
    // Edges with a common vertex meet there by design, which does not count as a crossing.
    if (a == c || b == d || a == d || b == c)
        return 1;
    // The same holds when two different indices name one place, as in an outline that passes a
    // point twice.
    if (Coincide(points, a, c) || Coincide(points, a, d) || Coincide(points, b, c) ||
        Coincide(points, b, d))
        return 1;
    const Pt3D seg[4] = {points[a], points[b], points[c], points[d]};
    Pt3D hit;
    double params[2] = {0.0, 0.0};
    if (!Seg3DIntersectInPlane(seg, &hit, params, mode, false))
        return 1;
    // A meeting within 0.001 of either end of either segment is treated as a touch. Parameters 0.5
    // and 0.0005 leave the segments clear; 0.5 and 0.3 make them cross.
    for (double t : params) {
        if (t < 0.001 || t > 0.999)
            return 1;
    }
    return 0;
}

int16_t PolyTri_EdgeClearOfOutline(int32_t a, int32_t b, const Pt3D* points, int32_t n,
                                   int16_t mode) {
    for (int32_t i = 0; i + 1 < n; ++i) {
        // Outline edges that end at a or b are skipped. With n = 5, a = 0 and b = 2, only edge 3-4
        // is tested.
        if (i == a || i == b || i + 1 == a || i + 1 == b)
            continue;
        if (!PolyTri_SegmentsClear(a, b, i, i + 1, points, mode))
            return 0;
    }
    return 1;
}

int16_t PolyTri_EdgeClearOfTriangles(int32_t a, int32_t b, const Pt3D* points,
                                     const PolyTriangle* triangles, int32_t count, int16_t mode) {
    for (int32_t t = 0; t < count; ++t) {
        const PolyTriangle& tri = triangles[t];
        const int32_t edges[3][2] = {{tri.corner1, tri.corner2},
                                     {tri.corner2, tri.corner3},
                                     {tri.corner3, tri.corner1}};
        for (const auto& e : edges) {
            // An edge that a triangle already has in the same direction is accepted at once,
            // without looking at the later triangles.
            if (a == e[0] && b == e[1])
                return 1;
        }
        for (const auto& e : edges) {
            if (!PolyTri_SegmentsClear(a, b, e[0], e[1], points, mode))
                return 0;
        }
    }
    return 1;
}

int16_t PolyTri_TriangleExists(int32_t i, int32_t j, int32_t c, const PolyTriangle* triangles,
                               int32_t count) {
    const int32_t query[3] = {i, j, c};
    for (int32_t t = 0; t < count; ++t) {
        const int32_t corners[3] = {triangles[t].corner1, triangles[t].corner2,
                                    triangles[t].corner3};
        // Counts equal pairs among the nine comparisons. Since the corners of a triangle are
        // distinct indices, three matches mean the same set in any order: 4, 2, 7 equals 2, 7, 4.
        int equal = 0;
        for (int32_t v : corners)
            for (int32_t q : query)
                equal += (v == q) ? 1 : 0;
        if (equal >= 3)
            return 1;
    }
    return 0;
}

int16_t PolyTri_TriangleCovered(int32_t i, int32_t j, int32_t c, const Pt3D* points,
                                const PolyTriangle* triangles, int32_t count) {
    const int32_t query[3] = {i, j, c};
    for (int32_t t = 0; t < count; ++t) {
        const int32_t corners[3] = {triangles[t].corner1, triangles[t].corner2,
                                    triangles[t].corner3};
        int matched = 0;
        for (int32_t q : query) {
            for (int32_t v : corners) {
                if (v == q || Coincide(points, v, q)) {
                    ++matched;
                    // Stops at the first match so that a query vertex counts at most once, even if
                    // it coincides with two corners.
                    break;
                }
            }
        }
        if (matched == 3)
            return 1;
    }
    return 0;
}

int16_t PolyTri_TriangleIsEmpty(int32_t i, int32_t j, int32_t c, int32_t n, const Pt3D* points) {
    const Pt3D tri[3] = {points[i], points[j], points[c]};
    // Slivers are refused here as if they were not empty, which also drops triangles with two
    // corners at one place.
    if (TriangleArea(tri) < 0.001)
        return 0;
    for (int32_t q = 0; q < n; ++q) {
        if (q == i || q == j || q == c)
            continue;
        // Another index for a corner's place lies on the triangle itself and must not be taken for
        // a point inside it.
        if (Coincide(points, q, i) || Coincide(points, q, j) || Coincide(points, q, c))
            continue;
        if (PointInTriangle3D(&points[q], tri) == 1)
            return 0;
    }
    return 1;
}

// Scans the vertices in index order and takes the first that passes, not the best shaped, so the
// result depends on where the outline starts. On failure k is set to -1.
int16_t PolyTri_FindThirdVertex(int32_t i, int32_t j, int32_t* k, const Pt3D* points, int32_t n,
                                int16_t mode, const PolyTriangle* triangles, int32_t count) {
    for (int32_t c = 0; c < n; ++c) {
        if (c == i || c == j)
            continue;
        // Accepting a single turn sense keeps the search on one side of the directed edge i-j and
        // drops vertices collinear with it.
        if (PolyTri_Turn(i, j, c, points, mode) != 1)
            continue;
        // Only the two new sides need testing; i-j is already a boundary edge or a side of an
        // existing triangle.
        if (!PolyTri_EdgeClearOfOutline(j, c, points, n, mode) ||
            !PolyTri_EdgeClearOfOutline(i, c, points, n, mode))
            continue;
        if (!PolyTri_EdgeClearOfTriangles(j, c, points, triangles, count, mode) ||
            !PolyTri_EdgeClearOfTriangles(i, c, points, triangles, count, mode))
            continue;
        if (PolyTri_TriangleExists(i, j, c, triangles, count) ||
            PolyTri_TriangleCovered(i, j, c, points, triangles, count))
            continue;
        if (!PolyTri_TriangleIsEmpty(i, j, c, n, points))
            continue;
        *k = c;
        return 1;
    }
    *k = -1;
    return 0;
}

void PolyTri_AddTriangle(int32_t a, int32_t b, int32_t c, PolyTriangle* triangles,
                         int32_t* count, int32_t capacity) {
    if (*count >= capacity)
        return;
    PolyTriangle& t = triangles[*count];
    t.corner1 = a;
    t.corner2 = b;
    t.corner3 = c;
    const int32_t initial[7] = {-1, 0, 0, 0, -1, 0, 0};
    for (int f = 0; f < 7; ++f)
        t.extra[f] = initial[f];
    ++*count;
}

// Decides whether a side still needs a triangle on its far side. Boundary edges never do, so they
// are ruled out first, by index and then by place.
int16_t PolyTri_IsOpenInnerEdge(int32_t i, int32_t j, const Pt3D* points, int32_t n,
                                const PolyTriangle* triangles, int32_t count) {
    if (i == j - 1 || j == i - 1)
        return 0;
    auto valid = [n](int32_t v) { return v >= 0 && v < n; };
    // Catches boundary edges hidden by repeated points. If point 4 repeats point 0, side 0-3 is
    // really the boundary edge 3-4 and is not open.
    if (valid(j + 1) && Coincide(points, i, j + 1))
        return 0;
    if (valid(i + 1) && Coincide(points, i + 1, j))
        return 0;
    if (j > 0 && valid(j - 1) && Coincide(points, i, j - 1))
        return 0;
    if (i > 0 && valid(i - 1) && Coincide(points, j, i - 1))
        return 0;
    int holders = 0;
    for (int32_t t = 0; t < count; ++t) {
        const PolyTriangle& tri = triangles[t];
        const bool hasI = tri.corner1 == i || tri.corner2 == i || tri.corner3 == i;
        const bool hasJ = tri.corner1 == j || tri.corner2 == j || tri.corner3 == j;
        if (hasI && hasJ)
            ++holders;
    }
    // One holder means the other side is still uncovered; two mean the side is already shared.
    return holders == 1 ? 1 : 0;
}

int16_t TriangulatePolygon(const Pt3D* points, int32_t n, const Pt3D* normal,
                           PolyTriangle** triangles, int32_t* count) {
    if (!triangles || !count)
        return 0;
    *triangles = nullptr;
    *count = 0;
    // Keeps 4 * n within int32_t.
    if (n < 0 || n > std::numeric_limits<int32_t>::max() / 4)
        return 0;
    const int32_t capacity = 4 * n;
    // Room for at least one record is requested, so that n = 0 still yields an array for the
    // caller to free.
    auto* array = static_cast<PolyTriangle*>(
        MemAlloc(sizeof(PolyTriangle) * static_cast<size_t>(capacity > 0 ? capacity : 1)));
    if (!array)
        return 0;
    int32_t made = 0;
    // Null points, a null normal or fewer than three points still succeed, with a count of 0.
    if (points && normal && n >= 3) {
        const int16_t mode = DominantAxis(normal->x, normal->y, normal->z);
        int32_t k = -1;
        for (int32_t i = 0; i < n - 1; ++i) {
            if (PolyTri_FindThirdVertex(i, i + 1, &k, points, n, mode, array, made)) {
                PolyTri_AddTriangle(i, i + 1, k, array, &made, capacity);
                // The triangle i, i+1, i+2 uses up the next boundary edge as well, so that edge is
                // skipped: after 0, 1, 2 the next edge tried is 2-3.
                if (k == i + 2)
                    ++i;
            }
        }
        // Each round visits only the triangles added by the round before. If the boundary gave 5
        // and the first round adds 2, the second visits indices 5 and 6. A round that adds nothing
        // ends the loop.
        int32_t first = 0, last = made;
        while (first < last) {
            for (int32_t t = first; t < last; ++t) {
                // Going from corner1 to corner3 runs against the triangle's own winding, so the
                // turn test looks for a vertex on the far side of that edge.
                const int32_t a = array[t].corner1, c = array[t].corner3;
                if (PolyTri_IsOpenInnerEdge(a, c, points, n, array, made) &&
                    PolyTri_FindThirdVertex(a, c, &k, points, n, mode, array, made))
                    PolyTri_AddTriangle(a, c, k, array, &made, capacity);
            }
            first = last;
            last = made;
        }
    }
    *triangles = array;
    *count = made;
    return 1;
}
