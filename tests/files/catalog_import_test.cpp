// The catalog-part import's conversion: the text codes, the layer colours and the palette, the
// names of block symbols, the finishing step (pens, layers, thickness, units, symbols) and the
// entity converters, over drawings built here and over the part ezdxf wrote
// (tools/make_catalog_part_fixtures.py) and the solids of tools/make_dxf_acis_fixtures.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "entities/text_class.h"
#include "files/drawing/database.h"
#include "files/drawing/dxf_reader.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/import_helpers.h"
#include "model/gei_entity.h"
#include "kernel/queries/body_queries.h"
#include "model/mesh_class.h"
#include "model/model_test_support.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"

namespace {

using drawing::Database;

std::string TextOf(const EntData* e) { return static_cast<const TextClass*>(e)->GetText(); }

class CatalogImportTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        ImpResult r;
        ImpNewList(&r, &list_);
    }
    void TearDown() override {
        DxfToolkit_BeginConversion(nullptr, nullptr, DxfToolkitOptions());
        ImpResult r;
        ImpDeleteList(&r, list_);
        GeiTest::TearDown();
    }
    // Converts the drawing into the list; the entities made.
    std::vector<EntData*> Convert(const DxfToolkitOptions& options = DxfToolkitOptions()) {
        DxfToolkit_BeginConversion(&drawing_, list_, options);
        EXPECT_EQ(DxfToolkit_ConvertDrawing(), 1);
        return Made();
    }
    std::vector<EntData*> Made() const {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list_->GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list_->GetItem(i)));
        return out;
    }
    void Open(const std::string& fixture) {
        std::string error;
        ASSERT_TRUE(drawing_.open(zdtest::FixturePath(fixture), &error)) << error;
    }
    static std::vector<EntData*> OfType(const std::vector<EntData*>& items, int32_t type, int sub = -1) {
        std::vector<EntData*> out;
        for (EntData* e : items)
            if (e->IsType(type) && (sub < 0 || e->IsSubType(255) == sub))
                out.push_back(e);
        return out;
    }
    // A new drawing of its own with model space to fill.
    Database& NewDrawing() {
        drawing_.adopt(drawing::createDatabase());
        return const_cast<Database&>(drawing_.database());
    }
    drawing::Handle Layer(Database& db, const char* name, int colour, bool off, bool frozen = false) {
        auto layer = std::make_unique<drawing::Layer>(name);
        layer->color = drawing::Color::fromIndex(colour);
        layer->off = off;
        layer->setFrozen(frozen);
        return db.addRecord(std::move(layer)).handle();
    }
    template <class E> E& Add(Database& db, std::unique_ptr<E> e, drawing::Handle block = 0) {
        db.setDatabaseDefaults(*e);
        return db.appendEntity(block ? block : db.modelSpaceId(), std::move(e));
    }

    DxfToolkitDrawing drawing_;
    qenList* list_ = nullptr;
};

TEST(CatalogImportCodes, TextCodesAndMTextLeads) {
    struct Case {
        const char* in;
        const char* out;
        uint8_t style;
    };
    const Case cases[] = {
        {"%%c25", "\xD8" "25", 0},
        {"%%uUnder", "Under", 4},
        {"%%065", "A", 0},
        {"100%%%", "100%", 0},
        {"%%d%%p", "\xB0\xB1", 0},
        {"{\\fArial|b0;Words}", "Words", 0},
        {"ab%%1", "ab%%1", 0},   // a character code cut short stays as it is
        {"%%12", "%%12", 0},
        {"x%%", "x%%", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(DxfToolkit_CleanTextCodes(text), c.style) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
    const std::pair<const char*, const char*> leads[] = {
        {"\\A1;Rest", "Rest"}, {"\\PNext", "Next"}, {"\\A1 no end", "\\A1 no end"}, {"\\", "\\"},
        {"\\Lunder", "under"}, {"Plain", "Plain"}};
    for (const auto& [in, out] : leads) {
        std::string text = in;
        DxfToolkit_StripMTextLead(text);
        EXPECT_EQ(text, out) << in;
    }
}

TEST(CatalogImportCodes, LayerColoursAndUnits) {
    const std::pair<int, int> colours[] = {{1, 2}, {2, 8}, {3, 4}, {4, 5}, {5, 3}, {6, 7}, {7, 255},
                                           {-3, 4}, {0, 255}};
    for (const auto& [number, program] : colours)
        EXPECT_EQ(DxfToolkit_MapLayerColor(number), program) << number;
    EXPECT_DOUBLE_EQ(DxfToolkit_UnitFactor(2), 12.0);
    EXPECT_DOUBLE_EQ(DxfToolkit_UnitFactor(4), 1.0 / 25.4);
    EXPECT_DOUBLE_EQ(DxfToolkit_UnitFactor(6), 1.0 / 0.0254);
    EXPECT_DOUBLE_EQ(DxfToolkit_UnitFactor(9), 1.0);
}

TEST_F(CatalogImportTest, PaletteSwapsTheBackgroundForTheForeground) {
    qenColorPrefsGroup* colours = gPrefsStore->ColorGroup();
    colours->SetBackground(RGB8(255, 255, 255));
    colours->SetForeground(RGB8(0, 0, 0));
    const RGB8 white = DxfToolkit_AciToRgb(7);
    EXPECT_EQ(white.red + white.green + white.blue, 0);
    const RGB8 red = DxfToolkit_AciToRgb(1);
    EXPECT_EQ(red.red, 255);
    const RGB8 last = DxfToolkit_AciToRgb(300);  // above 255: row 255, white, swapped as well
    EXPECT_EQ(last.red, 0);
}

TEST_F(CatalogImportTest, BlockNamesAreMadeUniqueByTheCounter) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"A", "A", "A"}, {"A", "A1", "A2"}}, {{"A", "A1", "A"}, {"A", "A1", "A12"}}};
    for (const auto& [names, expected] : cases) {
        DxfToolkit_BeginConversion(&drawing_, list_, DxfToolkitOptions());
        std::vector<std::string> got;
        for (const std::string& n : names) {
            got.push_back(DxfToolkit_UniqueSymbolName(n));
            ImpResult r;
            EntData* symbol = nullptr;
            ImpCreateSymbol(&r, Pt3D(), got.back().c_str(), &symbol);
            ImpAppendToList(&r, list_, symbol);
        }
        EXPECT_EQ(got, expected);
        ImpResult r;
        ImpDeleteList(&r, list_);
        ImpNewList(&r, &list_);
    }
}

TEST_F(CatalogImportTest, ColoursLayersThicknessAndUnits) {
    Database& db = NewDrawing();
    const drawing::Handle off = Layer(db, "Off", 3, true);
    Layer(db, "Frozen", 1, false, true);
    auto bylayer = std::make_unique<drawing::Line>();
    bylayer->end = {1, 0, 0};
    drawing::Line& a = Add(db, std::move(bylayer));
    a.layer = off;
    auto missing = std::make_unique<drawing::Line>();
    missing->end = {0, 1, 0};
    Add(db, std::move(missing)).layer = 0xFFFFF;
    auto thick = std::make_unique<drawing::Line>();
    thick->start = {0, 0, 0};
    thick->end = {2, 0, 0};
    thick->thickness = 2.0;
    thick->extrusion = {0, 1, 0};
    thick->color = drawing::Color::fromIndex(1);
    Add(db, std::move(thick));

    std::vector<EntData*> made = Convert();
    ASSERT_EQ(made.size(), 4u);  // three lines and the mesh of the thick one
    // By layer on a layer that is off: the colour of its absolute number (3, green).
    const RGB8& green = made[0]->Header.lineStyle.GetColor();
    EXPECT_EQ(green.green, 255);
    EXPECT_EQ(green.red + green.blue, 0);
    const RGB8& black = made[1]->Header.lineStyle.GetColor();
    EXPECT_EQ(black.red + black.green + black.blue, 0);
    // The thick line stays a line in its own coordinates; its mesh follows.
    EXPECT_TRUE(made[2]->IsType(QEN_LINE));
    Pt3D p;
    made[2]->GetPts(&p, 1);
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.z, 0.0, 1e-12);
    EXPECT_TRUE(made[3]->IsType(QEN_MESH));
    // The layers: off and shown (all layers displayed), frozen hidden.
    EXPECT_TRUE(DocLayers()->IsVisible(ImpFindLayerNumber("Off")));
    EXPECT_FALSE(DocLayers()->IsVisible(ImpFindLayerNumber("Frozen")));
    EXPECT_EQ(made[0]->GetLayer(), static_cast<int16_t>(ImpFindLayerNumber("Off")));

    // Feet: every entity scaled by 12, once.
    ImpResult r;
    ImpDeleteList(&r, list_);
    ImpNewList(&r, &list_);
    DxfToolkitOptions feet;
    feet.unitCode = 2;
    made = Convert(feet);
    ASSERT_GE(made.size(), 3u);
    made[2]->GetPts(&p, 1);
    EXPECT_NEAR(p.x, 24.0, 1e-9);
}

TEST_F(CatalogImportTest, DisplayAllLayersOffKeepsAnOffLayerHidden) {
    Database& db = NewDrawing();
    Layer(db, "Dark", 5, true);
    DxfToolkitOptions options;
    options.displayAllLayers = false;
    Convert(options);
    const uint16_t n = ImpFindLayerNumber("Dark");
    ASSERT_NE(n, 0xFFFF);
    EXPECT_FALSE(DocLayers()->IsVisible(n));
}

TEST_F(CatalogImportTest, FacesRaysAndAttributes) {
    Database& db = NewDrawing();
    const drawing::Handle other = Layer(db, "Other", 2, false);
    auto face = [&](double x, drawing::Handle layer) {
        auto f = std::make_unique<drawing::Face>();
        f->corners = {drawing::Point3{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
        drawing::Face& added = Add(db, std::move(f));
        if (layer)
            added.layer = layer;
    };
    face(0, 0);
    face(1, 0);   // joins the first mesh
    face(2, other);
    face(3, 0);   // a new mesh after the face on another layer
    auto ray = std::make_unique<drawing::Ray>();
    ray->basePoint = {1, 1, 0};
    ray->direction = {1, 0, 0};
    Add(db, std::move(ray));
    drawing::BlockRecord& block = db.addBlock("R");
    auto inner = std::make_unique<drawing::Ray>();
    Add(db, std::move(inner), block.handle());
    auto def = std::make_unique<drawing::AttributeDefinition>();
    def->tag = "TAG";
    Add(db, std::move(def), block.handle());
    auto attrib = std::make_unique<drawing::Attribute>();
    attrib->tag = "EMPTY";
    Add(db, std::move(attrib));

    const std::vector<EntData*> made = Convert();
    const auto meshes = OfType(made, QEN_MESH);
    ASSERT_EQ(meshes.size(), 3u);
    // The first mesh holds both faces, the last one only its own.
    EXPECT_GT(static_cast<MeshClass*>(meshes[0])->FaceCount, static_cast<MeshClass*>(meshes[2])->FaceCount);
    const auto lines = OfType(made, QEN_LINE);
    ASSERT_EQ(lines.size(), 1u);  // the ray of the block makes nothing
    Pt3D a, b;
    lines[0]->GetPts(&a, 0);
    lines[0]->GetPts(&b, 1);
    EXPECT_NEAR(a.x, 1.0, 1e-9);
    EXPECT_GE(b.x - 2.0, 20000.0 - 1e-6);
    const auto texts = OfType(made, QEN_TEXT);
    ASSERT_EQ(texts.size(), 1u);  // the empty attribute makes none
    EXPECT_EQ(TextOf(texts[0]), "TAG");
}

TEST_F(CatalogImportTest, TheBoltPartOfEzdxf) {
    Open("dxf/catalog_bolt_r2000.dxf");
    const std::vector<EntData*> made = Convert();
    // The outline: one group of six segments, one of them an arc.
    const auto groups = OfType(made, QEN_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    // Circles: the hole, the head's circle, one arc of the outline, four of the polyline.
    const auto circles = OfType(made, QEN_CIRCLE);
    EXPECT_EQ(circles.size(), 7u);
    int physical = 0;
    for (EntData* c : circles)
        physical += std::fabs(c->Header.lineStyle.GetWeight() + 0.5f) < 1e-6 ? 1 : 0;
    EXPECT_EQ(physical, 4);  // the POLYLINE of constant width 0.5
    // Lines: five of the outline, the centre line, the thick line.
    const auto lines = OfType(made, QEN_LINE);
    ASSERT_EQ(lines.size(), 7u);
    int dashed = 0, widthHalf = 0;
    for (EntData* l : lines) {
        dashed += l->Header.lineStyle.GetPattern() != 0 ? 1 : 0;
        widthHalf += std::fabs(l->Header.lineStyle.GetWeight() - 0.5f) < 1e-6 ? 1 : 0;
    }
    EXPECT_EQ(dashed, 1);
    EXPECT_EQ(widthHalf, 0);
    // One symbol definition, two instances; the definition holds the circle and the tag.
    EXPECT_EQ(OfType(made, QEN_SYMBOL, 1).size(), 1u);
    EXPECT_EQ(OfType(made, QEN_SYMBOL, 2).size(), 2u);
    const auto texts = OfType(made, QEN_TEXT);
    ASSERT_EQ(texts.size(), 3u);
    std::vector<std::string> words;
    for (EntData* t : texts)
        words.push_back(TextOf(t));
    EXPECT_NE(std::find(words.begin(), words.end(), "SIZE"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "\xD8" "12"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "M12"), words.end());
    // The two faces in one mesh, the thick line's mesh.
    EXPECT_EQ(OfType(made, QEN_MESH).size(), 2u);
    // The spline of three control points: four.
    const auto splines = OfType(made, QEN_BSPLINE);
    ASSERT_EQ(splines.size(), 1u);
    EXPECT_GE(splines[0]->GetNumPts(), 4);
    EXPECT_EQ(DxfToolkit_State().counts.hatches, 1);
    EXPECT_FALSE(DocLayers()->IsVisible(ImpFindLayerNumber("Hidden")));
    // Every entity once in the list.
    std::vector<EntData*> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST_F(CatalogImportTest, SolidsFromMemoryLeaveNoFile) {
    Open("dxf/solids_r2000.dxf");
    const std::vector<EntData*> made = Convert();
    const auto solids = OfType(made, QEN_SOLID);
    ASSERT_GE(solids.size(), 1u);
    double volume = 0.0;
    ASSERT_EQ(GEI_BodyMassProps(GEI_GetEntity(solids[0]), &volume), 1);
    EXPECT_NEAR(volume, 24.0, 24.0 * 1e-9);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "00tmp.sat"));
}

TEST_F(CatalogImportTest, DamagedPartsGiveTheReadersErrorAndNothing) {
    const std::string bytes = drawing::readDrawingFileBytes(zdtest::FixturePath("dxf/catalog_bolt_r2000.dxf"));
    // Cut at the start, in the header, halfway and inside the last section (a file that lacks
    // only its EOF record is read as far as it goes).
    for (size_t cut : {size_t(0), size_t(10), bytes.size() / 2, bytes.rfind("ENDSEC")}) {
        DxfToolkitDrawing damaged;
        std::string error;
        EXPECT_FALSE(damaged.openBytes(bytes.substr(0, cut), &error)) << cut;
        EXPECT_FALSE(error.empty());
        DxfToolkit_BeginConversion(&damaged, list_, DxfToolkitOptions());
        EXPECT_EQ(DxfToolkit_ConvertDrawing(), 0);
        EXPECT_EQ(list_->GetCount(), 0);
    }
    std::string error;
    EXPECT_FALSE(drawing_.open("/nonexistent/part.dxf", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// Parts of other programs (FreeCAD's and dxflib's writers): every one converts and brings
// entities, each once.
TEST_F(CatalogImportTest, PartsOfOtherPrograms) {
    for (const char* fixture : {"dxf/freecad_r14.dxf", "dxf/freecad_polylines_r12.dxf", "dxf/dxflib_r2000.dxf"}) {
        Open(fixture);
        std::vector<EntData*> made = Convert();
        EXPECT_GT(made.size(), 0u) << fixture;
        std::sort(made.begin(), made.end());
        EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end()) << fixture;
        ImpResult r;
        ImpDeleteList(&r, list_);
        ImpNewList(&r, &list_);
    }
}

}  // namespace
