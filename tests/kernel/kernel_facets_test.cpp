// The faceter's refinements and face announcements, the meshing of a Boolean's changed faces,
// the RAW facet file, the one-face bodies of triangles and quadrilaterals, and the healing of
// faces into a closed solid.
#include "kernel/kernel_test_support.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_heal.h"
#include "kernel/queries/body_queries.h"
#include "kernel/mesh/facet_bodies.h"
#include "kernel/mesh/kernel_coarse_mesh.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/occ_body.h"
#include "kernel/exchange/raw_facets.h"

namespace {

// Records what the faceter hands over.
struct Face {
    int32_t id = -1;
    std::vector<Pt3D> points;
    std::vector<Pt3D> normals;
    std::vector<std::array<int32_t, 3>> triangles;
};

class CollectSink : public KernelMeshSink {
public:
    bool BeginFace(int32_t faceId, int32_t nodeCount, int32_t triangleCount) override {
        faces.emplace_back();
        faces.back().id = faceId;
        announced.push_back({nodeCount, triangleCount});
        return true;
    }
    bool AddNode(const Pt3D& position, const Pt3D& normal) override {
        faces.back().points.push_back(position);
        faces.back().normals.push_back(normal);
        return true;
    }
    bool AddFacet(int32_t a, int32_t b, int32_t c) override {
        faces.back().triangles.push_back({a, b, c});
        return true;
    }
    double LongestEdge() const {
        double longest = 0.0;
        for (const Face& f : faces)
            for (const auto& t : f.triangles)
                for (int32_t k = 0; k < 3; ++k)
                    longest = std::max(longest, (f.points[static_cast<size_t>(t[static_cast<size_t>(k)])] -
                                                 f.points[static_cast<size_t>(t[static_cast<size_t>((k + 1) % 3)])])
                                                    .Length());
        return longest;
    }
    std::vector<Face> faces;
    std::vector<std::array<int32_t, 2>> announced;
};

class KernelFacetsTest : public KernelTest {
protected:
    static BodyPtr SplineOf(const BodyPtr& body) {
        BodyData* out = nullptr;
        EXPECT_TRUE(KernelConvertToSpline(body.get(), &out).ok());
        return BodyPtr(out);
    }
    // The unit cube as 12 one-triangle faces gathered in one body, wound outward (or inward).
    static BodyPtr CubeFaces(bool inward, int32_t leaveOut = -1) {
        const DPt3D v[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        BodyData* body = nullptr;
        int32_t n = 0;
        for (const auto& q : quads) {
            const int tris[2][3] = {{q[0], q[1], q[2]}, {q[2], q[3], q[0]}};
            for (const auto& t : tris) {
                if (n++ == leaveOut)
                    continue;
                const int b = inward ? t[2] : t[1], c = inward ? t[1] : t[2];
                EXPECT_TRUE(GEI_MeshToBody(&body, v[t[0]], v[b], v[c]));
            }
        }
        return BodyPtr(body);
    }
    static double Volume(BodyData* body) {
        double volume = 0.0;
        GEI_BodyMassProps(body, &volume);
        return volume;
    }
};

std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

} // namespace

TEST_F(KernelFacetsTest, RefinementByTheFullToleranceFlag) {
    struct Case {
        int16_t flag;
        double maxEdge;
        double expectedMaxEdge;
    };
    const Case cases[] = {
        {1, 0.005, 0.01}, {1, -2.0, 0.0}, {1, 0.5, 0.5}, {1, 0.01, 0.01}, {0, 0.5, 0.0},
    };
    BodyPtr block = Block(0, 0, 0, 10, 20, 30);
    for (const Case& c : cases) {
        FacetParams in;
        in.gridAspect = 6.0;
        in.surfaceTolerance = 0.2;
        in.normalTolerance = 7.0;
        in.maxEdgeLength = c.maxEdge;
        EXPECT_TRUE(GEI_SetRefinement(block.get(), &in, c.flag));
        FacetParams out;
        int16_t flag = -1;
        ASSERT_TRUE(KernelGetRefinement(block.get(), &out, &flag));
        EXPECT_EQ(flag, c.flag);
        EXPECT_DOUBLE_EQ(out.maxEdgeLength, c.expectedMaxEdge) << c.maxEdge;
        EXPECT_DOUBLE_EQ(out.normalTolerance, 7.0);
        EXPECT_DOUBLE_EQ(out.surfaceTolerance, c.flag ? 0.2 : 0.0);
        EXPECT_DOUBLE_EQ(out.gridAspect, c.flag ? 6.0 : 0.0);
        // A block has no spline face.
        EXPECT_FALSE(KernelGetSplineRefinement(block.get(), nullptr, nullptr));
    }
    KernelDetachRefinements(block.get());
    EXPECT_FALSE(KernelGetRefinement(block.get(), nullptr, nullptr));
}

TEST_F(KernelFacetsTest, SplineFacesTakeTheLengthUnchanged) {
    BodyPtr spline = SplineOf(Block(0, 0, 0, 0.05, 0.05, 0.05));
    FacetParams in;
    in.maxEdgeLength = 0.005;
    GEI_SetRefinement(spline.get(), &in, 1);
    double length = 0.0, tolerance = 0.0;
    ASSERT_TRUE(KernelGetSplineRefinement(spline.get(), &length, &tolerance));
    EXPECT_DOUBLE_EQ(length, 0.005);
    EXPECT_DOUBLE_EQ(tolerance, in.normalTolerance);
    FacetParams body;
    KernelGetRefinement(spline.get(), &body, nullptr);
    EXPECT_DOUBLE_EQ(body.maxEdgeLength, 0.01);
    CollectSink sink;
    ASSERT_TRUE(KernelFacetBody(spline.get(), nullptr, 0, sink).ok());
    ASSERT_EQ(sink.faces.size(), 6u);
    EXPECT_LE(sink.LongestEdge(), 0.005 * (1 + 1e-6));
    // Without a length nothing is attached to the spline faces.
    in.maxEdgeLength = 0.0;
    GEI_SetRefinement(spline.get(), &in, 1);
    EXPECT_FALSE(KernelGetSplineRefinement(spline.get(), nullptr, nullptr));
}

TEST_F(KernelFacetsTest, EveryFaceIsAnnouncedWithItsIdAndEdgesFollowTheAttachedLimit) {
    BodyPtr block = Block(0, 0, 0, 4, 3, 2);
    GEI_AssignIds(block.get(), 1);
    CollectSink plain;
    ASSERT_TRUE(KernelFacetBody(block.get(), nullptr, 0, plain).ok());
    const std::vector<int32_t> ids = Ids(block.get(), KernelKind::Face);
    ASSERT_EQ(plain.faces.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(plain.faces[i].id, ids[i]);
        EXPECT_EQ(plain.announced[i][0], static_cast<int32_t>(plain.faces[i].points.size()));
        EXPECT_EQ(plain.announced[i][1], 2);  // a rectangle without an edge limit
    }
    FacetParams in;
    in.maxEdgeLength = 0.7;
    GEI_SetRefinement(block.get(), &in, 1);
    CollectSink refined;
    ASSERT_TRUE(KernelFacetBody(block.get(), nullptr, 0, refined).ok());
    EXPECT_LE(refined.LongestEdge(), 0.7 * (1 + 1e-9));
    // Explicit parameters set no edge limit.
    CollectSink given;
    ASSERT_TRUE(KernelFacetBody(block.get(), &in, 1, given).ok());
    EXPECT_GT(given.LongestEdge(), 0.7);
}

TEST_F(KernelFacetsTest, RawPolygonsAndFaceLines) {
    std::string out;
    const Pt3D quad[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 2.5, 0), Pt3D(0, 2.5, -1)};
    KernelRawFaceLine(out, 26);
    KernelRawPolygon(out, quad, 4);
    KernelRawPolygon(out, quad, 3);
    KernelRawPolygon(out, quad, 2);  // nothing
    EXPECT_EQ(out,
              "FACE:1a\n"
              "0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 2.500000 0.000000 \n"
              "0.000000 0.000000 0.000000 1.000000 2.500000 0.000000 0.000000 2.500000 -1.000000 \n"
              "0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 2.500000 0.000000 \n");
}

TEST_F(KernelFacetsTest, RawFileOfABlockIsTheSameUnderAGermanLocale) {
    BodyPtr block = Block(0, 0, 0, 10, 20, 30.5);
    BodyData* bodies[1] = {block.get()};
    auto write = [&]() {
        std::FILE* f = std::tmpfile();
        EXPECT_NE(f, nullptr);
        int32_t polygons = 0;
        EXPECT_TRUE(KernelWriteRawFacets(bodies, 1, f, &polygons).ok());
        EXPECT_EQ(polygons, 12);
        const std::string text = ReadAll(f);
        std::fclose(f);
        return text;
    };
    const std::string plain = write();
    const std::vector<std::string> lines = Lines(plain);
    ASSERT_EQ(lines.size(), 18u);
    for (size_t i = 0; i < lines.size(); i += 3) {
        EXPECT_EQ(lines[i], "FACE:" + std::to_string(i / 3 + 1));
        for (size_t k = 1; k <= 2; ++k) {
            int numbers = 0;
            for (char ch : lines[i + k])
                numbers += ch == ' ';
            EXPECT_EQ(numbers, 9) << lines[i + k];
            EXPECT_EQ(lines[i + k].find(','), std::string::npos);
        }
    }
    EXPECT_NE(plain.find("30.500000"), std::string::npos);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    const std::string german = write();
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(german, plain);
    int32_t polygons = 7;
    EXPECT_FALSE(KernelWriteRawFacets(bodies, 1, nullptr, &polygons).ok());
    EXPECT_EQ(polygons, 0);
}

TEST_F(KernelFacetsTest, TriangleAndQuadrilateralBodies) {
    // Counter-clockwise seen from +Z: the plane's normal is +Z.
    BodyPtr tri(GEI_PolygonsToBody(DPt3D(0, 0, 1), DPt3D(2, 0, 1), DPt3D(0, 3, 1)));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(KernelCount(tri.get(), KernelKind::Face), 1);
    EXPECT_EQ(KernelCount(tri.get(), KernelKind::Edge), 3);
    EXPECT_EQ(GEI_CheckEntity(tri.get()), 1);
    CollectSink sink;
    ASSERT_TRUE(KernelFacetBody(tri.get(), nullptr, 0, sink).ok());
    ASSERT_EQ(sink.faces.size(), 1u);
    for (const Pt3D& n : sink.faces[0].normals)
        EXPECT_NEAR(n.z, 1.0, 1e-12);
    BodyPtr clockwise(GEI_PolygonsToBody(DPt3D(0, 0, 1), DPt3D(0, 3, 1), DPt3D(2, 0, 1)));
    CollectSink below;
    ASSERT_TRUE(KernelFacetBody(clockwise.get(), nullptr, 0, below).ok());
    EXPECT_NEAR(below.faces[0].normals[0].z, -1.0, 1e-12);

    BodyPtr quad(GEI_QuadsToBody(DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0)));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(KernelCount(quad.get(), KernelKind::Face), 1);
    EXPECT_EQ(KernelCount(quad.get(), KernelKind::Edge), 4);
    EXPECT_EQ(GEI_CheckEntity(quad.get()), 1);

    // Corners that make no face give no body.
    EXPECT_EQ(GEI_PolygonsToBody(DPt3D(0, 0, 0), DPt3D(1, 1, 1), DPt3D(2, 2, 2)), nullptr);
    EXPECT_EQ(GEI_PolygonsToBody(DPt3D(0, 0, 0), DPt3D(0, 0, 0), DPt3D(2, 2, 2)), nullptr);
    BodyData* none = nullptr;
    EXPECT_FALSE(GEI_MeshToBody(&none, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 0, 0)));
    EXPECT_EQ(none, nullptr);
}

TEST_F(KernelFacetsTest, FacesGatherInOneBodyKeepingTheirIds) {
    BodyData* raw = nullptr;
    ASSERT_TRUE(GEI_MeshToBody(&raw, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)));
    BodyPtr body(raw);
    GEI_AssignIds(body.get(), 1);
    const std::vector<int32_t> first = Ids(body.get(), KernelKind::Face);
    ASSERT_TRUE(GEI_MeshToBody(&raw, DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0)));
    EXPECT_EQ(raw, body.get());
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Face), 2);
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Edge), 6);
    EXPECT_EQ(Ids(body.get(), KernelKind::Face)[0], first[0]);
    // A body of another kind is wrapped once, its ids kept.
    BodyPtr block = Block(5, 5, 5, 6, 6, 6);
    GEI_AssignIds(block.get(), 1);
    const std::vector<int32_t> blockIds = Ids(block.get(), KernelKind::Face);
    raw = block.get();
    ASSERT_TRUE(GEI_MeshToBody(&raw, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)));
    EXPECT_EQ(KernelCount(block.get(), KernelKind::Face), 7);
    const std::vector<int32_t> after = Ids(block.get(), KernelKind::Face);
    EXPECT_EQ(std::vector<int32_t>(after.begin(), after.begin() + 6), blockIds);
}

TEST_F(KernelFacetsTest, HealingClosesAMeshIntoAnOutwardSolid) {
    HealOptions options;
    options.stitchTolerance = 0.001;
    for (const bool inward : {false, true}) {
        BodyPtr faces = CubeFaces(inward);
        std::vector<BodyData*> out;
        double wound = 0.0;
        ASSERT_EQ(GEI_HealBodies({faces.get()}, &out, options, &wound), 1) << inward;
        ASSERT_EQ(out.size(), 1u);
        BodyPtr solid(out[0]);
        EXPECT_NEAR(wound, inward ? -1.0 : 1.0, 1e-9);
        EXPECT_NEAR(Volume(solid.get()), 1.0, 1e-9);
        EXPECT_EQ(KernelCount(faces.get(), KernelKind::Face), 12);  // the input is unchanged
        EXPECT_EQ(KernelCount(solid.get(), KernelKind::Face), 12);
        ASSERT_TRUE(KernelCleanBody(solid.get()).ok());
        EXPECT_EQ(KernelCount(solid.get(), KernelKind::Face), 6);
        EXPECT_NEAR(Volume(solid.get()), 1.0, 1e-9);
    }
    BodyPtr open = CubeFaces(false, 5);
    std::vector<BodyData*> out;
    double wound = 9.0;
    EXPECT_EQ(GEI_HealBodies({open.get()}, &out, options, &wound), -1);
    EXPECT_EQ(wound, 0.0);
    ASSERT_EQ(out.size(), 1u);
    GEI_DeleteAcisEntity(out[0]);
    out.clear();
    EXPECT_EQ(GEI_HealBodies({}, &out, options), 0);
    EXPECT_EQ(GEI_HealBodies({nullptr}, &out, options), 0);
    EXPECT_TRUE(out.empty());
}

// Bodies meshed several at a time: each as its own KernelEnsureMesh would mesh it (the faceting
// finds the mesh made and hands over the same facets), a body already meshed with its values
// is left alone, and of two bodies on one shape only the first is meshed here.
TEST_F(KernelFacetsTest, BodiesMeshedTogetherGetTheirOwnMeshes) {
    BodyPtr alone = Sphere(Pt3D(0, 0, 0), 2.0);
    BodyPtr together = Sphere(Pt3D(0, 0, 0), 2.0);
    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 1.0);
    BodyPtr twin(NewBodyData(cylinder->Shape()));
    ASSERT_TRUE(KernelEnsureMesh(alone.get(), nullptr, 0).ok());
    EXPECT_EQ(KernelEnsureMeshes({together.get(), cylinder.get(), twin.get(), nullptr}), 2);
    EXPECT_TRUE(together->meshed);
    EXPECT_FALSE(twin->meshed);
    EXPECT_EQ(KernelEnsureMeshes({together.get()}), 0);
    CollectSink a, b;
    ASSERT_TRUE(KernelFacetBody(alone.get(), nullptr, 0, a).ok());
    ASSERT_TRUE(KernelFacetBody(together.get(), nullptr, 0, b).ok());
    ASSERT_EQ(a.faces.size(), b.faces.size());
    for (size_t f = 0; f < a.faces.size(); ++f) {
        ASSERT_EQ(a.faces[f].points.size(), b.faces[f].points.size());
        for (size_t k = 0; k < a.faces[f].points.size(); ++k) {
            const Pt3D& p = a.faces[f].points[k];
            const Pt3D& q = b.faces[f].points[k];
            EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << f << " " << k;
            const Pt3D& n = a.faces[f].normals[k];
            const Pt3D& m = b.faces[f].normals[k];
            EXPECT_TRUE(n.x == m.x && n.y == m.y && n.z == m.z) << f << " " << k;
        }
        EXPECT_EQ(a.faces[f].triangles, b.faces[f].triangles);
    }
    // The facets read out with the meshing serve one faceting; the next reads the mesh again
    // and hands over the same.
    CollectSink again;
    ASSERT_TRUE(KernelFacetBody(together.get(), nullptr, 0, again).ok());
    ASSERT_EQ(again.faces.size(), b.faces.size());
    for (size_t f = 0; f < b.faces.size(); ++f) {
        EXPECT_EQ(again.faces[f].points.size(), b.faces[f].points.size());
        EXPECT_EQ(again.faces[f].triangles, b.faces[f].triangles);
    }
}

// The check's follow-up meshes each body right after its check: once for each shape (a
// placed instance shares its shape's), bodies sharing an edge or a vertex never at the same
// time, and the facets read out afterwards are those of meshing the bodies on their own.
TEST_F(KernelFacetsTest, TheChecksFollowUpMeshesEachShapeOnceAndSharersInTurn) {
    BodyPtr united = Block(0, 0, 0, 1, 1, 1);
    BodyPtr edgeTouching = Block(1, 1, 0, 2, 2, 1);
    BodyPtr cornerTouching = Block(2, 2, 1, 3, 3, 2);
    ASSERT_TRUE(KernelUniteAll(united.get(), {edgeTouching.get(), cornerTouching.get()}).ok());
    std::vector<BodyData*> lumps;
    ASSERT_TRUE(KernelSeparateLumps(united.get(), lumps).ok());
    std::vector<BodyPtr> owned;
    for (BodyData* lump : lumps)
        owned.emplace_back(lump);
    ASSERT_EQ(owned.size(), 3u);
    BodyPtr apart = Sphere(Pt3D(10, 0, 0), 1.0);
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 5, 0));
    BodyPtr placed(NewBodyData(apart->Shape().Moved(TopLoc_Location(shift))));
    const std::vector<const BodyData*> bodies = {owned[0].get(), apart.get(), owned[1].get(),
                                                 placed.get(), owned[2].get()};
    struct Seen {
        std::atomic<int> sharersBusy{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> calls[5] = {};
        const std::vector<const BodyData*>* bodies;
    } seen;
    seen.bodies = &bodies;
    const auto followUp = [](void* context, size_t i, const BodyMeasure& m) {
        Seen& s = *static_cast<Seen*>(context);
        ++s.calls[i];
        const bool sharer = i != 1 && i != 3;
        if (sharer && s.sharersBusy.fetch_add(1) != 0)
            ++s.overlaps;
        if (m.valid && m.closed)
            KernelPremeshBody(const_cast<BodyData*>((*s.bodies)[i]));
        if (sharer)
            --s.sharersBusy;
    };
    const std::vector<BodyMeasure> measures =
        KernelMeasureBodies(bodies, false, false, nullptr, nullptr, followUp, &seen);
    ASSERT_EQ(measures.size(), bodies.size());
    EXPECT_EQ(seen.overlaps.load(), 0);
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_TRUE(measures[i].valid) << i;
        EXPECT_EQ(seen.calls[i].load(), i == 3 ? 0 : 1) << i;  // the instance shares its answer
    }
    // The facets read out by the meshing that follows equal those of bodies meshed alone.
    std::vector<BodyData*> list;
    for (const BodyData* b : bodies)
        list.push_back(const_cast<BodyData*>(b));
    KernelEnsureMeshes(list);
    for (size_t i : {0u, 1u, 2u, 4u}) {
        BodyPtr alone(NewBodyData(BRepBuilderAPI_Copy(bodies[i]->Shape(), Standard_True, Standard_False).Shape()));
        ASSERT_TRUE(KernelEnsureMesh(alone.get(), nullptr, 0).ok());
        CollectSink own, followed;
        ASSERT_TRUE(KernelFacetBody(alone.get(), nullptr, 0, own).ok());
        ASSERT_TRUE(KernelFacetBody(list[i], nullptr, 0, followed).ok());
        ASSERT_EQ(own.faces.size(), followed.faces.size()) << i;
        for (size_t f = 0; f < own.faces.size(); ++f)
            EXPECT_EQ(own.faces[f].triangles, followed.faces[f].triangles) << i << " " << f;
    }
}

// Bodies sharing edges or vertices but no face (the solids of one Boolean result, touching
// along an edge and at a corner, then separated) are meshed on one thread, one after the other,
// since meshing writes into the edges they share; a body sharing nothing keeps a thread of its
// own. The triangles equal those of meshing the same bodies one by one.
TEST_F(KernelFacetsTest, BodiesSharingEdgesAreMeshedOnOneThread) {
    struct Set {
        BodyPtr united;
        std::vector<BodyPtr> lumps;
        BodyPtr apart;
        std::vector<BodyData*> list;
    };
    auto make = [](Set& set) {
        set.united = Block(0, 0, 0, 1, 1, 1);
        BodyPtr edgeTouching = Block(1, 1, 0, 2, 2, 1);
        BodyPtr cornerTouching = Block(2, 2, 1, 3, 3, 2);
        ASSERT_TRUE(KernelUniteAll(set.united.get(), {edgeTouching.get(), cornerTouching.get()}).ok());
        std::vector<BodyData*> lumps;
        ASSERT_TRUE(KernelSeparateLumps(set.united.get(), lumps).ok());
        for (BodyData* lump : lumps)
            set.lumps.emplace_back(lump);
        ASSERT_EQ(set.lumps.size(), 3u);
        // In the order of the blocks above (the lowest x of each).
        auto lowest = [](const BodyPtr& lump) {
            double x = 1e9;
            for (TopExp_Explorer v(lump->Shape(), TopAbs_VERTEX); v.More(); v.Next())
                x = std::min(x, BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).X());
            return x;
        };
        std::sort(set.lumps.begin(), set.lumps.end(),
                  [&](const BodyPtr& a, const BodyPtr& b) { return lowest(a) < lowest(b); });
        set.apart = Sphere(Pt3D(10, 0, 0), 1.0);
        set.list = {set.lumps[0].get(), set.apart.get(), set.lumps[1].get(), set.lumps[2].get()};
    };
    Set together, alone;
    make(together);
    make(alone);
    ASSERT_FALSE(HasFailure());
    // The fixture's lumps do share an edge and a vertex.
    auto shared = [](BodyData* a, BodyData* b, TopAbs_ShapeEnum kind) {
        int32_t n = 0;
        for (TopExp_Explorer x(a->Shape(), kind); x.More(); x.Next())
            for (TopExp_Explorer y(b->Shape(), kind); y.More(); y.Next())
                n += x.Current().TShape() == y.Current().TShape() ? 1 : 0;
        return n;
    };
    std::vector<BodyData*>& list = together.list;
    EXPECT_GT(shared(list[0], list[2], TopAbs_EDGE), 0);
    EXPECT_EQ(shared(list[0], list[2], TopAbs_FACE), 0);
    EXPECT_EQ(shared(list[2], list[3], TopAbs_EDGE), 0);
    EXPECT_GT(shared(list[2], list[3], TopAbs_VERTEX), 0);

    const std::vector<std::vector<size_t>> groups = KernelMeshGroups(list);
    EXPECT_EQ(groups, (std::vector<std::vector<size_t>>{{0, 2, 3}, {1}}));
    // Separate solids made on their own share nothing and keep a thread each.
    BodyPtr a = Block(0, 0, 0, 1, 1, 1), b = Block(1, 1, 0, 2, 2, 1);
    EXPECT_EQ(KernelMeshGroups({a.get(), nullptr, b.get()}),
              (std::vector<std::vector<size_t>>{{0}, {2}}));

    EXPECT_EQ(KernelEnsureMeshes(list), 4);
    for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_TRUE(KernelEnsureMesh(alone.list[i], nullptr, 0).ok());
        CollectSink serial, parallel;
        ASSERT_TRUE(KernelFacetBody(alone.list[i], nullptr, 0, serial).ok());
        ASSERT_TRUE(KernelFacetBody(list[i], nullptr, 0, parallel).ok());
        ASSERT_EQ(serial.faces.size(), parallel.faces.size()) << i;
        for (size_t f = 0; f < serial.faces.size(); ++f) {
            EXPECT_EQ(serial.faces[f].triangles, parallel.faces[f].triangles) << i << " " << f;
            ASSERT_EQ(serial.faces[f].points.size(), parallel.faces[f].points.size()) << i << " " << f;
            for (size_t k = 0; k < serial.faces[f].points.size(); ++k) {
                const Pt3D& p = serial.faces[f].points[k];
                const Pt3D& q = parallel.faces[f].points[k];
                EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << i << " " << f << " " << k;
            }
        }
    }
}

// What was read out with the meshing is not handed over once it no longer fits: an edge limit
// given afterwards, or the mesh cleaned away through a body that shares the faces.
TEST_F(KernelFacetsTest, FacetsReadOutWithTheMeshingAreDroppedWhenTheyNoLongerFit) {
    BodyPtr block = Block(0, 0, 0, 2, 2, 2);
    ASSERT_EQ(KernelEnsureMeshes({block.get()}), 1);
    FacetParams in;
    in.maxEdgeLength = 0.7;
    GEI_SetRefinement(block.get(), &in, 1);
    CollectSink refined;
    ASSERT_TRUE(KernelFacetBody(block.get(), nullptr, 0, refined).ok());
    EXPECT_LE(refined.LongestEdge(), 0.7 * (1 + 1e-9));

    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 1.0);
    ASSERT_EQ(KernelEnsureMeshes({cylinder.get()}), 1);
    CollectSink fresh;
    ASSERT_TRUE(KernelFacetBody(cylinder.get(), nullptr, 0, fresh).ok());
    KernelDeleteFacets(cylinder.get());
    ASSERT_EQ(KernelEnsureMeshes({cylinder.get()}), 1);
    BodyPtr twin(NewBodyData(cylinder->Shape()));
    KernelDeleteFacets(twin.get());  // the shared faces lose their mesh
    CollectSink after;
    ASSERT_TRUE(KernelFacetBody(cylinder.get(), nullptr, 0, after).ok());
    ASSERT_EQ(after.faces.size(), fresh.faces.size());
    for (size_t f = 0; f < fresh.faces.size(); ++f) {
        EXPECT_EQ(after.faces[f].points.size(), fresh.faces[f].points.size()) << f;
        EXPECT_EQ(after.faces[f].triangles, fresh.faces[f].triangles) << f;
    }
}

// A plate with many bores: its two plane faces carry every hole's boundary. Each face comes out
// triangulated without gaps or overlaps: a plane face with h holes and V nodes, all on its
// boundary, has V + 2h - 2 triangles, and they cover the plate's area less the bores'.
TEST_F(KernelFacetsTest, APlateWithManyBoresIsTriangulatedWhole) {
    BodyPtr plate = Block(0, 0, 0, 12, 12, 1);
    std::vector<BodyPtr> bores;
    std::vector<const BodyData*> tools;
    const double radius = 0.4;
    for (int i = 0; i < 36; ++i) {
        const double x = 1.0 + 2 * (i % 6), y = 1.0 + 2 * (i / 6);
        bores.push_back(Cylinder(Pt3D(x, y, -1), Pt3D(x, y, 2), radius));
        tools.push_back(bores.back().get());
    }
    ASSERT_TRUE(KernelSubtractAll(plate.get(), tools).ok());
    CollectSink sink;
    ASSERT_TRUE(KernelFacetBody(plate.get(), nullptr, 0, sink).ok());
    int planeFacesWithHoles = 0;
    for (const Face& f : sink.faces) {
        ASSERT_FALSE(f.triangles.empty()) << "face " << f.id;
        double area = 0.0, zMin = 1e9, zMax = -1e9;
        for (const auto& t : f.triangles) {
            const Pt3D& a = f.points[static_cast<size_t>(t[0])];
            const Pt3D& b = f.points[static_cast<size_t>(t[1])];
            const Pt3D& c = f.points[static_cast<size_t>(t[2])];
            const Pt3D u = b - a, v = c - a;
            area += 0.5 * Pt3D(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z,
                               u.x * v.y - u.y * v.x)
                              .Length();
        }
        for (const Pt3D& p : f.points) {
            zMin = std::min(zMin, p.z);
            zMax = std::max(zMax, p.z);
        }
        if (zMax - zMin > 1e-9)
            continue;  // a side face or a bore
        ++planeFacesWithHoles;
        EXPECT_EQ(f.triangles.size(), f.points.size() + 2 * 36 - 2) << "face " << f.id;
        const double expected = 144.0 - 36 * M_PI * radius * radius;
        EXPECT_NEAR(area, expected, expected * 0.005) << "face " << f.id;
    }
    EXPECT_EQ(planeFacesWithHoles, 2);
}

// A Boolean's result keeps the triangulation its faces had in the inputs where the Boolean
// left them unchanged, and the display meshes only the new and changed faces: a plate with
// bores, shown, gets one more bore, between the bores or cutting into one of them. The
// unchanged faces hand over the plate's facets, the whole result hands over what meshing it
// whole gives, and every edge has the same nodes on both of its faces (the new faces meet the
// kept ones without a gap). A plane face the new bore only adds a hole to keeps the plate's
// triangles away from it: the same points as meshing it whole, covering the same area, but
// other triangles. An input meshed with other values carries nothing: the result is meshed
// whole.
TEST_F(KernelFacetsTest, ABooleanMeshesOnlyTheFacesItChanged) {
    auto same = [](const Face& a, const Face& b) {
        if (a.points.size() != b.points.size() || a.triangles != b.triangles)
            return false;
        for (size_t k = 0; k < a.points.size(); ++k) {
            const Pt3D &p = a.points[k], &q = b.points[k], &n = a.normals[k], &m = b.normals[k];
            if (!(p.x == q.x && p.y == q.y && p.z == q.z && n.x == m.x && n.y == m.y && n.z == m.z))
                return false;
        }
        return true;
    };
    auto meshedFaces = [](const BodyData& body) {
        int n = 0;
        for (int32_t f = 1; f <= body.Faces().Extent(); ++f) {
            TopLoc_Location loc;
            n += BRep_Tool::Triangulation(TopoDS::Face(body.Faces()(f)), loc).IsNull() ? 0 : 1;
        }
        return n;
    };
    // Every edge's nodes at the same points on each of its faces.
    auto expectEdgesMeet = [](const BodyData& body) {
        TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
        TopExp::MapShapesAndAncestors(body.Shape(), TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
        for (int32_t e = 1; e <= facesOfEdges.Extent(); ++e) {
            const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdges.FindKey(e));
            std::vector<std::vector<gp_Pnt>> sides;
            for (TopTools_ListIteratorOfListOfShape it(facesOfEdges(e)); it.More(); it.Next()) {
                TopLoc_Location loc;
                const Handle(Poly_Triangulation)& tri =
                    BRep_Tool::Triangulation(TopoDS::Face(it.Value()), loc);
                ASSERT_FALSE(tri.IsNull()) << "edge " << e;
                const Handle(Poly_PolygonOnTriangulation)& polygon =
                    BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
                ASSERT_FALSE(polygon.IsNull()) << "edge " << e;
                sides.emplace_back();
                for (int32_t i = 1; i <= polygon->NbNodes(); ++i)
                    sides.back().push_back(tri->Node(polygon->Node(i)).Transformed(loc));
            }
            ASSERT_EQ(sides.size(), 2u) << "edge " << e;
            ASSERT_EQ(sides[1].size(), sides[0].size()) << "edge " << e;
            for (size_t i = 0; i < sides[0].size(); ++i)
                EXPECT_LT(sides[1][i].Distance(sides[0][i]), 1e-9) << "edge " << e;
        }
    };
    struct Case {
        const char* name;
        double plateTolerance;  // 0: the plate shown with the values the result is shown with
        bool carried;
        Pt3D at;      // the new bore's axis
        bool cut;     // false: no new bore, one bore's mesh dropped instead (met by kept ones)
        int changed;  // the result's faces without a mesh: the ones the new bore changed or made
        int added;    // the faces the result has more than the plate
        int recut;    // the plane faces cut anew from the plate's meshes
    };
    const Case cases[] = {{"same values", 0.0, true, Pt3D(2, 2, -1), true, 3, 1, 2},
                          {"same values, into a bore", 0.0, true, Pt3D(1.5, 1, -1), true, 5, 2, 0},
                          {"same values, one bore's mesh dropped", 0.0, true, Pt3D(), false, 1, 0, 0},
                          {"finer values", 0.0005, false, Pt3D(2, 2, -1), true, 3, 1, 0}};
    // The same points (in any order) and area, every triangle facing the way its nodes' normals do.
    auto recut = [](const Face& a, const Face& b) {
        if (a.points.size() != b.points.size() || a.triangles.size() != b.triangles.size())
            return false;
        auto sorted = [](const Face& f) {
            std::vector<std::array<double, 3>> p;
            for (const Pt3D& q : f.points)
                p.push_back({q.x, q.y, q.z});
            std::sort(p.begin(), p.end());
            return p;
        };
        if (sorted(a) != sorted(b))
            return false;
        auto area = [](const Face& f) {
            double total = 0.0;
            for (const auto& t : f.triangles) {
                const Pt3D &p = f.points[t[0]], &q = f.points[t[1]], &r = f.points[t[2]];
                const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
                const double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
                const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
                if (cx * f.normals[t[0]].x + cy * f.normals[t[0]].y + cz * f.normals[t[0]].z <= 0.0)
                    return -1.0;
                total += std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
            }
            return total;
        };
        const double x = area(a), y = area(b);
        return x > 0.0 && std::abs(x - y) <= 1e-9 * y;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr plate = Block(0, 0, 0, 8, 8, 1);
        std::vector<BodyPtr> bores;
        std::vector<const BodyData*> tools;
        for (int i = 0; i < 16; ++i) {
            const double x = 1.0 + 2 * (i % 4), y = 1.0 + 2 * (i / 4);
            bores.push_back(Cylinder(Pt3D(x, y, -1), Pt3D(x, y, 2), 0.4));
            tools.push_back(bores.back().get());
        }
        ASSERT_TRUE(KernelSubtractAll(plate.get(), tools).ok());
        CollectSink shown;
        if (c.plateTolerance > 0.0) {
            FacetParams p;
            p.surfaceTolerance = c.plateTolerance;
            ASSERT_TRUE(KernelFacetBody(plate.get(), &p, 1, shown).ok());
        } else {
            ASSERT_TRUE(KernelFacetBody(plate.get(), nullptr, 0, shown).ok());
        }
        KernelDropMeshAfterFaceting(plate.get());
        ASSERT_EQ(meshedFaces(*plate), plate->Faces().Extent());  // a result keeps its mesh

        BodyData* copied = nullptr;
        ASSERT_TRUE(KernelCopyBody(plate.get(), &copied, true).ok());
        BodyPtr next(copied);
        std::vector<TopoDS_Shape> before;
        for (int32_t f = 1; f <= next->Faces().Extent(); ++f)
            before.push_back(next->Faces()(f));
        if (c.cut) {
            BodyPtr bore = Cylinder(c.at, Pt3D(c.at.x, c.at.y, 2), 0.3);
            ASSERT_TRUE(KernelSubtractAll(next.get(), {bore.get()}).ok());
        } else {
            int32_t f = 1;
            while (f <= next->Faces().Extent() &&
                   BRepAdaptor_Surface(TopoDS::Face(next->Faces()(f))).GetType() != GeomAbs_Cylinder)
                ++f;
            ASSERT_LE(f, next->Faces().Extent());
            BRepTools::Clean(next->Faces()(f));
        }
        // Every face but the two plane faces, the new bore and the bore it cuts into (in two) is
        // the plate's own.
        ASSERT_EQ(next->Faces().Extent(), plate->Faces().Extent() + c.added);
        EXPECT_EQ(meshedFaces(*next), next->Faces().Extent() - c.changed);

        CollectSink incremental;
        ASSERT_TRUE(KernelFacetBody(next.get(), nullptr, 0, incremental).ok());
        expectEdgesMeet(*next);
        BodyData* fresh = nullptr;
        ASSERT_TRUE(KernelCopyBody(next.get(), &fresh).ok());
        BodyPtr whole(fresh);
        ASSERT_EQ(meshedFaces(*whole), 0);
        CollectSink wholeSink;
        ASSERT_TRUE(KernelFacetBody(whole.get(), nullptr, 0, wholeSink).ok());
        ASSERT_EQ(incremental.faces.size(), wholeSink.faces.size());
        int recuts = 0;
        for (size_t f = 0; f < wholeSink.faces.size(); ++f) {
            if (same(incremental.faces[f], wholeSink.faces[f]))
                continue;
            EXPECT_TRUE(recut(incremental.faces[f], wholeSink.faces[f])) << "face " << f + 1;
            ++recuts;
        }
        EXPECT_EQ(recuts, c.recut);

        int unchanged = 0, asShown = 0;
        for (int32_t f = 1; f <= next->Faces().Extent(); ++f)
            for (size_t k = 0; k < before.size(); ++k)
                if (next->Faces()(f).IsSame(before[k])) {
                    ++unchanged;
                    asShown += same(incremental.faces[static_cast<size_t>(f - 1)], shown.faces[k]);
                }
        EXPECT_EQ(unchanged, next->Faces().Extent() - (c.cut ? c.changed : 0));
        // Meshed otherwise, only the faces whose facets no value changes (the plate's sides) are
        // handed over as they were shown.
        if (c.carried)
            EXPECT_EQ(asShown, unchanged);
        else
            EXPECT_LT(asShown, unchanged);
    }
}

// Every node's normal lies on the side its triangles face together, and on a sphere it is the radial
// direction, the poles included: there the surface normal's side once followed the rounding of
// the pole's parameters (a sphere of radius 3 about the origin had its north pole's normals
// pointing inward, a dark hole in shaded and zebra pictures). The fine facets and the coarse
// triangles of moving pictures alike; a cone's apex is checked for its side.
TEST_F(KernelFacetsTest, NodeNormalsFaceTheirTrianglesSideAtPolesAndApexes) {
    struct Case {
        const char* name;
        BodyPtr body;
        Pt3D centre;
        double radius;  // 0: not a sphere
    };
    std::vector<Case> cases;
    for (const auto& [c, r] : std::vector<std::pair<Pt3D, double>>{
             {Pt3D(0, 0, 0), 3.0}, {Pt3D(1, 2, 3), 2.0}, {Pt3D(0, 0, 0), 0.7}, {Pt3D(-5, 4, 1), 11.0}})
        cases.push_back({"sphere", Sphere(c, r), c, r});
    cases.push_back({"cone", BodyPtr(NewBodyData(BRepPrimAPI_MakeCone(2.0, 0.0, 3.0).Shape())),
                     Pt3D(), 0.0});
    const auto check = [](const Case& c, const char* what, const std::vector<Pt3D>& points,
                          const std::vector<Pt3D>& normals,
                          const std::vector<std::array<uint32_t, 3>>& triangles) {
        // The sum of the normals of each node's triangles, wound as the face is oriented.
        std::vector<Pt3D> sides(points.size(), Pt3D(0, 0, 0));
        for (const auto& t : triangles) {
            const Pt3D& a = points[t[0]];
            const Pt3D side = (points[t[1]] - a).Cross(points[t[2]] - a);
            for (uint32_t k : t)
                sides[k] = sides[k] + side;
        }
        int wrongSide = 0, offRadial = 0;
        for (size_t k = 0; k < points.size(); ++k) {
            if (sides[k].Length() < 1e-12)
                continue;
            wrongSide += normals[k].Dot(sides[k]) <= 0.0;
            if (c.radius > 0.0)
                offRadial += normals[k].Dot((points[k] - c.centre) / c.radius) < 0.999;
        }
        EXPECT_EQ(wrongSide, 0) << c.name << " r " << c.radius << " " << what;
        EXPECT_EQ(offRadial, 0) << c.name << " r " << c.radius << " " << what;
    };
    FacetParams coarse;  // the zebra analysis's faceting of a sphere of radius 3
    coarse.gridAspect = 6.0;
    coarse.normalTolerance = 12.0;
    coarse.surfaceTolerance = 1.04;
    for (const Case& c : cases) {
        for (FacetParams* params : std::array<FacetParams*, 2>{nullptr, &coarse}) {
            CollectSink sink;
            ASSERT_TRUE(KernelFacetBody(c.body.get(), params, 0, sink).ok());
            std::vector<Pt3D> points, normals;
            std::vector<std::array<uint32_t, 3>> triangles;
            for (const Face& f : sink.faces) {
                const auto first = static_cast<uint32_t>(points.size());
                points.insert(points.end(), f.points.begin(), f.points.end());
                normals.insert(normals.end(), f.normals.begin(), f.normals.end());
                for (const auto& t : f.triangles)
                    triangles.push_back({first + static_cast<uint32_t>(t[0]), first + static_cast<uint32_t>(t[1]),
                                         first + static_cast<uint32_t>(t[2])});
            }
            ASSERT_FALSE(triangles.empty());
            check(c, params ? "zebra facets" : "facets", points, normals, triangles);
        }
        const std::vector<KernelLooseMesh> moving =
            KernelCoarseMeshes({c.body.get()}, 0.05 * (c.radius > 0 ? c.radius : 2.0), 0.5);
        ASSERT_EQ(moving.size(), 1u);
        const KernelLooseMesh& m = moving[0];
        ASSERT_FALSE(m.indices.empty());
        std::vector<Pt3D> points, normals;
        for (size_t k = 0; k + 2 < m.positions.size(); k += 3) {
            points.emplace_back(m.positions[k], m.positions[k + 1], m.positions[k + 2]);
            normals.emplace_back(m.normals[k], m.normals[k + 1], m.normals[k + 2]);
        }
        std::vector<std::array<uint32_t, 3>> triangles;
        for (size_t k = 0; k + 2 < m.indices.size(); k += 3)
            triangles.push_back({m.indices[k], m.indices[k + 1], m.indices[k + 2]});
        check(c, "coarse triangles", points, normals, triangles);
    }
}

// Meshes begun in the background: a body awaited is faceted at once, while the others may
// still be meshed, into the triangles it gets meshed on its own; a body the run leaves alone
// (one sharing the faces of another) waits for the whole run and then meshes by itself; bodies
// sharing edges are handed over together; a run ended without awaiting hands every mesh over.
TEST_F(KernelFacetsTest, MeshesBegunInTheBackgroundAreThoseOfTheBodiesMeshedAlone) {
    const auto makeList = [](std::vector<BodyPtr>& owned) {
        BodyPtr united = Block(0, 0, 0, 1, 1, 1);
        BodyPtr edgeTouching = Block(1, 1, 0, 2, 2, 1);
        EXPECT_TRUE(KernelUniteAll(united.get(), {edgeTouching.get()}).ok());
        std::vector<BodyData*> lumps;
        EXPECT_TRUE(KernelSeparateLumps(united.get(), lumps).ok());
        owned.push_back(Sphere(Pt3D(0, 0, 0), 2.0));
        for (BodyData* lump : lumps)
            owned.emplace_back(lump);
        owned.push_back(Cylinder(Pt3D(5, 0, 0), Pt3D(5, 0, 3), 1.0));
        owned.emplace_back(NewBodyData(owned.back()->Shape()));  // the cylinder's faces
        for (int i = 0; i < 12; ++i)
            owned.push_back(Sphere(Pt3D(10.0 + 3 * i, 0, 0), 1.0 + 0.1 * i));
        std::vector<BodyData*> list;
        for (const BodyPtr& b : owned)
            list.push_back(b.get());
        return list;
    };
    std::vector<BodyPtr> ownedHere, ownedAlone;
    const std::vector<BodyData*> list = makeList(ownedHere);
    const std::vector<BodyData*> alone = makeList(ownedAlone);
    ASSERT_FALSE(HasFailure());
    const size_t twin = 4;
    ASSERT_EQ(list[twin]->Shape().TShape(), list[twin - 1]->Shape().TShape());
    const auto sameTriangles = [](BodyData* a, BodyData* b) {
        CollectSink x, y;
        EXPECT_TRUE(KernelFacetBody(a, nullptr, 0, x).ok());
        EXPECT_TRUE(KernelFacetBody(b, nullptr, 0, y).ok());
        EXPECT_EQ(x.faces.size(), y.faces.size());
        for (size_t f = 0; f < std::min(x.faces.size(), y.faces.size()); ++f) {
            EXPECT_EQ(x.faces[f].triangles, y.faces[f].triangles) << f;
            EXPECT_EQ(x.faces[f].points.size(), y.faces[f].points.size()) << f;
        }
    };
    {
        KernelMeshRun run(list);
        for (size_t i = list.size(); i-- > 0;) {  // the last first: others are still being made
            SCOPED_TRACE(i);
            run.Await(list[i]);
            EXPECT_EQ(list[i]->meshed, i != twin);
            ASSERT_TRUE(KernelEnsureMesh(alone[i], nullptr, 0).ok());
            sameTriangles(alone[i], list[i]);
        }
        EXPECT_EQ(run.Meshed(), static_cast<int32_t>(list.size() - 1));
    }
    // Ended without awaiting anything, and with nothing to mesh.
    std::vector<BodyPtr> ownedLater;
    const std::vector<BodyData*> later = makeList(ownedLater);
    { KernelMeshRun run(later); }
    for (size_t i = 0; i < later.size(); ++i)
        EXPECT_EQ(later[i]->meshed, i != twin) << i;
    KernelMeshRun none(std::vector<BodyData*>{});
    none.Await(list[0]);
    EXPECT_EQ(none.Meshed(), 0);
}

// A body's plain box (the size its meshes and display curves go by) is the box Open CASCADE
// makes of its faces' surfaces and its free edges and vertices, to the last bit, whether its
// faces are boxed one after another (a few) or several at a time (many): a plate with a
// hundred bores, and the same with a free edge and a free vertex beside it.
TEST_F(KernelFacetsTest, APlainBoxIsTheBoxOfTheFacesAndFreeEdgesAndVertices) {
    BodyPtr plate = Block(0, 0, 0, 20, 20, 1);
    std::vector<BodyPtr> bores;
    std::vector<const BodyData*> tools;
    for (int i = 0; i < 100; ++i) {
        const double x = 1.0 + 2 * (i % 10), y = 1.0 + 2 * (i / 10);
        bores.push_back(Cylinder(Pt3D(x, y, -1), Pt3D(x, y, 2), 0.3 + 0.001 * i));
        tools.push_back(bores.back().get());
    }
    ASSERT_TRUE(KernelSubtractAll(plate.get(), tools).ok());
    TopoDS_Compound withFree;
    BRep_Builder builder;
    builder.MakeCompound(withFree);
    builder.Add(withFree, plate->Shape());
    builder.Add(withFree, BRepBuilderAPI_MakeEdge(gp_Pnt(-3, 5, 0.5), gp_Pnt(-1, 7, 9)).Edge());
    builder.Add(withFree, BRepBuilderAPI_MakeVertex(gp_Pnt(30, -4, 2)).Vertex());
    const TopoDS_Shape shapes[] = {UnitCube()->Shape(), plate->Shape(), withFree};
    for (const TopoDS_Shape& shape : shapes) {
        BodyPtr body(NewBodyData(shape));
        Bnd_Box expected;
        BRepBndLib::Add(shape, expected, Standard_False);
        double x0, y0, z0, x1, y1, z1;
        expected.Get(x0, y0, z0, x1, y1, z1);
        Pt3D low, high;
        ASSERT_EQ(KernelBodyPlainBox(body.get(), &low, &high), 1);
        EXPECT_EQ(low.x, x0);
        EXPECT_EQ(low.y, y0);
        EXPECT_EQ(low.z, z0);
        EXPECT_EQ(high.x, x1);
        EXPECT_EQ(high.y, y1);
        EXPECT_EQ(high.z, z1);
    }
}
