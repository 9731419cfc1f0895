// Lights in whole documents: every kind saved and opened again in both forms and in an older
// version, the line light's polyline and the area light's facets kept, and a light whose
// polyline does not fit its record left out while the rest is read.
#include <gtest/gtest.h>

#include <string>

#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/ent_list.h"
#include "facets/facet_cache.h"
#include "renderdata/light_class.h"

namespace {

using zdtest::DocFile;

// Fills a document with a spot, a line light, an area light and a plain line, in that order, and
// collects the lights again after a read. The tests clear the document between writing and
// reading, so what Lights() returns has come from the file. The plain line stands last on purpose:
// it arrives only if the reader is still in step after the three light records.
class LightDocument : public DocFile {
protected:
    void AddLights() {
        auto* spot = new LightClass(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.5);
        spot->MutableData().coneAngle = 30;
        spot->SetPen(RGB8(255, 128, 0));
        DocEntities()->Add(spot);
        auto* line = new LightClass(LIGHT_LINE, 0.75);
        const Pt3D ends[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0)};
        line->AssignPts(ends, 3);
        line->AssignDPts(ends, 1, 3);
        // Differs from the 1 expected after a version 8 read, so the test can tell a stored value
        // from a default.
        line->MutableData().visibleGeometry = 0;
        DocEntities()->Add(line);
        auto* area = new LightClass(LIGHT_AREA, 0.75);
        auto* faces = new FaceListClass();
        faces->BeginFace(0, 0, 0, 0);
        for (const Pt3D& p : {Pt3D(0, 0, 4), Pt3D(1, 0, 4), Pt3D(1, 1, 4)})
            faces->AddVertexXYZ(0, p.x, p.y, p.z);
        const DPt3D down(0, 0, -1);
        for (int i = 0; i < 3; ++i)
            faces->AddNormal(0, &down);
        // The facet names its three vertices by index; -1 fills the fourth place, as there is no
        // fourth vertex.
        faces->AddFacet(0, 0, 1, 2, -1);
        area->SetFaceList(faces);
        area->Changed();
        DocEntities()->Add(area);
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    }
    // Keeps the document's order, which lets the tests address the lights by index; the plain line
    // fails the cast and is skipped.
    static std::vector<LightClass*> Lights() {
        std::vector<LightClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* l = dynamic_cast<LightClass*>(n->GetEnt()))
                out.push_back(l);
        return out;
    }
};

TEST_F(LightDocument, LightsComeBackWithTheirKindDataAndGeometry) {
    // Version 8 still brings back kind, cone angle, colour and position, but no polyline points,
    // no facets and visibleGeometry at 1.
    const struct {
        uint8_t type;
        int16_t version;
        bool geometry;
    } cases[] = {{STRM_BINARY_DOCUMENT, 9, true}, {STRM_ASCII_DOCUMENT, 9, true}, {STRM_BINARY_DOCUMENT, 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " version " << c.version);
        ClearDoc();
        AddLights();
        WriteDoc(doc_, c.version, c.type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, c.type));
        const auto lights = Lights();
        ASSERT_EQ(lights.size(), 3u);
        EXPECT_EQ(lights[0]->Kind(), LIGHT_SPOT);
        EXPECT_DOUBLE_EQ(lights[0]->Data().coneAngle, 30);
        EXPECT_EQ(lights[0]->Colour().green, 128);
        EXPECT_NEAR(lights[0]->RefPts(0).z, 3.0, 1e-9);
        EXPECT_EQ(lights[1]->Kind(), LIGHT_LINE);
        EXPECT_EQ(lights[1]->NumDPts, c.geometry ? 3 : 0);
        EXPECT_EQ(lights[1]->Data().visibleGeometry, c.geometry ? 0 : 1);
        EXPECT_EQ(lights[2]->Kind(), LIGHT_AREA);
        EXPECT_EQ(lights[2]->FaceList() != nullptr, c.geometry);
        EXPECT_EQ(DocEntities()->Count(), 4) << "the line after them is read too";
    }
}

TEST_F(LightDocument, ALightWhosePolylineDoesNotFitIsLeftOut) {
    ClearDoc();
    AddLights();
    std::string bytes = WriteDoc(doc_, 9);
    // The line light's point count (3) made huge.
    // The count, the first point (0, 0, 0) and the second's x (2.0f).
    const std::string polyline = std::string("\x00\x00\x00\x03", 4) + std::string(12, '\0') +
                                 std::string("\x40\x00\x00\x00", 4);
    // The count's four bytes alone could match elsewhere, so the search takes 20 bytes: count,
    // first point and the next x, all big-endian.
    const size_t at = bytes.find(polyline);
    ASSERT_NE(at, std::string::npos);
    // Changing the high byte turns 3 into 0x7F000003, over two thousand million points.
    bytes[at] = 0x7f;
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    ClearDoc();
    EXPECT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT));
    const auto lights = Lights();
    EXPECT_EQ(lights.size(), 2u) << "the spot and the area light stay";
    for (LightClass* l : lights)
        EXPECT_NE(l->Kind(), LIGHT_LINE) << "no line light with a damaged polyline";
    // The spot, the area light and the plain line behind them.
    EXPECT_GE(DocEntities()->Count(), 3);
}

}  // namespace
