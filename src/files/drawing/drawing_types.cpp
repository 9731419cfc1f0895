// Points, transforms, the object coordinate system and the error texts of the drawing database.
#include "files/drawing/drawing_types.h"

#include <cstdio>

namespace drawing {

Vector3 Vector3::normalized() const {
    const double len = length();
    return len > 0.0 ? *this / len : Vector3{};
}

// ---- Matrix3d ----------------------------------------------------------------------------------

Matrix3d Matrix3d::translation(const Vector3& t) {
    Matrix3d m;
    m.m[0][3] = t.x;
    m.m[1][3] = t.y;
    m.m[2][3] = t.z;
    return m;
}

Matrix3d Matrix3d::scaling(double sx, double sy, double sz, const Point3& base) {
    Matrix3d m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[2][2] = sz;
    m.m[0][3] = base.x - sx * base.x;
    m.m[1][3] = base.y - sy * base.y;
    m.m[2][3] = base.z - sz * base.z;
    return m;
}

Matrix3d Matrix3d::rotation(double angle, const Vector3& axis, const Point3& base) {
    const Vector3 u = axis.normalized();
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    Matrix3d r;
    r.m[0][0] = t * u.x * u.x + c;
    r.m[0][1] = t * u.x * u.y - s * u.z;
    r.m[0][2] = t * u.x * u.z + s * u.y;
    r.m[1][0] = t * u.x * u.y + s * u.z;
    r.m[1][1] = t * u.y * u.y + c;
    r.m[1][2] = t * u.y * u.z - s * u.x;
    r.m[2][0] = t * u.x * u.z - s * u.y;
    r.m[2][1] = t * u.y * u.z + s * u.x;
    r.m[2][2] = t * u.z * u.z + c;
    return translation(base) * r * translation(-base);
}

Matrix3d Matrix3d::fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis,
                            const Point3& origin) {
    Matrix3d m;
    const Vector3 cols[4] = {xAxis, yAxis, zAxis, origin};
    for (int c = 0; c < 4; ++c) {
        m.m[0][c] = cols[c].x;
        m.m[1][c] = cols[c].y;
        m.m[2][c] = cols[c].z;
    }
    return m;
}

Matrix3d Matrix3d::operator*(const Matrix3d& o) const {
    Matrix3d r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = j == 3 ? m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                v += m[i][k] * o.m[k][j];
            r.m[i][j] = v;
        }
    }
    return r;
}

Point3 Matrix3d::apply(const Point3& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix3d::applyToVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

double Matrix3d::determinant() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix3d Matrix3d::inverse() const {
    const double det = determinant();
    if (std::fabs(det) < 1e-300)
        return {};
    Matrix3d r;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    const Vector3 t = r.applyToVector({m[0][3], m[1][3], m[2][3]});
    r.m[0][3] = -t.x;
    r.m[1][3] = -t.y;
    r.m[2][3] = -t.z;
    return r;
}

bool Matrix3d::isIdentity(double tol) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(m[i][j] - (i == j ? 1.0 : 0.0)) > tol)
                return false;
    return true;
}

double Matrix3d::uniformScale(double tol) const {
    // The images of the axes must be as long as each other and at right angles.
    const Vector3 x = applyToVector(kXAxis), y = applyToVector(kYAxis), z = applyToVector(kZAxis);
    const double scale = x.length(), sy = y.length(), sz = z.length();
    if (scale <= 0.0 || std::fabs(sy - scale) > tol * scale || std::fabs(sz - scale) > tol * scale)
        return 0.0;
    const double s2 = scale * scale;
    if (std::fabs(x.dot(y)) > tol * s2 || std::fabs(y.dot(z)) > tol * s2 || std::fabs(x.dot(z)) > tol * s2)
        return 0.0;
    return scale;
}

// ---- Ocs ---------------------------------------------------------------------------------------

Ocs::Ocs(const Vector3& extrusion) {
    Vector3 n = extrusion.normalized();
    if (n.length() == 0.0)
        n = kZAxis;
    constexpr double kLimit = 1.0 / 64.0;
    const Vector3 ax = (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit) ? kYAxis.cross(n)
                                                                          : kZAxis.cross(n);
    xAxis = ax.normalized();
    yAxis = n.cross(xAxis).normalized();
    zAxis = n;
}

Point3 ocsToWcs(const Vector3& extrusion, const Point3& p) { return Ocs(extrusion).toWcs(p); }
Point3 wcsToOcs(const Vector3& extrusion, const Point3& p) { return Ocs(extrusion).toOcs(p); }

// ---- errors ----------------------------------------------------------------------------------

std::string errorDescription(ErrorCode code) {
    switch (code) {
    case ErrorCode::Ok: return "No error";
    case ErrorCode::NotThatKindOfClass: return "The object is not of the class asked for";
    case ErrorCode::NullHandle: return "No object is given (null handle)";
    case ErrorCode::UnknownHandle: return "No object has this handle";
    case ErrorCode::DuplicateHandle: return "The handle is taken by another object";
    case ErrorCode::DuplicateRecordName: return "The table already holds a record of this name";
    case ErrorCode::InvalidName: return "The name cannot be used";
    case ErrorCode::DuplicateKey: return "The dictionary already holds this key";
    case ErrorCode::KeyNotFound: return "No record or entry of this name";
    case ErrorCode::WasErased: return "The object is erased";
    case ErrorCode::InvalidOwner: return "The owner cannot hold the object";
    case ErrorCode::InvalidInput: return "A value is out of its range";
    case ErrorCode::NotApplicable: return "The operation does not apply to the object";
    case ErrorCode::CannotExplode: return "The entity cannot be exploded";
    case ErrorCode::CannotScaleNonUniformly: return "The entity cannot be scaled non-uniformly";
    case ErrorCode::PasswordCancelled: return "No password was given for the protected drawing";
    case ErrorCode::WrongPassword: return "The password does not open the drawing";
    case ErrorCode::DecryptionFailed: return "The protected drawing cannot be decrypted";
    case ErrorCode::CantOpenFile: return "The file cannot be opened";
    case ErrorCode::FileReadError: return "The file cannot be read";
    case ErrorCode::FileWriteError: return "The file cannot be written";
    case ErrorCode::DamagedFile: return "The file is damaged";
    case ErrorCode::UnsupportedVersion: return "The drawing version is not supported";
    case ErrorCode::UnsupportedCodePage: return "The code page of the drawing is not supported";
    case ErrorCode::EndOfFile: return "The file ends too early";
    case ErrorCode::OutOfMemory: return "Not enough memory";
    case ErrorCode::NotImplemented: return "The operation is not available for this kind of object";
    }
    char text[64];
    std::snprintf(text, sizeof text, "Unknown error (code %d)", static_cast<int>(code));
    return text;
}

}  // namespace drawing
