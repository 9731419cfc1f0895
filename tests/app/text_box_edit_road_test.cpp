// A double click on a text box with the Select tool in the running program on the headless
// host, the road that tests/app/real_text_box_edit_road.sh takes in the real program under
// Xvfb: the document holds one text box reading "old"; a double click on its corner (the
// screen point printed as "road: ...") lets the box go and edits its text in place, End and
// " new" are typed, a click elsewhere ends the editing and Ctrl+S saves: the box reads
// "old new".
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/ui/program_road.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "entities/text_class.h"
#include "files/doc_save.h"

namespace zdtest {
namespace {

using namespace w32;

// A pixel a unit or so as the document opens, the origin near the window's bottom left corner.
const Pt3D kCorner(60, 300, 0), kFarCorner(260, 220, 0);

class TextBoxEditRoad : public OpenedDocumentRoad {
protected:
    static void WriteDocument(const std::string& path) {
        Document_CreateActive();
        auto* box = new TextClass(kCorner, "");
        box->SetSubType(4);
        const Pt3D corners[2] = {kCorner, kFarCorner};
        box->AssignPts(corners, 2);
        box->SetString("old");
        DocEntities()->Add(box);
        box->Changed();
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    std::string Document() {
        if (const char* real = std::getenv("ZD_TEXT_BOX_DOC"))
            return real;
        const std::string path = dir.file("box.zd");
        WriteDocument(path);
        return path;
    }
    static std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The text of the document's one text box (empty when there is none).
    static std::string BoxText() {
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && e->Header.deleted == 0 && e->IsType(QEN_TEXT))
                return static_cast<TextClass*>(e)->GetString();
        return {};
    }
};

TEST_F(TextBoxEditRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_TEXT_BOX_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WriteDocument(out);
}

// The document the real run saved: its box reads "old new".
TEST_F(TextBoxEditRoad, REAL_TheRealRunSavedTheNewText) {
    ASSERT_NE(std::getenv("ZD_TEXT_BOX_DOC"), nullptr);
    std::string text;
    WhenStarted([&] {
        text = BoxText();
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(Document()), 0);
    EXPECT_EQ(text, "old new");
}

TEST_F(TextBoxEditRoad, ADoubleClickOnItsCornerEditsTheTextInPlace) {
    const std::string document = Document();
    std::string text;
    int selected = -1;
    bool modified = false, saved = false;
    WhenStarted([&] {
        const POINT corner = ScreenOf(kCorner), away = ScreenOf(Pt3D(400, 100, 0));
        Note("the box's corner", corner);
        Note("away from the box", away);
        const POINT c = Local(window_, corner.x, corner.y), a = Local(window_, away.x, away.y);
        driver().Move(window_, c.x - 4, c.y - 4).Advance(300);
        driver().Click(window_, c.x, c.y).Advance(100).Click(window_, c.x, c.y).Advance(600);
        driver().Key(VK_END).Type(" new").Advance(100);
        driver().Click(window_, a.x, a.y).Advance(600);
        driver().OnIdle([&] {
            selected = gSelect->GetCount();
            modified = IsDocumentModified();
        });
        driver().Key('S', ui::kCtrl).Advance(600);
        driver().OnIdle([&] {
            text = BoxText();
            saved = !IsDocumentModified();
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(text, "old new");
    EXPECT_EQ(selected, 0) << "the box is let go while its text is edited";
    EXPECT_TRUE(modified) << "the edited text is a change of the document";
    EXPECT_TRUE(saved) << "Ctrl+S saved the document";
    EXPECT_NE(FileBytes(document).find("old new"), std::string::npos)
        << "the saved document holds the new text";
}

}  // namespace
}  // namespace zdtest
