// The bill of materials over real entities: the measures of a steel block with its material from
// Materials.ini, a circle's perimeter, the table made of line and text entities in the work
// plane and balloons made as balloon dimensions; the record read back as a document entity.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/links/link_mgr.h"
#include "drafting/bom_attribute.h"
#include "drafting/bom_table.h"
#include "entities/text_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "prefs/prefs_store.h"
#include "solids/material_db.h"
#include "solids/solid_class.h"

namespace {

// Model lengths are in inches, so a size given in millimetres is multiplied by this before it goes
// to the kernel.
constexpr double kMm = 1.0 / 25.4;  // inches per millimetre

class BomServicesTest : public GeiTest {
protected:
    // The order matters: the list is written first, then the loaded materials are dropped so that
    // the next lookup reads the new file. Millimetres as the document unit make converted values
    // differ from the stored inches.
    void SetUp() override {
        GeiTest::SetUp();
        // The user's materials list: steel is material 1 of category 0 (id 1).
        std::string path;
        FILE_GetIniFilePath(path, 2, 5);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the materials can be read again.
        std::ofstream(path) << "[_Categories]\nMetals=0\n\n[Metals]\nSteel=1\nBrass=2\n\n"
                               "[Metals.Steel]\nDensity=0.2836\n\n[Metals.Brass]\nDensity=0.3071\n";
        MaterialDB_Forget();
        gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    }
    // Forgets this test's materials before the base class takes its set-up down, so that they do
    // not carry over into a later test.
    void TearDown() override {
        MaterialDB_Forget();
        GeiTest::TearDown();
    }
    // Makes a kernel block between two opposite corners and wraps it in a solid that is added to
    // the document. The check is an EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    SolidClass* Block(const Pt3D& a, const Pt3D& b, int16_t material) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, body, 0);
        solid->SetAttrIndex(material);
        return solid;
    }
    // Fields keep the order of the list, and the tests read them back by that index.
    static AttributeClass Template(const char* name,
                                   const std::vector<std::pair<const char*, int16_t>>& fields) {
        AttributeClass a;
        a.Name = name;
        for (const auto& [field, kind] : fields)
            a.AddField(field, kind);
        return a;
    }
};

TEST_F(BomServicesTest, ASteelBlockIsMeasuredInTheDocumentUnit) {
    // 10 x 20 x 30 mm gives the 6000 cubic millimetres expected below, and a centre of gravity at
    // half of each side: 5, 10 and 15.
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(10 * kMm, 20 * kMm, 30 * kMm), 1);
    const AttributeClass tmpl = Template(
        "Weights", {{"Volume", kBomVolume}, {"Density", kBomDensity}, {"Weight", kBomWeight},
                    {"X", kBomCgX}, {"Y", kBomCgY}, {"Z", kBomCgZ}, {"Material", kBomMaterial},
                    {"Layer", kBomLayer}});
    AttributeClass* a = BOM_AttachTemplate(block, tmpl);
    ASSERT_NE(a, nullptr);
    BOM_RefreshValues(block);
    EXPECT_NEAR(a->GetNumber(0, true), 6000.0, 1e-6);
    EXPECT_DOUBLE_EQ(a->GetNumber(1, false), 0.2836);
    // Weight is the unconverted volume times the density: 6000 / 25.4^3 is about 0.3661 cubic
    // inches, times 0.2836 about 0.1038.
    EXPECT_NEAR(a->GetNumber(2, false), a->GetNumber(0, false) * 0.2836, 1e-12);
    EXPECT_NEAR(a->GetNumber(3, true), 5.0, 1e-9);
    EXPECT_NEAR(a->GetNumber(4, true), 10.0, 1e-9);
    EXPECT_NEAR(a->GetNumber(5, true), 15.0, 1e-9);
    EXPECT_EQ(a->Fields[6].text, "Steel");
    EXPECT_EQ(a->Fields[7].text, "Model");
    // Another material's density and name; without a material the solid keeps its own density.
    block->SetAttrIndex(2);
    // Changing the material index alone does not update the fields; they are refreshed in place,
    // so the pointer from the attach is used throughout.
    BOM_RefreshValues(block);
    EXPECT_DOUBLE_EQ(a->GetNumber(1, false), 0.3071);
    EXPECT_EQ(a->Fields[6].text, "Brass");
    block->SetAttrIndex(-1);
    BOM_RefreshValues(block);
    // This solid's own density is 0, so the weight becomes 0 too instead of keeping the brass
    // value.
    EXPECT_EQ(a->GetNumber(1, false), 0.0);
    EXPECT_EQ(a->GetNumber(2, false), 0.0);
}

TEST_F(BomServicesTest, ACircleHasItsPerimeterAndACentreAndNoVolume) {
    auto* circle = new CircleClass(Pt3D(1, 2, 0), 2.0);
    DocEntities()->Add(circle);
    AttributeClass* a = BOM_AttachTemplate(
        circle, Template("C", {{"L", kBomPerimeter}, {"V", kBomVolume}, {"X", kBomCgX}}));
    // A marker value: a refresh that wrote any other volume, even 0, for the circle would be
    // noticed.
    a->Fields[1].value = 7.0;
    BOM_RefreshValues(circle);
    // Radius 2 gives 4 pi, about 12.566, read unconverted in inches although the document is in
    // millimetres.
    EXPECT_NEAR(a->GetNumber(0, false), 2 * M_PI * 2, 1e-6);
    EXPECT_EQ(a->GetNumber(1, false), 7.0);  // kept: not a solid
    EXPECT_NEAR(a->GetNumber(2, false), 1.0, 1e-6);
}

TEST_F(BomServicesTest, TheTableIsMadeOfLinesAndTextsAndBalloonsOfBalloonDimensions) {
    // Two blocks with different part numbers, which should give two rows and two balloons.
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1), 1);
    SolidClass* b = Block(Pt3D(3, 0, 0), Pt3D(4, 2, 1), 1);
    const AttributeClass tmpl =
        Template("Parts", {{"Item", kBomIndex}, {"Part Number", kBomString}, {"Qty", kBomQty}});
    BOM_AttachTemplate(a, tmpl)->Fields[1].text = "P-1";
    BOM_AttachTemplate(b, tmpl)->Fields[1].text = "P-2";
    std::vector<EntData*> made;
    ASSERT_GT(BOM_PlaceTable(tmpl, Pt3D(10, 10, 0), BomTableSettings(), &made), 0);
    int lines = 0;
    std::vector<std::string> texts;
    for (EntData* e : made) {
        // The table's entities are in the document as well as in the returned list, so the test
        // must not delete them.
        EXPECT_NE(DocEntities()->Find(e), nullptr);
        if (dynamic_cast<LineClass*>(e))
            ++lines;
        if (auto* t = dynamic_cast<TextClass*>(e)) {
            texts.push_back(t->GetText());
            EXPECT_NEAR(t->GetHeight(nullptr, true), 0.25, 1e-6);
        }
    }
    // A header and two parts make three rows bounded by 4 lines, and three columns need another 4.
    EXPECT_EQ(lines, 4 + 4);
    // Texts come row by row with the header first. Item counts up from 1, and Qty is 1 because
    // each part number occurs once.
    EXPECT_EQ(texts, (std::vector<std::string>{"Item", "Part Number", "Qty", "1", "P-1", "1",
                                               "2", "P-2", "1"}));
    ASSERT_EQ(BOM_PlaceBalloons(tmpl), 2);
    std::vector<std::string> numbers;
    // The whole document is walked, so the dimension kind is what tells balloons from the blocks
    // and the table.
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()); d && IsBalloonKind(d->Kind())) {
            // A balloon without a main text is entered as "?", so that it fails the comparison
            // below instead of crashing the loop.
            TextClass* t = d->GetPart(kDimPartMain);
            numbers.push_back(t ? t->GetText() : "?");
            // The tip is the block's corner nearest the upper corner of its extents.
            EXPECT_NEAR(d->Pts[0].z, 1.0, 1e-6);
        }
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"}));
}

}  // namespace
