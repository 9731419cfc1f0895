// Light symbols: the wire shapes lights show in the views, sized by the current view so that
// they keep their size on screen, their extents and their picks.
#include "renderdata/light_symbols.h"

#include <algorithm>
#include <cmath>

#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/hit_tests.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "facets/facet_cache.h"
#include "math/dpt3d.h"
#include "math/frames.h"
#include "renderdata/light_facets.h"

namespace {

// Turns a light into polylines, arrows and point marks, and uses that one list for several ends.
// LIGHT_SymbolLines builds it, DrawGeometry paints it, and GetExtents boxes it for kinds other
// than area lights, whose box comes from the face vertices. HitTest tries the light's points
// first, then a square around the symbol or, for line and area lights, the box from GetExtents.
// Sizes derive from the width of the active view's window, so a list suits only the view that was
// active when it was built, and it is built anew on each call.
constexpr double kDegree = 0.017453292519943295;

double SafeTan(double angle) { return std::fabs(angle) < 1e-14 ? 0.0 : std::tan(angle); }

// Thirteen points 30 degrees apart around the centre in the plane of the normal, the last
// equal to the first.
std::vector<Pt3D> Circle(const Pt3D& centre, double radius, const Pt3D& normal) {
    Pt3D x, y;
    // A direction of no length gives no plane, so the z axis stands in and coincident points still
    // produce a circle.
    Pt3D n = normal;
    if (n.Length() < 1e-14)
        n = Pt3D(0, 0, 1);
    MakeFrameFromNormal(n, &x, &y);
    std::vector<Pt3D> points(13);
    for (int k = 0; k < 12; ++k) {
        // Point k lies at k times 30 degrees, so k and k + 6 face each other and steps of 3 give
        // quarter turns; the symbols below rely on both.
        const double a = k * 30.0 * kDegree;
        points[k] = centre + x * (radius * std::cos(a)) + y * (radius * std::sin(a));
    }
    // Copied rather than computed at 360 degrees, so rounding cannot leave a gap in the outline.
    points[12] = points[0];
    return points;
}

// The point at the given length from the centre in the direction of p, whatever the distance of p
// itself.
Pt3D RayTo(const Pt3D& centre, const Pt3D& p, double length) { return centre + Pt3DScaleToLength(p - centre, length); }

// Appends to a list it does not own, which must outlive it. A mark is an entry with a single
// point, so readers of the list must test the flag before treating an entry as a polyline.
struct Builder {
    std::vector<LightSymbolLine>* out;
    void Line(const Pt3D& a, const Pt3D& b, bool arrow) { out->push_back({{a, b}, arrow, false}); }
    void Poly(std::vector<Pt3D> points) { out->push_back({std::move(points), false, false}); }
    void Mark(const Pt3D& p) { out->push_back({{p}, false, true}); }
};

}  // namespace

// One fortieth of the window's width: a view 400 units wide gives 10.
double LightClass::SymbolUnit() {
    Pt3D min, max;
    Doc_ActiveView().ViewWindow(&min, &max);
    return 0.025 * std::fabs(max.x - min.x);
}

// Keeps the direction and replaces the length: fraction 0.05 in a view 400 wide gives a vector of
// length 20. A vector without length has no direction to keep and comes back unchanged.
Pt3D LightClass::ScaleToView(const Pt3D& vector, double fraction) {
    if (vector.Length() < 1e-14)
        return vector;
    Pt3D min, max;
    Doc_ActiveView().ViewWindow(&min, &max);
    return Pt3DScaleToLength(vector, fraction * std::fabs(max.x - min.x));
}

// A light with too few points for its kind, or of a kind without a case here, gives an empty list.
std::vector<LightSymbolLine> LIGHT_SymbolLines(const LightClass& light) {
    std::vector<LightSymbolLine> lines;
    Builder b{&lines};
    const double s = LightClass::SymbolUnit();
    const int32_t n = light.HasPts() ? light.GetNumPts() : 0;
    // AccessPts cannot be called on a const light; the points are only read here.
    const Pt3D* pts = n > 0 ? const_cast<LightClass&>(light).AccessPts(-99) : nullptr;
    const bool showPoints = (light.Header.displayFlags & 1) != 0;
    const auto markPoints = [&] {
        for (int32_t i = 0; i < n; ++i)
            b.Mark(pts[i]);
    };
    switch (light.Kind()) {
    case LIGHT_POINT: {
        if (n < 1)
            break;
        const Pt3D p = pts[0];
        const auto a = Circle(p, s, Pt3D(1, 0, 0));
        // Opposite circle points pushed out to 2.5 units give an axis 5 units long through the
        // centre. This circle supplies two axes and the next one the third.
        b.Line(RayTo(p, a[0], 2.5 * s), RayTo(p, a[6], 2.5 * s), true);
        b.Line(RayTo(p, a[3], 2.5 * s), RayTo(p, a[9], 2.5 * s), true);
        b.Poly(a);
        const auto c = Circle(p, s, Pt3D(0, 1, 0));
        b.Line(RayTo(p, c[0], 2.5 * s), RayTo(p, c[6], 2.5 * s), true);
        b.Poly(c);
        b.Poly(Circle(p, s, Pt3D(0, 0, 1)));
        if (showPoints)
            b.Mark(p);
        break;
    }
    case LIGHT_SPOT: {
        if (n < 2)
            break;
        const Pt3D p = pts[0], t = pts[1];
        const Pt3D d = light.GetDirection();
        // The cone is 2 units long by default; with the points shown it reaches as far as the
        // second point.
        double L = 2 * s;
        if (showPoints) {
            L = (t - p).Length();
            b.Line(p, t, false);
            markPoints();
        }
        const Pt3D base = p + Pt3DScaleToLength(d, L);
        const LightData& data = light.Data();
        // Cone angles are full angles in degrees, halved for the radius, and coneDelta comes off
        // both sides. An angle of 60 with a delta of 5 gives half angles of 30 outside and 25
        // inside, so at length 20 the radii are about 11.5 and 9.3. With a delta near 0 the
        // circles would coincide, so the inner one is left out.
        if (data.coneDelta > 0.0001)
            b.Poly(Circle(base, L * SafeTan((data.coneAngle - 2 * data.coneDelta) / 2 * kDegree), d));
        const auto o = Circle(base, L * SafeTan(data.coneAngle / 2 * kDegree), d);
        b.Line(p, p + d * (3.5 * s), true);
        // All 12 sides of the cone when the points are shown, otherwise 4.
        for (int k = 0; k < 12; k += showPoints ? 1 : 3)
            b.Line(p, o[k], false);
        b.Poly(o);
        break;
    }
    case LIGHT_DISTANT: {
        if (n < 1)
            break;
        const Pt3D p = pts[0];
        const Pt3D d = light.GetDirection();
        const auto a = Circle(p, s, d);
        // A second circle 2 units along the direction makes a cylinder with four sides; the arrow
        // of 3.5 units sticks out beyond it.
        const auto c = Circle(p + d * (2 * s), s, d);
        b.Line(p, p + d * (3.5 * s), true);
        for (int k = 0; k < 12; k += 3)
            b.Line(a[k], c[k], false);
        b.Poly(a);
        b.Poly(c);
        if (showPoints && n >= 2) {
            b.Line(p, pts[1], false);
            markPoints();
        }
        break;
    }
    case LIGHT_LINE: {
        if (n < 2)
            break;
        Pt3D min, max;
        Doc_ActiveView().ViewWindow(&min, &max);
        // The length is held between 5 and 100 and taken as thousandths of the view width, so the
        // radius stays between 0.5 and 10 percent of it. A length of 30 in a view 400 wide gives
        // 12.
        const double r = std::clamp(light.GetLength(), 5.0, 100.0) / 1000.0 * std::fabs(max.x - min.x);
        // Four arrows pointing straight out from the circle, each 5 percent of the view width
        // long.
        const auto arrows = [&](const std::vector<Pt3D>& circle, const Pt3D& centre) {
            for (int k = 0; k < 12; k += 3)
                b.Line(circle[k], circle[k] + LightClass::ScaleToView(circle[k] - centre, 0.05), true);
        };
        const auto a = Circle(pts[0], r, pts[1] - pts[0]);
        b.Poly(a);
        arrows(a, pts[0]);
        std::vector<Pt3D> last;
        for (int32_t i = 0; i + 1 < n; ++i) {
            // The end circle is turned to the next segment, which makes it equal to that segment's
            // start circle, so the sides meet at the bend. With 3 points, segment 0 ends square to
            // segment 1; segment 1 has no successor and uses its own direction.
            const Pt3D d = i + 2 < n ? pts[i + 2] - pts[i + 1] : pts[i + 1] - pts[i];
            const auto ai = Circle(pts[i], r, pts[i + 1] - pts[i]);
            last = Circle(pts[i + 1], r, d);
            for (int k = 0; k < 12; k += 3)
                b.Line(ai[k], last[k], false);
        }
        // Never empty, as at least two points mean at least one pass of the loop. The circles at
        // inner points guide the sides but are not drawn.
        b.Poly(last);
        const auto e = Circle(pts[n - 1], r, pts[n - 1] - pts[n - 2]);
        arrows(e, pts[n - 1]);
        if (showPoints && n <= 2)
            markPoints();
        break;
    }
    case LIGHT_AREA: {
        const FaceListClass* faces = light.FaceList();
        for (int32_t f = 0; faces && f < faces->GetFaceCount(); ++f) {
            const FaceRecord* face = faces->GetRecordAt(f);
            const DPt3D* v = face ? face->Vertices() : nullptr;
            const DPt3D* nn = face ? face->Normals() : nullptr;
            const FacetView facets = face ? face->Facets() : FacetView();
            const int32_t count = face ? face->FacetCount() : 0;
            for (int32_t i = 0; facets && v && nn && i < count; ++i) {
                const FacetRec r = facets[i];
                // A facet whose indices leave the face is not drawn.
                if (!LIGHT_FacetUsable(*face, r))
                    continue;
                // A rectangle is kept as the triangles (a, b, c) and (c, d, a): its outline is
                // drawn round the four corners, without the diagonal.
                int32_t index[4] = {r.vertex[0], r.vertex[1], r.vertex[2], -1};
                int32_t corners = 3;
                if (i + 1 < count) {
                    const FacetRec next = facets[i + 1];
                    // Only the directly following facet can complete a rectangle. For (0, 1, 2)
                    // and (2, 3, 0) the fourth corner is 3, the outline runs 0, 1, 2, 3, and the
                    // extra step of i keeps the second triangle from being drawn again.
                    if (next.vertex[0] == r.vertex[2] && next.vertex[2] == r.vertex[0] &&
                        LIGHT_FacetUsable(*face, next)) {
                        index[3] = next.vertex[1];
                        corners = 4;
                        ++i;
                    }
                }
                Pt3D c[4];
                for (int32_t k = 0; k < corners; ++k) {
                    c[k] = Pt3D(&v[index[k]]);
                    // The normal is looked up by vertex index, not by the facet's normal index;
                    // this counts on the one normal per vertex that the merge provides.
                    b.Line(c[k], c[k] + LightClass::ScaleToView(Pt3D(&nn[index[k]]), 0.05), true);
                }
                for (int32_t k = 0; k < corners; ++k)
                    b.Line(c[k], c[(k + 1) % corners], false);
            }
        }
        break;
    }
    default: break;
    }
    return lines;
}

void LightClass::DrawGeometry(int16_t mode) {
    // Paired with the call with 0 at the end; a return added in between would skip the restore.
    SaveRestoreClipPlanes(1);
    DisableClipPlanes();
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    const double s = SymbolUnit();
    dsLineFont arrowPen;
    // The lines of a point light run through its centre, so both ends get the same arrow value;
    // other kinds start with a different one.
    arrowPen.SetArrowStart(Kind() == LIGHT_POINT ? 1 : 4);
    arrowPen.SetArrowEnd(1);
    arrowPen.SetArrowStartFlag(1);
    arrowPen.SetArrowEndFlag(1);
    arrowPen.SetArrowLength(static_cast<float>(s));
    arrowPen.SetArrowWidth(static_cast<float>(s / 2));
    // Must come before the pen takes its colour, which is read back from the draw target.
    SetEntityColor(this, mode, nullptr);
    arrowPen.SetColor(DrawOut().Color());
    if (Kind() == LIGHT_AREA) {
        // The curves taken from the source show the shape of the emitting surface.
        for (int index : {1, 0, 2}) {
            if (!curves_[index])
                continue;
            for (auto& curve : *curves_[index]) {
                // The curve takes over the light's highlight, layer and line scale before it is
                // drawn, so that it looks like part of the light.
                curve->Header.highlight = Header.highlight;
                curve->Header.displayFlags = 0;
                curve->Header.layer = Header.layer;
                curve->Header.lineStyle.SetScale(Header.lineStyle.GetScale());
                curve->DPtsMode = 1;
                if (curve->DPts && curve->NumDPts > 1) {
                    std::vector<Pt3D> points;
                    for (int32_t i = 0; i < curve->NumDPts; ++i)
                        points.emplace_back(&curve->DPts[i]);
                    DrawOut().Polyline(static_cast<int32_t>(points.size()), points.data(), nullptr, 2);
                }
            }
        }
    }
    for (const LightSymbolLine& line : LIGHT_SymbolLines(*this)) {
        if (line.mark)
            DrawOut().PointSymbol(line.points[0], 2);
        else
            DrawOut().Polyline(static_cast<int32_t>(line.points.size()), line.points.data(),
                               line.arrow ? &arrowPen : nullptr, 2);
    }
    if (Select_MarksSwitch() == 0 && (mode == DRAW_HIGHLIGHT || mode == -DRAW_HIGHLIGHT))
        DrawOut().SelectionMarks(this, mode);
    if (NumRefs > 0)
        DrawReferenceMarks(this, mode);
    SaveRestoreClipPlanes(0);
}

// Leaves min and max untouched when there is nothing to measure, so callers should preset them, as
// HitTest does with an inverted box.
void LightClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max || Kind() == LIGHT_AMBIENT)
        return;
    std::vector<Pt3D> points;
    if (Kind() == LIGHT_AREA) {
        if (!faces_)
            return;
        for (int32_t f = 0; f < faces_->GetFaceCount(); ++f) {
            // Only the vertices count; the normal arrows, whose length depends on the view, do not
            // widen the box.
            const DPt3D* v = faces_->GetVerticesAt(f);
            for (int32_t i = 0; v && i < faces_->GetVertexCountAt(f); ++i)
                points.emplace_back(&v[i]);
        }
    } else {
        for (const LightSymbolLine& line : LIGHT_SymbolLines(*this))
            if (!line.mark)
                points.insert(points.end(), line.points.begin(), line.points.end());
    }
    if (points.empty())
        return;
    *min = Pt3D(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    *max = Pt3D(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    // Each point is taken by value because the projection for mode 4 works in place. The box
    // starts inverted, so the first point sets all six limits.
    for (Pt3D p : points) {
        if (mode == 4)
            Doc_ActiveView().DrawProjectPoints(1, &p);
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        min->z = std::min(min->z, p.z);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        max->z = std::max(max->z, p.z);
    }
}

int16_t LightClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (Kind() == LIGHT_AMBIENT || !pickBox || !Pts || NumDefPts < 1)
        return 0;
    const uint8_t kind = Kind();
    const bool showPoints = (Header.displayFlags & 1) != 0;
    const int32_t saved = NumDefPts;
    // The point count is lowered for a moment to limit which points the pick test sees: a spot
    // with hidden points offers only its first. With 0 the test is skipped, while a line light of
    // two points offers both.
    if (kind == LIGHT_DISTANT || kind == LIGHT_POINT || kind == LIGHT_SPOT)
        NumDefPts = std::min<int32_t>(saved, showPoints ? 2 : 1);
    else if (kind == LIGHT_AREA || (kind == LIGHT_LINE && saved > 2))
        NumDefPts = 0;
    const int16_t base = NumDefPts > 0 ? HitList_PointsInBox(this, filter, pickBox, hit) : 0;
    // Must be restored before any return, or the light would lose its points.
    NumDefPts = saved;
    if (base)
        return 1;
    bool found = false;
    if (kind == LIGHT_DISTANT || kind == LIGHT_POINT || kind == LIGHT_SPOT) {
        const double s = SymbolUnit();
        // The target is a square of half side s around a point one unit along the direction. With
        // s = 10 and the projected point at (100, 50) it spans x 90 to 110 and y 40 to 60, and any
        // overlap with the pick box counts.
        Pt3D q = Pts[0] + GetDirection() * s;
        Doc_ActiveView().DrawProjectPoints(1, &q);
        found = pickBox[0] <= q.x + s && pickBox[2] >= q.x - s && pickBox[1] <= q.y + s &&
                pickBox[3] >= q.y - s;
    } else if (kind == LIGHT_LINE || (kind == LIGHT_AREA && faces_)) {
        Pt3D min(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX), max(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
        GetExtents(4, &min, &max);
        // The first comparison refuses the box that is still inverted because GetExtents found no
        // points.
        found = min.x <= max.x && pickBox[2] >= min.x && pickBox[0] <= max.x && pickBox[3] >= min.y &&
                pickBox[1] <= max.y;
    }
    if (!found)
        return 0;
    // The hit record is optional; without one the caller just gets the answer.
    if (hit) {
        HitList_Add(hit, this, 0, &Pts[0], nullptr, 2);
        hit->entity = this;
        hit->kind = 2;
    }
    return 1;
}
