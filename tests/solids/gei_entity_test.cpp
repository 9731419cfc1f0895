// The generic entity interface: slots, body replacement with ids, copies, bodies turned into
// entities, boxes, transforms of an entity's body, and the entity side of ids and reports.
#include "model/model_test_support.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/run_state.h"
#include "common/recording_draw.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "entities/generic_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/sat/sat_body.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"
#include "solids/body_to_entity.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Gives an axis-aligned block from two opposite corners. The caller owns the result until it
// passes it to an entity or deletes it with GEI_DeleteAcisEntity. The check is an EXPECT because
// ASSERT needs a function that returns void, so after a kernel failure the test runs on with
// whatever pointer was left, null at the start.
BodyData* NewBlock(double x0, double y0, double z0, double x1, double y1, double z1) {
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakeBlock(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1), &b).ok());
    return b;
}

// Both ends are included: Range(7, 18) holds twelve numbers, one for each edge of a block. With
// from above to the list is empty.
std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> v;
    for (int32_t i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST_F(GeiTest, SlotsByTypeAndClass) {
    SolidClass solid;
    ASurfClass surface;
    ACurveClass curve;
    BSplClass spline;
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    GenericClass generic;
    generic.SetType(QEN_SOLID);  // a solid record kept as raw bytes
    zdtest::PlainEntity point(QEN_POINT);
    EntData* all[] = {&solid, &surface, &curve, &spline, &line, &generic, &point};
    // Even the line answers null here, since asking for its kernel entity does not build one;
    // GEI_EnsureEntity does that in a later test.
    for (EntData* e : all)
        EXPECT_EQ(GEI_GetEntity(e), nullptr);
    BodyData* a = NewBlock(0, 0, 0, 1, 1, 1);
    BodyData* b = NewBlock(0, 0, 0, 1, 1, 1);
    GEI_StoreEntity(&solid, a);
    // Both entities offered b decline it, so b still belongs to the test and is deleted at the
    // end, while a is left to the solid.
    GEI_StoreEntity(&generic, b);  // nothing stored
    GEI_StoreEntity(&point, b);
    EXPECT_EQ(GEI_GetEntity(&solid), a);
    EXPECT_EQ(solid.Body, a);
    EXPECT_EQ(GEI_GetEntity(&generic), nullptr);
    EXPECT_EQ(GEI_GetEntity(&point), nullptr);
    EXPECT_EQ(GEI_GetEntity(nullptr), nullptr);
    // The generic entity declines copies, boxes and transforms.
    BodyData* out = nullptr;
    EXPECT_EQ(GEI_CopyBody(&generic, &out), 0);
    // The corners start inverted, low at 1e12 and high at -1e12, so that the first real box
    // replaces both.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    EXPECT_EQ(GEI_GetBoundingBox(&generic, 0, &lo, &hi), nullptr);
    EXPECT_EQ(GEI_MoveEntity(&generic, Pt3D(1, 0, 0)), 0);
    GEI_DeleteAcisEntity(b);
}

// Sends several bodies through one solid in turn. The exact numbers hold only when the id counter
// starts at 1 and the steps keep this order, because each one builds on the ids the previous one
// used up.
TEST_F(GeiTest, SetEntityNumbersThenCarriesIds) {
    SolidClass solid;
    BodyData* first = NewBlock(0, 0, 0, 4, 4, 1);
    EXPECT_EQ(GEI_SetEntity(&solid, first, 0), 1);
    // Faces are numbered before edges: six faces take 1 to 6, twelve edges take 7 to 18, and the
    // counter then holds 19, the next free id.
    EXPECT_EQ(Ids(first, KernelKind::Face), Range(1, 6));
    EXPECT_EQ(Ids(first, KernelKind::Edge), Range(7, 18));
    EXPECT_EQ(GEI_GetIdCounter(), 19);

    // A rebuilt body (a hole through a fresh block, no ids of its own) takes the old ids by
    // place where counts allow; the extra faces and edges get new ones.
    BodyData* plain = NewBlock(0, 0, 0, 4, 4, 1);
    BodyData* tool = nullptr;
    // The cylinder runs from z = -1 to z = 2 through a slab that spans 0 to 1, so its end caps
    // stay clear of the slab's faces and the cut adds a single round wall as the seventh face.
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 0.5, 0.5, &tool).ok());
    BodyData* holed = nullptr;
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, plain, tool, &holed).ok());
    // The subtraction delivers a separate body, so both operands remain the test's to delete.
    GEI_DeleteAcisEntity(plain);
    GEI_DeleteAcisEntity(tool);
    EXPECT_EQ(GEI_SetEntity(&solid, holed, 1), 1);
    EXPECT_EQ(GEI_GetEntity(&solid), holed);
    const std::vector<int32_t> faces = Ids(holed, KernelKind::Face);
    // The first six faces match the old block by position and keep 1 to 6. The seventh has no
    // predecessor, so its id comes from the counter, which stood at 19.
    EXPECT_EQ(std::vector<int32_t>(faces.begin(), faces.begin() + 6), Range(1, 6));
    EXPECT_GE(faces[6], 19);
    // Replacing the body marks the display facets as outdated, since they were derived from the
    // old shape.
    EXPECT_EQ(solid.FacetsStale, 1);

    // A body that already carries ids keeps them; duplicates become derived ids.
    BodyData* again = nullptr;
    ASSERT_TRUE(KernelCopyBody(holed, &again).ok());
    // Face 2 is forced to share id 1 with face 1. When the body is stored, the first holder keeps
    // 1 and the second comes out as 100001 instead of a plain number from the counter.
    GEI_SetEntityId(KernelRef{again, KernelKind::Face, 2}, 1);
    GEI_SetEntity(&solid, again, 0);
    const std::vector<int32_t> unique = Ids(again, KernelKind::Face);
    EXPECT_EQ(unique[0], 1);
    EXPECT_EQ(unique[1], 100001);

    // Null: the body goes and the slot empties.
    GEI_SetEntity(&solid, nullptr, 0);
    EXPECT_EQ(solid.Body, nullptr);
    // A null entity still numbers the body.
    BodyData* loose = NewBlock(0, 0, 0, 1, 1, 1);
    // Without an entity nobody takes the body over, so the test must delete it itself.
    GEI_SetEntity(nullptr, loose, 0);
    EXPECT_NE(GEI_GetEntityId(KernelRef{loose, KernelKind::Face, 1}), -1);
    GEI_DeleteAcisEntity(loose);
}

// On success the new entity takes the body with it, and deleting the entity is all the cleanup
// needed. On a 0 answer the body stays with the caller, as the lone edge at the end shows.
TEST_F(GeiTest, BodiesBecomeEntitiesOfTheRightClass) {
    SolidClass* solid = nullptr;
    ASurfClass* surface = nullptr;
    ACurveClass* curve = nullptr;
    ASSERT_EQ(GEI_BodyToEntity(NewBlock(0, 0, 0, 1, 1, 1), &solid, &surface, &curve), 1);
    ASSERT_NE(solid, nullptr);
    // The argument 255 asks for the stored subtype itself instead of testing for one, so the value
    // can be compared directly: 16 for a solid, 225 for the sheet below.
    EXPECT_EQ(solid->IsSubType(255), 16);
    // The conversion also numbers the body, so its first face already has an id.
    EXPECT_EQ(GEI_GetEntityId(KernelRef{solid->Body, KernelKind::Face, 1}), 1);
    delete solid;

    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    ASSERT_EQ(GEI_BodyToEntity(sheet, &solid, &surface, &curve), 1);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->IsSubType(255), 225);
    delete surface;

    BodyData* wire = nullptr;
    // Four points without a repeated first one make an open wire of three segments, and the curve
    // must give back all four points.
    ASSERT_EQ(GEI_MakePolylineWire(square, 4, &wire), 1);
    ASSERT_EQ(GEI_BodyToEntity(wire, &solid, &surface, &curve), 1);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetNumPts(), 4);
    delete curve;

    // A lone edge is not a body.
    BodyData* edge = nullptr;
    ASSERT_TRUE(KernelMakeEllipseEdge(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 1, &edge).ok());
    EXPECT_EQ(GEI_BodyToEntity(edge, &solid, &surface, &curve), 0);
    // The pointer still held the address of the curve deleted above, so null here shows that the
    // outputs are cleared even when the call declines.
    EXPECT_EQ(curve, nullptr);
    GEI_DeleteAcisEntity(edge);
}

TEST_F(GeiTest, ReadSatBodyMakesOneEntityOrAnswersWhy) {
    zdtest::TempDir dir;
    BodyData* block = NewBlock(0, 0, 0, 2, 3, 4);
    BodyData* other = NewBlock(5, 5, 5, 6, 6, 6);
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    std::string err;
    const std::string one = dir.file("one.sat"), sab = dir.file("one.sab"), two = dir.file("two.sat"),
                      face = dir.file("face.sat");
    // The next to last argument selects the form, false for text and true for binary. The exporter
    // only borrows the bodies, which is why they are deleted after all four files are written.
    ASSERT_TRUE(SatExportFile({block}, one.c_str(), 7, 0, 1, false, err)) << err;
    ASSERT_TRUE(SatExportFile({block}, sab.c_str(), 7, 0, 1, true, err)) << err;
    ASSERT_TRUE(SatExportFile({block, other}, two.c_str(), 7, 0, 1, false, err)) << err;
    ASSERT_TRUE(SatExportFile({sheet}, face.c_str(), 7, 0, 1, false, err)) << err;
    GEI_DeleteAcisEntity(block);
    GEI_DeleteAcisEntity(other);
    GEI_DeleteAcisEntity(sheet);

    SolidClass* solid = nullptr;
    ASurfClass* surface = nullptr;
    ACurveClass* curve = nullptr;
    // The same block is read from its text and its binary file, and both must give 2 * 3 * 4 = 24
    // as volume.
    for (const std::string& path : {one, sab}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(GEI_ReadSatBody(path.c_str(), &solid, &surface, &curve), 1);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->IsSubType(255), 16);
        double volume = 0;
        EXPECT_EQ(GEI_BodyMassProps(solid->Body, &volume), 1);
        EXPECT_NEAR(volume, 24.0, 1e-6);
        delete solid;
    }
    ASSERT_EQ(GEI_ReadSatBody(face.c_str(), &solid, &surface, &curve), 1);
    ASSERT_NE(surface, nullptr);
    delete surface;

    // Damaged, cut short, two bodies, missing, not a SAT file: nothing made, the reason given.
    const std::string text = zdtest::ReadFileBytes(one);
    std::string damaged = text;
    // The replacement has the same length, so only one word of the file is spoiled and nothing
    // after it shifts. If the text held no "face", find would return npos and replace would throw,
    // so the test could not pass by accident.
    damaged.replace(damaged.find("face"), 4, "f@ce");
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("damaged.sat"), damaged));
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("cut.sat"), text.substr(0, text.size() / 2)));
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("zeros.sat"), std::string(5000, '\0')));
    // The file with two bodies is well formed and is refused only because one entity cannot stand
    // for both.
    for (const std::string& path : {dir.file("damaged.sat"), dir.file("cut.sat"), two,
                                    dir.file("missing.sat"), dir.file("zeros.sat")}) {
        SCOPED_TRACE(path);
        std::string why;
        EXPECT_EQ(GEI_ReadSatBody(path.c_str(), &solid, &surface, &curve, &why), 0);
        // solid and surface still held deleted addresses from the successful reads, so these null
        // checks prove that a failed read resets its outputs.
        EXPECT_EQ(solid, nullptr);
        EXPECT_EQ(surface, nullptr);
        EXPECT_EQ(curve, nullptr);
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(GeiTest, CopiesAndExtractedFaces) {
    SolidClass source, target, fresh;
    GEI_SetEntity(&source, NewBlock(0, 0, 0, 1, 1, 1), 0);
    // The last argument decides the ids of the copy. With 0 it keeps the source's 1 to 6 and takes
    // nothing from the counter; with 1 it is numbered anew, so its faces start at 19, right after
    // the source's 18 ids.
    GEI_CopyEntity(&source, &target, 0);
    ASSERT_NE(target.Body, nullptr);
    EXPECT_NE(target.Body, source.Body);
    EXPECT_EQ(Ids(target.Body, KernelKind::Face), Range(1, 6));
    GEI_CopyEntity(&source, &fresh, 1);
    EXPECT_EQ(Ids(fresh.Body, KernelKind::Face), Range(19, 24));

    BodyData* copy = nullptr;
    ASSERT_EQ(GEI_CopyBody(&source, &copy), 1);
    EXPECT_EQ(Ids(copy, KernelKind::Edge), Range(7, 18));
    GEI_DeleteAcisEntity(copy);

    ASurfClass sheet;
    // The face is chosen by id, not by position, and the sheet made from it keeps that id. An id
    // no face has, such as 77, answers 0 and leaves the slot empty, while -1 here yields the first
    // face.
    ASSERT_EQ(GEI_ExtractFaces(&source, 4, &sheet), 1);
    EXPECT_EQ(Ids(sheet.Body, KernelKind::Face), std::vector<int32_t>{4});
    EXPECT_TRUE(KernelIsDoubleSided(sheet.Body));
    ASurfClass none;
    EXPECT_EQ(GEI_ExtractFaces(&source, 77, &none), 0);
    EXPECT_EQ(none.Body, nullptr);
    ASurfClass any;
    ASSERT_EQ(GEI_ExtractFaces(&source, -1, &any), 1);
    EXPECT_EQ(Ids(any.Body, KernelKind::Face), std::vector<int32_t>{1});

    SolidState state;
    ASSERT_TRUE(KernelCopyBody(source.Body, &state.body).ok());
    GEI_DeleteCachedBody(&state);
    // The pointer is cleared along with the body, so the state keeps no address of a deleted one.
    EXPECT_EQ(state.body, nullptr);
}

TEST_F(GeiTest, ScaleMirrorAndBoxes) {
    SolidClass solid;
    GEI_SetEntity(&solid, NewBlock(0, 0, 0, 1, 1, 1), 0);
    BodyData* before = solid.Body;
    Matrix3D scale;
    scale.SetScale(2);
    scale.m[1][1] = 2;
    // The z factor differs from the other two by only 5e-7, which still counts as uniform. The
    // change to 4.0 below does not.
    scale.m[2][2] = 2.0000005;
    ASSERT_EQ(GEI_ScaleEntity(&solid, scale), 1);
    EXPECT_EQ(solid.Body, before) << "a uniform scale changes the body in place";
    scale.m[2][2] = 4.0;
    ASSERT_EQ(GEI_ScaleEntity(&solid, scale), 1);
    EXPECT_NE(solid.Body, before) << "a non-uniform scale replaces the body";
    // The replaced body has a new address but the same face ids, so references by id survive a
    // non-uniform scale.
    EXPECT_EQ(Ids(solid.Body, KernelKind::Face), Range(1, 6));
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    ASSERT_EQ(GEI_GetBoundingBox(&solid, 0, &lo, &hi), solid.Body);
    EXPECT_NEAR(hi.x, 4.0, 1e-6);
    // The height is 1 * 2 * 4 = 8. Applying 2.0000005 along z in the first step would give
    // 8.000002, outside the tolerance, so the uniform scale must use one factor for all axes.
    EXPECT_NEAR(hi.z, 8.0, 1e-6);

    // A mirror normal shorter than 0.0001 falls back to the given transform.
    Matrix3D fallback;
    fallback.SetType(MATRIX_TRANSLATION);
    // Row 3 holds the translation, so this moves the body by 10 in x, and the box that began at x
    // = 0 must begin at 10.
    fallback.m[3][0] = 10;
    ASSERT_EQ(GEI_MirrorEntity(&solid, Pt3D(), Pt3D(0, 0, 0.00005), fallback), 1);
    // The corners are reset before each measurement so that no value of an earlier box can pass
    // for the new answer.
    lo.Set(1e12, 1e12, 1e12);
    hi.Set(-1e12, -1e12, -1e12);
    GEI_GetBoundingBox(&solid, 0, &lo, &hi);
    EXPECT_NEAR(lo.x, 10.0, 1e-6);
    ASSERT_EQ(GEI_MirrorEntity(&solid, Pt3D(0, 0, 0), Pt3D(1, 0, 0), fallback), 1);
    lo.Set(1e12, 1e12, 1e12);
    hi.Set(-1e12, -1e12, -1e12);
    GEI_GetBoundingBox(&solid, 0, &lo, &hi);
    // Mirroring at the plane x = 0 turns the x range 10 to 14 into -14 to -10. Had the fallback
    // been used again, the box would lie on the positive side.
    EXPECT_NEAR(hi.x, -10.0, 1e-6);
    // Half a turn about z brings the x range back to 10 to 14 and the move brings it to 0 to 4.
    // The body must still pass the kernel check after the whole chain of transforms.
    ASSERT_EQ(GEI_RotateEntity(&solid, Pt3D(), Pt3D(0, 0, 1), 180), 1);
    ASSERT_EQ(GEI_MoveEntity(&solid, Pt3D(-10, 0, 0)), 1);
    EXPECT_EQ(GEI_CheckEntityOf(&solid), 1);

    // An entity whose kernel entity is an edge leaves the box alone but answers non-null.
    LineClass line(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    // The line builds its kernel edge on this request and keeps it in kernelEdge, which the box
    // call below returns.
    ASSERT_NE(GEI_EnsureEntity(&line), nullptr);
    EXPECT_FALSE(KernelIsBody(line.kernelEdge));
    Pt3D l2(1e12, 1e12, 1e12), h2(-1e12, -1e12, -1e12);
    ASSERT_EQ(GEI_GetBoundingBox(&line, 0, &l2, &h2), line.kernelEdge);
    EXPECT_EQ(l2.x, 1e12);
    EXPECT_EQ(GEI_CopyBody(&line, nullptr), 0);
}

TEST_F(GeiTest, EntityIdServices) {
    SolidClass solid;
    GEI_SetEntity(&solid, NewBlock(0, 0, 0, 1, 1, 1), 0);
    qenList ids(static_cast<int32_t>(sizeof(int32_t)), 10);
    // The kind 1 stands for faces here. In the searches below, 2 means edges and 3 accepts either.
    GEI_GetEntityIds(&solid, 1, &ids);
    ASSERT_EQ(ids.GetCount(), 6);
    EXPECT_EQ(*static_cast<int32_t*>(ids.GetItem(5)), 6);
    const int32_t renamed[2] = {50, 51};
    ids.RemoveAll(0, 0);
    ids.Append(&renamed[0]);
    ids.Append(&renamed[1]);
    // Ids are assigned by position, so the list 50, 51 renames the first two faces.
    GEI_ListSubEntities(&solid, 1, &ids);
    EXPECT_EQ(Ids(solid.Body, KernelKind::Face)[1], 51);
    EXPECT_EQ(GEI_FindSubEntity(51, &solid, 1, 0), 1);
    EXPECT_EQ(GEI_FindSubEntity(51, &solid, 2, 0), 0);
    EXPECT_EQ(GEI_FindSubEntity(7, &solid, 3, 0), 1);
    // -1 is what an entity without an id reports, so it must not match anything.
    EXPECT_EQ(GEI_FindSubEntity(-1, &solid, 3, 0), 0);
    // The counter ends one above the highest id in the body: 51 after the renaming, hence 52.
    EXPECT_EQ(GEI_SyncIdCounter(&solid), 52);

    qenList edges(static_cast<int32_t>(sizeof(int32_t)), 10);
    // Three edges of a block meet at each corner.
    ASSERT_EQ(GEI_GetEdgeVertexData(&solid, Pt3D(1, 1, 1), &edges), 1);
    EXPECT_EQ(edges.GetCount(), 3);
    // The same list goes in again without being emptied, now with a point 2e-6 beyond the corner.
    // The call still answers 1, so success does not mean that an edge was added.
    ASSERT_EQ(GEI_GetEdgeVertexData(&solid, Pt3D(1 + 2e-6, 1, 1), &edges), 1);
    EXPECT_EQ(edges.GetCount(), 3);  // nothing more
    SolidClass empty;
    EXPECT_EQ(GEI_GetEdgeVertexData(&empty, Pt3D(), &edges), 0);

    // Edge records follow the body when their count agrees.
    SolidEdgeRecord blank;
    // A block has twelve edges, so twelve blank records give the matching count the sync needs.
    for (int i = 0; i < 12; ++i)
        solid.EdgeRecords.Append(&blank);
    GEI_SyncEdgeRecords(&solid);
    const auto* r = static_cast<SolidEdgeRecord*>(solid.EdgeRecords.GetItem(0));
    // Records follow the order of the edges, and the first edge got 7 after the six faces. Each
    // edge of a closed block lies between two different faces, so both face ids must be filled in
    // and differ.
    EXPECT_EQ(r->edgeId, 7);
    EXPECT_NE(r->face1, 0);
    EXPECT_NE(r->face2, 0);
    EXPECT_NE(r->face1, r->face2);
}

TEST_F(GeiTest, ReportNamesTheEntityAndTheFeature) {
    SolidClass root, feature;
    root.SetName("Base");
    feature.SetName("Hole");
    LinkMgr::AddLink(&root, &feature, 1, 0, 4);
    GEI_SetEntity(&root, NewBlock(0, 0, 0, 1, 1, 1), 0);
    const int32_t rootEdge = 9;
    root.EdgeIds.Append(&rootEdge);
    KernelResult failed = KernelResult::Failure(KERR_BOOLEAN);
    // The edges have ids 7 to 18, so the third one is 9, the id listed in the root's EdgeIds
    // above. That lets the report on the feature name the root as well.
    failed.blamed = KernelRef{root.Body, KernelKind::Edge, 3};  // id 9
    feature.Header.consumed = 0;
    // Without a text of its own the report uses the kernel's message for the error code. The later
    // calls pass "Own", which takes its place.
    GEI_ReportError(failed, &feature, nullptr);
    EXPECT_EQ(MessageBox_LastText(), "The Boolean operation failed.:Hole: Kind5000 Base");
    EXPECT_EQ(MessageBox_LastTitle(), "Kind1");
    // Reporting a failure must leave the feature's state and the permission to regenerate as they
    // were.
    EXPECT_EQ(feature.Header.consumed, 0);
    EXPECT_EQ(gRunState.regenAllowed, 1);
    // Blaming an edge of the solid itself, or one without id: the name ends the text.
    failed.blamed = KernelRef{root.Body, KernelKind::Edge, 3};
    GEI_ReportError(failed, &root, "Own");
    EXPECT_EQ(MessageBox_LastText(), "Own:Base");
    failed.blamed = KernelRef();
    GEI_ReportError(failed, &feature, "Own");
    EXPECT_EQ(MessageBox_LastText(), "Own:Hole");
    SolidClass bare;
    EXPECT_EQ(GEI_CheckEntityOf(&bare), 0);
    EXPECT_EQ(GEI_CheckEntityOf(&root), 1);
}

TEST_F(GeiTest, QueriesThroughEntities) {
    SolidClass solid;
    GEI_SetEntity(&solid, NewBlock(0, 0, 0, 1, 1, 1), 0);
    EXPECT_EQ(GEI_PointInBody(Pt3D(0.5, 0.5, 0.5), &solid), 1);
    EXPECT_EQ(GEI_PointInBody(Pt3D(5, 0.5, 0.5), &solid), 0);
    SolidClass empty;
    // An entity without a body answers 1 for any point tried here, even one outside the unit
    // block, so a caller cannot take 1 as proof that a body exists.
    EXPECT_EQ(GEI_PointInBody(Pt3D(5, 0.5, 0.5), &empty), 1);
    double volume = 0;
    EXPECT_EQ(GEI_IsClosedEntity(&solid, &volume), 1);
    EXPECT_NEAR(volume, 1.0, 0.001);
    EXPECT_EQ(GEI_IsClosedEntity(&empty, &volume), 0);
    // The kind codes of this count differ from those of the id services: faces are 4 here and 1
    // there.
    EXPECT_EQ(GEI_CountTopology(&solid, 4), 6);
    double rec[kPlanarFaceRecordSize];
    ASSERT_EQ(GEI_PlanarFaceProperties(&solid, nullptr, rec), 1);
    EXPECT_NEAR(rec[0], 1.0, 1e-3);

    // A closed planar line profile is covered for the query.
    LineClass profile;
    // The fifth point repeats the first, which closes the profile so that it bounds a face.
    const Pt3D square[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0),
                            Pt3D(0, 0, 0)};
    profile.AssignPts(square, 5);
    ASSERT_EQ(GEI_PlanarFaceProperties(&profile, nullptr, rec), 1);
    // For the 2 by 2 square, entry 0 is the area 4, entry 1 the x of the centre, 1, and entry 12
    // the length of the outline, 8.
    EXPECT_NEAR(rec[0], 4.0, 4e-3);
    EXPECT_NEAR(rec[1], 1.0, 1e-6);
    EXPECT_NEAR(rec[12], 8.0, 1e-9);

    // Colours: the pen goes to the kernel and comes back; no attribute gives black.
    RGB8 pen(10, 200, 30);
    solid.SetPenRecord(&pen);
    GEI_SetEntityColor(&solid, nullptr);
    SolidClass other;
    // The colour was set on the whole solid but is read back from a single edge, so it has to
    // reach the body's parts.
    GEI_GetEntityColor(KernelRef{solid.Body, KernelKind::Edge, 1}, &other);
    RGB8 back;
    other.GetEffectivePen(&back);
    EXPECT_EQ(back.green, 200);
    SolidClass plain;
    GEI_SetEntity(&plain, NewBlock(0, 0, 0, 1, 1, 1), 0);
    // The receiving entity still has the green pen from the step above, so black proves that a
    // missing colour overwrites the pen instead of leaving it alone.
    GEI_GetEntityColor(KernelRef::Of(plain.Body), &other);
    other.GetEffectivePen(&back);
    EXPECT_EQ(back.red, 0);
    EXPECT_EQ(back.green, 0);

    // Highlighting draws the face's four edges in the highlight colour, then goes back to the
    // first named colour.
    TestDraw_Clear();
    EXPECT_EQ(GEI_HighlightSubEntity(3, &solid, 1), 1);
    int polylines = 0;
    for (const zdtest::DrawEvent& e : TestDraw_Events())
        polylines += e.kind == zdtest::DrawEventKind::Polyline;
    EXPECT_EQ(polylines, 4);
    // Six events are one colour change, four edges and one change back. This must be an ASSERT,
    // because front() and back() on an empty list would be undefined.
    ASSERT_EQ(TestDraw_Events().size(), 6u);
    EXPECT_EQ(TestDraw_Events().front().kind, zdtest::DrawEventKind::Color);
    EXPECT_TRUE(TestDraw_Events().front().color.Equals(
        PREFS_GetSelectGroup()->GetSelectColor()));
    EXPECT_EQ(TestDraw_Events().back().kind, zdtest::DrawEventKind::StdColor);
    EXPECT_EQ(TestDraw_Events().back().value, 0);
    EXPECT_EQ(GEI_HighlightSubEntity(999, &solid, 1), 0);
    TestDraw_Clear();
    // The return value is 0 although the body is drawn: twelve events, one for each edge, with no
    // colour changes among them.
    EXPECT_EQ(GEI_DrawEntityBody(&solid), 0);
    EXPECT_EQ(TestDraw_Events().size(), 12u);

    // Distance between two lines (curves get their kernel edges on demand).
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass b(Pt3D(0, 1, 1), Pt3D(1, 1, 1));
    Pt3D pa, pb;
    double d = 0;
    ASSERT_EQ(GEI_Distance(&a, &b, &pa, &pb, &d), 1);
    // The lines are parallel and lie 1 apart in both y and z, so the distance is the square root
    // of 1 + 1.
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-9);
    EXPECT_EQ(GEI_Distance(&a, &empty, &pa, &pb, &d), 0);
}

TEST_F(GeiTest, EdgeToCurveAndEdgeServices) {
    SolidClass solid;
    BodyData* cyl = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1, 1, &cyl).ok());
    GEI_SetEntity(&solid, cyl, 0);
    // These are positions within the body, counted from 1, not entity ids. The id calls further
    // down need GEI_GetEntityId to translate them.
    int32_t circle = -1, seam = -1;
    for (int32_t i = 1; i <= KernelCount(cyl, KernelKind::Edge); ++i) {
        const int16_t t = KernelCurveType(KernelRef{cyl, KernelKind::Edge, i});
        if (t == KCURVE_ELLIPSE && circle < 0)
            circle = i;
        if (t == KCURVE_STRAIGHT)
            seam = i;
    }
    ASSERT_GT(circle, 0);
    ASSERT_GT(seam, 0);
    EntData* made = nullptr;
    ASSERT_EQ(GEI_EdgeToCurve(KernelRef{cyl, KernelKind::Edge, seam}, nullptr, 3, 3, &made), 1);
    // The unique_ptr takes ownership at once, because made is reused for the circle below and
    // would otherwise lose the line.
    std::unique_ptr<EntData> line(made);
    EXPECT_EQ(made->IsType(0), QEN_LINE);
    EXPECT_EQ(static_cast<CurveClass*>(made)->GetEdgeId(),
              GEI_GetEntityId(KernelRef{cyl, KernelKind::Edge, seam}));
    EXPECT_EQ(made->Header.displayQuality, 3);
    ASSERT_EQ(GEI_EdgeToCurve(KernelRef{cyl, KernelKind::Edge, circle}, nullptr, 3, 2, &made), 1);
    std::unique_ptr<EntData> arc(made);
    EXPECT_EQ(made->IsType(0), QEN_CIRCLE);
    const KernelRef edge = GEI_GetEdge(made);
    Pt3D centre, major, normal;
    double ratio = 0, start = 0, end = 0;
    ASSERT_EQ(GEI_GetEllipseParams(edge, nullptr, &centre, &major, &normal, &ratio, &start, &end), 1);
    EXPECT_NEAR(major.Length(), 1.0, 1e-9);
    // A circle is handled as an ellipse whose axis ratio is 1 and whose major axis has the radius
    // as its length.
    EXPECT_EQ(ratio, 1.0);

    const int32_t circleId = GEI_GetEntityId(KernelRef{cyl, KernelKind::Edge, circle});
    ASSERT_EQ(GEI_EdgeEllipseParams(&solid, circleId, &centre, &major, &normal, &ratio, &start, &end), 1);
    int16_t type = 0;
    Pt3D s, e, ts, te;
    double length = 0;
    int32_t count = 0;
    ASSERT_EQ(GEI_GetEdgeInfo(&solid, circleId, &type, &s, &e, &ts, &te, &length, &count), 1);
    EXPECT_EQ(type, KCURVE_ELLIPSE);
    EXPECT_NEAR(length, 2 * 3.14159265358979, 1e-6);
    // The count is that of all edges in the body, not something about the edge asked for.
    EXPECT_EQ(count, KernelCount(cyl, KernelKind::Edge));
    // The description just read must lead back to the same edge. Type and length both have to
    // agree: 0.01 more length or a straight type finds nothing, and 0 is free to mean that because
    // ids start at 1.
    EXPECT_EQ(GEI_MatchEdge(&solid, type, s, e, ts, te, length), circleId);
    EXPECT_EQ(GEI_MatchEdge(&solid, type, s, e, ts, te, length + 0.01), 0);
    EXPECT_EQ(GEI_MatchEdge(&solid, KCURVE_STRAIGHT, s, e, ts, te, length), 0);
    int32_t f1 = 0, f2 = 0;
    ASSERT_EQ(GEI_GetEdgeFaceIds(&solid, circleId, &f1, &f2), 1);
    // The circle borders the round wall and one end cap, so both sides have a face. An id the body
    // does not contain answers 0.
    EXPECT_NE(f1, -1);
    EXPECT_NE(f2, -1);
    EXPECT_EQ(GEI_GetEdgeFaceIds(&solid, 4242, &f1, &f2), 0);
}
