// The Mesh palette and its point tools: each pass of 3 Nodes or 4 Nodes reads the points of
// one face and adds it as a mesh of its own, selected, in an undo group.
#include "curve_tools/mesh_tools.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "curves/tool_opts.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "model/mesh_class.h"
#include "select/palette_tools.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"

namespace {

// Builds the mesh palette and runs the tool chosen on it, making meshes from clicked points,
// through picked curves or by extruding picked entities. MeshTool_Run turns the palette's current
// item into one of the input loops. Extrude and From Curves share a remembered sample count, which
// their entry bar callbacks change. Those callbacks also update what was made last: Extrude finds
// its meshes in gMadeMeshes, From Curves finds its mesh through the entry bar.
constexpr uint32_t kTitleText = 1399;
constexpr uint32_t kPrompt3 = 1380;
constexpr uint32_t kPrompt4 = 1381;
constexpr uint32_t kUndoFace = 1382;

// The text is copied before ReleaseString gives the string back, so the result stays valid. Id 0
// or a missing string table gives an empty text.
std::string Text(uint32_t id) {
    if (!gIString || !id)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

// One palette button. Name and tip are text ids looked up when the palette is built, while key is
// passed on as written.
struct Item {
    int16_t icon;
    uint32_t name, tip;
    const char* key;
};
// The order is a contract with MeshTool_Run, whose switch uses the positions 0 to 3. A new or
// moved entry needs the matching case changed as well.
constexpr Item kItems[] = {
    {800, 1400, 1401, "3 Nodes"},
    {801, 1402, 1403, "4 Nodes"},
    {803, 1404, 1405, "From Curves"},
    {804, 1406, 1407, "Extrude"},
};

constexpr uint32_t kPromptExtrudePick = 1385;
constexpr uint32_t kPromptExtrudeVector = 1386;
constexpr uint32_t kUndoExtrude = 1387;
constexpr int32_t kDefaultSamples = 25;

constexpr uint32_t kUndoExtrudeEdit = 1383;
constexpr uint32_t kLabelX = 150, kLabelY = 151, kLabelZ = 152, kLabelCount = 1384;

// The meshes of the last Extrude pass, the remembered vector (inches) and sample count.
std::vector<MeshClass*> gMadeMeshes;
Pt3D gVector(1.0, 0.0, 0.0);
// Used by both Extrude and From Curves. The callbacks accept a count only when it is above 1, so
// the value stays usable for sampling.
int32_t gSamples = kDefaultSamples;
// Whether the extrusion vector has had its default from the document's unit in this run.
bool gUnitDefaultSet = false;

// Field i of the entry bar's texts as a number, read in the C locale whatever the process's;
// false (the value kept) for a text that is not a number.
bool FieldNumber(const char* texts, int i, double* value) {
    // Each field has a fixed slot of kEntryBarTextSize characters, so field 2 starts at twice that
    // size. strnlen keeps the read inside the slot even when no terminator is found.
    const char* text = texts + static_cast<size_t>(i) * kEntryBarTextSize;
    const std::string field(text, strnlen(text, kEntryBarTextSize));
    std::istringstream in(field);
    in.imbue(std::locale::classic());
    double v = 0.0;
    // Reading stops where the number ends, so a text such as 3 in gives 3. An empty text fails.
    if (!(in >> v) || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// The names array holds pointers into labels, so the strings must live until EntryBar_SetFields
// has returned. The handler is installed here too, which lets the callback end with this call.
void ShowExtrudeFields() {
    const std::string labels[4] = {Text(kLabelX), Text(kLabelY), Text(kLabelZ), Text(kLabelCount)};
    const char* names[4] = {labels[0].c_str(), labels[1].c_str(), labels[2].c_str(),
                            labels[3].c_str()};
    const double values[4] = {gVector.x, gVector.y, gVector.z, static_cast<double>(gSamples)};
    const uint8_t kinds[4] = {kEntrySecondX, kEntrySecondX + 1, kEntrySecondX + 2, kEntryWhole};
    EntryBar_SetFields(4, names, values, kinds);
    EntryBar_SetHandler(MeshCmd_ExtrudeValueChanged, 1);
}

}  // namespace

void MeshMenu_Build() {
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 100, 100);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kMeshPaletteId);
    for (const Item& item : kItems)
        palette->AddItem({item.icon, Text(item.name), Text(item.tip), item.key});
    // A palette that could not be created is deleted here and gets no window slot. After a success
    // it is found again by its menu id.
    if (!palette->Create(0)) {
        delete palette;
        return;
    }
    palette->SetTitle(Text(kTitleText));
    palette->SetName("Mesh:");
    if (gAppContext)
        gAppContext->SetWindowInSlot(kMeshWindowSlot, palette->WindowId);
}

PopUpClass* MeshMenu_Palette() {
    PopUpClass* palette = nullptr;
    return PopUp_FindByMenuId(kMeshPaletteId, &palette) ? palette : nullptr;
}

// Loops over faces until the break flag rises or a mesh cannot be made. Values of n other than 3
// and 4 do nothing.
void MeshCmd_Nodes(int16_t n) {
    if (n != 3 && n != 4)
        return;
    while (!gBreakFlag) {
        MsgLine_Show(1, 0, Text(n == 3 ? kPrompt3 : kPrompt4).c_str());
        Pt3D points[4];
        // Goes in as the number wanted and comes back as the number given. Ending the 4 Nodes
        // input after three points therefore makes a triangle.
        int32_t count = n;
        int16_t button = 0;
        EVT_GetPoints(&count, points, 1, &button, 0, nullptr);
        if (gBreakFlag)
            break;
        if (count < 3)
            continue;  // too few points: the pass asks again
        auto* mesh = new (std::nothrow) MeshClass(points, count > 4 ? 4 : count);
        // The mesh is not in the document yet, so it can simply be deleted; this also ends the
        // tool. Deleting null does nothing.
        if (!mesh || mesh->FaceCount != 1) {
            delete mesh;
            break;
        }
        if (DocLayers())
            mesh->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), mesh);
        DocEntities()->Add(mesh);
        mesh->Draw(1);
        if (UndoList* undo = DocUndo()) {
            // InitList tells whether this call opened the list. Closing only in that case leaves a
            // list opened by a caller in the caller's hands.
            const bool open = undo->InitList(Text(kUndoFace).c_str(), 1);
            mesh->UndoAction(UNDO_REMOVE, 0);
            if (open)
                undo->CloseList();
        }
        if (gSelect)
            gSelect->SelectEntity(mesh, 1, 1, 1);
    }
}

// Makes one linked mesh per source in a single undo list. A source that cannot be extruded is
// passed over and the others still get their mesh.
void MeshCmd_ExtrudePass(const std::vector<EntData*>& sources, const Pt3D& vector) {
    UndoList* undo = DocUndo();
    const bool open = undo && undo->InitList(Text(kUndoExtrude).c_str(), 1);
    // Later edits in the entry bar apply to the meshes of this pass alone.
    gMadeMeshes.clear();
    for (EntData* source : sources) {
        auto* mesh = new (std::nothrow) MeshClass();
        if (!mesh)
            break;
        mesh->SetSubType(MESH_EXTRUSION);
        mesh->ExtrusionVector = vector;
        mesh->SampleCount = gSamples;
        // Subtype, vector and sample count are set beforehand because the build works from them. A
        // failed mesh is dropped before it has a link or a place in the document.
        if (!Mesh_BuildExtrusion(mesh, source)) {
            delete mesh;
            continue;
        }
        if (DocLayers())
            mesh->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), mesh);
        LinkMgr::AddLink(source, mesh, LINK_EXTRUDE_MESH, 0, 1);
        DocEntities()->Add(mesh);
        gMadeMeshes.push_back(mesh);
        mesh->UpdateExtents(17);
        mesh->Draw(1);
        mesh->UndoAction(UNDO_REMOVE, 0);
    }
    if (open)
        undo->CloseList();
    // The selection passes from the sources to the new meshes.
    if (gSelect) {
        gSelect->DeselectAll(1);
        for (MeshClass* mesh : gMadeMeshes)
            gSelect->SelectEntity(mesh, 0, 1, 1);
    }
}

// Takes each coordinate on its own: a bad Y keeps its old value while X and Z change. The values
// are remembered even when no mesh is there to update.
void MeshCmd_ExtrudeValueChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* /*kinds*/, int16_t /*edited*/, int16_t reason) {
    // Fields that are not numbers keep the remembered values.
    FieldNumber(texts, 0, &gVector.x);
    FieldNumber(texts, 1, &gVector.y);
    FieldNumber(texts, 2, &gVector.z);
    // The whole part counts, without its sign: -12.7 gives 12. A text of 1.9 truncates to 1 and is
    // refused, so the old count stays. The limit of 1e6 keeps the cast within int32_t.
    double count = gSamples;
    if (FieldNumber(texts, 3, &count) && std::fabs(std::trunc(count)) > 1 &&
        std::fabs(count) < 1e6)
        gSamples = static_cast<int32_t>(std::fabs(std::trunc(count)));
    (void)reason;
    // A vector this short would give an extrusion without extent, so the existing meshes keep
    // their shape.
    if (gVector.Length() > 0.0001 && gSamples > 1 && !gMadeMeshes.empty()) {
        UndoList* undo = DocUndo();
        const bool open = undo && undo->InitList(Text(kUndoExtrudeEdit).c_str(), 1);
        for (MeshClass* mesh : gMadeMeshes) {
            // The pointers are not owned and a mesh may have left the document since. Find has to
            // come first, because the tests after it read the mesh.
            if (!DocEntities() || !DocEntities()->Find(mesh) || mesh->IsDeleted(255) ||
                !mesh->IsType(QEN_MESH) || !mesh->IsSubType(MESH_EXTRUSION))
                continue;
            mesh->Draw(4);
            // Recorded before vector and count change, so that undo returns to the old values.
            mesh->UndoAction(UNDO_MISC_DATA, 0);
            mesh->ExtrusionVector = gVector;
            mesh->SampleCount = gSamples;
            mesh->Changed();
            mesh->Draw(1);
        }
        if (open)
            undo->CloseList();
        // The meshes get one such update. Values typed after it are just remembered until another
        // pass fills the list.
        gMadeMeshes.clear();
        if (gSelect)
            gSelect->DeselectAll(1);
    }
    ShowExtrudeFields();
}

const Pt3D& MeshCmd_ExtrusionVector() { return gVector; }
int32_t MeshCmd_SampleCount() { return gSamples; }
int32_t MeshCmd_MadeMeshCount() { return static_cast<int32_t>(gMadeMeshes.size()); }

void MeshCmd_Extrude() {
    // Meshes of an earlier run must not react to values typed in this one.
    gMadeMeshes.clear();
    ShowExtrudeFields();
    while (!gBreakFlag && gSelect) {
        MsgLine_Show(1, 0, Text(kPromptExtrudePick).c_str());
        SelFilter filter = gSelect->filter;
        SelFilter_Set(&filter, 1, SELF_ONLY);
        SelFilter_Set(&filter, QEN_POLYGON, SELF_SET);
        SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
        filter.requiredCount = 1;
        if (!gSelect->Pick(&filter, 0, 0) || gBreakFlag)
            continue;
        MsgLine_Show(1, 0, Text(kPromptExtrudeVector).c_str());
        Pt3D points[2];
        int32_t count = 2;
        int16_t button = 0;
        EVT_GetPoints(&count, points, 1, &button, 0, nullptr);
        if (gBreakFlag)
            break;
        // Fewer than two points give no vector: the pass is skipped.
        if (count < 2) {
            gSelect->DeselectAll(1);
            continue;
        }
        // The clicked vector replaces a typed one. The fields are refilled at once, so an edit
        // after the pass starts from the vector really used.
        gVector = points[1] - points[0];
        ShowExtrudeFields();
        std::vector<EntData*> sources;
        // The sources are copied out of the selection, which MeshCmd_ExtrudePass clears and
        // refills.
        for (int32_t i = 0; i < gSelect->GetCount(); ++i)
            if (EntData* e = gSelect->ItemEntity(i); e && !e->IsDeleted(255))
                sources.push_back(e);
        MeshCmd_ExtrudePass(sources, gVector);
    }
    // With the handler gone and the list empty, typing in the entry bar no longer reaches these
    // meshes.
    EntryBar_SetHandler(nullptr, 1);
    gMadeMeshes.clear();
}

// ---- From Curves ---------------------------------------------------------------------------------

namespace {

constexpr uint32_t kUndoSamples = 1388;
constexpr uint32_t kLabelSpacing = 1389;
constexpr uint32_t kPromptCurves = 1390;
constexpr uint32_t kUndoThroughCurves = 1391;
constexpr uint8_t kSpacingList = 19;

void ShowSampleField() {
    const std::string label = Text(kLabelCount);
    const char* names[1] = {label.c_str()};
    const double values[1] = {static_cast<double>(gSamples)};
    const uint8_t kinds[1] = {kEntryWhole};
    EntryBar_SetFields(1, names, values, kinds);
    EntryBar_SetHandler(MeshCmd_FromCurvesValueChanged, 1);
}

// A typed count: its whole part, when above 1 in magnitude, becomes the remembered count.
void TakeCount(const char* texts, int field) {
    // Starts from the current count, so a text that cannot be read leaves it unchanged.
    double count = gSamples;
    if (FieldNumber(texts, field, &count) && std::fabs(std::trunc(count)) > 1 &&
        std::fabs(count) < 1e6)
        gSamples = static_cast<int32_t>(std::fabs(std::trunc(count)));
}

}  // namespace

// Links are added in the order of the vector, which is the order in which the curves were picked
// up from the selection. The result becomes the mesh's CurveCount.
int32_t MeshCmd_LinkCurves(MeshClass* mesh, const std::vector<EntData*>& curves) {
    if (!mesh)
        return 0;
    for (EntData* curve : curves)
        LinkMgr::AddLink(curve, mesh, LINK_CMESH, 0, 1);
    return static_cast<int32_t>(curves.size());
}

// Needs at least two curves. It returns null when no mesh comes about, and otherwise the document
// holds the mesh.
MeshClass* MeshCmd_FromCurvesPass(const std::vector<EntData*>& curves, double spacing) {
    if (curves.size() < 2 || !DocEntities())
        return nullptr;
    auto* mesh = new (std::nothrow) MeshClass();
    if (!mesh)
        return nullptr;
    mesh->SetSubType(MESH_CURVES_SPACED);
    // Cut to a whole number and kept within 1 to 4, with 0 for the rest: 2.9 gives 2, while 7 and
    // NaN give 0.
    const double mode = std::isfinite(spacing) ? std::trunc(spacing) : 0.0;
    mesh->SpacingMode = mode >= 1 && mode <= 4 ? static_cast<int16_t>(mode) : 0;
    // Links, curve count and sample count have to be in place before Changed, which builds the
    // faces from them.
    mesh->CurveCount = MeshCmd_LinkCurves(mesh, curves);
    mesh->SampleCount = gSamples;
    mesh->Changed();
    // Here the links exist already, so they are taken off before the delete; otherwise the curves
    // would stay linked to a mesh that is gone.
    if (mesh->FaceCount <= 0) {
        // The curves could not be sampled: nothing is made.
        for (EntData* curve : curves)
            LinkMgr::Unlink(curve, mesh);
        delete mesh;
        return nullptr;
    }
    if (DocLayers())
        mesh->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), mesh);
    DocEntities()->Add(mesh);
    if (gSelect)
        gSelect->DeselectAll(1);
    mesh->Draw(1);
    // MeshCmd_FromCurvesValueChanged gets the mesh back from the entry bar, so this call is what
    // makes a typed count act on it.
    EntryBar_SetEntity(mesh);
    if (UndoList* undo = DocUndo()) {
        const bool open = undo->InitList(Text(kUndoThroughCurves).c_str(), 1);
        mesh->UndoAction(UNDO_REMOVE, 0);
        if (open)
            undo->CloseList();
    }
    return mesh;
}

void MeshCmd_FromCurvesValueChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* /*kinds*/, int16_t /*edited*/,
                                    int16_t reason) {
    TakeCount(texts, 0);
    (void)reason;
    // The entity may be null, of another type or no longer in the document; then just the
    // remembered count changes.
    auto* mesh = dynamic_cast<MeshClass*>(EntryBar_GetEntity(1));
    if (mesh && DocEntities() && DocEntities()->Find(mesh) && !mesh->IsDeleted(255) &&
        mesh->IsSubType(MESH_CURVES_SPACED)) {
        UndoList* undo = DocUndo();
        mesh->Draw(4);
        const bool open = undo && undo->InitList(Text(kUndoSamples).c_str(), 1);
        // The old sample count is recorded before it is overwritten below.
        mesh->UndoAction(UNDO_MISC_DATA, 0);
        // Closed before the rebuild, so that a failure can take back this finished step with
        // Undo_DoUndo.
        if (open)
            undo->CloseList();
        mesh->SampleCount = gSamples;
        // A rebuild that cannot be made (its curves are gone) takes its step back.
        if (Mesh_RegenFromCurves(mesh)) {
            mesh->Changed();
            mesh->Draw(1);
        } else {
            if (open)
                Undo_DoUndo(0);
            mesh->Draw(1);
        }
    }
    ShowSampleField();
}

// Each pass picks curves or points, makes one mesh through them and clears the selection. With
// fewer than two usable entities it asks again.
void MeshCmd_FromCurves() {
    ShowSampleField();
    while (!gBreakFlag && gSelect) {
        if (gMsgLine) {
            gMsgLine->ResetFields();
            // Set anew in each pass from gCMeshOption, so the last choice is offered again.
            gMsgLine->SetField(kMsgFieldChoiceList, 0, 0, gCMeshOption, kSpacingList,
                               Text(kLabelSpacing).c_str(), "");
            gMsgLine->ResetFocusField();
            MsgLine_Draw();
        }
        MsgLine_Show(1, 0, Text(kPromptCurves).c_str());
        SelFilter filter = gSelect->filter;
        SelFilter_Set(&filter, 1, SELF_ONLY);
        SelFilter_Set(&filter, QEN_POINT, SELF_SET);
        filter.requiredCount = 1;
        std::vector<EntData*> curves;
        if (gSelect->Pick(&filter, 0, 0) && !gBreakFlag) {
            for (int32_t i = 0; i < gSelect->GetCount(); ++i)
                if (EntData* e = gSelect->ItemEntity(i); e && !e->IsDeleted(255))
                    curves.push_back(e);
        }
        if (gBreakFlag)
            break;
        if (curves.size() < 2) {
            gSelect->DeselectAll(1);
        } else {
            // Read once the curves are picked, so a spacing chosen during the pick applies to this
            // mesh.
            if (gMsgLine)
                gCMeshOption = gMsgLine->GetField(0);
            MeshCmd_FromCurvesPass(curves, gCMeshOption);
            gSelect->DeselectAll(1);
        }
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
    EntryBar_SetHandler(nullptr, 1);
}

// Acts once until MeshCmd_ResetOptions clears the flag, so a vector the user has set is not
// overwritten on a later start.
void MeshCmd_SetUnitDefault() {
    if (gUnitDefaultSet)
        return;
    gUnitDefaultSet = true;
    // Unit 4 starts with 10 units along X and unit 5 with 1, both converted to inches. Other units
    // keep the vector as it is.
    const int16_t unit = GetCurrentUnit();
    if (unit == 4)
        gVector = Pt3D(UnitsToInches(10.0, unit), 0, 0);
    else if (unit == 5)
        gVector = Pt3D(UnitsToInches(1.0, unit), 0, 0);
}

// Clears the unit flag as well, so the next MeshTool_Run derives the vector from the document's
// unit again.
void MeshCmd_ResetOptions() {
    gVector = Pt3D(1.0, 0.0, 0.0);
    gSamples = kDefaultSamples;
    gMadeMeshes.clear();
    gUnitDefaultSet = false;
}

void MeshTool_Run() {
    PaletteTools_Enter("MeshTool_Run");
    // Has to run before a tool starts, because Extrude shows the vector in its fields at once.
    MeshCmd_SetUnitDefault();
    if (gSelect)
        gSelect->DeselectAll(1);
    PopUpClass* palette = MeshMenu_Palette();
    // Without a palette the item is -1, which falls to the default case and waits for the next
    // command.
    const int16_t item = palette ? palette->GetCurrentItem() : -1;
    switch (item) {
    case 0: MeshCmd_Nodes(3); break;
    case 1: MeshCmd_Nodes(4); break;
    case 2: MeshCmd_FromCurves(); break;
    case 3: MeshCmd_Extrude(); break;
    default: EVT_IdleUntilCommand(); break;
    }
    PaletteTools_Leave();
}
