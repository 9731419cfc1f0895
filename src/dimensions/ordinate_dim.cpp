// The ordinate dimensions (kinds 96 to 98): the distance from the datum along one plane axis,
// the text layout at the end of the jogged leader, the leader itself, drawing, explode and the
// ordinate class's own transform and copy.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "curves/line_class.h"
#include "dimensions/dim_part_steps.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

using dim_parts::MoveAll;
using dim_parts::PlaceAt;
using dim_parts::TurnLike;

constexpr uint8_t kLinkOrdinateBase = 46;
constexpr int16_t kFlagBase = 0x10;
constexpr int32_t kBoxNoAffixes = kDimBoxSkipPrefix | kDimBoxSkipSuffix;
constexpr int32_t kBoxNoFractionOrAffixes = 0xF;

// Works on a copy, so the settings' axes passed in keep their own length.
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    u.Normalize();
    return u;
}
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return PositionLerp(0.5, a, b); }
Pt3D Along(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }
double Dot3(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The foot of q on the line through a along the unit direction u, and its parameter.
Pt3D Foot(const Pt3D& q, const Pt3D& a, const Pt3D& u, double* t = nullptr) {
    // With u of length one, s is the signed distance from a. For a = (1,0,0), u = (1,0,0) and q =
    // (4,2,0), s is 3 and the foot is (4,0,0). A longer u would scale both results wrongly.
    const double s = Dot3(q - a, u);
    if (t)
        *t = s;
    return a + u * s;
}

// The foot of q on the line through a and b.
Pt3D FootOnLine(const Pt3D& q, const Pt3D& a, const Pt3D& b) {
    // Starting from a gives the result a defined value even if the projection writes nothing.
    Pt3D foot = a;
    ProjectPointOnLine(&q, &a, &b, &foot);
    return foot;
}

// Guards each read of Pts[2]. The placing helpers below read it unchecked and rely on Rebuild
// having tested this first.
bool HasThree(const DimenClass& d) { return d.Pts && d.NumDefPts >= 3; }

// Kind 98 is laid out as an X ordinate; placements outside 1 to 4 as Horizontal.
bool IsX(const DimenClass& d) { return d.Kind() != kDimOrdinateY; }
uint8_t Placement(const DimenClass& d) {
    const uint8_t p = d.GetTextPlacement();
    return (p >= kDimTextHorizontal && p <= kDimTextUnder) ? p : kDimTextHorizontal;
}

// The measuring and leader axes are crossed: an X ordinate measures along the plane's X while its
// leader runs along Y, and a Y ordinate does the reverse.
Pt3D MeasureAxis(const DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    return Unit(IsX(d) ? s.PlaneX : s.PlaneY);
}
Pt3D LeaderAxis(const DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    return Unit(IsX(d) ? s.PlaneY : s.PlaneX);
}

// Whether the leader runs from P1 forward along its axis.
bool Forward(const DimenClass& d) {
    if (!HasThree(d))
        return true;
    // The test is strict, so a P2 level with P1 counts as backward. BuildLeader splits its cases
    // at the same point.
    return Dot3(d.Pts[2] - d.Pts[1], LeaderAxis(d)) > 0.0;
}

// The text direction and its angle in degrees.
void TextDirection(const DimenClass& d, Pt3D* dir, double* angle) {
    const DimStdDef& s = d.GetSettings();
    // Y ordinates stay at 0 degrees in each placement, since their leader already runs along X. X
    // ordinates turn to 90 degrees unless horizontal, so outside the horizontal placement the text
    // direction is the leader axis for both.
    if (Placement(d) == kDimTextHorizontal || !IsX(d)) {
        *dir = Unit(s.PlaneX);
        *angle = 0.0;
    } else {
        *dir = Unit(s.PlaneY);
        *angle = 90.0;
    }
}

bool Box(DimenClass& d, int32_t flags, Pt3D b[5]) { return d.GetTextBoxExtents(flags, b); }
// The corners may be read only after a true result.
bool MainBox(DimenClass& d, Pt3D b[5]) {
    TextClass* part = d.GetPart(kDimPartMain);
    return part && part->HasPts() && part->ComputeLayout(b) != 0;
}

// Moves every component so that the point of the group's outline (bottom, top, left or right
// edge's middle) lies on P2.
enum class Edge { Bottom, Top, Left, Right };
void AnchorGroup(DimenClass& d, Edge edge) {
    Pt3D b[5];
    // The box leaves out prefix and suffix, yet MoveAll carries them along, so the main text with
    // its tolerances and fraction is what meets P2.
    if (!Box(d, kBoxNoAffixes, b))
        return;
    Pt3D at;
    // Corners run from bottom left (0) to top left (1), top right (2) and bottom right (3), as
    // seen along the text.
    switch (edge) {
    case Edge::Bottom: at = Mid(b[0], b[3]); break;
    case Edge::Top: at = Mid(b[1], b[2]); break;
    case Edge::Left: at = Mid(b[0], b[1]); break;
    case Edge::Right: at = Mid(b[2], b[3]); break;
    }
    MoveAll(d, d.Pts[2] - at);
}

void StackFraction(DimenClass& d) {
    TextClass* num = d.GetPart(kDimPartNumerator);
    TextClass* den = d.GetPart(kDimPartDenominator);
    if (!d.IsStackedFraction() || !num || !den)
        return;
    // The heights are set before the box is measured, and the offsets below use the numerator's
    // height as read back.
    const double h = 0.6666 * d.GetSettings().FontHeight;
    num->SetHeight(h, true);
    den->SetHeight(h, true);
    Pt3D b[5];
    if (!Box(d, kBoxNoFractionOrAffixes, b))
        return;
    const Pt3D r = Mid(b[3], b[2]);
    const double h3 = num->GetHeight(nullptr, true);
    // Both offsets start from the middle of the right edge. With a height of 2 the numerator goes
    // 0.2 up and the denominator 2.2 down, which leaves a gap of 0.2 on each side of the middle
    // for texts that rise from their point.
    PlaceAt(num, r + Along(b[2] - b[3], 0.1 * h3));
    PlaceAt(den, r + Along(b[3] - b[2], 1.1 * h3));
}

void PlaceMainText(DimenClass& d, double angle, double t) {
    for (int32_t i = 0; i < kDimParts; ++i) {
        TextClass* part = d.GetPart(i);
        // Parts already at the angle are skipped, so they are neither set nor marked as changed.
        if (!part || std::fabs(part->GetAngle() - angle) < 1e-12)
            continue;
        // Saved and written back after the turn, so the part keeps its subtype whatever SetAngle
        // does to it.
        const uint8_t subtype = part->Header.subtype;
        part->SetAngle(angle);
        part->SetSubType(subtype);
        part->Changed();
    }
    const bool forward = Forward(d);
    // The edge facing the leader goes on P2. An X ordinate's leader that runs up meets the text's
    // bottom edge, and a Y ordinate's leader that runs right meets its left edge.
    if (Placement(d) == kDimTextHorizontal) {
        if (IsX(d))
            AnchorGroup(d, forward ? Edge::Bottom : Edge::Top);
        else
            AnchorGroup(d, forward ? Edge::Left : Edge::Right);
    } else if (Placement(d) == kDimTextBreakIn) {
        // In this placement the text direction is the leader axis, so the sign of t gives the same
        // answer as Forward.
        AnchorGroup(d, t > 0.0 ? Edge::Left : Edge::Right);
    } else {
        // Over and Under start from P2 and are placed against the leader afterwards.
        Pt3D b[5];
        if (Box(d, kBoxNoAffixes, b))
            MoveAll(d, d.Pts[2] - b[0]);
    }
}

void PlaceToleranceTexts(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* upper = d.GetPart(kDimPartUpper);
    TextClass* lower = d.GetPart(kDimPartLower);
    const int16_t mode = d.GetTolDisplayMode();
    Pt3D b0[5];
    if (!main || !upper || !MainBox(d, b0))
        return;
    const Pt3D up = b0[1] - b0[0];
    if (mode == 3 || mode == 4 || mode == 13) {
        if (!lower)
            return;
        const double h = main->GetHeight(nullptr, true);
        // In these modes both texts start at the main text's bottom right corner, shifted up and
        // down by 0.7 of its height.
        PlaceAt(upper, b0[3] + Along(up, 0.7 * h));
        PlaceAt(lower, b0[3] - Along(up, 0.7 * h));
    } else if (mode == 5) {
        // The upper text goes in first because its place is taken from the main text's old
        // position. With a box height of 2 and the main text at 0, the upper text lands at -2 and
        // the main text then moves to +2.
        PlaceAt(upper, main->Pts[0] - up);
        PlaceAt(main, main->Pts[0] + up);
    } else {
        return;
    }
    // The tolerance texts have changed the group's outline, so the earlier anchoring no longer
    // holds and is repeated.
    const bool forward = Forward(d);
    if (Placement(d) == kDimTextHorizontal)
        AnchorGroup(d, forward ? Edge::Bottom : Edge::Top);
    else
        AnchorGroup(d, forward ? Edge::Left : Edge::Right);
}

void PlaceSuffix(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* suffix = d.GetPart(kDimPartSuffix);
    Pt3D b0[5], b[5];
    if (!main || !suffix || !MainBox(d, b0) || !Box(d, kBoxNoAffixes, b))
        return;
    const double w5 = suffix->GetWidth();
    // Projecting the main text's corner onto the group's right edge puts the suffix beyond the
    // tolerance texts but keeps it on the main text's baseline.
    const Pt3D s = FootOnLine(b0[3], b[2], b[3]) + Along(b0[3] - b0[0], 0.1);
    TurnLike(suffix, main);
    PlaceAt(suffix, s);
    // Half the suffix width goes to the left, so a suffix 4 wide shifts the row by 2 and the
    // enlarged row keeps its middle.
    if (Placement(d) == kDimTextHorizontal)
        MoveAll(d, Along(b[0] - b[3], w5 / 2));
}

void PlacePrefix(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* prefix = d.GetPart(kDimPartPrefix);
    Pt3D b0[5];
    if (!main || !prefix || !MainBox(d, b0))
        return;
    const double w6 = prefix->GetWidth();
    TurnLike(prefix, main);
    // The prefix starts 1.1 of its own width before the main text, which leaves a gap of a tenth
    // of that width.
    PlaceAt(prefix, b0[0] + Along(b0[0] - b0[3], 1.1 * w6));
    MoveAll(d, Along(b0[3] - b0[0], Placement(d) == kDimTextHorizontal ? w6 / 2 : w6));
}

void PlaceOverUnder(DimenClass& d, const Pt3D& dir) {
    const uint8_t p = Placement(d);
    if (p != kDimTextOver && p != kDimTextUnder)
        return;
    Pt3D b[5];
    if (!Box(d, 0, b))
        return;
    const Pt3D q = Foot(b[0], d.Pts[2], dir);
    const double offset = d.GetTextOffset(true);
    // The target is for the bottom left corner. With a box height of 3 and an offset of 1, Over
    // puts it 1 above the leader line; Under puts it 4 below, so that the top edge is 1 below.
    Pt3D target = p == kDimTextOver ? q + Along(b[1] - b[0], offset)
                                    : q + Along(b[0] - b[1], (b[1] - b[0]).Length() + offset);
    // Against a backward leader the group moves back by its full width, so it ends where it would
    // otherwise begin.
    if (!Forward(d))
        target = target + (b[0] - b[3]);
    MoveAll(d, target - b[0]);
}

}  // namespace

// Besides giving the distance, this can write to the points: a base ordinate pulls P1 onto the
// datum and so measures 0, while another takes over the linked base's datum first. For a datum at
// X 10 and P1 at X 4, an X ordinate gives 6.
double OrdinateDim::Measure(DimenClass& d) {
    if (!d.Pts || d.NumDefPts < 2)
        return 0.0;
    if (d.GetDimFlags() & kFlagBase) {
        d.Pts[1] = d.Pts[0];
    } else {
        EntData* base = nullptr;
        if (LinkMgr::FindNextMatching(&d, nullptr, LINK_DIR_TO_PARENT, kLinkOrdinateBase,
                                      &base) &&
            base && base->Pts && base->NumDefPts > 0)
            d.Pts[0] = base->Pts[0];
    }
    double t = 0.0;
    Foot(d.Pts[1], d.Pts[0], MeasureAxis(d), &t);
    return std::fabs(t);
}

// The steps depend on each other: the fraction gets its size before the group is anchored, affixes
// attach to a group already placed, and the over or under shift comes last because it measures the
// box of all parts. Without three points the texts are refreshed but not placed, and the result is
// still 1.
int16_t OrdinateDim::Rebuild(DimenClass& d) {
    d.RefreshComponents();
    Pt3D dir;
    double angle = 0.0;
    TextDirection(d, &dir, &angle);
    d.ApplyTextPlacement(angle);
    d.SyncTextComponents();
    if (!HasThree(d))
        return 1;
    double t = 0.0;
    Foot(d.Pts[2], d.Pts[1], dir, &t);
    StackFraction(d);
    PlaceMainText(d, angle, t);
    PlaceToleranceTexts(d);
    PlaceSuffix(d);
    PlacePrefix(d);
    PlaceOverUnder(d, dir);
    return 1;
}

void OrdinateDim::BuildLeader(DimenClass& d) {
    if (!HasThree(d))
        return;
    const Pt3D r = LeaderAxis(d);
    const Pt3D p1 = d.Pts[1], p2 = d.Pts[2];
    double t = 0.0;
    // With P1 (0,0), P2 (2,8), a leader along Y and a gap of 1, t is 8 and s is 2 long. The points
    // become (0,1), (0,3), (2,5) and (2,7): straight, jog, straight.
    const Pt3D q = Foot(p2, p1, r, &t);
    const Pt3D g = r * d.GetExtensionGap(true);
    const Pt3D s = r * (0.25 * (q - p1).Length());
    Pt3D l[4];
    if (t > 0.0) {
        l[0] = p1 + g;
        l[3] = p2 - g;
        l[1] = l[0] + s;
        l[2] = l[3] - s;
    } else {
        l[0] = p1 - g;
        l[3] = p2 + g;
        l[1] = l[0] - s;
        l[2] = l[3] + s;
    }
    const uint8_t p = Placement(d);
    Pt3D b[5];
    // Only the end point is replaced, after the jog has been worked out, so a long text lengthens
    // the last piece without moving the jog.
    if ((p == kDimTextOver || p == kDimTextUnder) && d.GetTextBoxExtents(0, b)) {
        Pt3D dir;
        double angle = 0.0;
        TextDirection(d, &dir, &angle);
        // The leader runs on along the texts, whose line is the text direction through P2.
        l[3] = Foot(t > 0.0 ? b[3] : b[0], p2, dir);
    }
    d.AssignDPts(l, 1, 4);
}

void OrdinateDim::Draw(DimenClass& d, int16_t mode) {
    (void)mode;
    if (!d.DPts || d.NumDPts < 4)
        return;
    Pt3D l[4];
    for (int i = 0; i < 4; ++i)
        l[i] = Pt3D(&d.DPts[i]);
    // The flags are cleared on a copy, so the entity's own line style is unchanged.
    dsLineFont pen = d.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    DrawOut().Polyline(4, l, &pen, 2);
    const int16_t tol = d.GetTolDisplayMode();
    // Mode 7 draws all five box points as a frame; mode 8 draws just the piece that starts at
    // corner 3.
    if (tol == 7 || tol == 8) {
        Pt3D box[5];
        if (d.GetTextBoxExtents(kDimBoxGrow, box)) {
            if (tol == 7)
                DrawOut().Polyline(5, box, &pen, 2);
            else
                DrawOut().Polyline(2, &box[3], &pen, 2);
        }
    }
}

void OrdinateDim::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    if (!list)
        return;
    if (!d.DPts || d.NumDPts < 4)
        BuildLeader(d);
    // Checked again because BuildLeader leaves the points alone when there are fewer than three
    // definition points.
    if (!d.DPts || d.NumDPts < 4)
        return;
    for (int i = 0; i < 3; ++i) {
        auto line = std::make_unique<LineClass>(Pt3D(&d.DPts[i]), Pt3D(&d.DPts[i + 1]));
        LineClass::CopyAttributes(&d, line.get());
        list->push_back(std::move(line));
    }
}

int16_t OrdinateDim::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Without usable references there is nothing to move singly, so the whole dimension is
    // transformed instead.
    if (mode == XFORM_REFS_ONLY && (!Pts || NumDefPts <= 0 || NumRefs <= 0 || !Refs))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Single points are only shifted: the matrix's translation row is used and its rotation or
        // scale is ignored.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k >= 0 && k < NumDefPts)
                Pts[k].Add(move);
        }
    } else {
        TransformWhole(mode, matrix);
        if (matrix->GetType() == MATRIX_SCALE)
            ScaleSizes(matrix->GetScale(), false, true);
    }
    Changed();
    return 1;
}

EntData* OrdinateDim::CloneTransformed(const Matrix3D* transform) {
    auto copy = std::unique_ptr<OrdinateDim>(new (std::nothrow) OrdinateDim());
    if (!copy)
        return nullptr;
    if (Pts && NumDefPts > 0) {
        copy->AssignPts(Pts, NumDefPts);
        // A differing count means the points were not taken over, and the unfinished copy is freed
        // on return.
        if (copy->NumDefPts != NumDefPts)
            return nullptr;
    }
    copy->SetSettings(GetSettings());
    const Matrix3D identity;
    for (int32_t i = 0; i < kDimParts; ++i) {
        TextClass* part = GetPart(i);
        if (!part)
            continue;
        // Parts are cloned through the identity, and the real matrix is applied once, to the
        // finished copy at the end.
        std::unique_ptr<EntData> clone(part->CloneTransformed(&identity));
        auto* text = dynamic_cast<TextClass*>(clone.get());
        if (!text)
            continue;
        // The clone gives up ownership before the same object goes to a second owner, otherwise it
        // would be deleted twice.
        clone.release();
        copy->SetPart(i, std::unique_ptr<TextClass>(text));
    }
    FlagData::Copy(&copy->Header, &Header);
    copy->Transform(XFORM_ALL_POINTS, transform ? transform : &identity);
    return copy.release();
}
