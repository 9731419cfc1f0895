// System dialogs on the headless host: filters, scripted answers, the record of questions,
// the overwrite question and the failure of an unscripted dialog.
#include "common/ui/session.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/message_box.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <optional>

namespace {

using namespace plat;

// The text is a run of title|pattern pairs, and the pairs are taken two parts at a time. An empty
// text gives an empty list, a last title with no pattern is dropped, and so is a title whose
// pattern is empty: in "No pattern||Text|*.txt|" the first pair goes, yet Text still meets its own
// *.txt.
TEST(SystemDialogs, FilterPairsAreSplitAndShownTheQtWay) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    const Case cases[] = {
        {"", {}},
        {"Drawings (*.zd)|*.zd|", {{"Drawings (*.zd)", "*.zd"}}},
        {"Drawings|*.zd|All files|*.*|", {{"Drawings", "*.zd"}, {"All files", "*.*"}}},
        {"Pictures|*.bmp;*.png|Broken", {{"Pictures", "*.bmp;*.png"}}},  // title without pattern
        {"No pattern||Text|*.txt|", {{"Text", "*.txt"}}},
    };
    for (const Case& c : cases) {
        const std::vector<FileFilter> f = ParseFileFilters(c.text);
        // This must stop the test on a mismatch, since the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ(f.size(), c.pairs.size()) << c.text;
        for (size_t i = 0; i < f.size(); ++i) {
            EXPECT_EQ(f[i].title, c.pairs[i].first);
            EXPECT_EQ(f[i].pattern, c.pairs[i].second);
        }
    }
    // The pattern goes behind the title in brackets, with its semicolons turned into spaces. A
    // title that already ends in its bracketed pattern stays as it is, so it is not shown twice.
    EXPECT_EQ(QtFilterText({"Pictures", "*.bmp;*.png"}), "Pictures (*.bmp *.png)");
    EXPECT_EQ(QtFilterText({"Drawings (*.zd)", "*.zd"}), "Drawings (*.zd)");
}

TEST(SystemDialogs, ScriptedSaveAnswersAPathAndRecordsTheQuestion) {
    zdtest::ui::Session session;
    // The scripted path has no extension. The default extension "zd" is added to it, so "/part"
    // comes back as "/part.zd", and the 1 comes back as the filter index.
    session.dialogs().ScriptSave(session.programTree().string() + "/part", 1);
    FileDialogRequest request;
    request.save = true;
    request.title = "Save Drawing";
    request.filters = "Drawings|*.zd|All files|*.*|";
    request.defaultExtension = "zd";
    const FileDialogResult r = Dialogs().FileDialog(nullptr, request);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.path, session.programTree().string() + "/part.zd");
    EXPECT_EQ(r.filterIndex, 1);
    // The path is new, so no overwrite question follows and the save dialog is the only one
    // recorded.
    ASSERT_EQ(session.dialogs().Questions().size(), 1u);
    EXPECT_EQ(session.dialogs().Questions()[0].kind, DialogKind::SaveFile);
    EXPECT_EQ(session.dialogs().Questions()[0].title, "Save Drawing");
    // The record holds the filter string as the caller passed it, not split or reworded.
    EXPECT_EQ(session.dialogs().Questions()[0].text, request.filters);
}

TEST(SystemDialogs, SavingOverAnExistingFileIsConfirmed) {
    zdtest::ui::Session session;
    const std::string existing = session.programTree().string() + "/old.zd";
    // The question depends on the file being there, so it is written first.
    zdtest::WriteFileBytes(existing, "x");
    FileDialogRequest request;
    request.save = true;
    request.title = "Save";
    // Both rounds share one session and its record grows from round to round, hence the lower
    // bound on the size and the look at the last entry.
    for (int answer : {kIdNo, kIdYes}) {
        // Answers are queued in the order the dialogs appear: the path first, then the overwrite
        // box. With kIdNo the call gives up instead of asking for another path, as only one path
        // is scripted per round.
        session.dialogs().ScriptSave(existing);
        session.dialogs().ScriptMessageBox(answer);
        const FileDialogResult r = Dialogs().FileDialog(nullptr, request);
        EXPECT_EQ(r.ok, answer == kIdYes);
        const auto& q = session.dialogs().Questions();
        ASSERT_GE(q.size(), 2u);
        EXPECT_EQ(q.back().kind, DialogKind::MessageBox);
        EXPECT_NE(q.back().text.find("old.zd already exists"), std::string::npos);
    }
    // Without confirmation nothing is asked.
    request.confirmOverwrite = false;
    // No box is scripted here, so an overwrite question would fail the test by itself.
    session.dialogs().ScriptSave(existing);
    EXPECT_TRUE(Dialogs().FileDialog(nullptr, request).ok);
}

TEST(SystemDialogs, OpenNeverAnswersAMissingFile) {
    zdtest::ui::Session session;
    // The script picks a path that does not exist. The dialog tells the user so in a message box
    // and then reports failure, without opening a second time.
    session.dialogs().ScriptOpen(session.programTree().string() + "/missing.zd");
    session.dialogs().ScriptMessageBox(kIdOk);  // the "not found" note
    FileDialogRequest request;
    request.title = "Open";
    EXPECT_FALSE(Dialogs().FileDialog(nullptr, request).ok);
}

TEST(SystemDialogs, OtherDialogsTakeTheirScriptedAnswers) {
    zdtest::ui::Session session;
    // The queue is answered in order, so the calls further down must keep the sequence color,
    // folder, print, message box.
    DialogAnswer color;
    color.kind = DialogKind::ChooseColor;
    color.color = w32::RGB(10, 20, 30);
    session.dialogs().Script(color);
    DialogAnswer folder;
    folder.kind = DialogKind::BrowseFolder;
    folder.path = session.programTree().string() + "/data";
    session.dialogs().Script(folder);
    DialogAnswer print;
    print.kind = DialogKind::PrintSetup;
    print.print.landscape = true;
    // Zero copies is out of range on purpose: the settings come back with 1.
    print.print.copies = 0;
    session.dialogs().Script(print);
    session.dialogs().ScriptCancel(DialogKind::MessageBox);

    w32::COLORREF c = 0;
    CustomColors custom{};
    EXPECT_TRUE(Dialogs().ChooseColor(nullptr, c, custom));
    EXPECT_EQ(c, w32::RGB(10, 20, 30));
    std::string chosen;
    EXPECT_TRUE(Dialogs().BrowseFolder(nullptr, "Folder", "", chosen));
    EXPECT_EQ(chosen, session.programTree().string() + "/data");
    PrintSettings settings;
    EXPECT_TRUE(Dialogs().PrintSetup(nullptr, settings));
    EXPECT_TRUE(settings.landscape);
    EXPECT_EQ(settings.copies, 1);
    // A scripted cancel reaches the caller of a message box as kIdCancel.
    EXPECT_EQ(Dialogs().MessageBox(nullptr, "Save changes?", "Zandor", kMbYesNoCancel), kIdCancel);
    EXPECT_EQ(session.dialogs().Questions().back().text, "Save changes?");
}

TEST(SystemDialogs, MessageBoxAAsksThroughTheScriptedDialogs) {
    zdtest::ui::Session session;
    session.dialogs().ScriptMessageBox(kIdRetry);
    // A null title is shown as "Error", while the empty title of the second call stays empty. The
    // type is recorded whole, with the icon bits.
    EXPECT_EQ(w32::MessageBoxA(nullptr, "Disk full", nullptr, kMbRetryCancel | w32::MB_ICONHAND),
              kIdRetry);
    session.dialogs().ScriptMessageBox(kIdOk);
    EXPECT_EQ(w32::MessageBoxA(nullptr, "Low priority!", "", w32::MB_OK), kIdOk);
    const auto& q = session.dialogs().Questions();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].title, "Error");
    EXPECT_EQ(q[0].type, kMbRetryCancel | w32::MB_ICONHAND);
    EXPECT_EQ(q[1].text, "Low priority!");
    EXPECT_EQ(q[1].title, "");
}

TEST(SystemDialogs, AnUnscriptedDialogFailsTheTestNamingIt) {
    // The optional lets the test end the session at a moment it chooses, inside the last failure
    // check.
    static std::optional<zdtest::ui::Session> session;
    session.emplace();
    // Exactly one failure is expected, so the inner comparison must hold: an unscripted yes/no box
    // still returns kIdNo after reporting itself.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(Dialogs().MessageBox(nullptr, "Really?", "Zandor", kMbYesNo), kIdNo),
        "unscripted message box \"Zandor\": Really?");
    DialogAnswer answer;
    answer.kind = DialogKind::OpenFile;
    // A dialog of another kind does not use this answer up. It stays in the queue, which is why
    // the end of the session complains of it again.
    session->dialogs().Script(answer);
    EXPECT_NONFATAL_FAILURE(Dialogs().MessageBox(nullptr, "Text", "Title", kMbOk),
                            "the script answers a open-file dialog but the program shows a message box");
    // The answer nobody asked for is reported when the session ends.
    EXPECT_NONFATAL_FAILURE(session.reset(), "left over, the first for a open-file dialog");
}

}  // namespace
