// The section lines (kinds 99 to 101 and 106): the display list of the cut line and its legs,
// the two drawing conventions, the letters at the ends, the caption of the linked section view,
// end drags along the cut line and the explode into plain lines.
#include "dimensions/section_dimen.h"

#include <cmath>
#include <cstring>
#include <string>

#include "curves/line_class.h"
#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

Pt3D Scaled(const Pt3D& v, double l) { return Pt3DScaleToLength(v, l); }
Pt3D Unit(const Pt3D& v) { return Pt3DScaleToLength(v, 1.0); }
// Values of t outside 0 to 1 run past the ends, which Draw relies on: t = -0.05 on a cut line from
// (0,0) to (10,0) gives (-0.5,0).
Pt3D Lerp(double t, const Pt3D& a, const Pt3D& b) { return a + (b - a) * t; }

// In the aligned kind the last two defining points are no vertices of the cut line. HasPoints asks
// for four points there, so the count is at least two and the q[m - 2] used for the last segment
// stays inside the array.
int32_t VertexCount(const DimenClass& d) {
    return d.Kind() == kDimAlignedSection ? d.NumDefPts - 2 : 3;
}

// The leg length F, negative when the option reverses the view.
double SignedLeg(const DimenClass& d) {
    const double f = d.GetFirstOffset(true);
    return SectionDimen::GetOption(d) ? -f : f;
}

// The product is not brought to unit length. Callers build directions from it that are scaled
// afterwards or tested for their sign, so its length drops out.
Pt3D PlaneNormal(const DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    return s.PlaneX.Cross(s.PlaneY);
}

// The letter box of a component: origin, height corner, the far corner and the base line's end.
struct LetterBox {
    Pt3D c0, c1, c3;
    double w = 0, h = 0;
    Pt3D r;
};

bool BoxOf(DimenClass& d, int32_t index, LetterBox* out) {
    Pt3D box[5];
    if (!d.GetPartTextBox(index, box))
        return false;
    out->c0 = box[0];
    out->c1 = box[1];
    out->c3 = box[3];
    out->w = (box[3] - box[0]).Length();
    out->h = (box[1] - box[0]).Length();
    out->r = Unit(box[3] - box[0]);
    return true;
}

// Both letters present: rotation 0 for both; false otherwise.
bool LettersReady(DimenClass& d) {
    TextClass* a = d.GetPart(0);
    TextClass* b = d.GetPart(1);
    if (!a || !b || !a->HasPts() || !b->HasPts())
        return false;
    // The rotation goes to zero before the callers measure the letters, so the box they work with
    // belongs to the unrotated letter. LettersReady must therefore stay ahead of BoxOf in their
    // conditions.
    a->SetAngle(0.0);
    b->SetAngle(0.0);
    return true;
}

// The part is used without a null check, so a caller must have passed LettersReady first.
void PutLetter(DimenClass& d, int32_t index, const Pt3D& at) {
    TextClass* part = d.GetPart(index);
    part->SetPts(0, at);
    part->Changed();
}

// +1 with the option, -1 without, reversed in the arrows-away convention.
double LetterSide(const DimenClass& d) {
    double s = SectionDimen::GetOption(d) ? 1.0 : -1.0;
    return d.GetSectionFlag() != 0 ? -s : s;
}

}  // namespace

SectionDimen::SectionDimen(const DimStdDef* settings) {
    SetSubType(100);
    TakeSettings(settings, false);
    SetTolDisplayMode(0);
}

AlignedSectionDimen::AlignedSectionDimen(const DimStdDef* settings) {
    SetSubType(100);
    TakeSettings(settings, false);
    SetTolDisplayMode(1);
}

void SectionDimen::SetOption(DimenClass& d, int16_t flag) { d.SetTolDisplayMode(flag != 0 ? 1 : 0); }

int16_t SectionDimen::GetOption(const DimenClass& d) { return d.GetTolDisplayMode() != 0 ? 1 : 0; }

bool SectionDimen::HasPoints(const DimenClass& d) {
    if (!d.Pts)
        return false;
    return d.Kind() == kDimAlignedSection ? d.NumDefPts >= 4 : d.NumDefPts >= 3;
}

// Draw, Explode and the on-screen letters count on the point order: 0 to 3 run leg end, cut start,
// cut end, leg end, and 4 and 5 are the leg ends on the opposite side. Kind 99 from (0,0) to
// (10,0), with plane Y upwards and a leg of 2, gives (0,2), (0,0), (10,0), (10,2), (0,-2),
// (10,-2). The option turns the leg into -2, which swaps the two sides.
void SectionDimen::Regenerate(DimenClass& d) {
    if (!HasPoints(d))
        return;
    const DimStdDef& s = d.GetSettings();
    const double l = SignedLeg(d);
    const Pt3D n = PlaneNormal(d);
    if (d.Kind() == kDimAlignedSection) {
        const int32_t m = VertexCount(d);
        const Pt3D* q = d.Pts;
        // The segment crossed with the plane normal and negated is its perpendicular in the plane:
        // X cross Z is -Y, negated +Y. The first and last segments have their own perpendiculars,
        // so the legs of a bent line need not be parallel.
        const Pt3D a0 = Unit((q[1] - q[0]).Cross(n)) * -1.0;
        const Pt3D a1 = Unit((q[m - 1] - q[m - 2]).Cross(n)) * -1.0;
        const Pt3D points[4] = {q[0] + a0 * l, q[0], q[m - 1], q[m - 1] + a1 * l};
        d.AssignDPts(points, 1, 4);
        return;
    }
    const Pt3D p0 = d.Pts[0], p2 = d.Pts[2];
    Pt3D a;
    switch (d.Kind()) {
    case 99: a = Unit(s.PlaneY); break;
    case 100: a = Unit(s.PlaneX); break;
    default: a = Unit((p2 - p0).Cross(n)) * -1.0; break;
    }
    const Pt3D points[6] = {p0 + a * l, p0, p2, p2 + a * l, p0 - a * l, p2 - a * l};
    d.AssignDPts(points, 1, 6);
}

int16_t SectionDimen::Rebuild(DimenClass& d) {
    switch (d.Kind()) {
    case 99: PlaceLettersY(d); break;
    case 100: PlaceLettersX(d); break;
    case 101: PlaceLettersFree(d); break;
    case kDimAlignedSection: PlaceLettersAligned(d); break;
    default: break;
    }
    // A dimension without a linked view is no error and still answers 1. A text longer than three
    // characters leaves the view's caption as it is.
    EntData* child = nullptr;
    if (!LinkMgr::GetChild(d.Links, LINK_AUXVIEW_DIMENSION, 1, &child) || !child)
        return 1;
    auto* view = dynamic_cast<AuxViewClass*>(child);
    const std::string letters = d.GetTextString();
    if (view && letters.size() <= 3)
        view->GetLabel(letters.c_str());
    return 1;
}

// Both letters get one offset, worked out from the first letter's box. Take the option 0, a leg of
// 0.5 and a letter 0.3 wide reading along plane X. With arrows away the origin lies 0.8 before the
// point, so the letter ends at 0.5, where the leg ends. In the other convention it starts at 0.5 /
// 2 - 0.3 / 2 = 0.1 and is centred on the leg.
void SectionDimen::PlaceLettersX(DimenClass& d) {
    LetterBox b;
    if (!HasPoints(d) || !LettersReady(d) || !BoxOf(d, 0, &b))
        return;
    const DimStdDef& st = d.GetSettings();
    const Pt3D x = st.PlaneX, y = st.PlaneY;
    const double s = LetterSide(d);
    const double f = d.GetFirstOffset(true);
    const Pt3D sx = x * s;
    Pt3D offset;
    if (b.r.Dot(x) >= 0 && d.GetSectionFlag() != 0) {
        const double g = s < 0 ? 0 : b.w;
        offset = Scaled(sx, g + f) * -1.0 - Scaled(y, b.h / 2);
    } else if (b.r.Dot(x) >= 0) {
        const double g = s > 0 ? -b.w : b.w;
        offset = Scaled(sx, f / 2 - g / 2) * -1.0 + Scaled(y, b.h / 2);
    } else {
        offset = Scaled(sx, b.w + f) * -1.0 - Scaled(y, b.h / 2);
    }
    PutLetter(d, 0, d.Pts[0] + offset);
    PutLetter(d, 1, d.Pts[2] + offset);
}

void SectionDimen::PlaceLettersY(DimenClass& d) {
    LetterBox b;
    if (!HasPoints(d) || !LettersReady(d) || !BoxOf(d, 0, &b))
        return;
    const DimStdDef& st = d.GetSettings();
    const Pt3D x = st.PlaneX, y = st.PlaneY;
    const double s = LetterSide(d);
    const double f = d.GetFirstOffset(true);
    const bool option = GetOption(d) != 0;
    // The factor 1.2 leaves a fifth of the letter height as a gap. With arrows away, the option 0,
    // a height of 0.2 and a leg of 0.5, the origin lies 0.74 below the point and the letter's top
    // at 0.54, just clear of the leg's end at 0.5.
    double q = 1.2 * b.h;
    Pt3D offset;
    if (d.GetSectionFlag() != 0) {
        // With the option the letters stand a fixed length beyond the legs.
        if (option)
            q = q > 0 ? 0.224 : -0.224;
        offset = Scaled(y * s, q + f) * -1.0 - Scaled(x, b.w / 2);
    } else {
        if (option)
            q = -q;
        offset = Scaled(y * s, f / 2 - q / 2) * -1.0 + Scaled(x, b.w / 2);
    }
    PutLetter(d, 0, d.Pts[0] + offset);
    PutLetter(d, 1, d.Pts[2] + offset);
}

namespace {

// The model point of a window pixel, brought along the view direction into the dimension's
// plane (through P0); false without a view.
bool PixelInPlane(const DimenClass& d, double px, double py, Pt3D* out) {
    const ActiveView& view = Doc_ActiveView();
    Pt3D m;
    if (!view.Exists() || !view.PixelToModelF(px, py, &m))
        return false;
    // The step along the view direction is the distance to the plane over the direction's share of
    // the normal. From a point at height 5, looking along (0,0,-1) at the plane z = 0, it is -5 /
    // -1 = 5. A view lying in the plane has no such crossing, and the point is kept as it is.
    const Pt3D n = d.GetSettings().PlaneNormal;
    const Pt3D dir = view.ViewDirection();
    const double across = dir.Dot(n);
    *out = std::fabs(across) > 1e-12 ? m + dir * ((d.Pts[0] - m).Dot(n) / across) : m;
    return true;
}

// The arrows-on-the-line convention of kind 101 on the screen: each letter about 15 pixels on
// from the point 60 % along its leg, along the line between those points, towards the top of
// the window (to the right for a level line). False without a view, without the display list,
// or with both points within one pixel: the letters are then placed as for the other convention.
bool PlaceLettersOnScreen(DimenClass& d) {
    const ActiveView& view = Doc_ActiveView();
    if (!view.Exists() || !d.DPts || d.NumDPts < 6)
        return false;
    const Pt3D d0(&d.DPts[0]), d1(&d.DPts[1]), d2(&d.DPts[2]), d3(&d.DPts[3]);
    const Pt3D a0 = PositionLerp(0.6, d1, d0), a1 = PositionLerp(0.6, d2, d3);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.WorldToPixelF(a0, &x0, &y0);
    view.WorldToPixelF(a1, &x1, &y1);
    const double distance = std::hypot(x1 - x0, y1 - y0);
    // Within one pixel of each other the 15 pixels would fling the letters far along the line.
    if (!(distance >= 1.0) || !std::isfinite(distance))
        return false;
    // The second letter is moved relative to the first one's new position, so its step is slightly
    // different. Points at x 100 and 250 on a level line give k = -0.1: the first goes to 115, the
    // second to 250 + 0.1 * 135 = 263.5.
    double k = 15.0 / distance;
    if (y0 > y1 || (y0 == y1 && x0 < x1))
        k = -k;
    const double x0n = x0 - k * (x1 - x0), y0n = y0 - k * (y1 - y0);
    const double x1n = x1 + k * (x0n - x1), y1n = y1 + k * (y0n - y1);
    Pt3D at0, at1;
    // Both positions are known before either letter moves, so a failure leaves both untouched for
    // the fallback in PlaceLettersFree.
    if (!PixelInPlane(d, x0n, y0n, &at0) || !PixelInPlane(d, x1n, y1n, &at1))
        return false;
    PutLetter(d, 0, at0);
    PutLetter(d, 1, at1);
    return true;
}

}  // namespace

void SectionDimen::PlaceLettersFree(DimenClass& d) {
    LetterBox b;
    if (!HasPoints(d) || !LettersReady(d) || !BoxOf(d, 0, &b))
        return;
    if (d.GetSectionFlag() == 0 && PlaceLettersOnScreen(d))
        return;
    // The letters stand at the ends of the arrows-away legs, display points 4 and 5, and are
    // lowered by half their height. A letter whose reading direction leads back towards the cut
    // line is also shifted by its own width, so that it lies beyond the leg and not across it.
    const Pt3D e = (d.Pts[2] - d.Pts[0]).Cross(PlaneNormal(d));
    const double g = GetOption(d) ? 1.0 : -1.0;
    const double f = d.GetFirstOffset(true);
    Pt3D offset = Scaled(e, g * f) * -1.0 + Scaled(b.c0 - b.c1, b.h / 2);
    if ((g > 0 && b.r.Dot(e) >= 0) || (g < 0 && b.r.Dot(e) < 0))
        offset = offset - Scaled(b.r, b.w);
    PutLetter(d, 0, d.Pts[0] + offset);
    PutLetter(d, 1, d.Pts[2] + offset);
}

void SectionDimen::PlaceLettersAligned(DimenClass& d) {
    LetterBox b0, b1;
    if (!HasPoints(d) || !LettersReady(d) || !BoxOf(d, 0, &b0) || !BoxOf(d, 1, &b1))
        return;
    const int32_t m = VertexCount(d);
    const Pt3D* q = d.Pts;
    const Pt3D n = PlaneNormal(d);
    // The sign is the reverse of the one in PlaceLettersFree, because here the letters go to the
    // leg ends at display points 0 and 3. The two ends use their own segment and their own letter
    // box.
    const double t = GetOption(d) ? -1.0 : 1.0;
    const double f = d.GetFirstOffset(true);
    auto place = [&](int32_t index, const Pt3D& at, const Pt3D& e, const LetterBox& b) {
        Pt3D offset = Scaled(e, t * f) * -1.0 + Scaled(b.c0 - b.c1, b.h / 2);
        if ((t > 0 && b.r.Dot(e) >= 0) || (t < 0 && b.r.Dot(e) < 0))
            offset = offset - Scaled(b.r, b.w);
        PutLetter(d, index, at + offset);
    };
    place(0, q[0], (q[1] - q[0]).Cross(n), b0);
    place(1, q[m - 1], (q[m - 1] - q[m - 2]).Cross(n), b1);
}

void SectionDimen::Draw(DimenClass& d, int16_t mode) {
    const int32_t need = d.Kind() == kDimAlignedSection ? 4 : 6;
    if (!d.DPts || d.NumDPts < need || !HasPoints(d))
        return;
    const DimStdDef& s = d.GetSettings();
    const int16_t m = static_cast<int16_t>(mode < 0 ? -mode : mode);
    dsLineFont pen = d.Header.lineStyle;
    // The pen is a copy of the dimension's line style. Its arrow flags are cleared because the
    // arrowheads are drawn separately through the arrow helper.
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    Pt3D p[6];
    for (int32_t i = 0; i < need; ++i)
        p[i] = Pt3D(&d.DPts[i]);
    auto arrow = [&](const Pt3D& tip, const Pt3D& from) {
        DrawOut().Arrowhead(tip, from, s.PlaneNormal, s.ArrowLength, s.ArrowHeight, s.ArrowType, m);
    };
    if (d.Kind() == kDimAlignedSection) {
        arrow(p[1], p[0]);
        arrow(p[2], p[3]);
        DrawOut().Polyline(VertexCount(d), d.Pts, &pen, 2);
        const Pt3D leg0[2] = {p[0], p[1]}, leg1[2] = {p[2], p[3]};
        DrawOut().Polyline(2, leg0, &pen, 2);
        DrawOut().Polyline(2, leg1, &pen, 2);
        return;
    }
    if (s.SectionFlag == 0) {
        arrow(p[1], p[0]);
        arrow(p[2], p[3]);
        const Pt3D line[4] = {p[0], p[1], p[2], p[3]};
        DrawOut().Polyline(4, line, &pen, 2);
        // The thick ends: a tenth of the cut line each, half beyond its end.
        DrawOut().SetLineWidth(2);
        const Pt3D end0[2] = {Lerp(-0.05, p[1], p[2]), Lerp(0.05, p[1], p[2])};
        const Pt3D end1[2] = {Lerp(-0.05, p[2], p[1]), Lerp(0.05, p[2], p[1])};
        DrawOut().Polyline(2, end0, &pen, 2);
        DrawOut().Polyline(2, end1, &pen, 2);
        DrawOut().SetLineWidth(1);
    } else {
        arrow(p[4], p[1]);
        arrow(p[5], p[2]);
        const Pt3D line[4] = {p[4], p[1], p[2], p[5]};
        DrawOut().Polyline(4, line, &pen, 2);
    }
}

int16_t SectionDimen::Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Sliding one end needs the defining points and a reference that says which point is dragged.
    // Without them, or with three references, the whole line is transformed.
    if (!HasPoints(d) || !d.Refs || d.NumRefs <= 0 || d.NumRefs == 3)
        mode = XFORM_ALL_POINTS;
    bool slid = false;
    if (mode == XFORM_REFS_ONLY) {
        const int32_t k = d.Refs[0].index;
        if (k == 1) {
            mode = XFORM_ALL_POINTS;
        } else if (k == 0 || k == 2) {
            // The translation row of the matrix is all a slide uses. With ends at (0,0) and
            // (10,0), dragging the first by (3,4) gives (3,4), which projects to (3,0). A
            // projection that is not finite leaves the end where it was.
            const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
            const Pt3D moved = d.Pts[k] + move;
            Pt3D on;
            ProjectPointOnLine(&moved, &d.Pts[0], &d.Pts[2], &on);
            if (std::isfinite(on.x) && std::isfinite(on.y) && std::isfinite(on.z))
                d.Pts[k] = on;
            slid = true;
        } else {
            return 1;
        }
    }
    if (mode != XFORM_REFS_ONLY)
        d.TransformWhole(mode, matrix);
    if (slid) {
        // Marked deleted while it rebuilds, so that the rebuild leaves its parents alone.
        const uint8_t deleted = d.Header.deleted;
        d.SetDeleted(1);
        d.Changed();
        // The saved flag is put back instead of zero, so a dimension that was already deleted
        // stays deleted.
        d.SetDeleted(deleted);
        return 1;
    }
    d.Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, &d);
    return 1;
}

void SectionDimen::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    const int32_t need = d.Kind() == kDimAlignedSection ? 4 : 6;
    if (!list || !d.DPts || d.NumDPts < need)
        return;
    const DimStdDef& s = d.GetSettings();
    auto add = [&](const Pt3D& a, const Pt3D& b, int arrow) {
        // The legs run in opposite senses, d0 to d1 and d2 to d3, so the arrow on the cut line is
        // the end of the first line and the start of the second. The copied style's arrow flags
        // are cleared first, which leaves the cut line itself without arrows.
        auto line = std::make_unique<LineClass>(a, b);
        LineClass::CopyAttributes(&d, line.get());
        dsLineFont& font = line->Header.lineStyle;
        font.SetArrowStartFlag(0);
        font.SetArrowEndFlag(0);
        if (arrow != 0) {
            font.SetArrowLength(static_cast<float>(s.ArrowLength));
            font.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        }
        // The arrows at the ends on the cut line, pointing as the drawing shows the view.
        if (arrow == 1) {
            font.SetArrowEnd(static_cast<uint8_t>(s.ArrowType));
            font.SetArrowEndFlag(1);
        } else if (arrow == 2) {
            font.SetArrowStart(static_cast<uint8_t>(s.ArrowType));
            font.SetArrowStartFlag(1);
        }
        list->push_back(std::move(line));
    };
    const Pt3D d0(&d.DPts[0]), d1(&d.DPts[1]), d2(&d.DPts[2]), d3(&d.DPts[3]);
    add(d0, d1, 1);
    add(d2, d3, 2);
    add(d1, d2, 0);
}
