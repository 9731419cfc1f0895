// The entity kinds: their transforms and the small queries of polylines, texts and inserts.
#include "files/drawing/entities.h"

#include <cmath>

namespace drawing {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A move of points and angles from an entity's object coordinate system into the one its
// extrusion has after the transform.
class OcsMove {
public:
    OcsMove(const Vector3& extrusion, const Matrix3d& xf)
        : xf_(xf), from_(extrusion), to_(NewExtrusion(extrusion, xf, &extrusionScale_)),
          mirrored_(xf.determinant() < 0.0) {}

    Point3 point(const Point3& ocsPoint) const { return to_.toOcs(xf_.apply(from_.toWcs(ocsPoint))); }
    // An angle from the old OCS X axis as an angle from the new one.
    double angle(double a) const {
        const Vector3 dir = from_.xAxis * std::cos(a) + from_.yAxis * std::sin(a);
        const Vector3 moved = xf_.applyToVector(dir);
        return std::atan2(moved.dot(to_.yAxis), moved.dot(to_.xAxis));
    }
    const Vector3& extrusion() const { return to_.zAxis; }
    double extrusionScale() const { return extrusionScale_; }
    bool mirrored() const { return mirrored_; }

    static Vector3 NewExtrusion(const Vector3& extrusion, const Matrix3d& xf, double* scale) {
        const Vector3 moved = xf.applyToVector(extrusion.normalized().length() > 0 ? extrusion.normalized() : kZAxis);
        const double len = moved.length();
        if (len <= 0.0)
            throw Error(ErrorCode::InvalidInput, "The transform flattens the entity's extrusion");
        *scale = len;
        return moved / len;
    }

private:
    const Matrix3d& xf_;
    double extrusionScale_ = 1.0;
    Ocs from_;
    Ocs to_;
    bool mirrored_;
};

double UniformScaleOrThrow(const Matrix3d& xf) {
    const double s = xf.uniformScale();
    if (s <= 0.0)
        throw Error(ErrorCode::CannotScaleNonUniformly);
    return s;
}

// Extrusion and thickness of an entity whose points lie in world coordinates.
void MoveExtrusion(Entity& e, const Matrix3d& xf) {
    double scale = 1.0;
    e.extrusion = OcsMove::NewExtrusion(e.extrusion, xf, &scale);
    e.thickness *= scale;
}

Vector3 MoveDirection(const Vector3& v, const Matrix3d& xf) {
    const Vector3 moved = xf.applyToVector(v);
    return moved.length() > 0.0 ? moved.normalized() : v;
}

double NormalizeAngle(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

}  // namespace

void Entity::transformBy(const Matrix3d&) {
    throw Error(ErrorCode::NotImplemented, "Entities of the kind " + dxfName() + " cannot be moved");
}

void Line::transformBy(const Matrix3d& xf) {
    start = xf.apply(start);
    end = xf.apply(end);
    MoveExtrusion(*this, xf);
}

void Point::transformBy(const Matrix3d& xf) {
    position = xf.apply(position);
    MoveExtrusion(*this, xf);
}

void Circle::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    const OcsMove move(extrusion, xf);
    center = move.point(center);
    radius *= s;
    thickness *= move.extrusionScale();
    extrusion = move.extrusion();
}

void Arc::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    const OcsMove move(extrusion, xf);
    const double a0 = move.angle(startAngle), a1 = move.angle(endAngle);
    center = move.point(center);
    radius *= s;
    // A mirror turns the arc's sense about the extrusion: it runs from the old end on.
    startAngle = NormalizeAngle(move.mirrored() ? a1 : a0);
    endAngle = NormalizeAngle(move.mirrored() ? a0 : a1);
    thickness *= move.extrusionScale();
    extrusion = move.extrusion();
}

void Ellipse::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    (void)s;
    center = xf.apply(center);
    majorAxis = xf.applyToVector(majorAxis);
    if (xf.determinant() < 0.0) {
        const double a0 = startParam, a1 = endParam;
        startParam = NormalizeAngle(kTwoPi - a1);
        endParam = NormalizeAngle(kTwoPi - a0);
        if (endParam <= startParam)
            endParam += kTwoPi;
    }
    MoveExtrusion(*this, xf);
}

void Spline::transformBy(const Matrix3d& xf) {
    for (Point3& p : controlPoints)
        p = xf.apply(p);
    for (Point3& p : fitPoints)
        p = xf.apply(p);
    startTangent = xf.applyToVector(startTangent);
    endTangent = xf.applyToVector(endTangent);
    if (normal.length() > 0.0)
        normal = MoveDirection(normal, xf);
}

void Ray::transformBy(const Matrix3d& xf) {
    basePoint = xf.apply(basePoint);
    direction = MoveDirection(direction, xf);
}

void Xline::transformBy(const Matrix3d& xf) {
    basePoint = xf.apply(basePoint);
    direction = MoveDirection(direction, xf);
}

void Text::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    const OcsMove move(extrusion, xf);
    position = move.point(position);
    alignmentPoint = move.point(alignmentPoint);
    rotation = NormalizeAngle(move.angle(rotation));
    height *= s;
    if (move.mirrored())
        generationFlags ^= 2;  // the text reads backwards
    thickness *= move.extrusionScale();
    extrusion = move.extrusion();
}

double MText::rotation() const {
    const Ocs ocs(extrusion);
    return NormalizeAngle(std::atan2(direction.dot(ocs.yAxis), direction.dot(ocs.xAxis)));
}

void MText::setRotation(double angle) {
    const Ocs ocs(extrusion);
    direction = ocs.xAxis * std::cos(angle) + ocs.yAxis * std::sin(angle);
}

void MText::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    location = xf.apply(location);
    direction = MoveDirection(direction, xf);
    textHeight *= s;
    referenceWidth *= s;
    actualWidth *= s;
    actualHeight *= s;
    MoveExtrusion(*this, xf);
}

void Shape::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    const OcsMove move(extrusion, xf);
    position = xf.apply(position);
    rotation = NormalizeAngle(move.angle(rotation));
    size *= s;
    thickness *= move.extrusionScale();
    extrusion = move.extrusion();
}

void Solid2d::transformBy(const Matrix3d& xf) {
    const OcsMove move(extrusion, xf);
    for (Point3& p : corners)
        p = move.point(p);
    thickness *= move.extrusionScale();
    extrusion = move.extrusion();
}

void Trace::transformBy(const Matrix3d& xf) {
    const OcsMove move(extrusion, xf);
    for (Point3& p : corners)
        p = move.point(p);
    thickness *= move.extrusionScale();
    extrusion = move.extrusion();
}

void Face::transformBy(const Matrix3d& xf) {
    for (Point3& p : corners)
        p = xf.apply(p);
}

// ---- LwPolyline ---------------------------------------------------------------------------------

void LwPolyline::setClosed(bool closed) {
    flags = static_cast<int16_t>(closed ? (flags | kClosed) : (flags & ~kClosed));
}

bool LwPolyline::hasBulges() const {
    for (const Vertex& v : vertices)
        if (v.bulge != 0.0)
            return true;
    return false;
}

bool LwPolyline::hasWidths() const {
    for (const Vertex& v : vertices)
        if (v.startWidth != 0.0 || v.endWidth != 0.0)
            return true;
    return false;
}

size_t LwPolyline::segmentCount() const {
    if (vertices.empty())
        return 0;
    return isClosed() ? vertices.size() : vertices.size() - 1;
}

bool LwPolyline::isArcSegment(size_t i) const {
    if (i >= segmentCount())
        return false;
    const Vertex& a = vertices[i];
    const Vertex& b = vertices[(i + 1) % vertices.size()];
    return a.bulge != 0.0 && !(a.point == b.point);
}

Point3 LwPolyline::pointAt(size_t i) const {
    const Point2& p = vertices.at(i).point;
    return {p.x, p.y, elevation};
}

void LwPolyline::transformBy(const Matrix3d& xf) {
    const double s = xf.uniformScale();
    if (s <= 0.0 && (hasBulges() || hasWidths() || constantWidth != 0.0))
        throw Error(ErrorCode::CannotScaleNonUniformly);
    const OcsMove move(extrusion, xf);
    const double oldElevation = elevation;
    bool first = true;
    for (Vertex& v : vertices) {
        const Point3 p = move.point({v.point.x, v.point.y, oldElevation});
        v.point = {p.x, p.y};
        if (first)
            elevation = p.z;
        first = false;
        if (s > 0.0) {
            v.startWidth *= s;
            v.endWidth *= s;
        }
        if (move.mirrored())
            v.bulge = -v.bulge;
    }
    if (vertices.empty())
        elevation = move.point({0, 0, oldElevation}).z;
    if (s > 0.0)
        constantWidth *= s;
    thickness *= move.extrusionScale();
    extrusion = move.extrusion();
}

// ---- sub-entities -------------------------------------------------------------------------------

std::vector<Handle> VertexOwner::ownedEntities() const {
    std::vector<Handle> all = vertices;
    if (seqEnd)
        all.push_back(seqEnd);
    return all;
}

std::vector<Handle> BlockReference::subEntities() const {
    std::vector<Handle> all = attributes;
    if (seqEnd)
        all.push_back(seqEnd);
    return all;
}

Matrix3d BlockReference::blockTransform(const Point3& origin) const {
    const Ocs ocs(extrusion);
    return ocs.toWcsMatrix() * Matrix3d::translation(position) *
           Matrix3d::rotation(rotation, kZAxis) * Matrix3d::scaling(scale.x, scale.y, scale.z) *
           Matrix3d::translation(-origin);
}

void BlockReference::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    const OcsMove move(extrusion, xf);
    position = move.point(position);
    rotation = NormalizeAngle(move.angle(rotation));
    scale = scale * s;
    if (move.mirrored())
        scale.y = -scale.y;
    extrusion = move.extrusion();
}

// ---- dimensions -----------------------------------------------------------------------------------

namespace {

// The points every dimension has in its OCS, and its extrusion.
void MoveDimensionBase(Dimension& d, const Matrix3d& xf) {
    const OcsMove move(d.extrusion, xf);
    d.textPosition = move.point(d.textPosition);
    d.clonePoint = move.point(d.clonePoint);
    d.extrusion = move.extrusion();
}

}  // namespace

void AlignedDimension::transformBy(const Matrix3d& xf) {
    xLine1Point = xf.apply(xLine1Point);
    xLine2Point = xf.apply(xLine2Point);
    dimLinePoint = xf.apply(dimLinePoint);
    MoveDimensionBase(*this, xf);
}

void RotatedDimension::transformBy(const Matrix3d& xf) {
    const OcsMove move(extrusion, xf);
    rotation = NormalizeAngle(move.angle(rotation));
    xLine1Point = xf.apply(xLine1Point);
    xLine2Point = xf.apply(xLine2Point);
    dimLinePoint = xf.apply(dimLinePoint);
    MoveDimensionBase(*this, xf);
}

void RadialDimension::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    center = xf.apply(center);
    chordPoint = xf.apply(chordPoint);
    leaderLength *= s;
    MoveDimensionBase(*this, xf);
}

void DiametricDimension::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    farChordPoint = xf.apply(farChordPoint);
    chordPoint = xf.apply(chordPoint);
    leaderLength *= s;
    MoveDimensionBase(*this, xf);
}

void TwoLineAngularDimension::transformBy(const Matrix3d& xf) {
    const OcsMove move(extrusion, xf);
    arcPoint = move.point(arcPoint);
    xLine1Start = xf.apply(xLine1Start);
    xLine1End = xf.apply(xLine1End);
    xLine2Start = xf.apply(xLine2Start);
    xLine2End = xf.apply(xLine2End);
    MoveDimensionBase(*this, xf);
}

void ThreePointAngularDimension::transformBy(const Matrix3d& xf) {
    xLine1Point = xf.apply(xLine1Point);
    xLine2Point = xf.apply(xLine2Point);
    centerPoint = xf.apply(centerPoint);
    arcPoint = xf.apply(arcPoint);
    MoveDimensionBase(*this, xf);
}

void OrdinateDimension::transformBy(const Matrix3d& xf) {
    origin = xf.apply(origin);
    definingPoint = xf.apply(definingPoint);
    leaderEndPoint = xf.apply(leaderEndPoint);
    MoveDimensionBase(*this, xf);
}

void ArcDimension::transformBy(const Matrix3d& xf) {
    UniformScaleOrThrow(xf);
    xLine1Point = xf.apply(xLine1Point);
    xLine2Point = xf.apply(xLine2Point);
    centerPoint = xf.apply(centerPoint);
    arcPoint = xf.apply(arcPoint);
    leader1Point = xf.apply(leader1Point);
    leader2Point = xf.apply(leader2Point);
    MoveDimensionBase(*this, xf);
}

void RadialDimensionLarge::transformBy(const Matrix3d& xf) {
    UniformScaleOrThrow(xf);
    center = xf.apply(center);
    chordPoint = xf.apply(chordPoint);
    overrideCenter = xf.apply(overrideCenter);
    jogPoint = xf.apply(jogPoint);
    MoveDimensionBase(*this, xf);
}

// ---- annotation and images --------------------------------------------------------------------

void Leader::transformBy(const Matrix3d& xf) {
    for (Point3& p : vertices)
        p = xf.apply(p);
    horizontalDirection = MoveDirection(horizontalDirection, xf);
    blockOffset = xf.applyToVector(blockOffset);
    annotationOffset = xf.applyToVector(annotationOffset);
    const double s = xf.uniformScale();
    if (s > 0.0) {
        textHeight *= s;
        textWidth *= s;
    }
    MoveExtrusion(*this, xf);
}

void FeatureControlFrame::transformBy(const Matrix3d& xf) {
    location = xf.apply(location);
    direction = MoveDirection(direction, xf);
    MoveExtrusion(*this, xf);
}

void RasterImage::transformBy(const Matrix3d& xf) {
    insertionPoint = xf.apply(insertionPoint);
    uVector = xf.applyToVector(uVector);
    vVector = xf.applyToVector(vVector);
}

void Viewport::transformBy(const Matrix3d& xf) {
    const double s = UniformScaleOrThrow(xf);
    centerPoint = xf.apply(centerPoint);
    width *= s;
    height *= s;
}

}  // namespace drawing
