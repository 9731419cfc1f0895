// The redraw of a view by display mode.
#include "display/views/view_redraw.h"
#include "display/drawing_view_route.h"

#include "constraints/sketch_mode.h"

#include "dimensions/dim_text_font.h"
#include "display/draw_window_ops.h"
#include "display/views/view_renderer.h"
#include "display/gl/render_entity.h"
#include "display/gl/silhouettes_later.h"
#include "display/render_options.h"
#include "display/repaint.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_commands.h"
#include "display/views/view_draw_marks.h"
#include "files/eps_writer.h"
#include "display/views/view_overlay_calls.h"
#include "display/views/view_overlays.h"
#include "document/doc_extents.h"
#include "document/draw_target.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "entities/group_class.h"
#include "document/layer_class.h"
#include "drafting/aux_view_class.h"
#include "drafting/drawing_views.h"
#include "entities/surf_class.h"
#include "facets/facet_cache.h"
#include "base/istring.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "model/entity_facets.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "workplane/cp_class.h"
#include <cmath>
#include <vector>
#include "display/gl/select_marks.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kFrameOpen = 1, kFrameEnd = 2, kFrameHook = 3;
constexpr int16_t kMaxClipPlanes = 6;
constexpr uint8_t kClippingPlaneSubtype = 10;
constexpr uint32_t kDrawingViewClipFlag = 0x8000000;
constexpr int16_t kStrokeFont = 32000;
constexpr double kHiddenLineTolerance = 0.1;
constexpr uint32_t kHiddenLinesText = 560;  // "Computing hidden lines..."

// The drawing view whose editing was suspended (none while no drawing view is edited).
EntData* gSuspendedDrawingView = nullptr;
// Published to entity drawing while a transparent scene pass runs.
int16_t gTransparentPass = 0;

bool GLAvailable() { return gAppContext && gAppContext->glAvailable != 0; }
bool PrintingOrExport() {
    return gAppContext && (gAppContext->printing != 0 || EpsWriter_Active());
}

bool PageFrameShown() { return gCurrentPageSetup && gCurrentPageSetup->switches[0] != 0; }

bool LayerVisible(EntData* e) {
    return !DocLayers() || DocLayers()->IsVisible(static_cast<uint16_t>(e->GetLayer()));
}

// Not deleted, not suppressed (consumed), shown, on a visible layer, not a drawing view's.
bool Eligible(EntData* e) {
    const FlagData& h = e->Header;
    return h.deleted == 0 && h.consumed == 0 && h.shown != 0 && h.drawingViewId == 0 &&
           LayerVisible(e);
}

void FaceWorkPlaneToView() {
    if (gWorkPlane)
        gWorkPlane->IsFacingView();
}

void ResetPenAfterDrawing() {
    W2D_SetStdColor(0);
    W2D_SetPen(1, 1, 1);
}

void DrawDocumentBox() {
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ComputeDocumentExtents(1, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    if (x0 > x1)
        return;  // nothing displayable
    const Pt3D lo(x0, y0, z0), hi(x1, y1, z1);
    ViewDrawBox(&lo, &hi);
}

}  // namespace

void View_DrawViewAids(ViewClass* view, bool withTriad) {
    if (gWorkPlane)
        gWorkPlane->UpdateGlyph(1);
    if (!view)
        return;
    if (View_AxisShown())
        view->DrawAxis(1);
    if (withTriad && View_TriadShown())
        view->DrawTriad(1, -1, -1);
    if (PageFrameShown())
        view->DrawPageFrame(1);
}

bool View_AxisShown() { return gPrefsStore && gPrefsStore->GeneralGroup()->AxisShown(); }
bool View_TriadShown() { return gPrefsStore && gPrefsStore->GeneralGroup()->TriadShown(); }

bool View_IsOverlayEntity(EntData* e) {
    switch (e->Header.typeCode) {
    case QEN_TEXT: return !TextIsInStrokeFont(e);
    case 6:
    case QEN_SYMBOL: return true;
    case QEN_POLYGON: return !PolygonDrawnInScene(e);
    case QEN_POINT: return e->Header.subtype == 50 || e->Header.subtype == 51;
    case QEN_LINE: return e->Header.subtype == 3;
    case QEN_DIMENSION: return !DimIsTextInStrokeFont(e);
    case QEN_PICTURE: return e->GetNumPts() == 2;
    case QEN_HOTBUTTON:
    case QEN_SOUND: return true;  // window-pixel buttons and icons
    default: return false;
    }
}

void ViewClass::DrawView(ViewClass* view, int16_t mode, int16_t selectWindow,
                         int16_t sceneWireframe, EntData* entity) {
    if (!view || gDrawingSuspended)
        return;  // nothing is drawn while a document is read; gCurrentView stays
    if (sceneWireframe && (mode == VIEW_MODE_WIREFRAME || mode == VIEW_MODE_WIREFRAME_ALT))
        mode = VIEW_MODE_GL_WIREFRAME;
    View_CountDrawView();
    ViewClass* previous = gCurrentView;
    gCurrentView = view;
    if (gAppContext)
        gAppContext->drawingViewsDrawn = 0;
    if (gRenderOptions)
        gRenderOptions->DrawingMode = static_cast<uint8_t>(mode);

    if (mode < VIEW_MODE_RENDER_FIRST || mode > VIEW_MODE_RENDER_LAST)
        View_Renderer().ViewRedrawn();
    if (mode == VIEW_MODE_WIREFRAME || mode == VIEW_MODE_WIREFRAME_ALT || mode == 33 ||
        mode == 34) {
        View_DrawPlainPass(view, mode, 1);
    } else if (mode >= VIEW_MODE_RENDER_FIRST && mode <= VIEW_MODE_RENDER_LAST) {
        ren2_MenuRender(mode == VIEW_MODE_RENDER_LAST ? -1 : mode - 20);
        if (View_TriadShown())
            view->DrawTriad(1, -1, -1);
    } else if (!GLAvailable() || PrintingOrExport()) {
        if (mode == VIEW_MODE_HIDDEN || mode == VIEW_MODE_HIDDEN_DIMMED ||
            mode == VIEW_MODE_GL_WIREFRAME) {
            View_DrawPlainPass(view, mode, 1);
        } else {
            // The wireframe, then the shading of mode 2 over it (the window is cleared once).
            View_DrawPlainPass(view, VIEW_MODE_WIREFRAME, 1);
            View_DrawPlainPass(view, VIEW_MODE_SHADED_FIRST, 0);
        }
    } else {
        View_DrawOpenGLPass(view, mode, selectWindow, entity);
    }

    gCurrentView = previous;
    // The assistant's tracked cursor state no longer matches the picture.
    DraftAsst::Reset(10);
    if (gDocument && gDocument->activeDrawingView && gWorkPlane)
        gWorkPlane->FitToView();
}

void ViewClass::DrawView(ViewClass* view) {
    const int16_t mode = gRenderOptions ? gRenderOptions->StaticMode : VIEW_MODE_WIREFRAME;
    DrawView(view, mode, 1, 1, nullptr);
}

void View_DrawPlainPass(ViewClass* view, int16_t mode, int16_t clear) {
    if (!gAppContext)
        return;
    const uint8_t doubleBuffer = gRenderOptions ? gRenderOptions->DoubleBuffer : 0;
    const uint8_t edgePass = gRenderOptions ? gRenderOptions->EdgePassFlag : 0;
    ViewClass* saved = gCurrentView;
    if (gMainView)
        gCurrentView = gMainView;
    const bool glShaded = GLAvailable() && mode >= 2 && mode <= 4;
    if (!glShaded && clear)
        DrawWindow_EraseCurrent();
    FaceWorkPlaneToView();
    if (!glShaded)
        View_DrawViewAids(view, true);

    switch (mode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 33:
    case 34: RENDER_DrawDisplayMode(mode); break;
    case VIEW_MODE_HIDDEN:
    case VIEW_MODE_HIDDEN_DIMMED: View_DrawHiddenLinePass(mode); break;
    case VIEW_MODE_SHADING_ONLY:
        if (gRenderOptions) {
            gRenderOptions->DoubleBuffer = 0;
            gRenderOptions->EdgePassFlag = 0;
        }
        RENDER_DrawDisplayMode(VIEW_MODE_SHADING_ONLY);
        break;
    case VIEW_MODE_WIREFRAME_ALT: DrawDocumentEntities(3); break;
    case VIEW_MODE_BOXES: DrawDocumentEntities(2); break;
    case VIEW_MODE_DOCUMENT_BOX: DrawDocumentBox(); break;
    default: DrawDocumentEntities(1); break;
    }

    gCurrentView = saved;
    // The sun compass lies over the model, as in the OpenGL pass.
    if (!glShaded && view && SunGlyphShown())
        view->DrawSunGlyph(1, -1, -1);
    if (view && view->viewKind == 0 && clear) {
        // A press on the sheet may pick a drawing view once they are drawn.
        if (RedrawDrawingViews(30) + RedrawDrawingViews(31) > 0 && gAppContext)
            gAppContext->drawingViewsDrawn = 1;
        DrawingView_Editing().DrawEditMarks();
    }
    ResetPenAfterDrawing();
    if (gRenderOptions) {
        gRenderOptions->DoubleBuffer = doubleBuffer;
        gRenderOptions->EdgePassFlag = edgePass;
    }
}

void View_HiddenLinesWithMessage(int16_t mode) {
    if (!gCurrentView)
        return;
    const std::string kept = gMsgLine ? std::string(MsgLine_GetPrompt()) : std::string();
    const char* text = gIString ? gIString->GetString(kHiddenLinesText) : nullptr;
    MsgLine_Show(4, 0, text ? text : "");
    if (gIString)
        gIString->ReleaseString(kHiddenLinesText);
    W2D_SetPen(1, 1, 1);
    GEI_ComputeHiddenLines(gCurrentView, mode, kHiddenLineTolerance,
                           gCurrentView->IsPerspective(), nullptr, nullptr, nullptr);
    if (gMsgLine)
        MsgLine_Show(1, 0, kept.c_str());
}

void View_DrawHiddenLinePass(int16_t mode) {
    View_HiddenLinesWithMessage(mode);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !Eligible(e))
            continue;
        if (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE) || e->IsType(QEN_DRAWINGVIEW))
            continue;
        e->DrawGeometry(1);
    }
}

namespace {
// Which of the user clip planes set up for this redraw cut highlighted entities only.
bool gClipsHighlightedOnly[kMaxClipPlanes] = {};
}  // namespace

bool View_ClipPlaneCutsHighlightedOnly(int16_t plane) {
    return plane >= 0 && plane < kMaxClipPlanes && gClipsHighlightedOnly[plane];
}

int16_t View_SetupClipPlanes() {
    SYS_SetClipPlane(0, nullptr, 0);  // all six off
    for (bool& only : gClipsHighlightedOnly)
        only = false;
    int16_t count = 0;
    const bool modelView = gCurrentView && gCurrentView->viewKind == 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n && count < kMaxClipPlanes;
         n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsType(QEN_SURFACE) || e->Header.subtype != kClippingPlaneSubtype)
            continue;
        auto* plane = static_cast<SurfClass*>(e);
        if (!e->IsDisplayable() || !plane->clipping)
            continue;
        if (modelView && (e->Header.flagMask & kDrawingViewClipFlag))
            continue;
        const Pt3D* first = e->AccessPts(0);
        const Pt3D origin = first ? *first : Pt3D(0, 0, 0);
        const Pt3D normal = plane->PlaneNormal;
        const double len = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        if (len <= 0)
            continue;
        const double k = -1.0 / len;
        const double equation[4] = {normal.x * k, normal.y * k, normal.z * k,
                                    -(normal.x * k * origin.x + normal.y * k * origin.y +
                                      normal.z * k * origin.z)};
        SYS_SetClipPlane(count, equation, 1);
        SYS_EnableClipPlane(count);
        plane->clipIndex = count;
        gClipsHighlightedOnly[count] = plane->capHighlightedOnly != 0;
        ++count;
    }
    return count;
}

namespace {
// An entity's own drawing in the scene: a highlighted curve, text or point is lifted towards
// the eye while it draws, so that it shows over the shaded faces it lies on (solids, kernel
// surfaces and meshes stay where they are).
void DrawLiftedWhenHighlighted(EntData* e) {
    RENDER_NudgeHighlighted(e, 4);
    e->DrawGeometry(1);
    RENDER_NudgeHighlighted(e, 5);
}

// The meshes of the solids that a drawing with faces shown is about to facet (no facets yet,
// a body, the ordinary faceting values), made several at a time; each solid's faceting then
// hands its own on.
void MeshSolidsAhead(const std::vector<EntData*>& solids) {
    if (!IsShadedMode(DrawOut().DisplayMode()))
        return;
    std::vector<FacetJob> jobs;
    for (EntData* e : solids) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid || !solid->Body || solid->FacetsStale > 1 ||
            (solid->FaceList && solid->FaceList->GetFaceCount() > 0))
            continue;
        jobs.push_back(FacetJobOf(solid));
    }
    if (jobs.size() > 1)
        GEI_PremeshEntities(jobs);
}

}  // namespace

bool View_DrawSceneEntities(int16_t highlightedOnly, int16_t unhighlightedOnly, int16_t mode,
                            int16_t transparentPass, EntListClass* list, bool* drawingViewMet,
                            bool* highlightedMet) {
    bool overlayWork = false;
    const bool useTransparency = gRenderOptions && gRenderOptions->UseTransparency;
    EntListClass* entities = list ? list : DocEntities();
    // What the solids' drawings below make, made first several at a time: the facets of those
    // without any when faces are shown, and the silhouettes they bring up to this view.
    std::vector<EntData*> solids;
    for (EntListElement* n = EntListClass::GetFirst(entities); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->IsType(QEN_SOLID) && Eligible(e))
            solids.push_back(e);
    MeshSolidsAhead(solids);
    const SolidSilhouettesAhead silhouettes(solids, false);
    // While the view moves, the opaque faces of the solids drawn plainly (not highlighted, not
    // see-through) are drawn first, one after another, and the rest of each solid in its place
    // among the entities: OpenGL keeps one state through all the faces instead of changing it
    // for the curves of every solid.
    const int16_t display = DrawOut().DisplayMode();
    const bool facesFirst = gRenderOptions && gRenderOptions->InMotion && IsShadedMode(display) &&
                            !highlightedOnly && !unhighlightedOnly && !transparentPass;
    auto split = [&](EntData* e) -> SolidClass* {
        if (!facesFirst || e->Header.highlight != 0 || (useTransparency && e->AuxByte != 0))
            return nullptr;
        return e->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(e) : nullptr;
    };
    // Their triangles go to OpenGL in as few draws as their buffers and colours allow.
    if (facesFirst)
        SYS_BeginTriangleBatch();
    for (EntData* e : solids)
        if (SolidClass* solid = split(e))
            solid->DrawGeometryPart(1, SolidDrawPart::kFaces);
    // OpenGL fills the faces' pixels while the curves are worked out.
    if (facesFirst)
        SYS_DrawSoFar();
    // The rest of a split solid that is its curves alone joins the line batch of the solids
    // before it; whatever else is drawn ends the batch first.
    auto curvesOnly = [display](SolidClass* s) {
        return s->GetKind() != SOLID_KIND_SKETCH && s->NumRefs == 0 &&
               (s->Header.displayFlags & 5) == 0 && display != 15 && !s->MeshBufs.enabled[0] &&
               !s->MeshBufs.enabled[1] && !s->MeshBufs.enabled[2];
    };
    auto draw = [&](EntData* e) {
        if (SolidClass* solid = split(e))
            solid->DrawGeometryPart(1, SolidDrawPart::kRest);
        else
            DrawLiftedWhenHighlighted(e);
    };
    struct BatchEnd {
        ~BatchEnd() { SYS_EndLineBatch(); }
    } batchEnd;
    for (EntListElement* n = EntListClass::GetFirst(entities); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e)
            continue;
        if (!Eligible(e))
            continue;
        if (SolidClass* solid = split(e); solid && curvesOnly(solid))
            SYS_BeginLineBatch();
        else
            SYS_EndLineBatch();
        const bool lit = e->Header.highlight != 0;
        if (lit && highlightedMet)
            *highlightedMet = true;
        e->Header.drawn = 1;
        if ((highlightedOnly && !lit) || (unhighlightedOnly && lit))
            continue;
        const int32_t type = e->Header.typeCode;
        if (type == QEN_DRAWINGVIEW) {
            if (drawingViewMet)
                *drawingViewMet = true;
            continue;
        }
        if (type == QEN_PICTURE) {
            overlayWork = true;
            const bool firstPass = !highlightedOnly && !unhighlightedOnly && !transparentPass;
            if (e->GetNumPts() == 4 && firstPass) {
                SYS_PushMatrix();
                SetDrawMode(2, gRenderOptions ? gRenderOptions->DrawingMode : mode, e, 1);
                e->DrawGeometry(1);
                SetDrawMode(3, gRenderOptions ? gRenderOptions->DrawingMode : mode, e, 1);
                SYS_PopMatrix();
            }
            continue;
        }
        if (View_IsOverlayEntity(e)) {
            overlayWork = true;
            continue;
        }
        if (type == QEN_TEXT || type == QEN_POLYGON || type == QEN_POINT || type == QEN_LINE ||
            type == QEN_DIMENSION) {
            DrawLiftedWhenHighlighted(e);
            continue;
        }
        if (type == QEN_GROUP)
            overlayWork = true;
        if (mode == VIEW_MODE_HIDDEN || mode == VIEW_MODE_HIDDEN_DIMMED) {
            if (type == QEN_SOLID || type == QEN_ASURFACE || type == QEN_MESH) {
                DrawLiftedWhenHighlighted(e);
                continue;
            }
        }
        gTransparentPass = transparentPass;
        if (useTransparency) {
            // A highlighted surface or solid shows what lies behind it, see-through for the
            // call; the rest draw in the pass of their own transparency byte: opaque ones in
            // the first, see-through ones in the translucent pass over everything opaque.
            const uint8_t alphaB = SYS_GetAlphaB();
            if (lit && e->GetCategory() != 1 && alphaB < 255) {
                const uint8_t savedAlpha = SYS_GetCurrentAlpha();
                const uint8_t savedByte = e->AuxByte;
                gTransparentPass = 1;
                e->AuxByte = 1;
                SYS_SetCurrentAlpha(alphaB);
                DrawLiftedWhenHighlighted(e);
                SYS_SetCurrentAlpha(savedAlpha);
                e->AuxByte = savedByte;
            } else if ((e->AuxByte != 0) == (transparentPass != 0)) {
                // See-through entities take the transparency's alpha for their pass.
                const uint8_t savedAlpha = SYS_GetCurrentAlpha();
                if (transparentPass)
                    SYS_UseAlphaA();
                draw(e);
                SYS_SetCurrentAlpha(savedAlpha);
            }
        } else {
            draw(e);
        }
        gTransparentPass = 0;
    }
    return overlayWork;
}

int16_t View_TransparentPass() { return gTransparentPass; }

void View_DrawCurvesOnTop() {
    // In a shaded view the curves are drawn again lifted towards the eye with the depth test
    // on: a curve lying on a face shows over it, one behind a solid stays hidden. The other
    // modes draw them over everything.
    const int16_t drawingMode = gRenderOptions ? gRenderOptions->DrawingMode : 1;
    const bool shaded = IsShadedMode(drawingMode) != 0;
    if (shaded)
        SetDrawMode(0, drawingMode, nullptr, 1);
    SYS_SetDepthTest(shaded ? 1 : 0);
    struct Lifted {
        bool on;
        int16_t mode;
        ~Lifted() {
            if (on) {
                SetDrawMode(1, mode, nullptr, 1);
                SYS_SetDepthTest(0);
            }
        }
    } lifted{shaded, drawingMode};
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !Eligible(e))
            continue;
        if (auto* group = dynamic_cast<GroupClass*>(e)) {
            e->Header.drawn = 1;
            group->DrawCurveMembers(1);
            continue;
        }
        if (e->GetCategory() != 1)
            continue;
        if (e->IsType(QEN_LINE) && e->Header.subtype == 3)
            continue;
        e->Header.drawn = 1;
        e->DrawGeometry(1);
    }
}

int16_t View_DrawScene(ViewClass* view, int16_t mode, EntListClass* list) {
    SYS_SetLightingForMode(1);
    if (gWorkPlane)
        gWorkPlane->UpdateGlyph(1);
    if (view && View_AxisShown())
        view->DrawAxis(1);
    if (view && PageFrameShown())
        view->DrawPageFrame(1);

    bool drawingView = false, highlighted = false;
    bool overlay = View_DrawSceneEntities(0, 0, mode, 0, list, &drawingView, &highlighted);
    const bool useTransparency = gRenderOptions && gRenderOptions->UseTransparency;
    const int16_t drawingMode = gRenderOptions ? gRenderOptions->DrawingMode : mode;
    if (highlighted && useTransparency) {
        SetDrawMode(2, drawingMode, nullptr, 1);
        SYS_SetTransparencyState(0);
        overlay = View_DrawSceneEntities(1, 0, mode, 1, list, nullptr, nullptr) || overlay;
        SYS_SetTransparencyState(1);
        SetDrawMode(3, drawingMode, nullptr, 1);
    }
    if (useTransparency) {
        SYS_SetTransparencyState(0);
        overlay = View_DrawSceneEntities(0, 1, mode, 1, list, nullptr, nullptr) || overlay;
        SYS_SetTransparencyState(1);
    }
    if (!gRenderOptions || !gRenderOptions->ZBufCurves)
        View_DrawCurvesOnTop();
    if (drawingView)
        return overlay ? 2 : -1;
    return overlay ? 1 : 0;
}

void View_DrawOverlayPass() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e)
            continue;
        e->Header.drawn = 1;
        if (!Eligible(e))
            continue;
        if (auto* group = dynamic_cast<GroupClass*>(e)) {
            // A group's texts, filled polygons and the other window-pixel members are drawn
            // here as they are when they stand on their own.
            group->DrawMembersWhere(1, [](EntData* member) {
                return member->IsType(QEN_TEXT) != 0 || View_IsOverlayEntity(member);
            });
            continue;
        }
        if (View_IsOverlayEntity(e))
            e->DrawGeometry(1);
    }
}

namespace {
// The silhouettes of the shown solids and kernel surfaces made for the view before the frame
// sets up its depth range, the solids' several at a time: the range is drawn from the entities'
// boxes, and a kernel surface's box holds its silhouettes. Made while the frame draws, the next
// drawing of the same view would have another range, and another picture.
void BringViewCurvesUpToView() {
    const int16_t display = DrawOut().DisplayMode();
    std::vector<EntData*> solids;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !Eligible(e))
            continue;
        if (e->IsType(QEN_SOLID))
            solids.push_back(e);
        else if (e->IsType(QEN_ASURFACE) && display != 7 && display != 8 && display != 15)
            if (auto* surface = dynamic_cast<ASurfClass*>(e))
                surface->BringSilhouettesUpToView();
    }
    SolidClass::BringSilhouettesUpToView(solids);
}
}  // namespace

void View_DrawOpenGLPass(ViewClass* view, int16_t mode, int16_t selectWindow, EntData* entity) {
    const int16_t savedNoClip = gAppContext ? gAppContext->noClipPlanes : 0;
    int16_t status = 1;
    const int16_t drawingWindow = gAppContext ? gAppContext->activeWindow : -1;
    if (selectWindow)
        SelectDrawWindow(drawingWindow, 0);
    FaceWorkPlaneToView();
    if (gRenderOptions && gRenderOptions->UseClipPlanes) {
        const int16_t n = View_SetupClipPlanes();
        if (gAppContext)
            gAppContext->noClipPlanes = n == 0 ? 1 : 0;
    }
    BringViewCurvesUpToView();
    VIEW_SilhouettesLaterBegin();
    if (SYS_3DCommand(kFrameOpen, view, mode) == 1) {
        // While the frame is open every primitive draws through OpenGL: a line drawn into the
        // window instead would be covered when the frame is read back over the window.
        const int16_t savedGlDrawing = gAppContext ? gAppContext->glDrawing : 0;
        if (gAppContext) {
            gAppContext->glFrameOpen = 1;
            gAppContext->glDrawing = 1;
        }
        if (entity) {
            EntListClass list;
            CollectOverlayEntities(&list, 1);
            status = View_DrawScene(view, mode, &list);
            DrawingViewScenePass(entity);
            EntListClass second;
            CollectOverlayEntities(&second, 2);
            status = View_DrawScene(view, mode, &second);
        } else if (mode == VIEW_MODE_SHADING_ONLY) {
            RENDER_DrawDisplayMode(VIEW_MODE_SHADING_ONLY);
        } else {
            status = View_DrawScene(view, mode, nullptr);
            if (mode == VIEW_MODE_HIDDEN || mode == VIEW_MODE_HIDDEN_DIMMED) {
                SYS_SetLightingForMode(1);
                GEI_ComputeHiddenLines(view, mode, kHiddenLineTolerance, view->IsPerspective(),
                                       nullptr, nullptr, nullptr);
            }
            if (View_TriadShown())
                view->DrawTriad(1, -1, -1);
        }
        if (gAppContext) {
            gAppContext->glFrameOpen = 0;
            gAppContext->glDrawing = savedGlDrawing;
        }
        SYS_3DCommand(kFrameEnd, view, mode);
        SYS_3DCommand(kFrameHook, view, mode);
    }
    // The selection marks go straight into the presented picture.
    Select_DrawDeferredMarks();
    if (SunGlyphShown())
        view->DrawSunGlyph(1, -1, -1);
    // The overlay entities are drawn over the presented picture on every frame, however fast.
    if (mode != VIEW_MODE_SHADING_ONLY) {
        if (status > 0)
            View_DrawOverlayPass();
        if ((status == -1 || status == 2) && view->viewKind == 0) {
            if (RedrawDrawingViews(30) + RedrawDrawingViews(31) > 0 && gAppContext)
                gAppContext->drawingViewsDrawn = 1;
            gCurrentView = view;
            if (status > 0)
                View_DrawOverlayPass();
        }
    }
    // The finish-editing corner of symbol editing lies over the picture, as do the handles of
    // the drawing view being edited.
    Sketch_DrawModeBadge();
    DrawingView_Editing().DrawEditMarks();
    ResetPenAfterDrawing();
    if (selectWindow)
        SelectDrawWindow(drawingWindow, 0);
    if (gAppContext)
        gAppContext->noClipPlanes = savedNoClip;
    // Solids drawn without the silhouettes they wait for get them at idle time.
    VIEW_SilhouettesLaterLook();
}

int16_t View_SetDrawingViewEdit(int16_t operation) {
    if (!gCurrentView || !gAppContext)
        return 0;
    EntData* edited = gDocument ? gDocument->activeDrawingView : nullptr;
    switch (operation) {
    case 1:
        if (!edited)
            return 0;
        // A drawing view draws through its own view; this product's drawing views have none,
        // so the window's view stays current.
        if (gWorkPlane)
            gWorkPlane->FitToView();
        break;
    case 2:
        gCurrentView = gMainView;
        FaceWorkPlaneToView();
        break;
    case 3:
        if (!edited)
            return 0;
        gSuspendedDrawingView = edited;
        gDocument->activeDrawingView = nullptr;
        gCurrentView = gMainView;
        break;
    case 4:
        if (gSuspendedDrawingView && gDocument)
            gDocument->activeDrawingView = gSuspendedDrawingView;
        break;
    case 5:
        if (!edited)
            return 0;
        if (edited->IsType(QEN_DRAWINGVIEW))
            static_cast<AuxViewClass*>(edited)->SetCurrent(0);
        gDocument->activeDrawingView = nullptr;
        gCurrentView = gMainView;
        FaceWorkPlaneToView();
        break;
    default: return 0;
    }
    if (gDocument && gDocument->activeDrawingView)
        ViewClass::HandleViewCommand(gMainView, 1);
    return 1;
}

void View_ForgetSuspendedDrawingView() { gSuspendedDrawingView = nullptr; }
