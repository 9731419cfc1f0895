// Plane sections of polygon meshes.
#include "facets/mesh_section.h"

#include "facets/facet_cache.h"

#include <algorithm>
#include <cstdlib>

#include "math/point_geometry.h"

// Takes the faces one at a time, tests each edge in order against the plane, drops a crossing that
// repeats the one before it, and writes the first two left as a point pair. With a null input the
// caller still gets an allocated array and a count of 0.
void MeshPlaneSection(const MeshFace* faces, const DPt3D* vertices, int32_t faceCount,
                      const Pt3D* planePoint, const Pt3D* planeNormal, Pt3D** points,
                      int32_t* count) {
    if (!points || !count)
        return;
    *count = 0;
    // A face adds at most one segment, so two points a face can't overflow: 10 faces get 20 slots.
    // The floor of 16 bytes keeps the request above zero, so a null result means failure.
    const size_t slots = faceCount > 0 ? 2 * static_cast<size_t>(faceCount) : 0;
    *points = static_cast<Pt3D*>(std::malloc(std::max<size_t>(slots * sizeof(Pt3D), 16)));
    if (!*points || !faces || !vertices || !planePoint || !planeNormal)
        return;
    Pt3D* out = *points;
    for (int32_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = faces[f];
        const bool triangle = face.vertex[3] == -1;
        if (face.vertex[0] < 0 || face.vertex[1] < 0 || face.vertex[2] < 0 ||
            (!triangle && face.vertex[3] < 0))
            continue;
        const int corners = triangle ? 3 : 4;
        Pt3D v[4];
        for (int i = 0; i < corners; ++i)
            v[i] = Pt3D(&vertices[face.vertex[i]]);
        // Crossings of the edges in order: X0 on V0-V1, X1 on V1-V2, then V2-V0 (triangle) or
        // V2-V3 and V3-V0 (quad).
        Pt3D x[4];
        bool has[4] = {false, false, false, false};
        for (int e = 0; e < corners; ++e)
            has[e] = SegmentPlaneCrossing(&v[e], &v[(e + 1) % corners], planePoint, planeNormal,
                                          &x[e]) != 0;
        // A plane through a corner can be reported by both edges that meet there. If X0 and X1 are
        // both V1, X1 is dropped and X2 can supply the other end.
        for (int e = 1; e < corners; ++e) {
            if (has[e - 1] && has[e] && Pt3DIsEqual(&x[e - 1], &x[e]))
                has[e] = false;
        }
        int taken = 0;
        Pt3D segment[2];
        for (int e = 0; e < corners && taken < 2; ++e)
            if (has[e])
                segment[taken++] = x[e];
        if (taken == 2) {
            out[(*count)++] = segment[0];
            out[(*count)++] = segment[1];
        }
    }
}
