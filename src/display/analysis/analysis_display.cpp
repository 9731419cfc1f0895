// Display-mode drawing, the analysis pass, shade options and the analysis menu.
#include "display/analysis/analysis_display.h"

#include <cmath>
#include <utility>
#include <vector>

#include "shell/app_context.h"
#include "shell/program_flags.h"


#include "base/istring.h"
#include "base/run_state.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/gl/painter_output.h"
#include "display/gl/render_entity.h"
#include "display/render_options.h"
#include "display/render_presets.h"
#include "display/gl/soft_shade.h"
#include "files/eps_writer.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_palette.h"
#include "display/views/view_redraw.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "facets/facet_cache.h"
#include "input/point_input.h"
#include "kernel/kernel_types.h"
#include "menus/menu_bar.h"
#include "menus/popup_table.h"
#include "model/entity_facets.h"
#include "model/mesh_arrays.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Link kind handed to LinkMgr::ForEachParent to reach the members of a group. Collecting for the
// shaded picture and drawing the curves over it both use it, so the two walks must keep the same
// value.
constexpr uint8_t kGroupLink = 34;
// Commands for SYS_3DCommand. An end is sent only after an open that returned 1; the hook is sent
// on its own once the scene is finished.
constexpr int16_t kFrameOpen = 1, kFrameEnd = 2, kFrameHook = 3;
constexpr uint32_t kZebraReflectedTitle = 3553, kZebraNormalTitle = 3550;

int32_t gLastPassCount = 0;
// Raised by RedrawStatic and RunEnvironmentMap before they look for a main view, so it counts
// requested redraws, not pictures drawn.
int32_t gRedrawCount = 0;

bool GLAvailable() { return gAppContext && gAppContext->glAvailable != 0; }
bool OffScreenOrExport() {
    return gAppContext && (gAppContext->printing != 0 || EpsWriter_Active());
}
void SetFrameOpen(int16_t v) {
    if (gAppContext)
        gAppContext->glFrameOpen = v;
}

// Without a layer table, or with a layer number of 0 or below, the entity counts as visible; only
// a positive number is looked up.
bool LayerVisible(EntData* e) {
    LayerClass* layers = DocLayers();
    const int16_t layer = e->GetLayer();
    return !layers || layer <= 0 || layers->IsVisible(static_cast<uint16_t>(layer));
}

// Not deleted, not suppressed, shown, on a visible layer.
bool Visible(EntData* e) {
    // Null gives false, so callers may pass GetEnt() unchecked. A consumed entity is left out even
    // when its shown flag is set.
    if (!e || e->IsDeleted(255) || !e->Header.shown || e->Header.consumed)
        return false;
    if (e->IsType(0) == QEN_SOLID)
        if (auto* s = dynamic_cast<SolidClass*>(e); s && s->FeatureState == SOLID_FEATURE_SUPPRESSED)
            return false;
    return LayerVisible(e);
}

// True only when the mesh has faces, vertices and a vertex array. Missing normals don't disqualify
// an entity.
bool HasFacets(EntData* e) {
    MeshFace* facets = nullptr;
    int32_t nv = 0, nf = 0, nn = 0;
    DPt3D* vs = nullptr;
    DPt3D* ns = nullptr;
    GetMeshArrays(e, &facets, &nv, &nf, &nn, &vs, &ns, 2);
    if (nf > 0 && nv > 0 && vs)
        return true;
    return false;
}

void ListEntity(EntListClass* list, EntData* e, int16_t mode) {
    if (!Visible(e) || !HasFacets(e))
        return;
    list->Add(e);
    // Mode 9 draws overlays from per-vertex arrays, so these are prepared while the list is built,
    // before RENDER_DrawShadedList runs over it.
    if (mode == 9) {
        MeshFace* facets = nullptr;
        int32_t nv = 0, nf = 0, nn = 0;
        DPt3D* vs = nullptr;
        DPt3D* ns = nullptr;
        GetMeshArrays(e, &facets, &nv, &nf, &nn, &vs, &ns, 2);
        PrepareFaceAnalysisArrays(nv, reinterpret_cast<const float*>(vs), e);
    }
}

// Carries the target list and the mode through the void pointer of the member walk. It lives on
// the stack of RENDER_CollectShadedEntities, so it is valid only during that call.
struct MemberVisit {
    EntListClass* list;
    int16_t mode;
};

// A member that is itself a group goes to ListEntity as it stands and is not walked further,
// whereas DrawMemberWires does descend into nested groups. The result is 1 whether or not the
// member was listed.
int16_t ListMember(EntData* member, void* context) {
    auto* v = static_cast<MemberVisit*>(context);
    if (member && !member->IsDeleted(255))
        ListEntity(v->list, member, v->mode);
    return 1;
}

// Declared ahead because the two functions call each other: a group hands its members to
// DrawMemberWires, which comes back here for each one that isn't deleted.
void DrawEntityWires(EntData* e);

int16_t DrawMemberWires(EntData* member, void* /*context*/) {
    if (member && !member->IsDeleted(255))
        DrawEntityWires(member);
    return 1;
}

// Curves, points, texts and dimensions over the shaded picture; solids, surfaces and meshes are
// in the shaded picture already.
void DrawEntityWires(EntData* e) {
    const int32_t type = e->IsType(0);
    switch (type) {
    case QEN_SOLID:
    case QEN_ASURFACE:
    case QEN_MESH: return;
    case QEN_GROUP: LinkMgr::ForEachParent(e, kGroupLink, DrawMemberWires, nullptr); return;
    default: break;
    }
    // The static mode in the shared options is 1 only while DrawGeometry runs. It must be put back
    // straight after, or the first curve drawn would leave the user's mode at 1 for everything
    // that reads it later.
    const uint8_t saved = gRenderOptions ? gRenderOptions->StaticMode : 1;
    if (gRenderOptions)
        gRenderOptions->StaticMode = 1;
    e->DrawGeometry(1);
    if (gRenderOptions)
        gRenderOptions->StaticMode = saved;
}

void DrawDocumentWires() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); Visible(e))
            DrawEntityWires(e);
}

// The order makes the picture: view aids first, then the shaded bodies, then curves, texts and
// dimensions over them. The main view is preferred, with the current view as the fallback.
void DrawAnalysisScene(EntListClass* list, int16_t mode) {
    View_DrawViewAids(gMainView ? gMainView : gCurrentView, true);
    RENDER_DrawShadedList(list, mode);
    DrawDocumentWires();
}

void DrawShadedDocument(int16_t mode) {
    EntListClass list;
    RENDER_CollectShadedEntities(&list, mode);
    gLastPassCount = list.Count();
    // Mode 9 returns before a window is selected or a frame opened, because its overlays belong in
    // the scene the caller has already drawn.
    if (mode == 9) {
        RENDER_DrawShadedList(&list, mode);
        return;
    }
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    SelectDrawWindow(window, 0);
    ViewClass* view = gMainView ? gMainView : gCurrentView;
    // Drawing, the end command and the flag changes all depend on the open returning 1; a refused
    // frame leaves glFrameOpen and glDrawing as they were.
    if (SYS_3DCommand(kFrameOpen, view, mode) == 1) {
        // The earlier drawing flag is saved and put back instead of being cleared, so a caller
        // that was already drawing keeps its state. The frame flag, by contrast, goes to 0 at the
        // end.
        const int16_t savedGl = gAppContext ? gAppContext->glDrawing : 0;
        SetFrameOpen(1);
        if (gAppContext)
            gAppContext->glDrawing = 1;
        DrawAnalysisScene(&list, mode);
        SYS_3DCommand(kFrameEnd, view, mode);
        SetFrameOpen(0);
        if (gAppContext)
            gAppContext->glDrawing = savedGl;
    }
}

void RedrawStatic() {
    ++gRedrawCount;
    if (!gMainView)
        return;
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    if (window > 0)
        W2D_SelectWindow(window);
    const int16_t mode = gRenderOptions ? gRenderOptions->StaticMode : 1;
    ViewClass::DrawView(gMainView, mode, 1, 1, nullptr);
}

const char* Text(uint32_t id) { return gIString ? gIString->GetString(id) : ""; }

// Runs the zebra display for mode 33 (reflected) or 34 (normal) until its dialog closes. The mode
// fields are overwritten so that repaints in the meantime draw stripes; they are not restored
// here, since RENDER_AnalysisCommand saved them beforehand and puts them back.
void RunZebra(int16_t mode, EntListClass* analysed) {
    if (gRenderOptions) {
        gRenderOptions->StaticMode = static_cast<uint8_t>(mode);
        gRenderOptions->NowMode = static_cast<uint8_t>(mode);
        gRenderOptions->DrawingMode = static_cast<uint8_t>(mode);
        gRenderOptions->DynamicMode = 5;
        gRenderOptions->DoubleBuffer = 0;
    }
    SetFrameOpen(0);
    // Leaving here is possible without clean-up because the menu item has not been switched off
    // yet and no dialog exists.
    if (RENDER_PrepareZebraFacets() != 0)
        return;
    qenMenuBar::EnableItem(132, 34, 0);
    // RENDER_AnalysisCommand leaves this flag at 1. If it were not cleared, RENDER_DrawDisplayMode
    // would refuse modes 33 and 34 and the input loop below would end before its first read.
    gBreakFlag = 0;
    {
        qenZebraSettingsDlgC dlg(Text(mode == 33 ? kZebraReflectedTitle : kZebraNormalTitle),
                                 &gZebraSettings, analysed, 0, 0x8000000u);
        dlg.DoModal();  // shown without a modal loop (the dialog is not modal)
        // The stripes as the dialog opens.
        if (gMainView)
            ViewClass::DrawView(gMainView, mode, 1, 1, nullptr);
        // Escape, which the modeless dialog never sees while the document window has the
        // keyboard, closes it as its close box does.
        while (!gBreakFlag) {
            int16_t x = 0, y = 0, button = 0, window = -1;
            // Starts as something other than 27, so only an Escape actually read closes the
            // dialog.
            uint8_t key = 126;
            EVT_ReadInput(&x, &y, &key, &button, 1, &window);
            if (key == 27) {
                qenEventDlg close(kEvDlgClose);
                dlg.HandleItem(kIdDialog, &close);
            }
        }
        qenMenuBar::EnableItem(132, 34, 1);
    }
}

// The plot's overlay is switched on for the analysed entities while its dialog is open, so
// the colours show on them; each entity's own switch comes back afterwards.
void RunPlot(qenFalseColorDlgC* dlg, EntListClass* analysed, int overlay) {
    // Pairs each mesh buffer with its switch as found. An entity must be in the list only once: a
    // second entry would record the forced 1 and, being restored last, leave the overlay on.
    // RENDER_SplitAnalysed adds each list element at most once.
    std::vector<std::pair<MeshBuffers*, uint8_t>> switches;
    for (EntListElement* n = EntListClass::GetFirst(analysed); n; n = n->GetNext()) {
        MeshBuffers* b = nullptr;
        if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()))
            b = &s->MeshBufs;
        else if (auto* a = dynamic_cast<ASurfClass*>(n->GetEnt()))
            b = &a->MeshBufs;
        if (!b)
            continue;
        switches.emplace_back(b, b->enabled[overlay]);
        b->enabled[overlay] = 1;
    }
    // Cleared before the dialog is shown, because the reading loop runs until the flag is raised
    // and the previous command left it raised.
    gBreakFlag = 0;
    dlg->Show();
    FalseColorDlg_ReadUntilClosed(dlg);
    for (auto& [b, on] : switches)
        b->enabled[overlay] = on;
    SetDocumentModified(true);
}

void RunEnvironmentMap() {
    // The dialog starts from the current window's record, else the shared options, else defaults.
    // On acceptance the result goes to both places that exist, so the window and the shared
    // options then agree.
    AnalysisDisplaySettings* window = gCurrentAnalysisSettings;
    RenderEnvMapSettings copy = window ? window->envMap
                                       : (gRenderOptions ? gRenderOptions->EnvMapSettings
                                                         : RenderEnvMapSettings());
    {
        qenEnvMapDlg dlg(copy, nullptr, 0, 0x8000001u);
        if (dlg.DoModal() == 1) {
            if (window)
                window->envMap = dlg.Record();
            if (gRenderOptions)
                gRenderOptions->EnvMapSettings = dlg.Record();
        }
    }
    SetDocumentModified(true);
    ++gRedrawCount;
    if (gMainView)
        ViewClass::DrawView(gMainView, gRenderOptions ? gRenderOptions->DrawingMode : 1, 1, 1,
                            nullptr);
}

}  // namespace

// ---- the display-mode command -----------------------------------------------------------------

void RENDER_DrawDisplayMode(int16_t mode) {
    // Once a zebra dialog has closed, the raised break flag makes late repaints in modes 33 and 34
    // do nothing, so the stripes don't come back.
    if (gBreakFlag && (mode == 33 || mode == 34))
        return;
    // Tested before OpenGL, so printing and EPS output use the painter or hidden-line pass even
    // where OpenGL is available.
    if (OffScreenOrExport()) {
        if (mode == 7 || mode == 8)
            View_DrawHiddenLinePass(mode);
        else
            RENDER_PainterOutput(mode);
        return;
    }
    // Mode 3 goes to the analysis pass with OpenGL and falls through to software shading as mode 5
    // without it. Modes 5 and 6 use software shading either way, and mode 9 without OpenGL draws
    // nothing.
    if (GLAvailable() && (mode == 2 || mode == 3 || mode == 4 || mode == 9)) {
        RENDER_DrawAnalysisPass(mode);
        return;
    }
    if (mode >= 2 && mode <= 6)
        RENDER_SoftwareShade(5);
    else if (mode == 7 || mode == 8)
        View_DrawHiddenLinePass(mode);
    else if (mode == 32 || mode == 33 || mode == 34)
        RENDER_SoftwareShade(mode);
}

void RENDER_DrawAnalysisPass(int16_t mode) {
    // Meshes must exist before collecting, because HasFacets drops entities without one. If
    // faceting fails, nothing is drawn at all.
    if (!FacetAllVisibleEntities())
        return;
    SYS_SetLightingForMode(mode);
    DrawShadedDocument(mode);
    // The hook gets its own span with the frame flag set, since DrawShadedDocument has already
    // ended its frame and cleared the flag.
    SetFrameOpen(1);
    SYS_3DCommand(kFrameHook, gMainView ? gMainView : gCurrentView, mode);
    SetFrameOpen(0);
}

// Adds to the list in two passes: first the entities that are not groups, then the members of
// visible groups. A hidden group therefore contributes nothing in the second pass. The list is not
// emptied first, and null is ignored.
void RENDER_CollectShadedEntities(EntListClass* list, int16_t mode) {
    if (!list)
        return;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->IsType(0) != QEN_GROUP)
            ListEntity(list, e, mode);
    MemberVisit visit{list, mode};
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->IsType(0) == QEN_GROUP && Visible(e))
            LinkMgr::ForEachParent(e, kGroupLink, ListMember, &visit);
}

int32_t RENDER_DrawShadedList(EntListClass* list, int16_t mode) {
    // Replaces the lighting RENDER_DrawAnalysisPass chose for its mode, so the bodies are lit as
    // in mode 5 whatever mode is drawn.
    SYS_SetLightingForMode(5);
    int32_t sum = 0;
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e)
            continue;
        // The analysis picture (9) is the overlays over the caller's shaded scene; the shaded
        // modes draw the picture itself under them.
        if (mode != 9)
            RENDER_DrawEntity(e, mode);
        // Only this call's results make up the returned sum; what RENDER_DrawEntity draws is not
        // counted.
        sum += RENDER_DrawShadedEntity(e, mode);
    }
    return sum;
}

// ---- shade options ------------------------------------------------------------------------------

int16_t RenderOptions_RunShadeOptions() {
    RenderOptions* o = gRenderOptions;
    if (!o)
        return 0;
    ShadeOptionsValues v;
    v.staticMode = o->StaticMode;
    v.dynamicMode = o->DynamicMode;
    v.nowMode = o->NowMode;
    v.flipNormals = o->FlipNormals;
    v.antiAlias = o->AntiAlias;
    v.zBufCurves = o->ZBufCurves;
    v.eyeClip = o->EyeClip;
    v.facetEdges = o->FacetEdges;
    v.useTransparency = o->UseTransparency;
    v.useClipPlanes = o->UseClipPlanes;
    v.transparencyIntensity = o->TransparencyIntensity;
    v.clipPlaneTransparencyIntensity = o->ClipPlaneTransparencyIntensity;
    // The back-face choice is kept in the application context, not in the options, and reads as 0
    // without a context.
    v.noClipPlanes = gAppContext ? gAppContext->noClipPlanes : 0;
    v.useEnvironmentMap = o->UseEnvironmentMap;
    v.envMap = o->EnvMapSettings;
    v.preset = o->RenderPreset;

    if (!RenderOptionsDlg_Run(&v)) {
        // The dialog may have shown other transparencies.
        SYS_SetAlphaA(o->TransparencyIntensity);
        SYS_SetAlphaC(o->ClipPlaneTransparencyIntensity);
        RedrawStatic();
        return 0;
    }
    // Must run before the values are stored, or both sides would be equal. The dynamic and
    // draw-now modes are not compared: changing only those stores them but causes no redraw here.
    bool changed = v.staticMode != o->StaticMode || v.flipNormals != o->FlipNormals ||
                   v.antiAlias != o->AntiAlias || v.zBufCurves != o->ZBufCurves ||
                   v.eyeClip != o->EyeClip || v.facetEdges != o->FacetEdges ||
                   v.useTransparency != o->UseTransparency ||
                   v.useClipPlanes != o->UseClipPlanes ||
                   v.useEnvironmentMap != o->UseEnvironmentMap ||
                   v.noClipPlanes != (gAppContext ? gAppContext->noClipPlanes : 0);
    if (v.transparencyIntensity != o->TransparencyIntensity) {
        changed = true;
        SYS_SetAlphaA(v.transparencyIntensity);
    }
    if (v.clipPlaneTransparencyIntensity != o->ClipPlaneTransparencyIntensity) {
        changed = true;
        SYS_SetAlphaC(v.clipPlaneTransparencyIntensity);
    }
    o->StaticMode = v.staticMode;
    o->DynamicMode = v.dynamicMode;
    o->NowMode = v.nowMode;
    o->FlipNormals = v.flipNormals;
    o->AntiAlias = v.antiAlias;
    o->ZBufCurves = v.zBufCurves;
    o->EyeClip = v.eyeClip;
    o->FacetEdges = v.facetEdges;
    o->UseTransparency = v.useTransparency;
    o->UseClipPlanes = v.useClipPlanes;
    o->TransparencyIntensity = v.transparencyIntensity;
    o->ClipPlaneTransparencyIntensity = v.clipPlaneTransparencyIntensity;
    if (gAppContext)
        gAppContext->noClipPlanes = v.noClipPlanes;
    o->UseEnvironmentMap = v.useEnvironmentMap;
    o->EnvMapSettings = v.envMap;
    // The preset name survives only with draw-now mode 27. Choosing mode 3 while a name is still
    // held stores an empty one, and no preset is loaded.
    o->RenderPreset = o->NowMode == 27 ? v.preset : std::string();
    if (!o->RenderPreset.empty())
        RENDER_LoadPreset(o->RenderPreset.c_str());
    if (changed) {
        RedrawStatic();
        ViewPalette_UpdateMarks();
    }
    // Remembers the last shaded static mode; accepting a mode that isn't shaded leaves the earlier
    // one in place.
    if (IsShadedMode(o->StaticMode))
        o->UserShadedStaticMode = o->StaticMode;
    return changed ? 1 : 0;
}

// ---- the analysis menu ------------------------------------------------------------------------------

void RENDER_SplitAnalysed(EntListClass* analysed, EntListClass* others) {
    if (Select_Count(0) == 0)
        return;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsDisplayable())
            continue;
        const int32_t type = e->IsType(0);
        const bool analysedKind = type == QEN_SOLID || type == QEN_ASURFACE;
        if (analysedKind && e->Header.highlight) {
            if (analysed)
                analysed->Add(e);
        } else if (others) {
            others->Add(e);
        }
    }
}

void RENDER_ZebraFacetParams(int16_t quality, double diagonal, FacetParams* out) {
    if (!out)
        return;
    *out = FacetParams{};
    out->gridAspect = 6.0;
    out->maxEdgeLength = 0.0;
    // Tolerances loosen from quality 4 to 5 to the rest. For a diagonal of 90 the surface
    // tolerance is 2 at quality 4, 4.5 at quality 5 and 9 otherwise.
    switch (quality) {
    case 4:
        out->normalTolerance = 5.0;
        out->surfaceTolerance = diagonal / 45.0;
        break;
    case 5:
        out->normalTolerance = 7.0;
        out->surfaceTolerance = diagonal / 20.0;
        break;
    default:
        out->normalTolerance = 12.0;
        out->surfaceTolerance = diagonal / 10.0;
        break;
    }
}

// Facets the highlighted solids and surfaces anew for the stripes and returns the error code, 0
// for success. The loop stops at the first failure; entities done before it keep their new facets.
int16_t RENDER_PrepareZebraFacets() {
    // An error left from earlier work would otherwise end the loop before its first entity.
    gRunState.errorCode = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities());
         n && gRunState.errorCode == 0; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->Header.highlight || !e->IsDisplayable())
            continue;
        const int32_t type = e->IsType(0);
        if (type != QEN_SOLID && type != QEN_ASURFACE)
            continue;
        Pt3D lo, hi;
        e->GetExtents(2, &lo, &hi);
        FacetParams params;
        // The tolerance scales with the box diagonal: a 3 by 4 by 12 box has diagonal 13, giving
        // 1.3 at the default quality.
        RENDER_ZebraFacetParams(e->Header.displayQuality, (hi - lo).Length(), &params);
        GEI_FacetEntity(e, &params, false, true, nullptr);
        // A failed entity gives up its facets, so a partial mesh isn't left behind to be drawn.
        if (gRunState.errorCode != 0) {
            if (auto* s = dynamic_cast<SolidClass*>(e))
                s->ClearFacets();
            else if (auto* a = dynamic_cast<ASurfClass*>(e))
                a->DropFacets();
        }
    }
    return gRunState.errorCode;
}

// Runs one analysis item between a common set-up and wind-down. An unknown item opens nothing but
// still passes through the wind-down, so state changed for a new item belongs in both halves.
void RENDER_AnalysisCommand(int16_t item) {
    EntListClass analysed, others;
    RENDER_SplitAnalysed(&analysed, &others);
    RenderOptions* o = gRenderOptions;
    // Saved because RunZebra overwrites all four. The fallback numbers merely fill the array when
    // there are no options; they are never written back.
    const uint8_t modes[4] = {o ? o->StaticMode : uint8_t(1), o ? o->DynamicMode : uint8_t(1),
                              o ? o->NowMode : uint8_t(3), o ? o->DrawingMode : uint8_t(1)};
    qenMenuBar::EnableItem(137, 19, 0);
    qenMenuBar::EnableItem(132, 35, 0);
    switch (item) {
    case 1: RunZebra(33, &analysed); break;
    case 5: RunZebra(34, &analysed); break;
    case 6: {
        // The block ends the dialog's life before the menu items and modes are put back; its
        // destructor stores the range shown in the window's analysis settings.
        qenCrvPlotSettingsDlgC dlg(&analysed, 0, kPlotDialogFlags);
        RunPlot(&dlg, &analysed, MESHBUF_CURVATURE);
        break;
    }
    case 7: {
        qenDraftAnglePlotSettingsDlgC dlg(&analysed, 0, kPlotDialogFlags);
        RunPlot(&dlg, &analysed, MESHBUF_DRAFT);
        break;
    }
    case 8: RunEnvironmentMap(); break;
    default: break;
    }
    qenMenuBar::EnableItem(137, 19, 1);
    qenMenuBar::EnableItem(132, 35, 1);
    if (o) {
        o->StaticMode = modes[0];
        o->DynamicMode = modes[1];
        o->NowMode = modes[2];
        o->DrawingMode = modes[3];
    }
    // Left raised so that modes 33 and 34 stay refused until RunZebra clears it again.
    gBreakFlag = 1;
    // Has to precede the redraw, because Visible reads the shown flag. The modes are already
    // restored by now, so the redraw uses the user's own static mode.
    for (EntListElement* n = others.GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt())
            e->Header.shown = 1;
    if (analysed.GetFirst() || others.GetFirst())
        RedrawStatic();
}

int32_t RENDER_AnalysisRedrawCount() { return gRedrawCount; }

// ---- the temporary display state ----------------------------------------------------------------

namespace {

bool gDynamicOn = false;
// The slot windows entering hid (0 when none), shown again on leaving.
int16_t gHiddenSlotWindow[2] = {0, 0};

// The output is 0 when there is no context or no window in the slot, so the caller can tell that
// nothing was hidden.
void HideSlotWindow(int16_t slot, int16_t* hidden) {
    *hidden = 0;
    if (!gAppContext)
        return;
    const int16_t window = gAppContext->GetWindowInSlot(slot);
    if (window <= 0)
        return;
    SelectDrawWindow(window, 4);
    *hidden = window;
}

}  // namespace

// Entering hides pop-ups and slot windows and disables open dialogs; leaving undoes it. Entries
// are not counted: after two entries one leave ends the state, and a second leave returns 0
// without doing anything.
int16_t View_SetDynamicMode(int16_t enter, int16_t alsoSlot12) {
    if (enter) {
        const bool nested = gDynamicOn;
        gDynamicOn = true;
        PopUp_Command(-1, -1, -1, kPopUpHideKeep);
        // A nested entry keeps what the outer one hid, so that leaving shows it again.
        int16_t hidden = 0;
        HideSlotWindow(16, &hidden);
        if (!nested || hidden)
            gHiddenSlotWindow[0] = hidden;
        if (alsoSlot12) {
            HideSlotWindow(12, &hidden);
            if (!nested || hidden)
                gHiddenSlotWindow[1] = hidden;
        } else if (!nested) {
            // An outermost entry that leaves slot 12 alone clears its record, so an old window
            // number can't be shown on leaving. A nested one keeps the outer entry's number.
            gHiddenSlotWindow[1] = 0;
        }
        return qenDialog_EnableAllOpen(0);
    }
    if (!gDynamicOn)
        return 0;
    gDynamicOn = false;
    // With the interface hidden, nothing is shown again, yet the records are still cleared, the
    // windows redrawn and the dialogs enabled.
    if (!App_IsUiHidden()) {
        static const int16_t kSlots[2] = {16, 12};
        for (int i = 0; i < 2; ++i) {
            const int16_t window = gHiddenSlotWindow[i];
            // The window comes back only if it still occupies its slot and the slot is still
            // checked, so one replaced or switched off in the meantime stays as it is.
            if (window > 0 && gAppContext && gAppContext->GetWindowInSlot(kSlots[i]) == window &&
                gAppContext->IsWindowSlotChecked(kSlots[i]))
                SelectDrawWindow(window, 2);
        }
        PopUp_Command(-1, -1, -1, kPopUpShowShown);
    }
    gHiddenSlotWindow[0] = gHiddenSlotWindow[1] = 0;
    RedrawAllWindows(0);
    qenDialog_EnableAllOpen(1);
    return 1;
}

bool View_IsDynamicMode() { return gDynamicOn; }

// Forgets the state without showing windows or enabling dialogs. A later leave then finds the mode
// off and returns 0.
void View_ResetDynamicMode() {
    gDynamicOn = false;
    gHiddenSlotWindow[0] = gHiddenSlotWindow[1] = 0;
}
