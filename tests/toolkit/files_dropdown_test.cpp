// The drop-down of a folder's picture files: what it lists, copies between drop-downs of one
// folder, the chooser that brings a new picture into the folder, and its cancelling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/folder_search.h"
#include "common/scripted_alerts.h"
#include "platform/w32/controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

constexpr int16_t kPictures = 12, kOther = 29;

void Touch(const fs::path& path, const std::string& contents = "picture") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

class FilesDropDownTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        qenFilesDropDownControl::ResetRegistry();
        FILE_ResetFolderCache();
        folder = _QueryAppFolderPath(kPictures);
        ASSERT_FALSE(folder.empty());
        for (const char* name : {"a.jpg", "b.tga", "C.JPG", "d.txt", "e.jpeg", "f.bmp.bak"})
            Touch(folder / name);
        Touch(folder / longName);
        dlg = std::make_unique<qenDialog>(kIdDialog, "Pictures", Rect16{0, 0, 300, 200}, 0, 0, nullptr);
    }
    void TearDown() override {
        dlg.reset();
        EXPECT_TRUE(qenFilesDropDownControl::Registry().empty());
        ToolkitTest::TearDown();
    }
    qenFilesDropDownControl* Make(int32_t id, int16_t folderId, qenDialog* in = nullptr) {
        if (!in)
            in = dlg.get();
        auto* d = new qenFilesDropDownControl(in, id, 0, Rect16{10, static_cast<int16_t>(10 + 30 * (id % 5)), 250, static_cast<int16_t>(130 + 30 * (id % 5))},
                                              nullptr, 0, 0, folderId, "");
        in->AddControl(d);
        return d;
    }
    static std::vector<std::string> Entries(qenFilesDropDownControl* d) {
        std::vector<std::string> out;
        int16_t n = 0;
        d->GetItemCount(&n);
        std::string t;
        for (int16_t i = 0; i < n; ++i)
            out.push_back(d->GetItemText(i, &t) ? t : "?");
        return out;
    }
    // The user picks an entry: the selection moves and the dialog hears of it.
    void Pick(qenFilesDropDownControl* d, int16_t index) {
        w32::SendMessageA(d->GetSysObj(), w32::WM_LBUTTONDOWN, 0, 0);
        ASSERT_TRUE(d->SetSelection(index));
        w32::SendMessageA(dlg->GetSysObj(), w32::WM_COMMAND,
                          w32::MAKEWPARAM(d->GetId(), w32::CBN_SELCHANGE),
                          reinterpret_cast<w32::LPARAM>(d->GetSysObj()));
    }
    static std::string Selected(qenFilesDropDownControl* d) {
        std::string name;
        return d->GetSelectedFileName(&name) ? name : "<none>";
    }
    // Longer than the 128 and 40 characters older copies cut names to.
    const std::string longName = std::string(150, 'x') + ".tga";
    fs::path folder;
    std::unique_ptr<qenDialog> dlg;
};

TEST_F(FilesDropDownTest, ListsThePicturesOfItsFolderWithTheTwoFixedEntries) {
    auto* d = Make(1, kPictures);
    // Upper-case ".JPG" and other files are left out; a name holding ".bmp" anywhere is in.
    std::vector<std::string> want = {"None", "Other...", "a.jpg", "b.tga", "e.jpeg", "f.bmp.bak", longName};
    std::vector<std::string> got = Entries(d);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got[0], want[0]);
    EXPECT_EQ(got[1], want[1]);
    std::sort(got.begin() + 2, got.end());
    std::sort(want.begin() + 2, want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(d->GetFolderId(), kPictures);

    // Entry 0 is no file; a picture is.
    int16_t index = -1;
    ASSERT_TRUE(d->GetSelectedIndex(&index, nullptr, 0));
    EXPECT_EQ(index, 0);
    char buffer[260];
    EXPECT_FALSE(d->GetSelectedFileName(buffer, sizeof buffer));
    ASSERT_TRUE(d->SelectByText(longName.c_str()));
    EXPECT_TRUE(d->GetSelectedFileName(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), longName);
    EXPECT_FALSE(d->GetSelectedFileName(buffer, 40));  // too small: nothing cut
    ASSERT_TRUE(d->SetSelection(-1));
    EXPECT_EQ(Selected(d), "<none>");

    // A folder that cannot be listed gives the fixed entries only.
    auto* empty = Make(2, kOther);
    EXPECT_EQ(Entries(empty), (std::vector<std::string>{"None", "Other..."}));
    auto* invalid = Make(3, 77);
    EXPECT_EQ(Entries(invalid), (std::vector<std::string>{"None", "Other..."}));
    EXPECT_EQ(qenFilesDropDownControl::Registry().size(), 3u);
}

TEST_F(FilesDropDownTest, ASecondDropDownOfTheFolderCopiesTheFirstsEntries) {
    auto page = std::make_unique<qenDialog>(kIdDialog, "Page", Rect16{0, 0, 300, 200}, 0, 0, nullptr);
    auto* first = Make(1, kPictures, page.get());
    ASSERT_TRUE(first->SelectByText("b.tga"));
    Touch(folder / "new.tga");  // not listed again: the second copies the first
    auto* second = Make(2, kPictures, page.get());
    EXPECT_EQ(Entries(second), Entries(first));
    EXPECT_EQ(Selected(second), "<none>");  // entry 0
    // Another folder lists its own.
    auto* other = Make(3, kOther);
    EXPECT_EQ(Entries(other).size(), 2u);
    // Destroyed drop-downs leave the registry; a new one lists the folder again.
    page.reset();
    EXPECT_EQ(qenFilesDropDownControl::Registry(),
              std::vector<qenFilesDropDownControl*>{other});
    auto* third = Make(4, kPictures);
    const auto entries = Entries(third);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "new.tga"), entries.end());
}

TEST_F(FilesDropDownTest, AChosenPictureJoinsEveryDropDownOfTheFolderAndCancelGoesBack) {
    auto* first = Make(1, kPictures);
    auto* second = Make(2, kPictures);
    auto* other = Make(3, kOther);
    ASSERT_TRUE(second->SelectByText(longName.c_str()));
    Pick(first, 2);
    const std::string before = Selected(first);
    ASSERT_NE(before, "<none>");

    // Cancelled: back to the file picked before.
    session.dialogs().ScriptCancel(plat::DialogKind::OpenFile);
    Pick(first, 1);
    EXPECT_EQ(Selected(first), before);
    ASSERT_EQ(session.dialogs().Questions().size(), 1u);

    // A picture from elsewhere, with a long name: copied into the user's folder, listed by both
    // drop-downs of the folder; the first selects it, the second keeps its long-named file.
    const fs::path outside = fs::path(root) / "elsewhere" / (std::string(140, 'n') + ".jpg");
    Touch(outside, "new picture");
    session.dialogs().ScriptOpen(outside.string());
    Pick(first, 1);
    EXPECT_EQ(Selected(first), outside.filename().string());
    EXPECT_EQ(Selected(second), longName);
    for (auto* d : {first, second}) {
        const auto e = Entries(d);
        EXPECT_NE(std::find(e.begin(), e.end(), outside.filename().string()), e.end());
    }
    EXPECT_EQ(Entries(other).size(), 2u);
    std::string userFolder;
    FILE_ResolvePath(userFolder, kPictures, "", true, false);
    ASSERT_FALSE(userFolder.empty());
    const fs::path copy = fs::path(userFolder) / outside.filename();
    ASSERT_TRUE(fs::exists(copy));
    std::ifstream in(copy);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "new picture");

    // A picture of a name the folder holds is copied over it into the user's own folder (the
    // copy is told) and chosen; the program's own file stays as it was.
    const fs::path clash = fs::path(root) / "elsewhere" / "a.jpg";
    Touch(clash, "another a");
    session.dialogs().ScriptOpen(clash.string());
    MSGBOX_Reset();
    Pick(first, 1);
    EXPECT_EQ(Selected(first), "a.jpg");
    EXPECT_EQ(MessageBox_Count(), 1);
    {
        std::ifstream copied(fs::path(userFolder) / "a.jpg");
        std::getline(copied, text);
        EXPECT_EQ(text, "another a");
    }
    std::ifstream keptIn(folder / "a.jpg");
    std::getline(keptIn, text);
    EXPECT_EQ(text, "picture");
    // The chooser asked for the picture kinds the folder lists.
    ASSERT_EQ(session.dialogs().Questions().size(), 3u);
    for (const auto& q : session.dialogs().Questions()) {
        EXPECT_EQ(q.kind, plat::DialogKind::OpenFile);
        EXPECT_NE(q.text.find("*.bmp;*.jpg;*.jpeg;*.lwi;*.tga;*.tif"), std::string::npos) << q.text;
    }
}

}  // namespace
}  // namespace zdtest
