// Sheet copies of a drawing view's members, its label on the sheet, and the dissolving of the
// drawing views of a document into plain entities.
#include "files/drawing_view_sheet.h"

#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "base/detached_work.h"
#include "base/qen_list.h"
#include "base/run_state.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"
#include "entities/app_fonts.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"
#include "model/entity_facets.h"
#include "curves/circles/circle_class.h"
#include "curves/conic_class.h"
#include "curves/ellipse_class.h"
#include "curves/curve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/hatch_curves.h"
#include "dimensions/dimen_class.h"
#include "drafting/hatch_class.h"
#include "drafting/pict_class.h"
#include "document/flag_data.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_parallel_run.h"
#include "model/gei_entity.h"
#include "entities/text_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"

namespace {

// The label is sized for the paper, not for the zoom of whatever window is open while a
// document is read: one pixel of a 72-dpi sheet, a point (1/72 inch, the stored unit).
constexpr double kSheetPixel = 1.0 / 72.0;
// The label: 10 pixels high, its baseline 4 pixels above the frame's bottom.
constexpr double kLabelPixels = 10.0;
constexpr double kLabelLift = 4.0;

Matrix3D PlacementMatrix(const DrawingViewPlacement& p) {
    Matrix3D m;
    m.ScaleUniform(p.scale);
    m.m[3][0] = p.originX;
    m.m[3][1] = p.originY;
    m.m[3][2] = 0;
    m.SetType(4);
    m.SetScale(p.scale);
    m.SetOrigin(Pt3D(p.originX, p.originY, 0));
    return m;
}

bool gFitOnWorkers = true;
int64_t gFitsTakenAhead = 0;

// A curve's projection onto the view plane fitted ahead of its copy on a worker: the fitted
// spline, the ids its making took there and which of them is the spline's own.
struct Prefit {
    EntData* flat = nullptr;
    int32_t idsTaken = 0;
    int32_t ownId = 0;
    int32_t kernelIdsTaken = 0;
};
using Prefits = std::unordered_map<EntData*, Prefit>;

// The fitted projection of a curve made ahead, given the id it takes when made here: the ids
// its making took are taken in turn now, as they would have been. Null when there is none.
EntData* TakePrefit(EntData* member, Prefits* prefits) {
    if (!prefits)
        return nullptr;
    auto it = prefits->find(member);
    if (it == prefits->end())
        return nullptr;
    const Prefit p = it->second;
    prefits->erase(it);
    int32_t own = 0;
    for (int32_t i = 1; i <= p.idsTaken; ++i) {
        const int32_t id = TakeNextEntityId();
        if (i == p.ownId)
            own = id;
    }
    p.flat->Header.id = own;
    // And the kernel ids of its edges, which the same making takes from the kernel's counter.
    GEI_TakeDetachedIds(GEI_GetEntity(p.flat), p.kernelIdsTaken);
    ++gFitsTakenAhead;
    return p.flat;
}

// Whether a member's sheet copy starts with a projection fitted onto the view plane (lines and
// points are projected point by point, circles, ellipses and conics by their own kinds:
// nothing to fit ahead).
bool ProjectedCurve(EntData* member) {
    return member && member->GetCategory() == ENT_CATEGORY_CURVE && !member->IsType(QEN_LINE) &&
           !member->IsType(QEN_POINT) && dynamic_cast<CurveClass*>(member) != nullptr &&
           !dynamic_cast<CircleClass*>(member) && !dynamic_cast<EllipseClass*>(member) &&
           !dynamic_cast<ConicClass*>(member);
}

// The projections of the curves onto the view plane, fitted several at a time on the workers.
// Each is made as its copy would make it, detached from the document: its ids its own, nothing
// shown or reported. What is kept is a fitted spline whose making needed nothing of the main
// thread; any other result is let go of and made again as the copy is made.
Prefits PrefitProjections(const std::vector<EntData*>& curves, const Pt3D& viewDirection) {
    Prefits prefits;
    if (!gFitOnWorkers || curves.size() < 2)
        return prefits;
    std::vector<Prefit> made(curves.size());
    {
        // The interruption flags held off for the workers, which leave them alone.
        const InterruptionsOff heldOff;
        KernelRunParallel(static_cast<int>(curves.size()), [&](int i) {
            DetachedWork detached;
            auto* curve = dynamic_cast<CurveClass*>(curves[static_cast<size_t>(i)]);
            EntData* flat = nullptr;
            try {
                flat = curve ? curve->ProjectToPlane(Pt3D(0, 0, 0), viewDirection, 0) : nullptr;
            } catch (...) {
                return;  // made again, and failing as it does, on the main thread
            }
            if (!flat)
                return;
            if (detached.Spoiled() || !dynamic_cast<BSplClass*>(flat) || flat->Links ||
                flat->Header.id < 1 || flat->Header.id > detached.IdsTaken()) {
                delete flat;
                return;
            }
            made[static_cast<size_t>(i)] =
                Prefit{flat, detached.IdsTaken(), flat->Header.id, detached.KernelIdsTaken()};
        });
    }
    for (size_t i = 0; i < curves.size(); ++i)
        if (made[i].flat)
            prefits.emplace(curves[i], made[i]);
    return prefits;
}

// One member on the sheet (null for a kind that is not copied); a curve's projection taken from
// those fitted ahead when it is there.
EntData* SheetCopy(EntData* member, const Pt3D& viewDirection, const Matrix3D& viewTransform,
                   const Matrix3D& placement, Prefits* prefits = nullptr) {
    Matrix3D identity;
    if (member->GetCategory() == ENT_CATEGORY_CURVE) {
        auto* curve = dynamic_cast<CurveClass*>(member);
        EntData* flat = TakePrefit(member, prefits);
        if (!flat && curve)
            flat = curve->ProjectToPlane(Pt3D(0, 0, 0), viewDirection, 0);
        if (!flat)
            return nullptr;
        flat->Header.lineStyle = member->Header.lineStyle;
        // A spline is regenerated by every move, its display points made by the last only.
        auto* spline = dynamic_cast<BSplClass*>(flat);
        const bool deferred = spline && spline->displayDeferred;
        if (spline)
            spline->displayDeferred = true;
        flat->Transform(XFORM_NO_PROPAGATE, &viewTransform);
        flat->Transform(XFORM_NO_PROPAGATE, &placement);
        if (spline)
            spline->displayDeferred = deferred;
        if (!MoveOntoSheetPlane(flat, nullptr) && spline && !deferred)
            spline->MakeDeferredDisplay();
        return flat;
    }
    // Texts and points are copied as they are.
    if (member->IsType(QEN_TEXT) || member->IsType(QEN_POINT)) {
        EntData* copy = member->CloneTransformed(&identity);
        if (!copy)
            return nullptr;
        copy->Transform(XFORM_NO_PROPAGATE, &viewTransform);
        copy->Transform(XFORM_NO_PROPAGATE, &placement);
        copy->Changed();
        MoveOntoSheetPlane(copy, nullptr);
        return copy;
    }
    return nullptr;
}

// A solid on the sheet: seen through the view, moved to the sheet point of the view-plane
// origin and scaled about it; its display made again at its own quality as rebuild says.
EntData* SheetSolid(EntData* member, const Matrix3D& viewTransform, const Pt3D& origin,
                    double scale, int16_t rebuild) {
    Matrix3D identity;
    auto* copy = dynamic_cast<SolidClass*>(member->CloneTransformed(&identity));
    if (!copy)
        return nullptr;
    copy->ClearFacets();
    // The view's matrix is taken whole by the kernel: its type names no axis of its own.
    Matrix3D seen = viewTransform;
    seen.SetType(MATRIX_GENERAL);
    copy->Transform(XFORM_NO_PROPAGATE, &seen);
    Matrix3D move;
    move.Translate(origin.x, origin.y, origin.z);
    move.SetType(MATRIX_TRANSLATION);
    move.SetOrigin(origin);
    copy->Transform(XFORM_NO_PROPAGATE, &move);
    if (scale > 0 && scale != 1.0) {
        Matrix3D grow;
        grow.ScaleUniform(scale);
        grow.m[3][0] = origin.x * (1.0 - scale);
        grow.m[3][1] = origin.y * (1.0 - scale);
        grow.m[3][2] = origin.z * (1.0 - scale);
        grow.SetType(MATRIX_SCALE);
        grow.SetScale(scale);
        grow.SetOrigin(origin);
        copy->Transform(XFORM_NO_PROPAGATE, &grow);
    }
    if (rebuild != kSheetSolidDisplayNone) {
        // Its edges and facets at its own quality (its facets now or by the caller); its
        // outlines for the view that shows it are made in the background, as an opened
        // document's solids have theirs, so that dissolving a view of a part with many holes
        // does not wait for them.
        copy->EntData::SetDisplayQuality(copy->Header.displayQuality);
        copy->BuildReadDisplay(rebuild == kSheetSolidDisplayNow, true);
    }
    return copy;
}

// A dimension on the sheet: no longer measured again, its offset and plane taken along, each
// of its components in the dimension's plane.
EntData* SheetDimension(EntData* member, const Matrix3D& viewTransform, const Matrix3D& placement,
                        double scale) {
    Matrix3D identity;
    auto* copy = dynamic_cast<DimenClass*>(member->CloneTransformed(&identity));
    if (!copy)
        return nullptr;
    copy->SetAutoValue(0);
    copy->Transform(XFORM_NO_PROPAGATE, &viewTransform);
    copy->Transform(XFORM_NO_PROPAGATE, &placement);
    MoveOntoSheetPlane(copy, nullptr);
    DimStdDef& record = copy->SettingsRecord();
    record.FirstOffset *= scale;
    for (int32_t i = 0; i < kDimParts; ++i)
        if (TextClass* part = copy->GetPart(i)) {
            part->xAxis = record.PlaneX;
            part->yAxis = record.PlaneY;
            part->normal = record.PlaneNormal;
            part->Changed();
        }
    copy->Changed();
    return copy;
}

// The rendered picture of a shaded drawing view on the sheet at the frame's pixel corners.
EntData* SheetImage(AuxViewClass* view) {
    auto* picture = dynamic_cast<PictClass*>(view->image.get());
    const DrawingViewViews& views = DrawingView_Views();
    int16_t l = 0, t = 0, r = 0, b = 0;
    EntData* main = views.MainView();
    if (!picture || !main || !views.PixelRect(view->OwnedView(), &l, &t, &r, &b))
        return nullptr;
    const double corners[4][2] = {{double(l), double(t)}, {double(r), double(b)},
                                  {double(l), double(b)}, {double(r), double(t)}};
    Pt3D at[4];
    for (int i = 0; i < 4; ++i)
        if (!views.PixelToModel(main, corners[i][0], corners[i][1], &at[i]))
            return nullptr;
    // A copy of the picture as it is: the rendered image has no corners of its own to carry.
    auto* copy = new (std::nothrow) PictClass(*picture);
    if (!copy)
        return nullptr;
    copy->SetInModel(true);
    copy->AssignPts(at, 4);
    copy->UpdateExtents(1);
    return copy;
}

}  // namespace

void ExplodeHatchToGroup(EntData* hatch, std::vector<EntData*>* list, EntData** group,
                         EntData** lastLine) {
    if (group)
        *group = nullptr;
    if (lastLine)
        *lastLine = nullptr;
    auto* h = dynamic_cast<HatchClass*>(hatch);
    std::vector<EntData*> lines;
    if (!h || !list || !HATCH_ExplodeToLines(h, &lines) || lines.empty())
        return;
    qenList parts;
    for (EntData* line : lines) {
        line->Header.lineStyle = hatch->Header.lineStyle;
        parts.Append(line);
        list->push_back(line);
    }
    if (GroupClass* made = Group_FromEntities(&parts)) {
        made->Header.lineStyle = hatch->Header.lineStyle;
        list->push_back(made);
        if (group)
            *group = made;
    }
    if (lastLine)
        *lastLine = lines.back();
}

DrawingViewPlacement DrawingView_Placement(AuxViewClass* view) {
    DrawingViewPlacement p;
    p.scale = view->GetScale();
    if (view->NumDefPts < 2 || !view->Pts)
        return p;
    const Pt3D& a = view->Pts[0];
    const Pt3D& b = view->Pts[1];
    const double W = std::fabs(b.x - a.x), H = std::fabs(b.y - a.y);
    Pt3D x0y0, x1y1;
    view->GetVisibleWindow(&x0y0, &x1y1);
    const double wx = std::fabs(x1y1.x - x0y0.x), wy = std::fabs(x1y1.y - x0y0.y);
    const double u = wx >= 0.0001 ? (0 - x0y0.x) / wx : 0;
    const double v = wy >= 0.0001 ? (x0y0.y - 0) / wy : 0;
    const Pt3D& corner = a.x <= b.x ? a : b;
    p.originX = corner.x + u * W;
    p.originY = corner.y - v * H;
    return p;
}

void ScaleSheetPens(const std::vector<EntData*>& list, double factor) {
    if (factor == 1.0 || factor == 0)
        return;
    const auto f = static_cast<float>(factor);
    for (EntData* e : list) {
        dsLineFont& pen = e->Header.lineStyle;
        pen.SetArrowLength(pen.GetArrowLength() * f);
        pen.SetArrowWidth(pen.GetArrowWidth() * f);
        pen.SetScale(pen.GetScale() * f);
    }
}

bool MoveOntoSheetPlane(EntData* entity, EntData* reference) {
    if (!entity)
        return false;
    EntData* source = entity->IsType(QEN_GROUP) ? reference : entity;
    if (!source)
        return false;
    Pt3D p;
    if (auto* curve = dynamic_cast<CurveClass*>(source); curve && source->GetCategory() == ENT_CATEGORY_CURVE)
        curve->Evaluate(0, 0.0, &p, nullptr);
    else if (source->HasPts() && source->NumDefPts > 0)
        p = source->RefPts(0);
    else
        return false;
    const DrawingViewViews& views = DrawingView_Views();
    const Pt3D normal = views.Direction(views.MainView());
    const Pt3D origin(0, 0, 0);
    Pt3D foot;
    ProjectPointToPlane(&foot, &p, &normal, &origin);
    if (foot.x == p.x && foot.y == p.y && foot.z == p.z)
        return false;
    Matrix3D move;
    move.Translate(foot.x - p.x, foot.y - p.y, foot.z - p.z);
    move.SetType(1);
    entity->Transform(XFORM_NO_PROPAGATE, &move);
    return true;
}

void DrawingView_MakeLabelText(AuxViewClass* view, std::vector<EntData*>* list) {
    if (!view->settings.showLabel || view->NumDefPts < 2 || !view->Pts)
        return;
    char name[256] = {};
    if (view->Name)
        view->GetName(name, sizeof name);
    const double pixel = kSheetPixel;
    auto* text = new (std::nothrow) TextClass();
    if (!text)
        return;
    text->InitDefaults();
    text->xAxis = Pt3D(1, 0, 0);
    text->yAxis = Pt3D(0, 1, 0);
    text->normal = Pt3D(0, 0, 1);
    text->SetFontId(FONT_GetDefaultIndex());
    if (gPrefsStore && gPrefsStore->ColorGroup() && gPrefsStore->ColorGroup()->GetForeground())
        text->Header.lineStyle.SetColor(*gPrefsStore->ColorGroup()->GetForeground());
    text->SetHeight(kLabelPixels * pixel, true);
    text->SetText(name);
    // Centred under the frame by its width where the font measures it, else from the centre.
    const Pt3D& a = view->Pts[0];
    const Pt3D& b = view->Pts[1];
    const double width = text->GetWidth();
    const double x = (a.x + b.x) / 2 - (std::isfinite(width) && width > 0 ? width / 2 : 0);
    const double y = std::min(a.y, b.y) + kLabelLift * pixel;
    const Pt3D at(x, y, (a.z + b.z) / 2);
    text->AssignPts(&at, 1);
    text->Changed();
    list->push_back(text);
}

void DrawingView_MakeSheetDetailCircle(AuxViewClass* view, const Matrix3D& viewTransform,
                                       const Matrix3D& placement, std::vector<EntData*>* list) {
    if (!view->IsSubType(AUXVIEW_DETAIL) || view->NumDefPts < 4 || !view->Pts)
        return;
    const Pt3D& centre = view->Pts[2];
    const Pt3D& rim = view->Pts[3];
    const double r = std::hypot(rim.x - centre.x, rim.y - centre.y, rim.z - centre.z);
    if (!(r > 0))
        return;
    auto* circle = new (std::nothrow) CircleClass(
        centre, r, DrawingView_Views().Direction(view->OwnedView()));
    if (!circle)
        return;
    circle->Header.lineStyle = view->Header.lineStyle;
    circle->Transform(XFORM_NO_PROPAGATE, &viewTransform);
    circle->Transform(XFORM_NO_PROPAGATE, &placement);
    list->push_back(circle);
}

void DrawingView_MakeSheetEntities(AuxViewClass* view, std::vector<EntData*>* list,
                                   int16_t rebuildSolidDisplay) {
    if (!view || !list)
        return;
    std::vector<EntData*> members;
    view->ForEachMember(&members);
    view->UpdateViewport();
    Matrix3D viewTransform;
    view->GetViewTransform(&viewTransform);
    const Pt3D viewDirection = DrawingView_Views().Direction(view->OwnedView());
    const Matrix3D placement = PlacementMatrix(DrawingView_Placement(view));
    const size_t first = list->size();

    DrawingView_MakeLabelText(view, list);
    DrawingView_MakeSheetDetailCircle(view, viewTransform, placement, list);
    const int16_t render = view->settings.renderMode;
    const bool shaded = render == 17 || render == 19;
    const double scale = view->GetScale();
    // The curves whose copies start with a projection, in the order they are copied below.
    std::vector<EntData*> projected;
    std::unordered_set<EntData*> seen;
    auto take = [&](EntData* e) {
        if (ProjectedCurve(e) && seen.insert(e).second)
            projected.push_back(e);
    };
    for (EntData* member : members) {
        if (shaded) {
            if (view->settings.lineMode != 0)
                take(member);
        } else if (member->IsType(QEN_GROUP)) {
            if (auto* source = dynamic_cast<GroupClass*>(member))
                for (EntData* part : source->Members())
                    if (part && part->IsDeleted(255) == 0)
                        take(part);
        } else if (!member->IsType(QEN_HATCH)) {
            take(member);
        }
    }
    Prefits prefits = PrefitProjections(projected, viewDirection);
    if (shaded) {
        // The rendered picture, the curves when the view also draws lines, and the dimensions.
        if (EntData* picture = SheetImage(view))
            list->push_back(picture);
        for (EntData* member : members) {
            EntData* copy = nullptr;
            if (member->GetCategory() == ENT_CATEGORY_CURVE && view->settings.lineMode != 0)
                copy = SheetCopy(member, viewDirection, viewTransform, placement, &prefits);
            else if (member->IsType(QEN_DIMENSION))
                copy = SheetDimension(member, viewTransform, placement, scale);
            if (copy)
                list->push_back(copy);
        }
    }
    for (EntData* member : shaded ? std::vector<EntData*>() : members) {
        if (member->IsType(QEN_HATCH)) {
            // Its lines, placed as the curves are, then a group of them onto the sheet plane.
            const size_t from = list->size();
            EntData* group = nullptr;
            EntData* last = nullptr;
            ExplodeHatchToGroup(member, list, &group, &last);
            for (size_t i = from; i < list->size(); ++i)
                if ((*list)[i] != group) {
                    (*list)[i]->Transform(XFORM_NO_PROPAGATE, &viewTransform);
                    (*list)[i]->Transform(XFORM_NO_PROPAGATE, &placement);
                }
            if (group) {
                group->UpdateExtents(1);
                MoveOntoSheetPlane(group, last);
            }
            continue;
        }
        if (member->IsType(QEN_DIMENSION)) {
            if (EntData* copy = SheetDimension(member, viewTransform, placement, scale))
                list->push_back(copy);
            continue;
        }
        if (member->IsType(QEN_SOLID)) {
            const Pt3D origin(placement.m[3][0], placement.m[3][1], 0);
            if (EntData* copy = SheetSolid(member, viewTransform, origin, scale,
                                           rebuildSolidDisplay))
                list->push_back(copy);
            continue;
        }
        if (member->IsType(QEN_GROUP)) {
            auto* source = dynamic_cast<GroupClass*>(member);
            if (!source)
                continue;
            qenList parts;
            EntData* last = nullptr;
            for (EntData* part : source->Members()) {
                if (!part || part->IsDeleted(255) != 0)
                    continue;
                if (EntData* copy =
                        SheetCopy(part, viewDirection, viewTransform, placement, &prefits)) {
                    parts.Append(copy);
                    list->push_back(copy);
                    last = copy;
                }
            }
            if (!last)
                continue;
            if (GroupClass* group = Group_FromEntities(&parts)) {
                group->Header.lineStyle = member->Header.lineStyle;
                list->push_back(group);
            }
            continue;
        }
        if (EntData* copy = SheetCopy(member, viewDirection, viewTransform, placement, &prefits))
            list->push_back(copy);
    }
    // A curve met twice leaves its second fit unused.
    for (auto& [member, p] : prefits)
        delete p.flat;
    std::vector<EntData*> made(list->begin() + static_cast<std::ptrdiff_t>(first), list->end());
    // Dimensions carry the drawing scale they are shown at; every copy is a model entity.
    for (EntData* e : made) {
        if (e->IsType(QEN_DIMENSION) && scale > 0)
            e->ScaleLineWeight(1.0 / scale, 0);
        e->Header.drawingViewId = 0;
    }
    ScaleSheetPens(made, scale);
    SetExtentsStale(1);
}

bool DrawingView_SetFitOnWorkers(bool on) {
    const bool before = gFitOnWorkers;
    gFitOnWorkers = on;
    return before;
}

int64_t DrawingView_FitsTakenAhead() { return gFitsTakenAhead; }

void DrawingView_FacetSheetSolids(const std::vector<EntData*>& solids) {
    if (!gRunState.regenAllowed)
        return;
    std::vector<FacetJob> jobs;
    for (EntData* e : solids)
        if (auto* solid = dynamic_cast<SolidClass*>(e); solid && solid->Body &&
                                                       solid->FacetsStale == 1)
            jobs.push_back(FacetJobOf(solid));
    // Each solid waits for its own body's mesh (and those meshed with it) only.
    std::unique_ptr<KernelMeshRun> meshing = jobs.size() > 1 ? GEI_StartPremeshEntities(jobs)
                                                             : nullptr;
    for (EntData* e : solids) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid)
            continue;
        if (meshing && solid->Body)
            meshing->Await(solid->Body);
        solid->Facet();
    }
}

void ExplodeDrawingView(AuxViewClass* view, std::vector<EntData*>* facetsLater) {
    if (!view)
        return;
    if (gDocument && gDocument->activeDrawingView)
        gDocument->activeDrawingView = nullptr;
    std::vector<EntData*> sheet;
    DrawingView_MakeSheetEntities(view, &sheet,
                                  facetsLater ? kSheetSolidFacetsLater : kSheetSolidDisplayNow);
    for (EntData* e : sheet) {
        e->Header.drawingViewId = 0;
        if (DocEntities()) {
            DocEntities()->Add(e);
            if (facetsLater && e->IsType(QEN_SOLID))
                facetsLater->push_back(e);
        } else {
            delete e;
        }
    }
}

void DeleteAllDrawingViews() {
    if (!DocEntities())
        return;
    std::vector<AuxViewClass*> views;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->IsType(QEN_DRAWINGVIEW) && e->IsDeleted(255) == 0)
            if (auto* v = dynamic_cast<AuxViewClass*>(e))
                views.push_back(v);
    }
    for (AuxViewClass* v : views) {
        ExplodeDrawingView(v);
        v->SetDeleted(2);
        if (v->Links)
            LinkMgr::UnlinkEntity(v, 0, 0);
    }
}
