// Frames from normals, barycentric weights, plane equations and reversal.
#include "math/frames.h"

#include <cmath>
#include <utility>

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
