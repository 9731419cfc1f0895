// The Light tools: each tool loop makes one light per turn, one undo step each, until the break
// flag rises; the line and area tools draw a feedback light while the points are entered.
#include "render/light_tools.h"

#include "dialogs/render/ambient_light_dlg.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "document/document.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "renderdata/light_class.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_world_lights.h"
#include "select/palette_tools.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "views/current_view_access.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr int16_t kLightPaletteId = kPaletteLights;
constexpr int16_t kLightWindowSlot = 6;  // Window > Show Light Palette
constexpr uint32_t kTitleText = 3162;
constexpr uint32_t kSpotRefusedText = 3322;
constexpr uint32_t kSpotRefusedTitle = 2388;
constexpr uint32_t kNothingMadeText = 5497;
constexpr uint32_t kNothingMadeTitle = 5496;
constexpr uint32_t kAlreadyLitText = 5714;
constexpr uint32_t kAlreadyLitTitle = 5715;
constexpr uint32_t kAmbientUndo = 3325;
constexpr double kToolIntensity = 0.75;
constexpr double kAmbientIntensity = 0.2;

struct Item {
    int16_t icon;
    uint32_t tip;
    uint32_t label;
    const char* key;
};
// The lights on a picked curve or surface have tips of their own (5736, 5737), so that the
// pop-out names each of its seven lights differently.
constexpr Item kItems[7] = {{1232, 3312, 3313, "Distant"}, {1231, 3314, 3315, "Spot"},
                            {1230, 3316, 3317, "Point"},   {1233, 5371, 5372, "Line"},
                            {1234, 5736, 5375, "Line"},    {1235, 5378, 5379, "Area"},
                            {1236, 5737, 5382, "Area"}};

void Prompt(uint32_t text) { MsgLine_Show(1, 0, Menu_Text(text).c_str()); }

void Refuse(uint32_t text, uint32_t title) {
    RunMessageBox(Menu_Text(text).c_str(), Menu_Text(title).c_str(), 1);
}

void OpenUndo(uint32_t text) {
    if (UndoList* u = DocUndo())
        u->InitList(Menu_Text(text).c_str(), 1);
}
void CloseUndo() {
    if (UndoList* u = DocUndo())
        u->CloseList();
}

bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 && std::fabs(a.z - b.z) <= 1e-6;
}

void SelectAlone(EntData* e) {
    if (gSelect)
        gSelect->SelectEntity(e, 1, 1, 1);
}

// The feedback light of a point input, with whether it is drawn now (the record's value).
LightClass* FeedbackLight(InputEvent* input) { return static_cast<LightClass*>(input->userData); }

void EraseFeedback(InputEvent* input) {
    LightClass* light = FeedbackLight(input);
    if (light && input->userValue) {
        light->Draw(-2);
        input->userValue = 0;
    }
}

// After the break flag ended the input: the feedback light leaves the view and is deleted.
void DiscardFeedback(InputEvent* input) {
    LightClass* light = FeedbackLight(input);
    input->userData = nullptr;
    if (!light)
        return;
    if (gAppContext)
        SelectDrawWindow(gAppContext->activeWindow, 0);
    if (input->userValue && light->HasPts())
        light->Draw(4);
    delete light;
}

// The light placed by clicks: distant (0), spot (2) or point (1).
void PointPlacedLights(uint8_t kind, uint32_t prompt, uint32_t undoText) {
    PaletteTools_Enter("LightTool");
    while (!gBreakFlag) {
        Prompt(prompt);
        const int16_t needed = kind == LIGHT_POINT ? 1 : 2;
        InputEvent input(needed, needed);
        input.Collect(1);
        if (gBreakFlag)
            break;
        if (input.count < needed || !DocEntities())
            continue;
        const Pt3D first = input.RefPts(0);
        Pt3D direction(0, 0, 0);
        if (kind != LIGHT_POINT) {
            direction = input.RefPts(1) - first;
            if (kind == LIGHT_SPOT && direction.Length() <= 0.0001) {
                Win_Beep();
                Refuse(kSpotRefusedText, kSpotRefusedTitle);
                continue;
            }
        }
        auto* light = new LightClass(kind, first, direction, kToolIntensity);
        DocEntities()->Add(light);
        if (kind != LIGHT_POINT) {
            const Pt3D points[2] = {first, input.RefPts(1)};
            light->AssignPts(points, 2);
        }
        light->Changed();
        SelectAlone(light);
        light->Draw(1);
        OpenUndo(undoText);
        light->UndoAction(UNDO_REMOVE, 0);
        CloseUndo();
    }
    PaletteTools_Leave();
}

// A line or area light's own render properties ("LightDefault.dsm", coloured by the light's
// pen), made inside the light's undo step so that undoing the light takes them away too.
void GiveRenderProps(LightClass* light) {
    qenRenderProps* props = RENDER_LightRenderProps(light);
    qenRenderMaterial* material = props ? props->GetMaterial() : nullptr;
    if (!material)
        return;
    RGB8 pen{255, 255, 255};
    light->GetEffectivePen(&pen);
    material->SetEntityColour(pen, 1);
}

// Refuses a source that already carries a live light of the link kind.
bool AlreadyLit(EntData* source, uint8_t kind) {
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(source->Links, kind, n, &child); ++n)
        if (child && !child->IsDeleted(255))
            return true;
    return false;
}

}  // namespace

// ---- the pop-up -----------------------------------------------------------------------------

int16_t LightToolPopup(int16_t build) {
    if (!build)
        return 1;
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 2, 1, 100, 100);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kLightPaletteId);
    for (const Item& item : kItems)
        palette->AddItem({item.icon, Menu_Text(item.label), Menu_Text(item.tip), item.key});
    if (!palette->Create(0)) {
        delete palette;
        return 1;
    }
    palette->SetTitle(Menu_Text(kTitleText));
    palette->SetName("Light:");
    // Window > Show Light Palette shows and hides it through its slot; it starts hidden.
    if (gAppContext && gAppContext->SetWindowInSlot(kLightWindowSlot, palette->WindowId))
        gAppContext->slotChecked[kLightWindowSlot - 1] = 0;
    return 1;
}

PopUpClass* LightTool_Palette() {
    PopUpClass* palette = nullptr;
    return PopUp_FindByMenuId(kLightPaletteId, &palette) ? palette : nullptr;
}

void LightToolDispatch() {
    PopUpClass* palette = LightTool_Palette();
    switch (palette ? palette->GetCurrentItem() : -1) {
    case 0: LightToolDistant(); break;
    case 1: LightToolSpot(); break;
    case 2: LightToolPoint(); break;
    case 3: LightToolLine(); break;
    case 4: LightToolCurveLine(); break;
    case 5: LightToolArea(); break;
    case 6: LightToolAreaOnSurface(); break;
    default: EVT_IdleUntilCommand(); break;
    }
}

// ---- lights by clicks -----------------------------------------------------------------------

void LightToolDistant() { PointPlacedLights(LIGHT_DISTANT, 3318, 3319); }
void LightToolSpot() { PointPlacedLights(LIGHT_SPOT, 3320, 3321); }
void LightToolPoint() { PointPlacedLights(LIGHT_POINT, 3323, 3324); }

// ---- line lights ----------------------------------------------------------------------------

void LightToolLineFeedback(InputEvent* input, Pt3D* cursor, int16_t phase) {
    if (!input || !cursor || input->count == 0)
        return;
    if (phase == 1 && input->count == 1)
        Prompt(5499);
    if (!input->userData)
        input->userData = new LightClass(LIGHT_LINE, kToolIntensity);
    if (phase == 20)
        input->userValue = 0;
    LightClass* light = FeedbackLight(input);
    const Pt3D first = input->RefPts(0);
    if (Coincide(*cursor, first))
        return;
    EraseFeedback(input);
    const Pt3D points[2] = {first, *cursor};
    light->AssignPts(points, 2);
    light->Changed();
    light->Draw(2);
    input->userValue = 1;
}

void LightToolLine() {
    PaletteTools_Enter("LightToolLine");
    MsgLine_Reset();
    Prompt(5498);
    while (!gBreakFlag) {
        InputEvent input(2, 2);
        input.feedback = LightToolLineFeedback;
        input.Collect(1);
        if (!gBreakFlag) {
            LightClass* light = FeedbackLight(&input);
            if (light && light->HasPts() && DocEntities()) {
                EraseFeedback(&input);
                input.userData = nullptr;
                OpenUndo(5374);
                light->Changed();
                light->Draw(1);
                DocEntities()->Add(light);
                SelectAlone(light);
                light->UndoAction(UNDO_REMOVE, 0);
                GiveRenderProps(light);
                CloseUndo();
            } else {
                input.userData = nullptr;
                delete light;
                Refuse(kNothingMadeText, kNothingMadeTitle);
            }
            Prompt(5498);
        } else {
            DiscardFeedback(&input);
        }
    }
    MsgLine_Reset();
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    PaletteTools_Leave();
}

void LightToolCurveLine() {
    PaletteTools_Enter("LightToolCurveLine");
    if (gSelect)
        gSelect->DeselectAll(1);
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    SelFilter_Set(&filter, 1, SELF_ONLY);
    SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    MsgLine_Reset();
    while (!gBreakFlag && gSelect) {
        Prompt(5376);
        if (!gSelect->Pick(&filter, 1, 0) || gSelect->GetCount() < 1)
            continue;
        EntData* curve = gSelect->ItemEntity(0);
        gSelect->DeselectAll(1);
        if (!curve || !DocEntities())
            continue;
        if (AlreadyLit(curve, LINK_LIGHT_CURVE)) {
            Refuse(kAlreadyLitText, kAlreadyLitTitle);
            break;
        }
        OpenUndo(5377);
        auto* light = new LightClass(LIGHT_LINE, kToolIntensity);
        DocEntities()->Add(light);
        LinkMgr::AddLink(curve, light, LINK_LIGHT_CURVE, 0, 2);
        GiveRenderProps(light);
        light->Changed();
        SelectAlone(light);
        light->Draw(1);
        light->UndoAction(UNDO_REMOVE, 0);
        CloseUndo();
    }
    MsgLine_Reset();
    PaletteTools_Leave();
}

// ---- area lights ----------------------------------------------------------------------------

void LightToolAreaFeedback(InputEvent* input, Pt3D* cursor, int16_t phase) {
    if (!input || !cursor || input->count == 0)
        return;
    if (phase == 1)
        Prompt(input->count == 1 ? 5501 : 5502);
    if (input->count < 2)
        return;
    if (!input->userData)
        input->userData = new LightClass(LIGHT_AREA, kToolIntensity);
    if (phase == 20)
        input->userValue = 0;
    LightClass* light = FeedbackLight(input);
    const Pt3D p0 = input->RefPts(0), p1 = input->RefPts(1), c = *cursor;
    if (Coincide(c, p0) || Coincide(p1, p0))
        return;
    EraseFeedback(input);
    Pt3D x(1, 0, 0), y(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
    }
    const Pt3D n = x.Cross(y);
    const double length = (p1 - p0).Length();
    const Pt3D u = (p1 - p0) / length;
    const Pt3D v = n.Cross(u);
    // The width: the cursor's distance from the line p0-p1, signed by its side.
    const Pt3D q = p1 + v * (c - p1).Dot(v);
    double w = (q - p1).Length();
    if (w > 1e-14 && ((q - p1) / w).Dot(v) < 0.99)
        w = -w;
    const Pt3D corners[8] = {p0,         p0 + u * length,     p1 + v * w,     p0 + v * w,
                             p0 + n, p0 + u * length + n, p1 + v * w + n, p0 + v * w + n};
    light->MutableData().areaNormal = n.Length() > 1e-14 ? n / n.Length() : Pt3D(0, 0, 1);
    light->AssignPts(corners, 8);
    auto* faces = new FaceListClass();
    faces->BeginFace(0, 4, 4, 1);
    for (int k : {3, 2, 1, 0})
        faces->AddVertexXYZ(0, static_cast<float>(corners[k].x), static_cast<float>(corners[k].y),
                            static_cast<float>(corners[k].z));
    const DPt3D normal(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
    for (int k = 0; k < 4; ++k)
        faces->AddNormal(0, &normal);
    // The corners were added last first: c0 is vertex 3 (every corner has the one normal).
    faces->AddFacet(0, 3, 2, 1, 0);
    light->SetFaceList(faces);
    light->Changed();
    light->Draw(2);
    input->userValue = 1;
}

int16_t LightToolAreaFinish(LightClass* light) {
    if (!light || !light->HasPts() || !DocEntities())
        return 0;
    OpenUndo(5381);
    light->Changed();
    DocEntities()->Add(light);
    GiveRenderProps(light);
    SelectAlone(light);
    light->Draw(1);
    light->UndoAction(UNDO_REMOVE, 0);
    CloseUndo();
    return 1;
}

void LightToolArea() {
    PaletteTools_Enter("LightToolArea");
    while (!gBreakFlag) {
        Prompt(5500);
        InputEvent input(3, 3);
        input.feedback = LightToolAreaFeedback;
        input.CollectPlanePoints(1);
        if (!gBreakFlag) {
            LightClass* light = FeedbackLight(&input);
            EraseFeedback(&input);
            input.userData = nullptr;
            if (!LightToolAreaFinish(light)) {
                delete light;
                Refuse(kNothingMadeText, kNothingMadeTitle);
            }
        } else {
            DiscardFeedback(&input);
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    PaletteTools_Leave();
}

void LightToolAreaOnSurface() {
    PaletteTools_Enter("LightToolAreaOnSurface");
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    SelFilter_Set(&filter, 0, SELF_CLEAR_ALL);
    for (int16_t type : {QEN_SURFACE, QEN_MESH, QEN_SOLID, QEN_ASURFACE})
        SelFilter_Set(&filter, type, SELF_SET);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    Prompt(5383);
    if (!gSelect || !gSelect->Pick(&filter, 1, 0) || gSelect->GetCount() < 1 || !DocEntities()) {
        PaletteTools_Leave();
        return;
    }
    EntData* source = gSelect->ItemEntity(0);
    gSelect->DeselectAll(1);
    if (!source) {
        PaletteTools_Leave();
        return;
    }
    // A plane or a mesh may carry several lights; a solid or a surface one live one.
    const bool single = source->IsType(QEN_SOLID) || source->IsType(QEN_ASURFACE);
    if (single && AlreadyLit(source, LINK_LIGHT_SURFACE)) {
        Refuse(kAlreadyLitText, kAlreadyLitTitle);
        PaletteTools_Leave();
        return;
    }
    OpenUndo(5384);
    auto* light = new LightClass(LIGHT_AREA, kToolIntensity);
    DocEntities()->Add(light);
    LinkMgr::AddLink(source, light, LINK_LIGHT_SURFACE, 0, 2);
    GiveRenderProps(light);
    light->SetDisplayQuality(source->GetDisplaySegments());
    light->Changed();
    SelectAlone(light);
    light->Draw(1);
    light->UndoAction(UNDO_REMOVE, 0);
    CloseUndo();
    PaletteTools_Leave();
}

// ---- the ambient light ----------------------------------------------------------------------

LightClass* FindAmbientLight() {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (e && !e->IsDeleted(255) && e->IsType(QEN_LIGHT) && e->IsSubType(LIGHT_AMBIENT) == LIGHT_AMBIENT)
            if (auto* light = dynamic_cast<LightClass*>(e))
                return light;
    }
    return nullptr;
}

int16_t AmbientLightCommand() {
    if (!DocEntities())
        return 1;
    LightClass* light = FindAmbientLight();
    // The dialog edits the light's colour and intensity (white at 0.2 for a model without one);
    // OK stores them in the light or makes the light, Cancel changes nothing.
    double intensity = light ? light->Data().intensity : kAmbientIntensity;
    RGB8 colour = light ? light->Colour() : RGB8(255, 255, 255);
    {
        qenLightSourcePropsDlgC dialog(&colour, &intensity, 0, 1);
        if (!dialog.DoModal())
            return 1;
    }
    light = FindAmbientLight();
    OpenUndo(kAmbientUndo);
    if (light) {
        light->UndoAction(UNDO_MISC_DATA, 0);
        light->MutableData().intensity = intensity;
        light->SetPenRecord(&colour);
    } else {
        light = new LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), intensity);
        light->Header.shown = 0;
        light->SetPenRecord(&colour);
        DocEntities()->Add(light);
        light->UndoAction(UNDO_REMOVE, 0);
    }
    CloseUndo();
    light->Changed();
    SetDocumentModified(true);
    if (gCurrentView && CurrentDisplayMode() != 1)
        ViewClass::DrawView(gCurrentView);
    return 1;
}
