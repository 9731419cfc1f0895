// The polygon entity: construction and the normal of its plane.
#include "drafting/poly_class.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "document/document_events.h"
#include "base/log.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/links/link_mgr.h"
#include "document/entity_defaults.h"
#include "document/undo/entity_undo.h"
#include "document/flag_data.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

// Holds a polygon as definition points, two plane axes and a few sizes, and derives the display
// outline from them. Shape and TakeShape carry that definition to the outline helpers and back,
// and Tessellate stores what they build as display points. GetOutline, NearestOutlinePoint and
// DetachLinks build those points first when they are missing. Snapshot and RestoreFill form one
// field list shared by cloning and undo, and ReadData also ends in RestoreFill, so a new own field
// belongs in both and, if it is saved, at the same place in WriteData and ReadData.
PolyClass::PolyClass(const Pt3D* points, int32_t n, const Pt3D& xAxis, const Pt3D& yAxis,
                     bool reversed)
    : XAxis(xAxis), YAxis(yAxis), ReverseOrientation(reversed ? 1 : 0) {
    SetType(QEN_POLYGON);
    FillColor = gEntityDefaults.fillColor;
    // With default filling off the new polygon gets pattern 0, whatever pattern is stored as the
    // default.
    FillPattern = gEntityDefaults.fillOn ? gEntityDefaults.fillPattern : 0;
    if (points && n > 0)
        AssignPts(points, n);
}

Pt3D* PolyClass::GetNormal(Pt3D* out) const {
    if (!out)
        return out;
    *out = XAxis;
    // Axes (1,0,0) and (0,1,0) give (0,0,1), or (0,0,-1) when reversed. The result is not scaled
    // to length 1, so a caller that needs a unit normal divides by its length, as GetOutline does.
    out->CrossWith(YAxis);
    if (ReverseOrientation)
        out->Negate();
    return out;
}

EntData* PolyClass::CloneTransformed(const Matrix3D* transform) {
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    // A polygon without points has no copy, so callers must be ready for null even when memory is
    // plentiful.
    if (!HasPts() || GetNumPts() <= 0)
        return nullptr;
    auto* copy = new (std::nothrow) PolyClass(Pts, GetNumPts(), XAxis, YAxis);
    if (copy == nullptr)
        return nullptr;
    // The header comes first because the Kind test below and the branches in Transform read the
    // copy's subtype. CopyOwnFields then replaces the default fill and the unreversed orientation
    // that the constructor gave.
    FlagData::Copy(&copy->Header, &Header);
    copy->CopyOwnFields(*this);
    // A polygon from curves is copied as the points it has: the copy follows no curve.
    if (copy->Kind() == kPolyFromCurves) {
        // The subtype is switched before Changed runs, so Changed treats the copy as a point
        // polygon and does not look for curves to rebuild from.
        copy->SetSubType(kPolyPoints);
        copy->Changed();
    }
    copy->Transform(XFORM_ALL_POINTS, m);
    return copy;
}

void PolyClass::CopyOwnFields(const PolyClass& from) { RestoreFill(from.Snapshot()); }

PolyClass::FillState PolyClass::Snapshot() const {
    // allFields keeps its default of 1 here, so restoring this state writes every own field unless
    // the caller clears the flag first, as UndoAction does for the header flags.
    FillState f;
    f.colour = FillColor;
    f.pattern = FillPattern;
    f.freeInnerVertex = FreeInnerVertex;
    f.showOutline = ShowOutline;
    f.reversed = ReverseOrientation;
    f.radius = Radius;
    f.kindParam = KindParam;
    f.xAxis = XAxis;
    f.yAxis = YAxis;
    f.extra1 = ExtraColor1;
    f.extra2 = ExtraColor2;
    f.width = Width;
    f.height = Height;
    return f;
}

PolyShape PolyClass::Shape() const {
    PolyShape s;
    s.kind = Kind();
    // The points are copied, so the outline helpers can move them freely; the polygon itself
    // changes when TakeShape writes the shape back.
    if (HasPts())
        s.points.assign(Pts, Pts + GetNumPts());
    s.xAxis = XAxis;
    s.yAxis = YAxis;
    s.width = Width;
    s.height = Height;
    s.radius = Radius;
    s.kindParam = KindParam;
    s.freeInnerVertex = FreeInnerVertex;
    return s;
}

void PolyClass::TakeShape(const PolyShape& s) {
    // The counts are compared before the coordinates, which keeps the comparison inside Pts.
    // Equality is exact, without a tolerance, so even a tiny move replaces the points, while a
    // change of size or radius alone leaves the array untouched.
    const bool samePoints = HasPts() && GetNumPts() == static_cast<int32_t>(s.points.size()) &&
                            std::equal(s.points.begin(), s.points.end(), Pts, [](auto& a, auto& b) {
                                return a.x == b.x && a.y == b.y && a.z == b.z;
                            });
    if (!samePoints)
        AssignPts(s.points.empty() ? nullptr : s.points.data(),
                  static_cast<int32_t>(s.points.size()));
    // The shape's kind is not taken back: the subtype stays as the header has it.
    XAxis = s.xAxis;
    YAxis = s.yAxis;
    Width = s.width;
    Height = s.height;
    Radius = s.radius;
    KindParam = s.kindParam;
    FreeInnerVertex = s.freeInnerVertex;
}

int16_t PolyClass::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) {
    PolyShape shape = Shape();
    const std::vector<Pt3D> outline = PolyBuildOutline(shape);
    // Building the outline can write into the shape, as it does with the radius of a circle frame,
    // so the shape is stored back before the display points are replaced.
    TakeShape(shape);
    AssignDPts(outline.empty() ? nullptr : outline.data(), 1,
               static_cast<int32_t>(outline.size()));
    return outline.empty() ? 0 : 1;
}

int16_t PolyClass::Changed() {
    const uint8_t k = Kind();
    // While its curves are linked a polygon from curves follows them; once the links are cut
    // it keeps its points as a point polygon does, and its outline still follows a move.
    if (k == kPolyFromCurves && !LinkedCurves().empty() && !RebuildFromCurves())
        return 0;
    // These rectangle kinds measure their width and height from their points. This has to happen
    // before EntData::Changed, so that what follows works with the new sizes.
    if (k >= kPolyCentredRect && k <= kPolyCornerRect3) {
        PolyShape shape = Shape();
        PolyUpdateSizes(shape);
        TakeShape(shape);
    }
    return EntData::Changed();
}

int16_t PolyClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Without points or picked references there is nothing to move singly, so the whole polygon
    // moves. XFORM_NO_PROPAGATE is kept, because it is needed again at the end to hold back the
    // link notice.
    if (!HasPts() || NumRefs <= 0 || !Refs)
        mode = mode == XFORM_NO_PROPAGATE ? mode : XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Point polygons and polygons from curves may have any number of points moved singly.
        // Another kind allows one: with two picked points it moves as a whole, axes included.
        const bool eachPoint = Kind() == kPolyPoints || Kind() == kPolyFromCurves;
        if (!eachPoint && NumRefs != 1)
            mode = XFORM_ALL_POINTS;
    }
    if (mode == XFORM_REFS_ONLY) {
        for (int32_t i = 0; i < NumRefs; ++i) {
            // An index outside the current points is skipped. For the others the translation row
            // alone is applied, so a matrix that moves by (5, 0, 0) takes (1, 2, 0) to (6, 2, 0),
            // and any rotation or scale in it has no effect here.
            const int32_t k = Refs[i].index;
            if (k < 0 || k >= GetNumPts())
                continue;
            Pts[k].x += matrix->m[3][0];
            Pts[k].y += matrix->m[3][1];
            Pts[k].z += matrix->m[3][2];
        }
    } else {
        TransformPoints(GetNumPts(), Pts, matrix);
        // The axes are directions, so they go through the vector transform and not the point one,
        // which would add the translation to them.
        Pt3D axes[2] = {XAxis, YAxis};
        TransformVectors(2, axes, matrix);
        XAxis = axes[0];
        YAxis = axes[1];
    }
    // The polygon is brought up to date before its links are told, so that linked entities follow
    // the new state and not the old one.
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

int16_t PolyClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    EntData::DetachLinks(saveUndo, demote);
    if (saveUndo)
        UndoAction(UNDO_FLAG, 10);
    SetSubType(kPolyPoints);
    if (!DPts || NumDPts <= 0)
        Tessellate(2, 0, 0);
    if (DPts && NumDPts > 0) {
        // The display outline becomes the definition. A frame with 4 defining points whose outline
        // has 40 ends as a polygon of 40 points, and its corners and curves no longer depend on
        // radius or sizes.
        std::vector<Pt3D> points(static_cast<size_t>(NumDPts));
        for (int32_t i = 0; i < NumDPts; ++i)
            points[static_cast<size_t>(i)] = Pt3D(&DPts[i]);
        AssignPts(points.data(), NumDPts);
    }
    return 1;
}

int16_t PolyClass::SetAxes(const Pt3D* axes) {
    // The array must hold two axes. They are stored without a check of length or angle; the points
    // stay where they are, and Changed is not called.
    if (!axes)
        return 0;
    XAxis = axes[0];
    YAxis = axes[1];
    return 1;
}

int16_t PolyClass::SetWidth(double width) {
    // For the rectangle kinds that Changed measures, the points must move together with the width:
    // if the number alone were stored, the next Changed would measure the old points and put the
    // old width back. The helper therefore works on the whole shape. SetHeight follows the same
    // path.
    PolyShape shape = Shape();
    PolySetWidth(shape, width);
    TakeShape(shape);
    return 1;
}

int16_t PolyClass::SetHeight(double height) {
    PolyShape shape = Shape();
    PolySetHeight(shape, height);
    TakeShape(shape);
    return 1;
}

std::vector<Pt3D> PolyClass::GetOutline() {
    if (!DPts || NumDPts <= 0)
        Tessellate(1, 0, 0);
    std::vector<Pt3D> out;
    if (DPts && NumDPts > 0) {
        for (int32_t i = 0; i < NumDPts; ++i)
            out.emplace_back(&DPts[i]);
    } else if (HasPts()) {
        out.assign(Pts, Pts + GetNumPts());
    }
    if (out.empty())
        return out;
    Pt3D n;
    GetNormal(&n);
    const double len = n.Length();
    // Parallel or zero axes span no plane, so the points are returned unprojected instead of being
    // divided by a length near zero.
    if (len < 1e-14)
        return out;
    n = n * (1.0 / len);
    const Pt3D origin = out[0];
    // Each point loses its distance from the plane along the unit normal. With normal (0,0,1) and
    // a first point at z = 2, the point (3,4,5) is 3 above the plane and becomes (3,4,2).
    for (Pt3D& p : out)
        p = p - n * n.Dot(p - origin);
    return out;
}

int16_t PolyClass::NearestOutlinePoint(const Pt3D& p, Pt3D* nearest, Pt3D* direction,
                                       double* parameter) {
    Pt3D bestPoint(0, 0, 0), bestDir(1, 0, 0);
    double bestT = 0, best = 1e12;
    if (!DPts || NumDPts <= 0)
        Tessellate(1, 0, 0);
    for (int32_t i = 0; DPts && i + 1 < NumDPts; ++i) {
        const Pt3D a(&DPts[i]), b(&DPts[i + 1]);
        Pt3D foot;
        // The parameter runs along the segment, and a foot outside 0 to 1 is skipped; corners are
        // not tried on their own. For a square from (0,0) to (10,10) and p at (12,12) every foot
        // falls outside its side, so the starting values are returned, and the answer is still 1.
        const double t = ProjectPointOnLine(&p, &a, &b, &foot);
        if (t < 0 || t > 1)
            continue;
        const double d = (foot - p).Length();
        if (d < best) {
            best = d;
            bestPoint = foot;
            bestDir = b - a;
            bestT = t;
        }
    }
    if (nearest)
        *nearest = bestPoint;
    if (direction)
        *direction = bestDir;
    if (parameter)
        *parameter = bestT;
    return 1;
}

int16_t PolyClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    const int64_t start = STRM_BeginBlock(s, type);
    // Save version 8 gives format 1 and version 9 gives format 2.
    const int16_t format = formatVersion > 8 ? kPolyRecordFormat : kPolyRecordFormatOld;
    STRM_WriteShort(s, type, format);
    // ReadData takes these fields back in exactly this order and width, so any change here needs
    // its twin there.
    STRM_WriteByte(s, type, ShowOutline);
    STRM_WriteByte(s, type, FillPattern);
    STRM_WriteByte(s, type, ReverseOrientation);
    STRM_WriteDouble(s, type, Radius);
    STRM_WriteDouble(s, type, KindParam);
    XAxis.Write(s, type);
    YAxis.Write(s, type);
    FillColor.Write(s, type);
    ExtraColor1.Write(s, type);
    ExtraColor2.Write(s, type);
    STRM_WriteDouble(s, type, Width);
    STRM_WriteDouble(s, type, Height);
    // The newer field stands last, which makes a format 1 record the beginning of a format 2
    // record and lets one reader serve both.
    if (format >= 2)
        STRM_WriteInt(s, type, static_cast<int32_t>(FreeInnerVertex));
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t PolyClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // The position is taken before the length is read because start + length is the jump target
    // for an unknown format. It is -1 without a file, and then no jump is tried.
    const int64_t start = s->GetFile() ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length < 0 || length - 16 > StreamBytesLeft(s)) {
        LOGGER_Error("Damaged polygon record: its block length does not fit the file", __FILE__,
                     __LINE__);
        return ENT_RECORD_STOP;
    }
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    if (format < kPolyRecordFormatOld) {
        // An unknown record: its block is stepped over so that the rest reads on.
        if (start >= 0 && length > 0 && STRM_Seek(s, type, start + length) == 0)
            return ENT_RECORD_DROP;
        return ENT_RECORD_STOP;
    }
    // The fields are gathered in a local state and handed over after the failure check, so a
    // record that ends early leaves the polygon's own fields as they were.
    FillState f;
    f.showOutline = STRM_ReadByte(s, type);
    f.pattern = STRM_ReadByte(s, type);
    f.reversed = STRM_ReadByte(s, type);
    f.radius = STRM_ReadDouble(s, type);
    f.kindParam = STRM_ReadDouble(s, type);
    f.xAxis.Read(s, type);
    f.yAxis.Read(s, type);
    f.colour.Read(s, type);
    f.extra1.Read(s, type);
    f.extra2.Read(s, type);
    f.width = STRM_ReadDouble(s, type);
    f.height = STRM_ReadDouble(s, type);
    f.freeInnerVertex = format >= kPolyRecordFormat ? static_cast<uint32_t>(STRM_ReadInt(s, type))
                                                     : 0;
    if (s->LastReadFailed()) {
        LOGGER_Error("Damaged polygon record: it ends early", __FILE__, __LINE__);
        return ENT_RECORD_STOP;
    }
    RestoreFill(f);
    return ENT_RECORD_DONE;
}

int16_t PolyClass::UndoAction(int16_t kind, int32_t argument) {
    const FillState fill = Snapshot();
    UndoRestoreFunc restore =
        &RestoreEntitySnapshot<PolyClass, FillState, QEN_POLYGON, &PolyClass::RestoreFill>;
    if (kind == UNDO_FLAGS) {
        // Header flags get their own record, and the fill follows in a second one with allFields
        // cleared, so restoring it leaves sizes, axes and orientation alone. The answer comes from
        // the first record.
        const int16_t done = RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
        FillState fillOnly = fill;
        fillOnly.allFields = 0;
        RecordEntityUndo(this, UNDO_MISC_DATA, 0, &fillOnly, sizeof fillOnly, restore);
        return done;
    }
    return RecordEntityUndo(this, kind, argument, &fill, sizeof fill, restore);
}

void PolyClass::RestoreFill(const FillState& f) {
    FillColor = f.colour;
    FillPattern = f.pattern;
    if (!f.allFields)
        return;
    FreeInnerVertex = f.freeInnerVertex;
    ShowOutline = f.showOutline;
    ReverseOrientation = f.reversed;
    Radius = f.radius;
    KindParam = f.kindParam;
    XAxis = f.xAxis;
    YAxis = f.yAxis;
    ExtraColor1 = f.extra1;
    ExtraColor2 = f.extra2;
    Width = f.width;
    Height = f.height;
}

int16_t PolyClass::SetFillAttribute(int16_t which, const RGB8& colour, uint8_t pattern) {
    // One call stores one of the two values and ignores the other argument. An unknown selector
    // stores nothing and answers 0.
    if (which == kFillPattern)
        FillPattern = pattern;
    else if (which == kFillColor)
        FillColor = colour;
    else
        return 0;
    return 1;
}

void Poly_SetDefaultFillPattern(int16_t pattern) {
    // Patterns 0 to 39 pass; -1 and 40 return before anything is stored or announced.
    if (pattern < 0 || pattern >= kFillPatternCount)
        return;
    gEntityDefaults.fillPattern = static_cast<uint8_t>(pattern);
    gEntityDefaults.fillOn = pattern != 0 ? 1 : 0;
    // The notice goes out after both defaults are stored, so a listener that asks for the pattern
    // gets the new one.
    DocEvents().DefaultFillPatternChanged();
}

uint8_t Poly_GetDefaultFillPattern() { return gEntityDefaults.fillPattern; }
