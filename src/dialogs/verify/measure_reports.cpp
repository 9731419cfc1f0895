// The report dialogs of the Verify menu: planar area properties, mass properties, the
// interference check's results, object counts and the check of the selected objects.
#include "dialogs/verify/measure_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/c_format.h"
#include "base/document_units.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "base/ini_file.h"
#include "base/win_memory.h"
#include "model/mesh_arrays.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "dialogs/verify/report_file.h"
#include "entities/font_table.h"
#include "kernel/queries/body_queries.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "model/gei_heal.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/print_view_guard.h"
#include "shell/printing.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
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
#include "views/view_class.h"

namespace {

constexpr uint32_t kOkText = 128, kCancelText = 129;
// The undo step of what OK of Planar Area Properties adds.
constexpr uint32_t kAreaUndoText = 4653;
constexpr uint32_t kReadOnly = 0x2;
constexpr uint32_t kRightAligned = 0x4;

// Narrows each coordinate to int16_t without a range check, so layout arithmetic has to stay
// within -32768..32767.
Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// True only for a push of the wanted button. The null test lets handlers pass their event on
// unchecked, and comparing the group as well as the reason keeps another control's event from
// counting as a push.
bool Pushed(const qenEvent* e, int32_t id, int32_t wanted) {
    return id == wanted && e && e->group == kEvGroupPushBtn && e->reason == kEvPushed;
}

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

// Returns an empty string for a null entity. The zeroed buffer keeps the result a terminated
// string even if GetName writes nothing.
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
    : qenDialog(kIdDialog, Menu_Text(2755).c_str(), R(0, 0, 560, 166), flags, 0,
                "Planar Area Properties"),
      entity_(entity),
      record_(record),
      unit_(unitName ? unitName : "") {
    // Paired with SavePlacement in the destructor, so the placement is stored however the dialog
    // ends.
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
    // The ids of one row run on from its first value: the centroid takes 107 to 109, its label
    // 106, the moments 111 and 112 with their unit at 113. The check boxes start at 122, straight
    // after the second axis (119 to 121), so another value in a row would collide with the next
    // id. HandleItem fills the fields by the same offsets.
    const Row rows[6] = {{-1, 4651, kPerimeter, 1, 103, 1}, {-1, 2756, kArea, 1, 105, 1},
                         {106, 2757, kCentroidX, 3, -1, 0}, {110, 2758, kMoment1, 2, 113, 2},
                         {114, 2315, kAxis1X, 3, -1, 0},   {118, 2316, kAxis2X, 3, -1, 0}};
    for (int r = 0; r < 6; ++r) {
        // Rows are 26 apart, so the sixth starts at 6 + 5 * 26 = 136 and its fields end at 157,
        // inside the dialog's height of 166.
        const int top = 6 + r * 26;
        AddControl(new qenTextControl(this, rows[r].label, kRightAligned,
                                      Menu_Text(rows[r].text).c_str(), R(4, top + 4, 110, top + 17)));
        for (int c = 0; c < rows[r].values; ++c) {
            // Value columns start at 114, 210 and 306. A unit label takes the first free column
            // after its values: column 1 (210) behind the single perimeter or area, column 2 (306)
            // behind the two moments.
            const int left = 114 + c * 96;
            // The text is only a placeholder; HandleItem overwrites all the fields when the dialog
            // is shown.
            AddControl(new qenEditControl(this, rows[r].first + c, kReadOnly, "99.9999",
                                          R(left, top, left + 90, top + 21)));
        }
        if (rows[r].unit >= 0) {
            const int left = 114 + rows[r].unitColumn * 96;
            AddControl(new qenTextControl(this, rows[r].unit, 0, Menu_Text(2765).c_str(),
                                          R(left, top + 4, left + 90, top + 17)));
        }
    }
    AddControl(new qenGroupControl(this, -1, 0, Menu_Text(2773).c_str(), R(404, 64, 556, 150)));
    AddControl(new qenCheckBtnControl(this, kPointBox, 0, Menu_Text(2774).c_str(),
                                      R(412, 82, 550, 98)));
    AddControl(new qenCheckBtnControl(this, kSaveBox, 0, Menu_Text(2775).c_str(),
                                      R(412, 104, 550, 120)));
    AddControl(new qenCheckBtnControl(this, kAxesBox, 0, Menu_Text(4134).c_str(),
                                      R(412, 126, 550, 142)));
    AddOkCancel(this, 446, 6);
}

// Builds the text from the record and not from the edit fields, so the file has the six decimals
// of %lf whatever the fields display: an area of 12.5 with the unit "in" gives "12.500000  in^2".
// Without a record there are no lines at all, not even the heading.
std::vector<std::string> qenMassProp2DDlgC::FileLines() const {
    if (!record_)
        return {};
    const double* r = record_;
    const std::string area = CFormat("%s^2", unit_.c_str());
    const std::string moments = CFormat("%s^4", unit_.c_str());
    return {CFormat("Properties for '%s'", EntityName(entity_).substr(0, 255).c_str()),
            std::string(38, '-'),
            CFormat("Perimeter    %lf  %s ", r[12], unit_.c_str()),
            CFormat("Area         %lf  %s ", r[0], area.c_str()),
            CFormat("Centroid     %lf  %lf  %lf ", r[1], r[2], r[3]),
            CFormat("Pr. Moments  %lf  %lf %s", r[4], r[5], moments.c_str()),
            CFormat("Pr. X Axis   %lf  %lf  %lf ", r[6], r[7], r[8]),
            CFormat("Pr. Y Axis   %lf  %lf  %lf ", r[9], r[10], r[11])};
}

// Needs a record: its values are read here without a test, and it is the shown event in HandleItem
// that ends the dialog when the entity or the record is null. The order is geometry first, then
// the undo list is closed, then the file is saved, and the answer is 1 whatever came of the save.
void qenMassProp2DDlgC::OnOK() {
    // An id that is missing or belongs to another kind of control reads as not checked.
    auto checked = [this](int32_t id) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(id));
        return box && box->IsChecked();
    };
    // The record is in the document unit while new geometry is placed in inches, so the centroid
    // is converted: with millimetres as the current unit, 25.4 becomes 1.0.
    const Pt3D centroid(UnitsToInches(record_[1], kUnitCurrent), UnitsToInches(record_[2], kUnitCurrent),
                        UnitsToInches(record_[3], kUnitCurrent));
    UndoList* undo = DocUndo();
    bool opened = false;
    // Shared by the point and the lines so that all of them land in one undo step. The captured
    // flag carries over from one call to the next.
    auto place = [&](EntData* e) {
        // The undo list is opened by the first entity placed, not in advance, so OK with neither
        // geometry box checked leaves no empty step. Without an undo list the entities are still
        // added and drawn.
        if (!opened && undo)
            opened = undo->InitList(Menu_Text(kAreaUndoText).c_str(), 1);
        e->UndoAction(UNDO_REMOVE, 0);
        DocEntities()->Add(e);
        e->Draw(1);
    };
    // When no point can be made the box is passed over and the axes are still placed.
    if (checked(kPointBox))
        if (PointClass* point = PointClass::PointClassAt(&centroid))
            place(point);
    if (checked(kAxesBox))
        for (int a = 0; a < 2; ++a) {
            // Axis 1 starts at record_[6] and axis 2 at record_[9]. The components are a
            // direction, so they are added to the converted centroid without conversion
            // themselves; a unit vector thus gives a line one inch long in any document unit.
            const double* v = record_ + 6 + 3 * a;
            auto* line = new LineClass(centroid, Pt3D(centroid.x + v[0], centroid.y + v[1], centroid.z + v[2]));
            line->SetPen(a == 0 ? RGB8(255, 0, 0) : RGB8(0, 0, 255));
            place(line);
        }
    // Closed only if it was opened, which keeps InitList and CloseList in pairs.
    if (opened)
        undo->CloseList();
    if (checked(kSaveBox))
        Report_SaveLines("", FileLines());
    End(1);
}

qenMassProp2DDlgC::~qenMassProp2DDlgC() { SavePlacement(); }

void qenMassProp2DDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    // The fields are filled here and not in the constructor, and this is also where a missing
    // entity or record is caught: the message is shown and the dialog ends with 0, as Cancel does,
    // before any value is read.
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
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
        // The unit labels were created with a common text and get their real one here: with the
        // unit "mm" the area reads "mm^2", the moments "mm^4" and the perimeter plain "mm".
        SetItemText(105, CFormat("%s^2", unit_.c_str()).c_str());
        SetItemText(113, CFormat("%s^4", unit_.c_str()).c_str());
        SetItemText(103, unit_.c_str());
        return;
    }
    if (Pushed(event, id, kIdOk)) {
        OnOK();
        event->handled = 1;
    }
}

// ---- Interference report ------------------------------------------------------------------------

namespace {

constexpr uint32_t kTextReportTitle = 2992, kTextPage = 2994, kTextObject1 = 2987,
                   kTextObject2 = 2988, kTextInterference = 2989, kTextOverlapSolid = 2993,
                   kTextOverlapVolume = 2990, kTextOverlapCentroid = 2991;
constexpr int16_t kPrintFontSize = 10;

// The format must hold exactly five %s, taken in the order object 1, object 2, overlap solid,
// volume, centroid. The saved report and the printed page pass different column widths. A text
// wider than its column is not cut but pushes the later ones to the right.
std::string Headings(const char* format) {
    return CFormat(format, Menu_Text(kTextObject1).c_str(), Menu_Text(kTextObject2).c_str(),
                   Menu_Text(kTextOverlapSolid).c_str(), Menu_Text(kTextOverlapVolume).c_str(),
                   Menu_Text(kTextOverlapCentroid).c_str());
}

// The drawing calls take 16-bit coordinates, which a large page in printer pixels can exceed.
// Clamping pins 40000 to 32767, where a plain cast would wrap it to -25536 and throw the output to
// the other side.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

class qenInterferenceDlgDlgC : public qenDialog {
public:
    explicit qenInterferenceDlgDlgC(const std::vector<std::string>& rows)
        : qenDialog(kIdDialog, Menu_Text(2984).c_str(), R(50, 50, 610, 220), kDlgModal, 0,
                    "Interference Check Results"),
          rows_(rows) {
        LoadPlacement(0x10000000u, nullptr);
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(2985).c_str(),
                                         R(487, 17, 557, 40)));
        AddControl(new qenPushBtnControl(this, kInterferenceSave, 0, Menu_Text(2969).c_str(),
                                         R(487, 72, 557, 95)));
        AddControl(new qenPushBtnControl(this, kInterferencePrint, 0, Menu_Text(2818).c_str(),
                                         R(487, 104, 557, 127)));
        keep_ = new qenCheckBtnControl(this, kInterferenceKeep, 0, Menu_Text(2986).c_str(),
                                       R(62, 154, 478, 167));
        AddControl(keep_);
        // The fixed-width font keeps columns aligned that are padded with blanks inside one row
        // string; a proportional font would make them ragged.
        auto* list = new qenListControl(this, kInterferenceList, kCtlFixedFont,
                                        R(3, 17, 478, 151), 0);
        AddControl(list);
        const struct {
            uint32_t text;
            int left, right;
        } headings[5] = {{kTextObject1, 8, 73}, {kTextObject2, 78, 143},
                         {kTextInterference, 148, 228}, {2764, 233, 333},
                         {kTextOverlapCentroid, 338, 478}};
        for (const auto& h : headings)
            AddControl(new qenTextControl(this, -1, 0, Menu_Text(h.text).c_str(),
                                          R(h.left, 3, h.right, 16)));
        for (const std::string& row : rows)
            list->AddItem(row.c_str(), 0);
    }
    ~qenInterferenceDlgDlgC() override { SavePlacement(); }

    void HandleItem(int32_t id, qenEvent* event) override {
        if (Pushed(event, id, kIdOk)) {
            // The answer carries the state of the check box, not the button: OK without the check
            // gives 0, the same as Cancel, so the caller sees 1 only when the overlap solids are
            // to be kept.
            End(keep_ && keep_->IsChecked() ? 1 : 0);
            event->handled = 1;
        } else if (Pushed(event, id, kInterferenceSave)) {
            // Save and Print do not end the dialog, so both can be used, and repeated, before OK.
            // They work from the rows and not from the contents of the list control.
            Report_SaveLines(CFormat("%s.%s", Menu_Text(kTextInterference).c_str(), "log"),
                             InterferenceReport_Lines(rows_));
            event->handled = 1;
        } else if (Pushed(event, id, kInterferencePrint)) {
            InterferenceReport_Print(rows_);
            event->handled = 1;
        }
    }

private:
    // A reference, not a copy: the vector has to outlive the dialog. InterferenceDlg_Run meets
    // this by running the dialog to its end while its own parameter is still alive.
    const std::vector<std::string>& rows_;
    qenCheckBtnControl* keep_ = nullptr;
};

}  // namespace

std::vector<std::string> InterferenceReport_Lines(const std::vector<std::string>& rows) {
    std::vector<std::string> lines = {Menu_Text(kTextReportTitle), " ",
                                      Headings("%-12s  %-12s %-12s  %-9s  %-28s"),
                                      std::string(110, '-')};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

int32_t InterferenceReport_RowsPerPage(int32_t printableHeight, int32_t lineHeight) {
    // The head takes four lines and one stays free at the bottom; at least one row a page, so a
    // tiny page or a font without height still ends.
    const int32_t h = std::max(lineHeight, 1);
    // With 6000 pixels and lines of 100 this is 60 - 5 = 55 rows. With only 300 pixels it would be
    // 3 - 5 = -2, which the lower bound turns into 1; the caller divides by the result, so it must
    // not be 0.
    return std::max(printableHeight / h - 5, 1);
}

std::string InterferenceReport_PageHead(int32_t page, int32_t pages) {
    return CFormat("%s   %s: %d / %d", Menu_Text(kTextReportTitle).c_str(),
                   Menu_Text(kTextPage).c_str(), page, pages);
}

// Measures first, then redirects drawing to the printer, prints page by page, and undoes the
// redirection before the job is ended. *rowsPerPage is written only once the job has a device
// context; on the two early returns it keeps its old value.
bool InterferenceReport_Print(const std::vector<std::string>& rows, int32_t* rowsPerPage) {
    PrintJob* job = PRN_StartJob(nullptr);
    if (!job)
        return false;
    // A job without a device context still has to be ended, with 0 because nothing was printed.
    if (!job->dc) {
        PRN_EndJob(&job, 0);
        return false;
    }
    const int16_t font = FindFontByName("Courier New");
    // Must be constructed before SetViewportRect changes the view. Its destructor runs when the
    // function returns, after the drawing target is back and the job has ended.
    PrintViewGuard view;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    PRN_GetPageRect(job, &top, &bottom, &left, &right);
    ViewClass::SetViewportRect(Clamp16(left), Clamp16(right), Clamp16(top), Clamp16(bottom));
    const float scale = gAppContext ? gAppContext->printScale : 1.0f;
    // Measured on the screen target (no page is open yet), then scaled as fonts are while
    // printing.
    W2D_SelectFont(font, kPrintFontSize, kFontForceNew);
    int16_t textHeight = 0;
    W2D_GetTextExtent("A", &textHeight);
    // At least 1, because a scale below 1 or a failed measurement could round the height down to 0
    // and put all lines on top of each other. A text height of 16 at scale 6.25 gives 100.
    const int32_t h = std::max(static_cast<int32_t>(textHeight * scale), 1);
    const int32_t x = static_cast<int32_t>(10 * scale);
    const int32_t perPage = InterferenceReport_RowsPerPage(bottom - top, h);
    if (rowsPerPage)
        *rowsPerPage = perPage;
    const int32_t count = static_cast<int32_t>(rows.size());
    // Rounds up: 120 rows at 55 a page give (120 + 54) / 55 = 3 pages. No rows would give 0, and
    // the bound makes it 1, matching the single page with only a head that the loop prints then.
    const int32_t pages = std::max((count + perPage - 1) / perPage, 1);
    const std::string head = Headings("%-19s %-19s %-26s %-14s %-28s");
    const std::string rule(110, '-');
    // The previous target is kept so that screen drawing can go on afterwards. It is put back
    // before PRN_EndJob, so that drawing no longer goes to the context of a job that has ended.
    const w32::HDC previous = W2D_SetTargetDC(job->dc);
    if (gAppContext)
        gAppContext->printing = 1;
    bool finished = true;
    int32_t page = 0, y = 0;
    // The second condition lets an empty report through once: page is 0 at the start and 1 after
    // the head is printed, which ends the loop.
    for (int32_t i = 0; i < count || (count == 0 && page == 0); ++i) {
        // With 55 rows a page, new pages begin at rows 0, 55 and 110. The page before is ended
        // first, so no two pages are open together.
        if (page == 0 || (i % perPage) == 0) {
            if (page > 0)
                PRN_EndPage(job);
            // On failure no page is open, since the one before has already been ended. Clearing
            // the flag therefore skips the PRN_EndPage after the loop and ends the job with 0.
            if (!PRN_StartPage(job)) {
                finished = false;
                break;
            }
            ++page;
            // Fonts are selected anew on each page because the page before left the plain row font
            // active. The head goes at one line height, the column headings at three, the rule at
            // three and a half and the first row at five.
            W2D_SelectFont(font, kPrintFontSize, kFontBold);
            W2D_TextOut(Clamp16(x), Clamp16(h), InterferenceReport_PageHead(page, pages).c_str());
            W2D_TextOut(Clamp16(x), Clamp16(3 * h), head.c_str());
            const int32_t ruleY = 4 * h - h / 2;
            int16_t ruleHeight = 0;
            // The hyphens are measured and not printed: their width sets the length of the drawn
            // line, so it matches the rule of the saved report.
            const int32_t ruleWidth = W2D_GetTextExtent(rule.c_str(), &ruleHeight);
            W2D_SetPen(1, 3, 1);
            W2D_LineTo(Clamp16(x), Clamp16(ruleY), Clamp16(x + ruleWidth), Clamp16(ruleY));
            W2D_SetPenWidth(1);
            W2D_SelectFont(font, kPrintFontSize, 0);
            y = 5 * h;
        }
        if (i < count) {
            W2D_TextOut(Clamp16(x), Clamp16(y), rows[static_cast<size_t>(i)].c_str());
            y += h;
        }
    }
    // Ends the last page, which the loop leaves open because it ends a page only when the next one
    // begins.
    if (finished && page > 0)
        PRN_EndPage(job);
    if (gAppContext)
        gAppContext->printing = 0;
    W2D_SetTargetDC(previous);
    PRN_EndJob(&job, finished ? 1 : 0);
    return finished;
}

int16_t InterferenceDlg_Run(const std::vector<std::string>& rows) {
    if (rows.empty()) {
        ShowMessageBox(1, Menu_Text(2982).c_str(), Menu_Text(2983).c_str());
        return 0;
    }
    qenInterferenceDlgDlgC dlg(rows);
    // A dialog without a system object is not run and counts as closed without keeping anything.
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() == 1 ? 1 : 0;
}

// ---- Object counts ------------------------------------------------------------------------------

int32_t qenObjectCountDlgC::RowOfType(int32_t type) {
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

std::string qenObjectCountDlgC::SizeText(int64_t bytes, int64_t count) {
    double value = static_cast<double>(bytes);
    const char* unit = "Bytes";
    // M starts at two megabytes, not one, so sizes between stay in K: 1536 bytes read "1.5 K",
    // 2097151 read "2048.0 K" and 2097152 read "2.0 M", apart from the padding of %5.1f.
    if (bytes >= 2097152) {
        value /= 1048576.0;
        unit = "M";
    } else if (bytes >= 1024) {
        value /= 1024.0;
        unit = "K";
    }
    std::string text = CFormat("%5.1f %s", value, unit);
    if (count > 0)
        text += CFormat("(%lld)", static_cast<long long>(count));
    return text;
}

namespace {

constexpr uint32_t kScopeTexts[5] = {3000, 3001, 3002, 3003, 3004};
constexpr const char* kCountKey = "CntMode";

// Bytes of a curve's display points (three floats each) into the record.
void AddCurvePoints(const EntData* curve, int64_t* record) {
    // A curve with no display points, or a negative count, adds nothing, so the totals never go
    // down.
    if (!curve || curve->NumDPts <= 0)
        return;
    record[qenObjectCountDlgC::kPointBytes] += 12 * static_cast<int64_t>(curve->NumDPts);
    record[qenObjectCountDlgC::kPoints] += curve->NumDPts;
}

// The items are cast without a check, so the list may hold nothing but EntData. Null items are
// passed over by AddCurvePoints.
void AddCurveList(const qenList& list, int64_t* record) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        AddCurvePoints(static_cast<const EntData*>(list.GetItem(i)), record);
}

}  // namespace

qenObjectCountDlgC::qenObjectCountDlgC(uint32_t /*style*/, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(2781).c_str(), R(0, 0, 200, 467), flags, 0,
                "Object Counts") {
    // -1 in slot 0 marks a scope as not yet counted; a real count is 0 or more. Filling has to
    // come before the Refresh at the end of the constructor, which reads the mark through Count.
    for (auto& record : counts_)
        std::fill(std::begin(record), std::end(record), int64_t{-1});
    LoadPlacement(0x10000000u, nullptr);
    auto* scopes = new qenDropDownControl(this, kScopeList, 0, R(4, 4, 196, 150), nullptr, 0, 0);
    AddControl(scopes);
    const int rowsBottom = 32 + kRows * 16 + 4;
    AddControl(new qenBoxControl(this, -1, 0, R(4, 30, 196, rowsBottom)));
    for (int32_t row = 0; row < kRows; ++row) {
        const int top = 34 + row * 16;
        // Labels take the odd ids and values the even ones: row 0 has 103 and 104, row 18 has 139
        // and 140. The memory group below goes on in the same way from 143, which gives the values
        // 144, 146 and 148.
        AddControl(new qenTextControl(this, 103 + 2 * row, 0,
                                      Menu_Text(2782 + static_cast<uint32_t>(row)).c_str(),
                                      R(8, top, 120, top + 13)));
        AddControl(new qenTextControl(this, CountId(row), kRightAligned, "0",
                                      R(124, top, 190, top + 13)));
    }
    const int group = rowsBottom + 4;
    AddControl(new qenGroupControl(this, 142, 0, Menu_Text(2801).c_str(), R(4, group, 196, group + 72)));
    for (int i = 0; i < 3; ++i) {
        const int top = group + 18 + i * 17;
        AddControl(new qenTextControl(this, 143 + 2 * i, 0, Menu_Text(2802 + static_cast<uint32_t>(i)).c_str(),
                                      R(10, top, 110, top + 13)));
        AddControl(new qenTextControl(this, 144 + 2 * i, kRightAligned, "", R(110, top, 190, top + 13)));
    }
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(67, 440, 133, 462)));
    for (uint32_t text : kScopeTexts)
        scopes->Add(Menu_Text(text).c_str());
    // Scope 0 is used when there is no settings file, no stored text or no match.
    int16_t chosen = 0;
    if (const char* file = GetIniFileName(nullptr, 0)) {
        char section[256] = {};
        GetIniSection(section, sizeof section);
        const IniFile ini(std::string(file), false);
        const std::string stored = ini.GetString(section, kCountKey, std::string());
        // The setting is the visible text of the scope and not its index, so it is looked up among
        // the current menu texts, ignoring case. A text stored under other wording matches
        // nothing.
        for (int16_t i = 0; !stored.empty() && i < kScopes; ++i)
            if (Ini::EqualNoCase(Menu_Text(kScopeTexts[i]), stored))
                chosen = i;
    }
    scopes->SetSelection(chosen);
    // The first count happens here, before the dialog is shown: scope_ is still -1, so whatever
    // valid scope is selected counts as a change.
    Refresh();
}

qenObjectCountDlgC::~qenObjectCountDlgC() { SavePlacement(); }

void qenObjectCountDlgC::ChooseScope(int32_t scope) {
    if (auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kScopeList)))
        list->SetSelection(static_cast<int16_t>(scope));
    Refresh();
}

// The one way to change scope: the constructor, ChooseScope and the drop-down's event all end
// here. A missing list, no selection, an index outside 0..4 or the scope already shown leaves
// everything as it is.
void qenObjectCountDlgC::Refresh() {
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kScopeList));
    int16_t index = -1;
    if (!list || !list->GetSelectedIndex(&index, nullptr, 0) || index < 0 || index >= kScopes ||
        index == scope_)
        return;
    scope_ = index;
    Count();
    ShowCounts();
}

void qenObjectCountDlgC::Count() {
    // A scope that has been counted keeps its record, so going back to it costs no second walk
    // through the document, and later changes to the document do not show in it.
    if (scope_ < 0 || counts_[scope_][0] != -1)
        return;
    int64_t* record = counts_[scope_];
    std::fill(record, record + kSlots, int64_t{0});
    const uint16_t currentLayer = GetActiveCurrentLayer();
    LayerClass* layers = DocLayers();
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.consumed != 0)
            continue;
        const bool shown = e->Header.shown != 0;
        bool taken = false;
        // Scopes 1 to 3 take shown entities only, and the last takes those not shown. A shown
        // entity on an invisible layer is therefore in scope 0 but in neither 2 nor 4. Without a
        // layer table every layer counts as visible.
        switch (scope_) {
        case 0: taken = true; break;
        case 1: taken = shown && static_cast<uint16_t>(e->Header.layer) == currentLayer; break;
        case 2:
            taken = shown && (!layers || layers->IsVisible(static_cast<uint16_t>(e->Header.layer)));
            break;
        case 3: taken = shown && e->Header.highlight != 0; break;
        default: taken = !shown; break;
        }
        if (!taken)
            continue;
        const int32_t type = e->IsType(0);
        const int32_t row = RowOfType(type);
        // A type without a row is left out of the counts, but its curve points below still go into
        // the totals.
        if (row >= 0)
            ++record[row];
        if (e->GetCategory() == ENT_CATEGORY_CURVE)
            AddCurvePoints(e, record);
        if (type == QEN_SOLID || type == QEN_ASURFACE || type == QEN_MESH) {
            int32_t vertices = 0, facets = 0;
            GetMeshCounts(e, &vertices, &facets);
            // Widened to 64 bits before multiplying, so a large mesh can't overflow. A mesh of 8
            // vertices and 12 facets adds 8 * 24 + 12 * 40 = 672 bytes.
            record[kFacetBytes] += 24 * static_cast<int64_t>(vertices) + 40 * static_cast<int64_t>(facets);
            record[kFacets] += facets;
        }
        // The edge, silhouette and iso curves hang on the solid in lists of its own, so their
        // display points are added here. They raise the point totals only, not the curve rows.
        if (type == QEN_SOLID)
            if (auto* solid = dynamic_cast<SolidClass*>(e)) {
                AddCurveList(solid->EdgeCurves, record);
                AddCurveList(solid->SilhouetteCurves, record);
                AddCurveList(solid->IsoCurves, record);
            }
        if (type == QEN_ASURFACE)
            if (auto* surface = dynamic_cast<ASurfClass*>(e)) {
                AddCurveList(surface->EdgeCurves, record);
                AddCurveList(surface->SilhouetteCurves, record);
                AddCurveList(surface->IsoCurves, record);
            }
    }
    // Read when the scope is counted and kept with its record, so scopes first chosen at different
    // moments can show different figures.
    record[kFreeMemory] = Win_GetFreeMemory(nullptr);
}

void qenObjectCountDlgC::ShowCounts() {
    if (scope_ < 0)
        return;
    const int64_t* record = counts_[scope_];
    for (int32_t row = 0; row < kRows; ++row) {
        SetItemText(CountId(row), CFormat("%lld", static_cast<long long>(record[row])).c_str());
        // Counts of zero are disabled, which makes the kinds that do occur stand out.
        EnableItem(CountId(row), record[row] != 0 ? 1 : 0);
    }
    // A count of 0 leaves out the bracketed number, which has no meaning for free memory.
    SetItemText(kFreeMemoryValue, SizeText(record[kFreeMemory], 0).c_str());
    SetItemText(kFacetValue, SizeText(record[kFacetBytes], record[kFacets]).c_str());
    SetItemText(kPointValue, SizeText(record[kPointBytes], record[kPoints]).c_str());
}

void qenObjectCountDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kScopeList && event->reason == kEvSelChange) {
        Refresh();
        event->handled = 1;
        return;
    }
    if (Pushed(event, id, kIdOk)) {
        std::string text;
        auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kScopeList));
        // The scope is remembered only on OK. A missing selection or settings file skips the
        // saving, and the dialog still ends with 1.
        if (list && list->GetSelectedText(&text) && !text.empty())
            if (const char* file = GetIniFileName(nullptr, 0)) {
                char section[256] = {};
                GetIniSection(section, sizeof section);
                IniFile ini(std::string(file), true);
                ini.SetString(section, kCountKey, text.substr(0, 64));
            }
        End(1);
        event->handled = 1;
    }
}
