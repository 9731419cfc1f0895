// The Import/Export dialog: the lists of each direction, the filter remembered by name, the tabs,
// the selection and one-file-per-object boxes, the line end, the default name, and the export of
// one file per selected object.
#include "dialogs/exchange/import_export_dlg.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "dialog_lists.h"
#include "display/view_tools_fixture.h"
#include "document/ent_data.h"
#include "document/entity_test_support.h"
#include "shell/ui_text.h"
#include "files/doc_save.h"
#include "files/filters/iges_filter.h"
#include "files/filters/sat_filter.h"
#include "files/filters/stl_filter.h"
#include "kernel/kernel_body.h"
#include "platform/w32/user.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

class LinesAppender : public Log::IAppender {
public:
    explicit LinesAppender(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        std::ostringstream out;
        formatter.Format(out, record);
        lines_->push_back(out.str());
    }

private:
    std::vector<std::string>* lines_;
};

class ImportExportDialog : public ViewToolsTest {
protected:
    using Dlg = qenImportExportDlgC;
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        MSGBOX_Reset();
        FILE_SetDocumentPath("");
    }
    void TearDown() override {
        FILE_SetDocumentPath("");
        ViewToolsTest::TearDown();
    }
    static void Show(Dlg& dlg) {
        qenEventDlg shown(kEvDlgShown);
        qenDialog::DispatchEvent(&dlg, Dlg::kDialogId, &shown);
    }
    static void Event(Dlg& dlg, int32_t id, qenEvent&& e) { qenDialog::DispatchEvent(&dlg, id, &e); }
    static std::vector<std::string> Items(Dlg& dlg, int32_t id) { return ListItems(dlg, id); }
    static std::string Selected(Dlg& dlg, int32_t id) {
        char text[64] = {};
        auto* list = dynamic_cast<qenListControl*>(dlg.FindControl(id));
        return list->GetSelectedText(text, sizeof text) ? text : "";
    }
    static void Pick(Dlg& dlg, int32_t list, const char* text) {
        auto* l = dynamic_cast<qenListControl*>(dlg.FindControl(list));
        l->SelectByText(text);
        Event(dlg, list, qenEventList(kEvSelChange, l));
    }
    static void ToTab(Dlg& dlg, const char* title) {
        auto* tabs = dynamic_cast<qenTabPgMgrControl*>(dlg.FindControl(Dlg::kTabs));
        Win_TabSelectByText(tabs->GetSysObj(), title);
        Event(dlg, Dlg::kTabs, qenEventTabSet(kEvTabChanged, tabs));
    }
    static bool Enabled(Dlg& dlg, int32_t id) {
        return w32::IsWindowEnabled(dlg.FindControl(id)->GetSysObj()) != 0;
    }
    // Shown by the dialog (the dialog's own window is not on the screen here).
    static bool Visible(Dlg& dlg, int32_t id) {
        return (w32::GetWindowLongA(dlg.FindControl(id)->GetSysObj(), w32::GWL_STYLE) &
                w32::WS_VISIBLE) != 0;
    }
    // The shown controls of an id (every SAT filter makes a version list 401).
    static int VisibleCount(Dlg& dlg, int32_t id) {
        int n = 0;
        for (int16_t i = 0; i < dlg.ControlCount(); ++i)
            if (qenControl* c = dlg.ControlAt(i); c->GetId() == id &&
                (w32::GetWindowLongA(c->GetSysObj(), w32::GWL_STYLE) & w32::WS_VISIBLE))
                ++n;
        return n;
    }
    static void Click(Dlg& dlg, int32_t id, bool checked) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(dlg.FindControl(id));
        box->SetCheck(checked ? 1 : 0);
        Event(dlg, id, qenEventCheckBtn(kEvCheckClicked, box));
    }
    static void Push(Dlg& dlg, int32_t id) { Event(dlg, id, qenEventPushBtn(kEvPushed, dlg.FindControl(id))); }
    static std::string IniPath() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 1);
        return path;
    }
    TempDir temp;
    const TempDir& Temp() const { return temp; }
    static void StoreCurFilter(const char* section, const char* value) {
        IniFile ini(IniPath());
        ini.SetString(section, "CurFilter", value);
    }
    SolidClass* AddNamedBlock(const char* name, double at) {
        auto* solid = new SolidClass();
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(at, 0, 0), Pt3D(at + 1, 1, 1), &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->SetName(name);
        DocEntities()->Add(solid);
        return solid;
    }
};

TEST_F(ImportExportDialog, EachDirectionListsOnlyItsFilters) {
    Dlg importDlg(nullptr, 1, 0, 0);
    Show(importDlg);
    EXPECT_EQ(Items(importDlg, Dlg::kFormatList),
              (std::vector<std::string>{"*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES",
                                        "*.STP, *.STEP", "*.SAT", "*.X_T, *.X_B", "*.FAC", "*.COB",
                                        "*.JPG, *.BMP...", "*.3DM", "*.STL", "*.AI", "*.3DS", "*.EXP, *.DLV...", "*.SPL",
                                        "*.TXT"}));
    EXPECT_EQ(Items(importDlg, Dlg::kApplicationList).size(), 28u);
    // An import merges: box 12 checked and hidden, 14 hidden.
    EXPECT_TRUE(dynamic_cast<qenCheckBtnControl*>(importDlg.FindControl(12))->IsChecked());
    EXPECT_FALSE(Visible(importDlg, 12));
    EXPECT_FALSE(Visible(importDlg, 14));
    EXPECT_FALSE(Visible(importDlg, Dlg::kLineEnd)) << "no line end for an import";

    Dlg exportDlg(nullptr, 0, 0, 0);
    Show(exportDlg);
    EXPECT_EQ(Items(exportDlg, Dlg::kFormatList),
              (std::vector<std::string>{"*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP",
                                        "*.SAT", "*.X_T, *.X_B", "*.EPS", "*.CGM", "*.PDF", "*.FAC", "*.WRL", "*.RAW", "*.JPG, *.BMP...",
                                        "*.STL",
                                        "*.AI", "*.EXP, *.DLV...", "*.TXT", "*.W3D"}));
    EXPECT_EQ(Items(exportDlg, Dlg::kApplicationList).front(), "2D");
    // The Rhino, COB, 3D Studio and picture import filters are made for both directions and
    // list themselves for imports only.
    EXPECT_EQ(exportDlg.FormatFilters().size(), 26u);
}

// "CurFilter" selects its filter in the list by format; a filter confirmed from the list by
// application is not found there next time: no selection, and OK waits for a pick.
TEST_F(ImportExportDialog, TheRememberedFilterIsLookedUpInTheListByFormat) {
    StoreCurFilter("Export", "*.SAT");
    {
        Dlg dlg(nullptr, 0, 0, 0);
        Show(dlg);
        EXPECT_EQ(Selected(dlg, Dlg::kFormatList), "*.SAT");
        ASSERT_NE(dlg.CurrentFilter(), nullptr);
        EXPECT_EQ(dlg.CurrentFilter()->Description(), "*.SAT");
        // The SAT filter shows its version list; a text format shows the line end, "\r\n".
        EXPECT_EQ(VisibleCount(dlg, qenSATFilterC::kListId), 1);
        EXPECT_TRUE(Visible(dlg, Dlg::kLineEnd));
        EXPECT_STREQ(dlg.GetLineEnd(nullptr, 0), "\r\n");
        // The by-application tab without a pick keeps the by-format filter, its controls hidden.
        ToTab(dlg, Menu_Text(5488).c_str());
        EXPECT_FALSE(dlg.FormatTabCurrent());
        EXPECT_EQ(dlg.CurrentFilter()->Description(), "*.SAT");
        EXPECT_EQ(VisibleCount(dlg, qenSATFilterC::kListId), 0);
        Pick(dlg, Dlg::kApplicationList, "Cosmos");
        EXPECT_EQ(dlg.CurrentFilter()->Description(), "Cosmos");
        EXPECT_EQ(VisibleCount(dlg, qenSATFilterC::kListId), 1);
        Push(dlg, kIdOk);
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_EQ(dlg.GetResult(), 1);
    }
    EXPECT_EQ(IniFile(IniPath()).GetString("Export", "CurFilter", ""),
              "Cosmos");
    Dlg again(nullptr, 0, 0, 0);
    Show(again);
    EXPECT_EQ(Selected(again, Dlg::kFormatList), "");
    EXPECT_EQ(again.CurrentFilter(), nullptr);
    Push(again, kIdOk);
    EXPECT_FALSE(again.IsEnded()) << "OK waits for a pick";
    // Without a stored name the first item is chosen.
    StoreCurFilter("Import", "");
    Dlg importDlg(nullptr, 1, 0, 0);
    Show(importDlg);
    EXPECT_EQ(Selected(importDlg, Dlg::kFormatList), "*.TV");
}

TEST_F(ImportExportDialog, OnlyTheCurrentFiltersControlsShowAcrossTabChanges) {
    StoreCurFilter("Export", "*.IGS, *.IGES");
    Dlg dlg(nullptr, 0, 0, 0);
    Show(dlg);
    ASSERT_NE(dlg.CurrentFilter(), nullptr);
    EXPECT_EQ(dlg.CurrentFilter()->Description(), "*.IGS, *.IGES");
    // The IGES page; no other filter's controls (the STL format buttons, a SAT version list).
    const auto igesShown = [&] { return VisibleCount(dlg, qenIGSFilterC::kUnitsList); };
    const auto othersShown = [&] {
        return VisibleCount(dlg, qenSTLFilterC::kBinaryButton) +
               VisibleCount(dlg, qenSATFilterC::kListId);
    };
    EXPECT_EQ(igesShown(), 1);
    EXPECT_EQ(othersShown(), 0);
    ToTab(dlg, Menu_Text(5488).c_str());
    EXPECT_EQ(igesShown(), 0) << "the page is down";
    EXPECT_EQ(othersShown(), 0);
    ToTab(dlg, Menu_Text(5487).c_str());
    EXPECT_EQ(igesShown(), 1) << "up again with the page";
    EXPECT_EQ(othersShown(), 0);
    Pick(dlg, Dlg::kFormatList, "*.STL");
    EXPECT_EQ(igesShown(), 0);
    EXPECT_EQ(VisibleCount(dlg, qenSTLFilterC::kBinaryButton), 1);
}

TEST_F(ImportExportDialog, AnUnknownTabTitleIsLoggedAndTheFilterStays) {
    std::vector<std::string> lines;
    LogManager::Instance().AddSink(new Log::Sink(new LinesAppender(&lines), new Log::LineFormatter));
    Dlg dlg(nullptr, 0, 0, 0);
    Show(dlg);
    qenFileFilterC* before = dlg.CurrentFilter();
    auto* tabs = dynamic_cast<qenTabPgMgrControl*>(dlg.FindControl(Dlg::kTabs));
    ASSERT_TRUE(Win_TabInsertItem(tabs->GetSysObj(), -1, "Elsewhere"));
    ToTab(dlg, "Elsewhere");
    EXPECT_EQ(dlg.CurrentFilter(), before);
    bool logged = false;
    for (const std::string& l : lines)
        logged |= l.find("Error in ExportDlg : no  current tab found") != std::string::npos;
    EXPECT_TRUE(logged);
    LogManager::Reset();
}

TEST_F(ImportExportDialog, OneFilePerObjectIsOfferedOnlyForTheSelection) {
    Dlg dlg(nullptr, 0, 0, 0);
    Show(dlg);
    EXPECT_TRUE(Visible(dlg, 12));
    EXPECT_TRUE(Visible(dlg, 14));
    EXPECT_FALSE(Enabled(dlg, 14));
    Click(dlg, 12, true);
    EXPECT_TRUE(Enabled(dlg, 14));
    Click(dlg, 14, true);
    Click(dlg, 12, false);
    EXPECT_FALSE(Enabled(dlg, 14));
    EXPECT_FALSE(dynamic_cast<qenCheckBtnControl*>(dlg.FindControl(14))->IsChecked());
}

TEST_F(ImportExportDialog, LineEndsAndTheDefaultName) {
    Dlg dlg(nullptr, 0, 0, 0);
    Show(dlg);
    auto* lineEnd = dynamic_cast<qenDropDownControl*>(dlg.FindControl(Dlg::kLineEnd));
    const struct {
        int16_t index;
        const char* end;
    } cases[] = {{0, "\r"}, {1, "\r\n"}, {2, "\n"}, {-1, "\r\n"}};
    for (const auto& c : cases) {
        lineEnd->SetSelection(c.index);
        EXPECT_STREQ(dlg.GetLineEnd(nullptr, 0), c.end);
        char buffer[2] = {};
        EXPECT_EQ(dlg.GetLineEnd(buffer, sizeof buffer), buffer);
        EXPECT_EQ(std::string(buffer), std::string(c.end).substr(0, 1)) << "a bounded copy";
    }
    Pick(dlg, Dlg::kFormatList, "*.SAT");
    EXPECT_EQ(dlg.GetDefaultFileName(), Menu_Text(605) + ".sat");
    FILE_SetDocumentPath(Temp().path().string() + "/part.v2.zd");
    EXPECT_EQ(dlg.GetDefaultFileName(), "part.sat");
}

// The attach-file use closes on OK even without a filter; ExportTo writes through the current
// filter with the chosen line end, and without a filter writes nothing.
TEST_F(ImportExportDialog, AttachFileUseAndExportTo) {
    StoreCurFilter("AttachFile", "no such filter");
    Dlg attach(nullptr, 0, 0, 1);
    Show(attach);
    EXPECT_EQ(attach.CurrentFilter(), nullptr);
    // An attachment of a PDF is never itself a PDF export.
    for (const int32_t list : {Dlg::kFormatList, Dlg::kApplicationList})
        for (const std::string& item : Items(attach, list))
            EXPECT_TRUE(item != "*.PDF" && item != "Adobe Acrobat") << item;
    const std::string path = Temp().path().string() + "/attached.sat";
    EXPECT_FALSE(attach.ExportTo(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    Push(attach, kIdOk);
    EXPECT_TRUE(attach.IsEnded());
    EXPECT_EQ(attach.GetResult(), 1);

    AddNamedBlock("A", 0);
    Dlg dlg(nullptr, 0, 0, 1);
    Show(dlg);
    Pick(dlg, Dlg::kFormatList, "*.SAT");
    dynamic_cast<qenSATFilterC*>(dlg.CurrentFilter())->flavour.index = 9;
    dynamic_cast<qenDropDownControl*>(dlg.FindControl(Dlg::kLineEnd))->SetSelection(0);
    ASSERT_TRUE(dlg.ExportTo(path));
    const std::string text = ReadFileBytes(path);
    EXPECT_NE(text.find("body"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "carriage returns only";
    EXPECT_NE(text.find('\r'), std::string::npos);
}

// An attachment made through the dialog is named after the document with the chosen format's
// extension, whatever the format: never after the document's own file.
TEST_F(ImportExportDialog, AnAttachmentTakesTheChosenFormatsExtension) {
    FILE_SetDocumentPath(Temp().path().string() + "/two_layers.zd");
    std::vector<std::string> items;
    {
        Dlg probe(nullptr, 0, 0, 1);
        Show(probe);
        items = Items(probe, Dlg::kFormatList);
    }
    ASSERT_FALSE(items.empty());
    for (const char* wanted : {"*.SAT", "*.STL"})
        EXPECT_NE(std::find(items.begin(), items.end(), wanted), items.end()) << wanted;
    for (const std::string& item : items) {
        SCOPED_TRACE(item);
        Dlg dlg(nullptr, 0, 0, 1);
        Show(dlg);
        Pick(dlg, Dlg::kFormatList, item.c_str());
        Push(dlg, kIdOk);
        ASSERT_NE(dlg.CurrentFilter(), nullptr);
        const std::string ext = dlg.CurrentFilter()->Extension();
        EXPECT_EQ(dlg.GetDefaultFileName(), "two_layers." + ext);
        if (item == "*.SAT" || item == "*.STL")
            EXPECT_EQ(ext, item == "*.SAT" ? "sat" : "stl");
    }
}

// One file per selected object: named after the object inside the chosen folder, numbered when
// a name repeats, decals left out, every highlight back afterwards.
TEST_F(ImportExportDialog, OneFilePerObjectNamesFilesSafelyAndRestoresHighlights) {
    const std::string folder = Temp().path().string() + "/out";
    std::filesystem::create_directories(folder);
    SolidClass* a = AddNamedBlock("A", 0);
    SolidClass* b = AddNamedBlock("B", 2);
    SolidClass* again = AddNamedBlock("A", 4);
    SolidClass* sneaky = AddNamedBlock("../x", 6);
    SolidClass* unselected = AddNamedBlock("C", 8);
    auto* decal = new PlainEntity(QEN_DECAL, 0);
    DocEntities()->Add(decal);
    for (EntData* e : std::initializer_list<EntData*>{a, b, again, sneaky, decal})
        e->Header.highlight = 1;

    Dlg dlg(nullptr, 0, 0, 0);
    Show(dlg);
    Pick(dlg, Dlg::kFormatList, "*.SAT");
    auto* sat = dynamic_cast<qenSATFilterC*>(dlg.CurrentFilter());
    ASSERT_NE(sat, nullptr);
    sat->flavour.index = 9;
    sat->mergeOrSelection = 1;
    FileSpec chosen;
    ASSERT_TRUE(chosen.SetFolderAndName(folder.c_str(), "out.sat"));
    dlg.ExportEachObject(chosen);
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        files.push_back(f.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"out_A.sat", "out_A_2.sat", "out_B.sat", "out____x.sat"}));
    EXPECT_FALSE(std::filesystem::exists(Temp().path().string() + "/x.sat"));
    for (EntData* e : std::initializer_list<EntData*>{a, b, again, sneaky, decal})
        EXPECT_EQ(e->Header.highlight, 1);
    EXPECT_EQ(unselected->Header.highlight, 0);
    // Each file holds its one object.
    EXPECT_NE(ReadFileBytes(folder + "/out_B.sat").find("body"), std::string::npos);

    // Nothing selected writes nothing.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        n->GetEnt()->Header.highlight = 0;
    dlg.ExportEachObject(chosen);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace zdtest
