// The importers' helpers that look things up and read them back: symbol definitions by name,
// a symbol's point and name, the clean-up of empty definitions, a polygon's four corners, a
// text's characters, height, size value and style flags, a pen's pattern name, and the meshes
// made from a smooth grid and from an entity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "entities/text_class.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "model/mesh_class.h"

namespace {

using zdtest::EntityTest;

class ImportLookupsTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        ImpResult r = 0;
        ImpNewList(&r, &list_);
    }
    void TearDown() override {
        // The list's entities go with their links cut while both ends live.
        for (int32_t i = 0; list_ && i < list_->GetCount(); ++i)
            LinkMgr::UnlinkEntity(static_cast<EntData*>(list_->GetItem(i)), 0, 0);
        ImpResult r = 0;
        ImpDeleteList(&r, list_);
        EntityTest::TearDown();
    }
    // A definition of the name in the list.
    SymbolClass* Definition(const char* name) {
        ImpResult r = 0;
        EntData* made = nullptr;
        ImpCreateSymbol(&r, Pt3D(1, 2, 3), name, &made);
        ImpAppendToList(&r, list_, made);
        return static_cast<SymbolClass*>(made);
    }
    // An instance of the definition of the name in the list.
    EntData* Instance(const char* name) {
        ImpResult r = 0;
        EntData* made = nullptr;
        const double scales[3] = {1, 1, 1};
        ImpCreateSymbolInstance(&r, name, Pt3D(5, 5, 0), scales, 0.0, &made, list_);
        ImpAppendToList(&r, list_, made);
        return made;
    }
    EntData* Keep(EntData* e) {
        ImpResult r = 0;
        ImpAppendToList(&r, list_, e);
        return e;
    }
    qenList* list_ = nullptr;
};

// The same answers with the import's index of names as without: the first definition of the
// name in the list, also for definitions appended after a question.
TEST_F(ImportLookupsTest, DefinitionsAreFoundByTheirNameInTheList) {
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "through the index" : "through the list");
        ImpResult r = 0;
        ImpDeleteList(&r, list_);
        ImpNewList(&r, &list_);
        std::unique_ptr<ImpSymbolNameIndex> index;
        if (indexed)
            index = std::make_unique<ImpSymbolNameIndex>();
        const std::string longName(79, 'n');
        SymbolClass* door = Definition("Door");
        Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        SymbolClass* lengthy = Definition(longName.c_str());
        Instance("Door");  // an instance of the name is never the answer
        struct Case {
            const char* what;
            std::string name;
            SymbolClass* found;
        };
        const Case cases[] = {
            {"the name", "Door", door},
            {"another letter case", "door", nullptr},
            {"a longer name", "Doors", nullptr},
            {"all 79 characters", longName, lengthy},
            {"a name past the 80 kept", longName + "nn", nullptr},
            {"an unknown name", "Window", nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(FindSymbolDefByName(c.name.c_str(), list_), c.found);
            SymbolClass* out = door;
            r = 7;
            EXPECT_EQ(ImpFindSymbolByName(&r, c.name.c_str(), &out, list_), c.found ? 0 : -1);
            EXPECT_EQ(r, c.found ? 0 : -1);
            EXPECT_EQ(out, c.found);
        }
        // Definitions made after the questions are found; the first of two of one name wins,
        // a deleted one is still found.
        SymbolClass* window = Definition("Window");
        Definition("Door");
        door->Header.deleted = 2;
        EXPECT_EQ(FindSymbolDefByName("Window", list_), window);
        EXPECT_EQ(FindSymbolDefByName("Door", list_), door);
        EXPECT_EQ(FindSymbolDefByName(nullptr, list_), nullptr);
        EXPECT_EQ(FindSymbolDefByName("Door", nullptr), nullptr);
        EXPECT_EQ(ImpFindSymbolByName(&r, "Door", nullptr, list_), 0);
        EXPECT_EQ(ImpFindSymbolByName(&r, "Door", nullptr, nullptr), -1);
        // Another list is looked at as itself.
        qenList other;
        EXPECT_EQ(FindSymbolDefByName("Window", &other), nullptr);
        other.Append(window);
        EXPECT_EQ(FindSymbolDefByName("Window", &other), window);
        for (int32_t i = 0; i < list_->GetCount(); ++i)
            LinkMgr::UnlinkEntity(static_cast<EntData*>(list_->GetItem(i)), 0, 0);
    }
}

TEST_F(ImportLookupsTest, ASymbolGivesItsPointAndItsNameCut) {
    EntData* symbol = Definition("Cabinet");
    ImpResult r = 7;
    Pt3D at;
    char name[5] = "xxxx";
    EXPECT_EQ(ImpGetSymbolInfo(&r, &at, name, sizeof name, symbol), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(std::string(name), "Cabi");
    EXPECT_DOUBLE_EQ(at.y, 2.0);
    EXPECT_DOUBLE_EQ(at.z, 3.0);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(ImpGetSymbolInfo(&r, &at, name, sizeof name, &line), -1) << "no symbol";
    EXPECT_EQ(ImpGetSymbolInfo(&r, nullptr, name, sizeof name, symbol), -1);
    EXPECT_EQ(ImpGetSymbolInfo(&r, &at, nullptr, sizeof name, symbol), -1);
    EXPECT_EQ(ImpGetSymbolInfo(&r, &at, name, 0, symbol), -1);
    EXPECT_EQ(ImpGetSymbolInfo(&r, &at, name, sizeof name, nullptr), -1);
}

// A definition with members stays; an empty one goes, its instances with it; an empty one
// without instances goes alone; an instance is no definition to clear.
TEST_F(ImportLookupsTest, EmptyDefinitionsAndTheirInstancesAreDeleted) {
    ImpResult r = 0;
    SymbolClass* full = Definition("Full");
    EntData* member = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    ImpAddToSymbol(&r, full, member);
    EntData* fullInstance = Instance("Full");
    SymbolClass* empty = Definition("Empty");
    EntData* emptyInstances[2] = {Instance("Empty"), Instance("Empty")};
    SymbolClass* lone = Definition("Lone");
    SymbolClass* gone = Definition("Gone");
    gone->Header.deleted = 1;  // a deleted definition is left as it is
    EXPECT_EQ(ImpDeleteEmptySymbolDefs(&r, list_), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(full->IsDeleted(255), 0);
    EXPECT_EQ(member->IsDeleted(255), 0);
    EXPECT_EQ(fullInstance->IsDeleted(255), 0);
    EXPECT_EQ(empty->Header.deleted, 2);
    for (EntData* instance : emptyInstances)
        EXPECT_NE(instance->IsDeleted(255), 0);
    EXPECT_EQ(lone->Header.deleted, 2);
    EXPECT_EQ(gone->Header.deleted, 1);
    EXPECT_EQ(ImpDeleteEmptySymbolDefs(&r, nullptr), -1);
    EXPECT_EQ(r, -1);
    int32_t counted = 0;
    EXPECT_EQ(ImpCountCallback(member, &counted), 1);
    EXPECT_EQ(ImpCountCallback(nullptr, &counted), 1);
    EXPECT_EQ(ImpCountCallback(member, nullptr), 1);
    EXPECT_EQ(counted, 1);
}

TEST_F(ImportLookupsTest, APolygonOfFourPointsGivesThemInOrder) {
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
    struct Case {
        const char* what;
        int32_t points;
        int16_t answer;
        int32_t count;
    };
    const Case cases[] = {{"four points", 4, 0, 4}, {"a triangle", 3, -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImpResult r = 0;
        EntData* polygon = nullptr;
        ASSERT_EQ(ImpCreatePoly(&r, square, c.points, &polygon), 0);
        Keep(polygon);
        Pt3D out[4];
        int32_t count = -1;
        EXPECT_EQ(ImpGetQuadPoints(&r, out, &count, polygon), c.answer);
        EXPECT_EQ(r, c.answer);
        EXPECT_EQ(count, c.count);
        if (c.answer == 0)
            for (int i = 0; i < 4; ++i) {
                EXPECT_DOUBLE_EQ(out[i].x, square[i].x) << i;
                EXPECT_DOUBLE_EQ(out[i].y, square[i].y) << i;
            }
        EXPECT_EQ(ImpGetQuadPoints(&r, out, nullptr, polygon), -1);
    }
    ImpResult r = 0;
    EntData* polygon = nullptr;
    ImpCreatePoly(&r, square, 4, &polygon);
    Keep(polygon);
    polygon->SetSubType(6);  // another kind of polygon
    Pt3D out[4];
    int32_t count = -1;
    EXPECT_EQ(ImpGetQuadPoints(&r, out, &count, polygon), -1);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(ImpGetQuadPoints(&r, out, &count, &line), -1);
    EXPECT_EQ(count, 0);
}

TEST_F(ImportLookupsTest, TextsGiveBackWhatTheSettersStored) {
    ImpResult r = 0;
    EntData* text = nullptr;
    ASSERT_EQ(ImpCreateText(&r, Pt3D(0, 0, 0), &text), 0);
    Keep(text);
    ImpSetText(&r, "Room 12", text);
    char buffer[5] = "xxxx";
    EXPECT_EQ(ImpGetText(&r, buffer, sizeof buffer, text), 0);
    EXPECT_EQ(std::string(buffer), "Room") << "cut to length - 1";
    char whole[255];
    EXPECT_EQ(ImpGetText(&r, whole, sizeof whole, text), 0);
    EXPECT_EQ(std::string(whole), "Room 12");

    // The height without the drawing-view scale, from a float and from a double.
    float height = 0;
    EXPECT_EQ(ImpSetTextHeight(&r, 0.75f, text), 0);
    EXPECT_EQ(ImpGetHeight(&r, &height, text), 0);
    EXPECT_FLOAT_EQ(height, 0.75f);
    EXPECT_EQ(ImpSetTextHeightF(&r, 2.5, text), 0);
    EXPECT_EQ(ImpGetHeight(&r, &height, text), 0);
    EXPECT_FLOAT_EQ(height, 2.5f);

    // The size value picks the subtype by its magnitude and is read back as stored.
    struct SizeCase {
        double value;
        uint8_t subtype;
        float stored;
    };
    const SizeCase sizes[] = {{0.00001, 1, 0.00001f}, {0.5, 2, 0.5f}, {-30.0, 2, 330.0f}, {0.0, 1, 0.0f}};
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ImpSetHeight(&r, c.value, text), 0);
        EXPECT_EQ(text->IsSubType(255), c.subtype);
        float value = -1;
        EXPECT_EQ(ImpGetHeightValue(&r, &value, text), 0);
        EXPECT_NEAR(value, c.stored, 1e-4);
        EXPECT_EQ(ImpSetHeightValue(&r, static_cast<float>(c.value), text), 0);
        EXPECT_EQ(text->IsSubType(255), c.subtype);
    }

    // The style flags in and out.
    uint8_t flags = 0;
    EXPECT_EQ(ImpSetTextStyleFlags(&r, kTextBold | kTextUnderline, text), 0);
    EXPECT_EQ(ImpGetTextStyleFlags(&r, &flags, text), 0);
    EXPECT_EQ(flags, kTextBold | kTextUnderline);
    EXPECT_EQ(ImpSetTextStyleCode(&r, 0x102, text), 0);  // the code's low byte
    EXPECT_EQ(ImpGetTextStyleFlags(&r, &flags, text), 0);
    EXPECT_EQ(flags, kTextItalic);

    // Each refuses an entity that is no text and an out argument that is missing.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    float f = 0;
    EXPECT_EQ(ImpGetText(&r, whole, sizeof whole, &line), -1);
    EXPECT_EQ(ImpGetText(&r, nullptr, sizeof whole, text), -1);
    EXPECT_EQ(ImpGetText(&r, whole, 0, text), -1);
    EXPECT_EQ(ImpGetHeight(&r, &f, &line), -1);
    EXPECT_EQ(ImpGetHeight(&r, nullptr, text), -1);
    EXPECT_EQ(ImpSetHeight(&r, 1.0, &line), -1);
    EXPECT_EQ(ImpSetHeight(&r, NAN, text), -1);
    EXPECT_EQ(ImpSetHeightValue(&r, 1.0f, nullptr), -1);
    EXPECT_EQ(ImpGetHeightValue(&r, &f, &line), -1);
    EXPECT_EQ(ImpGetHeightValue(&r, nullptr, text), -1);
    EXPECT_EQ(ImpSetTextStyleFlags(&r, 1, &line), -1);
    EXPECT_EQ(ImpGetTextStyleFlags(&r, &flags, &line), -1);
    EXPECT_EQ(ImpGetTextStyleFlags(&r, nullptr, text), -1);
    EXPECT_EQ(r, -1);
}

TEST_F(ImportLookupsTest, APensPatternGivesItsNameOrItsSample) {
    LinePattern_Reset();
    const double dashes[2] = {0.25, -0.125};
    LinePattern_Add("DASHED", "__ __ __", 2, dashes);
    const int32_t index = LinePattern_FindByName("DASHED");
    ASSERT_GT(index, 0);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line.Header.lineStyle.SetPattern(static_cast<uint8_t>(index));
    struct Case {
        int16_t sample;
        int32_t length;
        const char* text;
    };
    const Case cases[] = {{0, 64, "DASHED"}, {1, 64, "__ __ __"}, {0, 4, "DAS"}, {1, 3, "__"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ImpResult r = 7;
        char buffer[64] = "x";
        EXPECT_EQ(ImpGetPatternName(&r, &line, buffer, c.length, c.sample), 0);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(std::string(buffer), c.text);
    }
    ImpResult r = 0;
    char buffer[64];
    line.Header.lineStyle.SetPattern(static_cast<uint8_t>(LinePattern_GetCount() + 3));
    EXPECT_EQ(ImpGetPatternName(&r, &line, buffer, sizeof buffer, 0), -1) << "past the table";
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(ImpGetPatternName(&r, nullptr, buffer, sizeof buffer, 0), -1);
    EXPECT_EQ(ImpGetPatternName(&r, &line, nullptr, sizeof buffer, 0), -1);
    EXPECT_EQ(ImpGetPatternName(&r, &line, buffer, 0, 1), -1);
    LinePattern_Reset();
}

// A grid bent about the x axis: every vertex keeps its own unit normal, the cells are those
// of the grid, and each corner names its vertex's normal.
TEST_F(ImportLookupsTest, ASmoothGridGivesEveryPointItsNormal) {
    const int32_t rows = 3, columns = 4;
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t k = 0; k < columns; ++k) {
            const double a = 0.4 * i;
            points.emplace_back(k, std::sin(a), 1.0 - std::cos(a));
        }
    ImpResult r = 0;
    EntData* made = nullptr;
    ASSERT_EQ(ImpCreateGridMeshSmooth(&r, points.data(), rows, columns, &made), 0);
    Keep(made);
    auto* mesh = static_cast<MeshClass*>(made);
    EXPECT_EQ(mesh->VertexCount, rows * columns);
    EXPECT_EQ(mesh->NormalCount, rows * columns);
    EXPECT_EQ(mesh->FaceCount, (rows - 1) * (columns - 1));
    for (int32_t v = 0; v < mesh->NormalCount; ++v) {
        const DPt3D& n = mesh->Normals[v];
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-6) << v;
        EXPECT_NEAR(n.x, 0.0, 1e-6) << v;
    }
    // The rows' normals turn with the bend, all to the same side.
    const double firstZ = mesh->Normals[0].z, middleZ = mesh->Normals[columns].z;
    const double lastZ = mesh->Normals[(rows - 1) * columns].z;
    EXPECT_GT(firstZ, middleZ);
    EXPECT_GT(middleZ, 0.0);
    EXPECT_GT(lastZ, 0.0);
    EXPECT_LT(lastZ, firstZ);
    for (int32_t f = 0; f < mesh->FaceCount; ++f)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(mesh->Faces[f].normal[c], mesh->Faces[f].vertex[c]) << f;

    // The importers' surface mesh is that grid; it needs the points to hold it.
    EntData* surface = nullptr;
    ASSERT_EQ(ImpCreateSurfaceMesh(&r, points.data(), rows * columns, rows, columns, &surface), 0);
    Keep(surface);
    EXPECT_EQ(static_cast<MeshClass*>(surface)->NormalCount, rows * columns);
    EXPECT_EQ(ImpCreateSurfaceMesh(&r, points.data(), rows * columns - 1, rows, columns, &surface), -1);
    EXPECT_EQ(surface, nullptr);

    std::vector<Pt3D> broken = points;
    broken[5].y = NAN;
    struct Case {
        const char* what;
        const Pt3D* points;
        int32_t rows, columns;
        bool out;
    };
    const Case refused[] = {
        {"one row", points.data(), 1, 12, true},     {"one column", points.data(), 12, 1, true},
        {"no points", nullptr, rows, columns, true}, {"a point not finite", broken.data(), rows, columns, true},
        {"no out argument", points.data(), rows, columns, false},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EntData* none = mesh;
        EXPECT_EQ(ImpCreateGridMeshSmooth(&r, c.points, c.rows, c.columns, c.out ? &none : nullptr), -1);
        EXPECT_EQ(r, -1);
        if (c.out)
            EXPECT_EQ(none, nullptr);
    }
}

// An entity's mesh is its extrusion: linked to it, rebuilt from it, a line in one strip and
// an arc at the mesh parameter 20.
TEST_F(ImportLookupsTest, AnEntitysMeshIsSweptAlongTheGivenVector) {
    ImpResult r = 0;
    EntData* arc = nullptr;
    ImpCreateArc(&r, Pt3D(0, 0, 0), 2.0, 0.0, 1.5, &arc);
    ASSERT_NE(arc, nullptr);
    struct Case {
        const char* what;
        EntData* source;
        double samples;
    };
    const Case cases[] = {{"a line", Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0))), 2.0},
                          {"an arc", Keep(arc), 20.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntData* made = nullptr;
        ASSERT_EQ(ImpCreateMeshFromEntity(&r, c.source, Pt3D(0, 0, 0.5), &made), 0);
        Keep(made);
        auto* mesh = static_cast<MeshClass*>(made);
        EXPECT_EQ(mesh->IsSubType(255), MESH_EXTRUSION);
        EXPECT_DOUBLE_EQ(mesh->SampleCount, c.samples);
        EXPECT_DOUBLE_EQ(mesh->ExtrusionVector.z, 0.5);
        EXPECT_EQ(mesh->VertexCount, 2 * static_cast<int32_t>(c.samples));
        EntData* parent = nullptr;
        EXPECT_TRUE(LinkMgr::GetParent(made, LINK_EXTRUDE_MESH, 1, &parent));
        EXPECT_EQ(parent, c.source);
        double top = -1;
        for (int32_t v = 0; v < mesh->VertexCount; ++v)
            top = std::max(top, static_cast<double>(mesh->Vertices[v].z));
        EXPECT_NEAR(top, 0.5, 1e-6);
    }
    EntData* none = arc;
    EXPECT_EQ(ImpCreateMeshFromEntity(&r, arc, Pt3D(0, 0, 0), &none), -1) << "a zero vector";
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ImpCreateMeshFromEntity(&r, arc, Pt3D(0, NAN, 1), &none), -1);
    EXPECT_EQ(ImpCreateMeshFromEntity(&r, nullptr, Pt3D(0, 0, 1), &none), -1);
    EXPECT_EQ(ImpCreateMeshFromEntity(&r, arc, Pt3D(0, 0, 1), nullptr), -1);
    TextClass text(Pt3D(0, 0, 0));
    EXPECT_EQ(ImpCreateMeshFromEntity(&r, &text, Pt3D(0, 0, 1), &none), -1) << "nothing to sweep";
    EXPECT_EQ(r, -1);
}

}  // namespace
