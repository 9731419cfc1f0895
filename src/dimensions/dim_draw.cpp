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

namespace {

// Whether the point lies inside the closed polygon of n points (crossing count).
bool InsidePolygon(double x, double y, const double* px, const double* py, int n) {
    // Flips at each edge crossed by a ray from the point towards +x. For the unit square and the
    // point (0.5, 0.5) only the edge at x = 1 lies ahead, so one flip leaves it true; from (2,
    // 0.5) there is none.
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // The first test lets through only edges whose ends lie on different sides of y, so the
        // division below it never meets a zero height.
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    }
    return inside;
}

}  // namespace

// Later steps depend on the mode as changed at the start, not as passed in.
void DimenClass::DrawGeometry(int16_t mode) {
    if ((!DPts || NumDPts <= 0))
        Regenerate(900);
    // Any referenced point forces mode 10, so even a call with mode 2 then draws the texts and the
    // selection marks.
    if ((Header.highlight && mode == 1) || NumRefs > 0)
        mode = 10;
    SetEntityColor(this, mode, nullptr);
    DrawOut().SetLineWidth(1);
    // Cleared before Changed() is called, so the request is handled once and not again at the next
    // draw.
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
    // These kinds draw no geometry of their own here; their texts and marks still follow below.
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

// Each part is processed even after one has answered yes, since the result only records whether
// any of them made something.
int16_t DimenClass::Tessellate(int16_t mode, int32_t a, int32_t b) {
    int16_t made = 0;
    for (auto& part : parts_)
        if (part && part->Tessellate(mode, a, b))
            made = 1;
    return made;
}

void DimenClass::DrawComponents(int16_t mode) {
    // The parts draw in their own pen, so the target's colour is put back for whatever is drawn
    // after them.
    const RGB8 saved = DrawOut().Color();
    for (auto& part : parts_) {
        if (!part)
            continue;
        // Layer and colour are written into the part at each draw, so a change made to the
        // dimension reaches its texts without a separate update. Clearing bit 0x01 keeps the parts
        // from showing point marks; the dimension draws its own.
        part->Header.layer = Header.layer;
        part->Header.lineStyle.SetColor(Header.lineStyle.GetColor());
        part->Header.displayFlags &= static_cast<uint8_t>(~0x01);
        part->DrawGeometry(mode);
    }
    DrawOut().SetColor(saved);
}

// Tries the most exact targets first and goes on to the next kind only while nothing is hit:
// points, section parts, segments, normals, construction lines, and last the text box.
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
            // Both arrays hold two segments as point pairs 0-1 and 2-3, hence the step of 2.
            const Pt3D* pairs[2] = {DimLinePts, WitnessPts};
            for (const Pt3D* p : pairs) {
                double t = 0;
                if (!HitTest_SegmentInBox(p[i], p[i + 1], pickBox, &t))
                    continue;
                // The hit point lies at fraction t along the segment: from x = 2 to x = 6 with t =
                // 0.25 it is x = 3.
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
            // The middle of the pick box and the text box's corners are compared in pixels,
            // because one comes in view coordinates and the other in world coordinates.
            double cx = 0, cy = 0;
            view.ViewToPixelF((pickBox[0] + pickBox[2]) / 2, (pickBox[1] + pickBox[3]) / 2, &cx, &cy);
            double px[4], py[4];
            bool finite = true;
            for (int i = 0; i < 4; ++i) {
                view.WorldToPixelF(box[i], &px[i], &py[i]);
                // A corner that does not project to a finite pixel rules out the text hit, as the
                // crossing count would mean nothing.
                finite = finite && std::isfinite(px[i]) && std::isfinite(py[i]);
            }
            hitNow = finite && InsidePolygon(cx, cy, px, py, 4);
        }
    }
    if (!hitNow)
        return 0;
    // The record names the whole dimension: index 0, or for three defining points the third.
    hit->entity = this;
    // If no room can be made, the hit still counts and names the entity, but its indices are not
    // written.
    if (hit->indexCapacity < 1 && !SelHit_GrowIndices(hit, 1))
        return 1;
    // Whatever part was hit, the result is replaced by one index. With three defining points it is
    // the third, which for a detail label is the label's origin, the point its Transform treats as
    // a label drag.
    const bool three = NumDefPts == 3 && Pts;
    hit->indices[0] = three ? 2 : 0;
    hit->indexCount = 1;
    if (three)
        hit->points[0] = Pts[2];
    hit->kind = 3;
    return 1;
}
