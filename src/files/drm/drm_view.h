// The view records of the older Dorrin 3D file (camera, window, scale and pan, pixel rectangle)
// and the small fixed-size vector and matrix routines their readers use.
#pragma once

#include <cstdint>

using DrmMat4 = double[4][4];

struct DrmViewRecord {
    int16_t classNumber = 54;
    int32_t id = 0;
    uint16_t flags = 0;
    DrmViewRecord* parent = nullptr;
    int32_t parentValue = 0;
    double window[4] = {-1, 1, 1, -1};   // left, top, right, bottom
    int32_t pixels[4] = {};              // left, top, right, bottom
    double windowMatrix[4][4] = {};
    double windowInverse[4][4] = {};
    int32_t one = 1;
    double scale = 1.0;
    double pan[2] = {};
    double reference[3] = {};
    double eye[3] = {0, 0, 3};
    double up[3] = {0, 1, 0};
    double orientation[4][4] = {};
    double orientationT[4][4] = {};
    double scalePan[4][4] = {};
    double scalePanInverse[4][4] = {};
    double extra[2] = {1.0, 50.0};
};

constexpr uint16_t kDrmViewCreated = 0x0100;
constexpr uint16_t kDrmViewUpdated = 0x0008;
constexpr uint16_t kDrmViewAtOrigin = 0x0002;

void DrmVecSum(int32_t n, const double* a, const double* b, double* out);
void DrmVecSub(int32_t n, const double* a, const double* b, double* out);
void DrmVecNeg(int32_t n, const double* a, double* out);
void DrmVecScale(int32_t n, double s, const double* a, double* out);
void DrmVecSetLength(int32_t n, double length, const double* a, double* out);
double DrmVecLength(int32_t n, const double* a);
// With any bit of the second byte of n set, the low byte is the count k and the sum starts
// from a[k].
double DrmVecDot(int32_t n, const double* a, const double* b);
void DrmVecCopy(int32_t n, const double* from, double* to);
void DrmVecZero(int32_t n, double* a);
void DrmVecFromInts(int32_t n, double* out, const int32_t* values);
void DrmVecCross(const double* a, const double* b, double* out);
void DrmMatIdentity(int32_t n, double* out);
void DrmMatTranspose(int32_t n, const double* m, double* out);
void DrmMatMul(int32_t n, const double* a, const double* b, double* out);
void DrmMatTranslateRight(const DrmMat4 m, const double* v, DrmMat4 out);
void DrmMatTranslateLeft(const DrmMat4 m, const double* v, DrmMat4 out);
// Low byte of counts: the output size; second byte: the input size.
void DrmTransformPoint(int32_t counts, const double* p, const DrmMat4 m, double* out);
int32_t DrmRoundToInt(int32_t mode, double x);
void DrmSortPair(int32_t n, double* lo, double* hi);

// Records are owned by the caller (delete).
DrmViewRecord* DrmView_New();
DrmViewRecord* DrmView_NewInWindow(int32_t value, DrmViewRecord* parent, const double* window);
void DrmView_WindowToPixels(const DrmViewRecord* parent, const double* window, int32_t* pixels);
void DrmView_SetScalePan(DrmViewRecord* view);
void DrmView_Orientation(const double* eye, const double* up, DrmMat4 orientation, DrmMat4 transpose);
void DrmView_Update(DrmViewRecord* view, int16_t centre);
