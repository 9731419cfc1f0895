// CircleClass: the circle entity (type 10), full circles and circular arcs. It keeps its geometry
// (centre, radius, plane, angles, sweep) and the definition points its subtype derives it from.
#pragma once

#include <cstdint>

#include "curves/curve_class.h"

class Matrix3D;
class qenList;
struct SelFilter;
struct SelHit;

// The eight geometry fields as one block: what the undo snapshot saves and restores.
struct CircleGeometry {
    double Angle;
    Pt3D XAxis;
    Pt3D Normal;
    double Radius;
    Pt3D Center;
    uint8_t ReverseNormals;
    double StartAngle;
    double EndAngle;
};

class CircleClass : public CurveClass {
public:
    // Subtype 0: radius 1 about the origin, 0 to 360 degrees about (0,0,1) from (1,0,0); no
    // definition points and no regeneration.
    CircleClass();
    // Subtype 2 about centre c with radius r: points [c, c + XAxis r] (XAxis (1,0,0)).
    CircleClass(const Pt3D& c, double r);
    // Subtype 2 in the plane of normal n (XAxis from the frame of n).
    CircleClass(const Pt3D& c, double r, const Pt3D& n);
    // Subtype 9 from an arc description: the points [c, rim turned by startAngle, rim turned by
    // endAngle], the rim point being c + xAxis scaled to r; angles in degrees about n.
    CircleClass(const Pt3D& c, double r, const Pt3D& n, const Pt3D& xAxis, double startAngle,
                double endAngle);
    // Importers' and converters' form: subtype k, points [c, B, D] for subtypes 2 and 9,
    // [B, A, D] for 3, 8 and 10, three zero points otherwise; radius |B - c|, normal n.
    CircleClass(uint8_t k, const Pt3D& A, const Pt3D& c, const Pt3D& B, const Pt3D& D,
                const Pt3D& n);
    // A new circle of the subtype from a definition point, the centre, a start, an end and the
    // normal (the form above with A the definition point, B the start and D the end): subtype
    // 8 is the arc from the start through the definition point to the end (a half circle for
    // two opposite poles), 9 the arc about the centre from the start to the end. Null when
    // memory ran out.
    static CircleClass* CircleClassFromDef(uint8_t subtype, const Pt3D& definition,
                                           const Pt3D& centre, const Pt3D& start,
                                           const Pt3D& end, const Pt3D& normal);
    // The full circle (c, r, n) or the arc (c, r, n, xAxis, startAngle, endAngle) of the
    // constructors above, made once at the display quality given instead of at the default and
    // again at that quality. Null when memory ran out.
    static CircleClass* AtQuality(uint8_t quality, const Pt3D& c, double r, const Pt3D& n);
    static CircleClass* AtQuality(uint8_t quality, const Pt3D& c, double r, const Pt3D& n,
                                  const Pt3D& xAxis, double startAngle, double endAngle);
    ~CircleClass() override;
    // The kernel wire of the circle or arc (GEI_MakeCurveEntity's branch for its type code).
    KernelResult MakeKernelWire(BodyData** wire) override;

    // ---- plain accessors (none regenerates) ----------------------------------------------
    double GetAngle() const { return Angle; }
    // Stores a only when |a| >= 0.0001.
    void SetAngle(double a);
    double GetRadius() const { return Radius; }
    void SetRadiusField(double r) { Radius = r; }
    double GetStartAngle() const { return StartAngle; }
    void StoreStartAngle(double a) { StartAngle = a; }
    double GetEndAngle() const { return EndAngle; }
    void StoreEndAngle(double a) { EndAngle = a; }
    Pt3D* GetXAxis(Pt3D* out) const;
    void SetXAxis(const Pt3D& v) { XAxis = v; }
    Pt3D* GetNormal(Pt3D* out) const;
    void SetNormal(const Pt3D& v) { Normal = v; }
    Pt3D* GetCenter(Pt3D* out) const;
    void SetCenter(const Pt3D& p) { Center = p; }
    uint8_t GetReverseNormals() const { return ReverseNormals; }
    void SetReverseNormals(uint8_t b) { ReverseNormals = b; }
    // Normal = unit n, XAxis = the X axis of its frame; a zero n changes nothing.
    void SetFrame(const Pt3D& n);
    // XAxis = frame[0], Normal = frame[2] (X, Y, normal); null is ignored.
    void SetAxesFrom(const Pt3D* frame);
    void GetParams(Pt3D* center, Pt3D* normal, double* radius, double* startAngle,
                   double* endAngle) const;
    void GetStartEndPoints(Pt3D* start, Pt3D* end) const;
    Pt3D GetStartPoint() const;
    Pt3D GetEndPoint() const;
    CircleGeometry GetGeometry() const;
    // The stored start and end angles of a circle; 1, or 0 for a null circle.
    static int16_t GetStartEndAngles(const CircleClass* circle, double* start, double* end);
    void SetGeometry(const CircleGeometry& g);

    // ---- editing setters: store the quantity and move the definition points by subtype so
    // that the next Changed reproduces it; none calls Changed --------------------------------
    void MoveCenterTo(const Pt3D& p);
    void SetRadius(double r);
    void SetStartPoint(const Pt3D& p);
    void SetEndPoint(const Pt3D& p);
    void SetStartAngle(double a);
    void SetEndAngle(double a);

    // ---- record, undo, copies and transforms -----------------------------------------------
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;

    // ---- regeneration ----------------------------------------------------------------------
    // Derives the geometry from the definition points by subtype and rebuilds the kernel edge;
    // 1, or 0 when a parent failed to regenerate (nothing changed) or the kernel could not build
    // the edge (Radius then 0).
    int16_t Changed() override;
    // 1 when p lies on the arc (with checkRadius: also within 0.00001 of the circle), its
    // fraction into t; full circles answer 1 and leave t alone.
    int16_t IsPointOnArc(const Pt3D& p, double* t, int16_t checkRadius) const;
    // count points from s turned in equal steps of sweep / (count - 1) degrees about n
    // through c.
    static void PointsAlongArc(const Pt3D& c, const Pt3D& s, int32_t count, double sweep,
                               const Pt3D& n, Pt3D* out);

    // ---- curve operations --------------------------------------------------------------------
    int16_t ClosestPoint(int16_t mode, Pt3D pick, Pt3D* nearest, Pt3D* tan, double* t) override;
    int16_t TangentPointsFrom(Pt3D from, Pt3D* pts, int16_t* count, int16_t capacity) override;
    void SplitAt(int32_t reserved, double t, Pt3D at) override;
    void SplitAtPoints(const Pt3D* pts, int32_t count, qenList* out) override;
    CurveClass* Offset(int16_t mode, double unused, double dist, Pt3D normal, Pt3D pick) override;
    int16_t TrimEnd(Pt3D at, int16_t end) override;
    using CurveClass::Reverse;
    void Reverse(int16_t mode) override;
    CurveClass* ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) override;
    // Radius = r, the definition points moved radially by subtype, then Changed.
    void ApplyRadius(double r);
    // The new radius from the side of the pick (outside: Radius + d, inside: |Radius - d|).
    void OffsetByDistance(const Pt3D& pick, double d);

    // ---- display and picking -----------------------------------------------------------------
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    int16_t InScreenBox(int16_t x, int16_t y, int16_t size) override;
    void DrawGeometry(int16_t mode) override;
    // The snap points at 0, 90, 180, 270 (and 360) degrees of the normal's frame that lie on
    // the arc; at most 5.
    void GetQuadrantPoints(Pt3D* out, int16_t* count) const;

    // ---- fields (copied as one block by the undo snapshot and by CloneTransformed) ------------
    uint8_t ReverseNormals = 0;       // stored and reported only (first: it takes the room
                                      // the curve's fields leave)
    double Angle = 360.0;             // sweep in degrees; 360 for a full circle
    Pt3D XAxis = Pt3D(1, 0, 0);       // in-plane direction the angles are measured from
    Pt3D Normal = Pt3D(0, 0, 1);      // unit normal; angles turn about it
    double Radius = 1.0;
    Pt3D Center;
    double StartAngle = 0.0;          // degrees from XAxis about Normal
    double EndAngle = 360.0;

private:
    // The bodies of the full-circle and arc constructors (the definition set, then Changed).
    void DefineFull(const Pt3D& c, double r, const Pt3D& n);
    void DefineArc(const Pt3D& c, double r, const Pt3D& n, const Pt3D& xAxis, double startAngle,
                   double endAngle);
    // Center + XAxis scaled to Radius, turned by degrees about the normal.
    Pt3D RimPoint(double degrees) const;
    // The angle of q from XAxis about Normal.
    double AngleOf(const Pt3D& q) const;
    bool IsFullCircle() const;
    // Reverse mode 1: arrows along the curve and one along the normal in the current view.
    void ShowDirection();
    // The curvature comb and direction arrows asked for by the display options byte.
    void DrawCombAndArrows();
};

// The circle through three points; the normal is unit((P2 - P1) x (P0 - P1)), so the arc from
// P0 through P1 to P2 runs counterclockwise about it. 1, or 0 for collinear points.
int16_t CircleFrom3Points(const Pt3D points[3], Pt3D* centre, double* radius, Pt3D* normal);
// The sweep in degrees of the arc from q0 through q1 to q2 about the centre.
double ArcSweepThrough3Points(const Pt3D& q0, const Pt3D& q1, const Pt3D& q2, const Pt3D& centre);
// The angle between centre->q0 and centre->q1, 0 to 180 degrees.
double AngleBetweenDirections(const Pt3D& q0, const Pt3D& q1, const Pt3D& centre);
// count points around a full circle, the last one back at the first.
void CirclePoints(const Pt3D& c, double r, const Pt3D& n, int32_t count, Pt3D* out);
