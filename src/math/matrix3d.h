// Matrix3D: the 4x4 transform record (row-vector convention, row 3 the translation) with its
// type code and descriptor, its builders, products, inverses, and its document-stream form.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class DocumentStream;

// Type codes (single values, never combined).
constexpr int16_t MATRIX_GENERAL = 0;
constexpr int16_t MATRIX_TRANSLATION = 1;
constexpr int16_t MATRIX_ROTATION = 2;
constexpr int16_t MATRIX_SCALE = 4;
constexpr int16_t MATRIX_MIRROR = 8;
constexpr int16_t MATRIX_COMBINED = 16;
constexpr int16_t MATRIX_IDENTITY = 32;
constexpr int16_t MATRIX_INVERSE = 64;

class Matrix3D {
public:
    double m[4][4];  // m[row][column]; a point (x, y, z) becomes (x, y, z, 1) * m
    int16_t type;
    double scale;  // factor of a scale
    double angle;  // degrees of a rotation
    Pt3D xAxis;    // rotation axis, or mirror-plane normal
    Pt3D yAxis;    // carried only
    Pt3D origin;   // translation vector, point on a rotation axis, scale centre, mirror point

    // Identity, type 32, scale 1, angle 0, zero axes and origin.
    Matrix3D();
    // Type 0 with the three vectors as columns 0 to 2 (a null vector leaves its column as in
    // the identity).
    Matrix3D(const Pt3D* a, const Pt3D* b, const Pt3D* c);
    // Type 0 from four rows of four doubles (a null row stays as in the identity).
    Matrix3D(const double* row0, const double* row1, const double* row2, const double* row3);
    // Type 2: rotation about coordinate axis 1, 2 or 3 by degrees, clockwise seen from the
    // positive axis; any other code leaves the identity.
    Matrix3D(int16_t axis, double angleDegrees);
    // Type 2: turns direction `from` onto `to`; opposite directions give a mirror (type 8).
    Matrix3D(Pt3D from, Pt3D to);
    ~Matrix3D() = default;

    void Init();
    Matrix3D& Copy(const Matrix3D& other);

    int16_t GetType() const { return type; }
    void SetType(int16_t code) { type = code; }
    double GetScale() const { return scale; }
    void SetScale(double s) { scale = s; }
    double GetAngle() const { return angle; }
    void SetAngle(double a) { angle = a; }
    Pt3D GetXAxis() const { return xAxis; }
    void SetXAxis(Pt3D p) { xAxis = p; }
    Pt3D GetYAxis() const { return yAxis; }
    void SetYAxis(Pt3D p) { yAxis = p; }
    Pt3D GetOrigin() const { return origin; }
    void SetOrigin(Pt3D p) { origin = p; }

    // Entry operations: change the receiver (not its type code or descriptor, except
    // Identity's type and the scale of the two scale operations) and return it.
    Matrix3D& Identity();
    Matrix3D& Translate(double dx, double dy, double dz);  // adds to the translation
    Matrix3D& Scale(double sx, double sy, double sz);
    Matrix3D& ScaleUniform(double s);
    Matrix3D& SetRotX(double c, double s);
    Matrix3D& SetRotXBack(double c, double s);
    Matrix3D& SetRotY(double c, double s);
    Matrix3D& SetRotYBack(double c, double s);
    Matrix3D& SetRotZ(double c, double s);
    Matrix3D& Transpose();
    Matrix3D& AddMatrix(const Matrix3D& other);
    Matrix3D& SubtractMatrix(const Matrix3D& other);

    // Inverts in place (Gauss-Jordan with partial pivoting); flag 1 on success. A singular
    // matrix (a zero or NaN pivot) gives flag 0 and leaves the receiver unchanged.
    Matrix3D& Invert(int16_t* flag);
    double Determinant() const;
    // Adjugate divided by the determinant into out's entries; 0 (out untouched) when the
    // determinant is exactly 0.
    int16_t InvertAdjugate(Matrix3D* out) const;
    double Determinant3() const;

    static Pt3D TransformPoint(const Matrix3D* matrix, const Pt3D* point);
    static DPt3D TransformDPt3D(const Matrix3D* matrix, const DPt3D* point);
    // Every point through the projective transform.
    static void TransformPoints(int32_t n, Pt3D* points, const Matrix3D* matrix);

    // Stream form: four row groups, the "type, scalar, angle" group and the three point groups
    // (218 bytes in binary). Defined by the document layer (document/stream/geometry_stream.cpp);
    // only the document layer and those above it call them.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t WriteGroup(DocumentStream* s, uint8_t type, const char* label) const;
    int16_t Read(DocumentStream* s, uint8_t type);
    int16_t ReadGroup(DocumentStream* s, uint8_t type, const char* label);
};

Matrix3D Matrix3DSum(const Matrix3D* a, const Matrix3D* b);
Matrix3D Matrix3DDifference(const Matrix3D* a, const Matrix3D* b);
// a * b (a acts first); the descriptor comes from b, or from a when b is an identity or a
// translation and a a general, rotation, scale or mirror record.
Matrix3D Matrix3DMultiply(const Matrix3D* a, const Matrix3D* b);
// Inverts a copy of `in` into `out` and answers the flag; `in` is not changed.
int16_t Matrix3DInverse(const Matrix3D* in, Matrix3D* out);
double Det2x2(double a, double b, double c, double d);

Pt3D TransformPoint(const Pt3D* point, const Matrix3D* matrix);
DPt3D TransformDPt3D(const DPt3D* point, const Matrix3D* matrix);
Pt3D TransformPointProjective(const Pt3D* point, const Matrix3D* matrix);
// In place; a null array does nothing.
void TransformPoints(int32_t n, Pt3D* points, const Matrix3D* matrix);
void TransformDPt3Ds(int32_t n, DPt3D* points, const Matrix3D* matrix);
// Vectors through the 3x3 part (no translation), then normalised.
void TransformVectors(int32_t n, Pt3D* vectors, const Matrix3D* matrix);
void DPt3DArray_Transform(int32_t n, DPt3D* vectors, const Matrix3D* matrix);

// Right-handed rotation by degrees about the axis through p; returns out.
Matrix3D* MakeAxisRotation(const Pt3D* p, Pt3D axis, double angleDegrees, Matrix3D* out);
// The rotation about the same axis in the opposite sense.
Matrix3D MakeAxisRotationClockwise(const Pt3D* p, const Pt3D* axis, double angleDegrees);
// Carries o1 to o2 and frame f1 onto f2 (a frame is three Pt3D: X, Y, normal); returns 1.
int16_t MakeFrameAlignTransform(const Pt3D* o1, const Pt3D* f1, const Pt3D* o2, const Pt3D* f2,
                                Matrix3D* out);
// Reflection in the plane through the origin with normal n, applied to `matrix`; returns 1.
int16_t MakeMirror(Pt3D n, Matrix3D* matrix);
// Reflection in the plane through p that contains direction d and normal n.
Matrix3D MakeLineMirrorTransform(const Pt3D* p, Pt3D d, const Pt3D* n);

// Solves A x + b = 0 for n <= 8 unknowns; row i holds A's row i followed by b_i. The rows are
// reduced and the row pointers reordered in place. 1 on success, 0 when n is out of range or
// the system is singular.
int16_t SolveLinearSystem(int16_t n, double** rows, double* solution);
