// The drawing exchange's dimensions: the converters of the import over drawings ezdxf wrote
// (tools/make_dxf_dimension_fixtures.py, one dimension each), the 2-line angular dimension's
// re-linking to the imported lines, and the writers of the export read back by the program's
// reader and by ezdxf, with a round trip through the file. (FreeCAD's importer leaves the
// dimensions of a drawing out, ezdxf's own as well, so it has nothing to say about them.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/log.h"
#include "base/named_color_table.h"
#include "base/qen_list.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_dim.h"
#include "dimensions/gdt_frame.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/line_pattern_table.h"
#include "entities/text_class.h"
#include "files/drawing/database.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dxf_reader.h"
#include "files/dwgdxf/converters_dimensions.h"
#include "files/dwgdxf/db_dumper.h"
#include "files/dwgdxf/db_filler.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dxf_peer_support.h"
#include "model/model_test_support.h"

namespace {

using namespace drawing;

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

::testing::AssertionResult Near(const Pt3D& p, const Pt3D& q, double tol = 1e-9) {
    if ((p - q).Length() <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not (" << q.x
                                         << ", " << q.y << ", " << q.z << ")";
}

std::string Fixture(const std::string& name) { return zdtest::FixturePath("dxf/dimensions/" + name + ".dxf"); }

class DwgDimensionsTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        DimDefaults_Reset();
        if (!gNamedColorTable) {
            NamedColorTable_Create();
            ownColours_ = true;
        }
        LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log_), new Log::LineFormatter));
        log_.clear();
    }
    void TearDown() override {
        registry_.uninitialize();
        LogManager::Reset();
        DimDefaults_Reset();
        if (ownColours_)
            NamedColorTable_Delete();
        GeiTest::TearDown();
    }
    // The objects the walk of the database made (still the walker's).
    std::vector<EntData*> Walk(DbDumper& walker, const Database& db) {
        registry_.initialize();
        const qenList* list = walker.ImportDatabase(db);
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list->GetItem(i)));
        return out;
    }
    static std::vector<DimenClass*> Dimensions(const std::vector<EntData*>& items) {
        std::vector<DimenClass*> out;
        for (EntData* e : items)
            if (e->IsType(QEN_DIMENSION))
                out.push_back(static_cast<DimenClass*>(e));
        return out;
    }
    std::vector<DimenClass*> DocumentDimensions() const {
        std::vector<DimenClass*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt()->IsType(QEN_DIMENSION) && !e->GetEnt()->IsDeleted(255))
                out.push_back(static_cast<DimenClass*>(e->GetEnt()));
        return out;
    }
    EntData* Add(EntData* e) {
        DocEntities()->Add(e);
        return e;
    }

    std::vector<std::string> log_;
    ExProtocolExtension registry_;
    zdtest::TempDir temp_;
    bool ownColours_ = false;
};

// ---- the import ----------------------------------------------------------------------------------

TEST_F(DwgDimensionsTest, EachDrawingDimensionBecomesTheProgramDimensionOfItsKind) {
    // subtype 0: no dimension at all.
    const struct {
        const char* file;
        int subtype;
        double value;  // what the program measures (inches or degrees)
    } cases[] = {
        {"rotated_0", kDimHorizontal, 10.0},
        {"rotated_180", kDimHorizontal, 10.0},
        {"rotated_30", 0, 0.0},  // along neither axis nor its points: exploded
        {"rotated_90", kDimVertical, 8.0},
        {"rotated_along_points", kDimOblique, 50.0},
        {"rotated_oblique", 0, 0.0},
        {"aligned", kDimOblique, 50.0},
        {"radius", kDimRadius, 5.0},
        {"diameter", kDimDiameter, 10.0},
        {"ordinate_x", kDimOrdinateX, 7.0},
        {"ordinate_y", kDimOrdinateY, 3.0},
        {"angular_3p", kDimAngular, 90.0},
        {"angular_2l_parallel", 0, 0.0},
        {"arc_length", kDimLength, 5.0 * 3.14159265358979323846},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto db = readDxfFile(Fixture(c.file));
        ASSERT_TRUE(db);
        DbDumper walker;
        const std::vector<DimenClass*> dims = Dimensions(Walk(walker, *db));
        registry_.uninitialize();
        if (c.subtype == 0) {
            EXPECT_TRUE(dims.empty());
            continue;
        }
        ASSERT_EQ(dims.size(), 1u);
        DimenClass* d = dims[0];
        EXPECT_EQ(d->Kind(), c.subtype);
        if (c.subtype == kDimLength) {
            // Measured on its temporary arc, then cut from it: it keeps the text it measured.
            ASSERT_NE(d->GetPart(kDimPartMain), nullptr);
            EXPECT_NEAR(std::atof(d->GetPart(kDimPartMain)->GetText()), c.value, 1e-3);
            EXPECT_EQ(d->NumRefs, 0);
        } else {
            EXPECT_NEAR(d->MeasureValue(), c.value, 1e-6);
        }
        // Every kind starts from the current defaults; the finishing kinds get no arrow leader
        // and the text placed in a break of the line.
        EXPECT_EQ(d->GetArrowType(), DimDefaults().ArrowType);
        EXPECT_NEAR(d->GetFontHeight(true), DimDefaults().FontHeight, 1e-12);
        const bool finished = c.subtype == kDimAngular || c.subtype == kDimRadius ||
                              c.subtype == kDimDiameter || c.subtype == kDimLength;
        if (finished) {
            EXPECT_EQ(d->GetArrowLeader(true), 0.0);
            EXPECT_EQ(d->GetTextPlacement(), 2);
        } else {
            EXPECT_EQ(d->GetTextPlacement(), DimDefaults().TextPlacement);
        }
    }
}

// The dimensions of a DWG drawing of R13 to R2000 convert as those of its DXF twin: the same
// kinds measuring the same values, and what is exploded (the kinds without their own program
// dimension) gives the same items.
TEST_F(DwgDimensionsTest, DwgDimensionsConvertLikeTheirDxfTwin) {
    auto summary = [&](const Database& db) {
        DbDumper walker;
        std::vector<std::string> out;
        for (EntData* e : Walk(walker, db)) {
            std::string item = std::to_string(e->IsType(0)) + "." + std::to_string(e->IsSubType(255));
            if (e->IsType(QEN_DIMENSION)) {
                auto* d = static_cast<DimenClass*>(e);
                char value[64];
                std::snprintf(value, sizeof value, " %d %.9f", d->Kind(), d->MeasureValue());
                item += value;
            }
            out.push_back(item);
        }
        registry_.uninitialize();
        return out;
    };
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/annotations.dxf"));
    ASSERT_TRUE(twin);
    const std::vector<std::string> want = summary(*twin);
    size_t dims = 0;
    for (const std::string& w : want)
        dims += w.rfind(std::to_string(QEN_DIMENSION) + ".", 0) == 0 && w.find(" ") != std::string::npos;
    EXPECT_GE(dims, 6u);
    for (const char* name : {"annotations_r13.dwg", "annotations_r14.dwg", "annotations_r2000.dwg"}) {
        SCOPED_TRACE(name);
        const auto db = readDwgFile(zdtest::FixturePath(std::string("dwg/") + name));
        EXPECT_EQ(summary(*db), want);
    }
}

TEST_F(DwgDimensionsTest, RadialAndDiametricDimensionsTakeTheirCentreAndPrefix) {
    auto db = readDxfFile(Fixture("diameter"));
    DbDumper walker;
    std::vector<DimenClass*> dims = Dimensions(Walk(walker, *db));
    ASSERT_EQ(dims.size(), 1u);
    // The centre is the middle of the two chord points.
    EXPECT_TRUE(Near(PointOf(dims[0], 0), Pt3D(3, 4, 0)));
    EXPECT_NEAR((PointOf(dims[0], 1) - PointOf(dims[0], 0)).Length(), 5.0, 1e-9);
    ASSERT_NE(dims[0]->GetPart(kDimPartPrefix), nullptr);
    EXPECT_STREQ(dims[0]->GetPart(kDimPartPrefix)->GetText(), "\xD8 ");
    registry_.uninitialize();

    auto radius = readDxfFile(Fixture("radius"));
    DbDumper second;
    dims = Dimensions(Walk(second, *radius));
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_TRUE(Near(PointOf(dims[0], 0), Pt3D(0, 0, 0)));
    ASSERT_NE(dims[0]->GetPart(kDimPartPrefix), nullptr);
    EXPECT_STREQ(dims[0]->GetPart(kDimPartPrefix)->GetText(), "R ");
}

// The first 2-line angular dimension of the drawing's model space.
const TwoLineAngularDimension* FirstTwoLine(const Database& db) {
    for (Entity& e : db.entities(db.modelSpaceId()))
        if (auto* d = tryCast<TwoLineAngularDimension>(&e))
            return d;
    return nullptr;
}

TEST_F(DwgDimensionsTest, EveryKindTakesTheDrawingsPen) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    auto radial = std::make_unique<RadialDimension>();
    radial->chordPoint = {3, 4, 0};
    radial->textPosition = {6, 8, 0};
    radial->color = Color::fromIndex(1);
    db->appendEntity(ms, std::move(radial));
    auto aligned = std::make_unique<AlignedDimension>();
    aligned->xLine2Point = {3, 4, 0};
    aligned->textPosition = {-1, 3, 0};
    aligned->color = Color::fromIndex(3);
    db->appendEntity(ms, std::move(aligned));
    auto ordinate = std::make_unique<OrdinateDimension>();
    ordinate->definingPoint = {7, 3, 0};
    ordinate->leaderEndPoint = {7, 9, 0};
    ordinate->usingXAxis = true;
    ordinate->color = Color::fromIndex(5);
    db->appendEntity(ms, std::move(ordinate));
    DbDumper walker;
    const std::vector<DimenClass*> dims = Dimensions(Walk(walker, *db));
    ASSERT_EQ(dims.size(), 3u);
    EXPECT_TRUE(dims[0]->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
    EXPECT_TRUE(dims[1]->Header.lineStyle.GetColor().Equals(RGB8(0, 255, 0)));
    EXPECT_TRUE(dims[2]->Header.lineStyle.GetColor().Equals(RGB8(0, 0, 255)));
    EXPECT_NEAR(dims[0]->MeasureValue(), 5.0, 1e-9);
    EXPECT_NEAR(dims[1]->MeasureValue(), 5.0, 1e-9);
    EXPECT_NEAR(dims[2]->MeasureValue(), 7.0, 1e-9);
}

TEST_F(DwgDimensionsTest, TwoLineAngularLinesAreReflectedAwayFromTheArcPoint) {
    // P0 to P3 after the reflections and the swap.
    const struct {
        const char* file;
        Pt3D p[4];
    } cases[] = {
        // K between the first line's points (a1 = 180): at 90 degrees nothing is reflected,
        // at 270 P1 and P3.
        {"angular_2l_between_90", {{-10, 0, 0}, {6, 0, 0}, {0, 5, 0}, {0, 10, 0}}},
        {"angular_2l_between_270", {{-10, 0, 0}, {-6, 0, 0}, {0, 5, 0}, {0, -10, 0}}},
        // Both on one side (a1 = 0): at 90 P3, at 270 P1; the lines then change places, so
        // that the turn from P1 to P3 stays within half a turn.
        {"angular_2l_side_90", {{0, 5, 0}, {0, -10, 0}, {5, 0, 0}, {10, 0, 0}}},
        {"angular_2l_side_270", {{0, 5, 0}, {0, 10, 0}, {5, 0, 0}, {-10, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto db = readDxfFile(Fixture(c.file));
        const TwoLineAngularDimension* source = FirstTwoLine(*db);
        ASSERT_NE(source, nullptr);
        Pt3D p[4] = {DwgImport_PointToPt3D(source->xLine1Start), DwgImport_PointToPt3D(source->xLine1End),
                     DwgImport_PointToPt3D(source->xLine2Start), DwgImport_PointToPt3D(source->xLine2End)};
        ASSERT_TRUE(DwgImport_OrientAngularLines(p, DwgImport_PointToPt3D(source->arcPoint), Pt3D(0, 0, 1)));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(p[i], c.p[i])) << "point " << i;

        // The converter: an angular dimension of the drawing's lines, which are its parents
        // (the temporary lines, with the points as read) until the walk re-links it.
        OdDb2LineAngularDimension_Dumper converter;
        std::unique_ptr<EntData> made(converter.Convert(*source, nullptr));
        ASSERT_NE(made, nullptr);
        auto* d = static_cast<DimenClass*>(made.get());
        EXPECT_EQ(d->Kind(), kDimAngular);
        ASSERT_EQ(d->GetNumPts(), 6);
        EXPECT_TRUE(Near(PointOf(d, 5), DwgImport_PointToPt3D(source->textPosition)));
        EXPECT_NEAR(d->MeasureValue(), 90.0, 1e-6);
        EntData* first = nullptr;
        EntData* second = nullptr;
        ASSERT_TRUE(LinkMgr::GetParent(d, LINK_DIMENSION, 1, &first));
        ASSERT_TRUE(LinkMgr::GetParent(d, LINK_DIMENSION, 2, &second));
        EXPECT_TRUE(Near(PointOf(first, 0), DwgImport_PointToPt3D(source->xLine1Start)));
        EXPECT_TRUE(Near(PointOf(first, 1), DwgImport_PointToPt3D(source->xLine1End)));
        EXPECT_TRUE(Near(PointOf(second, 0), DwgImport_PointToPt3D(source->xLine2Start)));
        EXPECT_TRUE(Near(PointOf(second, 1), DwgImport_PointToPt3D(source->xLine2End)));
        // The plane's axes are the frame of the normal.
        EXPECT_TRUE(Near(d->GetSettings().PlaneX, Pt3D(1, 0, 0)));
        EXPECT_TRUE(Near(d->GetSettings().PlaneY, Pt3D(0, 1, 0)));
        for (EntData* line : {first, second}) {
            LinkMgr::Unlink(d, line);
            delete line;
        }
    }
    // Parallel lines have no vertex: no dimension.
    auto db = readDxfFile(Fixture("angular_2l_parallel"));
    OdDb2LineAngularDimension_Dumper converter;
    EXPECT_EQ(converter.Convert(*FirstTwoLine(*db), nullptr), nullptr);
}

TEST_F(DwgDimensionsTest, AngularDecimalsFollowTheDefaultsOnlyForTwoLines) {
    const struct {
        int16_t defaults;
        int16_t twoLines;
    } cases[] = {{0, 0}, {1, 3}, {2, 4}, {3, 5}, {4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaults);
        DimStdDef record = DimDefaults();
        record.Decimals = c.defaults;
        DimDefaults_Set(record);
        for (const char* file : {"angular_2l_side_90", "angular_3p"}) {
            auto db = readDxfFile(Fixture(file));
            DbDumper walker;
            const std::vector<DimenClass*> dims = Dimensions(Walk(walker, *db));
            registry_.uninitialize();
            ASSERT_EQ(dims.size(), 1u) << file;
            EXPECT_EQ(dims[0]->GetDecimals(), std::string(file) == "angular_3p" ? c.defaults : c.twoLines) << file;
        }
    }
}

TEST_F(DwgDimensionsTest, TheDrawingsOverrideIsShownWithTheProgramsValue) {
    // The editable text: "#" stands for the value.
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"radius", "R #"},  // ezdxf writes "<>", the measurement itself
        {"radius_override", "R# TYP"},
        {"diameter", "\xD8 #"},
        {"angular_3p", "#"},
        {"arc_length", "#"},
        {"aligned", "#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto db = readDxfFile(Fixture(c.file));
        DbDumper walker;
        const std::vector<DimenClass*> dims = Dimensions(Walk(walker, *db));
        registry_.uninitialize();
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]->GetTextString(), c.text);
    }
}

TEST_F(DwgDimensionsTest, ObliqueAndLargeRadialDimensionsAreExplodedIntoTheirBlock) {
    // An oblique one, and one turned to an angle the program cannot measure along.
    for (const char* file : {"rotated_oblique", "rotated_30"}) {
        SCOPED_TRACE(file);
        auto db = readDxfFile(Fixture(file));
        DbDumper walker;
        const std::vector<EntData*> items = Walk(walker, *db);
        registry_.uninitialize();
        EXPECT_TRUE(Dimensions(items).empty());
        // The parts of its "*D" block are now model space's, where the walk met them.
        int lines = 0, texts = 0;
        for (EntData* e : items) {
            lines += e->IsType(QEN_LINE) ? 1 : 0;
            texts += e->IsType(QEN_TEXT) ? 1 : 0;
        }
        EXPECT_GE(lines, 3);
        EXPECT_GE(texts, 1);
    }

    // A large radial dimension: its block's line comes in; one without a block leaves no log.
    auto large = createDatabase();
    BlockRecord& block = large->addBlock("*D1");
    auto line = std::make_unique<Line>();
    line->end = {4, 3, 0};
    large->appendEntity(block.handle(), std::move(line));
    auto jogged = std::make_unique<RadialDimensionLarge>();
    jogged->block = block.handle();
    large->appendEntity(large->modelSpaceId(), std::move(jogged));
    large->appendEntity(large->modelSpaceId(), std::make_unique<RadialDimensionLarge>());
    log_.clear();
    DbDumper second;
    const std::vector<EntData*> made = Walk(second, *large);
    EXPECT_TRUE(Dimensions(made).empty());
    int inModel = 0;
    for (EntData* e : made)
        inModel += e->IsType(QEN_LINE) && Near(PointOf(e, 1), Pt3D(4, 3, 0)) ? 1 : 0;
    EXPECT_EQ(inModel, 2) << "the block's line and its copy in model space";
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(DwgDimensionsTest, ImportedTwoLineAngularsMeasureTheImportedLines) {
    // The dimension and its two lines; then one whose lines are not in the drawing.
    for (const char* file : {"angular_2l_side_90", "angular_2l_alone"}) {
        SCOPED_TRACE(file);
        const bool alone = std::string(file) == "angular_2l_alone";
        ASSERT_TRUE(DxfReader_Import(FileSpec(Fixture(file).c_str()), 1, true, true, true));
        const std::vector<DimenClass*> dims = DocumentDimensions();
        ASSERT_EQ(dims.size(), alone ? 2u : 1u);
        DimenClass* d = dims.back();
        EntData* first = nullptr;
        EntData* second = nullptr;
        if (alone) {
            // It keeps its value and has no parents.
            EXPECT_FALSE(LinkMgr::GetParent(d, LINK_DIMENSION, 1, &first));
            EXPECT_NEAR(d->MeasureValue(), 90.0, 1e-6);
            d->Changed();
            EXPECT_NEAR(d->MeasureValue(), 90.0, 1e-6);
        } else {
            ASSERT_TRUE(LinkMgr::GetParent(d, LINK_DIMENSION, 1, &first));
            ASSERT_TRUE(LinkMgr::GetParent(d, LINK_DIMENSION, 2, &second));
            EXPECT_NEAR(d->MeasureValue(), 90.0, 1e-6);
            // Both parents are lines of the document; moving one end of the second line turns
            // the angle, and the dimension follows.
            bool inDocument[2] = {false, false};
            for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
                inDocument[0] |= e->GetEnt() == first;
                inDocument[1] |= e->GetEnt() == second;
            }
            EXPECT_TRUE(inDocument[0] && inDocument[1]);
            Pt3D moved = PointOf(second, 1);
            const Pt3D fixed = PointOf(second, 0);
            // The line through the origin at 60 degrees, the other end kept on it.
            const double r = moved.Length();
            moved = Pt3D(r * 0.5, r * std::sqrt(3.0) / 2.0, 0);
            const double r0 = fixed.Length();
            const Pt3D both[2] = {Pt3D(r0 * 0.5, r0 * std::sqrt(3.0) / 2.0, 0), moved};
            second->AssignPts(both, 2);
            second->Changed();
            LinkMgr::PropagateChange(0, second);
            LinkMgr::UpdateAll(0);
            const double v = d->MeasureValue();
            EXPECT_TRUE(std::fabs(v - 60.0) < 1e-6 || std::fabs(v - 120.0) < 1e-6) << v;
        }
    }
}

// ---- the export ------------------------------------------------------------------------------------

// A dimension of the kind with its points, regenerated; added to the document.
template <class D> D* Made(uint8_t kind, std::vector<Pt3D> points, const char* text = nullptr) {
    auto* d = new D(&DimDefaults());
    d->SetSubType(kind);
    d->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    if (text)
        d->SetTextString(text);
    d->Changed();
    return d;
}

TEST(DwgDimensionText, MeasurementMarkAndDiameterSigns) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"R#", "R<>"}, {"#", ""}, {"2 holes #", "2 holes <>"}, {"\xD8#", "<>"}, {"# x #", "<> x #"},
        {"no mark", "no mark"}, {"", ""}, {"\xD8\xD8 5", " 5"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        DbFiller::replaceMeasurementMark(text);
        DbFiller::removeDiameterSigns(text);
        EXPECT_EQ(text, c.written) << c.text;
    }
}

class DwgDimensionsExport : public DwgDimensionsTest {
protected:
    std::unique_ptr<Database> Fill(double factor = 1.0) {
        auto db = createDatabase();
        DbFiller filler(27);
        filler.init(factor);
        filler.fillDatabase(*db, 2);
        return db;
    }
    // The model's dimensions of every kind the drawing has.
    void AddDrawingKinds() {
        Add(Made<HVPDim>(kDimHorizontal, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}}, "2 holes #"));
        Add(Made<HVPDim>(kDimVertical, {{0, 0, 0}, {2, 8, 0}, {6, 4, 0}}));
        Add(Made<HVPDim>(kDimOblique, {{0, 0, 0}, {3, 4, 0}, {-1, 3, 0}}));
        Add(Made<RadialDimen>(kDimRadius, {{0, 0, 0}, {3, 4, 0}, {6, 8, 0}}, "R#"));
        Add(Made<RadialDimen>(kDimDiameter, {{0, 0, 0}, {5, 0, 0}, {8, 2, 0}}, "\xD8#"));
        Add(Made<AngularDimen>(kDimAngular, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {6, 6, 0}, {6, 6, 0}}));
        Add(Made<OrdinateDim>(kDimOrdinateX, {{0, 0, 0}, {7, 3, 0}, {7, 9, 0}}));
        Add(Made<OrdinateDim>(kDimOrdinateY, {{0, 0, 0}, {7, 3, 0}, {12, 3, 0}}));
    }
};

TEST_F(DwgDimensionsExport, TheDrawingKindsBecomeDrawingDimensionsWithTheirPoints) {
    AddDrawingKinds();
    auto db = Fill();
    std::vector<const Dimension*> dims;
    for (Entity& e : db->entities(db->modelSpaceId()))
        if (auto* d = tryCast<Dimension>(&e))
            dims.push_back(d);
    ASSERT_EQ(dims.size(), 8u);
    const auto* h = tryCast<RotatedDimension>(dims[0]);
    const auto* v = tryCast<RotatedDimension>(dims[1]);
    ASSERT_TRUE(h && v);
    EXPECT_EQ(h->rotation, 0.0);
    EXPECT_EQ(v->rotation, 1.5707963267948966);
    EXPECT_EQ(v->xLine2Point, (drawing::Point3{2, 8, 0}));
    EXPECT_EQ(v->dimLinePoint, (drawing::Point3{6, 4, 0}));
    ASSERT_TRUE(tryCast<AlignedDimension>(dims[2]));
    const auto* r = tryCast<RadialDimension>(dims[3]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->chordPoint, (drawing::Point3{3, 4, 0}));
    EXPECT_EQ(r->textPosition, (drawing::Point3{6, 8, 0}));
    const auto* dia = tryCast<DiametricDimension>(dims[4]);
    ASSERT_TRUE(dia);
    EXPECT_EQ(dia->farChordPoint, (drawing::Point3{-5, 0, 0}));
    EXPECT_EQ(dia->chordPoint, (drawing::Point3{5, 0, 0}));
    const auto* a = tryCast<ThreePointAngularDimension>(dims[5]);
    ASSERT_TRUE(a);
    // Centre point 0, arc point 4, first extension point 3, second 1.
    EXPECT_TRUE(Near(DwgImport_PointToPt3D(a->centerPoint), Pt3D(0, 0, 0)));
    EXPECT_EQ(a->arcPoint, (drawing::Point3{6, 6, 0}));
    EXPECT_EQ(a->xLine1Point, (drawing::Point3{0, 10, 0}));
    EXPECT_EQ(a->xLine2Point, (drawing::Point3{10, 0, 0}));
    const auto* ox = tryCast<OrdinateDimension>(dims[6]);
    const auto* oy = tryCast<OrdinateDimension>(dims[7]);
    ASSERT_TRUE(ox && oy);
    EXPECT_TRUE(ox->usingXAxis);
    EXPECT_FALSE(oy->usingXAxis);
    EXPECT_EQ(oy->leaderEndPoint, (drawing::Point3{12, 3, 0}));
    // Every one names an anonymous "*D" block holding the pieces the program draws it with.
    for (const Dimension* d : dims) {
        ASSERT_NE(d->block, kNullHandle);
        const auto& block = db->open<BlockRecord>(d->block);
        EXPECT_EQ(block.name().rfind("*D", 0), 0u) << block.name();
        EXPECT_TRUE(block.isAnonymous());
        EXPECT_GE(db->entityCount(d->block), 2u) << block.name();
    }
    // The texts: the value's mark, the radius prefix kept, the diameter sign gone (the drawing
    // shows it by its own rule); a text of just the value empty.
    EXPECT_EQ(dims[0]->textOverride, "2 holes <>");
    EXPECT_EQ(dims[1]->textOverride, "");
    EXPECT_EQ(dims[3]->textOverride, "R<>");
    EXPECT_EQ(dims[4]->textOverride, "<>");
}

TEST_F(DwgDimensionsExport, AnAngleBetweenLinesApartFromTheirVertexIsWrittenAboutTheVertex) {
    // The two lines meet at the origin, which neither dimension point names.
    Add(Made<AngularDimen>(kDimAngular, {{10, 0, 0}, {20, 0, 0}, {0, 10, 0}, {0, 20, 0}, {6, 6, 0}, {6, 6, 0}}));
    auto db = Fill();
    const ThreePointAngularDimension* a = nullptr;
    for (Entity& e : db->entities(db->modelSpaceId()))
        if (auto* d = tryCast<ThreePointAngularDimension>(&e))
            a = d;
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(Near(DwgImport_PointToPt3D(a->centerPoint), Pt3D(0, 0, 0)));
    const Pt3D first = DwgImport_PointToPt3D(a->xLine1Point), second = DwgImport_PointToPt3D(a->xLine2Point);
    EXPECT_NEAR(std::fabs(first.x), 0.0, 1e-9);
    EXPECT_GT(first.y, 9.0);
    EXPECT_NEAR(std::fabs(second.y), 0.0, 1e-9);
    EXPECT_GT(second.x, 9.0);
}

TEST_F(DwgDimensionsExport, OtherKindsArriveAsPlainPiecesAndTheDocumentStaysAsItWas) {
    Add(Made<HVPDim>(kDimLinear, {{0, 0, 0}, {3, 4, 0}, {-1, 3, 0}}));
    auto* balloon = Made<BalloonDim>(kDimBalloonFirst, {{0, 0, 0}, {4, 4, 0}});
    balloon->SetTextString("7");
    balloon->Changed();
    Add(balloon);
    auto* gdt = new GDTDim();
    gdt->SetSubType(kDimGdt);
    gdt->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    GDTFrame frame;
    frame.Rows[0].Characteristic = 1;
    frame.Rows[0].Tolerance = 0.01;
    gdt->SetTolDisplayMode(frame.TolType);
    const Pt3D tip[2] = {{8, 0, 0}, {9, 1, 0}};
    gdt->AssignPts(tip, 2);
    gdt->SetGdtFrame(std::make_unique<GDTFrame>(frame));
    ASSERT_EQ(gdt->Changed(), 1);
    Add(gdt);
    AddDrawingKinds();
    std::vector<std::pair<EntData*, int32_t>> before;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        before.emplace_back(e->GetEnt(), e->GetEnt()->Header.id);
    auto db = Fill();
    int dims = 0, lines = 0, others = 0;
    for (Entity& e : db->entities(db->modelSpaceId())) {
        if (e.isKindOf<Dimension>())
            ++dims;
        else if (e.isKindOf<Line>())
            ++lines;
        else
            ++others;
    }
    EXPECT_EQ(dims, 8) << "the linear dimension, the balloon and the GDT frame are no drawing dimensions";
    // The linear dimension's and the balloon's six lines and the frame's four; their texts, the
    // balloon's circle and the frame's texts.
    EXPECT_GE(lines, 10);
    EXPECT_GE(others, 8);
    std::vector<std::pair<EntData*, int32_t>> after;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        after.emplace_back(e->GetEnt(), e->GetEnt()->Header.id);
    EXPECT_EQ(after, before);
}

TEST_F(DwgDimensionsExport, EzdxfReadsTheDimensionsAndTheirBlocks) {
    REQUIRE_PEER(zdtest::HasEzdxf(), "python3-ezdxf")
    AddDrawingKinds();
    const std::string path = temp_.file("dims.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, 3));
    const std::string json = zdtest::PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() +
                                              "/tools/dxf_peer_check.py' '" + path + "' 2>&1");
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json.find("\"error\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    EXPECT_NE(json.find("\"DIMENSION\": 8"), std::string::npos) << json;
    // The kinds ezdxf sees: rotated 0 twice (with rotation 0 and 90), aligned 1, angular 3-point 5,
    // radius 4, diameter 3, ordinate 6 (X: 6 | 64).
    for (const char* kind : {"\"kind\": 0, \"flags\": 32, \"block\": \"*D1\"", "\"kind\": 1,", "\"kind\": 5,", "\"kind\": 4,",
                             "\"kind\": 3,", "\"flags\": 102,", "\"flags\": 38,", "\"rotation\": 90.0"})
        EXPECT_NE(json.find(kind), std::string::npos) << kind << "\n" << json;
    EXPECT_NE(json.find("\"defpoint\": [-5.0, 0.0, 0.0]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"text\": \"2 holes <>\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"text\": \"R<>\""), std::string::npos) << json;
    // Each block holds the lines it draws with.
    EXPECT_EQ(json.find("\"parts\": {}"), std::string::npos) << json;
}

TEST_F(DwgDimensionsExport, ARoundTripGivesTheSameKindsPointsAndValues) {
    Add(Made<HVPDim>(kDimHorizontal, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}}));
    Add(Made<RadialDimen>(kDimRadius, {{1, 1, 0}, {4, 5, 0}, {7, 9, 0}}));
    Add(Made<AngularDimen>(kDimAngular, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {6, 6, 0}, {6, 6, 0}}));
    std::vector<DimenClass*> sent = DocumentDimensions();
    ASSERT_EQ(sent.size(), 3u);
    std::vector<std::vector<Pt3D>> points;
    std::vector<double> values;
    std::vector<int> kinds;
    for (DimenClass* d : sent) {
        std::vector<Pt3D> p;
        for (int32_t i = 0; i < d->GetNumPts(); ++i)
            p.push_back(PointOf(d, i));
        points.push_back(p);
        values.push_back(d->MeasureValue());
        kinds.push_back(d->Kind());
    }
    const std::string path = temp_.file("round.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, 3));
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        e->GetEnt()->SetDeleted(1);
    ASSERT_TRUE(DxfReader_Import(FileSpec(path.c_str()), 1, true, true, true));
    const std::vector<DimenClass*> back = DocumentDimensions();
    ASSERT_EQ(back.size(), 3u);
    for (size_t k = 0; k < back.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back[k]->Kind(), kinds[k]);
        EXPECT_NEAR(back[k]->MeasureValue(), values[k], 1e-9);
        ASSERT_GE(back[k]->GetNumPts(), static_cast<int32_t>(points[k].size()));
        for (size_t i = 0; i < points[k].size(); ++i)
            EXPECT_TRUE(Near(PointOf(back[k], static_cast<int32_t>(i)), points[k][i])) << "point " << i;
    }
}

}  // namespace
