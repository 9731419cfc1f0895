// The plain values of the drawing database: handles, points and vectors, the affine transform
// that moves entities, the object coordinate system of planar entities (the arbitrary-axis rule
// of the drawing formats) and the error every drawing operation raises.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace drawing {

// The 64-bit handle of an object; 0 is no object (the root owns the symbol tables and the
// named-object dictionary through it).
using Handle = uint64_t;
inline constexpr Handle kNullHandle = 0;

struct Vector3 {
    double x = 0.0, y = 0.0, z = 0.0;

    constexpr Vector3() = default;
    constexpr Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(double s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr double dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3 cross(const Vector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double length() const { return std::sqrt(dot(*this)); }
    // The vector of length 1 in the same direction; the zero vector stays zero.
    Vector3 normalized() const;
    // Each coordinate within tol of the other's.
    bool isEqualTo(const Vector3& o, double tol = 1e-10) const {
        return std::fabs(x - o.x) <= tol && std::fabs(y - o.y) <= tol && std::fabs(z - o.z) <= tol;
    }
};

// Points and vectors share one form: a point is the vector from the origin.
using Point3 = Vector3;

struct Point2 {
    double x = 0.0, y = 0.0;
    constexpr bool operator==(const Point2&) const = default;
};

inline constexpr Vector3 kXAxis{1.0, 0.0, 0.0};
inline constexpr Vector3 kYAxis{0.0, 1.0, 0.0};
inline constexpr Vector3 kZAxis{0.0, 0.0, 1.0};

// An affine transform of 3D space: p' = R p + t, R a 3 x 3 matrix in rows.
struct Matrix3d {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Matrix3d identity() { return {}; }
    static Matrix3d translation(const Vector3& t);
    static Matrix3d scaling(double sx, double sy, double sz, const Point3& base = {});
    // A turn by angle (radians, counter-clockwise looking down the axis) about an axis
    // through base.
    static Matrix3d rotation(double angle, const Vector3& axis, const Point3& base = {});
    // The columns are the images of the X, Y and Z axes, origin that of the origin.
    static Matrix3d fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis,
                             const Point3& origin);

    // this after other: (this * other) p = this (other p).
    Matrix3d operator*(const Matrix3d& other) const;
    Point3 apply(const Point3& p) const;
    Vector3 applyToVector(const Vector3& v) const;
    // The inverse; the identity for a transform that cannot be inverted (det near 0).
    Matrix3d inverse() const;
    double determinant() const;
    bool isIdentity(double tol = 1e-12) const;
    // Every vector keeps its length times one factor (rotation, mirroring and uniform scale);
    // the factor, or 0 when the scale is not uniform.
    double uniformScale(double tol = 1e-9) const;
};

// The object coordinate system of planar entities (circles, arcs, texts, inserts, 2D
// polylines...): its Z axis is the extrusion direction, and its X axis follows the
// arbitrary-axis rule of the drawing formats: Z x world Y when the direction lies within 1/64
// of the world Z axis in x and y, otherwise world Z x the direction, normalised.
struct Ocs {
    Vector3 xAxis, yAxis, zAxis;
    explicit Ocs(const Vector3& extrusion);
    Point3 toWcs(const Point3& p) const { return xAxis * p.x + yAxis * p.y + zAxis * p.z; }
    Point3 toOcs(const Point3& p) const { return {p.dot(xAxis), p.dot(yAxis), p.dot(zAxis)}; }
    // The transform from object into world coordinates.
    Matrix3d toWcsMatrix() const { return Matrix3d::fromAxes(xAxis, yAxis, zAxis, {}); }
};
Point3 ocsToWcs(const Vector3& extrusion, const Point3& p);
Point3 wcsToOcs(const Vector3& extrusion, const Point3& p);

// ---- errors ---------------------------------------------------------------------------------

enum class ErrorCode : int {
    Ok = 0,
    NotThatKindOfClass,      // an object cast to a class it does not belong to
    NullHandle,              // a null handle where an object is needed
    UnknownHandle,           // no object has the handle
    DuplicateHandle,         // a handle given to a second object
    DuplicateRecordName,     // a table already holds a record of that name
    InvalidName,             // an empty or otherwise unusable record name
    DuplicateKey,            // a dictionary already holds the key
    KeyNotFound,             // no record or entry of that name
    WasErased,               // the object is erased
    InvalidOwner,            // the owner cannot hold the object (or it has one already)
    InvalidInput,            // a value out of its range
    NotApplicable,           // the operation does not apply to the object
    CannotExplode,           // the entity has no graphics to explode, or they cannot be moved
    CannotScaleNonUniformly, // the kind cannot follow a non-uniform scale
    PasswordCancelled,       // the user gave no password for a protected drawing
    WrongPassword,           // the password does not open the drawing
    DecryptionFailed,        // the protected data cannot be decrypted
    CantOpenFile,            // the file cannot be opened
    FileReadError,           // reading the file failed
    FileWriteError,          // writing the file failed
    DamagedFile,             // the file's contents break the format
    UnsupportedVersion,      // a drawing version the program does not read or write
    UnsupportedCodePage,     // a code page without a conversion
    EndOfFile,               // the file ends inside a record
    OutOfMemory,             // a size the program refuses to allocate
    NotImplemented,          // the operation is not available for this kind yet
};

// The text of an error code; a code outside the list gets a text that names its number.
std::string errorDescription(ErrorCode code);

// The failure of a drawing operation: its code and a description for the log and the user.
class Error : public std::exception {
public:
    explicit Error(ErrorCode code) : code_(code), description_(errorDescription(code)) {}
    Error(ErrorCode code, std::string description)
        : code_(code), description_(description.empty() ? errorDescription(code)
                                                        : std::move(description)) {}
    ErrorCode code() const noexcept { return code_; }
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    ErrorCode code_;
    std::string description_;
};

}  // namespace drawing
