// The PDF options dialog: its first page, pages added and deleted with their own layers and
// formats, the unit switch, named and typed sizes, the margins and OK, the layer tree and its
// buttons, and the attachments with their shared exporters.
#include "dialogs/exchange/pdf_options_dlg.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "files/filters/file_filter.h"
#include "platform/w32/user.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tree_control.h"
#include "toolkit/tree_model.h"

namespace zdtest {
namespace {

using Dlg = qenPDFOptionsDlgC;

// An exporter that counts its deletions.
class CountedExporter : public PdfAttachmentExporter {
public:
    explicit CountedExporter(int* deleted) : deleted_(deleted) {}
    ~CountedExporter() override { ++*deleted_; }
    bool ExportTo(const std::string&) override { return true; }

private:
    int* deleted_;
};

// The file the open-file question gives.
class FixedFile : public FilterFileQuestion {
public:
    explicit FixedFile(std::string path) : path_(std::move(path)) { before_ = FILTER_InstallFileQuestion(this); }
    ~FixedFile() override { FILTER_InstallFileQuestion(before_); }
    bool AskOpenFile(FileSpec* spec, int16_t) override { return spec->SetFullPath(path_.c_str()) != 0; }

private:
    std::string path_;
    FilterFileQuestion* before_ = nullptr;
};

class PdfOptionsDialog : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        MSGBOX_Reset();
        PdfOptions_SetPageSizesPath(SourceDir() + "/data/Environ/PageSizes.ini");
    }
    void TearDown() override {
        PdfOptions_SetPageSizesPath("");
        ViewToolsTest::TearDown();
    }
    static void Push(Dlg& dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg.FindControl(id));
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    static void Choose(Dlg& dlg, int32_t id, int16_t index) {
        dynamic_cast<qenBaseListControl*>(dlg.FindControl(id))->SetCurSel(index);
        qenEventList e(kEvSelChange, dlg.FindControl(id));
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    static void Radio(Dlg& dlg, int32_t id) {
        qenEventRadioBtn e(kEvRadioClicked, dlg.FindControl(id));
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    static void Type(Dlg& dlg, int32_t id, const char* text) {
        dlg.FindControl(id)->SetText(text);
        qenEvent e(kEvTextChange, kEvGroupEdit, dlg.FindControl(id));
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    // A press on the tree after a row's check mark changed.
    static void PressTree(Dlg& dlg) {
        qenEvent e(kEvMouseBtn, kEvGroupBasic, dlg.FindControl(Dlg::kLayerTree));
        dlg.HandleItem(Dlg::kLayerTree, &e);
    }
    static bool Enabled(Dlg& dlg, int32_t id) {
        qenControl* c = dlg.FindControl(id);
        return c && w32::IsWindowEnabled(c->GetSysObj());
    }
    static std::string Text(Dlg& dlg, int32_t id) {
        char text[128] = {};
        dlg.FindControl(id)->GetText(text, sizeof text);
        return text;
    }
    static std::vector<std::string> Attachments(Dlg& dlg) {
        auto* list = dynamic_cast<qenListControl*>(dlg.FindControl(Dlg::kAttachList));
        std::vector<std::string> out;
        int16_t n = 0;
        list->GetItemCount(&n);
        for (int16_t i = 0; i < n; ++i) {
            char text[256] = {};
            list->GetItemText(i, text, sizeof text);
            out.emplace_back(text);
        }
        return out;
    }
    std::vector<uint16_t> AllLayers() const {
        std::vector<uint16_t> out;
        for (uint16_t n = DocLayers()->GetFirstLayer(LAYER_KIND_DRAWING, 1, 0); n != LAYER_NONE;
             n = DocLayers()->GetNextLayer(n, LAYER_KIND_DRAWING, 1, 0))
            out.push_back(n);
        return out;
    }
};

TEST_F(PdfOptionsDialog, TheFirstPageDrawsEveryLayerAndFitsTheDrawing) {
    Dlg dlg(nullptr, "PDF options", 0, 1);
    dlg.SetUnit(kPdfUnitMillimetres);
    EXPECT_EQ(dlg.PageLabels(), std::vector<std::string>({"Page 0"}));
    ASSERT_EQ(dlg.GetPageLayers().size(), 1u);
    const std::vector<uint16_t> all = AllLayers();
    EXPECT_EQ(dlg.GetPageLayers()[0], PdfPageLayers(all.begin(), all.end()));
    ASSERT_EQ(dlg.GetPageFormats().size(), 1u);
    const PdfPageFormat& f = dlg.GetPageFormats()[0];
    EXPECT_EQ(f.fitToDrawing, 1);
    EXPECT_DOUBLE_EQ(f.width, 800);
    EXPECT_DOUBLE_EQ(f.height, 600);
    EXPECT_DOUBLE_EQ(f.topMargin + f.bottomMargin + f.leftMargin + f.rightMargin, 0);
    EXPECT_EQ(dlg.GetUnit(), kPdfUnitMillimetres);
    EXPECT_TRUE(dlg.GetKeepWithWindow());
    EXPECT_TRUE(dynamic_cast<qenRadioBtnControl*>(dlg.FindControl(Dlg::kFitRadio))->IsChecked());
    EXPECT_FALSE(Enabled(dlg, Dlg::kWidthField));
    // The shipped paper sizes are offered.
    auto* sizes = dynamic_cast<qenDropDownControl*>(dlg.FindControl(Dlg::kSizeList));
    int16_t count = 0;
    sizes->GetItemCount(&count);
    EXPECT_GE(count, 11) << PdfOptions_PageSizesPath();
    char first[32] = {};
    sizes->GetItemText(0, first, sizeof first);
    EXPECT_STREQ(first, "A4");
}

TEST_F(PdfOptionsDialog, PagesKeepTheirOwnLayersAndFormatsAndTheLastOneStays) {
    Dlg dlg(nullptr, "PDF options", 0, 1);
    Push(dlg, Dlg::kAddPage);
    Push(dlg, Dlg::kNoLayers);  // page 1: no layer
    Radio(dlg, Dlg::kCustomRadio);
    Type(dlg, Dlg::kWidthField, "111");
    Push(dlg, Dlg::kAddPage);
    Type(dlg, Dlg::kTopField, "7");  // page 2: a top margin, every layer
    dlg.SelectPage(0);
    Push(dlg, Dlg::kDeletePage);
    EXPECT_EQ(dlg.PageLabels(), std::vector<std::string>({"Page 1", "Page 2"}));
    ASSERT_EQ(dlg.GetPageLayers().size(), 2u);
    ASSERT_EQ(dlg.GetPageFormats().size(), 2u);
    EXPECT_TRUE(dlg.GetPageLayers()[0].empty());
    EXPECT_DOUBLE_EQ(dlg.GetPageFormats()[0].width, 111);
    EXPECT_EQ(dlg.GetPageFormats()[0].fitToDrawing, 0);
    EXPECT_FALSE(dlg.GetPageLayers()[1].empty());
    EXPECT_DOUBLE_EQ(dlg.GetPageFormats()[1].topMargin, 7);
    EXPECT_EQ(dlg.GetPageFormats()[1].fitToDrawing, 1);
    // Down to one page, which cannot go.
    Push(dlg, Dlg::kDeletePage);
    ASSERT_EQ(dlg.PageLabels().size(), 1u);
    MSGBOX_Reset();
    Push(dlg, Dlg::kDeletePage);
    EXPECT_EQ(dlg.PageLabels().size(), 1u);
    EXPECT_EQ(dlg.GetPageLayers().size(), 1u);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastTitle(), "Delete page");
    // Given pages are numbered from 0, each with a format.
    dlg.SetPageLayers({{1}, {2}, {1, 2}});
    EXPECT_EQ(dlg.PageLabels(), std::vector<std::string>({"Page 0", "Page 1", "Page 2"}));
    EXPECT_EQ(dlg.GetPageFormats().size(), 3u);
    dlg.SetPageFormats({PdfPageFormat{}});
    EXPECT_EQ(dlg.GetPageFormats().size(), 3u);
}

TEST_F(PdfOptionsDialog, TheUnitConvertsEveryFormatAndNamesTheLabels) {
    Dlg dlg(nullptr, "PDF options", 0, 1);
    dlg.SetUnit(kPdfUnitMillimetres);
    Push(dlg, Dlg::kAddPage);
    Radio(dlg, Dlg::kStandardRadio);
    Choose(dlg, Dlg::kSizeList, 1);  // the second named size
    const std::vector<PdfPageFormat> before = dlg.GetPageFormats();
    Choose(dlg, Dlg::kUnitList, kPdfUnitInches);
    EXPECT_NE(Text(dlg, Dlg::kWidthLabel).find("(in)"), std::string::npos);
    EXPECT_NE(Text(dlg, Dlg::kMarginGroup).find("(in)"), std::string::npos);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(dlg.GetPageFormats()[i].width, before[i].width / 25.4, 1e-12);
        EXPECT_NEAR(dlg.GetPageFormats()[i].height, before[i].height / 25.4, 1e-12);
    }
    Choose(dlg, Dlg::kUnitList, kPdfUnitMillimetres);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(dlg.GetPageFormats()[i].width, before[i].width, 1e-12);
        EXPECT_EQ(dlg.GetPageFormats()[i].standardSizeIndex, before[i].standardSizeIndex);
    }
    EXPECT_EQ(dlg.GetPageFormats()[1].standardSizeIndex, 1);
    Choose(dlg, Dlg::kUnitList, kPdfUnitPoints);
    EXPECT_NE(Text(dlg, Dlg::kHeightLabel).find("(pt)"), std::string::npos);
    Choose(dlg, Dlg::kUnitList, kPdfUnitMillimetres);
    EXPECT_NE(Text(dlg, Dlg::kHeightLabel).find("(mm)"), std::string::npos);
}

TEST_F(PdfOptionsDialog, NamedSizesTypedValuesAndTheOkButton) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("PageSizes.ini"),
                               "[A4]\nwidth=210\nheight=297\n[Tall]\nheight=400\n[Broken]\nwidth=-1\n"));
    PdfOptions_SetPageSizesPath(dir.file("PageSizes.ini"));
    Dlg dlg(nullptr, "PDF options", 0, 1);
    dlg.SetUnit(kPdfUnitInches);
    Radio(dlg, Dlg::kStandardRadio);
    Choose(dlg, Dlg::kSizeList, 0);
    EXPECT_NEAR(dlg.GetPageFormats()[0].width, 210 / 25.4, 1e-12);
    EXPECT_NEAR(dlg.GetPageFormats()[0].height, 297 / 25.4, 1e-12);
    EXPECT_EQ(dlg.GetPageFormats()[0].standardSize, 1);
    EXPECT_TRUE(Enabled(dlg, Dlg::kSizeList));
    EXPECT_FALSE(Enabled(dlg, Dlg::kWidthField));
    // A size without a width is 210 mm wide; one of a negative width changes nothing.
    Choose(dlg, Dlg::kSizeList, 1);
    EXPECT_NEAR(dlg.GetPageFormats()[0].width, 210 / 25.4, 1e-12);
    EXPECT_NEAR(dlg.GetPageFormats()[0].height, 400 / 25.4, 1e-12);
    EXPECT_EQ(dlg.GetPageFormats()[0].standardSizeIndex, 1);
    Choose(dlg, Dlg::kSizeList, 2);
    EXPECT_NEAR(dlg.GetPageFormats()[0].height, 400 / 25.4, 1e-12);
    EXPECT_EQ(dlg.GetPageFormats()[0].standardSizeIndex, 1);

    Radio(dlg, Dlg::kCustomRadio);
    Type(dlg, Dlg::kLeftField, "2");
    Type(dlg, Dlg::kLeftField, "0");  // 0 keeps the margin, OK stays as it was
    EXPECT_DOUBLE_EQ(dlg.GetPageFormats()[0].leftMargin, 2);
    EXPECT_TRUE(Enabled(dlg, kIdOk));
    Type(dlg, Dlg::kHeightField, "x");
    EXPECT_FALSE(Enabled(dlg, kIdOk));
    Type(dlg, Dlg::kHeightField, "0");
    EXPECT_FALSE(Enabled(dlg, kIdOk));
    Type(dlg, Dlg::kHeightField, "5");
    EXPECT_TRUE(Enabled(dlg, kIdOk));
    EXPECT_DOUBLE_EQ(dlg.GetPageFormats()[0].height, 5);

    // Apply to all copies the selected page's format to every page.
    Push(dlg, Dlg::kAddPage);
    Push(dlg, Dlg::kAddPage);
    dlg.SelectPage(0);
    Push(dlg, Dlg::kApplyToAll);
    ASSERT_EQ(dlg.GetPageFormats().size(), 3u);
    for (const PdfPageFormat& f : dlg.GetPageFormats()) {
        EXPECT_DOUBLE_EQ(f.height, 5);
        EXPECT_DOUBLE_EQ(f.leftMargin, 2);
        EXPECT_EQ(f.fitToDrawing, 0);
        EXPECT_EQ(f.standardSizeIndex, 1);
    }
}

TEST_F(PdfOptionsDialog, TheLayerTreeAndItsButtonsActOnTheSelectedPage) {
    const int32_t parent = DocLayers()->AddLayer("Parts", 0);
    const int32_t child = DocLayers()->AddLayer("Bolts", static_cast<uint16_t>(parent));
    ASSERT_GT(child, 0);
    Dlg dlg(nullptr, "PDF options", 0, 1);
    Push(dlg, Dlg::kAddPage);
    dlg.SelectPage(0);
    // Every layer is a row, expanded, the sub-layer below its layer.
    auto* parentItem = dynamic_cast<qenTreeItemChecked*>(dlg.LayerItem(static_cast<uint16_t>(parent)));
    auto* childItem = dynamic_cast<qenTreeItemChecked*>(dlg.LayerItem(static_cast<uint16_t>(child)));
    ASSERT_NE(parentItem, nullptr);
    ASSERT_NE(childItem, nullptr);
    EXPECT_EQ(childItem->GetParentItem(), parentItem);
    EXPECT_TRUE(parentItem->IsExpanded());
    for (const uint16_t n : AllLayers())
        EXPECT_NE(dlg.LayerItem(n), nullptr) << n;

    // A click on the collapsed layer takes it and its sub-layer off the page, a second puts
    // them back.
    int16_t changed = 0;
    parentItem->SetExpanded(0, 0, &changed);
    parentItem->SetChecked(0);
    PressTree(dlg);
    EXPECT_EQ(dlg.GetPageLayers()[0].count(static_cast<uint16_t>(parent)), 0u);
    EXPECT_EQ(dlg.GetPageLayers()[0].count(static_cast<uint16_t>(child)), 0u);
    EXPECT_EQ(dlg.GetPageLayers()[1].count(static_cast<uint16_t>(child)), 1u);
    parentItem->SetChecked(1);
    PressTree(dlg);
    EXPECT_EQ(dlg.GetPageLayers()[0].count(static_cast<uint16_t>(child)), 1u);

    // None, invert and all act on the selected page only.
    const size_t all = AllLayers().size();
    Push(dlg, Dlg::kNoLayers);
    EXPECT_TRUE(dlg.GetPageLayers()[0].empty());
    EXPECT_FALSE(childItem->IsChecked());
    EXPECT_EQ(dlg.GetPageLayers()[1].size(), all);
    childItem->SetChecked(1);
    PressTree(dlg);
    Push(dlg, Dlg::kInvertLayers);
    EXPECT_EQ(dlg.GetPageLayers()[0].size(), all - 1);
    EXPECT_EQ(dlg.GetPageLayers()[0].count(static_cast<uint16_t>(child)), 0u);
    Push(dlg, Dlg::kAllLayers);
    EXPECT_EQ(dlg.GetPageLayers()[0].size(), all);
    // The tree follows the page shown.
    dlg.SelectPage(1);
    Push(dlg, Dlg::kNoLayers);
    dlg.SelectPage(0);
    EXPECT_TRUE(childItem->IsChecked());
}

TEST_F(PdfOptionsDialog, AttachmentsFromDiskAndRemovalsAndEachExporterDeletedOnce) {
    int deleted = 0;
    {
        std::vector<PdfAttachment> given = {{"part.stl", std::make_shared<CountedExporter>(&deleted)},
                                            {"part.stl", std::make_shared<CountedExporter>(&deleted)}};
        Dlg dlg(nullptr, "PDF options", 0, 1);
        dlg.SetAttachments(given);
        {
            TempDir dir;
            FixedFile question(dir.file("notes.txt"));
            Push(dlg, Dlg::kAddFile);
            EXPECT_EQ(Attachments(dlg).back(), dir.file("notes.txt"));
        }
        // The selected name is the file just added; choose the first "part.stl".
        dynamic_cast<qenListControl*>(dlg.FindControl(Dlg::kAttachList))->SetCurSel(0);
        const PdfAttachmentExporter* second = given[1].exporter.get();
        Push(dlg, Dlg::kRemoveFile);
        ASSERT_EQ(dlg.GetAttachments().size(), 2u);
        EXPECT_EQ(dlg.GetAttachments()[0].name, "part.stl");
        EXPECT_EQ(dlg.GetAttachments()[0].exporter.get(), second);
        given.clear();
        EXPECT_EQ(deleted, 1);  // the removed one, held by no list now
    }
    EXPECT_EQ(deleted, 2);
}

}  // namespace
}  // namespace zdtest
