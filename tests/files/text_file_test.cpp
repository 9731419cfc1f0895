// Plain text files: the grid the reader lays the fields out in (column spacings, text height,
// keyword lines, blank fields), files that are no text, the one undo step, the open dispatcher,
// and the writer's lines for texts and named objects.
#include "model/model_test_support.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "files/doc_save.h"
#include "files/open_dispatcher.h"
#include "files/text_file.h"

namespace {

struct Placed {
    std::string text;
    double x, y, height;
};

class TextFileTest : public GeiTest {
protected:
    static std::vector<TextClass *> Texts() {
        std::vector<TextClass *> out;
        for (EntListElement *e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255))
                if (auto *t = dynamic_cast<TextClass *>(e->entity))
                    out.push_back(t);
        return out;
    }
    static std::vector<Placed> Layout() {
        std::vector<Placed> out;
        for (TextClass *t : Texts()) {
            const Pt3D &at = t->RefPts(0);
            EXPECT_EQ(at.z, 0.0);
            out.push_back({t->GetText(), at.x, at.y, t->GetHeight(nullptr, true)});
        }
        return out;
    }
    std::string Write(const std::string &name, const std::string &bytes) const {
        const std::string path = Temp().path().string() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Slurp(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace

TEST_F(TextFileTest, FieldsAreLaidOutInTheGrid) {
    const double h = 0.25, row = 1.1 * 0.25;
    const struct {
        const char *name;
        std::string file;
        std::vector<Placed> placed;
    } cases[] = {
        // Longest field 1 character: columns 0.25 * 0.75 apart; three lines counted (the final
        // line end counts one more), so the first lies two rows up.
        {"two lines", "P,Q\nR\n",
         {{"P", 0.1875, 2 * row, h}, {"Q", 0.375, 2 * row, h}, {"R", 0.1875, row, h}}},
        {"no final line end", "P,Q\r\nR", {{"P", 0.1875, row, h}, {"Q", 0.375, row, h}, {"R", 0.1875, 0, h}}},
        {"CR line ends and the longest field", "AB\rC,DDDD",
         {{"AB", 0.75, row, h}, {"C", 0.75, 0, h}, {"DDDD", 1.5, 0, h}}},
        // Spacings 1 and 2: the third field takes the last spacing again.
        {"column spacing", "ColumnSpacing,1,2\nA,B,C",
         {{"A", 1, 0, h}, {"B", 3, 0, h}, {"C", 5, 0, h}}},
        {"non-positive spacings are dropped", "ColumnSpacing,x,-1,0,2\nA,B",
         {{"A", 2, 0, h}, {"B", 4, 0, h}}},
        // Without any spacing left the whole line is one text at ten text heights.
        {"column spacing without a value", "ColumnSpacing,0\nA,B", {{"A,B", 2.5, 0, h}}},
        // The new height sizes the texts after it and their rows; the keyword itself is the
        // longest field, so the column is 0.25 * 0.75 * 10 wide.
        {"text height", "A\nTextHeight,0.5\nB\n",
         {{"A", 1.875, 3 * row, h}, {"B", 1.875, 1.1 * 0.5, 0.5}}},
        {"text height without a number", "TextHeight,big\nB", {{"B", 1.875, 0, h}}},
        // Empty fields vanish; blanks stay in the field, a field of blanks makes no text.
        {"blanks and commas", " , ,,\t,\n,,X, Y", {{"X", 0.375, 0, h}, {" Y", 0.75, 0, h}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocEntities()->Clear(true);
        TextFile_State().Reset();
        TextFile_ReadText(c.file);
        const std::vector<Placed> got = Layout();
        ASSERT_EQ(got.size(), c.placed.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.placed[i].text);
            EXPECT_NEAR(got[i].x, c.placed[i].x, 1e-12) << got[i].text;
            EXPECT_NEAR(got[i].y, c.placed[i].y, 1e-12) << got[i].text;
            EXPECT_NEAR(got[i].height, c.placed[i].height, 1e-12) << got[i].text;
        }
    }
}

TEST_F(TextFileTest, TextHeightCarriesIntoTheNextImport) {
    TextFile_ReadText("TextHeight,0.5\n");
    EXPECT_EQ(TextFile_State().textHeight, 0.5);
    DocEntities()->Clear(true);
    // The next file's column is 0.5 * 0.75 * 2 wide and its texts 0.5 high.
    TextFile_ReadText("AB");
    ASSERT_EQ(Layout().size(), 1u);
    EXPECT_NEAR(Layout()[0].x, 0.75, 1e-12);
    EXPECT_NEAR(Layout()[0].height, 0.5, 1e-12);
}

TEST_F(TextFileTest, FilesThatAreNoTextImportNothing) {
    std::string late(300, 'A');
    late[260] = '\0';
    const struct {
        const char *name;
        std::string bytes;
        bool imported;
    } cases[] = {
        {"empty", "", false},
        {"zero byte at the start", std::string("A\0B", 3), false},
        {"zero byte at byte 250", std::string(249, 'A') + std::string(1, '\0'), false},
        {"zero byte past the first 250 bytes", late, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocEntities()->Clear(true);
        MessageBox_Reset();
        const std::string path = Write("list.txt", c.bytes);
        EXPECT_EQ(TextFile_Read(FileSpec(path.c_str())), c.imported ? 1 : 0);
        EXPECT_EQ(Texts().empty(), !c.imported);
        EXPECT_EQ(MessageBox_Count(), c.imported ? 0 : 1);
        if (!c.imported) {
            EXPECT_EQ(MessageBox_LastText(), "Kind4391");
            EXPECT_EQ(MessageBox_LastTitle(), "Kind4392");
        }
    }
    MessageBox_Reset();
    const std::string missing = Temp().path().string() + "/missing.txt";
    EXPECT_EQ(TextFile_Read(FileSpec(missing.c_str())), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(TextFileTest, ImportIsOneUndoStepAndGoesThroughTheOpenDispatcher) {
    const std::string path = Write("grid.txt", "A,B\nC\n");
    ASSERT_EQ(TextFile_Read(FileSpec(path.c_str())), 1);
    ASSERT_EQ(Texts().size(), 3u);
    ASSERT_EQ(DocUndo()->CountUndo(), 1);
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Texts().empty());

    // File > Import of a text file: merged behind the document's entities in the import's step.
    DocEntities()->Clear(true);
    DocUndo()->ClearUndo();
    MessageBox_Reset();
    FileSpec spec(path.c_str());
    EXPECT_EQ(FILE_OpenOrImport(&spec, 43, kOpenModeMerge), 1);
    EXPECT_EQ(MessageBox_Count(), 0) << MessageBox_LastText();
    EXPECT_EQ(Texts().size(), 3u);
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
}

TEST_F(TextFileTest, ExportWritesTextsAndNamesOnePerLine) {
    auto *line = new LineClass(std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}}.data(), 2);
    line->SetName("Rail");
    DocEntities()->Add(line);
    auto *plain = new TextClass(Pt3D(0, 0, 0), "Hello");
    DocEntities()->Add(plain);
    auto *named = new TextClass(Pt3D(0, 1, 0), "hidden");
    named->SetName("Label");
    DocEntities()->Add(named);
    auto *unnamed = new LineClass(std::vector<Pt3D>{{0, 0, 0}, {0, 1, 0}}.data(), 2);
    DocEntities()->Add(unnamed);
    auto *gone = new TextClass(Pt3D(0, 2, 0), "Deleted");
    gone->SetDeleted(1);
    DocEntities()->Add(gone);

    char defaultName[256] = {};
    unnamed->GetName(defaultName, sizeof defaultName);
    ASSERT_NE(defaultName[0], '\0');
    EXPECT_EQ(TextFile_Text(2), std::string("Rail\nHello\nLabel\n") + defaultName + "\n");

    // The selection in pick order.
    gSelect->SelectEntity(named);
    gSelect->SelectEntity(line);
    EXPECT_EQ(TextFile_Text(3), "Label\nRail\n");

    // Through the save dispatcher, and read back as texts.
    const std::string path = Temp().path().string() + "/names.txt";
    ASSERT_TRUE(FILE_SaveDocumentAs(path, FILE_TYPE_TEXT, 2));
    EXPECT_EQ(Slurp(path), TextFile_Text(2));
    DocEntities()->Clear(true);
    gSelect->DeselectAll(0);
    TextFile_ReadText(Slurp(path));
    ASSERT_EQ(Texts().size(), 4u);
    EXPECT_EQ(std::string(Texts()[1]->GetText()), "Hello");

    // A file that cannot be made is said so and the export fails.
    MessageBox_Reset();
    EXPECT_FALSE(FILE_SaveDocumentAs(Temp().path().string() + "/no/such/names.txt",
                                     FILE_TYPE_TEXT, 2));
    EXPECT_EQ(MessageBox_Count(), 1);
}
