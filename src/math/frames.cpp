// Frames from normals, barycentric weights, plane equations, reversal and mesh sections.
#include "math/frames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "entities/mesh_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

int16_t MakeFrameFromNormal(Pt3D normal, Pt3D* xAxis, Pt3D* yAxis) {
    constexpr double eps = 1e-6;
    Pt3D n = normal;
    n.Normalize();
    Pt3D x;
    if (std::fabs(n.z) > 1 - eps)
        x.Set(1, 0, 0);
    else if (n.y < -1 + eps)
        x.Set(1, 0, 0);
    else if (n.y > 1 - eps)
        x.Set(-1, 0, 0);
    else if (n.x < -1 + eps)
        x.Set(0, -1, 0);
    else if (n.x > 1 - eps)
        x.Set(0, 1, 0);
    else if (std::fabs(n.x) < eps && std::fabs(n.y) < eps)
        x = Pt3D(0, 1, 0).CrossWith(n);
    else
        x = Pt3D(0, 0, 1).CrossWith(n);
    x.Normalize();
    Pt3D y = n;
    y.CrossWith(x);
    y.Normalize();
    if (xAxis)
        *xAxis = x;
    if (yAxis)
        *yAxis = y;
    return 1;
}

int16_t MakeWorldToFrameTransform(Pt3D n, Pt3D* xAxis, Pt3D* yAxis, Matrix3D* matrix,
                                  int16_t transposed) {
    Pt3D x, y;
    MakeFrameFromNormal(n, &x, &y);
    if (xAxis)
        *xAxis = x;
    if (yAxis)
        *yAxis = y;
    if (!matrix)
        return 0;
    n.Normalize();  // the alignment compares unit directions
    const Pt3D origin;
    const Pt3D frame[3] = {x, y, n};
    const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    MakeFrameAlignTransform(&origin, frame, &origin, world, matrix);
    if (transposed)
        matrix->Transpose();
    return 0;
}

int16_t BarycentricWeights(const Pt3D* p, const Pt3D* t1, const Pt3D* t2, const Pt3D* t3,
                           double* w1, double* w2, double* w3) {
    const Pt3D e1 = Pt3DSubtract(t1, p), e2 = Pt3DSubtract(t2, p), e3 = Pt3DSubtract(t3, p);
    double a1 = Pt3D(e2).CrossWith(e3).Length();
    double a2 = Pt3D(e3).CrossWith(e1).Length();
    double a3 = Pt3D(e1).CrossWith(e2).Length();
    const double sum = a1 + a2 + a3;
    int16_t result = 1;
    if (sum >= 1e-6) {
        a1 /= sum;
        a2 /= sum;
        a3 /= sum;
    } else {
        a1 = a2 = a3 = 1.0 / 3.0;
        result = 0;
    }
    if (w1)
        *w1 = a1;
    if (w2)
        *w2 = a2;
    if (w3)
        *w3 = a3;
    return result;
}

int16_t PlaneEquationFromPointNormal(const Pt3D* p, const Pt3D* n, PlaneEquation* out) {
    if (!out)
        return 1;
    const Pt3D origin;
    out->normal = *n;
    out->d = PointPlaneDistance(&origin, n, p);
    return 1;
}

void Pt3DArrayReverse(Pt3D* points, int32_t n) {
    if (!points)
        return;
    for (int32_t i = 0; i < n / 2; ++i)
        std::swap(points[i], points[n - 1 - i]);
}

void MeshPlaneSection(const MeshFace* faces, const DPt3D* vertices, int32_t faceCount,
                      const Pt3D* planePoint, const Pt3D* planeNormal, Pt3D** points,
                      int32_t* count) {
    if (!points || !count)
        return;
    *count = 0;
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
