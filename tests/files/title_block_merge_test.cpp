// The title-block merge of the drawing sheet set-up: which names are plain file names of the
// layouts folder, the history bit after a read that fails or succeeds, and the text fields.
#include "files/title_block_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/win_folders.h"
#include "common/test_support.h"
#include "doc_test_support.h"
#include "drafting/aux_view_class.h"
#include "entities/text_class.h"
#include "views/view_class.h"

namespace {

TEST(TitleBlockName, OnlyAPlainFileNameOfItsFolder) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"A4 Landscape.zd", true}, {"title.v2.zd", true},  {"", false},
        {".", false},              {"..", false},          {"../A4.zd", false},
        {"sub/A4.zd", false},      {"sub\\A4.zd", false},  {"/etc/passwd", false},
        {"A4..zd", false},         {"A4\n.zd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleBlock_IsPlainName(c.name), c.plain) << "'" << c.name << "'";
}

class TitleBlockMergeTest : public zdtest::DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        WINF_SetProgramDir(dir_.file("prog/bin/"));
        FILE_SetUserRoot(dir_.file("user/"));
        FILE_SetSharedRoot(dir_.file("shared/"));
        FILE_GetFolderPath(layouts_, 1, "probe.zd");
        layouts_ = std::filesystem::path(layouts_).parent_path().string();
        std::filesystem::create_directories(layouts_);
        KeepHistoryOnRead(false);
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        FILE_SetUserRoot("");
        FILE_SetSharedRoot("");
        DocFile::TearDown();
    }
    // A title block of two texts and one prepared view, written into the layouts folder.
    void WriteTitleBlock(const std::string& name) {
        DocEntities()->Add(new TextClass(Pt3D(0, 0, 0), "Company Name"));
        DocEntities()->Add(new TextClass(Pt3D(0, 1, 0), "Company Name "));
        auto* view = new AuxViewClass();
        view->SetSubType(AUXVIEW_DRAWING);
        view->SetOwnedView(std::make_unique<ViewClass>());
        const Pt3D frame[2] = {Pt3D(1, 3, 0), Pt3D(3, 1, 0)};
        view->AssignPts(frame, 2);
        DocEntities()->Add(view);
        WriteDoc(layouts_ + "/" + name, 9);
        FILE_ClearDocument();
    }
    zdtest::TempDir dir_;
    std::string layouts_;
};

TEST_F(TitleBlockMergeTest, TheReadKeepsItsViewsAndTheHistoryBitGoesOffAgain) {
    WriteTitleBlock("Sheet.zd");
    auto* model = new TextClass(Pt3D(5, 5, 0), "Company Name");
    DocEntities()->Add(model);
    ASSERT_FALSE(ProductTable::HasFeatureBit2());
    ASSERT_EQ(TitleBlock_Merge("Sheet.zd"), TitleBlockMerge::Merged);
    EXPECT_FALSE(ProductTable::HasFeatureBit2());
    int views = 0;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        views += n->GetEnt()->IsType(QEN_DRAWINGVIEW) && !n->GetEnt()->IsDeleted(255);
    EXPECT_EQ(views, 1) << "the prepared view is not dissolved by the read";

    // Only the new texts that read the field exactly are filled; the model's own stays.
    EXPECT_EQ(TitleBlock_ReplaceFieldText(model, "Company Name", "Ourselves Ltd"), 1);
    EXPECT_STREQ(model->GetText(), "Company Name");
    std::vector<std::string> texts;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* t = dynamic_cast<TextClass*>(n->GetEnt()))
            texts.push_back(t->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"Company Name", "Ourselves Ltd", "Company Name "}));

    // A name that is no plain file name reads nothing, not even a file that is there.
    std::filesystem::copy_file(layouts_ + "/Sheet.zd", dir_.file("Outside.zd"));
    const int32_t count = DocEntities()->Count();
    EXPECT_EQ(TitleBlock_Merge("../../../Outside.zd"), TitleBlockMerge::BadName);
    EXPECT_EQ(DocEntities()->Count(), count);
}

TEST_F(TitleBlockMergeTest, AFailedReadLeavesTheDocumentAndTheBitAsTheyWere) {
    {
        std::ofstream damaged(layouts_ + "/Damaged.zd", std::ios::binary);
        damaged << "not a document at all";
    }
    for (const char* name : {"Missing.zd", "Damaged.zd"}) {
        EXPECT_EQ(TitleBlock_Merge(name), TitleBlockMerge::Failed) << name;
        EXPECT_FALSE(ProductTable::HasFeatureBit2()) << name;
        EXPECT_EQ(DocEntities()->Count(), 0) << name;
    }
    // A product that keeps its history keeps the bit on.
    KeepHistoryOnRead(true);
    EXPECT_EQ(TitleBlock_Merge("Missing.zd"), TitleBlockMerge::Failed);
    EXPECT_TRUE(ProductTable::HasFeatureBit2());
}

}  // namespace
