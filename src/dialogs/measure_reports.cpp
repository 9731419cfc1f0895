// The report dialogs of the Verify menu: planar area properties, mass properties, the
// interference check's results, object counts and the check of the selected objects.
#include "dialogs/measure_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/c_format.h"
#include "base/document_units.h"
#include "curves/curve_makers.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "kernel/queries/body_queries.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "model/gei_heal.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "shell/message_box.h"
#include "solids/body_replacement.h"
#include "solids/material_db.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Builds modal dialogs that lay out all their controls in the constructor, so a dialog is complete
// before it runs. The planar properties wait for the shown event to fill their values, while the
// counts and the check read the document or the selection once, at construction. Pushed and
// HandleOk carry the button handling they share: OK ends a dialog with 1, except in the
// interference report, where the check box decides. Repair is the one action here that changes the
// document; it works from the list of faulty bodies the constructor collected.
constexpr uint32_t kOkText = 128, kCancelText = 129;
// The Check Object dialog's Repair: its button, the words of a line after it, its undo step.
constexpr uint32_t kRepairText = 4913, kRepairedText = 4914, kNotRepairedText = 4915;
constexpr uint32_t kRepairUndoText = 4916;
constexpr uint32_t kReadOnly = 0x2;
constexpr uint32_t kRightAligned = 0x4;
// The check's words beside "valid" (a first fault is the checker's own text).
constexpr const char* kNothingToCheck = "no kernel data to check";
constexpr const char* kCheckFailed = "the check failed";

// Lets callers compute positions in int. The casts are needed because brace initialisation refuses
// to narrow, so every coordinate must fit in 16 bits.
Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// False for a null event, so a caller may use the event without a test of its own once this has
// answered true.
bool Pushed(const qenEvent* e, int32_t id, int32_t wanted) {
    return id == wanted && e && e->group == kEvGroupPushBtn && e->reason == kEvPushed;
}

// left and top place OK; Cancel sits 28 lower. With top 6, OK spans 6 to 29 and Cancel 34 to 57.
void AddOkCancel(qenDialog* dialog, int left, int top) {
    dialog->AddControl(new qenPushBtnControl(dialog, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                             R(left, top, left + 70, top + 23)));
    dialog->AddControl(new qenPushBtnControl(dialog, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                             R(left, top + 28, left + 70, top + 51)));
}

// OK ends with 1 (Cancel is the toolkit's: 0).
void HandleOk(qenDialog* dialog, int32_t id, qenEvent* event) {
    if (Pushed(event, id, kIdOk)) {
        dialog->End(1);
        event->handled = 1;
    }
}

// Gives an empty string for a null entity. The buffer starts zeroed, so it is a valid string even
// if GetName writes nothing.
std::string EntityName(EntData* entity) {
    char name[256] = {};
    if (entity)
        entity->GetName(name, static_cast<int32_t>(sizeof name));
    return name;
}

}  // namespace

// ---- Planar area properties ---------------------------------------------------------------------

qenMassProp2DDlgC::qenMassProp2DDlgC(EntData* entity, const double* record, const char* unitName,
                                     uint32_t /*style*/, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(2755).c_str(), R(0, 0, 499, 166), flags, 0,
                "Planar Area Properties"),
      entity_(entity),
      record_(record),
      unit_(unitName ? unitName : "") {
    // The destructor's SavePlacement is the counterpart of this call.
    LoadPlacement(0x10000000u, nullptr);
    // Six rows: a right-aligned label, then up to three read-only values.
    struct Row {
        int32_t label;    // control id of the label (-1 none)
        uint32_t text;
        int32_t first;    // first value's id
        int values;
        int32_t unit;     // id of the unit label (-1 none)
        int unitColumn;
    };
    // Value ids run on from the first one and must not meet the label and unit ids between them.
    // The centroid row has label 106 and values 107 to 109, then the moment row has label 110,
    // values 111 and 112 and unit 113.
    const Row rows[6] = {{-1, 4651, kPerimeter, 1, 103, 1}, {-1, 2756, kArea, 1, 105, 1},
                         {106, 2757, kCentroidX, 3, -1, 0}, {110, 2758, kMoment1, 2, 113, 2},
                         {114, 2315, kAxis1X, 3, -1, 0},   {118, 2316, kAxis2X, 3, -1, 0}};
    for (int r = 0; r < 6; ++r) {
        const int top = 6 + r * 26;
        AddControl(new qenTextControl(this, rows[r].label, kRightAligned,
                                      Menu_Text(rows[r].text).c_str(), R(4, top + 4, 110, top + 17)));
        for (int c = 0; c < rows[r].values; ++c) {
            // Columns are 96 apart, so values start at 114, 210 and 306. A unit label takes the
            // column after the last value: the two moments fill columns 0 and 1, and their unit
            // stands at 306.
            const int left = 114 + c * 96;
            AddControl(new qenEditControl(this, rows[r].first + c, kReadOnly, "99.9999",
                                          R(left, top, left + 90, top + 21)));
        }
        if (rows[r].unit >= 0) {
            const int left = 114 + rows[r].unitColumn * 96;
            AddControl(new qenTextControl(this, rows[r].unit, 0, Menu_Text(2765).c_str(),
                                          R(left, top + 4, left + 90, top + 17)));
        }
    }
    AddOkCancel(this, 420, 6);
}

qenMassProp2DDlgC::~qenMassProp2DDlgC() { SavePlacement(); }

// The values are written when the dialog reports that it is shown, replacing the constructor's
// filler texts. Only the pointer to the record is held, so the caller's 13 doubles must stay alive
// until then.
void qenMassProp2DDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        // Without an entity or a record there is nothing to show: the user gets a message and the
        // dialog ends with 0, as if cancelled. The entity serves only for this test; the numbers
        // all come from the record.
        if (!entity_ || !record_) {
            MessageBox(1, Menu_Text(4652).c_str(), nullptr);
            End(0);
            event->handled = 1;
            return;
        }
        SetItemNumber(kArea, record_[0], 0);
        for (int i = 0; i < 3; ++i) {
            SetItemNumber(kCentroidX + i, record_[1 + i], 0);
            SetItemNumber(kAxis1X + i, record_[6 + i], 0);
            SetItemNumber(kAxis2X + i, record_[9 + i], 0);
        }
        SetItemNumber(kMoment1, record_[4], 0);
        SetItemNumber(kMoment1 + 1, record_[5], 0);
        SetItemNumber(kPerimeter, record_[12], 0);
        // The unit labels are built from the short name: "mm" gives "mm^2" beside the area, "mm^4"
        // beside the moments and plain "mm" beside the perimeter.
        SetItemText(105, CFormat("%s^2", unit_.c_str()).c_str());
        SetItemText(113, CFormat("%s^4", unit_.c_str()).c_str());
        SetItemText(103, unit_.c_str());
        return;
    }
    HandleOk(this, id, event);
}

// ---- Interference report ------------------------------------------------------------------------

namespace {

// Shows rows that arrive as finished text and asks whether to keep the overlap solids. It computes
// nothing itself; its result is the state of the check box at the moment OK is pushed.
class qenInterferenceDlgDlgC : public qenDialog {
public:
    explicit qenInterferenceDlgDlgC(const std::vector<std::string>& rows)
        : qenDialog(kIdDialog, Menu_Text(2984).c_str(), R(50, 50, 610, 220), kDlgModal, 0,
                    "Interference Check Results") {
        LoadPlacement(0x10000000u, nullptr);
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(2985).c_str(),
                                         R(487, 17, 557, 40)));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                         R(487, 45, 557, 68)));
        keep_ = new qenCheckBtnControl(this, kInterferenceKeep, 0, Menu_Text(2986).c_str(),
                                       R(62, 154, 478, 167));
        AddControl(keep_);
        // The fixed-width font lets the columns inside each row's text line up. The headings are
        // separate controls at fixed positions, so a change to the row format means moving them
        // too.
        auto* list = new qenListControl(this, kInterferenceList, kCtlFixedFont,
                                        R(3, 17, 478, 151), 0);
        AddControl(list);
        const struct {
            uint32_t text;
            int left, right;
        } headings[5] = {{2987, 8, 73}, {2988, 78, 143}, {2989, 148, 228}, {2764, 233, 333},
                         {2991, 338, 478}};
        for (const auto& h : headings)
            AddControl(new qenTextControl(this, -1, 0, Menu_Text(h.text).c_str(),
                                          R(h.left, 3, h.right, 16)));
        for (const std::string& row : rows)
            list->AddItem(row.c_str(), 0);
    }
    ~qenInterferenceDlgDlgC() override { SavePlacement(); }

    void HandleItem(int32_t id, qenEvent* event) override {
        if (Pushed(event, id, kIdOk)) {
            // OK with the box clear ends with 0, the same answer as Cancel, so the caller cannot
            // tell the two apart.
            End(keep_ && keep_->IsChecked() ? 1 : 0);
            event->handled = 1;
        }
    }

private:
    qenCheckBtnControl* keep_ = nullptr;
};

}  // namespace

int16_t InterferenceDlg_Run(const std::vector<std::string>& rows) {
    if (rows.empty()) {
        ShowMessageBox(1, Menu_Text(2982).c_str(), Menu_Text(2983).c_str());
        return 0;
    }
    qenInterferenceDlgDlgC dlg(rows);
    // No system window means the dialog could not be created, and that counts as not keeping the
    // solids.
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() == 1 ? 1 : 0;
}

// ---- Object counts ------------------------------------------------------------------------------

int32_t qenObjectCountDlgC::RowOfType(int32_t type) {
    // The row number also selects the row's caption, text 2782 plus the row, so this order must
    // follow the order of those texts. Related types share a row: the three spline and curve codes
    // all count in row 14. A new row needs kRows raised as well, since the result indexes counts_.
    switch (type) {
    case QEN_CIRCLE: return 0;
    case QEN_DRAWINGVIEW: return 1;
    case QEN_CONIC: return 2;
    case QEN_HATCH: return 3;
    case QEN_DECAL: return 4;
    case QEN_DIMENSION:
    case 6: return 5;
    case QEN_ELLIPSE: return 6;
    case QEN_GROUP: return 7;
    case QEN_LIGHT: return 8;
    case QEN_LINE: return 9;
    case QEN_MESH: return 10;
    case QEN_PICTURE: return 11;
    case QEN_POINT: return 12;
    case QEN_POLYGON: return 13;
    case QEN_SPLINE:
    case QEN_ACURVE:
    case QEN_BSPLINE: return 14;
    case QEN_SOLID: return 15;
    case QEN_SURFACE:
    case QEN_ASURFACE: return 16;
    case QEN_SYMBOL: return 17;
    case QEN_TEXT: return 18;
    default: return -1;
    }
}

qenObjectCountDlgC::qenObjectCountDlgC(uint32_t /*style*/, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(2781).c_str(), R(0, 0, 260, 384), flags, 0,
                "Object Counts") {
    LoadPlacement(0x10000000u, nullptr);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.consumed != 0)
            continue;
        // IsType(0) answers the type code itself. Types without a row give -1 and must be skipped
        // before the code indexes counts_.
        const int32_t row = RowOfType(e->IsType(0));
        if (row < 0)
            continue;
        ++counts_[0][row];
        // The selection column needs the entity to be shown as well as highlighted, so a hidden
        // one counts for the document only.
        if (e->Header.shown != 0 && e->Header.highlight != 0)
            ++counts_[1][row];
    }
    AddControl(new qenTextControl(this, 101, kRightAligned, Menu_Text(3000).c_str(),
                                  R(110, 6, 176, 19)));
    AddControl(new qenTextControl(this, 201, kRightAligned, Menu_Text(3003).c_str(),
                                  R(180, 6, 252, 19)));
    AddControl(new qenBoxControl(this, 102, 0, R(4, 22, 256, 22 + kRows * 16 + 4)));
    for (int32_t row = 0; row < kRows; ++row) {
        const int top = 26 + row * 16;
        // Labels take the odd ids from 103, document counts the even ids from 104 and selection
        // counts the even ids from 204. Row 5 has label 113 and counts 114 and 214.
        const int32_t label = 103 + 2 * row;
        AddControl(new qenTextControl(this, label, 0,
                                      Menu_Text(2782 + static_cast<uint32_t>(row)).c_str(),
                                      R(8, top, 106, top + 13)));
        for (int column = 0; column < 2; ++column) {
            const int32_t id = column == 0 ? DocumentCountId(row) : SelectionCountId(row);
            const int32_t count = counts_[column][row];
            auto* value = new qenTextControl(this, id, kRightAligned,
                                             std::to_string(count).c_str(),
                                             R(column == 0 ? 110 : 180, top,
                                               column == 0 ? 176 : 252, top + 13));
            AddControl(value);
            // A zero count is displayed disabled, which sets it apart from the kinds that are
            // present.
            value->Enable(count != 0 ? 1 : 0);
        }
    }
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(95, 354, 165, 376)));
}

qenObjectCountDlgC::~qenObjectCountDlgC() { SavePlacement(); }

void qenObjectCountDlgC::HandleItem(int32_t id, qenEvent* event) { HandleOk(this, id, event); }

// ---- Check object -------------------------------------------------------------------------------

std::string qenValidateObjLogDlgC::CheckLine(EntData* entity) {
    if (!entity)
        return std::string();
    const std::string name = EntityName(entity);
    const int16_t type = entity->IsType(0);
    if (entity->GetCategory() == ENT_CATEGORY_CURVE) {
        GEI_EnsureEntity(entity);  // a curve builds its kernel edge on demand
        char text[256] = {};
        // Code 1 means valid and 0 means there was no edge to check. With any other code the text
        // holds the finding, and a generic phrase stands in when that text is empty.
        const int16_t code = GEI_CheckEdgeText(entity, text, static_cast<int32_t>(sizeof text));
        if (code == 1)
            return name + ": valid";
        if (code == 0)
            return name + ": " + std::string(kNothingToCheck);
        std::string finding = text;
        // The line becomes one list row, so trailing line ends are removed.
        while (!finding.empty() && (finding.back() == '\n' || finding.back() == '\r'))
            finding.pop_back();
        return name + ": " + (finding.empty() ? std::string(kCheckFailed) : finding);
    }
    // Curves have returned by now. Of the rest only solids and kernel surfaces are checked; the
    // empty string tells the constructor to list nothing.
    if (type != QEN_SOLID && type != QEN_ASURFACE)
        return std::string();
    // The checker writes to a stream, so a temporary file receives its report. The deleter closes
    // it on each return path, and closing removes the file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(std::tmpfile(), &std::fclose);
    if (!log)
        return name + ": " + std::string(kCheckFailed);
    int16_t warnings = 0;
    const int16_t passed = GEI_CheckEntityToLog(entity, &warnings, log.get());
    if (!GEI_GetEntity(entity))
        return name + ": " + std::string(kNothingToCheck);
    // The first fault the checker wrote: "Error: <what>: <finding>".
    std::rewind(log.get());
    char line[512];
    // The stream must be rewound between the checker's writing and this reading. Only the first
    // matching line is used, so "Error: face 3: open loop" for an entity named Box gives "Box:
    // face 3: open loop".
    while (std::fgets(line, sizeof line, log.get())) {
        if (std::strncmp(line, "Error: ", 7) != 0)
            continue;
        std::string fault = line + 7;
        while (!fault.empty() && (fault.back() == '\n' || fault.back() == '\r'))
            fault.pop_back();
        return name + ": " + fault;
    }
    // No error line was found, so the checker's own result decides. The warnings count does not
    // affect the answer.
    return passed ? name + ": valid" : name + ": " + std::string(kCheckFailed);
}

qenValidateObjLogDlgC::qenValidateObjLogDlgC(uint32_t flags)
    : qenDialog(101, Menu_Text(3212).c_str(), R(50, 50, 519, 286), flags, 0, "Message Log") {
    // Entities already handled, including those that gave no line. A selection of A, B, A yields
    // one line each for A and B, and no body is queued for repair twice.
    std::vector<EntData*> seen;
    for (int32_t i = 0; gSelect && i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (!e || std::find(seen.begin(), seen.end(), e) != seen.end())
            continue;
        seen.push_back(e);
        const std::string line = CheckLine(e);
        if (line.empty())
            continue;
        const bool body = e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE);
        // Success is recognised by the line's last seven characters, ": valid". The wording in
        // CheckLine and this test must change together, or valid bodies would be marked faulty.
        const bool valid = line.size() >= 7 && line.compare(line.size() - 7, 7, ": valid") == 0;
        // The index is taken before the line is appended: with two lines present it is 2, the
        // place the new line gets. Curves and entities without a kernel body are never marked
        // faulty, because there is no body to heal.
        checked_.push_back(Checked{e, lines_.size(), body && !valid && GEI_GetEntity(e) != nullptr});
        lines_.push_back(line);
    }
    // The list has to be added before ShowLines runs, since that finds it by its id.
    AddControl(new qenListControl(this, kList, 0, R(5, 5, 464, 199), 0));
    ShowLines();
    auto* repair = new qenPushBtnControl(this, kRepair, 0, Menu_Text(kRepairText).c_str(),
                                         R(5, 206, 80, 229));
    AddControl(repair);
    repair->Enable(CanRepair() ? 1 : 0);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(304, 206, 379, 229)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(389, 206, 464, 229)));
}

qenValidateObjLogDlgC::~qenValidateObjLogDlgC() = default;

// Rebuilds the whole list from lines_, so a change to a line becomes visible only after this call.
void qenValidateObjLogDlgC::ShowLines() {
    auto* list = dynamic_cast<qenListControl*>(FindControl(kList));
    if (!list)
        return;
    list->ResetList();
    for (const std::string& line : lines_)
        list->AddItem(line.c_str(), 0);
}

bool qenValidateObjLogDlgC::CanRepair() const {
    return std::any_of(checked_.begin(), checked_.end(), [](const Checked& c) { return c.faulty; });
}

// Works through the faulty entries and rewrites each one's line in place, so the order of the list
// stays the same. One entry's failure does not stop the others.
int32_t qenValidateObjLogDlgC::Repair() {
    if (!CanRepair())
        return 0;
    UndoList* undo = DocUndo();
    // Remembers whether the undo step was really opened, because only then may it be closed below.
    // The repairs go ahead either way.
    const bool opened = undo && undo->InitList(Menu_Text(kRepairUndoText).c_str(), 1);
    int32_t replaced = 0;
    for (Checked& c : checked_) {
        if (!c.faulty)
            continue;
        // Cleared before the attempt, so a body that cannot be repaired is not tried again and the
        // button ends up disabled after one pass.
        c.faulty = false;
        const std::string name = EntityName(c.entity);
        BodyRepair repair;
        if (!GEI_RepairEntityBody(c.entity, &repair)) {
            lines_[c.line] = name + ": " + Menu_Text(kNotRepairedText);
            continue;
        }
        // The holder is the entity that carries the repaired body afterwards. It may be the same
        // entity or another one; null means the replacement failed.
        EntData* holder = ReplaceBodyUnderUndo(c.entity, repair.body);
        if (!holder) {
            lines_[c.line] = name + ": " + Menu_Text(kNotRepairedText);
            continue;
        }
        ++replaced;
        // When another entity took over, the selection moves to it, so that it does not go on
        // pointing at the replaced one.
        if (holder != c.entity && gSelect) {
            gSelect->DeselectEntity(c.entity, 0, 1, 0);
            gSelect->SelectEntity(holder, 0, 1, 0);
        }
        c.entity = holder;
        lines_[c.line] = name + ": " + Menu_Text(kRepairedText) +
                         CFormat(" (faces %d -> %d, edges %d -> %d, %s)", repair.facesBefore,
                                 repair.facesAfter, repair.edgesBefore, repair.edgesAfter,
                                 repair.closedAfter ? "closed" : "open");
    }
    if (opened)
        undo->CloseList();
    // Refreshed even when nothing was replaced, since failed attempts changed their lines too.
    ShowLines();
    if (qenControl* button = FindControl(kRepair))
        button->Enable(CanRepair() ? 1 : 0);
    return replaced;
}

void qenValidateObjLogDlgC::HandleItem(int32_t id, qenEvent* event) {
    // Repair leaves the dialog open so that the new lines can be read; only OK and Cancel end it.
    if (Pushed(event, id, kRepair)) {
        Repair();
        event->handled = 1;
        return;
    }
    HandleOk(this, id, event);
}
