// The plane entity: its frame and outline, size modes, tilt angles, stored record and undo.
#include "entities/surf_class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/document_units.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/undo/undo_list.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "views/view_class.h"

// Builds a plane's square outline from its frame, tilts it, draws its filled quad and stores,
// reads and undoes its state. The normal and two axes are the current frame; a second, reference
// frame with two angles records how it was tilted. ComputeCorners gives the square, UpdateOutline
// turns it into the nine defining points, and TransformFrame rotates points and frame together,
// starting from the reference each time. Sizes are measured in pixels of the current view, so the
// same size mode gives another model size at another zoom.
double NormalizeAngle360(double a) {
    if (!std::isfinite(a))
        return 0.0;
    if (a >= 360.0) {
        // The whole degrees are reduced apart from the fraction: 725.5 becomes 5 + 0.5.
        const double whole = std::floor(a);
        return std::fmod(whole, 360.0) + (a - whole);
    }
    if (a < 0.0) {
        // Negative angles are mirrored, reduced and taken from 360, so -30 and -390 both give 330.
        const double m = -a;
        const double whole = std::floor(m);
        return 360.0 - (std::fmod(whole, 360.0) + (m - whole));
    }
    return a;
}

namespace {
// The model length of 10 pixels in the current view; 1 without a view.
double PixelUnit() {
    if (!gCurrentView)
        return 1.0;
    Pt3D a, b;
    gCurrentView->PixelToViewF(0.0, 0.0, &a);
    gCurrentView->PixelToViewF(0.0, 10.0, &b);
    a.z = 0.0;
    b.z = 0.0;
    const double u = (b - a).Length();
    // ComputeCorners divides by this length, so a degenerate view must not yield 0 or infinity.
    return u > 0.0 && std::isfinite(u) ? u : 1.0;
}

// The turning senses of the two tilts, in the rotations the frame is tilted by.
constexpr double kTiltSignX = -1.0;
constexpr double kTiltSignY = -1.0;

bool Finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

SurfClass::SurfClass() {
    SetType(QEN_SURFACE);
    SetSubType(kSurfPlaneSubtype);
    Header.lineStyle.SetArrowStart(0);
    Header.lineStyle.SetArrowEnd(0);
    reserved3 = UnitsToInches(0.001, GetCurrentUnit());
    // A plane is see-through: it draws in the view's translucent pass.
    AuxByte = 1;
}

// Gives the corners O-X+Y, O+X+Y, O+X-Y, O-X-Y and the first again, where X and Y are 10 pixels
// long before scaling. A negative scale fits the square to the document. It also changes the
// plane: missing axes are filled in and kept.
void SurfClass::ComputeCorners(Pt3D out[5], double scale) {
    const double u = PixelUnit();
    // Written as a negation so that an axis holding NaN counts as missing too.
    if (!(xAxis.Length() > 0.0 && yAxis.Length() > 0.0)) {
        Pt3D n = PlaneNormal;
        Pt3D x(1, 0, 0), y(0, 1, 0);
        // With a normal of no length the world X and Y axes stay.
        if (n.Normalize())
            MakeFrameFromNormal(n, &x, &y);
        xAxis = x;
        yAxis = y;
    }
    const Pt3D X = Pt3DScaleToLength(xAxis, u);
    const Pt3D Y = Pt3DScaleToLength(yAxis, u);
    const Pt3D* first = AccessPts(0);
    const Pt3D o = first ? *first : Pt3D(0, 0, 0);
    out[0] = o - X + Y;
    out[1] = o + X + Y;
    out[2] = o + X - Y;
    out[3] = o - X - Y;
    out[4] = out[0];
    // Other subtypes keep the square of 20 by 20 pixels, whatever scale was asked for.
    if (!IsSubType(kSurfPlaneSubtype))
        return;
    if (scale < 0.0) {
        double lo[3], hi[3];
        ComputeDocumentExtents(1, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], -1);
        bool empty = false;
        // Bounds of 1e9 or more, or a lower bound above the upper, mean that there is nothing to
        // fit to; the square then gets the scale of size mode 4.
        for (int i = 0; i < 3; ++i)
            empty = empty || lo[i] >= 1e9 || hi[i] >= 1e9 || lo[i] > hi[i];
        if (empty)
            scale = 30.0;
        else
            scale = Pt3D(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]).Length() / u / 2.0;
    }
    // Each corner moves away from the centre in proportion. When fitting, half a side becomes half
    // the document's diagonal: a diagonal of 100 with a 10-pixel length of 2 gives scale 25, thus
    // sides of 100.
    for (int i = 0; i < 4; ++i) {
        const Pt3D offset = out[i] - o;
        if (offset.Length() >= 1e-14)
            out[i] = o + offset * scale;
    }
    // The closing corner was copied before the scaling and has to be renewed.
    out[4] = out[0];
}

int16_t SurfClass::UpdateOutline(double scale) {
    if (!IsSubType(kSurfPlaneSubtype))
        return 0;
    Pt3D c[5];
    ComputeCorners(c, scale);
    const Pt3D* first = AccessPts(0);
    const Pt3D o = first ? *first : Pt3D(0, 0, 0);
    // Corners O+X+Y, O+X-Y, O-X-Y, O-X+Y, then the midpoints of the edges 1-2, 2-3, 3-4, 4-1.
    Pt3D p[9];
    p[0] = o;
    p[1] = c[1];
    p[2] = c[2];
    p[3] = c[3];
    p[4] = c[0];
    // The index wraps, so the last midpoint joins corners 4 and 1. Points 5 to 8 come out as O+X,
    // O-Y, O-X and O+Y, and TransformFrame takes its two rotation axes from them.
    for (int i = 0; i < 4; ++i)
        p[5 + i] = (p[1 + i] + p[1 + (i + 1) % 4]) * 0.5;
    AssignPts(p, 9);
    return 1;
}

int16_t SurfClass::SetSizeMode(int16_t mode) {
    // Scales by mode, where 1 means half a side of 10 pixels: modes 3 and 4 give 150 and 300, and
    // the -1 of mode 1 fits the document.
    static constexpr double kScales[5] = {1.0, -1.0, 1.0, 15.0, 30.0};
    // A mode outside the table is refused with nothing changed.
    if (mode < 0 || mode > 4)
        return 0;
    sizeMode = mode;
    UpdateOutline(kScales[mode]);
    UpdateExtents(17);
    return 1;
}

void SurfClass::SetCapColorMode(int16_t mode, const RGB8* colour) {
    capColorMode = mode;
    // Mode 2 copies the pen's colour as it is now, while DrawFilled asks the pen again when it
    // draws. Mode 3 and above without a colour keeps the earlier cap colour.
    if (mode == 2)
        capColor = Header.lineStyle.GetColor();
    else if (mode >= 3 && colour)
        capColor = *colour;
}

// Makes the current frame the one that tilts are counted from, so the angles return to 0.
void SurfClass::ResetReferenceFrame() {
    baseNormal = PlaneNormal;
    baseXAxis = xAxis;
    baseYAxis = yAxis;
    angleX = 0.0;
    angleY = 0.0;
}

// The angles are absolute, in degrees: each call goes back to the reference frame first, so
// repeated calls do not add up.
void SurfClass::TransformFrame(double ax, double ay) {
    PlaneNormal = baseNormal;
    xAxis = baseXAxis;
    yAxis = baseYAxis;
    // Must come after the axes are reset and before the rotations: it rebuilds the untilted
    // outline that the rotation axes are read from.
    SetSizeMode(static_cast<int16_t>(sizeMode));
    angleX = NormalizeAngle360(ax);
    angleY = NormalizeAngle360(ay);
    // Fewer than nine points means that there is no outline to take axes from; the angles are kept
    // and the frame stays untilted.
    if (NumDefPts < 9)
        return;
    Matrix3D r1, r2;
    // The line from point 7 to point 5 is the X centre line, that from 8 to 6 the Y centre line.
    // Both pass through the centre, so tilting leaves point 0 in place.
    MakeAxisRotation(&Pts[5], Pts[5] - Pts[7], angleX, &r1);
    MakeAxisRotation(&Pts[6], Pts[6] - Pts[8], angleY, &r2);
    const Matrix3D r = Matrix3DMultiply(&r1, &r2);
    TransformPoints(NumDefPts, Pts, &r);
    Pt3D directions[3] = {PlaneNormal, xAxis, yAxis};
    // The frame turns with the points, but as directions, which have no position to move.
    TransformVectors(3, directions, &r);
    PlaneNormal = directions[0];
    xAxis = directions[1];
    yAxis = directions[2];
    UpdateExtents(17);
}

void SurfClass::SetFromFrame(const Pt3D& wanted) {
    Pt3D n = wanted;
    // A direction that is not finite or has no length leaves the plane unchanged.
    if (!Finite(n) || !n.Normalize())
        return;
    if (!(baseNormal.Length() > 0.0 && baseXAxis.Length() > 0.0 && baseYAxis.Length() > 0.0)) {
        Pt3D corners[5];
        // Called for its side effect of filling in missing axes; the corners themselves are not
        // used. The reference frame is then taken from the result.
        ComputeCorners(corners, 1.0);
        ResetReferenceFrame();
    }
    // The wanted normal in the reference frame; the first tilt (about the X centre line) sets
    // its Y part, the second (about the Y centre line, which the first leaves in place) turns
    // the rest about Y.
    Pt3D bx = baseXAxis, by = baseYAxis, bn = baseNormal;
    // With unit axes the dot products below are the parts of the wanted normal along each axis.
    bx.Normalize();
    by.Normalize();
    bn.Normalize();
    const double lx = n.Dot(bx), ly = n.Dot(by), lz = n.Dot(bn);
    // The second argument is not negative, so this tilt stays within 90 degrees either way. A
    // normal equal to the reference gives 0 for both tilts; one along the reference X axis gives 0
    // and -90, which TransformFrame keeps as 270.
    const double angle1 = std::atan2(kTiltSignX * ly, std::hypot(lx, lz));
    const double angle2 = std::atan2(kTiltSignY * lx, lz);
    TransformFrame(angle1 * 180.0 / 3.141592653589793, angle2 * 180.0 / 3.141592653589793);
}

// Flips the current normal alone. The axes, the points and the reference frame stay, so a later
// TransformFrame starts again from the reference normal.
void SurfClass::Reverse() { PlaneNormal = PlaneNormal * -1.0; }

void SurfClass::DrawFilled(double d) {
    Pt3D normal = PlaneNormal;
    if (!normal.Normalize() || !std::isfinite(d))
        return;
    Pt3D c[5];
    ComputeCorners(c, 1.0);
    // Opposite corners average to the centre. Only the directions to the corners matter here,
    // since each is then set to the distance d: 100 gives a square with sides of about 141.
    const Pt3D centre = (c[0] + c[2]) * 0.5;
    Pt3D corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = centre + Pt3DScaleToLength(c[i] - centre, d);
    // Mode 1 keeps the colour set before (the solid's); 2 the pen's, 3 and above the cap's.
    DrawTarget& out = DrawOut();
    // Mode 0 and negative modes fall through to black.
    if (capColorMode >= 3)
        out.SetColor(capColor);
    else if (capColorMode == 2)
        out.SetColor(Header.lineStyle.GetColor());
    else if (capColorMode != 1)
        out.SetColor(RGB8(0, 0, 0));
    out.FilledQuad(corners, normal);
}

namespace {
constexpr int16_t kRecordVersion = 5;

// Formats before 9 get the oldest record, which carries no size mode, cap colour or frame.
int16_t RecordVersionFor(int16_t formatVersion) { return formatVersion >= 9 ? kRecordVersion : 1; }
}  // namespace

// Each record version adds fields behind those of the one before, so the version tests only
// append. ReadData repeats the same order without any tags in the stream.
int16_t SurfClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    const int16_t version = RecordVersionFor(formatVersion);
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, version);
    PlaneNormal.Write(s, type);
    // Four unused 16-bit places; ReadData steps over them.
    for (int i = 0; i < 4; ++i)
        STRM_WriteShort(s, type, 0);
    STRM_WriteDouble(s, type, reserved1);
    STRM_WriteDouble(s, type, reserved2);
    STRM_WriteDouble(s, type, reserved3);
    STRM_WriteByte(s, type, clipping);
    if (version >= 2) {
        STRM_WriteInt(s, type, activeHandle);
        STRM_WriteInt(s, type, clipIndex);
        STRM_WriteInt(s, type, sizeMode);
    }
    if (version >= 3) {
        STRM_WriteInt(s, type, capColorMode);
        capColor.Write(s, type);
    }
    if (version >= 4) {
        STRM_WriteDouble(s, type, angleX);
        STRM_WriteDouble(s, type, angleY);
        // The order must stay that of the frame array in ReadData, which assigns the five vectors
        // by index.
        for (const Pt3D* p : {&xAxis, &yAxis, &baseNormal, &baseXAxis, &baseYAxis})
            p->Write(s, type);
    }
    if (version >= 5)
        STRM_WriteBool(s, type, capHighlightedOnly);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t SurfClass::ReadData(DocumentStream* s, uint8_t type) {
    if (type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // The block's length field counts itself: where it started, and how far the block goes.
    const long start = type == STRM_BINARY_DOCUMENT ? std::ftell(s->GetFile()) : -1;
    // Everything read below goes into locals until all checks have passed.
    const int32_t length = STRM_ReadBlockLength(s, type);
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || version < 1 || version > kRecordVersion)
        return ENT_RECORD_DROP;
    Pt3D normal;
    normal.Read(s, type);
    bool failed = s->LastReadFailed();
    for (int i = 0; i < 4; ++i)
        STRM_ReadShort(s, type);
    const double r1 = STRM_ReadDouble(s, type);
    const double r2 = STRM_ReadDouble(s, type);
    const double r3 = STRM_ReadDouble(s, type);
    const uint8_t clip = STRM_ReadByte(s, type);
    failed = failed || s->LastReadFailed();
    // The values for fields that an older record version does not carry.
    int32_t handle = -1, size = 1, capMode = 0;
    RGB8 colour;
    double ax = 0.0, ay = 0.0;
    Pt3D frame[5] = {xAxis, yAxis, baseNormal, baseXAxis, baseYAxis};
    uint8_t highlightedOnly = 0;
    if (version >= 2) {
        handle = STRM_ReadInt(s, type);
        STRM_ReadInt(s, type);  // the clip index a view gave it; views give it a new one
        size = STRM_ReadInt(s, type);
        failed = failed || s->LastReadFailed();
    }
    if (version >= 3) {
        capMode = STRM_ReadInt(s, type);
        failed = failed || s->LastReadFailed();
        colour.Read(s, type);
        failed = failed || s->LastReadFailed();
    }
    if (version >= 4) {
        ax = STRM_ReadDouble(s, type);
        ay = STRM_ReadDouble(s, type);
        failed = failed || s->LastReadFailed();
        for (Pt3D& p : frame) {
            p.Read(s, type);
            failed = failed || s->LastReadFailed() || !Finite(p);
        }
    }
    if (version >= 5) {
        highlightedOnly = STRM_ReadBool(s, type) ? 1 : 0;
        failed = failed || s->LastReadFailed();
    }
    // A block shorter than its version's fields, or values no plane can have, drop the
    // record; nothing is changed.
    if (start >= 0 && std::ftell(s->GetFile()) - start > length)
        failed = true;
    // The size range is that of the table in SetSizeMode. A normal without length could not define
    // a plane.
    if (failed || !Finite(normal) || !(normal.Length() > 0.0) || !std::isfinite(ax) ||
        !std::isfinite(ay) || size < 0 || size > 4)
        return ENT_RECORD_DROP;
    PlaneNormal = normal;
    reserved1 = r1;
    reserved2 = r2;
    reserved3 = r3;
    clipping = clip;
    // The clip index and the handle belong to a running view, so they start as none; a stored
    // handle is taken up again below if it fits.
    clipIndex = -1;
    activeHandle = -1;
    sizeMode = 1;
    capColorMode = 0;
    capColor = RGB8();
    if (version < 2) {
        if (NumDefPts > 1) {
            // Copied out first, because the point lies in the very array that AssignPts replaces.
            const Pt3D centre = Pts[0];
            AssignPts(&centre, 1);
        }
        // The oldest record tells no size, so the outline is made anew around its centre at 10
        // pixels each way.
        UpdateOutline(1.0);
        return ENT_RECORD_DONE;
    }
    // A handle is an index into the points, so it is accepted only if the plane has that point at
    // this moment.
    activeHandle = handle >= 0 && handle < NumDefPts ? handle : -1;
    sizeMode = size;
    if (version >= 3) {
        capColorMode = capMode;
        capColor = colour;
    }
    if (version >= 4) {
        angleX = ax;
        angleY = ay;
        xAxis = frame[0];
        yAxis = frame[1];
        baseNormal = frame[2];
        baseXAxis = frame[3];
        baseYAxis = frame[4];
    }
    if (version >= 5)
        capHighlightedOnly = highlightedOnly;
    return ENT_RECORD_DONE;
}

namespace {
constexpr int32_t kClippingFlag = 15;

// The plane block an undo step gives back (the fields the plane's own operations change).
struct PlaneBlock {
    Pt3D normal, xAxis, yAxis, baseNormal, baseXAxis, baseYAxis;
    double angleX, angleY, reserved[3];
    uint8_t clipping;
    int16_t clipIndex;
    int32_t sizeMode, activeHandle, capColorMode;
    RGB8 capColor;
    uint8_t capHighlightedOnly;
    uint8_t displayFlags;
};

PlaneBlock BlockOf(const SurfClass* p) {
    // Values are given by position, so this list must follow the order of the members of
    // PlaneBlock.
    return PlaneBlock{p->PlaneNormal, p->xAxis, p->yAxis, p->baseNormal, p->baseXAxis,
                      p->baseYAxis, p->angleX, p->angleY,
                      {p->reserved1, p->reserved2, p->reserved3}, p->clipping, p->clipIndex,
                      p->sizeMode, p->activeHandle, p->capColorMode, p->capColor,
                      p->capHighlightedOnly, p->Header.displayFlags};
}

int16_t RestoreBlock(EntData* entity, void* data, int32_t size) {
    auto* plane = dynamic_cast<SurfClass*>(entity);
    // The size check guards the cast: a block of another length is not a PlaneBlock.
    if (!plane || !data || size != static_cast<int32_t>(sizeof(PlaneBlock)))
        return 0;
    const auto* b = static_cast<const PlaneBlock*>(data);
    plane->PlaneNormal = b->normal;
    plane->xAxis = b->xAxis;
    plane->yAxis = b->yAxis;
    plane->baseNormal = b->baseNormal;
    plane->baseXAxis = b->baseXAxis;
    plane->baseYAxis = b->baseYAxis;
    plane->angleX = b->angleX;
    plane->angleY = b->angleY;
    plane->reserved1 = b->reserved[0];
    plane->reserved2 = b->reserved[1];
    plane->reserved3 = b->reserved[2];
    plane->clipping = b->clipping;
    plane->clipIndex = b->clipIndex;
    plane->sizeMode = b->sizeMode;
    plane->activeHandle = b->activeHandle;
    plane->capColorMode = b->capColorMode;
    plane->capColor = b->capColor;
    plane->capHighlightedOnly = b->capHighlightedOnly;
    plane->Header.displayFlags = b->displayFlags;
    return 1;
}

// Needs an undo list, which UndoAction has checked. The block holds plain values and no pointers,
// so no release function is passed.
bool SaveBlock(SurfClass* plane) {
    const PlaneBlock block = BlockOf(plane);
    return DocUndo()->SaveMiscData(plane, &block, sizeof block, RestoreBlock, nullptr);
}
}  // namespace

int16_t SurfClass::UndoAction(int16_t kind, int32_t argument) {
    if (!DocUndo())
        return 0;
    switch (kind) {
    case UNDO_PTS: return DocUndo()->SavePts(this) ? 1 : 0;
    case UNDO_FLAGS: return DocUndo()->SaveFlags(this) ? 1 : 0;
    case UNDO_REMOVE: return DocUndo()->SaveRemove(this, argument) ? 1 : 0;
    case UNDO_FLAG:
        // The clipping switch changes the outline too (size mode 1 when it had none).
        if (argument == kClippingFlag)
            return SaveBlock(this) && DocUndo()->SavePts(this) ? 1 : 0;
        return DocUndo()->SaveFlag(this, argument) ? 1 : 0;
    // The block has the frame and modes but not the outline, so the points are saved as well; they
    // are skipped when the block could not be saved.
    case UNDO_MISC_DATA: return SaveBlock(this) && DocUndo()->SavePts(this) ? 1 : 0;
    default: return 0;
    }
}
