// The CGM export: the picture's size and mapping from the view, the preset colours, circles and
// texts seen face-on or not, polygons, the selection mode, the fixed clock, pictures too large
// for 16-bit coordinates, an empty document and a target that cannot be written.
#include "files/cgm_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/cgm_reader.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "drafting/poly_class.h"
#include "drafting/poly_outline.h"
#include "entities/text_class.h"
#include "kernel/kernel_startup.h"
#include "solids/primitives/prim_classes.h"
#include "views/view_class.h"

namespace {

using cgmtest::Element;

// Builds small documents, exports them through a test view and reads the written file back as a
// list of elements, which the tests look up by class and id before checking the parameter bytes.
// The fixture lends its own view to the global current view and fixes the export clock before a
// test runs, and undoes both afterwards. Entities mostly go in through Add, which also marks the
// document extents stale; Export then writes the target, keeps its bytes and parses them. Tests
// that export several times either clear the document or build on what is already in it.
class CgmExportTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        MakeDocument();
        view.SetPixelRect(0, 0, 400, 400);
        // 400 pixels show 400 units, so one unit is one pixel and expected sizes can be read
        // straight from the coordinates.
        view.SetViewWindow(0, 0, -1000, 400, 400, 1000);
        gCurrentView = &view;
        CgmExport_SetClock(1700000000);
        target = dir.file("out.cgm");
    }
    void TearDown() override {
        // The view is a member and dies with the fixture; without this the global pointer would
        // dangle into the next test.
        gCurrentView = nullptr;
        CgmExport_SetClock(0);
        zdtest::EntityTest::TearDown();
    }
    template <typename T>
    T* Add(T* e, RGB8 colour = RGB8(0, 0, 0)) {
        e->Header.lineStyle.color = colour;
        e->Tessellate(1, 0, 0);
        DocEntities()->Add(e);
        // The picture is sized from the document extents, so a later export in the same test must
        // not work with those from before this entity.
        SetExtentsStale(1);
        return e;
    }
    // Exports and reads the file back.
    std::vector<Element> Export(int16_t mode = -1) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns the elements.
        EXPECT_EQ(CgmExport_Write(FileSpec(target.c_str()), mode), 1);
        bytes = zdtest::ReadFileBytes(target);
        std::vector<Element> elements;
        std::string why;
        EXPECT_TRUE(cgmtest::Read(bytes, &elements, &why)) << why;
        return elements;
    }
    // Gives the first match in file order, or null when there is none. The result points into the
    // vector passed in, so it must be looked up again once that vector is assigned a new export.
    const Element* First(const std::vector<Element>& elements, int cls, int id) {
        for (const Element& e : elements)
            if (e.Is(cls, id))
                return &e;
        return nullptr;
    }

    ViewClass view;
    zdtest::TempDir dir;
    std::string target;
    std::string bytes;
};

} // namespace

TEST_F(CgmExportTest, ALineIsMappedIntoThePictureOfTheWidenedExtents) {
    Add(new LineClass(Pt3D(100, 100, 0), Pt3D(300, 200, 0)));
    const std::vector<Element> e = Export();
    const Element* extent = First(e, 2, 6);
    ASSERT_TRUE(extent);
    // 200 x 100 pixels and 10 % on every side.
    EXPECT_EQ(extent->Int16(4), 240);
    EXPECT_EQ(extent->Int16(6), 120);
    const Element* line = First(e, 4, 1);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->params.size(), 8u);
    // The margins are 10 % of 200 and of 100, so x = 300 becomes 300 - 100 + 20 = 220 and y = 200
    // becomes 200 - 100 + 10 = 110; y is not flipped.
    EXPECT_EQ(line->Int16(0), 20);
    EXPECT_EQ(line->Int16(2), 10);
    EXPECT_EQ(line->Int16(4), 220);
    EXPECT_EQ(line->Int16(6), 110);
    // The nine presets take indices 0 to 8.
    EXPECT_EQ(cgmtest::Count(e, 5, 34), 9);
    // The loop runs to the end and so leaves the last table entry. Its parameters are the index in
    // one byte, then red, green and blue.
    const Element* ninth = nullptr;
    for (const Element& x : e)
        if (x.Is(5, 34))
            ninth = &x;
    EXPECT_EQ(ninth->params, (std::vector<uint8_t>{8, 128, 128, 128}));
    // The description.
    const Element* description = First(e, 1, 2);
    ASSERT_TRUE(description);
    const std::string text(description->params.begin() + 1, description->params.end());
    EXPECT_NE(text.find("''Build:8.24''Platform:Linux''Date: "), std::string::npos) << text;
    EXPECT_EQ(text.find("'Source:"), 0u) << text;
}

TEST_F(CgmExportTest, PenColoursMapToThePresetsOrNewEntries) {
    // White and black both use the black the picture starts with, so no line colour element
    // appears. (255, 0, 0) is found as preset 2, while (10, 20, 30) matches no preset and becomes
    // index 9, a tenth table entry.
    const struct {
        RGB8 pen;
        int index;  // the line colour written; -1 none (black is current)
    } cases[] = {
        {RGB8(255, 255, 255), -1}, {RGB8(0, 0, 0), -1},    {RGB8(128, 128, 128), 8},
        {RGB8(255, 0, 0), 2},      {RGB8(255, 255, 0), 7}, {RGB8(10, 20, 30), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pen.red) + " " + std::to_string(c.pen.green));
        // Each case needs a document with one line; a line left from an earlier case could supply
        // the first colour element instead.
        DocEntities()->Clear(true);
        Add(new LineClass(Pt3D(100, 100, 0), Pt3D(300, 200, 0)), c.pen);
        const std::vector<Element> e = Export();
        const Element* colour = First(e, 5, 4);
        if (c.index < 0) {
            EXPECT_EQ(colour, nullptr);
        } else {
            ASSERT_TRUE(colour);
            EXPECT_EQ(colour->params[0], c.index);
        }
        EXPECT_EQ(cgmtest::Count(e, 5, 34), c.index == 9 ? 10 : 9);
    }
}

TEST_F(CgmExportTest, ACircleFacingTheViewIsACircleAndATiltedOneAPolyline) {
    Add(new CircleClass(Pt3D(200, 200, 0), 50, Pt3D(0, 0, 1)));
    std::vector<Element> e = Export();
    ASSERT_EQ(cgmtest::Count(e, 4, 12), 1);
    const Element* circle = First(e, 4, 12);
    // Centre x, centre y and radius take two bytes each, so the radius stands at byte 4.
    EXPECT_EQ(circle->Int16(4), 50);
    EXPECT_EQ(cgmtest::Count(e, 4, 1), 0);

    DocEntities()->Clear(true);
    // The normal (1, 0, 1) leans 45 degrees from the view direction, so the circle is seen as an
    // ellipse, which a circle element cannot hold.
    Add(new CircleClass(Pt3D(200, 200, 0), 50, Pt3D(1, 0, 1)));
    e = Export();
    EXPECT_EQ(cgmtest::Count(e, 4, 12), 0);
    EXPECT_EQ(cgmtest::Count(e, 4, 1), 1);
}

TEST_F(CgmExportTest, AClosedPolygonDropsItsRepeatedPoint) {
    const Pt3D square[5] = {Pt3D(100, 100, 0), Pt3D(300, 100, 0), Pt3D(300, 300, 0),
                            Pt3D(100, 300, 0), Pt3D(100, 100, 0)};
    auto* p = new PolyClass(square, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    p->SetSubType(kPolyPoints);
    p->FillPattern = 1;
    p->FillColor = RGB8(0, 0, 255);
    Add(p);
    const std::vector<Element> e = Export();
    const Element* polygon = First(e, 4, 7);
    ASSERT_TRUE(polygon);
    // Five points go in; 16 bytes at four a point are four points, and the polygon element closes
    // itself.
    EXPECT_EQ(polygon->params.size(), 16u);
    const Element* fill = First(e, 5, 23);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->params[0], 4);  // the blue preset
    EXPECT_EQ(cgmtest::Count(e, 5, 22), 2);  // solid, then hollow again
}

TEST_F(CgmExportTest, TextsAreWrittenFacingTheViewAndUnturned) {
    auto* plain = Add(new TextClass(Pt3D(150, 150, 0), "plain"));
    plain->SetHeight(20.0, true);
    auto* turned = Add(new TextClass(Pt3D(250, 250, 0), "turned"));
    // A turned text is left out rather than written straight, hence the count of one below.
    turned->style.angle = 30.0f;
    const std::vector<Element> e = Export();
    ASSERT_EQ(cgmtest::Count(e, 4, 4), 1);
    const Element* text = First(e, 4, 4);
    // Nine bytes come before the characters: x, y and a flag at two bytes each, the marker 0xFF
    // and a two-byte length.
    EXPECT_EQ(std::string(text->params.begin() + 9, text->params.end()), "plain");

    const struct {
        const char* name;
        int index;
    } fonts[] = {{"Times", 1},          {"Arial Bold", 6},        {"Courier New", 9},
                 {"Times New Roman Italic", 3}, {"Courier Bold Italic", 12}, {"Verdana", 5},
                 {"", 5}};
    // An unknown family and an empty name both fall back to index 5.
    for (const auto& f : fonts)
        EXPECT_EQ(CgmExport_FontIndex(f.name), f.index) << f.name;
    EXPECT_EQ(CgmExport_HeightFactor(9), 0.6);
    EXPECT_EQ(CgmExport_HeightFactor(8), 0.75);
}

TEST_F(CgmExportTest, OnlySelectedObjectsInModeThreeAndTheSameBytesForTheSameClock) {
    Add(new LineClass(Pt3D(100, 100, 0), Pt3D(300, 200, 0)));
    // Nothing is selected, so mode 3 drops the line but still writes the nine preset colours.
    std::vector<Element> e = Export(3);
    EXPECT_EQ(cgmtest::Count(e, 5, 34), 9);
    EXPECT_EQ(cgmtest::Count(e, 4, 1), 0);
    Export();
    // Export overwrites the bytes member, so the first result is copied. The match depends on the
    // clock fixed in SetUp, since the description carries a date.
    const std::string first = bytes;
    Export();
    EXPECT_EQ(bytes, first);
}

TEST_F(CgmExportTest, AnEmptyDocumentAndAHugeZoomStillGivePicturesThatFit) {
    std::vector<Element> e = Export();
    const Element* extent = First(e, 2, 6);
    ASSERT_TRUE(extent);
    // Without entities the size becomes 1 by 1 rather than 0, which CgmPicture_Create would
    // refuse.
    EXPECT_EQ(extent->Int16(4), 1);
    EXPECT_EQ(extent->Int16(6), 1);

    // 1000 pixels a unit: the picture of 240000 pixels is scaled into 32767.
    view.SetViewWindow(0, 0, -1000, 0.4, 0.4, 1000);
    Add(new LineClass(Pt3D(100, 100, 0), Pt3D(300, 200, 0)));
    e = Export();
    extent = First(e, 2, 6);
    ASSERT_TRUE(extent);
    EXPECT_GT(extent->Int16(4), 32000);
    EXPECT_LE(extent->Int16(4), 32767);
    const Element* line = First(e, 4, 1);
    ASSERT_TRUE(line);
    // The line ends at 220/240 of the width, about 30036 of 32767. A coordinate that wrapped
    // around 16 bits could show up here as negative.
    EXPECT_GT(line->Int16(4), 0);
    EXPECT_LT(line->Int16(4), extent->Int16(4));
}

TEST_F(CgmExportTest, ATargetThatCannotBeWrittenGivesNothing) {
    Add(new LineClass(Pt3D(100, 100, 0), Pt3D(300, 200, 0)));
    const std::string bad = dir.file("missing/out.cgm");
    EXPECT_EQ(CgmExport_Write(FileSpec(bad.c_str()), -1), 0);
    EXPECT_FALSE(std::filesystem::exists(bad));
    EXPECT_FALSE(std::filesystem::exists(bad + ".part"));
}

TEST_F(CgmExportTest, ASolidIsWrittenAsItsEdgeCurvesInItsPen) {
    ASSERT_TRUE(KernelStart());
    auto* block = new BlockClass(Pt3D(200, 200, 0), 100, 100, 100);
    block->Header.lineStyle.color = RGB8(0, 255, 0);
    block->Tessellate(1, 0, 0);
    block->UpdateExtents(17);
    DocEntities()->Add(block);
    SetExtentsStale(1);
    ASSERT_GT(block->EdgeCurves.GetCount(), 0);
    auto* first = static_cast<EntData*>(block->EdgeCurves.GetItem(0));
    // The edge curve gets a pen unlike the block's, so preset 3 can only come from the block. The
    // last check then finds the curve's own pen unchanged after the export.
    first->SetPen(RGB8(1, 2, 3));
    const std::vector<Element> e = Export();
    // Seen from the top the block's edges give the outline of its square.
    EXPECT_GE(cgmtest::Count(e, 4, 1), 4);
    const Element* colour = First(e, 5, 4);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->params[0], 3);  // the green preset
    // The edge curves keep their own pens.
    EXPECT_TRUE(first->Header.lineStyle.GetColor().Equals(RGB8(1, 2, 3)));
}
