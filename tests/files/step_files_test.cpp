// STEP files and the document: the reader's converters and progress, the writer's collectors,
// header and units, and the STEP filter's option, undo step and answers. Files are checked by
// reading them back through OCCT's translator (the kernel's exchange) and the reader is fed
// files the kernel wrote.
#include "model/model_test_support.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "common/recording_progress.h"
#include "common/scripted_alerts.h"
#include "curves/point_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "drafting/poly_class.h"
#include "facets/facet_cache.h"
#include "files/doc_writer.h"
#include "files/file_progress.h"
#include "files/filters/filter_lists.h"
#include "files/filters/import_frame.h"
#include "filter_fakes.h"
#include "files/filters/step_filter.h"
#include "files/open_events.h"
#include "files/import_helpers.h"
#include "files/sat_files.h"
#include "files/step_files.h"
#include "files/stl_files.h"
#include "kernel/ops/body_heal.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_errors.h"
#include "kernel/exchange/exchange_step.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_body.h"
#include "kernel/mesh/kernel_facets.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "model/gei_queries.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The open-file question of the filter tests: answers the chosen file, or cancels.
class ScriptedQuestion : public FilterFileQuestion {
public:
    ScriptedQuestion() { before_ = FILTER_InstallFileQuestion(this); }
    ~ScriptedQuestion() override { FILTER_InstallFileQuestion(before_); }
    bool AskOpenFile(FileSpec* spec, int16_t typeId) override {
        askedType = typeId;
        if (chosen.empty())
            return false;
        spec->SetFullPath(chosen.c_str());
        return true;
    }
    int16_t askedType = 0;
    std::string chosen;

private:
    FilterFileQuestion* before_ = nullptr;
};

class StepFilesTest : public GeiTest {
protected:
    std::string PathOf(const char* name) const { return Temp().path().string() + "/" + name; }
    static std::string TempLog(const char* name) {
        std::string path;
        FILE_GetTempFilePath(path, name);
        return path;
    }

    // A STEP file of the items, written by the kernel (the caller keeps the bodies).
    std::string WriteItems(const char* name, const std::vector<ExchangeItem>& items) {
        const std::string path = PathOf(name);
        const KernelResult r = StepWriteFile(path, std::string(), items, StepHeaderValues());
        EXPECT_TRUE(r.ok()) << r.Message();
        return path;
    }
    std::string BlocksFile(const char* name, int count) {
        std::vector<BodyPtr> blocks;
        std::vector<ExchangeItem> items;
        for (int i = 0; i < count; ++i) {
            blocks.push_back(Block(2.0 * i, 0, 0, 2.0 * i + 1, 1, 1));
            ExchangeItem item;
            item.body = blocks.back().get();
            items.push_back(item);
        }
        return WriteItems(name, items);
    }
    static std::vector<EntData*> Entities() {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255))
                out.push_back(e->entity);
        return out;
    }
    static double Volume(EntData* entity) {
        double v = 0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(entity), &v), 1);
        return v;
    }
    static std::string NameOf(EntData* entity) {
        char buffer[128] = {};
        entity->GetName(buffer, sizeof buffer);
        return buffer;
    }
    static std::string LayerOf(EntData* entity) {
        char buffer[128] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, entity, buffer, sizeof buffer);
        return buffer;
    }
    static EntData* AddSolid(BodyPtr body) {
        EXPECT_EQ(GEI_BuildSolidFromBody(body.release()), 1);
        return DocEntities()->GetLastEnt();
    }
    // What the kernel reads back from a written file.
    static std::vector<ExchangeItem> ReadBack(const std::string& path) {
        std::vector<ExchangeItem> items;
        const KernelResult r = StepReadFile(path, std::string(), &items, nullptr);
        EXPECT_TRUE(r.ok()) << r.Message();
        return items;
    }
    static int CountKind(const std::vector<ExchangeItem>& items, ExchangeKind kind) {
        int n = 0;
        for (const ExchangeItem& item : items)
            n += item.kind == kind;
        return n;
    }
};

// The window (in a shaded mode), installed while it lives: the import facets its solids then;
// without a window they are faceted when first asked.
struct ShadedDisplay : OpenEvents {
    ShadedDisplay() : before(OpenEvts_Install(this)) {}
    ~ShadedDisplay() override { OpenEvts_Install(before); }
    bool ShowsFacets() const override { return true; }
    bool HasWindow() const override { return true; }
    OpenEvents* before;
};

// What a solid's facets come to: faces, triangles, vertices and the sum of every vertex's
// coordinates (nothing for another entity or a solid without facets).
struct Facets {
    int32_t faces = 0, triangles = 0, vertices = 0;
    double sum = 0.0;
};
Facets facetsOf(EntData* e) {
    Facets f;
    auto* solid = dynamic_cast<SolidClass*>(e);
    if (!solid || !solid->FaceList)
        return f;
    f.faces = solid->FaceList->GetFaceCount();
    for (int32_t i = 0; i < f.faces; ++i) {
        const FaceRecord* r = solid->FaceList->GetRecordAt(i);
        if (!r)
            continue;
        f.triangles += r->FacetCount();
        f.vertices += r->VertexCount();
        for (int32_t v = 0; v < r->VertexCount(); ++v)
            f.sum += r->Vertices()[v].x + r->Vertices()[v].y + r->Vertices()[v].z;
    }
    return f;
}

// The solid's facets, made afresh, are the ones it has: the same faces, triangles, vertices and
// coordinates. It keeps the fresh ones.
void ExpectFacetsOfAFreshFaceting(SolidClass* solid) {
    const Facets had = facetsOf(solid);
    EXPECT_GT(had.triangles, 0);
    KernelDeleteFacets(GEI_GetEntity(solid));
    solid->Tessellate(1, 0, 0);
    const Facets fresh = facetsOf(solid);
    EXPECT_EQ(had.faces, fresh.faces);
    EXPECT_EQ(had.triangles, fresh.triangles);
    EXPECT_EQ(had.vertices, fresh.vertices);
    EXPECT_DOUBLE_EQ(had.sum, fresh.sum);
}

} // namespace

// ---- reader ---------------------------------------------------------------------------------

TEST_F(StepFilesTest, ARejectedFileIsOneMessageAndNothingImported) {
    const std::string path = PathOf("broken.stp");
    std::ofstream(path) << "ISO-10303-21;\nHEADER;\nthis is no header\n";
    ImpResult r = 0;
    EntData* keep = nullptr;
    ImpCreatePoint(&r, Pt3D(1, 1, 1), &keep);
    DocEntities()->Add(keep);
    std::filesystem::remove(TempLog("STEPRead.LOG"));
    MessageBox_Reset();
    EXPECT_EQ(StepRead(FileSpec(path.c_str()), nullptr), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(TempLog("STEPRead.LOG")));
}

// The items converted and then the solids meshed advance one counted progress (text 822) of
// both together, up to its total, never going back.
TEST_F(StepFilesTest, ProgressCountsTheItemsAndTheMeshing) {
    const struct {
        int items;
        int total;
    } cases[] = {
        {3, 6},
        {25, 50},
    };
    for (const bool shaded : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(shaded);
        std::unique_ptr<ShadedDisplay> display(shaded ? new ShadedDisplay : nullptr);
        DocEntities()->Clear(true);
        const std::string path = BlocksFile("many.stp", c.items);
        zdtest::RecordingProgress progress;
        ASSERT_EQ(StepRead(FileSpec(path.c_str()), nullptr), 1);
        std::vector<int> counts;
        const std::string text = FILE_MessageText(822);
        for (const std::string& s : progress.shown) {
            if (s.rfind(text + " ", 0) != 0)
                continue;
            const std::string shown = s.substr(text.size() + 1);
            const size_t slash = shown.find('/');
            ASSERT_NE(slash, std::string::npos) << shown;
            EXPECT_EQ(std::stoi(shown.substr(slash + 1)), c.total) << shown;
            counts.push_back(std::stoi(shown.substr(0, slash)));
        }
        ASSERT_GT(static_cast<int>(counts.size()), c.items) << c.items;
        EXPECT_EQ(counts.front(), 1);
        EXPECT_EQ(counts.back(), c.total);
        for (size_t i = 1; i < counts.size(); ++i)
            EXPECT_GT(counts[i], counts[i - 1]) << c.items << " at " << i;
        EXPECT_GE(progress.ends, 1);
        // The translator's own phase showed before the items.
        EXPECT_EQ(progress.shown.front().rfind(FILE_MessageText(3997), 0), 0u);
    }
}

TEST_F(StepFilesTest, ClosedBodiesBecomeSolidsWithOrWithoutRepair) {
    for (const int16_t repair : {0, 1}) {
        BodyPtr block = Block(0, 0, 0, 1, 2, 3);
        ExchangeItem item;
        item.body = block.get();
        const std::string path = WriteItems("solid.stp", {item});
        BodyData* body = ReadBack(path)[0].body;  // owned by the converter below
        EntData* made = StepImportBody(body, repair);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->IsType(0), QEN_SOLID);
        EXPECT_EQ(made->IsSubType(255), 16);
        EXPECT_EQ(made->Header.displayQuality, 0);
        // A body that passes the check is used as read.
        EXPECT_EQ(GEI_GetEntity(made), body) << repair;
        EXPECT_NEAR(Volume(made), 6.0, 1e-9);
    }
}

TEST_F(StepFilesTest, FacesEdgesAndVerticesTakeTheirOwnPaths) {
    BodyData* sheet = nullptr;
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    BodyPtr sheetOwner(sheet);
    BodyData* edge = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(square, 2, false, &edge).ok());
    BodyPtr edgeOwner(edge);
    BodyData* vertex = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(3, 4, 5), &vertex).ok());
    BodyPtr vertexOwner(vertex);
    std::vector<ExchangeItem> items(3);
    items[0].body = sheet;
    items[1].body = edge;
    items[2].body = vertex;
    const std::string path = WriteItems("kinds.stp", items);
    ASSERT_EQ(StepRead(FileSpec(path.c_str()), nullptr), 1);
    std::map<int32_t, EntData*> byType;
    for (EntData* e : Entities())
        byType[e->GetCategory() == ENT_CATEGORY_CURVE ? -1 : e->IsType(0)] = e;
    ASSERT_EQ(Entities().size(), 3u);
    ASSERT_TRUE(byType.count(QEN_ASURFACE));
    EXPECT_EQ(byType[QEN_ASURFACE]->IsSubType(255), 225);
    EXPECT_EQ(KernelCount(GEI_GetEntity(byType[QEN_ASURFACE]), KernelKind::Face), 1);
    EXPECT_TRUE(byType.count(-1));  // the edge as a curve
    ASSERT_TRUE(byType.count(QEN_POINT));
    Pt3D p;
    byType[QEN_POINT]->GetPts(&p, 0);
    EXPECT_NEAR(p.x, 3, 1e-9);
    EXPECT_NEAR(p.y, 4, 1e-9);
    EXPECT_NEAR(p.z, 5, 1e-9);
}

TEST_F(StepFilesTest, NamesColoursAndLayersOfAnotherProgramsFile) {
    ASSERT_EQ(StepRead(FileSpec(zdtest::FixturePath("step/red_bracket_ap214.stp").c_str()), nullptr), 1);
    ASSERT_EQ(Entities().size(), 1u);
    EntData* bracket = Entities()[0];
    EXPECT_EQ(NameOf(bracket), "Bracket");
    EXPECT_EQ(LayerOf(bracket), "Frame");
    const RGB8 pen = bracket->Header.lineStyle.color;
    EXPECT_EQ(pen.red, 255);
    EXPECT_EQ(pen.green, 0);
    EXPECT_EQ(pen.blue, 0);
    EXPECT_NEAR(Volume(bracket), 6.0, 1e-9);  // 25.4 x 50.8 x 76.2 mm
}

// ---- writer ---------------------------------------------------------------------------------

TEST_F(StepFilesTest, UnitsAndTheDocumentStayAsTheyWere) {
    EntData* block = AddSolid(Block(1, 0, 0, 2, 2, 3));
    BodyData* body = GEI_GetEntity(block);
    EntData* line = nullptr;
    ImpResult r = 0;
    ImpCreateLine(&r, Pt3D(0, 0, 0), Pt3D(4, 0, 0), &line);
    DocEntities()->Add(line);
    const std::string path = PathOf("units.stp");
    for (int twice = 0; twice < 2; ++twice) {
        MarkEntitiesForWrite(2, 1);
        ASSERT_EQ(StepWrite(FileSpec(path.c_str()), 2, nullptr), 1);
        MarkEntitiesForWrite(2, 0);
    }
    EXPECT_EQ(GEI_GetEntity(block), body);
    EXPECT_NEAR(Volume(block), 6.0, 1e-9);
    Pt3D a, b;
    line->GetPts(&a, 0);
    line->GetPts(&b, 1);
    EXPECT_NEAR(b.x, 4.0, 1e-12);
    EXPECT_EQ(Entities().size(), 2u);
    const std::string text = Slurp(path);
    EXPECT_NE(text.find("SI_UNIT(.MILLI.,.METRE.)"), std::string::npos);
    EXPECT_NE(text.find("101.6"), std::string::npos);  // the line's end, 4 in

    std::vector<ExchangeItem> items = ReadBack(path);
    EXPECT_EQ(CountKind(items, ExchangeKind::Body), 1);
    EXPECT_EQ(CountKind(items, ExchangeKind::Edge), 1);
    ExchangeItems_Free(items);
}

TEST_F(StepFilesTest, WhatEachKindWrites) {
    // A polygon of 4 outline points: 3 sides, no closing one.
    const Pt3D outline[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    auto* polygon = new PolyClass(outline, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    DocEntities()->Add(polygon);
    // Points of subtype 0 are written, others not.
    ImpResult r = 0;
    EntData* point = nullptr;
    ImpCreatePoint(&r, Pt3D(7, 8, 9), &point);
    DocEntities()->Add(point);
    EntData* marker = nullptr;
    ImpCreatePoint(&r, Pt3D(-7, 8, 9), &marker);
    marker->SetSubType(3);
    DocEntities()->Add(marker);
    const size_t before = Entities().size();
    const std::string path = PathOf("kinds.stp");
    MarkEntitiesForWrite(2, 1);
    ASSERT_EQ(StepWrite(FileSpec(path.c_str()), 2, nullptr), 1);
    MarkEntitiesForWrite(2, 0);
    EXPECT_EQ(Entities().size(), before);  // no temporary entities
    std::vector<ExchangeItem> items = ReadBack(path);
    EXPECT_EQ(CountKind(items, ExchangeKind::Edge), 3);
    ASSERT_EQ(CountKind(items, ExchangeKind::Vertex), 1);
    ExchangeItems_Free(items);
}

TEST_F(StepFilesTest, GroupMembersOnHiddenLayersAreWrittenDeletedOnesNot) {
    ImpResult r = 0;
    ImpGetLayer(&r, "Hidden", 0, 0);
    EntData* solid = AddSolid(Block(0, 0, 0, 1, 1, 1));
    EntData* line = nullptr;
    ImpCreateLine(&r, Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line);
    DocEntities()->Add(line);
    EntData* gone = nullptr;
    ImpCreateLine(&r, Pt3D(0, 5, 0), Pt3D(1, 5, 0), &gone);
    DocEntities()->Add(gone);
    EntData* group = nullptr;
    ImpCreateGroup(&r, "Parts", &group);
    DocEntities()->Add(group);
    for (EntData* member : {solid, line, gone}) {
        ImpSetLayer(&r, member, "Hidden");
        ImpAddToGroup(&r, member, group);
    }
    gone->Header.deleted = 2;
    const std::string path = PathOf("group.stp");
    MarkEntitiesForWrite(2, 1);
    ASSERT_EQ(StepWrite(FileSpec(path.c_str()), 2, nullptr), 1);
    MarkEntitiesForWrite(2, 0);
    std::vector<ExchangeItem> items = ReadBack(path);
    EXPECT_EQ(CountKind(items, ExchangeKind::Body), 1);
    EXPECT_EQ(CountKind(items, ExchangeKind::Edge), 1);
    for (const ExchangeItem& item : items)
        EXPECT_EQ(item.layer, "Hidden");
    ExchangeItems_Free(items);
}

TEST_F(StepFilesTest, SelectionModeWithNothingSelectedWritesAnEmptyModel) {
    AddSolid(Block(0, 0, 0, 1, 1, 1));
    for (EntData* e : Entities())
        e->Header.highlight = 0;
    const std::string path = PathOf("empty.stp");
    MarkEntitiesForWrite(3, 1);
    ASSERT_EQ(StepWrite(FileSpec(path.c_str()), 3, nullptr), 1);
    MarkEntitiesForWrite(3, 0);
    const std::string text = Slurp(path);
    EXPECT_NE(text.find("DATA;\nENDSEC;"), std::string::npos) << text;
    std::vector<ExchangeItem> items;
    EXPECT_FALSE(StepReadFile(path, std::string(), &items, nullptr).ok());  // nothing to transfer
}

TEST_F(StepFilesTest, HeaderNamesTheFileAndTheStoresUser) {
    ASSERT_NE(gPrefsStore, nullptr);
    gPrefsStore->userName = "Ada Example";
    gPrefsStore->userCompany = "Example Works";
    const StepHeaderValues h = StepHeaderFor("part.stp");
    EXPECT_EQ(h.author, "Ada Example");
    EXPECT_EQ(h.organization, "Example Works");
    EXPECT_EQ(h.implementationLevel, "Build 824");
    const std::string path = PathOf("named.stp");
    ASSERT_EQ(StepWrite(FileSpec(path.c_str()), 2, nullptr), 1);  // an empty document
    const std::string text = Slurp(path);
    EXPECT_NE(text.find("FILE_NAME('named.stp'"), std::string::npos) << text;
    EXPECT_EQ(text.find(Temp().path().string()), std::string::npos);  // no folder
    EXPECT_NE(text.find("Ada Example"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(TempLog("STEPWrite.LOG")));

    PREFS_DestroyStore();
    const StepHeaderValues none = StepHeaderFor("x.stp");
    EXPECT_EQ(none.author, "unknown author");
    EXPECT_EQ(none.organization, "unknown organization");
}

TEST_F(StepFilesTest, AFailedWriteAnswersZeroAfterOneMessage) {
    AddSolid(Block(0, 0, 0, 1, 1, 1));
    MessageBox_Reset();
    const std::string path = PathOf("no-folder/out.stp");
    MarkEntitiesForWrite(2, 1);
    EXPECT_EQ(StepWrite(FileSpec(path.c_str()), 2, nullptr), 0);
    MarkEntitiesForWrite(2, 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- the filter -----------------------------------------------------------------------------

TEST_F(StepFilesTest, FilterRepairOptionAndItsSetting) {
    const std::string ini = PathOf("dialogs.ini");
    const struct {
        const char* stored;  // null: no key
        bool ticked;
        int16_t written;
    } cases[] = {{nullptr, true, 1}, {"7", true, 1}, {"0", false, 0}};
    for (const auto& c : cases) {
        std::filesystem::remove(ini);
        if (c.stored)
            std::ofstream(ini) << "[*.STP, *.STEP]\nAutoRepair=" << c.stored << "\n";
        zdtest::RecordingOwner owner;
        zdtest::RecordingPage page(ini);
        qenSTEPFilterC filter(&owner, &page, "*.STP, *.STEP");
        EXPECT_EQ(filter.AutoRepair(), 0);  // until the options are first built
        ASSERT_EQ(filter.BuildOptionControls(1), 1);
        zdtest::RecordingPage::Made* box = page.Find("check");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->id, qenSTEPFilterC::kRepairBox);
        EXPECT_EQ(box->rect.left, 163);
        EXPECT_EQ(box->rect.bottom, 41);
        EXPECT_EQ(box->checked, c.ticked) << (c.stored ? c.stored : "none");
        EXPECT_TRUE(box->shown);
        filter.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
        filter.SaveSettings();
        {
            IniFile read(ini, false);
            EXPECT_EQ(read.GetINT16("*.STP, *.STEP", "AutoRepair", -1), c.written);
        }
        // Built again: the boxes (repair, self-intersection test) are only shown again.
        EXPECT_EQ(filter.BuildOptionControls(1), 1);
        EXPECT_EQ(page.made.size(), 2u);
        EXPECT_EQ(filter.HideOptionControls(), 1);
        EXPECT_FALSE(page.Find("check")->shown);
    }
}

TEST_F(StepFilesTest, FilterExportDirectionHasNoOptionAndTouchesNoSetting) {
    const std::string ini = PathOf("dialogs.ini");
    std::filesystem::remove(ini);
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(ini);
    qenSTEPFilterC filter(&owner, &page, "*.STP, *.STEP");
    filter.SetAutoRepair(1);
    EXPECT_EQ(filter.BuildOptionControls(0), 0);
    EXPECT_TRUE(page.made.empty());
    filter.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    EXPECT_EQ(filter.AutoRepair(), 1);  // OK in an export leaves it
    filter.SaveSettings();
    filter.LoadSettings();
    EXPECT_FALSE(std::filesystem::exists(ini));
    EXPECT_EQ(filter.AutoRepair(), 1);
    // Without a dialog there are no options at all.
    qenSTEPFilterC alone(nullptr, nullptr, "*.STP, *.STEP");
    EXPECT_EQ(alone.BuildOptionControls(1), 0);
    EXPECT_EQ(alone.HideOptionControls(), 0);
}

TEST_F(StepFilesTest, FilterRowsOfBothListsAreStepFilters) {
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage formats(PathOf("dialogs.ini")), applications(PathOf("dialogs.ini"));
    FILTER_BuildLists(&owner, &owner.format, &owner.application, &formats, &applications, false);
    std::vector<std::string> step;
    for (auto* list : {&owner.format, &owner.application})
        for (qenFileFilterC* f : *list)
            if (dynamic_cast<qenSTEPFilterC*>(f)) {
                step.push_back(f->Description());
                EXPECT_EQ(f->GetTypeId(), 34);
                EXPECT_EQ(f->Extension(), "stp");
            }
    EXPECT_EQ(step, (std::vector<std::string>{"*.STP, *.STEP", "Autodesk AliasStudio",
                                              "Autodesk Inventor"}));
}

TEST_F(StepFilesTest, FilterMergedImportIsOneUndoStep) {
    const std::string path = BlocksFile("two.stp", 2);
    AddSolid(Block(10, 10, 10, 11, 11, 11));
    const int32_t undoBefore = DocUndo()->CountUndo();
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(PathOf("dialogs.ini"));
    qenSTEPFilterC filter(&owner, &page, "*.STP, *.STEP");
    filter.mergeOrSelection = 1;
    const FileSpec spec(path.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(Entities().size(), 3u);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_LE(std::strlen(DocUndo()->TopUndoCmd()->name), 17u);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(Entities().size(), 1u);

    // A merge that adds nothing leaves no undo step; a failed read answers 0.
    const std::string empty = PathOf("nothing.stp");
    std::ofstream(empty) << "nothing";
    const int32_t undoNow = DocUndo()->CountUndo();
    const FileSpec bad(empty.c_str());
    MessageBox_Reset();
    EXPECT_EQ(filter.Import(&bad), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(DocUndo()->CountUndo(), undoNow);
    // Cancelling the open-file question answers 0 and reads nothing.
    ScriptedQuestion question;
    EXPECT_EQ(filter.Import(nullptr), 0);
    EXPECT_EQ(question.askedType, qenSTEPFilterC::kTypeId);
    question.chosen = path;
    EXPECT_EQ(filter.Import(nullptr), 1);
    EXPECT_EQ(Entities().size(), 3u);
}

TEST_F(StepFilesTest, FilterUndoTitleOfALongName) {
    const std::string title = FILTER_MergeUndoTitle("averylongname.stp");
    EXPECT_LE(title.size(), 17u);
    EXPECT_EQ(title, (FILE_MessageText(770) + " averylongn").substr(0, 17));
}

TEST_F(StepFilesTest, FilterImportRepairsWhenAsked) {
    const std::string path = BlocksFile("one.stp", 1);
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(PathOf("dialogs.ini"));
    qenSTEPFilterC filter(&owner, &page, "*.STP, *.STEP");
    ASSERT_EQ(filter.BuildOptionControls(1), 1);  // loads AutoRepair: on by default
    EXPECT_EQ(filter.AutoRepair(), 1);
    zdtest::RecordingProgress progress;
    const FileSpec spec(path.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    bool repairShown = false;
    for (const std::string& s : progress.shown)
        repairShown = repairShown || s.rfind(FILE_MessageText(4009), 0) == 0;
    EXPECT_TRUE(repairShown);
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_NEAR(Volume(Entities()[0]), 1.0, 1e-9);
}

// The repair's check of the bodies moves its own progress (text 4009) a share of the bodies at
// a time, from none to all of them, before the items are converted.
TEST_F(StepFilesTest, TheRepairCheckMovesItsProgress) {
    const std::string path = BlocksFile("many.stp", 25);
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(PathOf("dialogs.ini"));
    qenSTEPFilterC filter(&owner, &page, "*.STP, *.STEP");
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    ASSERT_EQ(filter.AutoRepair(), 1);
    zdtest::RecordingProgress progress;
    const FileSpec spec(path.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    const std::string text = FILE_MessageText(4009);
    std::vector<int> counts;
    for (const std::string& s : progress.shown) {
        if (s.rfind(text + " ", 0) != 0)
            continue;
        const std::string shown = s.substr(text.size() + 1);
        EXPECT_EQ(shown.substr(shown.find('/') + 1), "25") << shown;
        counts.push_back(std::stoi(shown.substr(0, shown.find('/'))));
    }
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts.front(), 0);
    EXPECT_EQ(counts.back(), 25);
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(counts[i], counts[i - 1]) << i;
    EXPECT_EQ(Entities().size(), 25u);
}

// A solid of another program whose "closed" shell lacks a face: it passes the entity check (an
// open shell is no error there), so the repair keeps it, and it becomes a kernel surface, not
// a solid, with every face it has.
// KiCad's models read with the repair on: the transformer's 11 valid solids (its 7 pins among
// them) come in untouched, as Open CASCADE's reader has them; of the other transformer's 5
// solids, 4 fail the check as written, and the repair never leaves one worse: each stays a
// closed solid and the total volume stays Open CASCADE's.
TEST_F(StepFilesTest, TheRepairNeverMakesAKiCadSolidWorse) {
    const struct {
        const char* file;
        size_t solids;
        double volume;  // mm^3, as Open CASCADE's XDE reader measures the file
        double tolerance;
    } cases[] = {
        {"Transformer_CHK_EI42-5VA_1xSec.step", 11, 55584.3954533994, 1e-6},
        {"Transformer_NF_ETAL_P1165.step", 5, 4162.69762163615, 1e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DocEntities()->Clear(true);
        qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
        filter.SetAutoRepair(1);
        const std::string path = zdtest::FixturePath(std::string("step/kicad/") + c.file);
        ASSERT_EQ(StepRead(FileSpec(path.c_str()), &filter), 1);
        const std::vector<EntData*> all = Entities();
        ASSERT_EQ(all.size(), c.solids);
        double volume = 0;
        std::vector<const BodyData*> bodies;
        for (EntData* e : all) {
            EXPECT_EQ(e->IsType(0), QEN_SOLID);
            volume += Volume(e) * 25.4 * 25.4 * 25.4;
            bodies.push_back(GEI_GetEntity(e));
        }
        EXPECT_NEAR(volume, c.volume, c.tolerance * c.volume);
        for (const BodyMeasure& m : KernelMeasureBodies(bodies, false, false)) {
            EXPECT_TRUE(m.closed);
            EXPECT_EQ(m.solids, 1);
        }
    }
    // The 11 solids of the first file all pass the check, with or without the self-intersection
    // test.
    qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
    filter.SetAutoRepair(1);
    filter.SetCheckSelfIntersection(1);
    DocEntities()->Clear(true);
    const std::string path = zdtest::FixturePath("step/kicad/Transformer_CHK_EI42-5VA_1xSec.step");
    ASSERT_EQ(StepRead(FileSpec(path.c_str()), &filter), 1);
    std::vector<const BodyData*> bodies;
    for (EntData* e : Entities())
        bodies.push_back(GEI_GetEntity(e));
    for (const BodyMeasure& m : KernelMeasureBodies(bodies, true, false))
        EXPECT_TRUE(m.valid);
}

// A body that passes the repair's check is meshed on the workers right after its check; the
// solids' facets are the same, triangle for triangle and point for point, as those of the
// import without the repair, which meshes them only once they are solids.
// Many solids take their facets while the others are still meshed: each solid's facets are
// those a faceting of it alone makes afresh, in the file's order, with the volumes as read.
TEST_F(StepFilesTest, SolidsFacetedWhileOthersAreMeshedMatchAFreshFaceting) {
    const ShadedDisplay display;  // the road that meshes while importing
    std::vector<BodyPtr> bodies;
    std::vector<ExchangeItem> items;
    std::vector<double> volumes;
    for (int i = 0; i < 14; ++i) {
        BodyData* made = nullptr;
        const double x = 3.0 * i;
        if (i % 2 == 0) {
            ASSERT_TRUE(KernelMakeSphere(Pt3D(x, 0, 0), 1.0 + 0.05 * i, &made).ok());
            volumes.push_back(4.0 / 3.0 * M_PI * std::pow(1.0 + 0.05 * i, 3));
        } else {
            ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(x, 0, 0), Pt3D(x, 0, 2), 1.0, 1.0, &made).ok());
            volumes.push_back(M_PI * 2.0);
        }
        bodies.emplace_back(made);
        ExchangeItem item;
        item.body = made;
        items.push_back(item);
    }
    const std::string path = WriteItems("curved.stp", items);
    for (const int16_t repair : {0, 1}) {
        SCOPED_TRACE(repair);
        DocEntities()->Clear(true);
        qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
        filter.SetAutoRepair(repair);
        ASSERT_EQ(StepRead(FileSpec(path.c_str()), &filter), 1);
        const std::vector<EntData*> read = Entities();
        ASSERT_EQ(read.size(), volumes.size());
        for (size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            auto* solid = dynamic_cast<SolidClass*>(read[i]);
            ASSERT_NE(solid, nullptr);
            EXPECT_NEAR(Volume(solid), volumes[i], 1e-6 * volumes[i]);
            ExpectFacetsOfAFreshFaceting(solid);
        }
    }
}

TEST_F(StepFilesTest, TheChecksMeshesAreThoseOfTheImportWithoutIt) {
    const ShadedDisplay display;  // the road that meshes while importing
    for (const char* file : {"R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step", "Transformer_CHK_EI42-5VA_1xSec.step"}) {
        SCOPED_TRACE(file);
        std::vector<Facets> byRepair[2];
        for (const int16_t repair : {0, 1}) {
            DocEntities()->Clear(true);
            qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
            filter.SetAutoRepair(repair);
            const std::string path = zdtest::FixturePath(std::string("step/kicad/") + file);
            ASSERT_EQ(StepRead(FileSpec(path.c_str()), &filter), 1);
            for (EntData* e : Entities())
                byRepair[repair].push_back(facetsOf(e));
        }
        ASSERT_EQ(byRepair[0].size(), byRepair[1].size());
        int32_t faceted = 0;  // solids with their facets made
        for (const Facets& f : byRepair[1])
            faceted += f.triangles > 0 && f.faces > 1 ? 1 : 0;
        EXPECT_GE(faceted, 6);
        for (size_t i = 0; i < byRepair[0].size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(byRepair[0][i].faces, byRepair[1][i].faces);
            EXPECT_EQ(byRepair[0][i].triangles, byRepair[1][i].triangles);
            EXPECT_EQ(byRepair[0][i].vertices, byRepair[1][i].vertices);
            EXPECT_DOUBLE_EQ(byRepair[0][i].sum, byRepair[1][i].sum);
        }
    }
}

// Bodies that fail the check (four of the five of this file) may have been meshed beside it:
// the repair starts from the body as read all the same, and every solid's facets are those a
// faceting of it afresh makes, with the volumes of the repair without the meshes beside it.
TEST_F(StepFilesTest, RepairedSolidsTakeTheFacetsOfAFreshFaceting) {
    const ShadedDisplay display;  // the road that meshes while importing
    DocEntities()->Clear(true);
    qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
    filter.SetAutoRepair(1);
    const std::string path = zdtest::FixturePath("step/kicad/Transformer_NF_ETAL_P1165.step");
    ASSERT_EQ(StepRead(FileSpec(path.c_str()), &filter), 1);
    const std::vector<EntData*> read = Entities();
    ASSERT_EQ(read.size(), 5u);
    double volume = 0.0;
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        auto* solid = dynamic_cast<SolidClass*>(read[i]);
        ASSERT_NE(solid, nullptr);
        volume += Volume(solid) * 25.4 * 25.4 * 25.4;
        ExpectFacetsOfAFreshFaceting(solid);
    }
    EXPECT_NEAR(volume, 4162.69762163615, 1e-3 * 4162.69762163615);
}

// Without a window (a headless import) the import makes no facets:
// each solid's extents are its body's plain box (which holds the tight one), and what needs facets makes them when it asks (the
// mesh arrays of the exports, the renderer and the measures; the STL export): the same facets,
// the same file, as the import into a window made. Counts, names, colours and volumes
// are those of that import.
TEST_F(StepFilesTest, WithoutAWindowTheFacetsComeWhenFirstAsked) {
    struct Read {
        std::vector<std::string> names;
        std::vector<int> pens;
        std::vector<double> volumes;
        std::vector<Facets> facets;
        std::string stl;
    };
    for (const char* file : {"R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step", "Transformer_NF_ETAL_P1165.step"}) {
        SCOPED_TRACE(file);
        const std::string path = zdtest::FixturePath(std::string("step/kicad/") + file);
        Read roads[2];
        for (const bool shaded : {true, false}) {
            SCOPED_TRACE(shaded);
            std::unique_ptr<ShadedDisplay> display(shaded ? new ShadedDisplay : nullptr);
            Read& r = roads[shaded ? 0 : 1];
            for (const bool stl : {false, true}) {
                DocEntities()->Clear(true);
                qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
                filter.SetAutoRepair(1);
                ASSERT_EQ(StepRead(FileSpec(path.c_str()), &filter), 1);
                if (stl) {
                    const std::string out = PathOf("out.stl");
                    ASSERT_EQ(StlWriteAscii(FileSpec(out.c_str()), 0), 1);
                    std::ifstream in(out, std::ios::binary);
                    r.stl.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                    continue;
                }
                for (EntData* e : Entities()) {
                    r.names.push_back(NameOf(e));
                    RGB8 pen{};
                    ImpResult ir = 0;
                    ImpGetPenColor(&ir, e, &pen);
                    r.pens.push_back(pen.red << 16 | pen.green << 8 | pen.blue);
                    auto* solid = dynamic_cast<SolidClass*>(e);
                    if (!solid)
                        continue;  // a sheet or a curve of the file: no road of its own here
                    r.volumes.push_back(Volume(e));
                    if (!shaded) {
                        EXPECT_EQ(facetsOf(solid).triangles, 0);
                        EXPECT_NE(solid->FacetsStale, 0);
                        // The extents are the body's plain box, which holds its tight box.
                        Pt3D lo, hi, tightLo, tightHi;
                        ASSERT_EQ(KernelBodyPlainBox(GEI_GetEntity(solid), &lo, &hi), 1);
                        ASSERT_EQ(KernelBodyBox(GEI_GetEntity(solid), &tightLo, &tightHi), 1);
                        ASSERT_NE(solid->Extents, nullptr);
                        const Pt3D got[2] = {solid->Extents->modelMin, solid->Extents->modelMax};
                        const Pt3D want[2] = {lo, hi};
                        for (int k = 0; k < 2; ++k) {
                            EXPECT_DOUBLE_EQ(got[k].x, want[k].x);
                            EXPECT_DOUBLE_EQ(got[k].y, want[k].y);
                            EXPECT_DOUBLE_EQ(got[k].z, want[k].z);
                        }
                        EXPECT_LE(lo.x, tightLo.x + 1e-9);
                        EXPECT_LE(lo.y, tightLo.y + 1e-9);
                        EXPECT_LE(lo.z, tightLo.z + 1e-9);
                        EXPECT_GE(hi.x, tightHi.x - 1e-9);
                        EXPECT_GE(hi.y, tightHi.y - 1e-9);
                        EXPECT_GE(hi.z, tightHi.z - 1e-9);
                    }
                    MeshFace* facets = nullptr;
                    int32_t vertexCount = 0, facetCount = 0;
                    DPt3D* vertices = nullptr;
                    GetMeshArrays(e, &facets, &vertexCount, &facetCount, nullptr, &vertices, nullptr, 0);
                    EXPECT_GT(facetCount, 0);
                    r.facets.push_back(facetsOf(e));
                }
            }
        }
        EXPECT_GE(roads[0].volumes.size(), 5u);
        EXPECT_EQ(roads[0].names, roads[1].names);
        EXPECT_EQ(roads[0].pens, roads[1].pens);
        ASSERT_EQ(roads[0].volumes.size(), roads[1].volumes.size());
        ASSERT_EQ(roads[0].facets.size(), roads[1].facets.size());
        for (size_t i = 0; i < roads[0].volumes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(roads[0].volumes[i], roads[1].volumes[i]);
            EXPECT_EQ(roads[0].facets[i].faces, roads[1].facets[i].faces);
            EXPECT_EQ(roads[0].facets[i].triangles, roads[1].facets[i].triangles);
            EXPECT_EQ(roads[0].facets[i].vertices, roads[1].facets[i].vertices);
            EXPECT_DOUBLE_EQ(roads[0].facets[i].sum, roads[1].facets[i].sum);
        }
        EXPECT_FALSE(roads[0].stl.empty());
        EXPECT_EQ(roads[0].stl, roads[1].stl);
    }
    // A window in a wireframe mode gets the facets with the import all the same.
    struct WireframeWindow : OpenEvents {
        WireframeWindow() : before(OpenEvts_Install(this)) {}
        ~WireframeWindow() override { OpenEvts_Install(before); }
        bool HasWindow() const override { return true; }
        OpenEvents* before;
    } wireframe;
    DocEntities()->Clear(true);
    qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
    filter.SetAutoRepair(1);
    const std::string path = zdtest::FixturePath("step/kicad/Transformer_NF_ETAL_P1165.step");
    ASSERT_EQ(StepRead(FileSpec(path.c_str()), &filter), 1);
    ASSERT_EQ(Entities().size(), 5u);
    for (EntData* e : Entities())
        EXPECT_GT(facetsOf(e).triangles, 0);
}

TEST_F(StepFilesTest, AnOpenSolidOfAnotherProgramBecomesASurface) {
    for (const int16_t repair : {0, 1}) {
        std::vector<ExchangeItem> items;
        ASSERT_TRUE(StepReadFile(zdtest::FixturePath("step/topless_box_ap214.stp"), std::string(),
                                 &items, nullptr)
                        .ok());
        ASSERT_EQ(items.size(), 1u);
        BodyData* body = items[0].body;
        items[0].body = nullptr;
        EntData* made = StepImportBody(body, repair);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(GEI_GetEntity(made), body) << repair;
        EXPECT_EQ(made->IsType(0), QEN_ASURFACE);
        EXPECT_EQ(KernelCount(GEI_GetEntity(made), KernelKind::Face), 5);
        EXPECT_EQ(made->Header.displayQuality, 0);
    }
}
