// The Preferences dialog on its own: which page it opens on, what OK, Apply, Cancel and the
// revert buttons do to the pages and the groups, and the Units page's reading, clamping and
// saving with the announcement of a change of units.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <functional>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/unit_events.h"
#include "common/ui/cut_off_texts.h"
#include "dialogs/prefs/file_prefs_page.h"
#include "dialogs/prefs/general_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "prefs/file_prefs_group.h"
#include "display/view_tools_fixture.h"
#include "drafting/pen_style_table.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "shell/program_flags.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

// Pages for every group: the program's own pages, except a page that logs its reverts and
// saves for the skins (every group has a page of the program's now).
class LoggingPage : public qenPrefsCtlPage {
public:
    // The page takes its group and log as plain pointers and frees neither in the code here, so
    // both must outlive it.
    LoggingPage(qenDialog* dialog, qenPrefsGroup* group, std::vector<std::string>* log)
        : qenPrefsCtlPage(dialog, group, 0), log_(log) {}
    // Neither override calls its base class or touches the group: pushing a button leaves one line
    // in the log and the skin values as they were.
    void Revert() override { log_->push_back("revert " + Group()->GetName()); }
    void SaveSettings() override { log_->push_back("save " + Group()->GetName()); }

private:
    // Points at the log inside the TestPages that made the page, so lines land in one list in the
    // order of the calls.
    std::vector<std::string>* log_;
};

// Asks the program's own page maker first and falls back to a LoggingPage in two cases: the group
// is the skins, or the program's maker returns false for it. A group without a page of its own
// would therefore turn up in the log and upset the counts of the revert test.
class TestPages : public PrefsPageMaker {
public:
    bool MakePage(qenPrefsGroup& group, qenDialog* dialog, qenListPgMgrControl* pages) override {
        // The id is tested first, so for the skins the program's maker isn't called and can't add
        // a second page.
        if (group.GroupId() != qenSkinPrefsGroup::kId && PrefsDlg_PageMaker().MakePage(group, dialog, pages))
            return true;
        return pages->AddPage(new LoggingPage(dialog, &group, &log)) != 0;
    }
    std::vector<std::string> log;
};

// Counts the announcements and does nothing else with them. The tests set count back to 0 before
// the step they measure.
class RecordingUnits : public UnitEvents {
public:
    void UnitsChanged() override { ++count; }
    int count = 0;
};

// Puts a page maker and a units listener of its own in place of the installed ones, then drives
// the real modal dialog through Open. A step changes controls, ends the dialog with Push, and the
// test afterwards looks at the groups, the listener or the ini file.
class PrefsDialog : public ViewToolsTest {
protected:
    // The installs come before the store and the pen style table are created, so the recording
    // objects are in place from then on. A test that needs other starting values writes its ini
    // file and calls PREFS_CreateStore again.
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&pages_);
        unitsBefore_ = UnitEvents_Install(&units_);
        PREFS_CreateStore();
        PenStyleTable_Create();
    }
    // Puts the earlier listener and page maker back while pages_ and units_ are still alive. They
    // are members of the fixture and die after this, so a pointer left installed would dangle into
    // the next test.
    void TearDown() override {
        UnitEvents_Install(unitsBefore_);
        PREFS_InstallPageMaker(makerBefore_);
        PenStyleTable::Reset();
        ViewToolsTest::TearDown();
    }
    // Hands the dialog the pushed event directly, so its effects can be checked as soon as Push
    // returns. The posted WM_NULL asks for no work; it gives a message loop that is waiting
    // something to wake on, so that it can notice the dialog has ended.
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    // Gives null when there is no modal window, when the window has no object, or when the dialog
    // on top is of another class, so a stray message box fails the check in Open instead of being
    // driven as Preferences.
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    // An empty string stands for no current page, which can't be mistaken for a title in the
    // comparisons.
    static std::string Current(qenPrefsDlgC* dlg) {
        qenCtlPage* page = dlg->Pages()->PageMgr()->CurrentPage();
        return page ? page->GetTitle(nullptr, 0) : "";
    }
    // File > Preferences with the step run while it waits; the step ends it with a button.
    int16_t Open(std::function<void(qenPrefsDlgC*)> step) {
        // The step is queued before the dialog runs, because qenPrefsDlgC_Run returns only when
        // the dialog is over. It is captured by copy and so doesn't depend on the parameter's
        // lifetime.
        driver().OnIdle([step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            step(dlg);
            // A failed ASSERT inside a step returns from the step alone and may skip its closing
            // Push. Cancelling here keeps the modal loop from waiting forever, and also lets a
            // step that only looks leave the ending to Open.
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        // Starts at -1, which is neither the 1 the tests expect for OK nor the 0 for Cancel, so a
        // dialog that didn't run can't pass for either.
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = qenPrefsDlgC_Run(); }));
        return result;
    }
    // The buffer starts zeroed, so a control that writes nothing reads as an empty string. Text
    // past 63 characters doesn't fit.
    static std::string Field(qenDialog* dlg, int32_t id) {
        char text[64] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    // The cast is unchecked: the id must belong to a drop-down list on the dialog, which holds
    // only if the Units page has been made.
    static std::string UnitShown(qenDialog* dlg) {
        std::string text;
        static_cast<qenDropDownControl*>(dlg->FindControl(qenUnitPrefsPage::kUnitList))
            ->GetSelectedText(&text);
        return text;
    }
    static void ChooseUnit(qenDialog* dlg, const char* name) {
        static_cast<qenDropDownControl*>(dlg->FindControl(qenUnitPrefsPage::kUnitList))
            ->SelectByText(name);
    }
    // The file with the preference values. The same call with 1 as its last argument gives the one
    // the dialog keeps LastPrefsGroup in; the tests use both.
    std::string UserFile() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        return path;
    }
    // Resets the ini documents and then reads the raw file, so that a test can check which keys
    // were written and in what form, not just the values IniFile would return.
    std::string UserBytes() {
        ResetIniFileDocuments();
        return ReadFileBytes(UserFile());
    }

    TestPages pages_;
    RecordingUnits units_;
    PrefsPageMaker* makerBefore_ = nullptr;
    UnitEvents* unitsBefore_ = nullptr;
};

// Follows one stored title through four openings: nothing stored gives Colors, OK on Grid stores
// Grid, Cancel on Units leaves Grid, and a title that no page has falls back to Colors.
TEST_F(PrefsDialog, ItReopensOnThePageOfTheLastOkNotTheLastViewed) {
    // Cleared first, so the 1 checked after OK must have been set by this run of the dialog.
    gBreakFlag = 0;
    EXPECT_EQ(Open([&](qenPrefsDlgC* dlg) {
                  int16_t count = 0;
                  dlg->Pages()->GetItemCount(&count);
                  EXPECT_EQ(count, 14) << "one page per group";
                  EXPECT_EQ(Current(dlg), "Colors") << "no page stored: the first";
                  ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Grid"));
                  Push(dlg, kIdOk);
              }),
              1);
    EXPECT_EQ(gBreakFlag, 1) << "the running tool ends";
    EXPECT_EQ(Open([&](qenPrefsDlgC* dlg) {
                  EXPECT_EQ(Current(dlg), "Grid");
                  ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Units"));
                  Push(dlg, kIdCancel);
              }),
              0);
    // The step pushes no button; Open cancels the dialog after it.
    Open([&](qenPrefsDlgC* dlg) { EXPECT_EQ(Current(dlg), "Grid") << "Cancel stores no page"; });
    {
        std::string dialogs;
        FILE_GetIniFilePath(dialogs, 2, 1);
        // The inner block ends the life of this IniFile before the dialog opens again and looks
        // for the title.
        IniFile ini(dialogs, true);
        ini.SetString("Preferences", "LastPrefsGroup", "No such page");
    }
    Open([&](qenPrefsDlgC* dlg) { EXPECT_EQ(Current(dlg), "Colors"); });
}

// Each page, chosen in the page list, shows its own controls and none of another page's, and
// nothing of what the page before drew on the dialog (the Units page showed the colour swatches
// and the preview of the Colors page): its picture is the one of the dialog opened on it. None of
// its controls cuts a text off.
TEST_F(PrefsDialog, EachPageShowsItsOwnControlsOnlyAndWhole) {
    std::vector<std::string> titles;
    std::vector<plat::Image> chosen;
    Open([&](qenPrefsDlgC* dlg) {
        qenListPgMgrControl* list = dlg->Pages();
        int16_t count = 0;
        list->GetItemCount(&count);
        // Without this an empty list would skip both loops and the test would pass having compared
        // nothing.
        ASSERT_GT(count, 10);
        for (int16_t i = 0; i < count; ++i) {
            qenCtlPage* page = list->PageMgr()->PageAt(i);
            const std::string title = page->GetTitle(nullptr, 0);
            ASSERT_TRUE(list->SelectPageByTitle(title.c_str()));
            // Lets the waiting messages, painting among them, be handled before visibility is
            // checked and the picture taken.
            PumpAllPending();
            EXPECT_EQ(list->PageMgr()->CurrentPage(), page) << title;
            for (w32::HWND h = w32::GetWindow(dlg->GetSysObj(), w32::GW_CHILD); h;
                 h = w32::GetWindow(h, w32::GW_HWNDNEXT)) {
                qenControl* c = dlg->FindControlByWindow(h);
                qenCtlPage* owner = c ? list->PageMgr()->FindPageOfControl(c, nullptr) : nullptr;
                // Controls without an owning page, such as the dialog's own buttons, may stay
                // visible on any page and are passed over.
                if (owner && owner != page)
                    EXPECT_FALSE(w32::IsWindowVisible(h))
                        << title << " shows control " << c->GetId() << " of the page "
                        << owner->GetTitle(nullptr, 0);
            }
            for (const std::string& cut : ui::CutOffTexts(dlg->GetSysObj()))
                ADD_FAILURE() << title << ": " << cut;
            titles.push_back(title);
            chosen.push_back(ui::Snapshot(dlg->GetSysObj()));
        }
    });
    std::string dialogs;
    FILE_GetIniFilePath(dialogs, 2, 1);
    for (size_t i = 0; i < titles.size(); ++i) {
        // The temporary IniFile is gone at the end of this statement, before Open starts the
        // dialog that reads the title.
        IniFile(dialogs, true).SetString("Preferences", "LastPrefsGroup", titles[i].c_str());
        Open([&](qenPrefsDlgC* dlg) {
            PumpAllPending();
            ASSERT_EQ(Current(dlg), titles[i]);
            // Off the controls (whose focus and caret differ between the two ways in): what the
            // dialog itself shows.
            const plat::Image opened = ui::Snapshot(dlg->GetSysObj());
            // The pixel loop reads both pictures at the same coordinates, so unequal sizes must
            // stop the step here.
            ASSERT_EQ(opened.Width(), chosen[i].Width());
            ASSERT_EQ(opened.Height(), chosen[i].Height());
            w32::RECT frame{};
            w32::GetWindowRect(dlg->GetSysObj(), &frame);
            std::vector<w32::RECT> controls;
            for (w32::HWND h = w32::GetWindow(dlg->GetSysObj(), w32::GW_CHILD); h;
                 h = w32::GetWindow(h, w32::GW_HWNDNEXT)) {
                const auto style = static_cast<uint32_t>(w32::GetWindowLongPtrA(h, w32::GWL_STYLE));
                char cls[32] = {};
                w32::GetClassNameA(h, cls, sizeof cls);
                // A hidden window covers nothing. A group box is left out because its rectangle
                // encloses a large part of the dialog's own surface: counting it as a control
                // would exclude just the area where leftovers of another page would show.
                if (!w32::IsWindowVisible(h) ||
                    (strcasecmp(cls, "button") == 0 && (style & w32::BS_TYPEMASK) == w32::BS_GROUPBOX))
                    continue;
                w32::RECT r{};
                w32::GetWindowRect(h, &r);
                // Turns screen coordinates into picture coordinates. With the dialog at 100,50, a
                // control at 110,80 starts at 10,30 in the picture.
                controls.push_back(w32::RECT{r.left - frame.left, r.top - frame.top, r.right - frame.left,
                                             r.bottom - frame.top});
            }
            int differ = 0;
            for (int y = 0; y < opened.Height(); ++y)
                for (int x = 0; x < opened.Width(); ++x) {
                    const bool onControl =
                        std::any_of(controls.begin(), controls.end(), [&](const w32::RECT& r) {
                            // Right and bottom are exclusive, as in any RECT: a control from 10 to
                            // 20 covers the columns 10 to 19.
                            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        });
                    // Differences are summed and checked once, giving a single failure per page
                    // with the number of pixels instead of one per pixel.
                    differ += !onControl && opened.Pixel(x, y) != chosen[i].Pixel(x, y) ? 1 : 0;
                }
            EXPECT_EQ(differ, 0) << titles[i] << " chosen in the list against the dialog opened on it";
        });
    }
}

// Relies on Skins being the one page that logs. Each push starts from an empty log, so one line is
// the complete answer for that button.
TEST_F(PrefsDialog, RevertButtonsAndCancelBringThePagesBack) {
    Open([&](qenPrefsDlgC* dlg) {
        // The page must be the visible one, because the first button pushed reverts just the
        // current page.
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Skins"));
        pages_.log.clear();
        Push(dlg, qenPrefsDlgC::kRevertPage);
        EXPECT_EQ(pages_.log, std::vector<std::string>{"revert Skins"}) << "the visible page";
        pages_.log.clear();
        Push(dlg, qenPrefsDlgC::kRevertAll);
        EXPECT_EQ(pages_.log.size(), 1u) << "every page (the program's own pages log nothing)";
        pages_.log.clear();
        Push(dlg, kIdCancel);
        // One line that doesn't begin with "save" must be a revert, as the logging page writes no
        // other kind.
        EXPECT_EQ(pages_.log.size(), 1u);
        EXPECT_EQ(std::count_if(pages_.log.begin(), pages_.log.end(),
                                [](const std::string& s) { return s.rfind("save", 0) == 0; }),
                  0);
    });
}

TEST_F(PrefsDialog, ApplyThenCancelKeepsWhatApplySaved) {
    // The pointer may be kept across the dialog because this test doesn't create the store again.
    qenUnitPrefsGroup* units = gPrefsStore->UnitGroup();
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Units"));
        dlg->SetItemText(qenUnitPrefsPage::kDecimals, "5");
        Push(dlg, kIdApply);
        EXPECT_FALSE(dlg->IsEnded());
        EXPECT_EQ(units->GetDisplayDecimalDigits(), 5);
        // The 6 is typed after Apply and so exists only on the page. Cancel takes the field back
        // to the group's 5, not to the value from before the dialog opened.
        dlg->SetItemText(qenUnitPrefsPage::kDecimals, "6");
        Push(dlg, kIdCancel);
        EXPECT_EQ(Field(dlg, qenUnitPrefsPage::kDecimals), "5") << "reverted to the group";
    });
    EXPECT_EQ(units->GetDisplayDecimalDigits(), 5);
    ResetIniFileDocuments();
    IniFile user(UserFile(), false);
    // The default of 0 differs from the expected 5, so a missing key fails the check.
    EXPECT_EQ(user.GetINT16("Units", "DisplayDecimalDigits", 0), 5);
}

// Factory Settings reloads every group from zdFactoryPrefs.ini, shows it on the pages, saves it
// and remembers the page; the dialog stays open.
TEST_F(PrefsDialog, FactorySettingsShowAndSaveTheFactoryValues) {
    std::string factory;
    FILE_GetFolderPath(factory, 2, "zdFactoryPrefs.ini");
    ASSERT_FALSE(factory.empty());
    // The two files differ on purpose: 5 is shown as Centimeters and 6 as Meters, so each check
    // tells which file the value came from.
    Put(factory, "[Units]\nUnitType=5\n");
    ResetIniFileDocuments();
    Put(UserFile(), "[Units]\nUnitType=6\n");
    // The store made in SetUp was read before these files were written; a new one has to read
    // them.
    PREFS_CreateStore();
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 6);
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Units"));
        EXPECT_EQ(UnitShown(dlg), "Meters");
        Push(dlg, qenPrefsDlgC::kFactory);
        EXPECT_FALSE(dlg->IsEnded());
        EXPECT_EQ(UnitShown(dlg), "Centimeters");
        Push(dlg, kIdCancel);
    });
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 5) << "Cancel keeps what was saved";
    ResetIniFileDocuments();
    IniFile user(UserFile(), false);
    EXPECT_EQ(user.GetINT16("Units", "UnitType", 0), 5);
    // The default passed is true, so the result can be false only if the key is really in the
    // file, although the user file began with nothing but a unit.
    EXPECT_TRUE(user.GetBOOL("Grid", "GridOnAtStart", true) == false) << "every key written";
    std::string dialogs;
    FILE_GetIniFilePath(dialogs, 2, 1);
    IniFile settings(dialogs, false);
    EXPECT_EQ(settings.GetString("Preferences", "LastPrefsGroup", std::string()), "Units");
}

// The layout keys: the dialog's own controls by number, a page's as "<title> c<n>"; without a
// buffer each answer is a text of its own, not one shared buffer.
TEST_F(PrefsDialog, LayoutKeysNameThePageOfAControl) {
    Open([&](qenPrefsDlgC* dlg) {
        // The counter carries the position from one call to the next; it starts at 0 and has to be
        // set back to 0 before the controls are walked again.
        uint32_t counter = 0;
        std::vector<std::string> keys;
        for (int16_t i = 0; i < dlg->ControlCount(); ++i)
            keys.push_back(dlg->NextControlKey(&counter, nullptr, 0));
        EXPECT_EQ(keys.front(), "c1");
        EXPECT_NE(std::find(keys.begin(), keys.end(), "Units c1"), keys.end());
        EXPECT_NE(std::find(keys.begin(), keys.end(), "Units c5"), keys.end());
        // Room for 7 characters and the terminator. "Units c1" has 8, so some keys don't fit and
        // must be cut; the length checked below is that of the last one.
        char small[8] = {};
        counter = 0;
        for (int16_t i = 0; i < dlg->ControlCount(); ++i)
            dlg->NextControlKey(&counter, small, sizeof small);
        EXPECT_LE(std::strlen(small), 7u);
    });
}

// The decimals typed: clamped to 0..8 on the page, or nothing stored at all when not a number.
TEST_F(PrefsDialog, TheUnitsPageClampsTheDecimalsAndStoresNothingForText) {
    // What is typed, what the group then holds, and what the field shows after OK. For "two" the 3
    // is the default left untouched, and the text stays as typed.
    struct Case {
        const char* typed;
        int16_t stored;
        const char* shown;
    } const cases[] = {{"12", 8, "8"}, {"-1", 0, "0"}, {"4", 4, "4"}, {"two", 3, "two"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetIniFileDocuments();
        // Each case must start from defaults: the case before it may have saved its unit and
        // decimals here. Removing a file that doesn't exist is no error.
        std::filesystem::remove(UserFile());
        PREFS_CreateStore();
        qenUnitPrefsGroup* units = gPrefsStore->UnitGroup();
        Open([&](qenPrefsDlgC* dlg) {
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Units"));
            // A second, valid change made along with the decimals. It shows that a field without a
            // number holds back the whole page: the unit stays 1 instead of becoming 4.
            ChooseUnit(dlg, "Millimeters");
            dlg->SetItemText(qenUnitPrefsPage::kDecimals, c.typed);
            Push(dlg, kIdOk);
            EXPECT_EQ(Field(dlg, qenUnitPrefsPage::kDecimals), c.shown);
        });
        EXPECT_EQ(units->GetDisplayDecimalDigits(), c.stored);
        // The default 3 doubles as the mark of the case that isn't read, so a new case that
        // validly stores 3 would need another mark.
        const bool read = c.stored != 3;
        EXPECT_EQ(units->GetUnitType(), read ? 4 : 1) << "none of the three is stored";
        if (!read) {
            EXPECT_EQ(UserBytes().find("[Units]"), std::string::npos) << "nothing saved";
        }
    }
}

// Reading doesn't correct the 9, but the list has no entry for it and shows Inches. OK then saves
// what is shown, so the value changes to 1 though the user touched nothing.
TEST_F(PrefsDialog, AnUnknownUnitShowsInchesAndSavingStoresInches) {
    ResetIniFileDocuments();
    Put(UserFile(), "[Units]\nUnitType=9\n");
    PREFS_CreateStore();
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 9) << "in use as read";
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Units"));
        EXPECT_EQ(UnitShown(dlg), "Inches");
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 1);
}

// Only the angles box changed: one key written, the change announced once, and the built-in pen
// styles rebuilt for the unit.
TEST_F(PrefsDialog, OneChangedBoxWritesOneKeyAndAnnouncesTheChange) {
    // Drops whatever was announced while the fixture was being set up.
    units_.count = 0;
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Units"));
        static_cast<qenCheckBtnControl*>(dlg->FindControl(qenUnitPrefsPage::kDecimalAngles))
            ->SetCheck(1);
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(units_.count, 1);
    const std::string bytes = UserBytes();
    const size_t units = bytes.find("[Units]");
    ASSERT_NE(units, std::string::npos);
    // The text compared runs to the end of the file, so [Units] must be the last section and hold
    // these two lines alone, with their line ends. An extra key for an unchanged box would fail
    // here.
    EXPECT_EQ(bytes.substr(units),
              "[Units]\r\nPrefsGroupVersion=1.0.0\r\nDisplayDecimalAngles=TRUE\r\n");

    // The second opening goes on with the same store, where decimal angles are already on, so the
    // unit is the one new change.
    units_.count = 0;
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Units"));
        ChooseUnit(dlg, "Millimeters");
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(units_.count, 1) << "the change is announced: the listener sets the widths of the pens";
}

// The Filing page: the values it shows, the backup rows following the AutoSave box, the count
// of recent files and the limits the group keeps when the page saves.
TEST_F(PrefsDialog, TheFilingPageShowsAndSavesTheFilingValues) {
    ResetIniFileDocuments();
    Put(UserFile(), "[Filing]\nAutoSaveCommands=4\nMenuMaxFiles=3\n");
    PREFS_CreateStore();
    // Taken after the store is created again, so that it refers to the group that has read the new
    // file.
    qenFilePrefsGroup& filing = PREFS_FilePrefs();
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Filing"));
        EXPECT_EQ(Field(dlg, qenFilePrefsPage::kCommands), "4");
        EXPECT_EQ(Field(dlg, qenFilePrefsPage::kMaxTmpFiles), "5");
        const auto box = [dlg](int32_t id) { return static_cast<qenCheckBtnControl*>(dlg->FindControl(id)); };
        EXPECT_TRUE(box(qenFilePrefsPage::kCompact)->IsChecked());
        EXPECT_FALSE(box(qenFilePrefsPage::kAutoSave)->IsChecked());
        // Asks the window itself, which is what decides whether the user can type in the field.
        const auto enabled = [dlg](int32_t id) {
            return w32::IsWindowEnabled(dlg->FindControl(id)->GetSysObj()) != 0;
        };
        EXPECT_FALSE(enabled(qenFilePrefsPage::kCommands)) << "the rows follow the AutoSave box";
        box(qenFilePrefsPage::kAutoSave)->SetCheck(1);
        // SetCheck only puts the mark in the box. The click event is dispatched after it as a
        // user's click would bring it, and the page answers by enabling its rows.
        qenEventCheckBtn click(kEvCheckClicked, dlg->FindControl(qenFilePrefsPage::kAutoSave));
        qenDialog::DispatchEvent(dlg, qenFilePrefsPage::kAutoSave, &click);
        EXPECT_TRUE(enabled(qenFilePrefsPage::kCommands));
        EXPECT_TRUE(enabled(qenFilePrefsPage::kMaxTmpFiles));
        auto* count = static_cast<qenDropDownControl*>(dlg->FindControl(qenFilePrefsPage::kMenuMaxFiles));
        std::string shown;
        ASSERT_TRUE(count->GetSelectedText(&shown));
        EXPECT_EQ(shown, "3");
        // An entry's position is its number of files: selecting 0 means none, and selecting 7
        // below is saved as 7.
        count->SetSelection(0);
        qenEvent change(kEvSelChange, kEvGroupList, count);
        qenDialog::DispatchEvent(dlg, qenFilePrefsPage::kMenuMaxFiles, &change);
        EXPECT_FALSE(enabled(qenFilePrefsPage::kShowPath)) << "no recent files, no folders";
        // No change event follows this selection; the page still saves 7, so it reads the list
        // when saving.
        count->SetSelection(7);
        dlg->SetItemText(qenFilePrefsPage::kCommands, "2");
        // One field of each kind: 2 is kept, "ten" is no number, and 12 is over the limit and
        // becomes 10. Unlike on the Units page, the bad field is skipped alone and the others are
        // stored.
        dlg->SetItemText(qenFilePrefsPage::kMinutes, "ten");
        dlg->SetItemText(qenFilePrefsPage::kMaxTmpFiles, "12");
        Push(dlg, kIdOk);
        EXPECT_EQ(Field(dlg, qenFilePrefsPage::kMaxTmpFiles), "10") << "as the group keeps it";
    });
    EXPECT_TRUE(filing.GetAutoSave());
    EXPECT_EQ(filing.GetAutoSaveCommands(), 2);
    EXPECT_EQ(filing.GetAutoSaveMinutes(), 0) << "a field without a number keeps its value";
    EXPECT_EQ(filing.GetMaxTmpFiles(), 10);
    EXPECT_EQ(filing.GetMenuMaxFiles(), 7);
    const std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("AutoSave=TRUE"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("MaxTmpFiles=10"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("MenuMaxFiles=7"), std::string::npos) << bytes;
}

// The General page: every switch on for an empty file, the regeneration box never shown (its
// value kept), the nudge distance typed in millimetres stored in inches, and the standard-view
// convention chosen by its radio buttons.
TEST_F(PrefsDialog, TheGeneralPageShowsAndSavesTheGeneralValues) {
    ResetIniFileDocuments();
    // Unit 4 is millimetres, which sets how the nudge distance is read further down. AutoRegen is
    // given the opposite of what an empty file would yield, so a lost value would show.
    Put(UserFile(), "[Units]\nUnitType=4\n[General]\nAutoRegen=FALSE\n");
    PREFS_CreateStore();
    qenGeneralPrefsGroup& general = *gPrefsStore->GeneralGroup();
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("General"));
        const auto box = [dlg](int32_t id) { return static_cast<qenCheckBtnControl*>(dlg->FindControl(id)); };
        for (int32_t id : {500, 501, 502, 504, 505, 506, 508, 509})
            EXPECT_TRUE(box(id)->IsChecked()) << id;
        EXPECT_FALSE(w32::IsWindowVisible(dlg->FindControl(qenGeneralPrefsPage::kAutoRegen)->GetSysObj()));
        // Proves that the page itself is showing; otherwise the hidden box above would pass simply
        // because all of the page was hidden.
        EXPECT_TRUE(w32::IsWindowVisible(dlg->FindControl(qenGeneralPrefsPage::kToolTips)->GetSysObj()));
        // The aerospace convention is the default.
        const auto radio = [dlg](int32_t id) { return static_cast<qenRadioBtnControl*>(dlg->FindControl(id)); };
        EXPECT_TRUE(radio(qenGeneralPrefsPage::kAerospaceAxes)->IsChecked());
        EXPECT_FALSE(radio(qenGeneralPrefsPage::kStandardAxes)->IsChecked());
        box(qenGeneralPrefsPage::kToolTips)->SetCheck(0);
        dlg->SetItemText(qenGeneralPrefsPage::kNudgeDistance, "25.4");
        // The radio buttons are changed by the event alone: the click on one convention must also
        // clear the other, as the next check shows.
        qenEvent click(kEvRadioClicked, kEvGroupRadioBtn, dlg->FindControl(qenGeneralPrefsPage::kStandardAxes));
        qenDialog::DispatchEvent(dlg, qenGeneralPrefsPage::kStandardAxes, &click);
        EXPECT_FALSE(radio(qenGeneralPrefsPage::kAerospaceAxes)->IsChecked());
        Push(dlg, kIdOk);
    });
    EXPECT_FALSE(general.GetToolTips());
    EXPECT_FALSE(general.GetAerospaceViewDefs());
    // 25.4 typed in millimetres, divided by 25.4 millimetres to the inch, is stored as 1.0.
    EXPECT_DOUBLE_EQ(general.GetNudgeDistance(), 1.0) << "25.4 mm";
    EXPECT_EQ(general.GetAutoRegen(), 0) << "the hidden box keeps the stored value";
    const std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("ToolTips=FALSE"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("AerospaceViewDefs=FALSE"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace zdtest
