// Editing a solid as an entity: transforms that keep body, facets and display curves in step
// (in place when they can follow exactly, else a rebuild), grip moves, mirrors that keep the
// frame right-handed, undo snapshots, copies, clones and detaching from a feature chain.
#include "model/model_test_support.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/ini_log_capture.h"
#include "curves/curve_kernel.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "solids/solid_edit.h"

namespace {

// Besides its numbers the matrix carries a type and an origin. For a translation the origin field
// holds the offset itself, while the scale and mirror helpers below put the default point there.
Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(Pt3D(x, y, z));
    return m;
}

// Turns about the axis through "at", with the angle in degrees. Unlike the other helpers it sets
// no type or origin itself and relies on what MakeAxisRotation fills in.
Matrix3D Rotation(const Pt3D& at, const Pt3D& axis, double degrees) {
    Matrix3D m;
    MakeAxisRotation(&at, axis, degrees, &m);
    return m;
}

// Scales about the world origin, so a solid away from it moves as well as grows: a corner at x = 5
// goes to x = 10 with s = 2.
Matrix3D UniformScale(double s) {
    Matrix3D m;
    m.ScaleUniform(s);
    m.SetType(MATRIX_SCALE);
    m.SetOrigin(Pt3D());
    return m;
}

// Reflects in the plane through the world origin with the given normal. The normal is also stored
// as the matrix's X axis, next to the mirror type.
Matrix3D Mirror(const Pt3D& normal) {
    Matrix3D m;
    MakeMirror(normal, &m);
    m.SetType(MATRIX_MIRROR);
    m.SetXAxis(normal);
    m.SetOrigin(Pt3D());
    return m;
}

// The query's return value is not looked at. The result starts at 0, so an entity for which no
// volume is written gives 0 and not an undefined number.
double Volume(EntData* e) {
    double v = 0.0;
    GEI_IsClosedEntity(e, &v);
    return v;
}

// The box starts inside out, with min far above max. A box that is only widened from there comes
// out right, and one left untouched fails the comparisons instead of looking like a point at the
// origin.
void BodyBox(EntData* e, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    GEI_GetBoundingBox(e, 0, lo, hi);
}

// The facet vertices' box.
void FacetBox(const SolidClass& s, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    // A solid without a face list skips the loop and leaves the box inside out.
    for (int32_t i = 0; s.FaceList && i < s.FaceList->GetFaceCount(); ++i) {
        const DPt3D* v = s.FaceList->GetVerticesAt(i);
        for (int32_t k = 0; k < s.FaceList->GetVertexCountAt(i); ++k) {
            // Coordinates are converted to double because std::min and std::max need both
            // arguments to be of one type.
            lo->Set(std::min(lo->x, double(v[k].x)), std::min(lo->y, double(v[k].y)),
                    std::min(lo->z, double(v[k].z)));
            hi->Set(std::max(hi->x, double(v[k].x)), std::max(hi->y, double(v[k].y)),
                    std::max(hi->z, double(v[k].z)));
        }
    }
}

// Compares coordinate by coordinate, so a failure shows which axis is off and "what" tells which
// check it was.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Puts the solids of the tests into the document's entity list, where links and undo commands can
// work on them. The tests don't delete solids added this way.
class SolidEditTest : public GeiTest {
protected:
    // Builds a solid of class T from its constructor arguments and returns the typed pointer, so
    // that a test can go on using members of T without a cast.
    template <class T, class... A>
    T* Add(A&&... args) {
        auto* s = new T(std::forward<A>(args)...);
        DocEntities()->Add(s);
        return s;
    }
    // Makes a solid from a finished kernel body instead of from dimensions. The kind is set before
    // the body goes in, and release() gives the body up to the solid, so the smart pointer no
    // longer frees it.
    SolidClass* AddBody(uint8_t kind, BodyPtr body) {
        auto* s = new SolidClass();
        s->SetKind(kind);
        GEI_SetEntity(s, body.release(), 1);
        s->SyncFaceLists(false);
        DocEntities()->Add(s);
        return s;
    }
    // Gives the solid both kinds of display data, so a later transform has something to carry
    // along. A failed ASSERT in here only leaves this helper; the calling test runs on.
    static void FacetAndCurves(SolidClass* s) {
        s->Facet();
        ASSERT_GT(s->FaceList->GetFaceCount(), 0);
        // Curves are made only if faceting left none, otherwise each edge could end up in the list
        // twice.
        if (s->EdgeCurves.GetCount() == 0)
            GEI_BodyEdgesToCurves(s->Body, 0, 2, 0, nullptr, &s->EdgeCurves);
        ASSERT_GT(s->EdgeCurves.GetCount(), 0);
    }
};

} // namespace

TEST_F(SolidEditTest, TranslatingAFeatureMovesBodyFacetsAndCurvesWithoutARebuild) {
    SolidClass* solid = AddBody(SOLID_KIND_SUBTRACT, Block(0, 0, 0, 2, 3, 4));
    FacetAndCurves(solid);
    auto* child = new SolidClass();
    child->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(child);
    LinkMgr::AddLink(solid, child, LINK_SOLID_SPLIT, 0, 1);
    // Cleared after the link is added, so that the dirty mark found at the end of the test comes
    // from moving the parent and not from linking.
    child->SetDirty(0);
    const void* firstCurve = solid->EdgeCurves.GetItem(0);
    const int32_t faces = solid->FaceList->GetFaceCount();

    const Matrix3D m = Translation(10, 0, 0);
    // The block spans x from 0 to 2, so a move by 10 must put body, facets and curves all between
    // 10 and 12.
    ASSERT_EQ(solid->Transform(XFORM_ALL_POINTS, &m), 1);

    // Kept, not rebuilt: the same curve objects, the same faces, moved.
    EXPECT_EQ(solid->EdgeCurves.GetItem(0), firstCurve);
    EXPECT_EQ(solid->FaceList->GetFaceCount(), faces);
    EXPECT_EQ(solid->FacetsStale, 0);
    Pt3D lo, hi;
    BodyBox(solid, &lo, &hi);
    ExpectNear(lo, Pt3D(10, 0, 0), 1e-6, "body min");
    FacetBox(*solid, &lo, &hi);
    ExpectNear(lo, Pt3D(10, 0, 0), 1e-5, "facet min");
    ExpectNear(hi, Pt3D(12, 3, 4), 1e-5, "facet max");
    // Only x is followed here: the Set calls below write 0 into y and z, so those two hold no
    // extent.
    Pt3D cmin(1e12, 1e12, 1e12), cmax(-1e12, -1e12, -1e12);
    for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i) {
        auto* c = static_cast<EntData*>(solid->EdgeCurves.GetItem(i));
        for (int32_t k = 0; k < c->NumDefPts; ++k) {
            cmin.Set(std::min(cmin.x, c->Pts[k].x), 0, 0);
            cmax.Set(std::max(cmax.x, c->Pts[k].x), 0, 0);
        }
    }
    EXPECT_NEAR(cmin.x, 10, 1e-6);
    EXPECT_NEAR(cmax.x, 12, 1e-6);
    EXPECT_TRUE(child->IsDirty(255));
}

// Each matrix the body can follow exactly: the body the adapter moved, the facets moved in
// place and the body rebuilt from the moved definition all agree.
TEST_F(SolidEditTest, FollowedTransformsAgreeWithARebuildOfTheMovedDefinition) {
    // Pairs a matrix with a name that is added to each failure message, since all cases run
    // through the same checks.
    struct Case {
        const char* name;
        Matrix3D matrix;
    };
    const Case cases[] = {
        {"translation", Translation(1, -2, 3)},
        {"rotation", Rotation(Pt3D(1, 2, 0), Pt3D(0.3, 0.4, 1), 37)},
        {"uniform scale", UniformScale(2.5)},
    };
    for (const Case& c : cases) {
        auto* block = Add<BlockClass>(Pt3D(1, 1, 1), 2.0, 3.0, 4.0);
        ASSERT_TRUE(block->Body) << c.name;
        // Facets must exist before the transform, or there would be nothing to move in place and
        // the check for stale facets would show little.
        block->Facet();
        ASSERT_EQ(block->Transform(XFORM_ALL_POINTS, &c.matrix), 1) << c.name;
        EXPECT_EQ(block->FacetsStale, 0) << c.name << ": facets followed";
        Pt3D bodyLo, bodyHi, facetLo, facetHi;
        BodyBox(block, &bodyLo, &bodyHi);
        FacetBox(*block, &facetLo, &facetHi);
        // The independent answer to compare with: a new solid takes over the moved definition
        // through CopyFrom and gets its own body from it. Its kind is set beforehand because
        // CopyFrom keeps the target's kind.
        auto* rebuilt = new SolidClass();
        DocEntities()->Add(rebuilt);
        rebuilt->SetKind(120);
        ASSERT_EQ(rebuilt->CopyFrom(block), 1) << c.name;
        Pt3D lo, hi;
        BodyBox(rebuilt, &lo, &hi);
        // Body corners must agree within 1e-6; the facet corners below are allowed 1e-4.
        ExpectNear(bodyLo, lo, 1e-6, c.name);
        ExpectNear(bodyHi, hi, 1e-6, c.name);
        ExpectNear(facetLo, lo, 1e-4, c.name);
        ExpectNear(facetHi, hi, 1e-4, c.name);
        EXPECT_NEAR(Volume(block), Volume(rebuilt), 1e-6) << c.name;
    }
}

TEST_F(SolidEditTest, MirrorAndNonUniformScaleRebuild) {
    auto* block = Add<BlockClass>(Pt3D(1, 0, 0), 2.0, 3.0, 4.0);
    block->Facet();
    Pt3D lo0, hi0;
    BodyBox(block, &lo0, &hi0);
    // The normal is X, so the mirror plane is x = 0.
    const Matrix3D mirror = Mirror(Pt3D(1, 0, 0));
    ASSERT_EQ(block->Transform(XFORM_ALL_POINTS, &mirror), 1);
    // The frame stays right-handed; the rebuilt block lies on the other side.
    const Pt3D n = Cross(block->XAxis, block->YAxis);
    // Mirroring only the X axis would turn it to (-1, 0, 0) and make its cross product with Y
    // point to -Z. Getting +1 shows that the frame was turned back to a right-handed one.
    EXPECT_NEAR(n.z, 1.0, 1e-9);
    EXPECT_GT(Dot(n, Pt3D(0, 0, 1)), 0.0);
    Pt3D lo, hi;
    BodyBox(block, &lo, &hi);
    // Mirroring in x = 0 swaps the ends of the range as well as their signs: a span from 1 to 3
    // becomes -3 to -1. The new maximum is therefore compared with the old minimum, and the other
    // way round.
    EXPECT_NEAR(hi.x, -lo0.x, 1e-6);
    EXPECT_NEAR(lo.x, -hi0.x, 1e-6);
    // A mirror keeps the size, so the volume is still 2 * 3 * 4 = 24, and it must not come out
    // negative.
    EXPECT_NEAR(Volume(block), 24.0, 1e-6);

    auto* sphere = Add<SphereClass>(Pt3D(0, 0, 0), 1.0);
    sphere->Facet();
    const Matrix3D twice = UniformScale(2.0);
    // A uniform scale leaves a sphere a sphere, so the radius in Dim[0] doubles from 1 to 2 and
    // the facets can be scaled with it.
    ASSERT_EQ(sphere->Transform(XFORM_ALL_POINTS, &twice), 1);
    EXPECT_DOUBLE_EQ(sphere->Dim[0], 2.0);
    EXPECT_EQ(sphere->FacetsStale, 0) << "scaled in place";
    FacetBox(*sphere, &lo, &hi);
    // The tolerance is wide because facet vertices are only samples of the sphere, and none has to
    // lie exactly at its extreme x.
    EXPECT_NEAR(hi.x, 2.0, 1e-2);

    Matrix3D stretch;
    stretch.Scale(2, 1, 1);
    stretch.SetType(MATRIX_SCALE);
    stretch.SetOrigin(Pt3D());
    // Stretching along x alone would turn the facets into an ellipsoid, while the definition is
    // still a sphere with one radius. The facets can't follow, so they are left stale, and the
    // radius goes from 2 to 4.
    ASSERT_EQ(sphere->Transform(XFORM_ALL_POINTS, &stretch), 1);
    EXPECT_EQ(sphere->FacetsStale, 1) << "rebuilt: facets stale";
    EXPECT_DOUBLE_EQ(sphere->Dim[0], 4.0);
}

// Takes the line from Pts[1] to Pts[2] as the path on which grip 2 may slide, then tries a move
// across it, one along it, and one with a face selected too.
TEST_F(SolidEditTest, GripMovesAlongTheBlockLineAndFaceSubSelectionMovesAll) {
    const Pt3D X(1, 0, 0), Y(0, 1, 0);
    auto* block = Add<BlockClass>(Pt3D(), Pt3D(2, 0, 0), 3.0, X, Y);
    ASSERT_EQ(block->GetKind(), 122);
    ASSERT_GE(block->NumDefPts, 3);
    // Copied by value, since the transforms below change the solid's own points.
    const Pt3D p1 = block->Pts[1], p2 = block->Pts[2];
    const Pt3D along(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    const int32_t grip = 2;
    // Selects definition point 2 alone; with XFORM_REFS_ONLY the transform is meant for the
    // selected items and not for every point.
    block->SetRefs(1, &grip, 1);

    Matrix3D sideways = Translation(0, 0, 0);
    sideways.Translate(along.y == 0 && along.z == 0 ? 0 : 0.001, along.y == 0 ? 0.001 : 0, 0);
    // Sideways by 0.001: refused.
    Pt3D perp = Cross(along, Pt3D(0, 0, 1));
    // If the line runs along Z, its cross product with Z vanishes and can't be normalised, so X is
    // used instead. The result is at right angles to the line in both cases.
    if (perp.Length() < 1e-9)
        perp = Cross(along, Pt3D(1, 0, 0));
    perp.Normalize();
    // "perp" has length 1 by now, so the grip is asked to move sideways by exactly 0.001, far
    // above the 1e-12 allowed in the check.
    Matrix3D off = Translation(perp.x * 0.001, perp.y * 0.001, perp.z * 0.001);
    block->Transform(XFORM_REFS_ONLY, &off);
    ExpectNear(block->Pts[2], p2, 1e-12, "sideways grip stays");
    // Along the line: accepted.
    Matrix3D on = Translation(along.x * 0.5, along.y * 0.5, along.z * 0.5);
    // The move is half of the line's length, so the accepted grip ends at p2 + along / 2, and the
    // line becomes 1.5 times as long.
    block->Transform(XFORM_REFS_ONLY, &on);
    ExpectNear(block->Pts[2], Pt3D(p2.x + along.x * 0.5, p2.y + along.y * 0.5, p2.z + along.z * 0.5),
               1e-12, "grip along the line");

    // A face id in the sub-selection: the whole solid moves.
    const Pt3D before0 = block->Pts[0];
    const int32_t items[2] = {2, 7};
    block->SetRefs(2, items, 1);
    // The role turns the second item, 7, from a point index into a face id. It has to be set after
    // SetRefs, which fills the array that is written to here.
    block->Refs[1].role = 6;
    Matrix3D move = Translation(0, 0, 5);
    block->Transform(XFORM_REFS_ONLY, &move);
    // Point 0 was not selected, so its move by 5 shows that the transform reached the whole solid.
    ExpectNear(block->Pts[0], Pt3D(before0.x, before0.y, before0.z + 5), 1e-12, "whole solid");
}

// Sets a solid that has only its body beside one that can be rebuilt from its dimensions. Both are
// recorded in one command, scaled, undone and redone.
TEST_F(SolidEditTest, UndoSnapshotRestoresABodyOnlyForPlainBodies) {
    SolidClass* body = AddBody(SOLID_KIND_BODY, Block(0, 0, 0, 1, 1, 1));
    auto* block = Add<BlockClass>(Pt3D(), 1.0, 1.0, 1.0);
    ASSERT_TRUE(DocUndo()->InitList("scale", 1));
    // Recorded inside the open command and before the transform, because the snapshot has to hold
    // the old state.
    ASSERT_EQ(body->UndoAction(UNDO_MISC_DATA, 0), 1);
    ASSERT_EQ(block->UndoAction(UNDO_MISC_DATA, 0), 1);
    const Matrix3D twice = UniformScale(2.0);
    body->Transform(XFORM_ALL_POINTS, &twice);
    block->Transform(XFORM_ALL_POINTS, &twice);
    DocUndo()->CloseList();
    // Twice the size in three directions gives 2 * 2 * 2 = 8 times the unit volume.
    EXPECT_NEAR(Volume(body), 8.0, 1e-6);
    EXPECT_DOUBLE_EQ(block->Dim[0], 2.0);

    DocUndo()->PerformUndo(0);
    EXPECT_NEAR(Volume(body), 1.0, 1e-6) << "the old body is back";
    // The block's record held no body: its restored definition is rebuilt (here by the
    // restore of its points, which follows).
    EXPECT_DOUBLE_EQ(block->Dim[0], 1.0);
    EXPECT_NEAR(Volume(block), 1.0, 1e-6);

    // Redo must bring back the scaled body, so undoing can't simply have thrown it away.
    DocUndo()->PerformRedo();
    EXPECT_NEAR(Volume(body), 8.0, 1e-6);
    EXPECT_DOUBLE_EQ(block->Dim[0], 2.0);
}

TEST_F(SolidEditTest, SnapshotsAreOnePerRecordingAndFreedOnce) {
    // Two recordings before either is used: each keeps its own state.
    SolidClass* body = AddBody(SOLID_KIND_BODY, Block(0, 0, 0, 1, 1, 1));
    ASSERT_TRUE(DocUndo()->InitList("one", 1));
    body->UndoAction(UNDO_MISC_DATA, 0);
    const Matrix3D twice = UniformScale(2.0);
    // Each command doubles the size, so the volume goes 1, 8, 64. The two undos must pass through
    // 8 on the way back to 1; a snapshot shared by both commands would skip that step.
    body->Transform(XFORM_ALL_POINTS, &twice);
    DocUndo()->CloseList();
    ASSERT_TRUE(DocUndo()->InitList("two", 1));
    body->UndoAction(UNDO_MISC_DATA, 0);
    body->Transform(XFORM_ALL_POINTS, &twice);
    DocUndo()->CloseList();
    EXPECT_NEAR(Volume(body), 64.0, 1e-6);
    DocUndo()->PerformUndo(0);
    EXPECT_NEAR(Volume(body), 8.0, 1e-6);
    DocUndo()->PerformUndo(0);
    EXPECT_NEAR(Volume(body), 1.0, 1e-6);
    // Dropping the history frees the records that were not used (checked under ASan).
    DocUndo()->ClearAll();

    // Without an open command nothing is recorded and nothing is kept.
    EXPECT_EQ(body->UndoAction(UNDO_MISC_DATA, 0), 0);
    // Out-of-range kinds are reported and record nothing.
    ASSERT_TRUE(DocUndo()->InitList("bad", 1));
    // Capturing starts here, so the two records counted below belong to the two refused calls.
    zdtest::LogCapture log;
    // Both ends of the range are excluded: 16 is refused as too high and 0 as too low.
    EXPECT_EQ(body->UndoAction(16, 0), 0);
    EXPECT_EQ(body->UndoAction(0, 0), 0);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_NE(log.records[0].text.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
    // The refused calls left nothing in the command, and closing an empty one answers 0.
    EXPECT_EQ(DocUndo()->CloseList(), 0) << "the command stayed empty";
}

TEST_F(SolidEditTest, CopyFromKeepsIdAndKindAndCloneFlattensFeatures) {
    auto* block = Add<BlockClass>(Pt3D(), 2.0, 3.0, 4.0);
    auto* target = new SolidClass();
    DocEntities()->Add(target);
    target->SetKind(121);
    // Noted before the copy, because the target has to keep its own id while it takes over the
    // dimensions.
    const int32_t id = target->GetId();
    target->CopyFrom(block);
    EXPECT_EQ(target->GetId(), id);
    EXPECT_EQ(target->GetKind(), 121);
    EXPECT_DOUBLE_EQ(target->Dim[1], block->Dim[1]);
    // A null source is refused with 0.
    EXPECT_EQ(target->CopyFrom(nullptr), 0);

    // A solid of a feature kind with facets already built. Its clone must become a plain body that
    // stands on its own, with facets that are up to date.
    SolidClass* feature = AddBody(175, Block(0, 0, 0, 1, 2, 3));
    feature->Facet();
    const Matrix3D m = Translation(5, 0, 0);
    // The clone is not put into the document here, so the test owns it and the smart pointer
    // deletes it.
    std::unique_ptr<EntData> clone(feature->CloneTransformed(&m));
    auto* copy = dynamic_cast<SolidClass*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), SOLID_KIND_BODY);
    EXPECT_NE(copy->GetId(), feature->GetId());
    EXPECT_EQ(copy->FacetsStale, 0);
    Pt3D lo, hi;
    BodyBox(copy, &lo, &hi);
    ExpectNear(lo, Pt3D(5, 0, 0), 1e-6, "moved body");
    FacetBox(*copy, &lo, &hi);
    ExpectNear(lo, Pt3D(5, 0, 0), 1e-5, "moved facets");
    // The clone was moved by 5, and the source must still start at x = 0. If both shared one body,
    // the source would have moved too.
    BodyBox(feature, &lo, &hi);
    ExpectNear(lo, Pt3D(0, 0, 0), 1e-6, "source unchanged");

    // A scaled clone of a primitive is rebuilt at the scaled size.
    const Matrix3D twice = UniformScale(2.0);
    std::unique_ptr<EntData> big(block->CloneTransformed(&twice));
    auto* bigBlock = dynamic_cast<SolidClass*>(big.get());
    ASSERT_NE(bigBlock, nullptr);
    EXPECT_DOUBLE_EQ(bigBlock->Dim[0], 4.0);
    // Each side doubles, so the volume is 8 times the block's 2 * 3 * 4 = 24, which is 192.
    EXPECT_NEAR(Volume(bigBlock), 8 * 24.0, 1e-6);
}

TEST_F(SolidEditTest, CopyFromToCopiesTheWholeDefinitionAndRefusesMissingPoints) {
    auto* block = Add<BlockClass>(Pt3D(1, 2, 3), 2.0, 3.0, 4.0);
    block->SetText1("note");
    block->SetAttrIndex(3);
    block->Facet();
    SolidClass* copy = nullptr;
    ASSERT_EQ(Solid_CopyFromTo(block, &copy), 1);
    // The copy comes back through the pointer and belongs to the caller. It is wrapped at once, so
    // it is freed even if a later ASSERT ends the test.
    std::unique_ptr<SolidClass> owned(copy);
    EXPECT_EQ(copy->GetKind(), block->GetKind());
    EXPECT_NE(copy->GetId(), block->GetId());
    EXPECT_STREQ(copy->Text1, "note");
    // Equal text at a different address: the copy holds its own string, so changing or freeing one
    // solid's text doesn't touch the other's. The body is checked the same way below.
    EXPECT_NE(copy->Text1, block->Text1);
    EXPECT_EQ(copy->GetAttrIndex(), 3);
    EXPECT_EQ(copy->FaceIds.GetCount(), block->FaceIds.GetCount());
    EXPECT_EQ(copy->FaceList->GetFaceCount(), block->FaceList->GetFaceCount());
    EXPECT_NEAR(Volume(copy), 24.0, 1e-6);
    EXPECT_NE(copy->Body, block->Body);

    // Points counted but not held: nothing handed out, nothing left allocated.
    SolidClass broken;
    broken.NumDefPts = 3;
    // Starts as a non-null value that is never followed, so finding null afterwards proves that
    // the function wrote it on failure.
    SolidClass* none = reinterpret_cast<SolidClass*>(0x1);
    EXPECT_EQ(Solid_CopyFromTo(&broken, &none), 0);
    EXPECT_EQ(none, nullptr);
    // The count is set back to match the missing points before "broken" is destroyed at the end of
    // the test.
    broken.NumDefPts = 0;
    zdtest::LogCapture log;
    EXPECT_EQ(Solid_CopyFromTo(nullptr, &none), 0);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_NE(log.records[0].text.find("fromSolid && toSolid"), std::string::npos);
}

TEST_F(SolidEditTest, PenRecordReachesTheDisplayCurves) {
    SolidClass* solid = AddBody(SOLID_KIND_BODY, Block(0, 0, 0, 1, 1, 1));
    FacetAndCurves(solid);
    RGB8 red; red.red = 255;
    // Set after the curves were built, so the colour has to be carried to curves that already
    // exist.
    solid->SetPenRecord(&red);
    for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i) {
        auto* c = static_cast<EntData*>(solid->EdgeCurves.GetItem(i));
        RGB8 pen;
        c->GetEffectivePen(&pen);
        EXPECT_EQ(pen.red, 255);
        EXPECT_EQ(pen.green, 0);
    }
}

// Random moves, rotations, uniform scales, mirrors and grip moves of primitives, each its own
// undo command; undoing all gives the start back and redoing all the end.
TEST_F(SolidEditTest, RandomEditsUndoAndRedoToTheSameDefinitionsAndVolumes) {
    const Pt3D X(1, 0, 0), Y(0, 1, 0);
    // Covers three ways of being defined: a point with three sizes, a centre with a radius, and a
    // block with a line that can be gripped.
    std::vector<SolidClass*> solids = {
        Add<BlockClass>(Pt3D(), 2.0, 3.0, 4.0),
        Add<SphereClass>(Pt3D(5, 0, 0), 1.5),
        Add<BlockClass>(Pt3D(0, 5, 0), Pt3D(2, 5, 0), 3.0, X, Y),
    };
    // What undo and redo have to bring back: the points, the frame and the dimensions, plus the
    // volume as a check that the body fits them.
    struct State {
        std::vector<Pt3D> pts;
        Pt3D x, y;
        double dim[7];
        double volume;
    };
    const auto capture = [&] {
        std::vector<State> out;
        for (SolidClass* s : solids) {
            State st;
            st.pts.assign(s->Pts, s->Pts + s->NumDefPts);
            st.x = s->XAxis;
            st.y = s->YAxis;
            // Copies as many bytes as st.dim holds, so its length must not exceed that of the
            // solid's Dim.
            std::memcpy(st.dim, s->Dim, sizeof st.dim);
            st.volume = Volume(s);
            out.push_back(st);
        }
        return out;
    };
    // Brings the bodies of changed solids up to date. It has to run before capture, because the
    // volume is measured on the body and would otherwise belong to an older definition.
    const auto rebuildChanged = [&] {
        for (SolidClass* s : solids)
            if (s->IsDirty(255))
                s->Regenerate();
    };
    const auto expectSame = [&](const std::vector<State>& a, const std::vector<State>& b,
                                const char* what) {
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].pts.size(), b[i].pts.size()) << what;
            for (size_t k = 0; k < a[i].pts.size(); ++k)
                ExpectNear(a[i].pts[k], b[i].pts[k], 1e-9, what);
            ExpectNear(a[i].x, b[i].x, 1e-9, what);
            ExpectNear(a[i].y, b[i].y, 1e-9, what);
            for (int d = 0; d < 7; ++d)
                EXPECT_NEAR(a[i].dim[d], b[i].dim[d], 1e-9) << what;
            // The allowance grows with the volume but doesn't drop below 1e-9: for a volume of
            // 1000 it is 1e-6, for 0.5 it stays 1e-9.
            EXPECT_NEAR(a[i].volume, b[i].volume, 1e-9 * std::max(1.0, a[i].volume)) << what;
        }
    };
    const std::vector<State> start = capture();
    // The fixed seed repeats the same edits on each run with one standard library. Another library
    // may draw other numbers from the same distributions.
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> coord(-3, 3);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(solids.size()) - 1);
    std::uniform_int_distribution<int> op(0, 4);
    const int steps = 200;
    for (int step = 0; step < steps; ++step) {
        SolidClass* s = solids[static_cast<size_t>(pick(rng))];
        ASSERT_TRUE(DocUndo()->InitList("edit", 1));
        // The snapshot is taken before the edit is chosen, so even a refused grip move leaves a
        // command to undo. The 200 undos below thus match the 200 steps.
        s->UndoAction(UNDO_MISC_DATA, 0);
        Matrix3D m;
        int16_t mode = XFORM_ALL_POINTS;
        // Clears the grip selection, so that a full transform doesn't start with the selection of
        // an earlier step.
        s->SetRefs(0, nullptr, 1);
        switch (op(rng)) {
        case 0: m = Translation(coord(rng), coord(rng), coord(rng)); break;
        // The axis has z = 1, so it can't have zero length, whatever x and y are drawn. The angle
        // lies between -90 and 90 degrees.
        case 1: m = Rotation(Pt3D(coord(rng), coord(rng), 0), Pt3D(coord(rng), coord(rng), 1), coord(rng) * 30); break;
        // The two factors cancel out, 1.25 * 0.8 = 1, which keeps the sizes from running off in
        // one direction over many steps.
        case 2: m = UniformScale(step % 2 ? 1.25 : 0.8); break;
        case 3: m = Mirror(step % 2 ? Pt3D(1, 0, 0) : Pt3D(0, 0, 1)); break;
        default: {
            const int32_t grip = 2;
            s->SetRefs(1, &grip, 1);
            // A small move along world X, at most 0.3. After earlier rotations it may lie across
            // the solid's line, so moves that are accepted and moves that are refused can both
            // occur.
            m = Translation(coord(rng) * 0.1, 0, 0);
            mode = XFORM_REFS_ONLY;
            break;
        }
        }
        s->Transform(mode, &m);
        s->SetRefs(0, nullptr, 1);
        DocUndo()->CloseList();
        rebuildChanged();
    }
    const std::vector<State> end = capture();
    for (int step = 0; step < steps; ++step)
        DocUndo()->PerformUndo(0);
    // Solids still marked dirty by the undos are rebuilt before their volumes are compared.
    rebuildChanged();
    expectSame(start, capture(), "after undo");
    for (int step = 0; step < steps; ++step)
        DocUndo()->PerformRedo();
    rebuildChanged();
    expectSame(end, capture(), "after redo");
}
