// File > Print Layout on an injected printer (600 dpi, printable 8 x 10.5 in): the sheet from
// one page, a drawing size, a typed size or pages across and down; the overlap's limit; the
// size and scale lists following typed values; the placement buttons; the selection's extents;
// a missing printer and a printer without resolution; the ways the dialog ends; the preview; and
// the menu item's road to a printed PDF.
#include "dialogs/sheets/draw_size_dlg.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/menu_dispatch.h"
#include "base/app_folders.h"
#include "base/document_units.h"
#include "common/ui/session.h"
#include "curves/line_class.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/printing.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using Dlg = qenDrawSizeDlgC;
using plat::DialogKind;

constexpr w32::UINT Cmd(int menu, int item) { return static_cast<w32::UINT>(menu * 256 + item); }

// The injected printer: 600 dpi, a printable page of 8 x 10.5 in with quarter-inch margins;
// absent, or answering a resolution of 0, on request.
class InjectedPrinter : public PrinterPageSource {
public:
    // Leaves out untouched when it answers false. Both switches are read at each call, so a test
    // can change the printer's state halfway through without installing a new source.
    bool Query(PrinterPageInfo* out) const override {
        if (!present)
            return false;
        const double margins[4] = {0.25, 0.25, 0.25, 0.25};
        *out = PrinterPage_FromInches(8, 10.5, margins, 600);
        // Only the resolution is cleared, after the page has been filled in, so the dialog still
        // gets the 8 x 10.5 in page and has to notice the zero resolution by itself.
        if (noResolution)
            out->resolutionX = out->resolutionY = 0;
        return true;
    }
    bool present = true;
    bool noResolution = false;
};

int PdfPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), page),
                                          std::sregex_iterator()));
}

// The tests use the dialog in two ways. Some build a Dlg on setup_ and hand it events through the
// helpers below, with no message loop; others start DrawSizeDlg_Run under session.Run and act from
// an OnIdle callback while the dialog is modal. In both, the dialog writes to the record while it
// is being edited, so the checks read setup_ before OK or Cancel is pushed.
class PrintLayoutDialog : public ViewToolsTest {
protected:
    // The order counts: the injected printer must be in place before PrinterInfo_Update asks for a
    // page, and the record is filled last, so that nothing done by the earlier steps remains in
    // it.
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        if (!gSelect)
            Select_Create();
        std::string path;
        ASSERT_TRUE(FILE_GetIniFilePath(path, 2, 6));
        // copy_file makes no folders, so the parent is created first. Overwriting replaces
        // whatever an earlier test or run left in the user's copy.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(SourceDir() + "/data/Environ/DrawSize.ini", path,
                                   std::filesystem::copy_options::overwrite_existing);
        // The source that was installed before is kept for TearDown, which has to put it back.
        before_ = PrinterInfo_InstallSource(&printer_);
        ASSERT_TRUE(PrinterInfo_Update());
        ASSERT_NE(gCurrentPageSetup, nullptr);
        setup_ = gCurrentPageSetup;
        *setup_ = WindowPageSetup();
        // The sign belongs to each dimension by itself: a negative one is laid out from printer
        // pages, a positive one was typed or taken from a named size. After a width of 20 is typed
        // the record holds 20 x -10.5.
        setup_->SetSheetWidth(-8.0);
        setup_->SetSheetHeight(-10.5);
        setup_->overlap = 0.5;
        setup_->layoutMode = 3;
        // Done last, so that a later IsDocumentModified tells only of what the dialog did.
        SetDocumentModified(false);
    }
    // The old source goes back before printer_ is destroyed with the fixture, since the installed
    // pointer would otherwise outlive its object. The page and the unit are global too, and the
    // metric test leaves millimetres behind.
    void TearDown() override {
        PrinterInfo_InstallSource(before_);
        PrinterInfo_SetPage(PrinterPageInfo{});
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        ViewToolsTest::TearDown();
    }
    // A Dlg built directly gets no shown event from a modal loop, so it is sent by hand. Tests
    // that build their own Dlg call this before they read or change any control.
    static void Show(Dlg& dlg) {
        qenEventDlg shown(kEvDlgShown);
        qenDialog::DispatchEvent(&dlg, Dlg::kDialogId, &shown);
    }
    // Text put into a field as if typed (the field reports a change it did not write).
    static void Type(qenDialog& dlg, int32_t id, const char* text) {
        qenControl* field = dlg.FindControl(id);
        // A failed ASSERT in a helper leaves only the helper: the failure is recorded, no event is
        // sent and the calling test goes on.
        ASSERT_NE(field, nullptr);
        field->SetText(text);
        field->ClearChanged();
        qenEventEdit e(kEvTextChange, field);
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    // Item is the zero-based place in the list. The selection is set first because the handler
    // reads it from the control; if the list refuses the index, no event follows.
    static void Pick(qenDialog& dlg, int32_t id, int16_t item) {
        auto* list = dynamic_cast<qenDropDownControl*>(dlg.FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetSelection(item));
        qenEventDropDown e(kEvSelChange, list);
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    // The event goes straight to the dialog, not through the button's window, so it arrives even
    // when the button is disabled. Tests that care about that state ask Enabled separately.
    static void Push(qenDialog& dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg.FindControl(id));
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    // The box is set before the event, so the handler finds the new state, as it would after a
    // real click.
    static void Check(qenDialog& dlg, int32_t id, bool on) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(dlg.FindControl(id));
        ASSERT_NE(box, nullptr);
        box->SetCheck(on ? 1 : 0);
        qenEventCheckBtn e(kEvCheckClicked, box);
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    static std::string Text(qenDialog& dlg, int32_t id) {
        char text[200] = {};
        dlg.GetItemText(id, text, sizeof text);
        return text;
    }
    // Gives -1 when the id is no drop-down list, which keeps that case apart from item 0, the item
    // shown when typed values match nothing.
    static int16_t Selected(qenDialog& dlg, int32_t id) {
        auto* list = dynamic_cast<qenDropDownControl*>(dlg.FindControl(id));
        int16_t index = -1;
        if (list)
            list->GetSelectedIndex(&index, nullptr, 0);
        return index;
    }
    static std::string SelectedText(qenDialog& dlg, int32_t id) {
        auto* list = dynamic_cast<qenDropDownControl*>(dlg.FindControl(id));
        std::string text;
        if (list)
            list->GetSelectedText(&text);
        return text;
    }
    // A control that does not exist counts as disabled.
    static bool Enabled(qenDialog& dlg, int32_t id) {
        qenControl* c = dlg.FindControl(id);
        return c && w32::IsWindowEnabled(c->GetSysObj());
    }
    // Null when no dialog is modal. It is meant for OnIdle callbacks, which run while
    // DrawSizeDlg_Run is still waiting in its loop.
    static qenDialog* ModalDialog() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dialog;
    }
    // Doubles are compared exactly, because a cancelled dialog has to bring back the saved values
    // themselves and not recompute them. The orientation is not among the fields compared; the
    // printer set-up test checks it separately.
    static void ExpectSameRecord(const WindowPageSetup& a, const WindowPageSetup& b) {
        EXPECT_EQ(a.origin.x, b.origin.x);
        EXPECT_EQ(a.origin.y, b.origin.y);
        EXPECT_EQ(a.layoutMode, b.layoutMode);
        EXPECT_EQ(a.factor, b.factor);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a.switches[i], b.switches[i]) << "switch " << i;
        EXPECT_EQ(a.overlap, b.overlap);
        EXPECT_EQ(a.sheetWidth, b.sheetWidth);
        EXPECT_EQ(a.sheetHeight, b.sheetHeight);
        EXPECT_EQ(a.scale, b.scale);
    }

    // Handed out by address in SetUp, so it has to live as long as it is the installed source.
    InjectedPrinter printer_;
    const PrinterPageSource* before_ = nullptr;
    // Not owned: it is the application's current page set-up, the same record that DrawSizeDlg_Run
    // edits.
    WindowPageSetup* setup_ = nullptr;
};

// The sheet from the mode, the pages, a typed size and the overlap, in a table of cases; each
// starts from the layout mode 3 record of 8 x 10.5 in automatic with an overlap of 0.5 in.
TEST_F(PrintLayoutDialog, TheSheetFollowsTheModeThePagesAndTheTypedSizes) {
    struct Case {
        const char* what;
        int16_t mode;                                // picked in list 101 (-1: stays 3)
        int32_t field;                               // typed into this field (0: none)
        const char* typed;
        double width, height;                        // the working sheet in inches
        int32_t across, down;
        double storedWidth, storedHeight, overlap;   // the page set-up
        const char* across113;                       // field 113 shows it (null: not checked)
    };
    // With more than one page each page gives up one overlap: 3 x (8 - 0.5) = 22.5. The other way
    // round, a typed 20 needs 20 / 7.5 = 2.67, so 3 pages, while 15 / 7.5 is exactly 2 and must
    // not be rounded up to 3. A single page keeps its full 8 in. An overlap of 1 is cut to the
    // limit of 0.75.
    const Case cases[] = {
        {"one printer page, no overlap taken", 0, 0, nullptr, 8, 10.5, 1, 1, -8, -10.5, 0.5, "1"},
        {"three pages across", 2, Dlg::kAcrossField, "3", 22.5, 10.5, 3, 1, -22.5, -10.5, 0.5,
         nullptr},
        {"a typed width of 20", -1, Dlg::kWidthField, "20", 20, 10.5, 3, 1, 20, -10.5, 0.5, "3"},
        {"a typed width of 15", -1, Dlg::kWidthField, "15", 15, 10.5, 2, 1, 15, -10.5, 0.5, "2"},
        {"an overlap above the limit", -1, Dlg::kOverlapField, "1", 8, 10.5, 1, 1, -8, -10.5,
         0.75, nullptr},
    };
    for (const Case& c : cases) {
        // The record is filled anew for each case, since the dialog of the case before wrote its
        // result there and OK kept it.
        SCOPED_TRACE(c.what);
        *setup_ = WindowPageSetup();
        setup_->SetSheetWidth(-8.0);
        setup_->SetSheetHeight(-10.5);
        setup_->overlap = 0.5;
        setup_->layoutMode = 3;
        Dlg dlg(setup_, 0, 1);
        Show(dlg);
        if (c.mode >= 0)
            Pick(dlg, Dlg::kModeList, c.mode);
        if (c.field)
            Type(dlg, c.field, c.typed);
        // The dialog's own sheet size is positive in every case; only the record carries the sign
        // that tells laid-out dimensions from typed ones.
        EXPECT_NEAR(dlg.sheetWidth, c.width, 1e-9);
        EXPECT_NEAR(dlg.sheetHeight, c.height, 1e-9);
        EXPECT_EQ(dlg.pagesAcross, c.across);
        EXPECT_EQ(dlg.pagesDown, c.down);
        EXPECT_NEAR(setup_->sheetWidth, c.storedWidth, 1e-9);
        EXPECT_NEAR(setup_->sheetHeight, c.storedHeight, 1e-9);
        EXPECT_NEAR(setup_->overlap, c.overlap, 1e-12);
        // Switch 1 follows the page counts: it is set as soon as either direction needs more than
        // one page.
        EXPECT_EQ(setup_->switches[1], c.across > 1 || c.down > 1 ? 1 : 0) << "multi-page";
        if (c.across113) {
            EXPECT_EQ(Text(dlg, Dlg::kAcrossField), c.across113);
        }
        if (c.field == Dlg::kOverlapField)
            EXPECT_EQ(Text(dlg, Dlg::kOverlapField), "0.75") << "the limit is shown";
        EXPECT_TRUE(Enabled(dlg, kIdOk));
        Push(dlg, kIdOk);
        EXPECT_NEAR(setup_->sheetWidth, c.storedWidth, 1e-9) << "OK keeps it";
    }
    // A record in mode 0 whose sheet was left wider than a page (the record's defaults before a
    // printer answered) opens as one printer page.
    *setup_ = WindowPageSetup();
    // Taken as it stands, a width of 10.5 in would need two pages of 8 in. Mode 0 must ignore the
    // stored size when it opens and write the printer's page back, still negative.
    setup_->layoutMode = 0;
    setup_->SetSheetWidth(-10.5);
    setup_->SetSheetHeight(-8.0);
    setup_->overlap = 0;
    Dlg dlg(setup_, 0, 1);
    Show(dlg);
    EXPECT_EQ(dlg.pagesAcross, 1);
    EXPECT_EQ(dlg.pagesDown, 1);
    EXPECT_NEAR(setup_->sheetWidth, -8.0, 1e-9);
    EXPECT_NEAR(setup_->sheetHeight, -10.5, 1e-9);
}

// Millimetres: the overlap's limit is 20 mm, A4 typed selects A4, item 0 keeps the size; text
// that is not a number disables OK and writes nothing.
TEST_F(PrintLayoutDialog, MetricUnitsTheOverlapLimitAndTextThatIsNoNumber) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    Dlg dlg(setup_, 0, 1);
    Show(dlg);
    EXPECT_EQ(Text(dlg, Dlg::kWidthUnit), "mm");
    // The record stays in inches whatever unit is shown: 0.5 in appears as 12.7.
    EXPECT_EQ(Text(dlg, Dlg::kOverlapField), "12.7");
    // The metric limit is a round 20 mm, about 0.787 in, and not the 0.75 in of the inch case
    // converted. The field is rewritten with the limit, and the record gets 20 / 25.4.
    Type(dlg, Dlg::kOverlapField, "30");
    EXPECT_EQ(Text(dlg, Dlg::kOverlapField), "20");
    EXPECT_NEAR(setup_->overlap, 20 / 25.4, 1e-12);
    Type(dlg, Dlg::kWidthField, "210");
    Type(dlg, Dlg::kHeightField, "297");
    EXPECT_EQ(SelectedText(dlg, Dlg::kSizeList), "A4");
    EXPECT_NEAR(setup_->sheetWidth, 210 / 25.4, 1e-9);
    // One millimetre off A4 matches no named size, so the list falls back to item 0. Picking that
    // item by hand afterwards must not change the 211 x 297 already typed.
    Type(dlg, Dlg::kWidthField, "211");
    EXPECT_EQ(Selected(dlg, Dlg::kSizeList), 0);
    Pick(dlg, Dlg::kSizeList, 0);
    EXPECT_NEAR(dlg.sheetWidth, 211 / 25.4, 1e-9) << "item 0 keeps the size";
    EXPECT_NEAR(dlg.sheetHeight, 297 / 25.4, 1e-9);
    Pick(dlg, Dlg::kSizeList, 2);  // A3
    EXPECT_NEAR(setup_->sheetWidth, 297 / 25.4, 1e-9);
    EXPECT_NEAR(setup_->sheetHeight, 420 / 25.4, 1e-9);
    EXPECT_EQ(setup_->factor, 5) << "the size's code";

    for (int32_t field : {Dlg::kOverlapField, Dlg::kWidthField, Dlg::kAcrossField,
                          Dlg::kScaleField}) {
        SCOPED_TRACE(field);
        // Taken again in each pass, because the pass before ended with valid text that the dialog
        // wrote to the record.
        const WindowPageSetup written = *setup_;
        Type(dlg, field, "x");
        EXPECT_FALSE(dlg.IsValid());
        EXPECT_FALSE(Enabled(dlg, kIdOk));
        Type(dlg, Dlg::kHeightField, "300");  // a change elsewhere writes nothing either
        ExpectSameRecord(*setup_, written);
        // The field gets valid text again, so that the next pass starts with OK enabled. Otherwise
        // the old error would keep OK disabled and the next field's check would prove nothing.
        Type(dlg, field, field == Dlg::kAcrossField ? "1" : field == Dlg::kScaleField ? "1"
                         : field == Dlg::kOverlapField ? "12.7" : "297");
        Type(dlg, Dlg::kHeightField, "420");
        EXPECT_TRUE(Enabled(dlg, kIdOk));
    }
}

// Typed sizes and scales select their list items; Cancel puts the record back exactly.
TEST_F(PrintLayoutDialog, TypedSizesAndScalesSelectTheirItemsAndCancelRestores) {
    // Values other than the defaults, so that a Cancel which merely reset the record would show in
    // the comparison at the end.
    setup_->origin = Pt3D(1.25, -2.5, 0);
    setup_->SetScale(0.25);
    const WindowPageSetup saved = *setup_;
    Dlg dlg(setup_, 0, 1);
    Show(dlg);
    EXPECT_EQ(SelectedText(dlg, Dlg::kScaleList), "1:4");
    // These pin down how close a typed size must be: 0.0009 in off still selects ANSI B, 0.002 in
    // off does not. The order of the sides counts too, as 17 x 11 is the landscape item.
    struct SizeCase {
        const char* width;
        const char* height;
        const char* item;  // null: item 0
    } sizes[] = {{"11", "17", "ANSI B"}, {"11.0009", "16.9991", "ANSI B"},
                 {"11", "17.002", nullptr}, {"17", "11", "ANSI B Landscape"}};
    for (const SizeCase& c : sizes) {
        Type(dlg, Dlg::kWidthField, c.width);
        Type(dlg, Dlg::kHeightField, c.height);
        if (c.item)
            EXPECT_EQ(SelectedText(dlg, Dlg::kSizeList), c.item) << c.width << " x " << c.height;
        else
            EXPECT_EQ(Selected(dlg, Dlg::kSizeList), 0) << c.width << " x " << c.height;
    }
    // The scale has a tighter tolerance: 0.50009 is still 1:2, while 0.5002 matches no item. The
    // last row leaves 2 as the scale for the check after the loop.
    struct ScaleCase {
        const char* typed;
        const char* item;
    } scales[] = {{"0.5", "1:2"}, {"0.50009", "1:2"}, {"0.5002", nullptr}, {"2", "2:1"}};
    for (const ScaleCase& c : scales) {
        Type(dlg, Dlg::kScaleField, c.typed);
        if (c.item)
            EXPECT_EQ(SelectedText(dlg, Dlg::kScaleList), c.item) << c.typed;
        else
            EXPECT_EQ(Selected(dlg, Dlg::kScaleList), 0) << c.typed;
    }
    EXPECT_NEAR(setup_->GetScale(), 2.0, 1e-12);
    // The list drives the field as well: picking 1:1 has to rewrite the text that was typed as 2.
    Pick(dlg, Dlg::kScaleList, 1);
    EXPECT_EQ(Text(dlg, Dlg::kScaleField), "1");
    EXPECT_EQ(setup_->GetScale(), 1.0);
    Type(dlg, Dlg::kScaleField, "abc");
    EXPECT_FALSE(Enabled(dlg, kIdOk));
    EXPECT_EQ(setup_->GetScale(), 1.0) << "the last valid scale stays";
    Push(dlg, kIdCancel);
    ExpectSameRecord(*setup_, saved);
}

// The placement buttons on a document of (0, 0) to (10, 5); with check box 120 only the
// selection counts.
TEST_F(PrintLayoutDialog, CentreFitSheetAndFitScaleAndTheSelectionsExtents) {
    // Built while the document has no entities, so there are no extents to place the sheet on and
    // the buttons that need them are disabled.
    Dlg empty(setup_, 0, 1);
    Show(empty);
    EXPECT_FALSE(empty.ExtentsKnown());
    for (int32_t id : {Dlg::kCentre, Dlg::kFitSheet, Dlg::kFitScale, Dlg::kSelectionExtents})
        EXPECT_FALSE(Enabled(empty, id)) << id;
    Push(empty, kIdCancel);

    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 5, 0));
    // Lies far from the first line, so that the two kinds of extents can be told apart: the whole
    // document reaches x = 30, the selected line alone only x = 10.
    auto* other = new LineClass(Pt3D(20, 20, 0), Pt3D(30, 25, 0));
    DocEntities()->Add(line);
    DocEntities()->Add(other);
    {
        Dlg dlg(setup_, 0, 1);
        Show(dlg);
        EXPECT_FALSE(Enabled(dlg, Dlg::kSelectionExtents)) << "nothing is selected";
        EXPECT_NEAR(dlg.extentsMax.x, 30, 1e-9);
        Push(dlg, kIdCancel);
    }
    // Selected before the next dialog is built, which therefore opens with the selection's check
    // box enabled.
    gSelect->SelectEntity(line, 1);
    Dlg dlg(setup_, 0, 1);
    Show(dlg);
    EXPECT_TRUE(Enabled(dlg, Dlg::kSelectionExtents));
    Check(dlg, Dlg::kSelectionExtents, true);
    EXPECT_EQ(setup_->switches[3], 1);
    EXPECT_NEAR(dlg.extentsMin.x, 0, 1e-9);
    EXPECT_NEAR(dlg.extentsMax.x, 10, 1e-9);
    EXPECT_NEAR(dlg.extentsMax.y, 5, 1e-9);
    for (int32_t id : {Dlg::kCentre, Dlg::kFitSheet, Dlg::kFitScale})
        EXPECT_TRUE(Enabled(dlg, id)) << id;

    // The fit leaves 2 percent of the model's size on each side, so 10 x 5 becomes 10.4 x 5.2. The
    // smaller of 22 / 10.4 = 2.115385 and 17 / 5.2 = 3.269 is taken. The sheet is then 17 /
    // 2.115385 = 8.036 high in the model, and centring gives the origin y = -0.1 - (8.036 - 5.2) /
    // 2 = -1.518.
    Type(dlg, Dlg::kWidthField, "22");
    Type(dlg, Dlg::kHeightField, "17");
    Push(dlg, Dlg::kFitScale);
    EXPECT_NEAR(dlg.scale, 2.115385, 1e-6);
    EXPECT_NEAR(setup_->GetScale(), 2.115385, 1e-6);
    EXPECT_NEAR(setup_->origin.x, -0.2, 1e-6);
    EXPECT_NEAR(setup_->origin.y, -1.518182, 1e-6);
    EXPECT_EQ(Text(dlg, Dlg::kScaleField), "2.115385");
    const double fitted = dlg.scale;
    // Fit sheet keeps the scale and shrinks the sheet round the model instead: 10.4 x 2.115385 =
    // 22 wide and 5.2 x 2.115385 = 11 high. Fitting the scale to that sheet must then give the
    // same scale again.
    Push(dlg, Dlg::kFitSheet);
    EXPECT_NEAR(setup_->origin.x, -0.2, 1e-9);
    EXPECT_NEAR(setup_->origin.y, -0.1, 1e-9);
    EXPECT_NEAR(setup_->sheetWidth, fitted * 10.4, 1e-9);
    Push(dlg, Dlg::kFitScale);
    EXPECT_NEAR(dlg.scale, fitted, 1e-9) << "fit sheet, then fit scale";
    // The size is typed again because the fit has cut the height to 11. Centring changes only the
    // origin: -0.2 - 5.8 and -0.1 - 5.9 both give -6, which puts the middle of the 22 x 17 sheet
    // at (5, 2.5), the middle of the line.
    Type(dlg, Dlg::kScaleField, "1");
    Type(dlg, Dlg::kWidthField, "22");
    Type(dlg, Dlg::kHeightField, "17");
    Push(dlg, Dlg::kCentre);
    EXPECT_NEAR(setup_->origin.x, -0.2 - (22 - 10.4) / 2, 1e-9);
    EXPECT_NEAR(setup_->origin.y, -0.1 - (17 - 5.2) / 2, 1e-9);
    EXPECT_EQ(setup_->GetScale(), 1.0);
    EXPECT_NEAR(setup_->sheetWidth, 22, 1e-9);

    // A selection without height: nothing moves and nothing divides by it.
    auto* flat = new LineClass(Pt3D(0, 3, 0), Pt3D(10, 3, 0));
    DocEntities()->Add(flat);
    gSelect->SelectEntity(flat, 1);
    // Turned off and on again, so that the dialog's handler runs with the new selection.
    Check(dlg, Dlg::kSelectionExtents, false);
    Check(dlg, Dlg::kSelectionExtents, true);
    // Taken after the check box events, since those write switch 3 to the record.
    const WindowPageSetup before = *setup_;
    for (int32_t id : {Dlg::kCentre, Dlg::kFitSheet, Dlg::kFitScale})
        Push(dlg, id);
    ExpectSameRecord(*setup_, before);
    Push(dlg, kIdOk);
}

// No printer: the run ends at once with 0; a printer without resolution leaves only Cancel,
// the printer set-up and the resolution option; 126 changes only that option.
TEST_F(PrintLayoutDialog, AMissingPrinterAndAPrinterWithoutResolution) {
    // A size unlike the printer's page, so that any layout written by mistake would show.
    setup_->SetSheetWidth(20);
    const WindowPageSetup saved = *setup_;
    printer_.present = false;
    // Starts at -1, so that the 0 expected below can only come from the run itself. No callback is
    // queued for this run, as no dialog should open that would need closing.
    int16_t result = -1;
    EXPECT_TRUE(session.Run([&] { result = DrawSizeDlg_Run(); }));
    EXPECT_EQ(result, 0);
    ExpectSameRecord(*setup_, saved);
    EXPECT_FALSE(IsDocumentModified());

    printer_.present = true;
    printer_.noResolution = true;
    // Queued before the run starts; it is called once the dialog's loop is idle.
    driver().OnIdle([&] {
        qenDialog* dlg = ModalDialog();
        ASSERT_NE(dlg, nullptr);
        for (int32_t id : {int32_t(Dlg::kModeList), Dlg::kSizeList, Dlg::kScaleList, Dlg::kPreviewModel,
                           Dlg::kSelectionExtents, Dlg::kShowPages, Dlg::kWidthField,
                           Dlg::kHeightField, Dlg::kDownField, Dlg::kAcrossField,
                           Dlg::kOverlapField, Dlg::kScaleField, Dlg::kCentre, Dlg::kFitSheet,
                           Dlg::kFitScale, int32_t(kIdOk)})
            EXPECT_FALSE(Enabled(*dlg, id)) << id;
        for (int32_t id : {int32_t(kIdCancel), Dlg::kPrintSetup, Dlg::kPrinterDpi})
            EXPECT_TRUE(Enabled(*dlg, id)) << id;
        const plat::Image picture = ui::SnapshotClient(dlg->GetSysObj());
        const RGB8& back = *gPrefsStore->ColorGroup()->GetBackground();
        int ink = 0;
        // The preview is read 2 pixels inside its edges, so that its border is not counted as
        // text.
        for (int y = Dlg::kPreviewTop + 2; y < Dlg::kPreviewBottom - 2; ++y)
            for (int x = Dlg::kPreviewLeft + 2; x < Dlg::kPreviewRight - 2; ++x) {
                const uint32_t p = picture.Pixel(x, y);
                ink += ((p >> 16) & 0xFF) != back.red || ((p >> 8) & 0xFF) != back.green ||
                       (p & 0xFF) != back.blue;
            }
        EXPECT_GT(ink, 20) << "text 5063 in the preview";
        EXPECT_EQ(PrintLayout_UsePrinterResolution(), 0);
        Check(*dlg, Dlg::kPrinterDpi, true);
        // This option belongs to the application and not to the page record, so it changes at once
        // and Cancel does not undo it.
        EXPECT_EQ(PrintLayout_UsePrinterResolution(), 1);
        Push(*dlg, kIdCancel);
        // Push ends the dialog by a direct call, which puts nothing in the message queue. The
        // empty message gives the waiting modal loop something to fetch, after which it can see
        // that the dialog has ended.
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    EXPECT_TRUE(session.Run([&] { result = DrawSizeDlg_Run(); }));
    EXPECT_EQ(result, 0);
    ExpectSameRecord(*setup_, saved);
    EXPECT_EQ(PrintLayout_UsePrinterResolution(), 1) << "Cancel keeps the application's option";
    EXPECT_FALSE(IsDocumentModified());
}

// Print Setup from the dialog: the dialog waits while it runs and takes the new orientation's
// layout after OK; a cancelled set-up changes nothing. Cancel then puts the orientation back.
TEST_F(PrintLayoutDialog, ThePrinterSetUpIsOneButtonAway) {
    setup_->layoutMode = 2;
    const WindowPageSetup saved = *setup_;
    Dlg dlg(setup_, 0, 1);
    Show(dlg);
    // One scripted answer serves one Print Setup: the first push is cancelled, the second returns
    // landscape.
    session.dialogs().ScriptCancel(DialogKind::PrintSetup);
    Push(dlg, Dlg::kPrintSetup);
    EXPECT_EQ(setup_->orientation, 0);
    EXPECT_TRUE(w32::IsWindowEnabled(dlg.GetSysObj())) << "enabled again";
    plat::DialogAnswer landscape;
    landscape.kind = DialogKind::PrintSetup;
    landscape.print.landscape = true;
    session.dialogs().Script(landscape);
    Push(dlg, Dlg::kPrintSetup);
    EXPECT_NE(setup_->orientation, 0) << "the printer's orientation reaches the record";
    EXPECT_TRUE(w32::IsWindowEnabled(dlg.GetSysObj()));
    EXPECT_TRUE(dlg.IsValid());
    // The injected printer answers 8 x 10.5 in whatever the orientation, so the recomputed width
    // is still one page of 8 in.
    EXPECT_NEAR(setup_->sheetWidth, -8.0, 1e-9) << "the layout recomputed on the printer's page";
    // Two questions prove that both pushes really opened the printer's dialog.
    ASSERT_EQ(session.dialogs().Questions().size(), 2u);
    Push(dlg, kIdCancel);
    ExpectSameRecord(*setup_, saved);
    EXPECT_EQ(setup_->orientation, 0);
}

// The close box after changes puts the record back and the document stays unmarked; OK marks it.
TEST_F(PrintLayoutDialog, TheCloseBoxRestoresAndOkMarksTheDocument) {
    const WindowPageSetup saved = *setup_;
    driver().OnIdle([&] {
        qenDialog* dlg = ModalDialog();
        ASSERT_NE(dlg, nullptr);
        Pick(*dlg, Dlg::kModeList, 2);
        Type(*dlg, Dlg::kAcrossField, "4");
        Type(*dlg, Dlg::kScaleField, "0.5");
        // Four pages across give 4 x 7.5 = 30. The scale typed last must not change the sheet.
        EXPECT_NEAR(setup_->sheetWidth, -30, 1e-9);
        // Posted and not sent, so that the dialog closes only after this callback has returned.
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_CLOSE, 0, 0);
    });
    int16_t result = -1;
    EXPECT_TRUE(session.Run([&] { result = DrawSizeDlg_Run(); }));
    EXPECT_EQ(result, 0);
    ExpectSameRecord(*setup_, saved);
    EXPECT_FALSE(IsDocumentModified());
}

// The preview: the sheet's outline and its two pages over the model, in the preview rectangle
// only; text 127 names the printer's resolution.
// A model left of and below the sheet's first place (its corner at the origin): at 1:1 the
// dialog centres the sheet on it, and so again when the scale or the size leaves it partly off;
// with "Show model" off its box, drawn in the selection colour, lies on the sheet in the
// preview (it stood left of the page); Cancel puts the sheet back.
TEST_F(PrintLayoutDialog, TheModelStaysOnTheSheetAndItsBoxOnThePreview) {
    DocEntities()->Add(new LineClass(Pt3D(-6, -4, 0), Pt3D(-2, -1, 0)));
    // True when the model's box from (-6, -4) to (-2, -1) lies within the sheet. The origin is the
    // sheet's lower left corner in model units, and the sheet's inches divided by the scale give
    // its size there: ANSI A at 2:1 covers 4.25 x 5.5, just enough for a box of 4 x 3.
    const auto onSheet = [&](double s) {
        const Pt3D& o = setup_->origin;
        const double w = setup_->GetSheetWidth(true) / s, h = setup_->GetSheetHeight(true) / s;
        return o.x <= -6 && o.y <= -4 && o.x + w >= -2 && o.y + h >= -1;
    };
    driver().OnIdle([&] {
        qenDialog* dlg = ModalDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(onSheet(1.0)) << setup_->origin.x << " " << setup_->origin.y;
        Pick(*dlg, Dlg::kModeList, 1);
        Pick(*dlg, Dlg::kSizeList, 1);  // the first named size of the inch list, ANSI A
        EXPECT_TRUE(onSheet(1.0));
        Type(*dlg, Dlg::kScaleField, "2");  // a sheet half as large in the model
        EXPECT_TRUE(onSheet(2.0)) << "the sheet follows the model at 2:1";
        Type(*dlg, Dlg::kScaleField, "1");
        // The changes above only mark the window for painting. Painting it and emptying the queue
        // now keeps the picture from showing an older state.
        w32::UpdateWindow(dlg->GetSysObj());
        PumpAllPending();
        const plat::Image picture = ui::SnapshotClient(dlg->GetSysObj());
        if (const char* folder = std::getenv("ZD_ROAD_PICTURES"))
            picture.SavePng(std::string(folder) + "/print_layout_model_box.png");
        // The starting values lie outside any picture. If no sheet outline is found, sheetLeft
        // stays at 1 << 20 and the comparison with boxLeft fails instead of passing by chance.
        int sheetLeft = 1 << 20, sheetRight = -1, boxLeft = 1 << 20, boxRight = -1, box = 0;
        for (int y = Dlg::kPreviewTop; y < Dlg::kPreviewBottom; ++y)
            for (int x = Dlg::kPreviewLeft; x < Dlg::kPreviewRight; ++x) {
                const uint32_t p = picture.Pixel(x, y) & 0xFFFFFF;
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // The sheet's outline is looked up by its exact grey, the box by a range of reds.
                if (p == 0x646464) {
                    sheetLeft = std::min(sheetLeft, x);
                    sheetRight = std::max(sheetRight, x);
                } else if (r > 200 && g < 90 && b < 90) {
                    ++box;
                    boxLeft = std::min(boxLeft, x);
                    boxRight = std::max(boxRight, x);
                }
            }
        EXPECT_GT(box, 20) << "the model's box";
        EXPECT_GE(boxLeft, sheetLeft) << "the box stands on the sheet, not left of it";
        EXPECT_LE(boxRight, sheetRight);
        Push(*dlg, kIdCancel);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    EXPECT_TRUE(session.Run([&] { DrawSizeDlg_Run(); }));
    EXPECT_EQ(setup_->origin.x, 0.0) << "Cancel puts the sheet back";
    EXPECT_EQ(setup_->origin.y, 0.0);
}

TEST_F(PrintLayoutDialog, ThePreviewDrawsTheSheetItsPagesAndTheModel) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
    // Copied before the run, to show afterwards that drawing the model in the preview left the
    // main view's window, viewport and history alone.
    const Pt3D viewMin = gMainView->viewMin, viewMax = gMainView->viewMax;
    const int16_t sMaxX = gMainView->sMaxX;
    const uint8_t historyIndex = gMainView->historyIndex;
    driver().OnIdle([&] {
        qenDialog* dlg = ModalDialog();
        ASSERT_NE(dlg, nullptr);
        Pick(*dlg, Dlg::kModeList, 2);
        Type(*dlg, Dlg::kAcrossField, "2");
        Check(*dlg, Dlg::kPreviewModel, true);
        w32::UpdateWindow(dlg->GetSysObj());
        PumpAllPending();
        EXPECT_EQ(Text(*dlg, Dlg::kResolutionText), "Current printer resolution is 600 dpi");
        const plat::Image picture = ui::SnapshotClient(dlg->GetSysObj());
        if (const char* folder = std::getenv("ZD_ROAD_PICTURES"))
            picture.SavePng(std::string(folder) + "/print_layout_dialog.png");
        int sheet = 0, pages = 0, outside = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const uint32_t p = picture.Pixel(x, y) & 0xFFFFFF;
                const bool in = x >= Dlg::kPreviewLeft && x < Dlg::kPreviewRight &&
                                y >= Dlg::kPreviewTop && y < Dlg::kPreviewBottom;
                // The ring between the preview and the controls around it.
                const bool ring = !in && x >= Dlg::kPreviewLeft - 3 &&
                                  x < Dlg::kPreviewRight + 3 && y >= Dlg::kPreviewTop - 3 &&
                                  y < Dlg::kPreviewBottom + 3;
                // Outside the preview only a ring 3 pixels wide is searched: controls farther away
                // may use the same grey, which would be no sign of the sheet spilling over.
                if (p == 0x646464 && (in || ring))
                    (in ? sheet : outside) += 1;
                if (p == 0xC8C8C8 && in)
                    ++pages;
            }
        EXPECT_GT(sheet, 200) << "the sheet's outline";
        EXPECT_GT(pages, 50) << "the pages' outlines";
        EXPECT_EQ(outside, 0) << "nothing drawn beside the preview";
        Push(*dlg, kIdOk);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    EXPECT_TRUE(session.Run([&] { DrawSizeDlg_Run(); }));
    // The view is as it was: its window, viewport and history.
    EXPECT_EQ(gMainView->viewMin.x, viewMin.x);
    EXPECT_EQ(gMainView->viewMax.y, viewMax.y);
    EXPECT_EQ(gMainView->sMaxX, sMaxX);
    EXPECT_EQ(gMainView->historyIndex, historyIndex);
    // The run must also leave the active window and the printing flag as they were, or later
    // drawing would go by the preview's state.
    EXPECT_EQ(gAppContext->activeWindow, window);
    EXPECT_EQ(gAppContext->printing, 0);
    // OK marks the document, while the runs ended by Cancel or the close box leave it unmarked.
    EXPECT_TRUE(IsDocumentModified());
}

}  // namespace
}  // namespace zdtest
