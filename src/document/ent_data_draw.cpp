// The base drawing of entities: visibility, bounds cache and screen rectangle, pick tests,
// point and reference marks, colour and pen width for a drawing mode, invalidation, display
// segments by quality and the clip-plane table.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/detached_work.h"
#include "document/active_view.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"
#include "prefs/display_prefs_group.h"
#include "document/selection/select_set.h"
#include "document/document.h"
#include "document/draw_target.h"

namespace {

// Longest polyline drawn in one piece; longer display polylines are drawn segment by segment.
constexpr int32_t kMaxDrawPoints = 4000;

qenColorPrefsGroup* ColorPrefs() { return gPrefsStore ? gPrefsStore->ColorGroup() : nullptr; }

// The box starts inside out, so the first point given to Extend replaces both corners: min(1e12,
// 5) and max(-1e12, 5) both give 5.
void SetEmpty(Pt3D* min, Pt3D* max) {
    min->Set(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    max->Set(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
}

// Only the x of the minimum is looked at. The exact comparison holds because the sentinel is
// stored as a constant and not computed.
bool IsEmpty(const Pt3D& min) { return std::fabs(min.x) == ENT_EMPTY_BOX; }

// The point is taken by value because mode 4 projects it in place; the entity's own point stays in
// model coordinates.
void Extend(Pt3D p, int16_t mode, Pt3D* min, Pt3D* max) {
    if (mode == 4)
        Doc_ActiveView().DrawProjectPoints(1, &p);
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

int16_t ActiveWindow() { return DrawOut().ActiveWindow(); }

// Whole pixels of a line style's weight for drawing: a positive weight truncated (at least 1);
// 0 or less, one pixel on paper output or while the view moves, else the size in model units.
int16_t WeightPixels(float weight) {
    // A weight of 0.4 truncates to 0 and is raised to 1, and 2.9 gives 2. The upper limit of 32000
    // keeps the result within 16 bits.
    if (weight > 0.0f) {
        const auto w = static_cast<int32_t>(weight);
        return static_cast<int16_t>(std::clamp<int32_t>(w, 1, 32000));
    }
    if (DrawOut().Printing() || DrawOut().InMotion())
        return 1;
    return Doc_ActiveView().TextPixelSize(weight);
}

// The table of the clip planes that were on at the last save.
bool gSavedClipPlanes[64];

} // namespace

int16_t CurrentDisplayMode() { return DrawOut().DisplayMode(); }

// In the other display modes Draw turns some types into an invalidation, erasing uses a wider pen,
// and InvalidateEntityRect gives up the entity's rectangle for the whole view.
bool DisplayModeDrawsDirectly() {
    const int16_t mode = CurrentDisplayMode();
    return mode == 1 || mode == 12;
}

// ---- visibility and bounds ----------------------------------------------------------------------

int16_t EntData::IsDisplayable() {
    if (Header.shown == 0 || Header.deleted != 0 || Header.consumed != 0)
        return 0;
    // Without a layer table no entity is hidden by its layer.
    if (DocLayers() && !DocLayers()->IsVisible(static_cast<uint16_t>(Header.layer)))
        return 0;
    return 1;
}

// Only widens the box it is given, so the caller must set it empty first. An entity without points
// leaves the sentinel in place, which UpdateExtents then recognises with IsEmpty.
void EntData::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    const bool hasDisplay = DPts && NumDPts > 0;
    // When display points exist, the defining points count only if bit 1 of the display flags is
    // set, the same bit that makes DrawGeometry mark them. Without display points they are the
    // only source of the bounds.
    if (((Header.displayFlags & 1) || !hasDisplay) && Pts)
        for (int32_t i = 0; i < NumDefPts; ++i)
            Extend(Pts[i], mode, min, max);
    if (hasDisplay)
        for (int32_t i = 0; i < NumDPts; ++i)
            Extend(Pt3D(&DPts[i]), mode, min, max);
}

// Bits 1 and 2 recompute the model box, and bits 1, 2 and 4 the view box; the screen rectangle is
// mapped again on every call. So 4 suits a changed view with unchanged geometry, and 17 rebuilds
// everything through its bit 1.
void EntData::UpdateExtents(int16_t flags) {
    if (!Extents) {
        Extents = new (std::nothrow) ExtentsCache();
        if (!Extents)
            return;
        SetEmpty(&Extents->modelMin, &Extents->modelMax);
        SetEmpty(&Extents->viewMin, &Extents->viewMax);
        // A new cache has nothing worth keeping, so a caller who asked only for the view or the
        // screen part gets the model box too.
        flags = 17;
    }
    // GetExtents is virtual and may rebuild the entity (a solid without a body regenerates it),
    // which replaces the cache: work on a copy and store it in the cache the entity holds after.
    ExtentsCache c = *Extents;
    // A model box that is still empty is tried again whatever the flags, so an entity that gained
    // its points later gets its bounds.
    if ((flags & 3) || IsEmpty(c.modelMin)) {
        SetEmpty(&c.modelMin, &c.modelMax);
        GetExtents(2, &c.modelMin, &c.modelMax);
        // Detached work's entities are not the document's yet: its extents change when they are
        // added.
        if (gDocument && !InDetachedWork())
            gDocument->extentsDirty = 1;
    }
    if (flags & 7) {
        if (IsEmpty(c.modelMin))
            SetEmpty(&c.viewMin, &c.viewMax);
        else
            Doc_ActiveView().DrawBox3D(c.modelMin, c.modelMax, &c.viewMin, &c.viewMax);
    }
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Doc_ActiveView().ViewToPixel(c.viewMin.x, c.viewMin.y, &x1, &y1);
    Doc_ActiveView().ViewToPixel(c.viewMax.x, c.viewMax.y, &x2, &y2);
    // The mapping to pixels may swap the corners, for instance when pixel rows count downwards.
    // Sorting them gives left <= right and top <= bottom, which InScreenBox relies on.
    c.screenLeft = std::min(x1, x2);
    c.screenRight = std::max(x1, x2);
    c.screenTop = std::min(y1, y2);
    c.screenBottom = std::max(y1, y2);
    // GetExtents may have removed the cache that was there at the start. If the new one can't be
    // allocated the entity stays without bounds, which is why users of Extents test it again.
    if (!Extents) {
        Extents = new (std::nothrow) ExtentsCache();
        if (!Extents)
            return;
    }
    *Extents = c;
}

namespace {
// One flag for each thread, so a scope opened in one thread does not change how another refreshes
// its bounds.
thread_local bool tExtentsOnFirstNeed = false;
}  // namespace

// Keeping the earlier value lets scopes nest: the end of an inner one leaves the mode on while the
// outer one lives.
ExtentsOnFirstNeed::ExtentsOnFirstNeed() : before_(tExtentsOnFirstNeed) {
    tExtentsOnFirstNeed = true;
}

ExtentsOnFirstNeed::~ExtentsOnFirstNeed() { tExtentsOnFirstNeed = before_; }

bool ExtentsOnFirstNeed::Active() { return tExtentsOnFirstNeed; }

// Inside an ExtentsOnFirstNeed scope an entity without a cache is left without one, and
// EnsureExtentsCache makes it when it is first asked for. An existing cache is refreshed in either
// case, since nothing else would show that it is out of date.
void RefreshExtentsOf(EntData* entity) {
    if (entity && (entity->Extents || !tExtentsOnFirstNeed))
        entity->UpdateExtents(17);
}

// Makes a missing cache but does not refresh an existing one. False means a null entity or a
// failed allocation, and Extents must not be used then.
bool EnsureExtentsCache(EntData* entity) {
    if (!entity)
        return false;
    if (!entity->Extents)
        entity->UpdateExtents(17);
    return entity->Extents != nullptr;
}

int16_t EntData::InScreenBox(int16_t x, int16_t y, int16_t size) {
    if (!EnsureExtentsCache(this))
        return 0;
    // The size is the full width of the pick square, and the edges count as inside. With a
    // rectangle from 100 to 140 and size 6, x passes from 97 to 143; an odd size such as 5 is
    // halved to 2.
    const int32_t half = size / 2;
    const ExtentsCache& c = *Extents;
    return x >= c.screenLeft - half && x <= c.screenRight + half && y >= c.screenTop - half &&
                   y <= c.screenBottom + half
               ? 1
               : 0;
}

int16_t EntData::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter)
        return 0;
    // An entity without display points is tested by its points even when the filter does not ask
    // for vertices. Points come before segments, so a hit on a point ends the test.
    if (filter->pickVertices || !DPts || NumDPts <= 0)
        if (HitList_PointsInBox(this, filter, pickBox, hit))
            return 1;
    if (filter->pickSegments)
        return HitTest_PolyParts(this, filter, pickBox, hit);
    return 0;
}

// ---- marks --------------------------------------------------------------------------------------

void EntData::DrawPointMarks(int16_t mode, int16_t style) {
    // Modes 2 and 4 mark every defining point; modes 1 and 3 mark the single point whose index is
    // in the header's linkCount, and mode 3 replaces the given style by symbol 2.
    if (mode == 2 || mode == 4) {
        for (int32_t i = 0; i < NumDefPts && Pts; ++i)
            DrawOut().PointSymbol(Pts[i], style);
    } else if ((mode == 1 || mode == 3) && DocEntities()) {
        Pt3D p;
        GetPts(&p, Header.linkCount);
        DrawOut().PointSymbol(p, mode == 3 ? 2 : style);
    }
}

void EntData::DrawReferenceMarks(EntData* entity, int16_t mode) {
    // The role of the first reference decides for the whole list; the roles of the others are not
    // looked at.
    if (!entity || entity->NumRefs <= 0 || !entity->Refs || entity->Refs[0].role != 1)
        return;
    const bool draw = mode == 1 || mode == 2 || mode == -2 || mode == 10;
    if (draw) {
        if (const qenSelectPrefsGroup* select = PREFS_GetSelectGroup())
            DrawOut().SetColor(select->GetSelectColor());
    }
    for (int32_t i = 0; i < entity->NumRefs; ++i) {
        const int32_t k = entity->Refs[i].index;
        // References are bare indices, so one that no longer fits the point array is skipped and
        // the rest are still handled.
        if (k < 0 || k >= entity->NumDefPts || !entity->Pts)
            continue;
        if (draw) {
            DrawOut().PointSymbol(entity->Pts[k], 10);
        } else {
            // Outside the drawing modes nothing is painted: a square reaching 4 pixels to each
            // side of the mark is invalidated. The projection works in place, hence the copy.
            Pt3D v = entity->Pts[k];
            Doc_ActiveView().DrawProjectPoints(1, &v);
            int16_t px = 0, py = 0;
            Doc_ActiveView().ViewToPixel(v.x, v.y, &px, &py);
            DrawOut().Invalidate(ActiveWindow(), static_cast<int16_t>(px - 4),
                                 static_cast<int16_t>(py - 4), static_cast<int16_t>(px + 4),
                                 static_cast<int16_t>(py + 4));
        }
    }
}

// ---- colour and pen -----------------------------------------------------------------------------

namespace {
// Compared by address only and not owned. There is one slot, so an override for a second entity
// replaces that of the first.
const EntData* gOverrideEntity = nullptr;
RGB8 gOverrideColour;
}  // namespace

// A null entity or null colour ends the override. The colour is copied, so the caller's need not
// outlive the call.
void SetDisplayColourOverride(const EntData* entity, const RGB8* colour) {
    gOverrideEntity = entity && colour ? entity : nullptr;
    if (gOverrideEntity)
        gOverrideColour = *colour;
}

// The colour is written only when the answer is true, so callers can fill in their own default
// beforehand; a null colour just asks whether there is an override.
bool DisplayColourOverride(const EntData* entity, RGB8* colour) {
    if (!entity || entity != gOverrideEntity)
        return false;
    if (colour)
        *colour = gOverrideColour;
    return true;
}

void EntData::GetEffectivePen(RGB8* out) {
    // The order of precedence is the display override, then the layer's pen, then the entity's own
    // line style. The override test has already filled the result when it answers true.
    if (!out || DisplayColourOverride(this, out))
        return;
    const auto layer = static_cast<uint16_t>(Header.layer);
    if (DocLayers() && DocLayers()->UsesLayerPen(layer) && DocLayers()->GetLayerRGB(layer, out))
        return;
    *out = Header.lineStyle.GetColor();
}

float GetPenWeightValue(const EntData* entity, float def) {
    return entity ? entity->Header.lineStyle.GetWeight() : def;
}

void SetEntityPenWidth(EntData* entity, int16_t mode) {
    qenColorPrefsGroup* prefs = ColorPrefs();
    if (!entity || !prefs)
        return;
    // The kind reaches only outputs other than OpenGL, through SetPen; OpenGL drawing takes the
    // width alone.
    int16_t kind = 1;
    if (mode == 0 || mode == 4)
        kind = 0;
    else if (mode == 2 || mode == -2)
        kind = mode;
    int32_t width = WeightPixels(entity->Header.lineStyle.GetWeight());
    const qenSelectPrefsGroup* select = PREFS_GetSelectGroup();
    const int32_t extra = select ? select->GetSelectSize() : 1;
    // Modes 0 and 4 paint in the background colour and must cover a highlighted stroke. With
    // weight 3 and selection size 2 the widths are 3 normally, 5 highlighted and 9 for erasing; in
    // display modes 1 and 12 erasing keeps 3.
    if (mode == 10)
        width += extra;
    else if ((mode == 0 || mode == 4) && !DisplayModeDrawsDirectly())
        width += extra + 4;
    const auto w = static_cast<int16_t>(std::clamp<int32_t>(width, 1, 32000));
    if (DrawOut().GLDrawing())
        DrawOut().SetLineWidth(w);
    else
        DrawOut().SetPen(kind, w, 1);
}

void SetEntityEdgeColor(EntData* entity, int16_t mode) {
    const qenDisplayPrefsGroup* display = PREFS_GetDisplayGroup();
    if (!entity || mode != 1 || !display)
        return;
    RGB8 pen;
    entity->GetEffectivePen(&pen);
    RGB8 edge = pen;
    // The colour is changed only when the preferences give one that differs from the pen;
    // otherwise the colour set earlier stays in force.
    if (display->GetEntityColor(entity->IsType(0), pen, &edge) && edge.Differs(pen))
        DrawOut().SetColor(edge);
}

void SetEntityColor(EntData* entity, int16_t mode, const RGB8* colour) {
    qenColorPrefsGroup* prefs = ColorPrefs();
    if (!DocLayers() || !prefs || !entity)
        return;
    const auto layer = static_cast<uint16_t>(entity->GetLayer());
    // A colour passed in takes the place of the entity's own and shuts out the display override,
    // but in the normal modes a layer pen still replaces it. Only an override holds against the
    // layer pen.
    RGB8 c = colour ? *colour : entity->Header.lineStyle.GetColor();
    const bool overridden = !colour && DisplayColourOverride(entity, &c);
    SetEntityPenWidth(entity, mode);
    bool normal = false;
    switch (mode) {
    case 1: case 2: case -2: case 3: case -10: case 100:
        normal = true;
        break;
    case 0: case 4:
        c = *prefs->GetBackground();
        break;
    case 10:
        // With highlighting by colour the selection colour wins over override and layer pen.
        // Otherwise the entity keeps its usual colour and is told apart by the extra width from
        // SetEntityPenWidth.
        if (prefs->GetHighlightByColor())
            c = PREFS_GetSelectGroup() ? PREFS_GetSelectGroup()->GetSelectColor() : RGB8(255, 0, 0);
        else
            normal = true;
        break;
    default:
        break;
    }
    if (normal && !overridden && DocLayers()->UsesLayerPen(layer))
        DocLayers()->GetLayerRGB(layer, &c);
    // Paper output draws pure white as standard colour 0.
    if (DrawOut().Printing() && c.Equals(RGB8(255, 255, 255))) {
        DrawOut().SetStdColor(0);
        return;
    }
    DrawOut().SetColor(c);
}

void InvalidateEntityRect(EntData* entity) {
    if (!entity)
        return;
    if (!DisplayModeDrawsDirectly()) {
        if (EnsureExtentsCache(entity))
            DrawOut().Invalidate(ActiveWindow(), 0, 0, -1, -1);
        return;
    }
    // A body's display curve makes its bounds on first need.
    if (!entity->Extents && entity->GetCategory() == ENT_CATEGORY_CURVE)
        EnsureExtentsCache(entity);
    // An entity of another category that has no bounds yet is left alone here, without building
    // them.
    if (!entity->Extents)
        return;
    const dsLineFont& pen = entity->Header.lineStyle;
    const float weight = pen.GetWeight();
    int32_t w = 0;
    // Weights from 0 to 1 add nothing, as the margin below covers a line of one pixel. Negative
    // weights are sizes in model units and depend on the view's scale.
    if (weight > 1.0f)
        w = static_cast<int32_t>(weight);
    else if (weight < 0.0f)
        w = Doc_ActiveView().TextPixelSize(weight);
    // Arrowheads reach beyond the curve's bounds, so the rectangle grows by twice their length or
    // width when that exceeds the line width.
    if (pen.GetArrowStartFlag() || pen.GetArrowEndFlag()) {
        w = std::max<int32_t>(w, Doc_ActiveView().TextPixelSize(2.0 * pen.GetArrowLength()));
        w = std::max<int32_t>(w, Doc_ActiveView().TextPixelSize(2.0 * pen.GetArrowWidth()));
    }
    const ExtentsCache& c = *entity->Extents;
    int32_t left = c.screenLeft - w, right = c.screenRight + w;
    int32_t top = std::min(c.screenTop, c.screenBottom) - w;
    int32_t bottom = std::max(c.screenTop, c.screenBottom) + w;
    int32_t margin = (entity->Header.displayFlags & 1) ? 10 : 5;
    // Texts and dimensions get a further fifth of their height: 100 pixels high adds 20 to the
    // margin.
    if (entity->IsType(QEN_TEXT) || entity->IsType(QEN_DIMENSION))
        margin += (bottom - top) / 5;
    if (entity->Header.displayFlags & 6) {
        // The view's whole drawing rectangle.
        DrawOut().Invalidate(ActiveWindow(), 0, 0, -1, -1);
        return;
    }
    // The sums are made in 32 bits and limited before the cast, so a large entity can't wrap
    // around. A left edge at 100 with width 3 and margin 5 becomes 92.
    left = std::max(left - margin, 0);
    top = std::max(top - margin, 0);
    right = std::min(right + margin, 32767);
    bottom = std::min(bottom + margin, 32767);
    DrawOut().Invalidate(ActiveWindow(), static_cast<int16_t>(left), static_cast<int16_t>(top),
                         static_cast<int16_t>(right), static_cast<int16_t>(bottom));
}

// ---- drawing ------------------------------------------------------------------------------------

void EntData::Draw(int16_t mode) {
    Header.drawn = 1;
    if (!DisplayModeDrawsDirectly() && mode != DRAW_DIRECT) {
        const int32_t t = Header.typeCode;
        if (t == QEN_MESH || t == QEN_SOLID || t == QEN_ASURFACE || t == QEN_SYMBOL ||
            t == QEN_DRAWINGVIEW || mode == DRAW_INVALIDATE) {
            InvalidateEntityRect(this);
            return;
        }
    }
    // Changed only after the test above, which needs the original mode: DRAW_DIRECT passes by the
    // invalidation of solids and the like, then draws as normal.
    if (mode == DRAW_DIRECT)
        mode = DRAW_NORMAL;
    const uint8_t highlight = Header.highlight;
    // DrawGeometry turns a normal draw of a highlighted entity into a highlighted one. Clearing
    // the byte for the time of the call keeps an entity with references in its normal look, with
    // only the marks at the referenced points; it is put back below.
    if (NumRefs > 0)
        Header.highlight = 0;
    if (mode == DRAW_ERASE || mode == DRAW_INVALIDATE)
        InvalidateEntityRect(this);
    else
        DrawGeometry(mode);
    Header.highlight = highlight;
}

void EntData::DrawGeometry(int16_t mode) {
    if (mode == DRAW_ERASE_ALT)
        mode = DRAW_ERASE;
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    SetEntityColor(this, mode, nullptr);
    // Display points are made on the first draw. Points and lines are left out because they are
    // drawn from their defining points.
    if ((!DPts || NumDPts <= 0) && !IsType(QEN_POINT) && !IsType(QEN_LINE))
        Tessellate(2, 0, 0);

    const dsLineFont* pen = &Header.lineStyle;
    std::vector<Pt3D> buffer;
    Pt3D seg[2];
    if (DPts && NumDPts > 0) {
        if (DPtsMode == 2 || DPtsMode == 6) {
            // Each pair is a separate segment, so nothing joins point 1 to point 2; an odd point
            // at the end is ignored.
            for (int32_t i = 0; i + 1 < NumDPts; i += 2) {
                seg[0] = Pt3D(&DPts[i]);
                seg[1] = Pt3D(&DPts[i + 1]);
                DrawOut().Polyline(2, seg, pen, 2);
            }
        } else if (NumDPts < kMaxDrawPoints) {
            // OpenGL takes the floats themselves; other outputs a copy in doubles.
            if (DPtsMode == 1 && !DrawOut().FloatPolyline(NumDPts, DPts, pen)) {
                buffer.resize(static_cast<size_t>(NumDPts));
                for (int32_t i = 0; i < NumDPts; ++i)
                    buffer[static_cast<size_t>(i)] = Pt3D(&DPts[i]);
                DrawOut().Polyline(NumDPts, buffer.data(), pen, 2);
            }
        } else {
            // Neighbouring segments share a point, so n points give n - 1 pieces and the line
            // stays closed up.
            for (int32_t i = 0; i + 1 < NumDPts; ++i) {
                seg[0] = Pt3D(&DPts[i]);
                seg[1] = Pt3D(&DPts[i + 1]);
                DrawOut().Polyline(2, seg, pen, 2);
            }
        }
    } else if (Pts && NumDefPts > 0) {
        // Lines of subtype 2 hold independent segments, two points each; other entities are one
        // run through their points, drawn up to the first 4000.
        if (IsType(QEN_LINE) && IsSubType(2)) {
            for (int32_t i = 0; i + 1 < NumDefPts; i += 2)
                DrawOut().Polyline(2, &Pts[i], pen, 2);
        } else {
            const int32_t n = std::min(NumDefPts, kMaxDrawPoints);
            DrawOut().Polyline(n, Pts, pen, 2);
        }
    }
    if (Header.displayFlags & 1)
        DrawPointMarks(2, mode);
    // Highlighted entities show their selection marks while the marks switch is 0.
    if (Select_MarksSwitch() == 0 &&
        (mode == DRAW_HIGHLIGHT || mode == -DRAW_HIGHLIGHT || Header.highlight))
        DrawOut().SelectionMarks(this, mode);
    if (NumRefs > 0)
        DrawReferenceMarks(this, mode);
}

// ---- display segments and clip planes -----------------------------------------------------------

int16_t EntData::GetDisplaySegments() {
    // Columns: quality 4, 5, 3, 2, 1, 0.
    static const struct {
        int32_t type;
        int16_t seg[6];
    } kTable[] = {
        {QEN_SURFACE, {75, 40, 40, 20, 2, 10}},   {QEN_MESH, {70, 50, 50, 20, 1, 10}},
        {QEN_SOLID, {125, 75, 75, 30, 4, 10}},    {QEN_POLYGON, {80, 55, 55, 30, 15, 10}},
        {QEN_CONIC, {80, 55, 55, 30, 15, 10}},    {QEN_ELLIPSE, {80, 55, 55, 30, 15, 10}},
        {QEN_LINE, {2, 2, 2, 2, 2, 2}},           {QEN_CIRCLE, {100, 80, 80, 45, 10, 10}},
        {QEN_SPLINE, {300, 105, 105, 50, 2, 10}}, {QEN_ASURFACE, {125, 75, 75, 30, 2, 10}},
    };
    const uint8_t q = Header.displayQuality;
    // Qualities above 5 have no column. Like a type missing from the table they answer 0, so
    // callers must be ready for no segment count.
    if (q > 5)
        return 0;
    // Quality 4 is the finest and sits in the first column, ahead of 5. A solid gets 125 segments
    // at quality 4, 75 at 5 and 10 at 0.
    static const int kColumn[6] = {5, 4, 3, 2, 0, 1};  // quality -> column
    for (const auto& row : kTable)
        if (row.type == Header.typeCode)
            return row.seg[kColumn[q]];
    return 0;
}

// The table is shared by all entities and holds one level: a second save overwrites the first.
// Restoring only switches planes on, leaves the others as they are, and can be repeated because
// the table is kept.
void EntData::SaveRestoreClipPlanes(int16_t save) {
    const int16_t n = std::min<int16_t>(DrawOut().MaxClipPlanes(), 64);
    for (int16_t i = 0; i < n; ++i) {
        if (save)
            gSavedClipPlanes[i] = DrawOut().IsClipPlaneEnabled(i);
        else if (gSavedClipPlanes[i])
            DrawOut().EnableClipPlane(i);
    }
}

// Keeps no record of what it switches off, so a caller who wants the planes back must first save
// them with SaveRestoreClipPlanes.
void EntData::DisableClipPlanes() {
    if (Header.highlight)
        return;
    const int16_t n = DrawOut().MaxClipPlanes();
    for (int16_t i = 0; i < n; ++i)
        if (DrawOut().IsClipPlaneEnabled(i) && DrawOut().ClipsHighlightedOnly(i))
            DrawOut().DisableClipPlane(i);
}
