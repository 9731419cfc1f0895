// The Grid, Drafting Assistant, Copying and Localization pages of the Preferences dialog: what
// each shows of its group, what typed values become when OK saves them, and the files written.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "base/app_folders.h"
#include "base/current_language.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "curves/line_class.h"
#include "dialogs/prefs/copying_prefs_page.h"
#include "dialogs/prefs/draft_asst_prefs_page.h"
#include "dialogs/prefs/grid_prefs_page.h"
#include "dialogs/prefs/local_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"
#include "input/draft_asst.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/user.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/draft_asst_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

// The log's lines while it lives.
class LogLines final : public Log::IAppender {
public:
    explicit LogLines(std::string* text) : text_(text) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        std::ostringstream out;
        formatter.Format(out, record);
        *text_ += out.str();
    }

private:
    std::string* text_;
};

class DraftPrefsPages : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
    }
    void TearDown() override {
        PREFS_InstallPageMaker(makerBefore_);
        ViewToolsTest::TearDown();
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static void Choose(qenDialog* dlg, int32_t id, int16_t index) {
        static_cast<qenDropDownControl*>(dlg->FindControl(id))->SetSelection(index);
        qenEvent change(kEvSelChange, kEvGroupList, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &change);
    }
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    // File > Preferences on the page of that title; the step runs with the dialog up.
    int16_t Open(const char* title, std::function<void(qenPrefsDlgC*)> step) {
        driver().OnIdle([title, step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle(title)) << title;
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = qenPrefsDlgC_Run(); }));
        return result;
    }
    static std::string Field(qenDialog* dlg, int32_t id) {
        char text[256] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    static std::string Selected(qenDialog* dlg, int32_t id) {
        std::string text;
        static_cast<qenDropDownControl*>(dlg->FindControl(id))->GetSelectedText(&text);
        return text;
    }
    static bool Checked(qenDialog* dlg, int32_t id) {
        qenControl* c = dlg->FindControl(id);
        if (auto* radio = dynamic_cast<qenRadioBtnControl*>(c))
            return radio->IsChecked() != 0;
        return static_cast<qenCheckBtnControl*>(c)->IsChecked() != 0;
    }
    std::string UserFile() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        return path;
    }
    void Start(const std::string& userText) {
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        Put(UserFile(), userText);
        PREFS_CreateStore();
    }

    PrefsPageMaker* makerBefore_ = nullptr;
};

// ---- the grid page ----------------------------------------------------------------------------

TEST_F(DraftPrefsPages, TheGridPageShowsTheDocumentUnitAndStoresInchesStepsAndLimitedSizes) {
    Start("[Units]\nUnitType=4\nDisplayDecimalDigits=3\n");
    qenGridPrefsGroup& grid = *PREFS_GetGridGroup();
    Open("Grid", [&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Field(dlg, qenGridPrefsPage::kGridDX), "10.0");
        EXPECT_EQ(Field(dlg, qenGridPrefsPage::kSnapStepsX), "10");
        EXPECT_EQ(Field(dlg, qenGridPrefsPage::kSizeX), "10");
        EXPECT_TRUE(Checked(dlg, qenGridPrefsPage::kLines));
        dlg->SetItemText(qenGridPrefsPage::kGridDX, "5");
        dlg->SetItemText(qenGridPrefsPage::kSnapStepsX, "3");
        dlg->SetItemText(qenGridPrefsPage::kSnapStepsY, "0");
        dlg->SetItemText(qenGridPrefsPage::kSizeX, "0");
        dlg->SetItemText(qenGridPrefsPage::kSizeY, "12000");
        static_cast<qenCheckBtnControl*>(dlg->FindControl(qenGridPrefsPage::kGridOnAtStart))
            ->SetCheck(1);
        Push(dlg, kIdOk);
        EXPECT_EQ(Field(dlg, qenGridPrefsPage::kSizeX), "1") << "the field shows the limit";
        EXPECT_EQ(Field(dlg, qenGridPrefsPage::kSizeY), "9999");
    });
    EXPECT_DOUBLE_EQ(grid.GetGridDX(), 5.0 / 25.4);
    EXPECT_DOUBLE_EQ(grid.GetSnapDX(), 5.0 / 25.4 / 3.0);
    EXPECT_DOUBLE_EQ(grid.GetSnapDY(), grid.GetGridDY()) << "no snap steps count as one";
    EXPECT_EQ(grid.GetSizeX(), 1);
    EXPECT_EQ(grid.GetSizeY(), 9999);
    EXPECT_TRUE(grid.GetGridOnAtStart());
    EXPECT_EQ(grid.IsGridShown(), 0) << "the start flag waits for the next start";
    ResetIniFileDocuments();
    IniFile user(UserFile(), false);
    EXPECT_DOUBLE_EQ(user.GetDFLOAT("Grid", "GridDX", 0), 5.0 / 25.4);
    EXPECT_EQ(user.GetUINT16("Grid", "SizeY", 0), 9999);
    EXPECT_TRUE(user.GetBOOL("Grid", "GridOnAtStart", false));
}

TEST_F(DraftPrefsPages, TheGridPagesSnapStepsInInches) {
    struct Row {
        const char* typed;
        double snap;
    } const rows[] = {{"3", 1.0 / 3.0}, {"0", 1.0}, {"4", 0.25}, {"x", 0.25}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        Start("[Units]\nUnitType=1\n");
        Open("Grid", [&](qenPrefsDlgC* dlg) {
            EXPECT_EQ(Field(dlg, qenGridPrefsPage::kSnapStepsX), "4");
            dlg->SetItemText(qenGridPrefsPage::kSnapStepsX, row.typed);
            Push(dlg, kIdOk);
        });
        EXPECT_DOUBLE_EQ(PREFS_GetGridGroup()->GetSnapDX(), row.snap);
    }
}

// ---- the drafting assistant page --------------------------------------------------------------

TEST_F(DraftPrefsPages, TheAssistantPageShowsAnglesInDegreesMinutesAndSeconds) {
    Start("[Drafting Assistant]\nAlignAngle00=22.5\nAlignAngle01=10.12345\n");
    Open("Drafting Assistant", [&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Field(dlg, qenDraftAsstPrefsPage::kHitRadius), "12");
        // The seconds are rounded up from a hundredth: 24.42" shows as 25".
        EXPECT_EQ(Field(dlg, qenDraftAsstPrefsPage::kAlignAngles), "22\xB0 30';10\xB0 7' 25\"");
        EXPECT_EQ(Field(dlg, qenDraftAsstPrefsPage::kCreationAngles), "45\xB0;-45\xB0");
        EXPECT_EQ(Field(dlg, qenDraftAsstPrefsPage::kPercentPoint), "0.0");
        Push(dlg, kIdOk);
    });
    const DraftAsstSettings& s = PREFS_DraftAsstSettings();
    ASSERT_EQ(s.alignCount, 2);
    EXPECT_DOUBLE_EQ(s.alignAngles[0], 22.5);
    EXPECT_NEAR(s.alignAngles[1], 10.0 + 7.0 / 60 + 25.0 / 3600, 1e-9) << "as the field shows it";
}

TEST_F(DraftPrefsPages, TheAssistantPageStoresTypedValuesWithinTheirLimits) {
    struct Row {
        const char* radius;
        const char* percent;
        const char* angles;
        uint8_t aperture;
        double fraction;
        int16_t alignCount;
        uint32_t message;  // the second line of the message, 0 none
    } const rows[] = {
        {"-12", "25", "0;45;90;135", 12, 0.25, 4, 0},
        {"12.7", "-5", "0", 12, 0.0, 1, 2616},
        {"300", "150", "", 255, 1.0, 0, 2617},
        {"8", "10", "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15", 8, 0.1, 10, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.radius);
        Start("");
        session.dialogs().Reset();
        if (row.message)
            session.dialogs().ScriptMessageBox(kIdOk);
        Open("Drafting Assistant", [&](qenPrefsDlgC* dlg) {
            dlg->SetItemText(qenDraftAsstPrefsPage::kHitRadius, row.radius);
            dlg->SetItemText(qenDraftAsstPrefsPage::kPercentPoint, row.percent);
            dlg->SetItemText(qenDraftAsstPrefsPage::kAlignAngles, row.angles);
            Push(dlg, kIdOk);
        });
        const DraftAsstSettings& s = PREFS_DraftAsstSettings();
        EXPECT_EQ(s.aperture, row.aperture);
        EXPECT_DOUBLE_EQ(s.percentFraction, row.fraction);
        EXPECT_EQ(s.alignCount, row.alignCount);
        const auto& asked = session.dialogs().Questions();
        if (row.message) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, PrefsDlg_Text(2615) + "\r" + PrefsDlg_Text(row.message));
        } else {
            EXPECT_TRUE(asked.empty());
        }
    }
}

// The snap points of the document follow the saved settings at once.
TEST_F(DraftPrefsPages, SavingTheAssistantPageRebuildsTheSnapPoints) {
    Start("");
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(8, 0, 0));
    DocEntities()->Add(line);
    DraftAsst::BuildSnapPoints(line);
    auto percentPoints = [&] {
        int n = 0;
        SnapPointCache* cache = DraftAsst::GetSnapCache(line, 0);
        for (int32_t i = 0; cache && i < cache->count;) {
            const auto count = static_cast<int32_t>(cache->records[i].x);
            if (static_cast<int16_t>(cache->records[i].y) == SNAP_PERCENT)
                n += count;
            i += count + 1;
        }
        return n;
    };
    EXPECT_EQ(percentPoints(), 0);
    Open("Drafting Assistant", [&](qenPrefsDlgC* dlg) {
        dlg->SetItemText(qenDraftAsstPrefsPage::kPercentPoint, "25");
        Push(dlg, kIdOk);
    });
    EXPECT_GE(percentPoints(), 3) << "points at a quarter, a half and three quarters";
}

// ---- the copying page -------------------------------------------------------------------------

TEST_F(DraftPrefsPages, TheCopyingPageKeepsModesItCannotShowAndEachTypesChoice) {
    Start("[Copying]\nSolidDragCopyMode=1\nSurfaceDragCopyMode=3\nMovePercent=250\n");
    qenCopyingPrefsGroup& copying = *PREFS_GetCopyingGroup();
    std::string logged;
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&logged), new Log::LineFormatter));
    Open("Copying", [&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Selected(dlg, qenCopyingPrefsPage::kObjectType), PrefsDlg_Text(2176));
        EXPECT_FALSE(Checked(dlg, qenCopyingPrefsPage::kIndependent));
        EXPECT_FALSE(Checked(dlg, qenCopyingPrefsPage::kLinked)) << "mode 1 lies off the page";
        EXPECT_EQ(Selected(dlg, qenCopyingPrefsPage::kMovePercent), "300%");
        // Surfaces: mode 3 is reported and no button is checked; choosing linked, then back
        // to solids and over again keeps each type's choice.
        Choose(dlg, qenCopyingPrefsPage::kObjectType, 1);
        EXPECT_NE(logged.find("qenCopyingPrefsPage::_SynchControls: undefined CopyMode"),
                  std::string::npos);
        EXPECT_FALSE(Checked(dlg, qenCopyingPrefsPage::kIndependent));
        static_cast<qenRadioBtnControl*>(dlg->FindControl(qenCopyingPrefsPage::kLinked))
            ->SetChecked(1);
        Choose(dlg, qenCopyingPrefsPage::kObjectType, 0);
        Choose(dlg, qenCopyingPrefsPage::kObjectType, 1);
        EXPECT_TRUE(Checked(dlg, qenCopyingPrefsPage::kLinked));
        Push(dlg, kIdOk);
    });
    LogManager::Reset();
    EXPECT_EQ(copying.GetSolidDragCopyMode(), 1);
    EXPECT_EQ(copying.GetSurfaceDragCopyMode(), 2);
    EXPECT_EQ(copying.GetMovePercent(), 250) << "unchosen, the stored percent stays";
    // The type shown last comes back; a stored text matching no item shows solids.
    Open("Copying", [&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Selected(dlg, qenCopyingPrefsPage::kObjectType), PrefsDlg_Text(1579));
    });
    {
        std::string dialogs;
        FILE_GetIniFilePath(dialogs, 2, 1);
        IniFile ini(dialogs, true);
        ini.SetString(qenPrefsDlgC::kIniSection, qenCopyingPrefsPage::kLastObjTypeKey, "Meshes");
    }
    Open("Copying", [&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Selected(dlg, qenCopyingPrefsPage::kObjectType), PrefsDlg_Text(2176));
    });
}

TEST_F(DraftPrefsPages, AnUnknownModeShownOnThePageIsSavedAsAnIndependentCopy) {
    Start("[Copying]\nSolidDragCopyMode=3\n");
    Open("Copying", [&](qenPrefsDlgC* dlg) {
        Choose(dlg, qenCopyingPrefsPage::kMovePercent, 4);
        auto* box = static_cast<qenCheckBtnControl*>(dlg->FindControl(qenCopyingPrefsPage::kConfirmMove));
        box->SetCheck(1);
        qenEventCheckBtn click(kEvCheckClicked, box);
        qenDialog::DispatchEvent(dlg, qenCopyingPrefsPage::kConfirmMove, &click);
        Push(dlg, kIdOk);
    });
    qenCopyingPrefsGroup& copying = *PREFS_GetCopyingGroup();
    EXPECT_EQ(copying.GetSolidDragCopyMode(), 0);
    EXPECT_EQ(copying.GetMovePercent(), 750);
    EXPECT_TRUE(copying.GetConfirmMove());
    ResetIniFileDocuments();
    IniFile user(UserFile(), false);
    EXPECT_EQ(user.GetUINT16("Copying", "SolidDragCopyMode", 9), 0);
    EXPECT_EQ(user.GetUINT32("Copying", "MovePercent", 0), 750u);
    EXPECT_EQ(user.GetUINT16("Copying", "ConfirmMove", 0), 1);
}

// ---- the localization page --------------------------------------------------------------------

// The list itself is the group's (tests/prefs); here what the page shows and what OK writes.
TEST_F(DraftPrefsPages, TheLanguageChoiceIsWrittenForTheNextStartOnlyWhenItChanged) {
    std::string strings;
    FILE_GetIniFilePath(strings, 9, 19);
    ASSERT_FALSE(strings.empty());
    Start("");
    qenLocalPrefsGroup& local = *gPrefsStore->LocalGroup();
    const std::string started = local.StoredLanguage();
    Open("Localization", [&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Selected(dlg, qenLocalPrefsPage::kLanguage), started);
        Push(dlg, kIdOk);
    });
    EXPECT_FALSE(std::filesystem::exists(strings)) << "the stored language writes nothing";
    Open("Localization", [&](qenPrefsDlgC* dlg) {
        Choose(dlg, qenLocalPrefsPage::kLanguage, 0);  // Auto
        static_cast<qenCheckBtnControl*>(dlg->FindControl(qenLocalPrefsPage::kComma))->SetCheck(1);
        Push(dlg, kIdOk);
    });
    ResetIniFileDocuments();
    {
        IniFile ini(strings, false);
        EXPECT_EQ(ini.GetString("IString", "Language_new", std::string()), "Auto");
    }
    EXPECT_EQ(IString_CurrentLanguage(), started) << "the table in use stays";
    EXPECT_EQ(local.GetCommaAsDecimal(), 1);
    // A stored language the list lacks shows no selection, and OK keeps it.
    Put(strings, "[IString]\nLanguage_new=Klingon\n");
    Start("");
    Open("Localization", [&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Selected(dlg, qenLocalPrefsPage::kLanguage), "");
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(gPrefsStore->LocalGroup()->ChosenLanguage(), "Klingon");
    ResetIniFileDocuments();
    IniFile ini(strings, false);
    EXPECT_EQ(ini.GetString("IString", "Language_new", std::string()), "Klingon");
}

}  // namespace
}  // namespace zdtest
