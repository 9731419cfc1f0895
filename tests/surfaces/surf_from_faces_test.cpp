// Surface pieces from sheet bodies, the line sections of facet meshes (and the planar slice of a
// mesh that uses them), and the rebuild of a trimmed surface whose split gives fewer pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "model/entity_wires.h"
#include "model/mesh_class.h"
#include "surfaces/gei_projection.h"
#include "surfaces/surf_from_faces.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// Entities made through these helpers are handed to the document, so the tests use the raw
// pointers they return without deleting them.
class SurfFromFaces : public GeiTest {
protected:
    // Gives up the unique_ptr before the document receives the entity, so there is never a second
    // owner. The returned pointer keeps the concrete type, which lets a test go on setting its
    // fields.
    template <class T>
    T* Keep(std::unique_ptr<T> e) {
        T* raw = e.release();
        DocEntities()->Add(raw);
        return raw;
    }
    ASurfClass* SheetOf(BodyData* body) {
        auto* s = new ASurfClass();
        GEI_SetEntity(s, body, 0);
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(s);
        return s;
    }
    // The unit cube as a mesh of six quads, each split into two triangles.
    static std::unique_ptr<MeshClass> CubeMesh() {
        // Corners 0 to 3 run round the bottom and corner i + 4 lies above corner i.
        auto mesh = std::make_unique<MeshClass>();
        const Pt3D c[8] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                           Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
        // Each quad is wound so that its normal points out of the cube: 0, 3, 2, 1 goes along +y
        // and then +x, which gives -z for the bottom.
        const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& q : quads)
            EXPECT_TRUE(mesh->AddQuad(c[q[0]], c[q[1]], c[q[2]], c[q[3]]));
        return mesh;
    }
    // Items that are not lines are left out without notice, so a test that needs an empty list
    // checks the list's own count as well.
    static std::vector<LineClass*> Lines(const qenList& list) {
        std::vector<LineClass*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (auto* l = dynamic_cast<LineClass*>(static_cast<EntData*>(list.GetItem(i))))
                out.push_back(l);
        return out;
    }
    // Child numbers start at 1 and the loop ends at the first number GetChild refuses. Children
    // marked deleted are passed over but still use up a number, so the result can be shorter than
    // the list of links.
    static std::vector<EntData*> LiveChildren(ASurfClass* s, uint8_t link) {
        std::vector<EntData*> out;
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(s->Links, link, n, &child); ++n)
            if (child && !child->IsDeleted(255))
                out.push_back(child);
        return out;
    }
};

TEST_F(SurfFromFaces, EachBodyBecomesAPieceNumberedByItsPlaceWithTheSourcesLooks) {
    ASurfClass* source = SheetOf(SquareSheet(0, 0, 1));
    // Two different counts, so that a copy swapping U and V would show.
    source->IsoU = 7;
    source->IsoV = 3;
    source->SetFacetQuality(4);
    source->SetSilhouetteMode(1);
    RGB8 red{};
    red.red = 200;
    source->SetPenRecord(&red);
    qenList bodies = ListOf({});
    // The sizes grow with the place, 2, 3 and 4, so the areas 4, 9 and 16 tell below which body
    // went to which piece.
    for (double x : {10.0, 20.0, 30.0})
        bodies.Append(SquareSheet(x, 0, 1 + x / 10));
    qenList out;
    ASSERT_EQ(SurfFromBodyFaces(source, &bodies, &out), 1);
    ASSERT_EQ(out.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* piece = static_cast<ASurfClass*>(out.GetItem(i));
        EXPECT_EQ(piece->IsSubType(255), ASURF_KIND_SPLINE_DATA);
        EXPECT_EQ(piece->KindValue2, i);
        // Compares pointers, not shapes: the piece must hold the very body that was passed in, not
        // a copy of it.
        EXPECT_EQ(GEI_GetEntity(piece), bodies.GetItem(i)) << "the piece owns the list's body";
        EXPECT_NEAR(AreaOf(piece), std::pow(2.0 + i, 2), 1e-9) << "in list order";
        EXPECT_EQ(piece->IsoU, 7);
        EXPECT_EQ(piece->IsoV, 3);
        EXPECT_EQ(piece->Header.lineStyle.color.red, 200);
        EXPECT_EQ(piece->Header.displayQuality, 4);
        EXPECT_EQ(piece->SilhouetteMode, source->SilhouetteMode);
        EXPECT_NE(DocEntities()->Find(piece), nullptr) << "added to the document";
    }
}

TEST_F(SurfFromFaces, APlaneCutsAMeshIntoOneLineOfSegments) {
    std::unique_ptr<MeshClass> cube = CubeMesh();
    struct Case {
        const char* name;
        Pt3D point, normal;
        int segments;  // 0: no line at all
    };
    // At z = 0.5 the plane meets the four upright sides only, two triangles each, hence 8
    // segments. The last plane is x + y + z = 3: it holds corner (1, 1, 1) and every other corner
    // lies on one side of it, so no triangle is crossed.
    const Case cases[] = {
        {"across the middle", Pt3D(0, 0, 0.5), Pt3D(0, 0, 1), 8},
        {"above the cube", Pt3D(0, 0, 2), Pt3D(0, 0, 1), 0},
        {"touching one corner only", Pt3D(1, 1, 1), Pt3D(1, 1, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qenList out;
        // The return value counts segments, not entities: 8 for the middle cut, although the list
        // then holds a single line.
        const int32_t made = SurfMesh_EdgeLines(MeshSectionRequest{c.point, c.normal, cube.get(), &out});
        EXPECT_EQ(made, c.segments);
        const std::vector<LineClass*> lines = Lines(out);
        if (c.segments == 0) {
            EXPECT_EQ(out.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        // This line is owned by the test and is deleted at the end of the case.
        std::unique_ptr<LineClass> line(lines[0]);
        EXPECT_EQ(line->Header.subtype, LINE_SEGMENTS);
        ASSERT_EQ(line->NumDefPts, 2 * c.segments);
        // Every pair is one crossing: on the plane, on the cube's sides, and together they run
        // once round the square of the section.
        double length = 0;
        // The points are read as separate pairs (0 and 1, 2 and 3), with no order assumed between
        // one pair and the next.
        for (int32_t i = 0; i < line->NumDefPts; i += 2) {
            const Pt3D a = line->Pts[i], b = line->Pts[i + 1];
            EXPECT_NEAR(a.z, 0.5, 1e-12);
            EXPECT_NEAR(b.z, 0.5, 1e-12);
            for (const Pt3D& p : {a, b})
                EXPECT_TRUE(std::fabs(p.x) < 1e-12 || std::fabs(p.x - 1) < 1e-12 ||
                            std::fabs(p.y) < 1e-12 || std::fabs(p.y - 1) < 1e-12);
            length += std::hypot(a.x - b.x, a.y - b.y);
        }
        // Whichever diagonal splits a side, it is crossed at its midpoint at this height, so each
        // segment is 0.5 long and 8 * 0.5 = 4. A segment lost or made twice would put the sum off
        // by 0.5.
        EXPECT_NEAR(length, 4.0, 1e-9);
    }
}

TEST_F(SurfFromFaces, ThePlanarSliceOfAMeshHangsItsLineBelowTheSurface) {
    auto* plane = Keep(std::make_unique<SurfClass>());
    const Pt3D origin(0, 0, 0.25);
    plane->AssignPts(&origin, 1);
    plane->PlaneNormal = Pt3D(0, 0, 1);
    MeshClass* cube = Keep(CubeMesh());
    auto* cut = new ASurfClass();
    cut->SetSubType(52);
    DocEntities()->Add(cut);
    // Plane and mesh are both parents under the link kind that the resulting line later uses as a
    // child of the cut.
    LinkMgr::AddLink(plane, cut, LINK_ISECT_PLNSURF, 0, 1);
    LinkMgr::AddLink(cube, cut, LINK_ISECT_PLNSURF, 0, 1);
    ASSERT_EQ(cut->Regenerate(), 1);
    std::vector<EntData*> children = LiveChildren(cut, LINK_ISECT_PLNSURF);
    ASSERT_EQ(children.size(), 1u);
    auto* line = dynamic_cast<LineClass*>(children[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Header.subtype, LINE_SEGMENTS);
    // Height 0.25 crosses the same eight triangles as the middle does, and each gives two points.
    EXPECT_EQ(line->NumDefPts, 16);
    EXPECT_NE(DocEntities()->Find(line), nullptr);
    // A plane moved off the mesh leaves no line.
    const Pt3D away(0, 0, 5);
    plane->AssignPts(&away, 1);
    // An empty section counts as a successful rebuild, so 1 is expected here as well, not a
    // failure.
    ASSERT_EQ(cut->Regenerate(), 1);
    EXPECT_TRUE(LiveChildren(cut, LINK_ISECT_PLNSURF).empty());
}

TEST_F(SurfFromFaces, ATrimWithFewerFacesThanPiecesDropsTheSurplusPieces) {
    ASurfClass* sheet = SheetOf(SquareSheet(0, 0, 4));
    // Both lines run past the sheet, from y = -1 to 5 over a side of 0 to 4, so each cuts it right
    // across: strips 1, 2 and 1 wide.
    LineClass* first = Keep(std::make_unique<LineClass>(Pt3D(1, -1, 0), Pt3D(1, 5, 0)));
    LineClass* second = Keep(std::make_unique<LineClass>(Pt3D(3, -1, 0), Pt3D(3, 5, 0)));
    auto* trim = new ASurfClass();
    trim->SetSubType(55);
    DocEntities()->Add(trim);
    for (EntData* parent : std::vector<EntData*>{sheet, first, second})
        LinkMgr::AddLink(parent, trim, LINK_TRIM_SURF, 0, 1);

    // The command's first split: three pieces below the trim surface.
    qenList tools = ListOf({first, second});
    qenList faces;
    ASSERT_EQ(GEI_ImprintAndSplitFaces(sheet, &tools, &faces), 1);
    ASSERT_EQ(faces.GetCount(), 3);
    qenList pieces;
    ASSERT_EQ(SurfFromBodyFaces(sheet, &faces, &pieces), 1);
    // The pieces hang below the trim under the same link kind as its parents. The rebuild has to
    // meet them there to reuse the first two and drop the third.
    for (int32_t i = 0; i < pieces.GetCount(); ++i)
        LinkMgr::AddLink(trim, static_cast<EntData*>(pieces.GetItem(i)), LINK_TRIM_SURF, 0, 1);
    // Taken now because the rebuild unlinks this piece. It is read again afterwards, which relies
    // on the piece being marked deleted and not freed.
    auto* surplus = static_cast<ASurfClass*>(pieces.GetItem(2));

    // Without the second curve the split gives two faces: pieces 0 and 1 take them, piece 2 goes.
    LinkMgr::Unlink(second, trim);
    ASSERT_EQ(trim->Regenerate(), 1);
    const std::vector<EntData*> live = LiveChildren(trim, LINK_TRIM_SURF);
    ASSERT_EQ(live.size(), 2u);
    double area = 0;
    for (EntData* piece : live)
        area += AreaOf(piece);
    // The strips are now 1 and 3 wide, 4 + 12 = 16. A piece still holding its old middle strip
    // would give 4 + 8 = 12.
    EXPECT_NEAR(area, 16.0, 1e-6) << "the two new faces cover the sheet";
    EXPECT_NE(surplus->IsDeleted(255), 0) << "marked deleted";
    EXPECT_EQ(surplus->Links, nullptr) << "and unlinked";

    // No trimming curve at all, or no surface, fails.
    LinkMgr::Unlink(first, trim);
    // Only the sheet is left as a parent at this point.
    EXPECT_EQ(trim->Regenerate(), 0);
    EXPECT_EQ(trim->State, ASURF_STATE_FAILED);
}

}  // namespace
