// The Render Library palette's actions: the drags onto the model, the pop-up menu and the
// library operations behind it (new material, texture image, delete, preview updates).
#include "dialogs/render/render_library_actions.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/render/add_material_to_lib_dlg.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/render/render_library_dlg.h"
#include "dialogs/render/render_material_dlg.h"
#include "document/document.h"
#include "document/entity_defaults.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/point_input.h"
#include "menus/main_tool_palette.h"
#include "platform/w32/user.h"
#include "renderdata/decal_host.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_material.h"
#include "renderdata/render_spec.h"
#include "renderdata/render_spec_db.h"
#include "renderdata/render_world.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/win_cursors.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/image_file_chooser.h"
#include "toolkit/popup_menu.h"
#include "toolkit/progress_dlg.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr const char* kSection = "Render Library";
constexpr uint32_t kUndoText = 3771, kTitleText = 2680, kUsersText = 2690;
constexpr int16_t kTextureFolder = 12;

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

qenRenderSpec* DraggedSpec(InputEvent* event) { return event ? static_cast<qenRenderSpec*>(event->userData) : nullptr; }

std::string UndoName(const qenRenderSpec* spec) {
    return Menu_Text(kUndoText) + " " + (spec ? spec->GetFullName() : "") + " ";
}

bool ReadFlag(const char* key) {
    const std::string file = FILE_DialogsIniPath();
    return !file.empty() && IniFile(file, false).GetBOOL(kSection, key, false);
}

// After a drop the selection tool runs and the drawing goes to the active window.
void AfterDrop() {
    TOOL_ActivateSelect();
    SelectDrawWindow(ActiveWindow(), 0);
}

// The decal on the face the drafting assistant snapped to: the face id and the fractions of
// its parameter box in the decal, the face point and normal there, and the face's curvatures
// when the decal wraps.
bool FacePlacement(qenRenderDecal* decal, EntData* carrier, Pt3D* point, Pt3D* normal, double* k1, double* k2) {
    DraftFaceSnap snap;
    if (!DraftAsst::GetFaceSnap(&snap) || snap.entity != carrier)
        return false;
    const DecalHost& host = RENDER_DecalHost();
    EntData* target = host.TargetOf(carrier, 1);
    double u = 0.0, v = 0.0;
    if (!target || !host.FaceFractions(target, snap.faceId, snap.u, snap.v, &u, &v))
        return false;
    *point = snap.point;
    *normal = snap.normal;
    DecalPlacement& place = decal->Placement();
    place.faceId = snap.faceId;
    place.u = u;
    place.v = v;
    *k1 = *k2 = 0.0;
    if (place.autoWrap)
        host.FaceCurvatures(target, snap.faceId, u, v, k1, k2);
    return true;
}

}  // namespace

void RenderLibrary_ApplyDropCallback(InputEvent* event, Pt3D*, int16_t code) {
    qenRenderSpec* spec = DraggedSpec(event);
    if (code != 3 || !spec || gBreakFlag)
        return;
    UndoList* undo = DocUndo();
    const bool opened = undo && undo->InitList(UndoName(spec).c_str(), 1);
    EntData* target = event->highlightedEntity;
    if (spec->ApplyToEntity(target)) {
        if (target && gSelect)
            gSelect->SelectEntity(target, 1, 1, 1);
        AfterDrop();
    }
    if (opened)
        undo->CloseList();
    Win_SetCursor(9);
}

void RenderLibrary_DecalDragCallback(InputEvent* event, Pt3D* point, int16_t code) {
    if (!event)
        return;
    qenRenderSpec* spec = DraggedSpec(event);
    auto* decal = dynamic_cast<qenRenderDecal*>(event->ownedEntity);
    bool created = false;
    if (code == 1 && !decal && spec) {
        decal = new qenRenderDecal(spec->GetPath());
        event->ownedEntity = decal;
        created = true;
    }
    // While it follows the cursor the decal is drawn with a black pen.
    if (code == 1 && decal)
        decal->SetPen(RGB8{0, 0, 0});
    if ((code == 3 || code == 4) && decal) {
        if (decal->HasPoints())
            decal->Draw(-2);
        EntData* carrier = event->highlightedEntity;
        event->ownedEntity = nullptr;
        if (code != 3 || gBreakFlag || !carrier || decal->Placement().faceId < 0 || !decal->HasPoints()) {
            delete decal;
            return;
        }
        const RGB8 pen = gEntityDefaults.pen.GetColor();
        decal->SetPenRecord(&pen);
        UndoList* undo = DocUndo();
        const bool opened = undo && undo->InitList(UndoName(spec).c_str(), 1);
        LinkMgr::AddLink(carrier, decal, LINK_RENDER_DECAL, 0, 1);
        DocEntities()->Add(decal);
        decal->Changed();
        decal->UpdateExtents(17);
        decal->UndoAction(UNDO_REMOVE, 0);
        if (opened)
            undo->CloseList();
        if (gSelect)
            gSelect->SelectEntity(decal, 1, 1, 1);
        AfterDrop();
        return;
    }
    if (!decal || code != 1)
        return;
    // Follows the cursor: on the face the assistant snapped to, else on the work plane.
    Pt3D at = point ? *point : Pt3D(), normal(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&normal);
    double k1 = 0.0, k2 = 0.0;
    if (decal->HasPoints() && !created)
        decal->Draw(-2);
    const bool onFace = event->highlightedEntity &&
                        FacePlacement(decal, event->highlightedEntity, &at, &normal, &k1, &k2);
    if (!onFace)
        decal->Placement().faceId = -1;
    const double size = decal->HasPoints() ? Distance(decal->Pts[0], decal->Pts[1]) : 1.0;
    decal->PlaceOnSurface(at, normal, k1, k2, decal->Placement().autoWrap ? 0.0 : size);
    if (decal->HasPoints())
        decal->Draw(2);
}

// ---- the palette's drag ------------------------------------------------------------------------

bool qenRenderLibraryDlgC::StartDrag() {
    qenRenderSpecDB* library = CurrentLibrary();
    if (!hovered_ || !library || EVT_GetPendingPick() != 0)
        return false;
    const bool apply = library->HasApplyFlags(1, false), place = library->HasApplyFlags(2, false);
    const bool model = library->HasApplyFlags(4, false);
    int32_t mode = 0;
    InputFeedback callback = nullptr;
    if (apply && place) {
        mode = 1;
        callback = RenderLibrary_ApplyDropCallback;
    } else if (place) {
        mode = 2;
        callback = RenderLibrary_DecalDragCallback;
    } else if (apply || model) {
        mode = 1;
        callback = RenderLibrary_ApplyDropCallback;
    }
    return callback && EVT_SetPendingPick(mode, callback, 0, hovered_) != 0;
}

bool qenRenderLibraryDlgC::DragRunning() const { return EVT_GetPendingPick() != 0; }

// ---- the pop-up menu ----------------------------------------------------------------------------

std::vector<qenRenderLibraryDlgC::MenuEntry> qenRenderLibraryDlgC::PopupItems(bool extended) const {
    std::vector<MenuEntry> items;
    const qenRenderSpecDB* library = CurrentLibrary();
    const int32_t kind = library ? library->GetKind() : -1;
    const qenRenderSpec* spec = hovered_;
    const bool none = spec && std::strcmp(spec->GetCategory(), qenRenderSpec::kNone) == 0;
    auto add = [&items](int32_t item, const std::string& text, bool enabled) {
        items.push_back(MenuEntry{item, text, enabled});
    };
    auto separator = [&items] {
        if (!items.empty() && items.back().item != 0)
            items.push_back(MenuEntry{0, std::string(), true});
    };
    if (spec)
        add(kRLItemSpec, none ? "NONE" : spec->GetName(), true);
    if (kind == kSpecKindMaterial) {
        separator();
        if (spec) {
            bool takes = false;
            for (int32_t i = 0; gSelect && i < gSelect->GetCount() && !takes; ++i)
                if (EntData* e = gSelect->ItemEntity(i))
                    takes = spec->CanApplyToType(static_cast<int16_t>(e->Header.typeCode), e->Header.subtype) != 0;
            add(kRLItemApplySelection, Menu_Text(none ? 2682 : 3754), takes);
        }
        add(kRLItemNewMaterial, Menu_Text(5204), true);
        add(kRLItemAddTexture, Menu_Text(5331), true);
        if (spec)
            add(kRLItemDelete, "Delete...", !spec->IsSysDefined());
    } else if (kind == kSpecKindBackground && spec) {
        separator();
        add(kRLItemApplyBackground, Menu_Text(none ? 2681 : 2683), true);
    } else if (kind == kSpecKindForeground && spec) {
        separator();
        add(kRLItemApplyForeground, Menu_Text(none ? 3755 : 3756), true);
    }
    if (extended && spec && !none) {
        separator();
        add(kRLItemUpdatePreview, Menu_Text(2684), spec->IsImgAllowed() != 0);
    }
    if (extended && ReadFlag("AllowUpdateAllPreviewImages")) {
        separator();
        add(kRLItemUpdateAll, Menu_Text(4764), true);
    }
    return items;
}

int16_t qenRenderLibraryDlgC::RunPopupMenu(int16_t screenX, int16_t screenY, bool extended) {
    const qenRenderSpecDB* library = CurrentLibrary();
    const int32_t kind = library ? library->GetKind() : -1;
    extended = extended || ReadFlag("AlwaysShowExtendedMenu");
    const std::vector<MenuEntry> items = PopupItems(extended);
    const bool extendedAdded = std::any_of(items.begin(), items.end(), [](const MenuEntry& e) {
        return e.item == kRLItemUpdatePreview || e.item == kRLItemUpdateAll;
    });
    if (items.empty() ||
        (kind != kSpecKindMaterial && kind != kSpecKindBackground && kind != kSpecKindForeground && !extendedAdded))
        return 0;
    int16_t chosen = 0;
    {
        PopupMenu menu(kRenderLibraryMenuId);
        for (const MenuEntry& e : items) {
            if (e.item == 0) {
                menu.AppendSeparator();
                continue;
            }
            qenMenuItem* added = menu.AddItem(e.item, e.text.c_str());
            if (added && !e.enabled)
                added->SetEnabled(0);
        }
        int16_t menuId = 0;
        chosen = menu.TrackAtControl(this, screenX, screenY, 1, &menuId);
    }
    const auto offered = std::find_if(items.begin(), items.end(), [chosen](const MenuEntry& e) {
        return chosen > 0 && e.item == chosen && e.enabled;
    });
    if (offered == items.end())
        return 0;
    return RunMenuItem(chosen);
}

int16_t qenRenderLibraryDlgC::RunMenuItem(int32_t item) {
    qenRenderSpec* spec = hovered_;
    switch (item) {
    case kRLItemApplySelection: {
        if (!spec)
            return 0;
        UndoList* undo = DocUndo();
        const bool opened = undo && undo->InitList(UndoName(spec).c_str(), 1);
        if (spec->ApplyToList(gSelect)) {
            EntEditDlg_Update(0);
            Select_RedrawBracket(2);
        }
        if (opened)
            undo->CloseList();
        return 1;
    }
    case kRLItemApplyBackground:
    case kRLItemApplyForeground: {
        if (!spec)
            return 0;
        UndoList* undo = DocUndo();
        const bool opened = undo && undo->InitList(UndoName(spec).c_str(), 1);
        spec->ApplyToEntity(nullptr);
        if (opened)
            undo->CloseList();
        return 1;
    }
    case kRLItemNewMaterial: return NewMaterial();
    case kRLItemAddTexture: {
        std::string name;
        ImageFile_ChooseAndCopy(&name, kTextureFolder, 0);
        return 1;
    }
    case kRLItemDelete: {
        if (!spec)
            return 0;
        Disable();
        const bool deleted = DeleteMaterialSpec(spec);
        hovered_ = nullptr;
        Enable(1);
        return deleted ? 1 : 0;
    }
    case kRLItemUpdatePreview:
        if (!spec)
            return 0;
        Disable();
        spec->GetPreviewImage(nullptr, 1);
        Enable(1);
        if (GetSysObj()) {
            w32::InvalidateRect(GetSysObj(), nullptr, 1);
            w32::UpdateWindow(GetSysObj());
        }
        return 1;
    case kRLItemUpdateAll: UpdateAllPreviews(); return 1;
    default: return 0;
    }
}

int16_t qenRenderLibraryDlgC::NewMaterial() {
    Disable();
    int16_t result = 0;
    {
        const std::string file = RENU_DefaultMaterialFile();
        qenRenderMaterial material(file.c_str());
        bool ok = false;
        {
            qenRenderMaterialDlgC dialog(&material, nullptr, nullptr, 0, 0x8000001);
            ok = dialog.DoModal() != 0;
        }
        if (ok && RENU_AddMaterialToLibDlg(&material))
            result = 1;
    }
    Enable(1);
    return result;
}

bool qenRenderLibraryDlgC::DeleteMaterialSpec(qenRenderSpec* spec) {
    qenRenderSpecDB* library = Library(3);
    if (!spec || !library || spec->IsSysDefined())
        return false;
    // The file goes first: when it cannot be deleted the library keeps the entry.
    std::error_code ec;
    const std::string path = spec->GetPath();
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        if (!std::filesystem::remove(path, ec) || ec)
            return false;
    }
    std::unique_ptr<qenRenderSpec> removed = library->RemoveSpec(spec);
    if (!removed)
        return false;
    removed->DeletePreviewImage();
    std::string selected;
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kCategoryList));
    if (list && !list->GetSelectedText(&selected))
        selected.clear();
    FillCategoryList();
    if (list && !(!selected.empty() && list->SelectByText(selected.c_str())) &&
        !list->SelectByText(removed->GetCategory()) && !list->SelectByText(Menu_Text(kUsersText).c_str()))
        list->SetSelection(0);
    CategoryChanged(true);
    SetText(Menu_Text(kTitleText).c_str());
    if (hovered_ == removed.get())
        hovered_ = nullptr;
    rendered_.erase(removed.get());
    return true;
}

int16_t qenRenderLibraryDlgC::UpdateAllPreviews() {
    qenRenderSpecDB* library = CurrentLibrary();
    Disable();
    if (!library || library->Count() == 0) {
        Enable(1);
        return 0;
    }
    int32_t eligible = 0, counted = 0, rendered = 0;
    auto isEligible = [this](qenRenderSpec* s) {
        return PassesFilter(s) && std::strcmp(s->GetCategory(), qenRenderSpec::kNone) != 0 && s->IsImgAllowed();
    };
    int32_t cursor = 0;
    for (qenRenderSpec* s = library->FirstSpec(&cursor); s; s = library->NextSpec(&cursor))
        eligible += isEligible(s) ? 1 : 0;
    auto progress = std::make_unique<qenProgressDlgC>(qenProgressDlgC::kCancel);
    progress->DoModal();
    cursor = 0;
    for (qenRenderSpec* s = library->FirstSpec(&cursor); s; s = library->NextSpec(&cursor)) {
        if (Win_TestKeyPressed() == 27 || progress->IsCancelled()) {
            Win_Beep();
            break;
        }
        if (isEligible(s)) {
            progress->SetText1(s->GetFullName());
            ++counted;
            progress->SetProgress1(eligible > 0 ? double(counted) / double(eligible) : 1.0);
            s->GetPreviewImage(nullptr, 1);
            ++rendered;
            if (GetSysObj()) {
                w32::InvalidateRect(GetSysObj(), nullptr, 1);
                w32::UpdateWindow(GetSysObj());
            }
        }
        RENDER_PumpUntilDone();
    }
    progress->Hide();
    progress.reset();
    Enable(1);
    lastUpdated_ = rendered;
    return 1;
}
