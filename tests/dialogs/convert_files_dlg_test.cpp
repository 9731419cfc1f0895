// The Convert dialog and the picture filter's options: each side's own filters, no current
// filter on first use, the remembered lists and tabs, the line end and its controls, OK and
// Cancel; the picture formats, their types and hint, and the "SaveBMP" settings; pictures
// converted straight through the picture images.
#include "dialogs/exchange/convert_files_dlg.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "drafting/pict_images.h"
#include "platform/plat/system_dialogs.h"
#include "common/test_support.h"
#include "dialog_lists.h"
#include "display/views/view_picture.h"
#include "display/view_tools_fixture.h"
#include "files/doc_save.h"
#include "files/filters/picture_filter.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

class ConvertDialog : public ViewToolsTest {
protected:
    using Dlg = qenConvertFilesDlgC;
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        IniFile(IniPath()).DeleteSection("Convert");
        IniFile(IniPath()).DeleteSection("SaveBMP");
    }
    static std::string IniPath() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 1);
        return path;
    }
    static void Store(const char* key, const char* value) {
        IniFile(IniPath()).SetString("Convert", key, value);
    }
    static void Show(Dlg& dlg) {
        qenEventDlg shown(kEvDlgShown);
        qenDialog::DispatchEvent(&dlg, Dlg::kDialogId, &shown);
    }
    static std::vector<std::string> Items(Dlg& dlg, int32_t id) { return ListItems(dlg, id); }
    static std::string Selected(Dlg& dlg, int32_t id) {
        char text[64] = {};
        auto* list = dynamic_cast<qenListControl*>(dlg.FindControl(id));
        return list->GetSelectedText(text, sizeof text) ? text : "";
    }
    static void Pick(Dlg& dlg, int32_t id, const char* text) {
        auto* l = dynamic_cast<qenListControl*>(dlg.FindControl(id));
        ASSERT_TRUE(l->SelectByText(text)) << text;
        qenEventList e(kEvSelChange, l);
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    static void ToTab(Dlg& dlg, int32_t tabsId, const std::string& title) {
        auto* tabs = dynamic_cast<qenTabPgMgrControl*>(dlg.FindControl(tabsId));
        Win_TabSelectByText(tabs->GetSysObj(), title.c_str());
        qenEventTabSet e(kEvTabChanged, tabs);
        qenDialog::DispatchEvent(&dlg, tabsId, &e);
    }
    static void Push(Dlg& dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg.FindControl(id));
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    // The shown control of an id (each picture filter of a page makes its own format list).
    static qenControl* ShownControl(qenDialog& dlg, int32_t id) {
        for (int16_t i = 0; i < dlg.ControlCount(); ++i)
            if (qenControl* c = dlg.ControlAt(i); c->GetId() == id &&
                (w32::GetWindowLongA(c->GetSysObj(), w32::GWL_STYLE) & w32::WS_VISIBLE))
                return c;
        return nullptr;
    }
    TempDir temp;
    static bool Visible(Dlg& dlg, int32_t id) {
        return (w32::GetWindowLongA(dlg.FindControl(id)->GetSysObj(), w32::GWL_STYLE) &
                w32::WS_VISIBLE) != 0;
    }
};

TEST_F(ConvertDialog, EachSideListsItsOwnFiltersOfItsDirection) {
    Dlg dlg(nullptr, 0, 1);
    Show(dlg);
    const std::vector<std::string> inputs = Items(dlg, Dlg::kInputFormatList);
    const std::vector<std::string> outputs = Items(dlg, Dlg::kOutputFormatList);
    EXPECT_EQ(inputs.front(), "*.TV");
    // The picture import and the picture export share their label; each lists on its own side.
    EXPECT_EQ(std::count(inputs.begin(), inputs.end(), "*.JPG, *.BMP..."), 1) << "the import";
    EXPECT_EQ(std::count(outputs.begin(), outputs.end(), "*.JPG, *.BMP..."), 1);
    EXPECT_EQ(std::count(outputs.begin(), outputs.end(), "*.COB"), 0) << "import only";
    const std::vector<std::string> apps = Items(dlg, Dlg::kOutputApplicationList);
    EXPECT_EQ(std::count(apps.begin(), apps.end(), "Image"), 1);
    // The same row makes a filter object per side.
    Pick(dlg, Dlg::kInputFormatList, "*.STL");
    Pick(dlg, Dlg::kOutputFormatList, "*.STL");
    ASSERT_NE(dlg.CurrentInput(), nullptr);
    ASSERT_NE(dlg.CurrentOutput(), nullptr);
    EXPECT_NE(dlg.CurrentInput(), dlg.CurrentOutput());
}

// First use: every list shows its first item, but neither side has a current filter and OK
// neither ends the dialog nor writes settings until both sides were chosen.
TEST_F(ConvertDialog, OkWaitsUntilBothSidesHaveAFilter) {
    Dlg dlg(nullptr, 0, 1);
    Show(dlg);
    for (int32_t id : {Dlg::kInputFormatList, Dlg::kInputApplicationList, Dlg::kOutputFormatList,
                       Dlg::kOutputApplicationList})
        EXPECT_EQ(Selected(dlg, id), Items(dlg, id).front()) << id;
    EXPECT_EQ(dlg.CurrentInput(), nullptr);
    EXPECT_EQ(dlg.CurrentOutput(), nullptr);
    Push(dlg, kIdOk);
    EXPECT_FALSE(dlg.IsEnded());
    Pick(dlg, Dlg::kInputFormatList, "*.STL");
    Push(dlg, kIdOk);
    EXPECT_FALSE(dlg.IsEnded()) << "no output filter yet";
    EXPECT_FALSE(IniFile(IniPath(), false).HasSection("Convert"));
    // A tab change makes the shown list's filter current.
    ToTab(dlg, Dlg::kOutputTabs, Menu_Text(5488));
    ASSERT_NE(dlg.CurrentOutput(), nullptr);
    EXPECT_EQ(dlg.CurrentOutput()->Description(), Items(dlg, Dlg::kOutputApplicationList).front());
    Push(dlg, kIdOk);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), 1);
    IniFile ini(IniPath(), false);
    EXPECT_EQ(ini.GetString("Convert", "FilterInput", ""), "*.STL");
    EXPECT_EQ(ini.GetString("Convert", "CurInputTab", ""), Menu_Text(5487));
    EXPECT_EQ(ini.GetString("Convert", "CurOutputTab", ""), Menu_Text(5488));
}

TEST_F(ConvertDialog, CancelEndsWithZeroAndSavesNothing) {
    Dlg dlg(nullptr, 0, 1);
    Show(dlg);
    Pick(dlg, Dlg::kInputFormatList, "*.STL");
    Pick(dlg, Dlg::kOutputFormatList, "*.SAT");
    Push(dlg, kIdCancel);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), 0);
    EXPECT_FALSE(IniFile(IniPath(), false).HasSection("Convert"));
}

// The stored texts are looked up exactly: a filter that is gone leaves its list without a
// selection, a tab title of another language selects nothing, the page's own title selects the
// remembered list's filter.
TEST_F(ConvertDialog, RememberedChoicesSelectOnlyWhatStillMatches) {
    const struct {
        const char* input;
        const char* inputTab;
        const char* output;
        const char* outputTab;
        const char* wantInput;   // the current input filter, "" none
        const char* wantOutput;
    } cases[] = {
        {"*.STL", "By format", "*.SAT", "By format", "*.STL", "*.SAT"},
        {"*.GONE", "By format", "*.SAT", "Nach Format", "", ""},
        {"*.STL", "Nach Format", "*.SAT", "By format", "", "*.SAT"},
        {"*.STL", "", "*.SAT", "", "", ""},
    };
    for (const auto& c : cases) {
        IniFile(IniPath()).DeleteSection("Convert");
        Store("FilterInput", c.input);
        Store("FilterOutput", c.output);
        if (c.inputTab[0])
            Store("CurInputTab", c.inputTab);
        if (c.outputTab[0])
            Store("CurOutputTab", c.outputTab);
        Dlg dlg(nullptr, 0, 1);
        Show(dlg);
        const std::string selected = Selected(dlg, Dlg::kInputFormatList);
        EXPECT_EQ(selected, std::string(c.input) == "*.GONE" ? "" : c.input) << c.input;
        EXPECT_EQ(dlg.CurrentInput() ? dlg.CurrentInput()->Description() : "", c.wantInput)
            << c.input << " " << c.inputTab;
        EXPECT_EQ(dlg.CurrentOutput() ? dlg.CurrentOutput()->Description() : "", c.wantOutput)
            << c.output << " " << c.outputTab;
    }
}

// The line end of the drop-down by index, and its controls shown for text outputs only.
TEST_F(ConvertDialog, TheLineEndFollowsTheDropDownAndShowsForTextOutputs) {
    Dlg dlg(nullptr, 0, 1);
    Show(dlg);
    auto* ends = dynamic_cast<qenDropDownControl*>(dlg.FindControl(Dlg::kLineEnd));
    EXPECT_STREQ(dlg.GetLineEnd(nullptr, 0), "\r\n") << "CR LF when shown";
    const struct {
        int16_t index;
        const char* end;
    } table[] = {{0, "\r"}, {1, "\r\n"}, {2, "\n"}, {-1, "\r\n"}};
    for (const auto& t : table) {
        ends->SetSelection(t.index);
        char buffer[2] = {};
        EXPECT_STREQ(dlg.GetLineEnd(nullptr, 0), t.end) << t.index;
        // A short buffer gets what fits, terminated.
        EXPECT_EQ(dlg.GetLineEnd(buffer, sizeof buffer), buffer);
        EXPECT_EQ(std::string(buffer), std::string(t.end).substr(0, 1));
    }
    Pick(dlg, Dlg::kOutputFormatList, "*.IGS, *.IGES");
    EXPECT_TRUE(Visible(dlg, Dlg::kLineEnd));
    EXPECT_TRUE(Visible(dlg, Dlg::kLineEndGroup));
    Pick(dlg, Dlg::kOutputFormatList, "*.JPG, *.BMP...");
    EXPECT_FALSE(Visible(dlg, Dlg::kLineEnd));
    EXPECT_FALSE(Visible(dlg, Dlg::kLineEndGroup));
    // The input side never changes them.
    Pick(dlg, Dlg::kInputFormatList, "*.STL");
    EXPECT_FALSE(Visible(dlg, Dlg::kLineEnd));
}

// The picture filter on its page: the format list with its types and hint, the check boxes
// and their settings, and a size of 0 standing for the window's client size.
TEST_F(ConvertDialog, ThePictureFilterChoosesItsFormatAndKeepsItsSettings) {
    EXPECT_EQ(qenPictureFilterC::FormatItems().size(), 16u);
    const struct {
        const char* format;
        int16_t type;
    } types[] = {{"BMP", 19}, {"GIF", 81}, {"ICO", 83}, {"JPG", 68}, {"JPEG", 22},
                 {"PNG", 69}, {"TIFF", 21}, {"WBMP", 84}, {"XBM", 71}, {"LWI", 77},
                 {"png", 0}, {"NONE", 0}};
    for (const auto& t : types)
        EXPECT_EQ(qenPictureFilterC::TypeIdOf(t.format), t.type) << t.format;
    EXPECT_EQ(qenPictureFilterC::TypeIdOf(qenPictureFilterC::FormatItems().back()), 67);

    IniFile(IniPath()).SetString("SaveBMP", "IgnoreBackground", "TRUE");
    {
        Dlg dlg(nullptr, 0, 1);
        Show(dlg);
        Pick(dlg, Dlg::kOutputFormatList, "*.JPG, *.BMP...");
        auto* picture = dynamic_cast<qenPictureFilterC*>(dlg.CurrentOutput());
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->IgnoreBackground()) << "read from the settings";
        EXPECT_FALSE(picture->ViewAreaOnly());
        auto* formats =
            dynamic_cast<qenDropDownControl*>(ShownControl(dlg, qenPictureFilterC::kFormatList));
        ASSERT_NE(formats, nullptr);
        const struct {
            int16_t index;
            const char* format;
            bool hint;
        } picks[] = {{8, "PNG", true}, {4, "JPG", false}, {0, "BMP", true}, {11, "TIFF", false},
                     {-1, "NONE", false}};
        for (const auto& p : picks) {
            formats->SetSelection(p.index);
            qenEventList e(kEvSelChange, formats);
            qenDialog::DispatchEvent(&dlg, qenPictureFilterC::kFormatList, &e);
            EXPECT_EQ(picture->Format(), p.format);
            EXPECT_EQ(!picture->Hint().empty(), p.hint) << p.format;
        }
        formats->SetSelection(11);
        qenEventList e(kEvSelChange, formats);
        qenDialog::DispatchEvent(&dlg, qenPictureFilterC::kFormatList, &e);
        EXPECT_EQ(picture->GetTypeId(), 21) << "TIFF";
        picture->SetViewAreaOnly(true);
        picture->SetSize(0, 0);
        Pick(dlg, Dlg::kInputFormatList, "*.STL");
        Push(dlg, kIdOk);
    }
    IniFile ini(IniPath(), false);
    EXPECT_EQ(ini.GetString("SaveBMP", "ViewAreaOnly", ""), "TRUE");
    EXPECT_EQ(ini.GetString("SaveBMP", "IgnoreBackground", ""), "TRUE");
    int32_t w = 0, h = 0;
    ASSERT_TRUE(Display_ActiveViewPicture().ClientSize(&w, &h)) << "the fixture has a model window";
    EXPECT_EQ(ini.GetString("SaveBMP", "Width", ""), std::to_string(w)) << "0 is the client width";
    EXPECT_EQ(ini.GetString("SaveBMP", "Height", ""), std::to_string(h));
}

// Picture to picture (the raster image import filter's type in, the picture filter out): each
// picture of the folder is converted straight through the picture images, the output file asked
// for each; a cancelled save question ends the run without summary.
TEST_F(ConvertDialog, PicturesAreConvertedStraightThroughThePictureImages) {
    MSGBOX_Reset();
    auto& dialogs = plat::ScriptedDialogs::Instance();
    dialogs.Reset();
    const std::string in = temp.file("pictures"), out = temp.file("converted");
    std::filesystem::create_directories(in);
    std::filesystem::create_directories(out);
    PictRaster image;
    image.width = 7;
    image.height = 5;
    image.rgba.assign(image.Bytes(), 200);
    std::string error;
    ASSERT_TRUE(PICT_WriteImageFile(image, (in + "/a.png").c_str(), &error)) << error;
    ASSERT_TRUE(PICT_WriteImageFile(image, (in + "/b.png").c_str(), &error)) << error;
    std::ofstream(in + "/notes.txt") << "not a picture";
    const auto run = [&](bool cancelSecond) {
        Dlg dlg(nullptr, 0, 1);
        // The raster image import filter's type, as the filter lists will hold it.
        ASSERT_TRUE(dlg.AddFormatFilter(new qenFileFilterC(qenPictureFilterC::kImageImportTypeId,
                                                           "*.PICTURE", "png", 1, 0, 0)));
        Show(dlg);
        Pick(dlg, Dlg::kInputFormatList, "*.PICTURE");
        Pick(dlg, Dlg::kOutputFormatList, "*.JPG, *.BMP...");
        dynamic_cast<qenCheckBtnControl*>(dlg.FindControl(Dlg::kFolderBox))->SetCheck(1);
        plat::DialogAnswer folder;
        folder.kind = plat::DialogKind::BrowseFolder;
        folder.path = in;
        dialogs.Script(folder);
        dialogs.ScriptSave(out + "/a.bmp");
        if (cancelSecond)
            dialogs.ScriptCancel(plat::DialogKind::SaveFile);
        else
            dialogs.ScriptSave(out + "/b.bmp");
        Push(dlg, kIdOk);
        ASSERT_TRUE(dlg.IsEnded());
        // The dialog's result is 1 after OK, whatever the run answers.
        EXPECT_EQ(dlg.GetResult(), 1);
        EXPECT_EQ(dlg.Run(), cancelSecond ? 0 : 1);
        EXPECT_EQ(dlg.Converted(), cancelSecond ? 1 : 2);
        EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    };
    run(false);
    for (const char* name : {"a.bmp", "b.bmp"}) {
        PictRaster back;
        ASSERT_TRUE(PICT_ReadImageFile((out + "/" + name).c_str(), &back, &error)) << name;
        EXPECT_EQ(back.width, 7);
        EXPECT_EQ(back.height, 5);
    }
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "2 files converted.");
    MSGBOX_Reset();
    std::filesystem::remove(out + "/a.bmp");
    std::filesystem::remove(out + "/b.bmp");
    run(true);
    EXPECT_TRUE(MSGBOX_Questions().empty()) << "no summary after the cancel";
    EXPECT_FALSE(std::filesystem::exists(out + "/b.bmp"));
}

}  // namespace
}  // namespace zdtest
