// The drawing import: the converter registry and the attribute mapping, the walker (line
// patterns, layers, symbols, one object per entity, dimensions on temporary lines), the curve and
// point converters, and the driver (units, scaling once, empty layers, the import log and its
// question, failures), over drawings built here and over files ezdxf, FreeCAD and dxflib wrote
// (tools/make_dxf_fixtures.py, tools/make_freecad_dxf_fixtures.py, tools/make_dxflib_fixture.cpp).
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "files/filter_fakes.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "kernel/curves/kernel_edges.h"
#include "curves/line_class.h"
#include "document/entity_test_support.h"
#include "model/gei_queries.h"
#include "model/model_test_support.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "base/istring.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/line_pattern_table.h"
#include "files/drawing/database.h"
#include "files/drawing/host_services.h"
#include "files/dwgdxf/db_dumper.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/filters/dxf_filter.h"
#include "files/filters/import_frame.h"
#include "files/import_helpers.h"
#include "math/point_geometry.h"
#include "platform/plat/services.h"
#include "views/view_class.h"

namespace {

using namespace drawing;

constexpr double kPi = 3.14159265358979323846;

// Keeps the texts the application log receives while it lives.
class LogLines : public Log::IAppender {
public:
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

Pt3D PointOf(const EntData* e, int32_t i) {
    Pt3D p;
    e->GetPts(&p, i);
    return p;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines)
        n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Groups of the exchange format's text form.
std::string Dxf(std::initializer_list<std::pair<int, std::string>> groups) {
    std::string out;
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// A coordinate as a drawing file writes it: shortest form, a point whatever the locale.
std::string Coordinate(double v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

std::string LineGroups(double x1, double y1, double x2, double y2, const std::string& layer = "0") {
    return Dxf({{0, "LINE"}, {8, layer}, {10, Coordinate(x1)}, {20, Coordinate(y1)},
                {30, "0"}, {11, Coordinate(x2)}, {21, Coordinate(y2)}, {31, "0"}});
}

// A file with $INSUNITS (when given) and the entities.
std::string UnitsFile(int insunits, const std::string& entities) {
    std::string header = Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}});
    if (insunits >= 0)
        header += Dxf({{9, "$INSUNITS"}, {70, std::to_string(insunits)}});
    header += Dxf({{0, "ENDSEC"}});
    return header + Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + entities +
           Dxf({{0, "ENDSEC"}, {0, "EOF"}});
}

class DwgImportTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        MSGBOX_Reset();
        plat::ResetServices();
        LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log_), new Log::LineFormatter));
        log_.clear();  // the sink's first record, "Session started."
    }
    void TearDown() override {
        registry_.uninitialize();
        LogManager::Reset();
        for (const std::string& f : files_)
            std::remove(f.c_str());
        GeiTest::TearDown();
    }

    // A new document in place of the one there (and the pattern table as at start).
    void Fresh() {
        NewDocument();
        LinePattern_Reset();
    }
    std::string WriteTemp(const std::string& name, const std::string& bytes) {
        const std::string path = ::testing::TempDir() + "dwgdxf_" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        files_.push_back(path);
        return path;
    }
    bool ImportFile(const std::string& path, int16_t mode = 1, bool createLayers = true,
                    bool keepEmpty = true, bool showAll = true) {
        return DxfReader_Import(FileSpec(path.c_str()), mode, createLayers, keepEmpty, showAll);
    }
    std::vector<EntData*> DocumentEntities() const {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            out.push_back(e->GetEnt());
        return out;
    }
    std::vector<EntData*> OfType(int32_t type) const {
        std::vector<EntData*> out;
        for (EntData* e : DocumentEntities())
            if (e->IsType(type))
                out.push_back(e);
        return out;
    }
    // Walks a database with an initialised registry; the list stays the walker's.
    qenList* Walk(DbDumper& walker, const Database& db) {
        registry_.initialize();
        return walker.ImportDatabase(db);
    }
    static std::vector<EntData*> Items(const qenList* list) {
        std::vector<EntData*> out;
        for (int32_t i = 0; list && i < list->GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list->GetItem(i)));
        return out;
    }

    std::vector<std::string> log_;
    std::vector<std::string> files_;
    ExProtocolExtension registry_;
};

Line& AddLine(Database& db, Handle block, drawing::Point3 a, drawing::Point3 b) {
    auto line = std::make_unique<Line>();
    line->start = a;
    line->end = b;
    return db.appendEntity(block, std::move(line));
}

// ---- the attribute mapping --------------------------------------------------------------------

TEST(DwgImportWidths, LineWeightsBecomePenWidths) {
    const struct { int weight; double width; } cases[] = {
        {25, -25.0 / 2540}, {50, -50.0 / 2540}, {-3, -0.01}, {-1, 0.0}, {-2, 0.0}, {0, 0.0}, {211, -211.0 / 2540},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DwgImport_LineWeightToWidth(c.weight), c.width) << c.weight;
    EXPECT_NEAR(DwgImport_LineWeightToWidth(50), -0.0197, 1e-4);
}

TEST_F(DwgImportTest, ByLayerOnAMissingLayerTakesItemZeroAndReportsThreeTimes) {
    auto db = createDatabase();
    db->addRecord(std::make_unique<Layer>("Nowhere"));
    Line& line = AddLine(*db, db->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
    line.layer = db->findRecord(TableKind::Layer, "Nowhere");
    EntData* target = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    target->Header.lineStyle.SetPattern(3);
    target->Header.lineStyle.SetWeight(7.0f);
    DwgImport_MapColorAndLayer(line, nullptr, target);
    const RGB8 itemZero = DocLayers()->GetItemPen(0).GetColor();
    EXPECT_TRUE(target->Header.lineStyle.GetColor().Equals(itemZero));
    EXPECT_FLOAT_EQ(target->Header.lineStyle.GetWeight(), 1.0f);
    EXPECT_EQ(target->Header.lineStyle.GetPattern(), 3);
    EXPECT_EQ(CountContaining(log_, "Such layer cannot be found"), 3);
    delete target;
}

TEST_F(DwgImportTest, ColoursWeightsLineTypesAndScalesReachThePen) {
    auto db = createDatabase();
    LinePattern_Add("DASHED", "__ __", 2, std::vector<double>{0.5, -0.25}.data());
    auto dashed = std::make_unique<Linetype>("DASHED");
    dashed->dashes = {{0.5}, {-0.25}};
    const Handle dashedId = db->addRecord(std::move(dashed)).handle();
    ImpResult r = 0;
    ImpGetLayer(&r, "0", 1, 0, 255);
    dsLineFont layerPen;
    layerPen.SetColor(RGB8(10, 20, 30));
    layerPen.SetWeight(-0.5f);
    layerPen.SetPattern(static_cast<uint8_t>(LinePattern_FindByName("DASHED")));
    ImpSetLayerPen(&r, "0", &layerPen);

    struct Case {
        const char* what;
        std::function<void(Entity&)> set;
        std::function<void(const dsLineFont&)> check;
        const char* report;  // expected once in the log, or null for no report
    };
    const Case cases[] = {
        {"colour by block is black", [](Entity& e) { e.color = Color::byBlock(); },
         [](const dsLineFont& p) { EXPECT_TRUE(p.GetColor().Equals(RGB8(0, 0, 0))); }, nullptr},
        {"a true colour gives its RGB", [](Entity& e) { e.color = Color::fromTrueColorValue(0x123456); },
         [](const dsLineFont& p) { EXPECT_TRUE(p.GetColor().Equals(RGB8(0x12, 0x34, 0x56))); }, nullptr},
        {"an index gives the palette's colour", [](Entity& e) { e.color = Color::fromIndex(1); },
         [](const dsLineFont& p) { EXPECT_TRUE(p.GetColor().Equals(RGB8(255, 0, 0))); }, nullptr},
        {"by layer takes the layer's pen", [](Entity&) {},
         [](const dsLineFont& p) {
             EXPECT_TRUE(p.GetColor().Equals(RGB8(10, 20, 30)));
             EXPECT_FLOAT_EQ(p.GetWeight(), -0.5f);
             EXPECT_EQ(p.GetPattern(), LinePattern_FindByName("DASHED"));
         }, nullptr},
        {"weight 50", [](Entity& e) { e.lineWeight = 50; },
         [](const dsLineFont& p) { EXPECT_FLOAT_EQ(p.GetWeight(), static_cast<float>(-50.0 / 2540)); }, nullptr},
        {"weight by default", [](Entity& e) { e.lineWeight = lineweight::kDefault; },
         [](const dsLineFont& p) { EXPECT_FLOAT_EQ(p.GetWeight(), -0.01f); }, nullptr},
        {"weight by block", [](Entity& e) { e.lineWeight = lineweight::kByBlock; },
         [](const dsLineFont& p) { EXPECT_FLOAT_EQ(p.GetWeight(), 1.0f); }, nullptr},
        {"weight 0 leaves the pen", [](Entity& e) { e.lineWeight = 0; },
         [](const dsLineFont& p) { EXPECT_FLOAT_EQ(p.GetWeight(), 7.0f); }, "Zero line weight"},
        {"a named line type", [dashedId](Entity& e) { e.linetype = dashedId; },
         [](const dsLineFont& p) { EXPECT_EQ(p.GetPattern(), LinePattern_FindByName("DASHED")); }, nullptr},
        {"continuous is taken silently",
         [&db](Entity& e) { e.linetype = db->findRecord(TableKind::Linetype, "Continuous"); },
         [](const dsLineFont& p) { EXPECT_EQ(p.GetPattern(), 0); }, nullptr},
        {"line type by block", [&db](Entity& e) { e.linetype = db->findRecord(TableKind::Linetype, "ByBlock"); },
         [](const dsLineFont& p) { EXPECT_EQ(p.GetPattern(), 2); }, "Entity line type ByBlock is not processed"},
        {"a line-type scale", [](Entity& e) { e.linetypeScale = 2.5; },
         [](const dsLineFont& p) { EXPECT_FLOAT_EQ(p.GetScale(), 2.5f); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        Line& line = AddLine(*db, db->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
        c.set(line);
        LineClass target(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        target.Header.lineStyle.SetWeight(7.0f);
        target.Header.lineStyle.SetPattern(2);
        DwgImport_MapColorAndLayer(line, nullptr, &target);
        c.check(target.Header.lineStyle);
        if (c.report)
            EXPECT_EQ(CountContaining(log_, c.report), 1);
        else
            EXPECT_TRUE(log_.empty()) << log_.front();
    }
    // Names are compared without regard to case: "BYLAYER" acts as "ByLayer"; "continuous" too.
    const_cast<Linetype&>(db->open<Linetype>(db->findRecord(TableKind::Linetype, "ByLayer"))).setName("BYLAYER");
    const_cast<Linetype&>(db->open<Linetype>(db->findRecord(TableKind::Linetype, "Continuous"))).setName("continuous");
    log_.clear();
    Line& upper = AddLine(*db, db->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
    upper.linetype = db->findRecord(TableKind::Linetype, "BYLAYER");
    LineClass target(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DwgImport_MapColorAndLayer(upper, nullptr, &target);
    EXPECT_EQ(target.Header.lineStyle.GetPattern(), LinePattern_FindByName("DASHED"));
    upper.linetype = db->findRecord(TableKind::Linetype, "continuous");
    DwgImport_MapColorAndLayer(upper, nullptr, &target);
    EXPECT_EQ(target.Header.lineStyle.GetPattern(), 0);
    EXPECT_TRUE(log_.empty());
    // An unknown line type falls back to the default pattern with a report.
    auto odd = std::make_unique<Linetype>("NOSUCH");
    odd->dashes = {{1.0}, {-1.0}};
    upper.linetype = db->addRecord(std::move(odd)).handle();
    DwgImport_MapColorAndLayer(upper, nullptr, &target);
    EXPECT_EQ(target.Header.lineStyle.GetPattern(), 0);
    EXPECT_EQ(CountContaining(log_, "Cannot find such line type"), 1);
}

// ---- the registry --------------------------------------------------------------------------

class ThrowingConverter : public OdDbEntity_Dumper {
public:
    EntData* Convert(const Entity&, qenList*) override { throw std::runtime_error("broken"); }
};

TEST_F(DwgImportTest, KindsWithoutAConverterMakeNothingAndABrokenConverterIsReported) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    db->appendEntity(ms, std::make_unique<ArcAlignedText>());
    db->appendEntity(ms, std::make_unique<Viewport>());
    db->appendEntity(ms, std::make_unique<GenericEntity>("ACME_WIDGET", "AcmeWidget"));
    db->appendEntity(ms, std::make_unique<Attribute>());  // a text kind: the text converter's
    AddLine(*db, ms, {0, 0, 0}, {1, 0, 0});
    AddLine(*db, ms, {0, 0, 0}, {2, 0, 0});
    {
        DbDumper walker;
        EXPECT_EQ(Walk(walker, *db)->GetCount(), 3);  // the text and the two lines
        EXPECT_TRUE(log_.empty()) << log_.front();
    }
    // A converter that throws: reported with the class name, nothing listed, the walk goes on.
    ThrowingConverter broken;
    OdDbEntity_Dumper* before = DwgAttachConverter(Line::desc(), &broken);
    db->appendEntity(ms, std::make_unique<Circle>()).radius = 1.0;
    {
        DbDumper walker;
        qenList* list = Walk(walker, *db);
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_TRUE(Items(list)[0]->IsType(QEN_TEXT));
        EXPECT_TRUE(Items(list)[1]->IsType(QEN_CIRCLE));
        EXPECT_EQ(CountContaining(log_, "Bad entity: AcDbLine"), 2);
    }
    DwgAttachConverter(Line::desc(), before);

    // Initialise, uninitialise and initialise again in one run.
    ExProtocolExtension registry;
    registry.initialize();
    EXPECT_NE(DwgAttachedConverter(Line::desc()), nullptr);
    EXPECT_NE(DwgAttachedConverter(Entity::desc()), nullptr);
    registry.uninitialize();
    EXPECT_EQ(DwgAttachedConverter(Line::desc()), nullptr);
    registry.initialize();
    EXPECT_NE(DwgAttachedConverter(Arc::desc()), nullptr);
    // A kind without an entry reaches its nearest base kind's converter.
    EXPECT_EQ(&DwgConverterFor(Attribute()), DwgAttachedConverter(Text::desc()));
    EXPECT_EQ(&DwgConverterFor(GenericEntity()), DwgAttachedConverter(Entity::desc()));
    EXPECT_EQ(DwgConverterSet::Count(), 45);
}

// ---- the walker ------------------------------------------------------------------------------

TEST_F(DwgImportTest, TheListHoldsEachSymbolWithItsMembersThenTheLayouts) {
    // The drawing ezdxf wrote: the block "Door" (a line, an arc and two attribute definitions),
    // the anonymous block of a rendered dimension, and the model space.
    auto db = MyServices().readFile(zdtest::FixturePath("dxf/ezdxf_r2000.dxf"));
    DbDumper walker;
    const std::vector<EntData*> items = Items(Walk(walker, *db));
    ASSERT_FALSE(items.empty());
    const auto isDefinition = [](EntData* e) { return e->IsType(QEN_SYMBOL) && e->IsSubType(1); };
    ASSERT_TRUE(isDefinition(items[0]));
    size_t i = 0;
    int symbols = 0;
    while (i < items.size() && isDefinition(items[i])) {
        EntData* symbol = items[i++];
        ++symbols;
        // Its members follow it, each linked under it.
        while (i < items.size() && !isDefinition(items[i]) &&
               LinkMgr::FindLinkRecord(items[i], symbol, LINK_SYMBOL))
            ++i;
    }
    EXPECT_GE(symbols, 2);  // "Door" and the dimension's block
    // "Door" first: its line and arc (attribute definitions make nothing).
    EXPECT_TRUE(items[1]->IsType(QEN_LINE));
    EXPECT_TRUE(items[2]->IsType(QEN_CIRCLE));
    // Then the layout entities, members of nothing: the line on "Walls" first; no definitions
    // among them (the insert of "Door" is an instance).
    ASSERT_LT(i, items.size());
    EXPECT_TRUE(items[i]->IsType(QEN_LINE));
    EXPECT_NEAR(PointOf(items[i], 1).x, 10.0, 1e-12);
    for (size_t k = i; k < items.size(); ++k)
        EXPECT_FALSE(isDefinition(items[k])) << k;
}

TEST_F(DwgImportTest, EmptyBlocksAndDrawingsWithoutBlocks) {
    auto db = createDatabase();
    db->addBlock("Empty").origin = {1, 2, 3};
    AddLine(*db, db->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
    {
        DbDumper walker;
        const std::vector<EntData*> items = Items(Walk(walker, *db));
        ASSERT_EQ(items.size(), 2u);
        EXPECT_TRUE(items[0]->IsType(QEN_SYMBOL) && items[0]->IsSubType(1));
        EXPECT_EQ(items[0]->Links, nullptr);  // no members
        EXPECT_DOUBLE_EQ(PointOf(items[0], 0).z, 3.0);
        EXPECT_TRUE(items[1]->IsType(QEN_LINE));
    }
    auto plain = createDatabase();
    AddLine(*plain, plain->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
    DbDumper walker;
    const std::vector<EntData*> items = Items(Walk(walker, *plain));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->IsType(QEN_LINE));
}

TEST_F(DwgImportTest, LayersFollowTheirStatesAndTheCreateSwitch) {
    auto db = createDatabase();
    auto add = [&](const char* name, bool off, bool frozen) {
        auto layer = std::make_unique<Layer>(name);
        layer->off = off;
        layer->setFrozen(frozen);
        layer->color = Color::fromIndex(3);
        layer->lineWeight = 35;
        db->addRecord(std::move(layer));
    };
    add("Shown", false, false);
    add("Off", true, false);
    add("Frozen", false, true);
    add("OffFrozen", true, true);
    const struct { bool showAll; bool shown, off, frozen, offFrozen; } cases[] = {
        {true, true, true, false, false},
        {false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showAll);
        Fresh();
        DbDumper walker;
        walker.showAllLayers = c.showAll;
        Walk(walker, *db);
        const auto shown = [](const char* name) {
            const uint16_t n = ImpFindLayerNumber(name);
            EXPECT_NE(n, LAYER_NONE) << name;
            return n != LAYER_NONE && DocLayers()->IsVisible(n);
        };
        EXPECT_EQ(shown("Shown"), c.shown);
        EXPECT_EQ(shown("Off"), c.off);
        EXPECT_EQ(shown("Frozen"), c.frozen);
        EXPECT_EQ(shown("OffFrozen"), c.offFrozen);
        const dsLineFont pen = DocLayers()->GetItemPen(ImpFindLayerNumber("Shown"));
        EXPECT_TRUE(pen.GetColor().Equals(RGB8(0, 255, 0)));
        EXPECT_FLOAT_EQ(pen.GetWeight(), static_cast<float>(-35.0 / 2540));
    }
    // Create layers off: the table is not read and the entities keep the layer they were made on.
    Fresh();
    Line& line = AddLine(*db, db->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
    line.layer = db->findRecord(TableKind::Layer, "Shown");
    DbDumper walker;
    walker.createLayers = false;
    const std::vector<EntData*> items = Items(Walk(walker, *db));
    EXPECT_EQ(ImpFindLayerNumber("Shown"), LAYER_NONE);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Header.layer, static_cast<int16_t>(DocLayers()->GetCurrentLayer()));
}

TEST_F(DwgImportTest, LineTypesBecomePatternsAndComplexOnesAreReportedInTheImportLog) {
    auto db = createDatabase();
    auto add = [&](const char* name, std::vector<Linetype::Dash> dashes) {
        auto lt = std::make_unique<Linetype>(name);
        lt->description = std::string("sample of ") + name;
        lt->dashes = std::move(dashes);
        db->addRecord(std::move(lt));
    };
    Linetype::Dash text{0.0};
    text.text = "GAS";
    text.shapeFlags = Linetype::Dash::kText;
    add("DASHED", {{0.5}, {-0.25}});
    add("GAS_LINE_WITH_A_LONG_NAME_BEYOND_THIRTY_FIVE_CHARACTERS", {{0.5}, text, {-0.2}, text});
    add("HOT_WATER", {{0.5}, text});
    const std::string path = ::testing::TempDir() + "dwgdxf_Import.txt";
    files_.push_back(path);
    ASSERT_TRUE(LOGGER_StartLog(path));
    DbDumper walker;
    Walk(walker, *db);
    EXPECT_TRUE(LOGGER_LogWritten());
    LOGGER_EndLog();
    const std::string expected = "Kind5731\nGAS_LINE_WITH_A_LONG_NAME_BEYOND_THIRTY_FIVE_CHARACTERS,\nHOT_WATER\nKind5732";
    EXPECT_EQ(walker.ComplexLinetypeReport(), expected);
    std::string crlf;
    for (char ch : expected)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(Slurp(path), crlf);
    // A dashed type gives a pattern of the drawing's lengths; the continuous one none.
    const int32_t dashed = LinePattern_FindByName("DASHED");
    ASSERT_GT(dashed, 0);
    const LinePatternEntry* entry = LinePattern_GetEntry(dashed);
    EXPECT_EQ(entry->count, 2);
    EXPECT_DOUBLE_EQ(entry->dashes[0], 0.5);
    EXPECT_DOUBLE_EQ(entry->dashes[1], -0.25);
    EXPECT_LT(LinePattern_FindByName("Continuous"), 0);
    EXPECT_GT(LinePattern_FindByName("HOT_WATER"), 0);  // complex types keep their dashes
}

// A dimension double: a dimension (type 33) measuring two temporary lines of its own, as the
// dimension converters make them.
class RecordingDimension : public OdDbEntity_Dumper {
public:
    std::vector<EntData*> temporary;
    std::vector<zdtest::PlainEntity*> made;
    EntData* Convert(const Entity& entity, qenList*) override {
        const auto& dim = cast<RotatedDimension>(entity);
        auto* d = new zdtest::PlainEntity(QEN_DIMENSION, 1);
        for (const auto& [a, b] : {std::pair{dim.xLine1Point, dim.dimLinePoint},
                                   std::pair{dim.xLine2Point, dim.clonePoint}}) {
            auto* line = new LineClass(DwgImport_PointToPt3D(a), DwgImport_PointToPt3D(b));
            LinkMgr::AddLink(line, d, LINK_DIMENSION, 0, 1);
            temporary.push_back(line);
        }
        made.push_back(d);
        return d;
    }
};

TEST_F(DwgImportTest, DimensionsMoveFromTemporaryLinesToTheImportedOnes) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    AddLine(*db, ms, {0, 0, 0}, {10, 0, 0});
    AddLine(*db, ms, {0, 5, 0}, {10, 5, 0});
    auto addDim = [&](drawing::Point3 a, drawing::Point3 b, drawing::Point3 c, drawing::Point3 d) {
        auto dim = std::make_unique<RotatedDimension>();
        dim->xLine1Point = a;
        dim->dimLinePoint = b;
        dim->xLine2Point = c;
        dim->clonePoint = d;
        db->appendEntity(ms, std::move(dim));
    };
    addDim({10, 0, 0}, {0, 0, 0}, {10, 5, 0}, {0, 5, 0});             // both reversed: re-linked
    addDim({0, 0, 1e-6}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0});          // 1e-6 off: not
    RecordingDimension recorder;
    registry_.initialize();
    DwgAttachConverter(RotatedDimension::desc(), &recorder);
    DbDumper walker;
    const std::vector<EntData*> items = Items(walker.ImportDatabase(*db));
    ASSERT_EQ(items.size(), 4u);
    ASSERT_EQ(recorder.made.size(), 2u);
    EntData* first = nullptr;
    EntData* second = nullptr;
    ASSERT_TRUE(LinkMgr::GetParent(recorder.made[0], LINK_DIMENSION, 1, &first));
    ASSERT_TRUE(LinkMgr::GetParent(recorder.made[0], LINK_DIMENSION, 2, &second));
    EXPECT_EQ(first, items[0]);
    EXPECT_EQ(second, items[1]);
    EXPECT_GE(recorder.made[0]->changedCalls, 1);
    // The other keeps no temporary parent: they were cut from it and destroyed (the sanitizer
    // build shows no leak and no dangling link).
    EXPECT_FALSE(LinkMgr::GetParent(recorder.made[1], LINK_DIMENSION, 1, &first));
    EXPECT_EQ(LinkMgr::CountLinked(items[0], LINK_DIR_TO_CHILD, LINK_DIMENSION), 1);
}

TEST_F(DwgImportTest, ADamagedBlockStopsTheWalkAndFreesWhatWasMade) {
    auto db = createDatabase();
    BlockRecord& good = db->addBlock("Good");
    AddLine(*db, good.handle(), {0, 0, 0}, {1, 0, 0});
    BlockRecord& block = db->addBlock("Broken");
    AddLine(*db, block.handle(), {0, 0, 0}, {1, 0, 0});
    // An entry of the block that is no entity (a layer record).
    block.entities.push_back(db->findRecord(TableKind::Layer, "0"));
    AddLine(*db, db->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
    DbDumper walker;
    registry_.initialize();
    try {
        walker.ImportDatabase(*db);
        FAIL() << "the walk went on";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::NotThatKindOfClass);
    }
    EXPECT_EQ(walker.List()->GetCount(), 2);  // the good symbol and its line, freed with the walker

    // Through the driver: nothing reaches the document.
    const int before = DocEntities()->Count();
    EXPECT_THROW(DxfReader_ImportDatabase(*db, 1, true, true, true), Error);
    EXPECT_EQ(DocEntities()->Count(), before);
}

// ---- the converters ----------------------------------------------------------------------

TEST_F(DwgImportTest, CurveAndPointConverters) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    registry_.initialize();
    const auto convert = [&](Entity& e) { return DwgConverterFor(e).Convert(e, nullptr); };

    // Points: the coordinates must add up to less than 1e9.
    auto& far = db->appendEntity(ms, std::make_unique<Point>());
    far.position = {6e8, 3e8, 2e8};
    EXPECT_EQ(convert(far), nullptr);
    far.position = {6e8, -3e8, 0};
    std::unique_ptr<EntData> point(convert(far));
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->IsType(QEN_POINT));

    // Arcs: radius 0 makes nothing; the normal (0, 0, -1) turns the plane and its X axis.
    auto& arc = db->appendEntity(ms, std::make_unique<Arc>());
    arc.radius = 0.0;
    EXPECT_EQ(convert(arc), nullptr);
    arc.radius = 2.0;
    arc.center = {1, 2, 3};  // in the arc's object coordinates
    arc.extrusion = {0, 0, -1};
    arc.startAngle = 0.0;
    arc.endAngle = kPi / 2;
    std::unique_ptr<EntData> made(convert(arc));
    ASSERT_NE(made, nullptr);
    auto* circle = static_cast<CircleClass*>(made.get());
    // The arbitrary-axis rule gives X = (-1, 0, 0) for (0, 0, -1): Y = N x X = (0, 1, 0).
    const Pt3D centre(-1, 2, -3);
    Pt3D c;
    circle->GetCenter(&c);
    EXPECT_NEAR(Pt3DDistance(&c, &centre), 0.0, 1e-12);
    const Pt3D s = circle->GetStartPoint(), e = circle->GetEndPoint();
    EXPECT_NEAR(s.x, -3.0, 1e-9); EXPECT_NEAR(s.y, 2.0, 1e-9); EXPECT_NEAR(s.z, -3.0, 1e-9);
    EXPECT_NEAR(e.x, -1.0, 1e-9); EXPECT_NEAR(e.y, 4.0, 1e-9); EXPECT_NEAR(e.z, -3.0, 1e-9);
    EXPECT_NEAR(circle->GetAngle(), 90.0, 1e-9);

    // A full circle: 0 to 360 degrees (0 to 2 pi).
    auto& full = db->appendEntity(ms, std::make_unique<Circle>());
    full.radius = 0.0;
    EXPECT_EQ(convert(full), nullptr);
    full.radius = 1.5;
    made.reset(convert(full));
    ASSERT_NE(made, nullptr);
    double start = -1, end = -1;
    CircleClass::GetStartEndAngles(static_cast<CircleClass*>(made.get()), &start, &end);
    EXPECT_DOUBLE_EQ(start, 0.0);
    EXPECT_DOUBLE_EQ(end, 360.0);
    EXPECT_DOUBLE_EQ(static_cast<CircleClass*>(made.get())->GetRadius(), 1.5);

    // An ellipse of ratio 0.5 from 0 to pi: the major axis and half the sweep.
    auto& ellipse = db->appendEntity(ms, std::make_unique<Ellipse>());
    ellipse.center = {1, 1, 0};
    ellipse.majorAxis = {4, 0, 0};
    ellipse.radiusRatio = 0.5;
    ellipse.startParam = 0.0;
    ellipse.endParam = kPi;
    made.reset(convert(ellipse));
    ASSERT_NE(made, nullptr);
    Pt3D p0, pm, p1;
    ASSERT_EQ(GEI_CurvePointAt(made.get(), 0.0, &p0, nullptr), 1);
    ASSERT_EQ(GEI_CurvePointAt(made.get(), 0.5, &pm, nullptr), 1);
    ASSERT_EQ(GEI_CurvePointAt(made.get(), 1.0, &p1, nullptr), 1);
    EXPECT_NEAR(p0.x, 5.0, 1e-9); EXPECT_NEAR(p0.y, 1.0, 1e-9);
    EXPECT_NEAR(pm.x, 1.0, 1e-9); EXPECT_NEAR(pm.y, 3.0, 1e-9);
    EXPECT_NEAR(p1.x, -3.0, 1e-9); EXPECT_NEAR(p1.y, 1.0, 1e-9);
}

// The point of a NURBS curve at u (de Boor on homogeneous points).
Pt3D Nurbs(int degree, const std::vector<double>& knots, const std::vector<drawing::Point3>& cps,
           const std::vector<double>& weights, double u) {
    const int n = static_cast<int>(cps.size());
    int k = degree;
    while (k < n - 1 && u >= knots[k + 1])
        ++k;
    std::vector<std::array<double, 4>> d(degree + 1);
    for (int j = 0; j <= degree; ++j) {
        const drawing::Point3& p = cps[k - degree + j];
        const double w = weights.empty() ? 1.0 : weights[k - degree + j];
        d[j] = {p.x * w, p.y * w, p.z * w, w};
    }
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const int i = k - degree + j;
            const double a = (u - knots[i]) / (knots[i + degree - r + 1] - knots[i]);
            for (int c = 0; c < 4; ++c)
                d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
        }
    return Pt3D(d[degree][0] / d[degree][3], d[degree][1] / d[degree][3], d[degree][2] / d[degree][3]);
}

TEST_F(DwgImportTest, SplinesKeepTheirCurve) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    registry_.initialize();
    const auto convert = [&](Entity& e) { return DwgConverterFor(e).Convert(e, nullptr); };
    auto& spline = db->appendEntity(ms, std::make_unique<Spline>());
    spline.degree = 3;
    spline.controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}};
    spline.knots = {0, 0, 0, 0, 1, 1, 1};
    EXPECT_EQ(convert(spline), nullptr);  // 3 control points
    spline.controlPoints.push_back({4, 0, 0});
    spline.knots = {};
    EXPECT_EQ(convert(spline), nullptr);  // no knots
    spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    std::unique_ptr<EntData> made(convert(spline));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsType(QEN_BSPLINE) && made->IsSubType(3));
    EXPECT_EQ(made->GetNumPts(), 4);

    // A rational quadratic half circle (two quarter arcs): the exact curve.
    const double w = std::sqrt(0.5);
    spline.degree = 2;
    spline.flags = Spline::kRational;
    spline.controlPoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
    spline.weights = {1, w, 1, w, 1};
    spline.knots = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    made.reset(convert(spline));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsType(QEN_BSPLINE) && made->IsSubType(3));
    for (int i = 0; i < 20; ++i) {
        const double t = i / 19.0;
        Pt3D p;
        ASSERT_EQ(GEI_CurvePointAt(made.get(), t, &p, nullptr), 1);
        // Every sample lies on the unit circle, and the ends are the drawing's.
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9) << t;
        EXPECT_GE(p.y, -1e-9);
    }
    Pt3D a, b, mid;
    GEI_CurvePointAt(made.get(), 0.0, &a, nullptr);
    GEI_CurvePointAt(made.get(), 1.0, &b, nullptr);
    const Pt3D expectedMid = Nurbs(2, spline.knots, spline.controlPoints, spline.weights, 0.5);
    GEI_CurvePointAt(made.get(), 0.5, &mid, nullptr);
    EXPECT_NEAR(a.x, 1.0, 1e-9);
    EXPECT_NEAR(b.x, -1.0, 1e-9);
    EXPECT_NEAR(mid.x, expectedMid.x, 1e-9);
    EXPECT_NEAR(mid.y, expectedMid.y, 1e-9);

    // A cubic with uneven knots is its own curve too.
    spline.flags = 0;
    spline.weights.clear();
    spline.degree = 3;
    spline.controlPoints = {{0, 0, 0}, {1, 3, 0}, {4, 3, 0}, {6, -1, 0}, {8, 0, 0}};
    spline.knots = {0, 0, 0, 0, 0.2, 1, 1, 1, 1};
    made.reset(convert(spline));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsType(QEN_BSPLINE) && made->IsSubType(3));
}

TEST_F(DwgImportTest, RaysAndXlinesReachByTheViewWindow) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    registry_.initialize();
    const auto convert = [&](Entity& e) { return DwgConverterFor(e).Convert(e, nullptr); };
    auto& ray = db->appendEntity(ms, std::make_unique<Ray>());
    auto& xline = db->appendEntity(ms, std::make_unique<Xline>());
    ray.color = Color::fromIndex(1);
    std::unique_ptr<EntData> r(convert(ray)), x(convert(xline));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(PointOf(r.get(), 0).x, 0.0, 1e-9);
    EXPECT_NEAR(PointOf(r.get(), 1).x, 20001.0, 1e-9);
    EXPECT_NEAR(PointOf(x.get(), 0).x, -10000.0, 1e-9);
    EXPECT_NEAR(PointOf(x.get(), 1).x, 10001.0, 1e-9);
    for (EntData* e : {r.get(), x.get()}) {
        EXPECT_TRUE(e->IsType(QEN_LINE) && e->IsSubType(LINE_CONSTRUCTION));
        EXPECT_TRUE(e->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 255)));  // not the red of the drawing
    }
    ViewClass view;
    view.viewMin = Pt3D(0, 0, -1);
    view.viewMax = Pt3D(12000, 8000, 1);
    gCurrentView = &view;
    ray.basePoint = {1, 2, 3};
    ray.direction = {0, 1, 0};
    r.reset(convert(ray));
    gCurrentView = nullptr;
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(PointOf(r.get(), 1).y, 2.0 + 48001.0, 1e-9);
    EXPECT_NEAR(PointOf(r.get(), 1).x, 1.0, 1e-9);
}

// ---- the driver --------------------------------------------------------------------------

TEST_F(DwgImportTest, UnitsOfTheModeAndOfInsUnits) {
    const struct { int insunits; int16_t mode; double length; const char* note; } cases[] = {
        {6, -1, 39.3700787, nullptr},
        {6, 2, 12.0, nullptr},
        {6, 1, 1.0, nullptr},
        {6, 3, 1.0, nullptr},  // outside the mode table
        {7, -1, 39.3700787, "Kilometer units are read as meters"},
        {0, -1, 1.0, nullptr},
        {21, -1, 1.0, nullptr},
        {14, -1, 3.93700787, nullptr},
        {4, 4, 1.0 / 25.4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.insunits) + " mode " + std::to_string(c.mode));
        Fresh();
        MSGBOX_Reset();
        MSGBOX_ScriptAnswer(0);  // No: the log is not shown
        const std::string path = WriteTemp("units.dxf", UnitsFile(c.insunits, LineGroups(0, 0, 1, 0)));
        ASSERT_TRUE(ImportFile(path, c.mode));
        const std::vector<EntData*> lines = OfType(QEN_LINE);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(PointOf(lines[0], 1).x - PointOf(lines[0], 0).x, c.length, 1e-7);
        const std::string log = Slurp(DxfReader_LogPath());
        EXPECT_EQ(log, c.note ? c.note : "");
        EXPECT_EQ(MSGBOX_Questions().size(), c.note ? 1u : 0u);
        EXPECT_TRUE(plat::OpenRequests().empty());
    }
    double f = 0;
    DxfReader_InsUnitsFactor(15, &f);
    EXPECT_NEAR(f, 393.700787, 1e-6);
    DxfReader_InsUnitsFactor(3, &f);
    EXPECT_DOUBLE_EQ(f, 63360.0);
}

TEST_F(DwgImportTest, TheLogIsOpenedOnYes) {
    MSGBOX_ScriptAnswer(1);
    const std::string path = WriteTemp("km.dxf", UnitsFile(7, LineGroups(0, 0, 1, 0)));
    ASSERT_TRUE(ImportFile(path, -1));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Kind5766");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Kind5795");
    ASSERT_EQ(plat::OpenRequests().size(), 1u);
    EXPECT_EQ(plat::OpenRequests()[0], DxfReader_LogPath());
    // The log lies in the program's private temporary folder.
    EXPECT_EQ(DxfReader_LogPath().rfind(plat::PrivateTempFolder() + "/", 0), 0u);
}

TEST_F(DwgImportTest, EveryObjectIsScaledOnce) {
    auto db = createDatabase();
    db->header().insunits = 4;
    BlockRecord& block = db->addBlock("Pair");
    block.origin = {2.54, 0, 0};
    AddLine(*db, block.handle(), {0, 0, 0}, {25.4, 0, 0});
    AddLine(*db, block.handle(), {0, 25.4, 0}, {50.8, 25.4, 0});
    auto insert = std::make_unique<BlockReference>();
    insert->block = block.handle();
    db->appendEntity(db->modelSpaceId(), std::move(insert));
    AddLine(*db, db->modelSpaceId(), {254, 0, 0}, {254, 508, 0});
    const int before = DocEntities()->Count();
    registry_.initialize();
    ASSERT_TRUE(DxfReader_ImportDatabase(*db, -1, true, true, true));
    const std::vector<EntData*> all = DocumentEntities();
    // The definition, two members, the insert's instance and the line.
    ASSERT_EQ(static_cast<int>(all.size()), before + 5);
    EntData* symbol = all[before];
    ASSERT_TRUE(symbol->IsType(QEN_SYMBOL));
    EXPECT_NEAR(PointOf(symbol, 0).x, 0.1, 1e-12);
    EXPECT_NEAR(PointOf(all[before + 1], 1).x, 1.0, 1e-12);
    EXPECT_NEAR(PointOf(all[before + 2], 0).y, 1.0, 1e-12);
    EXPECT_NEAR(PointOf(all[before + 2], 1).x, 2.0, 1e-12);
    ASSERT_TRUE(all[before + 3]->IsType(QEN_SYMBOL) && all[before + 3]->IsSubType(2));
    EXPECT_NEAR(PointOf(all[before + 3], 0).x, 0.0, 1e-12);
    EXPECT_NEAR(PointOf(all[before + 4], 0).x, 10.0, 1e-12);
    EXPECT_NEAR(PointOf(all[before + 4], 1).y, 20.0, 1e-12);
}

TEST_F(DwgImportTest, LayersTheImportLeftEmptyAreRemoved) {
    auto db = createDatabase();
    db->addRecord(std::make_unique<Layer>("Walls"));
    db->addRecord(std::make_unique<Layer>("Unused"));
    Line& line = AddLine(*db, db->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
    line.layer = db->findRecord(TableKind::Layer, "Walls");
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Fresh();
        ImpResult r = 0;
        ImpGetLayer(&r, "EmptyBefore", 1, 0, 255);
        const uint16_t current = DocLayers()->GetCurrentLayer();
        registry_.initialize();
        ASSERT_TRUE(DxfReader_ImportDatabase(*db, 1, true, keep, true));
        EXPECT_NE(ImpFindLayerNumber("Walls"), LAYER_NONE);
        EXPECT_NE(ImpFindLayerNumber("EmptyBefore"), LAYER_NONE);
        EXPECT_EQ(ImpFindLayerNumber("Unused") != LAYER_NONE, keep);
        EXPECT_EQ(ImpFindLayerNumber("0") != LAYER_NONE, keep);
        EXPECT_TRUE(DocLayers()->FindItem(current));
    }
}

TEST_F(DwgImportTest, DamagedAndDwgFilesAddNothingAndTwoImportsInARowWork) {
    const std::string damaged = WriteTemp("damaged.dxf", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "x"}}));
    const int before = DocEntities()->Count();
    EXPECT_FALSE(ImportFile(damaged));
    EXPECT_EQ(DocEntities()->Count(), before);
    EXPECT_GE(CountContaining(log_, "line"), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty());  // the log has no content

    // An R2000 file cut short: the reader's error is logged.
    const std::string cut = WriteTemp("cut.dwg", std::string("AC1015") + std::string(64, '\0'));
    log_.clear();
    EXPECT_FALSE(ImportFile(cut));
    EXPECT_GE(CountContaining(log_, "DWG"), 1);
    EXPECT_EQ(DocEntities()->Count(), before);
    // A version the program does not read: the refusal is logged, and noted for the import's box.
    const std::string dwg = WriteTemp("new.dwg", std::string("AC1033") + std::string(64, '\0'));
    log_.clear();
    EXPECT_FALSE(ImportFile(dwg));
    EXPECT_EQ(CountContaining(log_, "AC1033"), 2);
    EXPECT_EQ(DocEntities()->Count(), before);
    // A protected R2004 drawing: refused once, with nothing added and no password asked.
    log_.clear();
    EXPECT_FALSE(ImportFile(zdtest::FixturePath("dwg/protected_r2004.dwg")));
    // The reader's error, and the refusal the import's box names.
    EXPECT_EQ(CountContaining(log_, "protected"), 2);
    EXPECT_EQ(CountContaining(log_, "refused: it is protected by a password: DWG: the drawing"), 1);
    EXPECT_EQ(DocEntities()->Count(), before);

    // Two imports in a row, each with a fresh log.
    MSGBOX_ScriptAnswer(0);
    ASSERT_TRUE(ImportFile(WriteTemp("first.dxf", UnitsFile(7, LineGroups(0, 0, 1, 0))), -1));
    EXPECT_FALSE(Slurp(DxfReader_LogPath()).empty());
    ASSERT_TRUE(ImportFile(WriteTemp("second.dxf", UnitsFile(1, LineGroups(0, 0, 2, 0))), -1));
    EXPECT_TRUE(Slurp(DxfReader_LogPath()).empty());
    EXPECT_EQ(OfType(QEN_LINE).size(), 2u);
}

// Every entity the import made: its type, layer and defining points, in the document's order.
std::vector<std::string> Signature(const std::vector<EntData*>& entities) {
    std::vector<std::string> out;
    for (EntData* e : entities) {
        std::string s = std::to_string(e->Header.typeCode) + "." + std::to_string(e->Header.subtype) + " layer " + std::to_string(e->Header.layer);
        for (int32_t i = 0; i < e->GetNumPts(); ++i) {
            const Pt3D p = PointOf(e, i);
            char b[96];
            std::snprintf(b, sizeof b, " (%.9f %.9f %.9f)", p.x, p.y, p.z);
            s += b;
        }
        out.push_back(s);
    }
    return out;
}

// The DWG files of tools/make_dwg_fixtures.py import in millimetres into the document as their
// DXF twins do: the same entities, on the same layers, at the same points; the walls drawing's
// line, circle and text on "Walls". The walls drawing takes its unit from $INSUNITS (-1); R13
// and R14 have no $INSUNITS, so the entity drawings are read in the unit chosen (4, mm).
TEST_F(DwgImportTest, DwgFilesImportAsTheirDxfTwins) {
    const struct {
        const char* twin;
        int16_t unitMode;
        std::vector<const char*> dwgs;
    } cases[] = {
        {"walls.dxf", -1, {"walls_r2000.dwg", "walls_r2004.dwg", "walls_r2007.dwg", "walls_r2010.dwg", "walls_r2013.dwg",
                           "walls_r2018.dwg"}},
        {"entities.dxf", 4, {"entities_r13.dwg", "entities_r14.dwg", "entities_r2000.dwg", "entities_r2004.dwg",
                             "entities_r2007.dwg", "entities_r2010.dwg", "entities_r2013.dwg", "entities_r2018.dwg"}},
        // The line, the circle and the solids of R2013 and R2018 (SAB from the data store).
        {"solids.dxf", -1, {"solids_r2013.dwg", "solids_r2018.dwg"}},
        // A table (its block's lines and texts), and texts with masks and gradient hatches.
        {"tables.dxf", -1, {"tables_r2004.dwg", "tables_r2007.dwg"}},
        {"fills.dxf", -1, {"fills_r2004.dwg", "fills_r2007.dwg", "fills_r2018.dwg"}},
        // An OLE frame (which makes nothing, as from DXF) beside a line, a circle and a text
        // (in millimetres: R14 has no unit).
        {"oles.dxf", 4, {"oles_r14.dwg", "oles_r2000.dwg", "oles_r2004.dwg"}},
    };
    for (const auto& c : cases) {
        Fresh();
        ASSERT_TRUE(ImportFile(zdtest::FixturePath(std::string("dwg/") + c.twin), c.unitMode));
        const std::vector<std::string> want = Signature(DocumentEntities());
        EXPECT_GE(want.size(), 3u);
        for (const char* dwg : c.dwgs) {
            SCOPED_TRACE(dwg);
            Fresh();
            log_.clear();
            ASSERT_TRUE(ImportFile(zdtest::FixturePath(std::string("dwg/") + dwg), c.unitMode));
            EXPECT_EQ(Signature(DocumentEntities()), want);
            EXPECT_EQ(CountContaining(log_, "DWG:"), 0) << "nothing left out or kept whole";
            if (std::string(dwg).starts_with("walls_")) {
                const uint16_t walls = ImpFindLayerNumber("Walls");
                ASSERT_NE(walls, LAYER_NONE);
                ASSERT_EQ(OfType(QEN_LINE).size(), 1u);
                ASSERT_EQ(OfType(QEN_CIRCLE).size(), 1u);
                EXPECT_EQ(OfType(QEN_LINE)[0]->Header.layer, static_cast<int16_t>(walls));
                // 25 mm in inches.
                EXPECT_NEAR(static_cast<CircleClass*>(OfType(QEN_CIRCLE)[0])->GetRadius(), 25.0 / 25.4, 1e-12);
            }
            if (std::string(dwg).starts_with("tables_"))
                // The six lines of the table's block as its symbol's members, the six the table
                // explodes into and the line beside it.
                EXPECT_EQ(OfType(QEN_LINE).size(), 13u);
            if (std::string(dwg).starts_with("solids_")) {
                // The block 2 x 3 x 4 and the sphere of radius 1, in inches.
                const std::vector<EntData*> solids = OfType(QEN_SOLID);
                ASSERT_EQ(solids.size(), 2u);
                const double inch3 = 25.4 * 25.4 * 25.4;
                double v0 = 0.0, v1 = 0.0;
                EXPECT_TRUE(GEI_IsClosedEntity(solids[0], &v0));
                EXPECT_TRUE(GEI_IsClosedEntity(solids[1], &v1));
                EXPECT_NEAR(v0 * inch3, 24.0, 24.0 * 1e-9);
                EXPECT_NEAR(v1 * inch3, 4.0 * M_PI / 3.0, 4.0 * M_PI / 3.0 * 1e-9);
            }
        }
    }
}

// The records drawing's line lies on "Rust", a layer of a true colour: the R2004 file gives its
// line the colour its DXF twin gives, not the nearest index colour.
TEST_F(DwgImportTest, ATrueColourLayerImportsAsItsDxfTwin) {
    RGB8 colours[2];
    int k = 0;
    for (const char* name : {"records.dxf", "records_r2004.dwg"}) {
        SCOPED_TRACE(name);
        Fresh();
        ASSERT_TRUE(ImportFile(zdtest::FixturePath(std::string("dwg/") + name), -1));
        ASSERT_EQ(OfType(QEN_LINE).size(), 1u);
        colours[k++] = OfType(QEN_LINE)[0]->Header.lineStyle.GetColor();
    }
    EXPECT_TRUE(colours[0].Equals(RGB8(183, 65, 14)));
    EXPECT_TRUE(colours[1].Equals(colours[0]));
}

// ---- files other programs wrote ------------------------------------------------------------

bool HasLine(const std::vector<EntData*>& lines, Pt3D a, Pt3D b) {
    for (EntData* e : lines) {
        const Pt3D p = PointOf(e, 0), q = PointOf(e, 1);
        if ((Pt3DDistance(&p, &a) < 1e-9 && Pt3DDistance(&q, &b) < 1e-9) ||
            (Pt3DDistance(&p, &b) < 1e-9 && Pt3DDistance(&q, &a) < 1e-9))
            return true;
    }
    return false;
}

bool HasCircle(const std::vector<EntData*>& circles, Pt3D centre, double radius, double sweep) {
    for (EntData* e : circles) {
        auto* c = static_cast<CircleClass*>(e);
        Pt3D at;
        c->GetCenter(&at);
        if (Pt3DDistance(&at, &centre) < 1e-9 && std::fabs(c->GetRadius() - radius) < 1e-9 &&
            std::fabs(c->GetAngle() - sweep) < 1e-6)
            return true;
    }
    return false;
}

TEST_F(DwgImportTest, FilesOfEzdxfAndFreeCadImportWithTheirCurves) {
    for (const char* name : {"ezdxf_r12.dxf", "ezdxf_r2000.dxf", "ezdxf_r2018.dxf", "ezdxf_r2018_bin.dxf"}) {
        SCOPED_TRACE(name);
        Fresh();
        ASSERT_TRUE(ImportFile(zdtest::FixturePath(std::string("dxf/") + name), 1));
        const bool modern = std::string(name) != "ezdxf_r12.dxf";
        const std::vector<EntData*> lines = OfType(QEN_LINE);
        EXPECT_TRUE(HasLine(lines, Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
        EXPECT_TRUE(HasLine(lines, Pt3D(0, 0, 0), Pt3D(0, 3, 0)));  // the block's line
        const std::vector<EntData*> circles = OfType(QEN_CIRCLE);
        EXPECT_TRUE(HasCircle(circles, Pt3D(5, 5, 0), 2.5, 360.0));
        EXPECT_TRUE(HasCircle(circles, Pt3D(0, 0, 0), 3.0, 90.0));
        EXPECT_TRUE(HasCircle(circles, Pt3D(0, 0, 0), 3.0, 90.0));
        // The point, and the definition points of the dimension's block.
        bool point = false;
        for (EntData* e : OfType(QEN_POINT)) {
            const Pt3D p = PointOf(e, 0);
            point = point || (std::fabs(p.x - 1) < 1e-12 && std::fabs(p.y - 2) < 1e-12 && std::fabs(p.z - 3) < 1e-12);
        }
        EXPECT_TRUE(point);
        // The line on "Walls": colour 3 (green) and the layer's weight (the segments of the
        // polyline on "Walls" are its group's members).
        const uint16_t walls = ImpFindLayerNumber("Walls");
        ASSERT_NE(walls, LAYER_NONE);
        bool wallLine = false;
        for (EntData* e : lines)
            if (e->Header.layer == static_cast<int16_t>(walls) && !e->Header.consumed) {
                wallLine = true;
                EXPECT_TRUE(e->Header.lineStyle.GetColor().Equals(RGB8(0, 255, 0)));
                if (modern)
                    EXPECT_FLOAT_EQ(e->Header.lineStyle.GetWeight(), static_cast<float>(-50.0 / 2540));
            }
        EXPECT_TRUE(wallLine);
        if (modern) {
            // The ray and the xline, the ellipse and the rational spline.
            int construction = 0;
            for (EntData* e : lines)
                construction += e->IsSubType(LINE_CONSTRUCTION) ? 1 : 0;
            EXPECT_EQ(construction, 2);
            EXPECT_EQ(OfType(QEN_ACURVE).size() + OfType(QEN_ELLIPSE).size(), 2u);
        }
    }
    for (const char* name : {"freecad_r12.dxf", "freecad_r14.dxf", "dxflib_r2000.dxf"}) {
        SCOPED_TRACE(name);
        Fresh();
        ASSERT_TRUE(ImportFile(zdtest::FixturePath(std::string("dxf/") + name), 1));
        const std::vector<EntData*> lines = OfType(QEN_LINE);
        EXPECT_TRUE(HasLine(lines, Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
        const std::vector<EntData*> circles = OfType(QEN_CIRCLE);
        EXPECT_TRUE(HasCircle(circles, Pt3D(5, 5, 0), 2.5, 360.0));
        if (std::string(name) != "dxflib_r2000.dxf") {
            EXPECT_TRUE(HasCircle(circles, Pt3D(0, 0, 0), 3.0, 90.0));
            continue;
        }
        // dxflib's entities take the pen of their layer "Walls": red, 0.25 mm.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0]->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
        EXPECT_FLOAT_EQ(lines[0]->Header.lineStyle.GetWeight(), static_cast<float>(-25.0 / 2540));
        EXPECT_EQ(lines[0]->Header.layer, static_cast<int16_t>(ImpFindLayerNumber("Walls")));
    }
}

// ---- the DXF filter ----------------------------------------------------------------------

TEST_F(DwgImportTest, TheDxfFilterImportsWithItsSettingsInOneUndoStep) {
    // The units choices of the filter and the driver's unit codes.
    const int16_t modes[] = {1, 2, 4, 5, 6, -1};
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_EQ(FILTER_DxfUnitMode(i), modes[i]) << i;
    EXPECT_EQ(FILTER_DxfUnitMode(9), -1) << "any other index: the drawing's own unit";
    EXPECT_EQ(FILTER_DxfUnitMode(-1), -1);

    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(WriteTemp("dialogs.ini", ""));
    qenDXFFilterC filter(&owner, 0, &page, "*.DXF");
    EXPECT_EQ(filter.GetTypeId(), 3);
    EXPECT_EQ(filter.CanImport(), 1);
    EXPECT_EQ(filter.CanExport(), 1);
    EXPECT_EQ(filter.IsTextFormat(), 1);
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    EXPECT_EQ(filter.CreateLayers, 1);
    EXPECT_EQ(filter.KeepEmptyLayers, 0);
    EXPECT_EQ(filter.DisplayAllLayers, 1);
    // Nothing stored: the unit is as the drawing says ($INSUNITS), pre-selected in the list.
    EXPECT_EQ(filter.Units, 5);
    EXPECT_EQ(page.Selected(filter.Control(qenAutocadFilterC::kUnitsList)), 5);
    filter.Units = 0;  // inches, chosen
    filter.KeepEmptyLayers = 1;
    filter.SaveSettings();
    qenDXFFilterC again(&owner, 0, &page, "*.DXF");
    again.BuildOptionControls(1);
    EXPECT_EQ(again.Units, 0);
    EXPECT_EQ(again.KeepEmptyLayers, 1);
    again.Units = 5;
    again.SaveSettings();
    filter.Units = 5;

    // A millimetre drawing merged: the line in inches on its layer, one undo step.
    const std::string path = WriteTemp("walls.dxf", UnitsFile(4, LineGroups(0, 0, 25.4, 0)));
    auto* before = new LineClass(Pt3D(5, 5, 0), Pt3D(6, 6, 0));
    DocEntities()->Add(before);
    const int32_t undoBefore = DocUndo()->CountUndo();
    filter.mergeOrSelection = 1;
    const FileSpec spec(path.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    std::vector<EntData*> lines = OfType(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(PointOf(lines[1], 1).x, 1.0, 1e-12);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), FILTER_MergeUndoTitle("dwgdxf_walls.dxf"));
    DocUndo()->PerformUndo(0);
    lines.clear();
    for (EntData* e : OfType(QEN_LINE))
        if (!e->IsDeleted(255))
            lines.push_back(e);
    ASSERT_EQ(lines.size(), 1u) << "one undo takes the import back, and only that";
    EXPECT_EQ(lines[0], before);

    // A damaged drawing adds nothing and answers 0; no file chosen answers 0.
    const std::string damaged =
        WriteTemp("damaged.dxf", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "x"}}));
    const FileSpec bad(damaged.c_str());
    const int before2 = DocEntities()->Count();
    EXPECT_EQ(filter.Import(&bad), 0);
    EXPECT_EQ(DocEntities()->Count(), before2);
    EXPECT_EQ(filter.Import(nullptr), 0);
}

}  // namespace
