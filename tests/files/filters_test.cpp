// The SAT, native-document and solid-modeller filters: their option list and setting, the
// version each export writes (and the format version in force afterwards), the import frame
// with its one undo step, and the base export of the selection with its attachments.
#include "model/model_test_support.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "files/filters/document_filters.h"
#include "files/filters/import_frame.h"
#include "files/filters/sat_filter.h"
#include "files/open_dispatcher.h"
#include "files/sat_files.h"
#include "filter_fakes.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/sat/sat_body.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "renderdata/render_decal.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace zdtest {
namespace {

class FilterTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        page = std::make_unique<RecordingPage>(Temp().path().string() + "/zdDialogs.ini");
    }
    void TearDown() override {
        page.reset();
        SetFileFormatVersion(9);
        GeiTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return Temp().path().string() + "/" + name; }
    FileSpec SpecOf(const std::string& name) const { return FileSpec(PathOf(name).c_str()); }
    void Setting(const char* section, uint32_t value) {
        IniFile ini(page->file);
        ini.SetUINT32(section, "FlavorExport", value);
    }
    static SolidClass* AddBlock(double size) {
        auto* solid = new SolidClass();
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(size, size, size), &body).ok());
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        return solid;
    }
    static int SolidCount() {
        int n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt()->IsType(QEN_SOLID) && !e->GetEnt()->IsDeleted(255))
                ++n;
        return n;
    }
    // The save version in a SAT file's header line ("700 0 1 0" gives 7.0).
    std::string SatVersion(const std::string& path) const {
        const std::string bytes = ReadFileBytes(path);
        SatFile f;
        std::string err;
        if (!SatParse(bytes.data(), bytes.size(), f, err))
            return "unreadable: " + err;
        return std::to_string(f.header.version / 100) + "." + std::to_string(f.header.version / 10 % 10);
    }

    RecordingOwner owner;
    std::unique_ptr<RecordingPage> page;
};

// The version list of the SAT filter: the stored index selects its item and the export writes
// that save version; without a setting "16.0".
TEST_F(FilterTest, SatExportWritesTheChosenSaveVersion) {
    AddBlock(1);
    struct Case {
        const char* section;
        int64_t stored;  // -1: no setting
        const char* shown;
        const char* written;
    };
    const Case cases[] = {{"*.SAT", -1, "16.0", "16.0"}, {"3D", 11, "10.0", "10.0"},
                          {"Cosmos", 9, "7.0", "7.0"}, {"CADKEY", 6, "4.0", "4.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        if (c.stored >= 0)
            Setting(c.section, static_cast<uint32_t>(c.stored));
        qenSATFilterC filter(&owner, page.get(), c.section);
        page->made.clear();
        EXPECT_EQ(filter.BuildOptionControls(0), 1);
        EXPECT_EQ(page->SelectedText(), c.shown);
        ASSERT_NE(page->Find("dropdown"), nullptr);
        EXPECT_EQ(page->Find("dropdown")->items.size(), 15u);
        EXPECT_TRUE(page->Find("dropdown")->shown);
        filter.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
        ASSERT_EQ(filter.Export(SpecOf("out.sat")), 1);
        EXPECT_EQ(SatVersion(PathOf("out.sat")), c.written);
    }
    // OK reads the list back and the setting keeps it.
    qenSATFilterC filter(&owner, page.get(), "Form/Z");
    page->made.clear();
    filter.BuildOptionControls(0);
    page->Select(2, 12);
    filter.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    filter.SaveSettings();
    EXPECT_EQ(IniFile(page->file).GetUINT32("Form/Z", "FlavorExport", 0), 12u);
    // A stored index outside the list selects nothing and writes the version of the format in
    // force (7.0 for the current one).
    Setting("Microstation", 40);
    qenSATFilterC outside(&owner, page.get(), "Microstation");
    page->made.clear();
    outside.BuildOptionControls(0);
    EXPECT_EQ(page->SelectedText(), "");
    ASSERT_EQ(outside.Export(SpecOf("outside.sat")), 1);
    EXPECT_EQ(SatVersion(PathOf("outside.sat")), "7.0");
}

// The save versions the SAT writer does not follow are refused before any file is made, and a
// file of that name stays as it was.
TEST_F(FilterTest, SatVersionsBelowFourAreRefusedWithoutAFile) {
    AddBlock(1);
    ASSERT_TRUE(WriteFileBytes(PathOf("kept.sat"), "user data"));
    qenSATFilterC filter(&owner, page.get(), "*.SAT");  // options never built: index 0, "1.5"
    for (uint32_t index : {0u, 3u, 5u}) {
        filter.flavour.index = index;
        MSGBOX_Reset();
        EXPECT_EQ(filter.Export(SpecOf("new.sat")), 0);
        EXPECT_FALSE(std::filesystem::exists(PathOf("new.sat")));
        EXPECT_EQ(filter.Export(SpecOf("kept.sat")), 0);
        EXPECT_EQ(ReadFileBytes(PathOf("kept.sat")), "user data");
        ASSERT_EQ(MSGBOX_Questions().size(), 2u);
        EXPECT_NE(MSGBOX_Questions()[0].text.find("4.0 or later"), std::string::npos);
    }
}

// Options asked for the import direction make no control and leave the settings alone.
TEST_F(FilterTest, ImportDirectionHasNoOptionsAndTouchesNoSettings) {
    qenSATFilterC sat(&owner, page.get(), "*.SAT");
    qenTrevanFilterC native(&owner, page.get(), "*.TV");
    qenDSFilterC ds(&owner, page.get(), "*.DS");
    for (qenFileFilterC* f : std::initializer_list<qenFileFilterC*>{&sat, &native, &ds}) {
        EXPECT_EQ(f->BuildOptionControls(1), 0);
        f->OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
        f->SaveSettings();
    }
    EXPECT_TRUE(page->made.empty());
    EXPECT_FALSE(std::filesystem::exists(page->file));
    // Without an owner a filter shows nothing in either direction.
    qenSATFilterC alone(nullptr, page.get(), "*.SAT");
    EXPECT_EQ(alone.BuildOptionControls(0), 0);
    EXPECT_TRUE(page->made.empty());
}

// The SAT import merges the file as one undo step titled after the file and answers the
// reader's result; a file that is no SAT answers 0 and adds nothing.
TEST_F(FilterTest, SatImportMergesInOneUndoStepAndPassesTheReadersResult) {
    AddBlock(1);
    AddBlock(2);
    qenSATFilterC filter(&owner, page.get(), "*.SAT");
    filter.flavour.index = 9;
    ASSERT_EQ(filter.Export(SpecOf("two_blocks_long.sat")), 1);
    AddBlock(3);  // already in the document
    filter.mergeOrSelection = 1;
    const FileSpec spec = SpecOf("two_blocks_long.sat");
    EXPECT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(SolidCount(), 5);
    ASSERT_NE(DocUndo()->TopUndoCmd(), nullptr);
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, "Kind770 two_block");
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(SolidCount(), 3) << "one undo takes back both imported solids";

    ASSERT_TRUE(WriteFileBytes(PathOf("broken.sat"), "this is no SAT file\n"));
    const FileSpec broken = SpecOf("broken.sat");
    GEI_SetErrorReporting(0);
    EXPECT_EQ(filter.Import(&broken), 0);
    EXPECT_EQ(SolidCount(), 3);
    // Without a file the question is asked; none is installed here, so nothing is imported.
    EXPECT_EQ(filter.Import(nullptr), 0);
}

TEST(MergeUndoTitle, TextBlankAndTenCharactersAtMostSeventeen) {
    IString* before = gIString;
    IString strings;
    LoadTestStrings(&strings);
    gIString = &strings;
    EXPECT_EQ(FILTER_MergeUndoTitle("a.sat"), "Kind770 a.sat");
    EXPECT_EQ(FILTER_MergeUndoTitle("longfilename.sat"), "Kind770 longfilen");
    EXPECT_EQ(FILTER_MergeUndoTitle(""), "Kind770 ");
    gIString = before;
}

// The native-document filter writes the format version of the chosen release and puts the one
// in force back; the solid-modeller filter the same with its releases.
TEST_F(FilterTest, DocumentFiltersWriteTheChosenFormatAndPutTheVersionBack) {
    AddBlock(1);
    // The header's version text, and the marker (older formats start "KESTRAMO").
    auto header = [](const std::string& path) {
        const std::string bytes = ReadFileBytes(path);
        if (bytes.size() < 134)
            return std::string("short");
        return bytes.substr(0, 8) + " " + std::string(bytes.c_str() + 15);
    };
    struct Case {
        bool solidModeller;
        const char* section;
        int64_t stored;
        const char* shown;
        const char* written;
    };
    const Case cases[] = {
        {false, "*.TV", -1, "v8", "Modeling 8.24"},   {false, "Trevan", 4, "v4", "KESTRAMO 3.77"},
        {false, "T6", 2, "v6", "KESTRAMO 4.36"},      {false, "T5", 3, "v5", "KESTRAMO 4.36"},
        {false, "T7", 7, "", "Modeling 8.24"},        {true, "*.DS", -1, "DS 2000 SP1", "KESTRAMO 3.31"},
        {true, "Dorrin Solids", 4, "DS 98", "KESTRAMO 8.24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        if (c.stored >= 0)
            Setting(c.section, static_cast<uint32_t>(c.stored));
        std::unique_ptr<qenFileFilterC> f;
        if (c.solidModeller)
            f = std::make_unique<qenDSFilterC>(&owner, page.get(), c.section);
        else
            f = std::make_unique<qenTrevanFilterC>(&owner, page.get(), c.section);
        page->made.clear();
        EXPECT_EQ(f->BuildOptionControls(0), 1);
        EXPECT_EQ(page->SelectedText(), c.shown);
        f->OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
        SetFileFormatVersion(9);
        ASSERT_EQ(f->Export(SpecOf("out.doc")), 1);
        EXPECT_EQ(header(PathOf("out.doc")), c.written);
        EXPECT_EQ(GetFileFormatVersion(), 9);
    }
    EXPECT_EQ(qenTrevanFilterC(&owner, page.get(), "x").Extension(), "zd");
    EXPECT_EQ(qenDSFilterC(&owner, page.get(), "x").Extension(), "ds");
    // The next plain save writes the current version again.
    ASSERT_TRUE(FILE_SaveDocumentAs(PathOf("plain.zd"), FILE_TYPE_NATIVE, FILE_SAVE_AS));
    EXPECT_EQ(header(PathOf("plain.zd")), "Modeling 8.24");
    // The version in force before an export is the one after it, a failed export too.
    qenDSFilterC ds(&owner, page.get(), "*.DS");
    SetFileFormatVersion(8);
    EXPECT_EQ(ds.Export(FileSpec((Temp().path().string() + "/missing/dir/x.ds").c_str())), 0);
    EXPECT_EQ(GetFileFormatVersion(), 8);
    EXPECT_EQ(ds.Export(SpecOf("ok.ds")), 1);
    EXPECT_EQ(GetFileFormatVersion(), 8);
}

// The base export of the selection writes the highlighted entities with the render properties
// and decals of selected surfaces, and every highlight is as it was afterwards.
TEST_F(FilterTest, BaseExportOfTheSelectionCarriesAttachmentsAndRestoresHighlights) {
    SolidClass* chosen = AddBlock(1);
    SolidClass* other = AddBlock(2);
    auto* surface = new ASurfClass();
    BodyData* sheet = nullptr;
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(5, 5, 5), Pt3D(6, 6, 6), &raw).ok());
    const BodyPtr block(raw);
    ASSERT_TRUE(KernelSheetFromFace(block.get(), 1, &sheet).ok());
    GEI_SetEntity(surface, sheet, 1);
    DocEntities()->Add(surface);
    auto* decal = new qenRenderDecal();
    DocEntities()->Add(decal);
    LinkMgr::AddLink(surface, decal, 99, 0, 0);
    chosen->Header.highlight = 1;
    surface->Header.highlight = 1;

    qenFileFilterC filter(&owner, nullptr, FILE_TYPE_NATIVE, "*.TV", "zd", 1, 1, 0);
    filter.mergeOrSelection = 1;
    ASSERT_EQ(filter.Export(SpecOf("part.zd")), 1);
    EXPECT_EQ(chosen->Header.highlight, 1);
    EXPECT_EQ(surface->Header.highlight, 1);
    EXPECT_EQ(other->Header.highlight, 0);
    EXPECT_EQ(decal->Header.highlight, 0);

    // Read back into an empty document: the chosen solid (not the other one), the surface and
    // its decal.
    FILE_ClearDocument();
    ASSERT_TRUE(FILE_OpenDocument(PathOf("part.zd"), false));
    int solids = 0, surfaces = 0, decals = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
        solids += e->GetEnt()->IsType(QEN_SOLID) ? 1 : 0;
        surfaces += e->GetEnt()->IsType(QEN_ASURFACE) ? 1 : 0;
        decals += dynamic_cast<qenRenderDecal*>(e->GetEnt()) ? 1 : 0;
    }
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(surfaces, 1);
    EXPECT_EQ(decals, 1);
}

// The save dispatcher: RAW facets of the marked bodies, CATIA V4 and types without a writer
// said so and nothing written.
TEST_F(FilterTest, SaveDispatcherByFileType) {
    AddBlock(1);
    qenFileFilterC raw(&owner, nullptr, FILE_TYPE_RAW_FACETS, "*.RAW", "raw", 0, 1, 1);
    ASSERT_EQ(raw.Export(SpecOf("out.raw")), 1);
    const std::string text = ReadFileBytes(PathOf("out.raw"));
    EXPECT_FALSE(text.empty());
    struct Case {
        int16_t type;
        const char* said;
    };
    for (const Case& c : {Case{FILE_TYPE_CATIA, "CATIA V4 files cannot be written"},
                          Case{18, "cannot be written"}}) {
        MSGBOX_Reset();
        EXPECT_FALSE(FILE_SaveDocumentAs(PathOf("x.out"), c.type, -1));
        EXPECT_FALSE(std::filesystem::exists(PathOf("x.out")));
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_NE(MSGBOX_Questions()[0].text.find(c.said), std::string::npos);
    }
    // A CATIA V4 file is not read either: said once, the document unchanged.
    ASSERT_TRUE(WriteFileBytes(PathOf("part.model"), "CATIA"));
    FileSpec spec = SpecOf("part.model");
    MSGBOX_Reset();
    EXPECT_EQ(FILE_OpenOrImport(&spec, FILE_TYPE_CATIA, kOpenModeMerge), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("CATIA V4 files cannot be read"), std::string::npos);
    EXPECT_EQ(SolidCount(), 1);
}

}  // namespace
}  // namespace zdtest
