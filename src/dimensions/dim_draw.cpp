// The dimension's drawing and picking: the kind's own geometry, then its text components in the
// dimension's layer and pen, the marks of a selected dimension; picks on its points, its
// construction segments and the box of its texts.
#include <algorithm>
#include <cmath>

#include "dimensions/dim_regen.h"
#include "dimensions/dimen_class.h"
#include "dimensions/detail_dimen.h"
#include "dimensions/gdt_dim.h"
#include "dimensions/section_dimen.h"
#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/hit_tests.h"
#include "document/selection/sel_hit.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"

namespace {

// Whether the point lies inside the closed polygon of n points (crossing count).
bool InsidePolygon(double x, double y, const double* px, const double* py, int n) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    }
    return inside;
}

}  // namespace

void DimenClass::DrawGeometry(int16_t mode) {
    if ((!DPts || NumDPts <= 0))
        Regenerate(900);
    if ((Header.highlight && mode == 1) || NumRefs > 0)
        mode = 10;
    SetEntityColor(this, mode, nullptr);
    DrawOut().SetLineWidth(1);
    if (NeedsRebuild) {
        NeedsRebuild = 0;
        Changed();
    }
    switch (DimDrawRoutine(Kind())) {
    case DimRoutine::Own:
        switch (DimKindFamily(Kind())) {
        case DimFamily::Radial: RadialDimen::Draw(*this, mode); break;
        case DimFamily::CenterMark: CenterMark::Draw(*this, mode); break;
        case DimFamily::Angular: AngularDimen::Draw(*this, mode); break;
        case DimFamily::Ordinate: OrdinateDim::Draw(*this, mode); break;
        case DimFamily::Length: LengthDimen::Draw(*this, mode); break;
        case DimFamily::Balloon: BalloonDim::Draw(*this, mode); break;
        case DimFamily::Gdt: GDTDim::Draw(*this, mode); break;
        case DimFamily::Section:
        case DimFamily::AlignedSection: SectionDimen::Draw(*this, mode); break;
        case DimFamily::Detail: DetailDimen::Draw(*this, mode); break;
        default: HVPDim::Draw(*this, mode); break;
        }
        break;
    case DimRoutine::Generic:
    case DimRoutine::Nothing: break;
    }
    if (mode != 2 && mode != -2)
        DrawComponents(mode);
    if (Header.displayFlags & 0x01)
        DrawPointMarks(2, mode);
    if (mode == 10 || mode == -10 || Header.highlight)
        DrawOut().SelectionMarks(this, mode);
    if (NumRefs > 0)
        EntData::DrawReferenceMarks(this, mode);
}

int16_t DimenClass::Tessellate(int16_t mode, int32_t a, int32_t b) {
    int16_t made = 0;
    for (auto& part : parts_)
        if (part && part->Tessellate(mode, a, b))
            made = 1;
    return made;
}

void DimenClass::DrawComponents(int16_t mode) {
    const RGB8 saved = DrawOut().Color();
    // Texts placed at drawing time move together, the main text's first point to the origin.
    Pt3D origin;
    if (GetTextPlacement() == kDimTextComputed && GetPlacedTextOrigin(&origin)) {
        const Pt3D move = origin - parts_[kDimPartMain]->RefPts(0);
        if (std::fabs(move.x) > 1e-12 || std::fabs(move.y) > 1e-12 || std::fabs(move.z) > 1e-12)
            SetComponentsMoved(-1, move.x, move.y, move.z);
    }
    for (auto& part : parts_) {
        if (!part)
            continue;
        part->Header.layer = Header.layer;
        part->Header.lineStyle.SetColor(Header.lineStyle.GetColor());
        part->Header.displayFlags &= static_cast<uint8_t>(~0x01);
        part->DrawGeometry(mode);
    }
    Pt3D bar[2];
    if (FractionBar(bar)) {
        // In the texts' pen (the dimension's colour they were just given), without arrowheads.
        dsLineFont pen = parts_[kDimPartDenominator]->Header.lineStyle;
        pen.SetArrowStartFlag(0);
        pen.SetArrowEndFlag(0);
        DrawOut().Polyline(2, bar, &pen, 2);
    }
    DrawOut().SetColor(saved);
}

bool DimenClass::FractionBar(Pt3D bar[2]) {
    TextClass* numerator = parts_[kDimPartNumerator].get();
    TextClass* denominator = parts_[kDimPartDenominator].get();
    if (!(IsStackedFraction() || GetTolDisplayMode() == 10) || !denominator ||
        denominator->text[0] == '\0')
        return false;
    Pt3D box[5];
    if (!GetTextBoxExtents(0, box))
        return false;
    // The bar lies on the line through the middles of the box's two ends, between the
    // numerator above it and the denominator below, as long as the wider of the two.
    const Pt3D a = PositionLerp(0.5, box[0], box[1]);
    const Pt3D b = PositionLerp(0.5, box[2], box[3]);
    const Pt3D along = b - a;
    const double length2 = along.Dot(along);
    if (!(length2 > 1e-24))
        return false;
    double lo = 0, hi = 0;
    bool any = false;
    for (TextClass* part : {numerator, denominator}) {
        if (!part || part->text[0] == '\0')
            continue;
        Pt3D c[5];
        if (!part->ComputeLayout(c))
            continue;
        for (const Pt3D& q : {c[0], c[3]}) {
            const double t = (q - a).Dot(along) / length2;
            lo = any ? std::min(lo, t) : t;
            hi = any ? std::max(hi, t) : t;
            any = true;
        }
    }
    if (!any)
        return false;
    bar[0] = a + along * lo;
    bar[1] = a + along * hi;
    return true;
}

bool DimenClass::GetPlacedTextOrigin(Pt3D* origin) {
    TextClass* main = parts_[kDimPartMain].get();
    Pt3D box[5];
    if (!origin || !main || !main->HasPts() || !GetTextBoxExtents(0, box))
        return false;
    const ActiveView& view = Doc_ActiveView();
    const Pt3D zero = view.ViewToWorld(Pt3D(0, 0, 0));
    Pt3D u = view.ViewToWorld(Pt3D(1, 0, 0)) - zero;
    Pt3D v = view.ViewToWorld(Pt3D(0, 1, 0)) - zero;
    const double nu = std::sqrt(u.Dot(u)), nv = std::sqrt(v.Dot(v));
    if (!(nu > 1e-12) || !(nv > 1e-12))
        return false;
    u = u * (1.0 / nu);
    v = v * (1.0 / nv);
    // Across the screen the texts' box is centred on the middle of the dimension line (its two
    // tips); up the screen the main text's first point sits on that middle. For texts that
    // read across the screen this is the middle less half the box's width.
    const Pt3D middle = PositionLerp(0.5, DimLinePts[0], DimLinePts[3]);
    const Pt3D centre = PositionLerp(0.5, box[0], box[2]);
    const Pt3D first = main->RefPts(0);
    *origin = first + u * (middle - centre).Dot(u) + v * (middle - first).Dot(v);
    return true;
}

int16_t DimenClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter || !pickBox || !hit)
        return 0;
    bool hitNow = HitList_PointsInBox(this, filter, pickBox, hit) != 0;
    if (!hitNow && IsSectionKind(Kind()))
        hitNow = HitTest_PolyParts(this, filter, pickBox, hit) != 0;
    if (!hitNow)
        hitNow = HitTest_Segments(this, filter, pickBox, hit) != 0;
    if (!hitNow)
        hitNow = HitTest_Normals(this, filter, pickBox, hit) != 0;
    // The angular dimension's first dimension-line point holds its arc's counts, not a point.
    if (!hitNow && Kind() != kDimAngular) {
        // The construction segments: the dimension lines and the witness lines.
        for (int i = 0; i <= 2; i += 2) {
            const Pt3D* pairs[2] = {DimLinePts, WitnessPts};
            for (const Pt3D* p : pairs) {
                double t = 0;
                if (!HitTest_SegmentInBox(p[i], p[i + 1], pickBox, &t))
                    continue;
                const Pt3D at(p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t,
                              p[i].z + (p[i + 1].z - p[i].z) * t);
                if (HitList_Add(hit, this, -1, &at, nullptr, 2))
                    hitNow = true;
            }
        }
    }
    if (!hitNow && Pts && NumDefPts > 0) {
        Pt3D box[5];
        if (GetTextBoxExtents(0, box)) {
            const ActiveView& view = Doc_ActiveView();
            double cx = 0, cy = 0;
            view.ViewToPixelF((pickBox[0] + pickBox[2]) / 2, (pickBox[1] + pickBox[3]) / 2, &cx, &cy);
            double px[4], py[4];
            bool finite = true;
            for (int i = 0; i < 4; ++i) {
                view.WorldToPixelF(box[i], &px[i], &py[i]);
                finite = finite && std::isfinite(px[i]) && std::isfinite(py[i]);
            }
            hitNow = finite && InsidePolygon(cx, cy, px, py, 4);
        }
    }
    if (!hitNow)
        return 0;
    // The record names the whole dimension: index 0, or for three defining points the third.
    hit->entity = this;
    if (hit->indexCapacity < 1 && !SelHit_GrowIndices(hit, 1))
        return 1;
    const bool three = NumDefPts == 3 && Pts;
    hit->indices[0] = three ? 2 : 0;
    hit->indexCount = 1;
    if (three)
        hit->points[0] = Pts[2];
    hit->kind = 3;
    return 1;
}
