// The PDF filter: its switches and their settings, the options editor's run with the drawing
// window's kept copy (dropped layers, padded formats, the unit it opens in, OK and Cancel),
// and the export it hands to the PDF export.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/layer_class.h"
#include "drafting/page_setup_record.h"
#include "files/filters/filter_lists.h"
#include "files/filters/pdf_filter.h"
#include "files/pdf/pdf_writer.h"
#include "filter_fakes.h"
#include "pdf_test_support.h"
#include "prefs/prefs_store.h"

namespace {

// An editor that records what it was given and answers as told, after an optional change.
class ScriptedEditor : public PdfOptionsEditor {
public:
    // Installs itself and keeps the editor that was there, which the destructor puts back. Editors
    // made inside one another must go in reverse order, as locals do.
    ScriptedEditor() { before_ = PdfFilter_InstallOptionsEditor(this); }
    ~ScriptedEditor() override { PdfFilter_InstallOptionsEditor(before_); }
    // The copy is taken before the change runs, so given shows what the filter passed in and not
    // what the script made of it. The change is applied even when the answer is Cancel, so a test
    // can see that the edits are dropped.
    bool Edit(FilterOwner*, PdfOptionsEdit& edit) override {
        given = edit;
        ++runs;
        if (change)
            change(edit);
        return answer;
    }
    PdfOptionsEdit given;
    int runs = 0;
    bool answer = true;
    std::function<void(PdfOptionsEdit&)> change;

private:
    PdfOptionsEditor* before_ = nullptr;
};

class PdfFilterTest : public zdtest::EntityTest {
protected:
    // The global stands for the drawing window's kept options and points to a member of this
    // fixture. TearDown clears it before that member is gone.
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        MakeDocument();
        PdfWriter_Reset();
        gCurrentPdfOptions = &window;
    }
    void TearDown() override {
        gCurrentPdfOptions = nullptr;
        zdtest::EntityTest::TearDown();
    }
    // dir stands before page because page takes its ini path from it, and members are built in
    // this order.
    zdtest::TempDir dir;
    zdtest::RecordingPage page{dir.file("zdDialogs.ini")};
    zdtest::RecordingOwner owner;
    PdfOptions window;
};

TEST_F(PdfFilterTest, TheSwitchesAndTheButtonShowCheckedWithoutSettingsAndKeepTheirState) {
    qenPDFFilterC filter(&owner, &page, "*.PDF");
    EXPECT_EQ(filter.Import(nullptr), 0);
    // 0 asks for the export controls and 1 for the import ones, which the last line of the test
    // shows to be none.
    ASSERT_EQ(filter.BuildOptionControls(0), 1);
    ASSERT_NE(page.ById(qenPDFFilterC::kOptionsButton), nullptr);
    EXPECT_EQ(page.ById(qenPDFFilterC::kOptionsButton)->kind, "button");
    EXPECT_TRUE(page.ById(qenPDFFilterC::kOptionsButton)->shown);
    // Nothing has been saved yet, so both boxes come up checked.
    EXPECT_TRUE(filter.GetAttachSource());
    EXPECT_TRUE(filter.GetOpenResult());
    page.SetChecked(1, false);  // the attach box, made first
    // Writes the box states to the page's ini file, from which the later filter has to get them.
    filter.SaveSettings();
    qenPDFFilterC again(&owner, &page, "*.PDF");
    // A new page on the same ini file: the unchecked box can reach the fresh filter through the
    // file and not through a control left over from before.
    zdtest::RecordingPage other{page.file};
    qenPDFFilterC fresh(&owner, &other, "*.PDF");
    fresh.BuildOptionControls(0);
    EXPECT_FALSE(fresh.GetAttachSource());
    EXPECT_TRUE(fresh.GetOpenResult());
    filter.HideOptionControls();
    // Hiding keeps the control on the page, so it can still be looked up.
    EXPECT_FALSE(page.ById(qenPDFFilterC::kOptionsButton)->shown);
    // An import shows nothing.
    EXPECT_EQ(fresh.BuildOptionControls(1), 0);
}

TEST_F(PdfFilterTest, TheFilterListsOfferThePdfRowsExceptForAnAttachment) {
    // The third condition is the attachment flag. It takes away both PDF rows, which are counted
    // over the two lists together.
    for (const bool attach : {false, true}) {
        int pdfRows = 0;
        for (const FilterListKind list : {FilterListKind::ByFormat, FilterListKind::ByApplication})
            for (const FilterRow* row : FILTER_PresentRows(list, FilterConditions{false, false, attach, false}))
                pdfRows += row->cls == FilterClass::PDF;
        EXPECT_EQ(pdfRows, attach ? 0 : 2) << attach;
    }
    // Starts at the first row so that the pointer is valid even without a PDF row; the type check
    // below would then fail instead of a null being followed.
    const FilterRow* row = FILTER_PresentRows(FilterListKind::ByFormat, FilterConditions{})[0];
    for (const FilterRow* r : FILTER_PresentRows(FilterListKind::ByFormat, FilterConditions{}))
        if (r->cls == FilterClass::PDF)
            row = r;
    const auto filter = FILTER_MakeFilter(*row, &owner, &page);
    ASSERT_NE(dynamic_cast<qenPDFFilterC*>(filter.get()), nullptr);
    EXPECT_EQ(filter->GetTypeId(), 63);
    EXPECT_EQ(filter->CanImport(), 0);
}

TEST_F(PdfFilterTest, CancelChangesNothingAndOkKeepsOrClearsTheWindowsCopy) {
    ScriptedEditor editor;
    qenPDFFilterC filter(&owner, &page, "*.PDF");
    filter.BuildOptionControls(0);
    window.maps = {{1, 2}};
    window.items.resize(1);
    window.items[0].values[0] = 100;
    window.option = kPdfUnitInches;
    // A snapshot to compare with after Cancel, since the filter works on window itself through the
    // global.
    const PdfOptions before = window;

    editor.answer = false;
    editor.change = [](PdfOptionsEdit& e) {
        e.pages = {{3}};
        e.unit = kPdfUnitMillimetres;
    };
    // Pushing the button runs the editor before the call returns, so its effects can be checked at
    // once.
    filter.OnOptionEvent(qenPDFFilterC::kOptionsButton, qenFileFilterC::kPushReason);
    EXPECT_EQ(editor.runs, 1);
    EXPECT_TRUE(filter.GetPageLayers().empty());
    EXPECT_EQ(filter.GetUnit(), kPdfUnitPoints);
    EXPECT_EQ(window.maps, before.maps);
    EXPECT_EQ(window.option, before.option);

    // The same change as before, now confirmed: it must reach both the filter and the window's
    // copy, with one format for the one page.
    editor.answer = true;
    ASSERT_TRUE(filter.RunOptionsDialog());
    ASSERT_EQ(filter.GetPageLayers().size(), 1u);
    EXPECT_EQ(filter.GetPageLayers()[0], PdfPageLayers({3}));
    EXPECT_EQ(filter.GetPageFormats().size(), 1u);
    EXPECT_EQ(filter.GetUnit(), kPdfUnitMillimetres);
    EXPECT_EQ(window.maps, std::vector<std::vector<int16_t>>({{3}}));
    EXPECT_EQ(window.option, kPdfUnitMillimetres);

    // The filter's own lists come first now, in the filter's unit.
    editor.change = [](PdfOptionsEdit& e) { e.keepWithWindow = false; };
    // OK with keepWithWindow off clears the window's copy: both lists are emptied and the unit
    // goes to -1. The filter's own lists are what the editor was given.
    ASSERT_TRUE(filter.RunOptionsDialog());
    EXPECT_EQ(editor.given.pages, std::vector<PdfPageLayers>({{3}}));
    EXPECT_EQ(editor.given.unit, kPdfUnitMillimetres);
    EXPECT_TRUE(window.maps.empty());
    EXPECT_TRUE(window.items.empty());
    EXPECT_EQ(window.option, -1);
}

TEST_F(PdfFilterTest, TheWindowsCopyComesInWithoutDeletedLayersAndOneFormatPerPage) {
    ScriptedEditor editor;
    editor.answer = false;
    // The layer number is needed for the page lists below; it must lie above the three layers the
    // document starts with.
    const int32_t added = DocLayers()->AddLayer("Added", 0);
    ASSERT_GT(added, 3);
    struct Row {
        const char* what;
        size_t items;
    };
    for (const Row& r : std::vector<Row>{{"fewer formats than pages", 1}, {"more", 4}}) {
        window.maps = {{1, static_cast<int16_t>(added)}, {static_cast<int16_t>(added)}, {2}};
        window.items.assign(r.items, PdfItem{});
        // Three fields are set to tell their targets apart: values[0] becomes the width,
        // switches[1] the fit to the drawing and number the standard size.
        for (PdfItem& item : window.items) {
            item.values[0] = 210;
            item.switches[1] = 0;
            item.number = 4;
        }
        window.option = kPdfUnitMillimetres;
        // The layer goes after the lists have been filled, so the kept copy names a layer the
        // document no longer has.
        DocLayers()->RemoveLayer(static_cast<uint16_t>(added), 0, 0);
        // A new filter for each row, because a filter with lists of its own would offer those
        // instead of the window's.
        qenPDFFilterC filter(&owner, &page, "*.PDF");
        filter.RunOptionsDialog();
        ASSERT_EQ(editor.given.pages.size(), 3u) << r.what;
        EXPECT_EQ(editor.given.pages[0], PdfPageLayers({1})) << r.what;
        EXPECT_TRUE(editor.given.pages[1].empty()) << r.what;  // left empty, still a page
        // The formats follow the pages: one is padded to three and four are cut to three.
        ASSERT_EQ(editor.given.formats.size(), 3u) << r.what;
        EXPECT_DOUBLE_EQ(editor.given.formats[0].width, 210) << r.what;
        EXPECT_EQ(editor.given.formats[0].standardSizeIndex, 4) << r.what;
        EXPECT_EQ(editor.given.formats[0].fitToDrawing, 0) << r.what;
        // Page three has a padded format just in the first row, with the default width of 800 and
        // the fit switched on. In the second row it comes from the window.
        if (r.items == 1) {
            EXPECT_DOUBLE_EQ(editor.given.formats[2].width, 800) << r.what;
            EXPECT_EQ(editor.given.formats[2].fitToDrawing, 1) << r.what;
        }
        EXPECT_EQ(editor.given.unit, kPdfUnitMillimetres);
    }
}

TEST_F(PdfFilterTest, WithoutAKeptUnitTheDocumentUnitChoosesTheEditorsUnit) {
    ScriptedEditor editor;
    editor.answer = false;
    struct Row {
        int16_t documentUnit;
        int32_t unit;
    };
    for (const Row& r : std::vector<Row>{{1, kPdfUnitInches}, {8, kPdfUnitInches}, {3, kPdfUnitPoints},
                                         {7, kPdfUnitPoints}, {5, kPdfUnitMillimetres},
                                         {9, kPdfUnitMillimetres}}) {
        // The preference is read when the editor is run, so it is set before that. The editor
        // answers Cancel, so no unit is kept that could decide the next round.
        gPrefsStore->UnitGroup()->SetUnitType(r.documentUnit);
        qenPDFFilterC filter(&owner, &page, "*.PDF");
        filter.RunOptionsDialog();
        EXPECT_EQ(editor.given.unit, r.unit) << r.documentUnit;
        EXPECT_TRUE(editor.given.pages.empty());
    }
}

TEST_F(PdfFilterTest, TheExportWritesThePagesTheEditorLaidOut) {
    ScriptedEditor editor;
    editor.change = [](PdfOptionsEdit& e) {
        e.pages = {{1}, {2}};
        e.formats.assign(2, PdfPageFormat{});
    };
    // One line on each of the layers the two pages name, so neither page is empty.
    for (int16_t layer : {1, 2}) {
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, layer, 0));
        line->Header.layer = layer;
        DocEntities()->Add(line);
    }
    SetExtentsStale(1);
    qenPDFFilterC filter(&owner, &page, "*.PDF");
    filter.BuildOptionControls(0);
    // Both switches start out checked; they are turned off so that the export neither opens a file
    // nor embeds the document.
    filter.SetOpenResult(false);
    filter.SetAttachSource(false);
    // The pages reach the filter through the editor's OK, so this has to come before the export.
    ASSERT_TRUE(filter.RunOptionsDialog());
    const std::string target = dir.file("two.pdf");
    ASSERT_EQ(filter.Export(FileSpec(target.c_str())), 1);
    const std::string pdf = zdtest::ReadFileBytes(target);
    EXPECT_TRUE(pdftest::CheckXref(pdf).faults.empty());
    // Both spellings of the page entry are counted. The line break at the end keeps the page
    // tree's /Pages entry out of the count.
    EXPECT_EQ(pdftest::Count(pdf, "/Type /Page\n") + pdftest::Count(pdf, "/Type/Page\n"), 2) << pdf;
    if (pdftest::HaveTool("qpdf")) {
        EXPECT_EQ(pdftest::RunTool("qpdf --check '" + target + "'").status, 0);
        EXPECT_NE(pdftest::RunTool("qpdf --show-npages '" + target + "'").output.find("2"),
                  std::string::npos);
    }
}

}  // namespace
