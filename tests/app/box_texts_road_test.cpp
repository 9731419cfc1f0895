// The texts of the boxes a new user meets in the running program on the headless host, on the
// road tests/app/real_box_texts_road.sh takes in the real program under Xvfb: the save question
// after Save As "again.zd" and an edit reads 'Do you want to save the changes to "again.zd"?'
// (the name in quotes, no blank before the question mark); a damaged document's box is
// captioned with the product's name (it was captioned with the sentence "This file cannot be
// read as a document"); a read-only document is
// asked about in two sentences ("…in another program. Open it read-only?", where "!!" stood
// between them). Every box's caption and text also go to the program's log, where the real road
// reads them.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/product_table.h"
#include "common/ui/program_road.h"
#include "files/doc_save.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class BoxTextsRoad : public RealRoad {
protected:
    void SetUp() override {
        RealRoad::SetUp();
        session.host().SetScreenRect(RECT{0, 0, 1280, 1024});  // the real road's screen
    }
    // The message boxes asked so far.
    std::vector<plat::DialogQuestion> Boxes() {
        std::vector<plat::DialogQuestion> boxes;
        for (const plat::DialogQuestion& q : session.dialogs().Questions())
            if (q.kind == plat::DialogKind::MessageBox)
                boxes.push_back(q);
        return boxes;
    }
    static std::string Product() {
        const char* product = ProductTable::Current().GetName(nullptr, 0);
        return product ? product : "";
    }
    // A line with the Lines cell.
    void Line(const Pt3D& a, const Pt3D& b) {
        ChooseLineTool(0);
        ClickOn(a, "line start");
        driver().Advance(600);
        ClickOn(b, "line end");
        driver().Advance(600).Key(VK_ESCAPE);
    }
};

TEST_F(BoxTextsRoad, TheSaveQuestionNamesTheDocumentWithoutABlankBeforeItsQuestionMark) {
    InstallLanguage();
    const std::string again = dir.file("again.zd");
    WhenStarted([&] {
        Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
        driver().OnIdle([&] { session.dialogs().ScriptSave(again); });
        driver().Menu(Cmd(129, 6));  // File > Save As
        Line(Pt3D(0, 1, 0), Pt3D(3, 1, 0));
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(std::filesystem::exists(again));
    int asked = 0;
    for (const plat::DialogQuestion& q : Boxes())
        if (q.text.rfind("Do you want to save the changes to", 0) == 0) {
            ++asked;
            EXPECT_EQ(q.text, "Do you want to save the changes to \"again.zd\"?");
            EXPECT_EQ(q.title, Product());
        }
    EXPECT_EQ(asked, 1);
}

// Two damaged documents: one cut in half (nothing of it can be read: text 3766) and one cut by
// its last byte (read in part: the box says what was left out). Both boxes have the product's
// name for caption.
TEST_F(BoxTextsRoad, ADamagedDocumentsBoxHasTheProductsNameForCaption) {
    InstallLanguage();
    const std::string whole = dir.file("whole.zd"), half = dir.file("half.zd"),
                      cut = dir.file("cut.zd");
    WhenStarted([&] {
        Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
        driver().OnIdle([&] {
            ASSERT_TRUE(FILE_SaveDocumentAs(whole, 1, 2));
            const std::string bytes = ReadFileBytes(whole);
            ASSERT_TRUE(WriteFileBytes(half, bytes.substr(0, bytes.size() / 2)));
            ASSERT_TRUE(WriteFileBytes(cut, bytes.substr(0, bytes.size() - 1)));
            session.dialogs().ScriptOpen(half);
            session.dialogs().ScriptMessageBox(IDOK);
        });
        driver().Menu(Cmd(129, 2));  // File > Open
        driver().OnIdle([&] {
            session.dialogs().ScriptOpen(cut);
            session.dialogs().ScriptMessageBox(IDOK);
        });
        driver().Menu(Cmd(129, 2));
        driver().OnIdle([&] { SetDocumentModified(true); });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
    int nothing = 0, part = 0;
    for (const plat::DialogQuestion& q : Boxes()) {
        if (q.text == "The document is damaged; nothing of it could be opened.") {
            ++nothing;
            EXPECT_EQ(q.title, Product()) << q.text;
        } else if (q.text.find("\"cut.zd\" is damaged") != std::string::npos) {
            ++part;
            EXPECT_EQ(q.title, Product()) << q.text;
        }
    }
    EXPECT_EQ(nothing, 1) << "the document cut in half";
    EXPECT_EQ(part, 1) << "the document cut by a byte";
}

// A document another program holds open (its lock taken, as the other program's open takes it):
// the notice and its question stand as two sentences, OK opens it read-only.
TEST_F(BoxTextsRoad, TheReadOnlyNoticeIsTwoSentences) {
    InstallLanguage();
    const std::string locked = dir.file("locked.zd");
    int other = -1;
    WhenStarted([&] {
        Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
        driver().OnIdle([&] { ASSERT_TRUE(FILE_SaveDocumentAs(locked, 1, 2)); });
        driver().Menu(Cmd(129, 1));  // File > New
        driver().OnIdle([&] {
            other = open(dir.file(".locked.zd.lock").c_str(), O_RDWR | O_CREAT, 0644);
            ASSERT_GE(other, 0);
            ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
            session.dialogs().ScriptOpen(locked);
            session.dialogs().ScriptMessageBox(IDOK);
        });
        driver().Menu(Cmd(129, 2));
        driver().OnIdle([&] { SetDocumentModified(true); });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
    if (other >= 0)
        close(other);
    int asked = 0;
    for (const plat::DialogQuestion& q : Boxes())
        if (q.text.rfind("This document is read-only", 0) == 0) {
            ++asked;
            EXPECT_EQ(q.text, "This document is read-only or open in another program. "
                              "Open it read-only?");
            EXPECT_EQ(q.text.find("!!"), std::string::npos);
        }
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace zdtest
