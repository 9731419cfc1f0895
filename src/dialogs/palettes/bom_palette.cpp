// The BOM palette and its command: the template list, one row per field, and the buttons that
// run the bill of materials' commands.
#include "dialogs/palettes/bom_palette.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/alert_sink.h"
#include "base/c_format.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "calc/eval_expression.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "dialogs/palettes/bom_settings_dlg.h"
#include "document/undo/undo_list.h"
#include "drafting/bom_attribute.h"
#include "drafting/bom_table.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "shell/app_context.h"
#include "shell/file_dialogs.h"
#include "shell/program_flags.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace {

constexpr int16_t kWindowMenu = 138;
constexpr int16_t kWindowItem = 22;
constexpr const char* kSection = "AttBomDlg";
constexpr uint32_t kTitle = 5207;
constexpr uint32_t kTemplateCaption = 5305;
constexpr uint32_t kApplyText = 5208;
constexpr uint32_t kPlaceText = 5209;
constexpr uint32_t kBalloonsText = 5210;
constexpr uint32_t kExportText = 5211;
constexpr uint32_t kUpdateText = 5212;
constexpr uint32_t kTableRefused = 5221;
constexpr uint32_t kExportFailed = 5223;
constexpr uint32_t kNoEntities = 5224;
constexpr uint32_t kPickCorner = 5050;
constexpr int16_t kTextFileKind = 43;
constexpr double kDefaultTextHeight = 0.2;

qenAttBomDlgC* gPalette = nullptr;

const char* KindName(int16_t kind) {
    static const char* const kNames[] = {"Integer", "Perimeter", "Area",   "CG-X",  "Volume",
                                         "Float",   "Integer",   "String", "Weight", "Density",
                                         "Sum",     "Qty",       "Index",  "Layer", "CG-Y",
                                         "CG-Z",    "Name",      "Material"};
    return kind >= 0 && kind <= kBomMaterial ? kNames[kind] : kNames[0];
}

bool Typed(int16_t kind) { return kind == kBomString || kind == kBomFloat || kind == kBomInteger; }

void UncheckWindowItem() {
    if (gAppContext)
        gAppContext->SetWindowSlotChecked(kWindowItem, 0);
    qenMenuBar::CheckItem(kWindowMenu, kWindowItem, 0);
}

std::vector<EntData*> SelectedEntities() {
    std::vector<EntData*> out;
    qenList list;
    Select_CollectSelected(0, &list);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list.GetItem(i)))
            out.push_back(e);
    return out;
}

// Whether the entity is part of a placed table (a text or line under a table's attribute).
bool IsTablePart(EntData* e) {
    for (LinkRecord* r = e->Links; r; r = r->next)
        if (r->kind == LINK_ATT_BOM_TABLE && r->direction == LINK_DIR_TO_PARENT && r->other &&
            dynamic_cast<AttributeClass*>(r->other))
            return true;
    return false;
}

}  // namespace

qenAttBomDlgC::qenAttBomDlgC()
    : qenDialog(kIdDialog, IStringRef(kTitle).Text(), Rect16{50, 50, 460, 334}, 0, 0, kSection) {
    AddControl(new qenTextControl(this, -1, 0, IStringRef(kTemplateCaption).Text(),
                                  Rect16{4, 10, 84, 26}));
    AddControl(new qenDropDownControl(this, kTemplateList, 0x10000000 | kListKeepsData, Rect16{90, 8, 280, 208},
                                      nullptr, 0, 0));
    struct Button {
        int32_t id;
        uint32_t text;
        int16_t top;
    };
    const Button buttons[] = {{kApply, kApplyText, 39},    {kPlaceTable, kPlaceText, 85},
                              {kUpdateTable, kUpdateText, 111}, {kExport, kExportText, 137},
                              {kBalloons, kBalloonsText, 183}};
    for (const Button& b : buttons)
        AddControl(new qenPushBtnControl(this, b.id, 0x10000000, IStringRef(b.text).Text(),
                                         Rect16{289, b.top, 405, static_cast<int16_t>(b.top + 23)}));
    for (int32_t i = 0; i < kRows; ++i) {
        const auto top = static_cast<int16_t>(39 + 24 * i);
        AddControl(new qenTextControl(this, kFirstName + i, 0, "",
                                      Rect16{4, static_cast<int16_t>(top + 2), 88,
                                             static_cast<int16_t>(top + 18)}));
        AddControl(new qenEditControl(this, kFirstValue + i, 0x10000000, "",
                                      Rect16{90, top, 180, static_cast<int16_t>(top + 20)}));
        AddControl(new qenTextControl(this, kFirstKind + i, 0, "",
                                      Rect16{186, static_cast<int16_t>(top + 2), 280,
                                             static_cast<int16_t>(top + 18)}));
    }
    LoadPlacement(0x10000000u, nullptr);
}

qenAttBomDlgC::~qenAttBomDlgC() {
    SavePlacement();
    UncheckWindowItem();
    BOM_FreeTemplates(&templates_);
    if (gPalette == this)
        gPalette = nullptr;
}

void qenAttBomDlgC::LoadTemplates() {
    BOM_LoadTemplates(&templates_);
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kTemplateList));
    if (!list)
        return;
    showing_ = true;
    list->ResetList();
    // The last template named "Standard…", else the second one; with one template, that one
    // (there is no second to choose).
    int16_t chosen = static_cast<int16_t>(std::min<size_t>(1, templates_.empty() ? 0 : templates_.size() - 1));
    for (size_t i = 0; i < templates_.size(); ++i) {
        list->AddItem(templates_[i]->Name.c_str(), static_cast<int32_t>(i));
        if (templates_[i]->Name.find("Standard") != std::string::npos)
            chosen = static_cast<int16_t>(i);
    }
    if (!templates_.empty())
        list->SetSelection(chosen);
    showing_ = false;
}

AttributeClass* qenAttBomDlgC::ChosenTemplate() {
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kTemplateList));
    int32_t data = -1;
    if (!list || !list->GetSelData(&data, nullptr) || data < 0 ||
        data >= static_cast<int32_t>(templates_.size()))
        return nullptr;
    return templates_[static_cast<size_t>(data)];
}

void qenAttBomDlgC::ShowTemplate() { ShowAttribute(nullptr); }

void qenAttBomDlgC::ShowAttribute(AttributeClass* shown) {
    AttributeClass* tmpl = ChosenTemplate();
    // Without templates the rows show nothing, whatever the selection carries.
    if (templates_.empty())
        shown = nullptr;
    // Without an attribute the rows show the chosen template with its values cleared, not what
    // was typed into it before the last action.
    if (!shown && tmpl)
        for (int32_t i = 0; i < kRows && i < tmpl->Count; ++i) {
            BomField& f = tmpl->Fields[static_cast<size_t>(i)];
            f.text.clear();
            f.value = 0;
        }
    // The measured and counted numbers of the document's bill of materials for this template.
    if (tmpl && gDocument) {
        const std::vector<EntData*> entities = BOM_CollectAttributedEntities(tmpl->Name.c_str(), false);
        for (EntData* e : entities)
            BOM_RefreshValues(e);
        BOM_ComputeSums(BOM_GatherRows(entities, tmpl->Name.c_str()));
    }
    const AttributeClass* source = shown ? shown : tmpl;
    const int32_t count = source ? source->Count : 0;
    showing_ = true;
    for (int32_t i = 0; i < kRows; ++i) {
        const bool used = i < count;
        for (int32_t id : {kFirstName + i, kFirstValue + i, kFirstKind + i})
            ShowItem(id, used ? 1 : 0);
        if (!used)
            continue;
        const BomField& f = source->Fields[static_cast<size_t>(i)];
        SetItemText(kFirstName + i, f.name.c_str());
        SetItemText(kFirstKind + i, KindName(f.kind));
        std::string value;
        switch (f.kind) {
        case kBomString:
        case kBomLayer:
        case kBomName:
        case kBomMaterial: value = f.text; break;
        case kBomFloat:
        case kBomInteger:
        case kBomQty: value = CFormat("%g", f.value); break;
        case kBomIndex:
        case kBomUnknown: break;
        default:
            // Measured numbers only mean something for an attribute of an entity.
            if (shown)
                value = CFormat("%g", source->GetNumber(i, true));
            break;
        }
        SetItemText(kFirstValue + i, value.c_str());
        EnableItem(kFirstValue + i, Typed(f.kind) ? 1 : 0);
    }
    showing_ = false;
}

void qenAttBomDlgC::FollowSelection() {
    const std::vector<EntData*> selected = SelectedEntities();
    EntData* child = nullptr;
    auto* attribute = !selected.empty() &&
                              LinkMgr::GetChild(selected.front()->Links, LINK_ATT_BOM, 1, &child)
                          ? dynamic_cast<AttributeClass*>(child)
                          : nullptr;
    if (attribute)
        if (auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kTemplateList))) {
            showing_ = true;
            for (size_t i = 0; i < templates_.size(); ++i)
                if (BOM_FindAttribute(selected.front(), templates_[i]->Name.c_str()) == attribute)
                    list->SetSelection(static_cast<int16_t>(i));
            showing_ = false;
        }
    ShowAttribute(attribute && ChosenTemplate() &&
                          BOM_FindAttribute(selected.front(), ChosenTemplate()->Name.c_str()) ==
                              attribute
                      ? attribute
                      : nullptr);
}

void qenAttBomDlgC::ReadRows() {
    AttributeClass* tmpl = ChosenTemplate();
    if (!tmpl)
        return;
    for (int32_t i = 0; i < tmpl->Count && i < kRows; ++i) {
        BomField& f = tmpl->Fields[static_cast<size_t>(i)];
        if (!Typed(f.kind))
            continue;
        char text[kBomTextChars + 1] = {};
        GetItemText(kFirstValue + i, text, static_cast<int16_t>(sizeof text));
        if (f.kind == kBomString) {
            f.text = text;
        } else {
            double value = 0.0;
            const char* end = nullptr;
            if (EvalExpression(text, &end, &value))
                f.value = value;
        }
    }
}

void qenAttBomDlgC::ApplyToSelection() {
    AttributeClass* tmpl = ChosenTemplate();
    if (!tmpl)
        return;
    ReadRows();
    const std::vector<EntData*> selected = SelectedEntities();
    for (EntData* e : selected)
        if (IsTablePart(e)) {
            AlertBox(kMessageBoxOk, IStringRef(kTableRefused).Text(), IStringRef(kTitle).Text());
            return;
        }
    UndoList* undo = DocUndo();
    const bool open = undo && undo->InitList(IStringRef(kApplyText).Text(), 1);
    for (EntData* e : selected)
        BOM_AttachTemplate(e, *tmpl);
    if (open)
        undo->CloseList();
    FollowSelection();
}

void qenAttBomDlgC::PlaceTable() {
    AttributeClass* tmpl = ChosenTemplate();
    if (!tmpl)
        return;
    ReadRows();
    if (BOM_CollectAttributedEntities(tmpl->Name.c_str(), false).empty()) {
        MsgLine_Show(2, 0, IStringRef(kNoEntities).Text());
        return;
    }
    MsgLine_Show(1, 0, IStringRef(kPickCorner).Text());
    InputEvent input(1, 1);
    input.Collect(1);
    // The point is taken (or the placement given up): the prompt goes.
    MsgLine_Show(1, 0, "");
    if (gBreakFlag || input.count < 1)
        return;
    const Pt3D anchor = input.RefPts(0);
    // Every placement offers corner 1 and item 1 under the heading; the text height carries
    // over from the last one.
    BomTableSettings settings = BOM_TableSettings();
    settings.anchorCorner = 1;
    settings.topDown = 1;
    settings.secondSwitch = 0;
    if (!BOMOptsDlg_Run(&settings))
        return;
    BOM_TableSettings().textHeight = settings.textHeight;
    std::vector<EntData*> made;
    if (BOM_PlaceTable(*tmpl, anchor, settings, &made) == 0)
        return;
    if (gSelect)
        gSelect->DeselectAll(1);
    for (EntData* e : made) {
        if (gSelect)
            gSelect->SelectEntity(e, 0, 1, 0);
        e->Draw(1);
    }
}

void qenAttBomDlgC::UpdateTables() {
    AttributeClass* tmpl = ChosenTemplate();
    if (!tmpl)
        return;
    UndoList* undo = DocUndo();
    const bool open = undo && undo->InitList(IStringRef(kUpdateText).Text(), 1);
    BOM_UpdateTables(tmpl->Name.c_str());
    if (open)
        undo->CloseList();
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->Header.deleted == 0)
            e->Draw(1);
}

void qenAttBomDlgC::ExportTable() {
    AttributeClass* tmpl = ChosenTemplate();
    if (!tmpl)
        return;
    ReadRows();
    FileSpec spec;
    spec.SetFolderAndName("", (tmpl->Name + ".txt").c_str());
    if (!FDLG_GetSaveFileName(kTextFileKind, &spec))
        return;
    char path[2 * kFileSpecTextSize + 2] = {};
    spec.GetFullPath(path, sizeof path);
    switch (BOM_ExportTable(*tmpl, path)) {
    case BomExportResult::Written: break;
    case BomExportResult::NoEntities: MsgLine_Show(2, 0, IStringRef(kNoEntities).Text()); break;
    case BomExportResult::CannotOpen:
        MsgLine_Show(2, 0, (std::string(IStringRef(kExportFailed).Text()) + ": " + path).c_str());
        break;
    }
}

void qenAttBomDlgC::PlaceBalloons() {
    AttributeClass* tmpl = ChosenTemplate();
    if (!tmpl)
        return;
    ReadRows();
    if (BOM_PlaceBalloons(*tmpl) == 0)
        MsgLine_Show(2, 0, IStringRef(kNoEntities).Text());
}

void qenAttBomDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event || showing_)
        return;
    if (id == kIdDialog && event->group == kEvGroupDlg &&
        (event->reason == kEvDlgShown || event->reason == kEvDlgHidden)) {
        if (event->reason == kEvDlgShown) {
            LoadTemplates();
            ShowTemplate();
            if (gAppContext)
                gAppContext->SetWindowSlotChecked(kWindowItem, 1);
            qenMenuBar::CheckItem(kWindowMenu, kWindowItem, 1);
        } else {
            UncheckWindowItem();
        }
        event->handled = 1;
        return;
    }
    if (id == kTemplateList && event->reason == kEvSelChange) {
        ShowTemplate();
        event->handled = 1;
        return;
    }
    if (event->reason != kEvPushed)
        return;
    switch (id) {
    case kApply: ApplyToSelection(); break;
    case kPlaceTable: PlaceTable(); break;
    case kUpdateTable: UpdateTables(); break;
    case kExport: ExportTable(); break;
    case kBalloons: PlaceBalloons(); break;
    default: return;
    }
    event->handled = 1;
}

qenAttBomDlgC* AttBomDlg_Palette() { return gPalette; }

void AttBomDlg_Refresh() {
    // Shown or hidden, the palette follows the selection.
    if (gPalette && gDocument)
        gPalette->FollowSelection();
}

void AttBomDlg_ResetPlacement(int16_t keep) {
    if (!gPalette)
        return;
    gPalette->lrCollapseMode = 0;
    gPalette->tbCollapseMode = 0;
    gPalette->ApplyPendingPlacement();
    if (keep)
        gPalette->KeepOnScreen();
    else
        gPalette->Hide();
}

void AttBomDlg_Command(int16_t code) {
    // Each showing or hiding offers the default text height at the next placement.
    BOM_TableSettings().textHeight = kDefaultTextHeight;
    if (code == -2)
        code = gPalette && gPalette->IsOpen() ? -1 : 1;
    switch (code) {
    case 1:
        if (!gPalette)
            gPalette = new qenAttBomDlgC();
        gPalette->DoModal();  // modeless: shown, returns at once
        break;
    case -1:
        if (gPalette)
            gPalette->Hide();
        break;
    case 0:
        delete gPalette;
        gPalette = nullptr;
        break;
    default: break;
    }
}
