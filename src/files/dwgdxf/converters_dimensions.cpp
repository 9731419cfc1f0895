// The converters of the drawing's dimensions: linear (rotated and aligned), angular (two lines
// and three points), radius, diameter, ordinate and arc length become program dimensions built
// from the drawing's defining points, which the program measures itself; a rotated dimension
// with an oblique angle or turned off both axes and its points, and a jogged (large) radius
// dimension are exploded into their block, where the walk meets their parts. Every new
// dimension starts from the current dimension defaults; the drawing's dimension style is not
// read. Coordinates stay in drawing units (the import driver scales what was made).
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "base/log.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/links/link_mgr.h"
#include "files/drawing/database.h"
#include "files/drawing/entities.h"
#include "files/dwgdxf/converters_dimensions.h"
#include "files/dwgdxf/converters_texts.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/import_losses.h"
#include "math/frames.h"
#include "math/point_geometry.h"
#include "views/view_geometry.h"

namespace {

// The link of a curve-length dimension to the curve it measures.
constexpr uint8_t kLinkDimText = 78;
// The text placement "Break In".
constexpr uint8_t kTextPlacementBreakIn = 2;
// Circle subtype: the arc about the centre from the start to the end.
constexpr uint8_t kArcCentreStartEnd = 9;

void Report(const char* text) { LOGGER_Assert(text, kProtocolExtensionSource, -1); }

Pt3D Reflected(const Pt3D& q, const Pt3D& k) { return k * 2.0 - q; }

// The drawing's text override as program text, its text codes (%%c, %%d ...) as characters;
// "<>" alone, the measurement itself, is no override.
std::string OverrideText(const drawing::Dimension& dimension) {
    std::string text = DwgImport_ProgramText(dimension.textOverride);
    DwgImport_ParseTextCodes(text);
    if (text == "<>")
        text.clear();
    return text;
}

// The parts of the dimension's block copied into the block that holds it; false when it could
// not be exploded (nothing is added then).
bool ExplodeIntoOwner(const drawing::Dimension& dimension) {
    drawing::Database* db = dimension.database();
    if (!db)
        return false;
    // The owner must be a block record (NotThatKindOfClass otherwise, which leaves the converter).
    db->open<drawing::BlockRecord>(dimension.blockId());
    try {
        db->explodeToBlock(dimension, dimension.blockId());
    } catch (const drawing::Error&) {
        return false;
    }
    DwgImport_NoteExploded();
    return true;
}

// The angle decimals of a 2-line angular dimension from the current linear decimals (angle
// codes of 3 and above are decimal forms with code - 2 decimals).
int16_t AngularDecimals(int16_t d) {
    switch (d) {
    case 0: return 0;
    case 1: return 3;
    case 2: return 4;
    default: return 5;
    }
}

template <class D> D* NewDimension() { return new (std::nothrow) D(&DimDefaults()); }

}  // namespace

void DwgImport_FinishDimension(const drawing::Dimension& source, qenList* created, DimenClass* dimension) {
    if (!dimension)
        return;
    dimension->SetArrowLeader(0.0, true);
    dimension->SetTextPlacement(kTextPlacementBreakIn);
    std::string text = OverrideText(source);
    dimension->SetTextPart(kDimPartAdded, text.c_str());
    // The value's texts are rebuilt from the measurement, which drops the added component: an
    // override is shown as the dimension's own text, "<>" standing for the program's value.
    if (!text.empty()) {
        if (const size_t mark = text.find("<>"); mark != std::string::npos)
            text.replace(mark, 2, "#");
        dimension->SetTextString(text.c_str());
    }
    DwgImport_MapColorAndLayer(source, created, dimension);
}

bool DwgImport_OrientAngularLines(Pt3D p[4], const Pt3D& arcPoint, const Pt3D& n) {
    Pt3D k(0, 0, 0);
    const Pt3D segments[4] = {p[0], p[1], p[2], p[3]};
    if (!Seg3DIntersect(segments, &k, nullptr, 0, 1))
        return false;
    const double a1 = AngleAroundAxis(&p[0], &k, &p[1], &n);
    const double a2 = AngleAroundAxis(&p[0], &k, &arcPoint, &n);
    // The arc point names the angle measured: the ends that lie away from it go through K.
    if (a2 < a1) {
    } else if (a2 < 180.0) {
        p[3] = Reflected(p[3], k);
    } else if (a2 < a1 + 180.0) {
        p[3] = Reflected(p[3], k);
        p[1] = Reflected(p[1], k);
    } else {
        p[1] = Reflected(p[1], k);
    }
    if (AngleAroundAxis(&p[1], &k, &p[3], &n) > 180.0) {
        std::swap(p[0], p[2]);
        std::swap(p[1], p[3]);
    }
    return true;
}

EntData* OdDb2LineAngularDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::TwoLineAngularDimension>(entity);
    std::unique_ptr<AngularDimen> dimension(NewDimension<AngularDimen>());
    if (!dimension)
        return nullptr;
    const Pt3D n = DwgImport_VectorToPt3D(source.normal());
    Pt3D p[6] = {DwgImport_PointToPt3D(source.xLine1Start), DwgImport_PointToPt3D(source.xLine1End),
                 DwgImport_PointToPt3D(source.xLine2Start), DwgImport_PointToPt3D(source.xLine2End),
                 DwgImport_PointToPt3D(source.textPosition), DwgImport_PointToPt3D(source.textPosition)};
    const Pt3D arcPoint = DwgImport_PointToPt3D(drawing::ocsToWcs(source.extrusion, source.arcPoint));

    // The lines as the drawing gives them: the dimension's parents until the walk links it to
    // the imported lines with these end points.
    std::unique_ptr<LineClass> line1(new (std::nothrow) LineClass(p[0], p[1]));
    std::unique_ptr<LineClass> line2(new (std::nothrow) LineClass(p[2], p[3]));
    if (!line1 || !line2)
        return nullptr;

    if (!DwgImport_OrientAngularLines(p, arcPoint, n))
        return nullptr;
    dimension->AssignPts(p, 6);
    dimension->SetDecimals(AngularDecimals(dimension->GetDecimals()));
    Pt3D x, y;
    MakeFrameFromNormal(n, &x, &y);
    dimension->SettingsRecord().PlaneX = x;
    dimension->SettingsRecord().PlaneY = y;
    dimension->Changed();
    LinkMgr::AddLink(line1.release(), dimension.get(), LINK_DIMENSION, 0, 1);
    LinkMgr::AddLink(line2.release(), dimension.get(), LINK_DIMENSION, 0, 1);
    DwgImport_FinishDimension(source, created, dimension.get());
    dimension->Changed();
    return dimension.release();
}

EntData* OdDb3PointAngularDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::ThreePointAngularDimension>(entity);
    std::unique_ptr<AngularDimen> dimension(NewDimension<AngularDimen>());
    if (!dimension)
        return nullptr;
    const Pt3D n = DwgImport_VectorToPt3D(source.normal());
    const Pt3D centre = DwgImport_PointToPt3D(source.centerPoint);
    Pt3D p[6] = {centre, DwgImport_PointToPt3D(source.xLine2Point), centre,
                 DwgImport_PointToPt3D(source.xLine1Point), DwgImport_PointToPt3D(source.textPosition),
                 DwgImport_PointToPt3D(source.textPosition)};
    if (AngleAroundAxis(&p[1], &centre, &p[3], &n) > 180.0)
        std::swap(p[1], p[3]);
    dimension->AssignPts(p, 6);
    DwgImport_FinishDimension(source, created, dimension.get());
    dimension->Changed();
    return dimension.release();
}

namespace {

// The linear dimension of the two extension points and the dimension line point.
EntData* LinearDimension(const drawing::Dimension& source, qenList* created, const drawing::Point3& a,
                         const drawing::Point3& b, const drawing::Point3& line, uint8_t kind) {
    std::unique_ptr<HVPDim> dimension(NewDimension<HVPDim>());
    if (!dimension)
        return nullptr;
    const Pt3D p[3] = {DwgImport_PointToPt3D(a), DwgImport_PointToPt3D(b), DwgImport_PointToPt3D(line)};
    dimension->AssignPts(p, 3);
    dimension->SetSubType(kind);
    HVPDim::UpdateExtensions(*dimension);
    dimension->Changed();
    DwgImport_MapColorAndLayer(source, created, dimension.get());
    HVPDim::UpdateExtensions(*dimension);
    dimension->Changed();
    return dimension.release();
}

}  // namespace

namespace {

// The program's kind for a rotated dimension (its rotation is in the object coordinate system):
// horizontal at 0 or 180 degrees, vertical at 90 or 270, aligned when the rotation runs along
// its two points (other programs write aligned dimensions that way), 0 for any other angle.
uint8_t RotatedKind(const drawing::RotatedDimension& source) {
    constexpr double kTolerance = 1e-9;
    constexpr double kPi = 3.14159265358979323846;
    const auto halfTurnOff = [](double angle) {  // angle folded into [0, pi)
        angle = std::fmod(angle, kPi);
        return angle < 0.0 ? angle + kPi : angle;
    };
    const auto near = [](double a, double b) {
        const double d = std::fabs(a - b);
        return d < kTolerance || std::fabs(d - kPi) < kTolerance;
    };
    const double rotation = halfTurnOff(source.rotation);
    if (near(rotation, 0.0))
        return kDimHorizontal;
    if (near(rotation, kPi / 2.0))
        return kDimVertical;
    const drawing::Ocs ocs(source.normal());
    const drawing::Point3 a = ocs.toOcs(source.xLine1Point), b = ocs.toOcs(source.xLine2Point);
    if (std::hypot(b.x - a.x, b.y - a.y) > kTolerance &&
        near(rotation, halfTurnOff(std::atan2(b.y - a.y, b.x - a.x))))
        return kDimOblique;
    return 0;
}

}  // namespace

EntData* OdDbAlignedDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::AlignedDimension>(entity);
    return LinearDimension(source, created, source.xLine1Point, source.xLine2Point, source.dimLinePoint,
                           kDimOblique);
}

EntData* OdDbRotatedDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::RotatedDimension>(entity);
    if (source.oblique != 0.0) {
        if (!ExplodeIntoOwner(source))
            Report("Cannot explode Rotated Oblique Dimension");
        return nullptr;
    }
    // The program measures horizontally, vertically or along the points: a dimension turned
    // to any other angle keeps the picture the drawing gave it.
    const uint8_t kind = RotatedKind(source);
    if (kind == 0) {
        if (!ExplodeIntoOwner(source))
            Report("Cannot explode Rotated Dimension");
        return nullptr;
    }
    return LinearDimension(source, created, source.xLine1Point, source.xLine2Point, source.dimLinePoint,
                           kind);
}

namespace {

EntData* RadialDimension(const drawing::Dimension& source, qenList* created, const char* prefix,
                         uint8_t kind, const Pt3D& centre, const Pt3D& chord) {
    std::unique_ptr<RadialDimen> dimension(NewDimension<RadialDimen>());
    if (!dimension)
        return nullptr;
    dimension->SetTextPart(kDimPartPrefix, prefix);
    dimension->SetSubType(kind);
    const Pt3D p[3] = {centre, chord, DwgImport_PointToPt3D(source.textPosition)};
    dimension->AssignPts(p, 3);
    dimension->Changed();
    DwgImport_FinishDimension(source, created, dimension.get());
    dimension->Changed();
    return dimension.release();
}

}  // namespace

EntData* OdDbRadialDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::RadialDimension>(entity);
    return RadialDimension(source, created, "R ", kDimRadius, DwgImport_PointToPt3D(source.center),
                           DwgImport_PointToPt3D(source.chordPoint));
}

EntData* OdDbDiametricDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::DiametricDimension>(entity);
    const Pt3D chord = DwgImport_PointToPt3D(source.chordPoint);
    const Pt3D centre = PositionLerp(0.5, DwgImport_PointToPt3D(source.farChordPoint), chord);
    return RadialDimension(source, created, "\xD8 ", kDimDiameter, centre, chord);
}

EntData* OdDbRadialDimensionLarge_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    const auto& source = drawing::cast<drawing::RadialDimensionLarge>(entity);
    if (!ExplodeIntoOwner(source))
        LOGGER_Trace("Cannot explode Radial Dimension Large", kProtocolExtensionSource, -1);
    return nullptr;
}

EntData* OdDbOrdinateDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::OrdinateDimension>(entity);
    std::unique_ptr<OrdinateDim> dimension(NewDimension<OrdinateDim>());
    if (!dimension)
        return nullptr;
    dimension->SetSubType(source.usingXAxis ? kDimOrdinateX : kDimOrdinateY);
    const Pt3D p[3] = {DwgImport_PointToPt3D(source.origin), DwgImport_PointToPt3D(source.definingPoint),
                       DwgImport_PointToPt3D(source.leaderEndPoint)};
    dimension->AssignPts(p, 3);
    dimension->Changed();
    DwgImport_MapColorAndLayer(source, created, dimension.get());
    return dimension.release();
}

EntData* OdDbArcDimension_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::ArcDimension>(entity);
    const Pt3D n = DwgImport_VectorToPt3D(source.normal());
    const Pt3D centre = DwgImport_PointToPt3D(source.centerPoint);
    const Pt3D start = DwgImport_PointToPt3D(source.xLine1Point);
    const Pt3D end = DwgImport_PointToPt3D(source.xLine2Point);
    const Pt3D arcPoint = DwgImport_PointToPt3D(source.arcPoint);
    std::unique_ptr<CircleClass> arc(
        CircleClass::CircleClassFromDef(kArcCentreStartEnd, Pt3D(0, 0, 0), centre, start, end, n));
    std::unique_ptr<LengthDimen> dimension(NewDimension<LengthDimen>());
    if (!arc || !dimension || arc->Changed() != 1) {
        Report("Critical error, arc or dimension is not created");
        return nullptr;
    }
    // The dimension measures the arc between the two points, its line through the arc point.
    Pt3D x, y;
    MakeFrameFromNormal(n, &x, &y);
    dimension->SetPlane(x, y);
    const Pt3D p[3] = {start, end, arcPoint};
    dimension->AssignPts(p, 3);
    const Pt3D picks[2] = {start, end};
    for (int k = 0; k < 2; ++k) {
        Pt3D near, tan;
        double t = 0.0;
        arc->ClosestPoint(0, picks[k], &near, &tan, &t);
        dimension->AttachParam[k] = t;
    }
    if (dimension->AttachParam[1] < dimension->AttachParam[0])
        std::swap(dimension->AttachParam[0], dimension->AttachParam[1]);
    LinkMgr::AddLink(arc.get(), dimension.get(), kLinkDimText, 0, 2);
    dimension->Changed();
    DwgImport_FinishDimension(source, created, dimension.get());
    // The imported dimension keeps the shape it measured and refers to no curve.
    dimension->DetachLinks(0, 0);
    return dimension.release();
}
