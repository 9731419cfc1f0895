// The Illustrator filter: its three import options on the import page (none on the export
// page), their settings per list entry, the import through the reader with those options and
// one undo step for a merge, the reader's and the writer's answers, and the save and open
// dispatchers' Illustrator rows.
#include "model/model_test_support.h"

#include <string>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/ai_export.h"
#include "files/doc_save.h"
#include "files/filters/ai_filter.h"
#include "files/open_dispatcher.h"
#include "filter_fakes.h"

namespace zdtest {
namespace {

constexpr const char* kFilledPath =
    "%%EndSetup\r\n 0 0 m\r\n 72 0 L\r\n 72 72 L\r\nf\r\n 0 0 m\r\n 72 0 L\r\n 72 72 L\r\nS\r\n";

class AiFilterTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        page = std::make_unique<RecordingPage>(Temp().path().string() + "/zdDialogs.ini");
    }
    void TearDown() override {
        page.reset();
        GeiTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return Temp().path().string() + "/" + name; }
    static int Count(int32_t type) {
        int n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            n += e->GetEnt()->IsType(type) && !e->GetEnt()->IsDeleted(255) ? 1 : 0;
        return n;
    }
    RecordingOwner owner;
    std::unique_ptr<RecordingPage> page;
};

TEST_F(AiFilterTest, ImportPageShowsThreeCheckedBoxesAndExportPageNothing) {
    qenAIFilterC filter(&owner, page.get(), "*.AI");
    EXPECT_EQ(filter.BuildOptionControls(0), 0);
    EXPECT_TRUE(page->made.empty());
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    ASSERT_EQ(page->made.size(), 3u);
    for (const int32_t id : {3201, 3202, 3203}) {
        ASSERT_NE(page->ById(id), nullptr) << id;
        EXPECT_TRUE(page->ById(id)->shown);
        EXPECT_TRUE(page->ById(id)->checked) << "on by default";
    }
    EXPECT_EQ(filter.HideOptionControls(), 1);
    EXPECT_FALSE(page->ById(3202)->shown);
    // Built once: a second build shows the same boxes.
    EXPECT_EQ(filter.BuildOptionControls(1), 1);
    EXPECT_EQ(page->made.size(), 3u);
}

TEST_F(AiFilterTest, OptionsAreReadOnOkAndKeptPerListEntry) {
    qenAIFilterC byFormat(&owner, page.get(), "*.AI");
    qenAIFilterC byApplication(&owner, page.get(), "Adobe Illustrator 8");
    ASSERT_EQ(byFormat.BuildOptionControls(1), 1);
    page->SetChecked(byFormat.Box(3201), false);
    page->SetChecked(byFormat.Box(3203), false);
    byFormat.OnOptionEvent(99, 1280);  // Cancel changes nothing
    EXPECT_TRUE(byFormat.Options().groupCurveSegs);
    byFormat.OnOptionEvent(98, 1280);
    EXPECT_FALSE(byFormat.Options().groupCurveSegs);
    EXPECT_TRUE(byFormat.Options().createPolyFromFills);
    EXPECT_FALSE(byFormat.Options().keepBezier);
    byFormat.SaveSettings();
    const IniFile ini(page->file, false);
    EXPECT_FALSE(ini.GetBOOL("*.AI", "GroupCurveSegs", true));
    EXPECT_TRUE(ini.GetBOOL("*.AI", "CreatePolyFromFills", false));
    // The other entry reads its own section, where nothing is stored yet.
    RecordingPage other(page->file);
    qenAIFilterC again(&owner, &other, "Adobe Illustrator 8");
    ASSERT_EQ(again.BuildOptionControls(1), 1);
    EXPECT_TRUE(other.ById(3201)->checked);
    RecordingPage same(page->file);
    qenAIFilterC reread(&owner, &same, "*.AI");
    ASSERT_EQ(reread.BuildOptionControls(1), 1);
    EXPECT_FALSE(same.ById(3201)->checked);
    EXPECT_TRUE(same.ById(3202)->checked);
    EXPECT_FALSE(same.ById(3203)->checked);
    (void)byApplication;
}

TEST_F(AiFilterTest, ImportUsesTheOptionsAndAMergeIsOneUndoStep) {
    ASSERT_TRUE(WriteFileBytes(PathOf("paths.ai"), kFilledPath));
    auto* before = new LineClass(Pt3D(5, 5, 0), Pt3D(6, 6, 0));
    DocEntities()->Add(before);
    qenAIFilterC filter(&owner, page.get(), "*.AI");
    AiImportOptions loose;
    loose.groupCurveSegs = loose.createPolyFromFills = loose.keepBezier = false;
    filter.SetOptions(loose);
    filter.mergeOrSelection = 1;
    const FileSpec spec(PathOf("paths.ai").c_str());
    EXPECT_EQ(filter.Import(&spec), 1);
    // Every piece a curve of its own: 2 + 2 lines, no polygon and no group.
    EXPECT_EQ(Count(QEN_LINE), 5);
    EXPECT_EQ(Count(QEN_POLYGON), 0);
    EXPECT_EQ(Count(QEN_GROUP), 0);
    ASSERT_NE(DocUndo()->TopUndoCmd(), nullptr);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(Count(QEN_LINE), 1) << "one undo takes back what the import added, and only that";
    EXPECT_FALSE(before->IsDeleted(255));

    // With the options on: the filled path is a polygon, the stroked one a group.
    filter.SetOptions(AiImportOptions{});
    EXPECT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(Count(QEN_POLYGON), 1);
    EXPECT_EQ(Count(QEN_GROUP), 1);

    // The reader's answer is the filter's: a file that cannot be opened answers 0.
    const FileSpec missing(PathOf("missing.ai").c_str());
    EXPECT_EQ(filter.Import(&missing), 0);
    EXPECT_EQ(filter.Import(nullptr), 0) << "no file chosen";
}

TEST_F(AiFilterTest, ExportGoesThroughTheSaveDispatcherAndTheOpenDispatcherReadsIt) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    qenAIFilterC filter(&owner, page.get(), "*.AI");
    const std::string path = PathOf("out.ai");
    ASSERT_EQ(filter.Export(FileSpec(path.c_str())), 1);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n", 0), 0u);
    EXPECT_NE(bytes.find(" L\r\nS\r\n"), std::string::npos);
    // The writer's failure is the filter's.
    EXPECT_EQ(filter.Export(FileSpec(PathOf("no/such/out.ai").c_str())), 0);

    DocEntities()->Clear(true);
    FileSpec spec(path.c_str());
    EXPECT_EQ(FILE_GetKindHandler(32), 6);
    EXPECT_EQ(FILE_OpenOrImport(&spec, 32, kOpenModeMerge), 1);
    EXPECT_EQ(Count(QEN_LINE), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty()) << "no \"not available\" box";
}

}  // namespace
}  // namespace zdtest
