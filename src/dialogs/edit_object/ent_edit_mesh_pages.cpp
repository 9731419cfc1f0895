// The mesh pages of the Edit Object palette: what they collect from the selected meshes and
// what their Apply writes.
#include "dialogs/edit_object/ent_edit_mesh_pages.h"

#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "model/mesh_class.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {


void Put(qenCtlPage* page, qenControl* c) {
    page->GetDialog()->AddControl(c);
    page->AddControl(c, 0);
}

// The two count rows both pages open with.
void CountRows(qenCtlPage* page, int32_t verticesLabel, int32_t vertices, int32_t facesLabel,
               int32_t faces) {
    qenDialog* dialog = page->GetDialog();
    Put(page, new qenTextControl(dialog, verticesLabel, 0, IStringRef(2437).Text(), {1, 9, 85, 22}));
    Put(page, new qenTextControl(dialog, vertices, 0, "", {90, 9, 142, 22}));
    Put(page, new qenTextControl(dialog, facesLabel, 0, IStringRef(2438).Text(), {1, 24, 85, 37}));
    Put(page, new qenTextControl(dialog, faces, 0, "", {90, 24, 142, 37}));
}

}  // namespace

// ---- arbitrary meshes ---------------------------------------------------------------------------

qenMeshArbEditPage::qenMeshArbEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags),
      points_({kGroup, kX, kY, kZ, kLabelX, kLabelY, kLabelZ, kList}, "%s %ld of %ld") {
    if (!GetDialog())
        return;
    CountRows(this, kVerticesLabel, kVertices, kFacesLabel, kFaces);
    points_.Build(this, 2439,
                  {{0, 44, 194, 197}, {26, 64, 38, 77}, {44, 60, 190, 83}, {26, 88, 38, 101},
                   {44, 85, 190, 107}, {26, 112, 38, 125}, {44, 109, 190, 132},
                   {2, 136, 190, 193}});
}

qenMeshArbEditPage::~qenMeshArbEditPage() = default;

EntData* qenMeshArbEditPage::One() {
    const std::vector<EntData*> live = LiveEntities();
    return live.size() == 1 ? live[0] : nullptr;
}

void qenMeshArbEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    editPoints_ = 0;
    points_.Reset();
}

int16_t qenMeshArbEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!FindControl(kList) || !applicable || ListedCount() != 0 || e->IsType(0) != QEN_MESH ||
        e->IsSubType(255) != MESH_PLAIN || !dynamic_cast<MeshClass*>(e))
        return Refuse();
    const int32_t n = e->HasPts() ? e->GetNumPts() : 0;
    editPoints_ = n == 3 || n == 4 ? 1 : 0;
    List(e);
    return 1;
}

int16_t qenMeshArbEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    auto* mesh = dynamic_cast<MeshClass*>(One());
    if (!base || !FindControl(kList) || !mesh)
        return 0;
    GetDialog()->SetItemUInt(kVertices, static_cast<uint32_t>(mesh->VertexCount));
    GetDialog()->SetItemUInt(kFaces, static_cast<uint32_t>(mesh->FaceCount));
    if (editPoints_ && points_.Load(mesh, mesh->GetNumPts())) {
        points_.Fill(true);
        points_.SelectFirst(mesh, static_cast<int32_t>(points_.Items().size()));
    }
    return 1;
}

void qenMeshArbEditPage::Activate(int16_t show, int16_t focus) {
    if (!show)
        points_.ShowMarker(false);
    qenEntEditCtlPage::Activate(show, focus);
    if (!show)
        return;
    for (int32_t id : points_.AllIds())
        GetDialog()->ShowItem(id, editPoints_);
    points_.ShowMarker(true);
}

void qenMeshArbEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || id != kList || event->reason != kEvSelChange)
        return;
    points_.Select(One(), static_cast<int32_t>(points_.Items().size()));
    event->handled = 1;
}

void qenMeshArbEditPage::Apply() {
    points_.Finish();
    EntData* mesh = One();
    if (!mesh)
        return;
    // Every Apply of the page is a step of its own, edited or not.
    mesh->UndoAction(6, 0);
    points_.Write(mesh);
    LinkMgr::PropagateChange(1, mesh);
    RedrawAllWindows(1);
}

// ---- meshes from curves -------------------------------------------------------------------------

qenMeshCCrvEditPage::qenMeshCCrvEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    CountRows(this, kVerticesLabel, kVertices, kFacesLabel, kFaces);
    Put(this, new qenTextControl(dialog, -1, 0, IStringRef(2440).Text(), {1, 52, 65, 65}));
    auto* mode = new qenDropDownControl(dialog, kMode, 0x10000000u, {71, 49, 194, 192}, nullptr,
                                        0, 0);
    mode->SetListOption(kListKeepsData);
    Put(this, mode);
    for (uint32_t text = 2441; text <= 2444; ++text)
        mode->AddItem(IStringRef(text).Text(), 0);
    Put(this, new qenTextControl(dialog, -1, 0, IStringRef(2445).Text(), {1, 77, 65, 91}));
    Put(this, new qenEditControl(dialog, kCount, 0x10000000u, "", {71, 73, 194, 96}));
}

qenMeshCCrvEditPage::~qenMeshCCrvEditPage() = default;

void qenMeshCCrvEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    hasCurveMesh_ = modeFlag_ = countFlag_ = 0;
}

int16_t qenMeshCCrvEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    auto* mesh = dynamic_cast<MeshClass*>(e);
    const int16_t subtype = e->IsSubType(255);
    if (!applicable || !mesh || e->IsType(0) != QEN_MESH ||
        (subtype != MESH_CURVES_SPACED && subtype != MESH_EXTRUSION))
        return Refuse();
    const int16_t count = static_cast<int16_t>(mesh->SampleCount);
    if (ListedCount() == 0) {
        mode_ = mesh->SpacingMode;
        count_ = count;
    } else {
        if (mesh->SpacingMode != mode_)
            modeFlag_ = 1;
        if (count != count_)
            countFlag_ = 1;
    }
    if (subtype == MESH_CURVES_SPACED)
        hasCurveMesh_ = 1;
    List(e);
    return 1;
}

int16_t qenMeshCCrvEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    qenDialog* dialog = GetDialog();
    const std::vector<EntData*> live = LiveEntities();
    auto* one = live.size() == 1 ? dynamic_cast<MeshClass*>(live[0]) : nullptr;
    if (one) {
        dialog->SetItemUInt(kVertices, static_cast<uint32_t>(one->VertexCount));
        dialog->SetItemUInt(kFaces, static_cast<uint32_t>(one->FaceCount));
    } else {
        dialog->SetItemText(kVertices, "???");
        dialog->SetItemText(kFaces, "???");
    }
    auto* mode = dynamic_cast<qenDropDownControl*>(FindControl(kMode));
    if (!mode)
        return 0;
    if (modeFlag_) {
        mode->SetSelection(-1);
        mode_ = -1;
    } else {
        mode->SetSelection(mode_ >= 2 && mode_ <= 4 ? static_cast<int16_t>(mode_ - 1) : 0);
    }
    if (countFlag_) {
        dialog->SetItemText(kCount, "");
        count_ = 0;
    } else {
        dialog->SetItemInt16(kCount, count_);
    }
    return 1;
}

void qenMeshCCrvEditPage::Activate(int16_t show, int16_t focus) {
    qenEntEditCtlPage::Activate(show, focus);
    if (show)
        GetDialog()->EnableItem(kMode, hasCurveMesh_);
}

void qenMeshCCrvEditPage::Apply() {
    qenDialog* dialog = GetDialog();
    modeFlag_ = 1;
    int16_t item = -1;
    if (auto* mode = dynamic_cast<qenDropDownControl*>(FindControl(kMode));
        mode && mode->GetSelectedIndex(&item, nullptr, 0) && item >= 0) {
        const int16_t chosen = item >= 1 && item <= 3 ? static_cast<int16_t>(item + 1) : 1;
        if (chosen != mode_) {
            mode_ = chosen;
            modeFlag_ = 0;
        }
    }
    int16_t typed = 0;
    countFlag_ = 1;
    if (dialog->GetItemInt16(kCount, &typed) && typed != count_ && typed > 1) {
        count_ = typed;
        countFlag_ = 0;
    }
    if (modeFlag_ && countFlag_)
        return;
    for (EntData* e : LiveEntities()) {
        auto* mesh = dynamic_cast<MeshClass*>(e);
        if (!mesh)
            continue;
        e->UndoAction(6, 0);
        if (!modeFlag_ && e->IsSubType(255) == MESH_CURVES_SPACED)
            mesh->SpacingMode = mode_;
        if (!countFlag_)
            mesh->SampleCount = count_;
        LinkMgr::PropagateChange(1, e);
    }
    RedrawAllWindows(1);
}
