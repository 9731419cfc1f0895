// The view records of the older Dorrin 3D file and their vector and matrix routines.
#include "files/drm/drm_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/numeric_helpers.h"

namespace {
// Builds view records and keeps their matrices in step with their eye, up, reference, window,
// scale and pan. Matrices are row-major and multiply column vectors, so a translation sits in the
// last column. A new record starts from the defaults of its type; one made in a window also gets
// its pixel rectangle from the parent's matrix and is then centred. Changing a camera field does
// not touch the matrices: DrmView_Update must run afterwards, and it rebuilds the orientation pair
// before scale and pan, because centring needs both.
int32_t gViewCounter = 0;
}

void DrmVecSum(int32_t n, const double* a, const double* b, double* out) {
    for (int32_t i = 0; i < n; ++i) out[i] = a[i] + b[i];
}
void DrmVecSub(int32_t n, const double* a, const double* b, double* out) {
    for (int32_t i = 0; i < n; ++i) out[i] = a[i] - b[i];
}
void DrmVecNeg(int32_t n, const double* a, double* out) {
    for (int32_t i = 0; i < n; ++i) out[i] = -a[i];
}
void DrmVecScale(int32_t n, double s, const double* a, double* out) {
    for (int32_t i = 0; i < n; ++i) out[i] = s * a[i];
}
double DrmVecLength(int32_t n, const double* a) {
    double s = 0;
    for (int32_t i = 0; i < n; ++i) s += a[i] * a[i];
    return SafeSqrt(s);
}
void DrmVecSetLength(int32_t n, double length, const double* a, double* out) {
    const double l = DrmVecLength(n, a);
    // A zero vector has no direction to stretch, so it is passed on unchanged instead of dividing
    // by zero.
    if (l == 0.0) {
        DrmVecCopy(n, a, out);
        return;
    }
    DrmVecScale(n, length / l, a, out);
}
double DrmVecDot(int32_t n, const double* a, const double* b) {
    double s = 0;
    int32_t k = n;
    // Adds a constant term, as in a plane equation: n = 0x0103 with a = {0, 0, 1, -5} and b = {2,
    // 3, 7} starts from a[3] = -5 and gives 2.
    if (n & 0xFF00) {
        k = n & 0xFF;
        s = a[k];
    }
    for (int32_t i = 0; i < k; ++i) s += a[i] * b[i];
    return s;
}
void DrmVecCopy(int32_t n, const double* from, double* to) {
    if (from != to) std::memmove(to, from, sizeof(double) * static_cast<size_t>(n));
}
void DrmVecZero(int32_t n, double* a) {
    for (int32_t i = 0; i < n; ++i) a[i] = 0;
}
void DrmVecFromInts(int32_t n, double* out, const int32_t* values) {
    for (int32_t i = 0; i < n; ++i) out[i] = values[i];
}
void DrmVecCross(const double* a, const double* b, double* out) {
    // Computed in full before the copy, so out may be a or b.
    const double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    DrmVecCopy(3, r, out);
}
void DrmMatIdentity(int32_t n, double* out) {
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) out[i * n + j] = i == j ? 1.0 : 0.0;
}
void DrmMatTranspose(int32_t n, const double* m, double* out) {
    double t[16];
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) t[j * n + i] = m[i * n + j];
    DrmVecCopy(n * n, t, out);
}
void DrmMatMul(int32_t n, const double* a, const double* b, double* out) {
    // Room for n up to 4. The product is gathered here because callers such as DrmView_Update pass
    // the same matrix as input and output.
    double t[16];
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            double s = 0;
            for (int32_t k = 0; k < n; ++k) s += a[i * n + k] * b[k * n + j];
            t[i * n + j] = s;
        }
    DrmVecCopy(n * n, t, out);
}
namespace {
void Translation(const double* v, double* t) {
    DrmMatIdentity(4, t);
    t[3] = v[0];
    t[7] = v[1];
    t[11] = v[2];
}
}  // namespace
// Gives m * T: a point is moved by v first, then transformed by m.
void DrmMatTranslateRight(const DrmMat4 m, const double* v, DrmMat4 out) {
    double t[16];
    Translation(v, t);
    DrmMatMul(4, &m[0][0], t, &out[0][0]);
}
// Gives T * m: a point is transformed by m first, then moved by v.
void DrmMatTranslateLeft(const DrmMat4 m, const double* v, DrmMat4 out) {
    double t[16];
    Translation(v, t);
    DrmMatMul(4, t, &m[0][0], &out[0][0]);
}
void DrmTransformPoint(int32_t counts, const double* p, const DrmMat4 m, double* out) {
    const int32_t outN = std::min(counts & 0xFF, 4);
    const int32_t inN = std::min((counts >> 8) & 0xFF, 4);
    // Coordinates not supplied stay 0 and the fourth stays 1, so translations apply to 2D and 3D
    // points. The result is not divided by its fourth coordinate.
    double in[4] = {0, 0, 0, 1};
    for (int32_t i = 0; i < inN; ++i) in[i] = p[i];
    if (inN == 3) in[3] = 1;
    double r[4];
    for (int32_t i = 0; i < 4; ++i)
        r[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3] * in[3];
    for (int32_t i = 0; i < outN; ++i) out[i] = r[i];
}
int32_t DrmRoundToInt(int32_t mode, double x) {
    // Mode 0 rounds to nearest with halves going up (2.5 gives 3, -2.5 gives -2), a negative mode
    // rounds down, a positive one up.
    double r = mode == 0 ? std::floor(x + 0.5) : mode < 0 ? std::floor(x) : std::ceil(x);
    // Limited before the cast, since converting a double outside the int32_t range is undefined.
    if (!(r >= -2147483648.0)) r = -2147483648.0;   // also NaN
    if (r > 2147483647.0) r = 2147483647.0;
    return static_cast<int32_t>(r);
}
void DrmSortPair(int32_t n, double* lo, double* hi) {
    for (int32_t i = 0; i < n; ++i)
        if (lo[i] > hi[i]) std::swap(lo[i], hi[i]);
}

DrmViewRecord* DrmView_New() {
    auto* v = new DrmViewRecord;
    v->id = ++gViewCounter;
    v->flags = kDrmViewCreated;
    DrmMatIdentity(4, &v->windowMatrix[0][0]);
    DrmMatIdentity(4, &v->windowInverse[0][0]);
    DrmView_Orientation(v->eye, v->up, v->orientation, v->orientationT);
    DrmView_SetScalePan(v);
    return v;
}

DrmViewRecord* DrmView_NewInWindow(int32_t value, DrmViewRecord* parent, const double* window) {
    DrmViewRecord* v = DrmView_New();
    v->parent = parent;
    v->parentValue = value;
    if (window) {
        DrmVecCopy(4, window, v->window);
        v->reference[0] = (window[0] + window[2]) / 2;
        v->reference[1] = (window[1] + window[3]) / 2;
    }
    DrmView_WindowToPixels(parent, v->window, v->pixels);
    DrmView_Update(v, 1);
    return v;
}

void DrmView_WindowToPixels(const DrmViewRecord* parent, const double* window, int32_t* pixels) {
    double m[4][4];
    if (parent)
        std::memcpy(m, parent->windowMatrix, sizeof m);
    else
        DrmMatIdentity(4, &m[0][0]);
    const double c1[3] = {window[0], window[1], 0};
    const double c2[3] = {window[2], window[3], 0};
    double lo[3], hi[3];
    DrmTransformPoint(0x0303, c1, m, lo);
    DrmTransformPoint(0x0303, c2, m, hi);
    // The default window has top 1 above bottom -1, and a matrix may flip an axis. Sorting each
    // coordinate by itself turns the corners (-1, 1) and (1, -1) into (-1, -1) and (1, 1).
    DrmSortPair(3, lo, hi);
    for (int32_t i = 0; i < 2; ++i) {
        lo[i] = std::min(std::max(lo[i], -16383.0), 32767.0);
        hi[i] = std::min(std::max(hi[i], -16383.0), 32767.0);
    }
    pixels[0] = DrmRoundToInt(0, lo[0]);
    pixels[1] = DrmRoundToInt(0, lo[1]);
    pixels[2] = DrmRoundToInt(0, hi[0]);
    pixels[3] = DrmRoundToInt(0, hi[1]);
}

void DrmView_SetScalePan(DrmViewRecord* v) {
    DrmMatIdentity(4, &v->scalePan[0][0]);
    DrmMatIdentity(4, &v->scalePanInverse[0][0]);
    for (int32_t i = 0; i < 3; ++i) {
        v->scalePan[i][i] = v->scale;
        // Undoes scale and pan: with scale 2 and pan 10, 3 becomes 16, and 16 * 0.5 - 5 gives 3
        // again. A zero scale has no inverse, so zeros are stored.
        v->scalePanInverse[i][i] = v->scale != 0.0 ? 1.0 / v->scale : 0.0;
    }
    v->scalePan[0][3] = v->pan[0];
    v->scalePan[1][3] = v->pan[1];
    v->scalePanInverse[0][3] = v->scale != 0.0 ? -v->pan[0] / v->scale : 0.0;
    v->scalePanInverse[1][3] = v->scale != 0.0 ? -v->pan[1] / v->scale : 0.0;
}

void DrmView_Orientation(const double* eye, const double* up, DrmMat4 orientation, DrmMat4 transpose) {
    double w[3], u[3], v[3];
    DrmVecSetLength(3, 1.0, eye, w);
    // up need not be perpendicular to eye, but must not be parallel to it: u would then be zero,
    // and with it the first two rows.
    DrmVecCross(up, w, u);
    DrmVecSetLength(3, 1.0, u, u);
    DrmVecCross(w, u, v);
    DrmMatIdentity(4, &orientation[0][0]);
    for (int32_t j = 0; j < 3; ++j) {
        orientation[0][j] = u[j];
        orientation[1][j] = v[j];
        orientation[2][j] = w[j];
    }
    DrmMatTranspose(4, &orientation[0][0], &transpose[0][0]);
}

void DrmView_Update(DrmViewRecord* v, int16_t centre) {
    DrmView_Orientation(v->eye, v->up, v->orientation, v->orientationT);
    double at[3], back[3];
    // eye is an offset from the reference point, so the camera stands at their sum.
    DrmVecSum(3, v->eye, v->reference, at);
    DrmVecNeg(3, at, back);
    DrmMatTranslateRight(v->orientation, back, v->orientation);
    // The transpose inverts the rotation alone; moving by at afterwards makes it the inverse of
    // the whole orientation matrix.
    DrmMatTranslateLeft(v->orientationT, at, v->orientationT);
    DrmView_SetScalePan(v);
    if (centre) {
        double p[3], q[3];
        DrmTransformPoint(0x0303, v->reference, v->orientation, p);
        DrmTransformPoint(0x0303, p, v->scalePan, q);
        double target[2] = {(v->window[0] + v->window[2]) / 2, (v->window[1] + v->window[3]) / 2};
        if (v->flags & kDrmViewAtOrigin)
            target[0] = target[1] = 0;
        // q already includes the present pan, so adding the difference puts the reference point on
        // the target, and repeating the call changes nothing. Window {0, 10, 20, 0} has target
        // (10, 5); from pan (0, 0), q is (0, 0) and pan becomes (10, 5).
        v->pan[0] += target[0] - q[0];
        v->pan[1] += target[1] - q[1];
        DrmView_SetScalePan(v);
    }
    v->flags |= kDrmViewUpdated;
}
