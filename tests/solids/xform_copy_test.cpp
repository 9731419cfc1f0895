// Transformed copies: which entities a move needs to copy, the stored transform composed and
// rebuilt from its whole matrix, a link without its block, copies of copies, group members, and
// what the flattening between commands leaves of a copy.
#include "model/model_test_support.h"

#include <cmath>
#include <vector>

#include "base/memory.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/features/boolean_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "solids/features/xform_copy.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace {

// The kind code and the origin are set next to the matrix elements because the tests read both
// back from a stored transform, for instance as MATRIX_TRANSLATION and as the origin (3, 0, 0).
Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(Pt3D(x, y, z));
    return m;
}

Matrix3D Rotation(const Pt3D& at, const Pt3D& axis, double degrees) {
    Matrix3D m;
    MakeAxisRotation(&at, axis, degrees, &m);
    return m;
}

// Both corners are reset to an inside-out box before the query, so a caller that reuses lo and hi
// for a second entity cannot compare against the corners of the first.
void BodyBox(EntData* e, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    GEI_GetBoundingBox(e, 0, lo, hi);
}

// The tolerance holds per coordinate, not for the distance, and a miss on one axis still lets the
// other two be reported.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Room for 64 places, cut down to the number reported. The union used below needs 20: seven
// corners left of each box, and six points where the edges of one pierce the faces of the other.
// The count starts at 0, so a query that reports nothing gives an empty list.
std::vector<Pt3D> Vertices(EntData* e) {
    std::vector<Pt3D> out(64);
    int32_t count = 0;
    GEI_GetVertexPositions(e, out.data(), static_cast<int32_t>(out.size()), &count);
    out.resize(static_cast<size_t>(count));
    return out;
}

class XformCopyTest : public GeiTest {
protected:
    // The boolean rebuild is registered before a test body runs, since Union() calls Regenerate
    // and expects it to succeed.
    void SetUp() override {
        GeiTest::SetUp();
        BooleanRegen_EnsureRegistered();
    }
    SolidClass* Box(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    // The union of two boxes (kind 200), rebuilt.
    SolidClass* Union() {
        // The boxes share the unit cube from (1, 1, 1) to (2, 2, 2), so the union is one connected
        // body reaching from (0, 0, 0) to (3, 3, 3).
        SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
        SolidClass* b = Box(Pt3D(1, 1, 1), Pt3D(3, 3, 3));
        auto* sum = new SolidClass();
        sum->SetKind(SOLID_KIND_UNION);
        DocEntities()->Add(sum);
        // The links come before Regenerate: the new solid holds nothing else that names its
        // operands. The operands are marked consumed after the rebuild has succeeded or reported
        // its failure.
        LinkMgr::AddLink(a, sum, LINK_SOLID_UNION, 0, 4);
        LinkMgr::AddLink(b, sum, LINK_SOLID_UNION, 0, 1);
        EXPECT_EQ(sum->Regenerate(), 1);
        a->Header.consumed = b->Header.consumed = 1;
        return sum;
    }
    // A planar surface bounded by a circle, linked to it (kind 36).
    ASurfClass* CircleSurface() {
        auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
        DocEntities()->Add(circle);
        auto* surface = new ASurfClass();
        surface->SetSubType(ASURF_KIND_PROFILE);
        qenList curves;
        curves.Append(circle);
        EXPECT_EQ(BuildSurfaceLoops(&curves, surface, nullptr, false), 1);
        DocEntities()->Add(surface);
        // This link is what gives the surface a parent. Without it the surface would be no
        // different, for the question of copying, from the one without parent in the first test.
        LinkMgr::AddLink(circle, surface, LINK_PROFILE, 0, 1);
        return surface;
    }
    // A transformed copy of the source made for a move, storing the transform.
    static EntData* CopyOf(EntData* source, const Matrix3D& m) {
        // The transform is stored under link flag 4, the one a converted solid gets as well; a
        // surface gets 1. Tests that look at the resulting body call XformCopy_Regenerate
        // themselves.
        EntData* copy = nullptr;
        EXPECT_EQ(XformCopy_Make(source, &copy, &m, 4, 1), 1);
        return copy;
    }
};

}  // namespace

TEST_F(XformCopyTest, WhichEntitiesNeedACopy) {
    SolidClass* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
    DocEntities()->Add(block);
    SolidClass* body = Box(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* feature = Union();
    ASurfClass* free = new ASurfClass();
    free->SetSubType(ASURF_KIND_SPLINE_DATA);
    DocEntities()->Add(free);
    ASurfClass* bounded = CircleSurface();
    EntData* moved = CopyOf(feature, Translation(1, 0, 0));
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);

    const Matrix3D identity;
    const Matrix3D t = Translation(2, 0, 0);
    const Matrix3D r = Rotation(Pt3D(), Pt3D(0, 0, 1), 30);
    struct Case {
        const char* what;
        EntData* entity;
        const Matrix3D* m;
        bool needed;
    };
    // The first three rows put different matrices to the same copy. A translation can be added to
    // the stored one, so no new copy is needed; a rotation cannot be taken that way. The identity
    // does not mean "no move" here: it still asks for a copy wherever the entity is built from
    // others, which is what the remaining rows vary.
    const Case cases[] = {
        {"copy storing a translation, moved by one", moved, &t, false},
        {"copy storing a translation, the identity", moved, &identity, true},
        {"copy storing a translation, a rotation", moved, &r, true},
        {"primitive", block, &identity, false},
        {"plain body", body, &identity, false},
        {"union", feature, &identity, true},
        {"surface without parent", free, &identity, false},
        {"surface with a parent", bounded, &identity, true},
        {"a line", line, &identity, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XformCopy_IsNeeded(c.entity, c.m), c.needed) << c.what;
}

TEST_F(XformCopyTest, TranslationsAddUpAndTheRebuildFollowsTheWholeMatrix) {
    SolidClass* source = Union();
    Pt3D lo0, hi0;
    BodyBox(source, &lo0, &hi0);
    EntData* copy = CopyOf(source, Translation(2, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->IsSubType(255), kXformCopySolidKind);
    // The copy has no definition points of its own; its shape comes from the source and the stored
    // matrix.
    EXPECT_EQ(copy->NumDefPts, 0);
    EXPECT_EQ(XformCopy_GetMatrixKind(copy), MATRIX_TRANSLATION);
    const Matrix3D one = Translation(1, 0, 0);
    // Update composes onto what is stored instead of replacing it: 2 along x, then 1 more, gives
    // the origin (3, 0, 0). The body follows with the Regenerate after it, when the box 0..3 in x
    // becomes 3..6.
    ASSERT_EQ(XformCopy_Update(copy, &one), 1);
    Matrix3D stored;
    ASSERT_TRUE(XformCopy_GetMatrix(copy, &stored));
    ExpectNear(stored.origin, Pt3D(3, 0, 0), 1e-12, "origin");
    ASSERT_EQ(XformCopy_Regenerate(copy), 1);
    Pt3D lo, hi;
    BodyBox(copy, &lo, &hi);
    ExpectNear(lo, lo0 + Pt3D(3, 0, 0), 1e-6, "box min");
    ExpectNear(hi, hi0 + Pt3D(3, 0, 0), 1e-6, "box max");

    // A rotation composed onto the stored translation: the rebuild is the source under S x M,
    // not under the rotation alone.
    const Matrix3D turn = Rotation(Pt3D(1, 0, 0), Pt3D(0, 0, 1), 90);
    ASSERT_EQ(XformCopy_Update(copy, &turn), 1);
    EXPECT_EQ(XformCopy_GetMatrixKind(copy), MATRIX_ROTATION);
    ASSERT_EQ(XformCopy_Regenerate(copy), 1);
    // The expected matrix is built independently of the copy, stored move first. The axis stands
    // at x = 1, so the source corner (0, 0, 0), moved to (3, 0, 0), must end 2 away from the axis;
    // under the rotation alone it would stay 1 away.
    const Matrix3D s = Translation(3, 0, 0);
    const Matrix3D whole = Matrix3DMultiply(&s, &turn);
    std::vector<Pt3D> expected = Vertices(source);
    for (Pt3D& p : expected)
        p = TransformPoint(&p, &whole);
    const std::vector<Pt3D> got = Vertices(copy);
    ASSERT_EQ(got.size(), expected.size());
    // The rebuilt body may list its vertices in another order, so each expected place looks for
    // its nearest vertex. The equal counts checked before this keep extra vertices from going
    // unnoticed.
    for (const Pt3D& p : expected) {
        double best = 1e9;
        for (const Pt3D& q : got)
            best = std::min(best, (p - q).Length());
        EXPECT_LT(best, 1e-9);
    }
}

TEST_F(XformCopyTest, ALinkWithoutItsBlockHoldsNoTransform) {
    SolidClass* source = Union();
    EntData* copy = nullptr;
    const Matrix3D t = Translation(2, 0, 0);
    ASSERT_EQ(XformCopy_Make(source, &copy, &t, 4, 1), 1);
    // A new block cannot be had: the link stands without a transform.
    MemSetFailAfter(0);
    // The result is kept in a variable so that allocation works again before any check runs. The
    // failed store also costs the copy the translation it held before, as the checks below show.
    const bool stored = XformCopy_StoreMatrix(copy, &t);
    MemSetFailAfter(-1);
    EXPECT_FALSE(stored);
    ASSERT_NE(copy, nullptr);
    // Starts as a translation by (9, 9, 9), so the identity found afterwards proves that a failed
    // read still resets the caller's matrix.
    Matrix3D m = Translation(9, 9, 9);
    EXPECT_FALSE(XformCopy_GetMatrix(copy, &m));
    EXPECT_EQ(m.type, MATRIX_IDENTITY);
    EXPECT_EQ(XformCopy_GetMatrixKind(copy), -1);
    // With nothing stored there is nothing to compose onto, so the update reports 0 and does not
    // take t as a first transform.
    EXPECT_EQ(XformCopy_Update(copy, &t), 0);

    // A block shorter than a matrix is never read.
    EntData* parent = nullptr;
    LinkRecord* r = XformCopy_FindRecord(copy, &parent);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(parent, source);
    // The pointer is no longer null but 16 bytes cannot hold the matrix, so readers have to check
    // the length as well as the pointer.
    r->data = static_cast<uint8_t*>(MemAlloc(16));
    r->dataLength = 16;
    EXPECT_FALSE(XformCopy_GetMatrix(copy, &m));
    EXPECT_EQ(XformCopy_Update(copy, &t), 0);
    // Rebuilt as holding none: the source's body where it is.
    ASSERT_EQ(XformCopy_Regenerate(copy), 1);
    Pt3D lo, hi, lo0, hi0;
    BodyBox(copy, &lo, &hi);
    BodyBox(source, &lo0, &hi0);
    ExpectNear(lo, lo0, 1e-9, "unmoved");
}

TEST_F(XformCopyTest, MovingACopyAgainCopiesTheCopy) {
    SolidClass* source = Union();
    source->Header.highlight = 1;
    // One list stays open over both conversions and the transform between them, so a single undo
    // has to take back all of it.
    DocUndo()->InitList("Move", 1);
    const Matrix3D identity;
    EntData* first = nullptr;
    ASSERT_EQ(ConvertSolidEntity(source, &first, &identity, 1, 1, 0), 1);
    ASSERT_NE(first, source);
    // The selection passes from the source to its copy, while the source is marked consumed and
    // stays in the document as the copy's parent.
    EXPECT_EQ(source->Header.consumed, 1);
    EXPECT_EQ(source->Header.highlight, 0);
    EXPECT_EQ(first->Header.highlight, 1);
    LinkRecord* r = XformCopy_FindRecord(first, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->flag, 4);
    const Matrix3D t = Translation(2, 0, 0);
    ASSERT_EQ(first->Transform(XFORM_ALL_POINTS, &t), 1);
    // The transform application asks with the identity: a further copy, of the copy.
    EntData* second = nullptr;
    // The first copy already stores a translation, yet the identity is not absorbed by it, as in
    // the table of the first test. The result is a chain: source, first, second.
    ASSERT_EQ(ConvertSolidEntity(first, &second, &identity, 1, 1, 0), 1);
    EntData* parent = nullptr;
    XformCopy_FindRecord(second, &parent);
    EXPECT_EQ(parent, first);
    EXPECT_EQ(first->Header.consumed, 1);
    DocUndo()->CloseList();

    // Undo takes both copies away and the source back as it was, links included.
    Undo_DoUndo(0);
    EXPECT_EQ(source->Header.consumed, 0);
    EXPECT_EQ(source->Header.highlight, 1);
    EXPECT_EQ(first->Header.deleted, 2);
    EXPECT_EQ(second->Header.deleted, 2);
    EXPECT_EQ(LinkMgr::CountLinked(source, LINK_DIR_TO_CHILD, LINK_COPY), 0);
}

TEST_F(XformCopyTest, ForceCopiesAPrimitiveAndTheModeWordKeepsIt) {
    SolidClass* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
    DocEntities()->Add(block);
    const Matrix3D identity;
    EntData* out = nullptr;
    // When no copy is made the result is 0 and out is the entity itself, so a caller can go on
    // with out in both cases.
    EXPECT_EQ(ConvertSolidEntity(block, &out, &identity, 1, 0, 0), 0);
    EXPECT_EQ(out, block);
    // The last argument forces the copy that a primitive would not need. The 1 before the last two
    // arguments is the mode word, found again in the copy's S1.
    ASSERT_EQ(ConvertSolidEntity(block, &out, &identity, 1, 0, 1), 1);
    ASSERT_NE(out, block);
    EXPECT_EQ(static_cast<SolidClass*>(out)->S1, 1);
    // A selected parent keeps the entity from being copied.
    SolidClass* feature = Union();
    EntData* blank = nullptr;
    LINK_GetPLink(feature->Links, LINK_SOLID_UNION, 1, &blank);
    ASSERT_NE(blank, nullptr);
    // The same kind of union needs a copy in the first test; here the highlight on one operand
    // alone turns the answer to 0.
    blank->Header.highlight = 1;
    EXPECT_EQ(ConvertSolidEntity(feature, &out, &identity, 1, 0, 0), 0);
    EXPECT_EQ(out, feature);
}

TEST_F(XformCopyTest, ASurfaceCopyRebuildsFromItsSource) {
    ASurfClass* surface = CircleSurface();
    const Matrix3D identity;
    EntData* copy = nullptr;
    ASSERT_EQ(ConvertSolidEntity(surface, &copy, &identity, 1, 0, 1), 1);
    ASSERT_NE(copy, surface);
    EXPECT_EQ(copy->IsSubType(255), kXformCopySurfaceKind);
    LinkRecord* r = XformCopy_FindRecord(copy, nullptr);
    ASSERT_NE(r, nullptr);
    // A surface's copy link carries flag 1 where a solid's carries 4.
    EXPECT_EQ(r->flag, 1);
    const Matrix3D t = Translation(0, 0, 5);
    ASSERT_EQ(copy->Transform(XFORM_ALL_POINTS, &t), 1);
    Pt3D lo, hi;
    BodyBox(copy, &lo, &hi);
    EXPECT_NEAR(lo.z, 5, 1e-6);
    // Its regeneration is the rebuild from the source.
    copy->SetDirty(1);
    // The second check at z = 5 tells a correct rebuild from two wrong ones: without the stored
    // matrix the surface would lie at 0, with the matrix applied twice at 10. The upper x stays 1,
    // the circle's radius.
    ASSERT_EQ(copy->Changed(), 1);
    BodyBox(copy, &lo, &hi);
    EXPECT_NEAR(lo.z, 5, 1e-6);
    EXPECT_NEAR(hi.x, 1, 1e-6);
}

TEST_F(XformCopyTest, FlatteningLeavesPlainEntitiesWithTheirBodies) {
    SolidClass* feature = Union();
    ASurfClass* surface = CircleSurface();
    const Matrix3D t = Translation(1, 0, 0);
    EntData* solidCopy = CopyOf(feature, t);
    EntData* surfaceCopy = nullptr;
    // Made directly and not through CopyOf, which would give the surface the solid's link flag 4.
    ASSERT_EQ(XformCopy_Make(surface, &surfaceCopy, &t, 1, 1), 1);
    ASSERT_EQ(XformCopy_Regenerate(solidCopy), 1);
    ASSERT_EQ(XformCopy_Regenerate(surfaceCopy), 1);
    // Both copies were rebuilt before this, since flattening removes the link to the source and
    // the body they hold is then all that is left of their shape.
    FlattenDocumentHistory();
    EXPECT_EQ(solidCopy->IsSubType(255), SOLID_KIND_BODY);
    EXPECT_EQ(surfaceCopy->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    EXPECT_NE(GEI_GetEntity(solidCopy), nullptr);
    EXPECT_NE(GEI_GetEntity(surfaceCopy), nullptr);
    EXPECT_EQ(XformCopy_FindRecord(solidCopy, nullptr), nullptr);
}

TEST_F(XformCopyTest, AGroupMemberThatNeedsACopyLeavesTheGroupToIt) {
    SolidClass* member = Union();
    auto* group = new GroupClass();
    DocEntities()->Add(group);
    LinkMgr::AddLink(member, group, LINK_GROUP, 0, 1);
    // The link is added by hand, so the marks of a group member, consumed 2 and groupKind 1, are
    // set by hand too. The copy has to take them over and the member has to lose its groupKind.
    member->Header.consumed = 2;
    member->Header.groupKind = 1;
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    LinkMgr::AddLink(line, group, LINK_GROUP, 0, 1);
    DocUndo()->InitList("Move", 1);
    const Matrix3D identity;
    EntData* out = nullptr;
    // Returns 0 although a member is replaced: the group itself is not copied, and the change
    // shows in its links.
    EXPECT_EQ(ConvertSolidEntity(group, &out, &identity, 1, 1, 0), 0);
    DocUndo()->CloseList();
    qenList members;
    LinkMgr::CollectLinked(&members, group, LINK_DIR_TO_PARENT, LINK_GROUP);
    ASSERT_EQ(members.GetCount(), 2);
    EntData* copy = nullptr;
    // The line needs no copy and stays the same entity, so whichever of the two members is not the
    // line must be the replacement.
    for (int32_t i = 0; i < members.GetCount(); ++i)
        if (members.GetItem(i) != line)
            copy = static_cast<EntData*>(members.GetItem(i));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, member);
    EXPECT_EQ(copy->IsSubType(255), kXformCopySolidKind);
    EXPECT_EQ(copy->Header.consumed, 2);
    EXPECT_EQ(member->Header.groupKind, 0);
    // Undo puts the member back into the group and takes the copy away.
    Undo_DoUndo(0);
    LinkMgr::CollectLinked(&members, group, LINK_DIR_TO_PARENT, LINK_GROUP);
    EXPECT_GE(members.Find(member), 1);
    EXPECT_EQ(copy->Header.deleted, 1);
}

TEST_F(XformCopyTest, ANonUniformScaleCopiesEverySolidMemberUnderItsOwnLinkNumber) {
    // Blocks move in place by a uniform scale; a scale of unequal factors needs copies, also
    // of a deleted member and of a member of a member group.
    auto* group = new GroupClass();
    group->SetSubType(1);
    DocEntities()->Add(group);
    auto* inner = new GroupClass();
    inner->SetSubType(1);
    DocEntities()->Add(inner);
    std::vector<SolidClass*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(new BlockClass(Pt3D(3.0 * i, 0, 0), 1, 1, 1));
        DocEntities()->Add(blocks.back());
        blocks.back()->Header.consumed = 2;
        blocks.back()->Header.groupKind = 1;
    }
    // The outer group holds blocks 0 and 1 and the inner group; block 2 hangs from the inner
    // group. Block 1 is deleted after it is linked, so its link still stands when the matrix is
    // applied.
    LinkMgr::AddLink(blocks[0], group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(blocks[1], group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(inner, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(blocks[2], inner, LINK_GROUP, 0, 1);
    blocks[1]->SetDeleted(2);
    // The order of the rows matters. The uniform case leaves the blocks in place for the next one;
    // after the non-uniform case the groups hold copies, and comparing with the blocks would no
    // longer fit.
    const struct {
        const char* what;
        double sy;
        bool copies;
    } cases[] = {{"uniform", 1.0, false}, {"non-uniform", 2.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix3D scale;
        scale.Scale(1, c.sy, 1);
        scale.SetType(MATRIX_SCALE);
        if (!c.copies) {
            scale.m[1][1] = 1.0;
            scale.m[2][2] = 1.0;
        }
        // Numbers are gathered in chain order before and after, so the comparison catches a member
        // that was relinked at another place as well as one given a new number.
        std::vector<int16_t> numbers;
        for (LinkRecord* r = group->Links; r; r = r->next)
            numbers.push_back(r->number);
        Group_ApplyMatrix(group, &scale, 0);
        std::vector<EntData*> members;
        std::vector<int16_t> after;
        for (LinkRecord* r = group->Links; r; r = r->next) {
            members.push_back(r->other);
            after.push_back(r->number);
        }
        EXPECT_EQ(after, numbers) << "each place keeps its number";
        ASSERT_EQ(members.size(), 3u);
        EntData* innerMember = nullptr;
        LINK_GetPLink(inner->Links, LINK_GROUP, 1, &innerMember);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Block 2 is not among the outer group's links, so its successor is read from the
            // inner group's first link.
            EntData* now = i == 2 ? innerMember : members[static_cast<size_t>(i)];
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now != blocks[static_cast<size_t>(i)], c.copies);
            if (!c.copies)
                continue;
            EXPECT_EQ(now->IsSubType(255), kXformCopySolidKind);
            EXPECT_EQ(now->Header.groupKind, 1);
            EXPECT_EQ(blocks[static_cast<size_t>(i)]->Header.groupKind, 0);
            EXPECT_EQ(LinkMgr::FindRecordFor(blocks[static_cast<size_t>(i)], i == 2 ? inner : group),
                      nullptr)
                << "the member left the group";
            // Looked up from the member's side: both ends of the link must agree on the number.
            // The numbers were gathered from the outer group, so they say nothing about block 2.
            LinkRecord* back = LinkMgr::FindRecordFor(now, i == 2 ? inner : group);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->kind, LINK_GROUP);
            if (i < 2) {
                EXPECT_EQ(back->number, numbers[static_cast<size_t>(i)]);
            }
        }
        // The nested group is kept as the same entity; the replacement takes place inside it.
        EXPECT_EQ(members[2], inner);
    }
}

TEST_F(XformCopyTest, KindNamesFollowTheStoredCode) {
    SolidClass* source = Union();
    struct Case {
        Matrix3D m;
        uint32_t text;
    };
    Matrix3D scale;
    scale.ScaleUniform(2);
    scale.SetType(MATRIX_SCALE);
    Matrix3D mirror;
    MakeMirror(Pt3D(1, 0, 0), &mirror);
    mirror.SetType(MATRIX_MIRROR);
    // Its elements are never filled in, so it differs from the plain Matrix3D() in the last row by
    // its type code. The two must still get different names, 3974 and 3975, which shows that the
    // name comes from the code and not from the elements.
    Matrix3D general;
    general.SetType(MATRIX_COMBINED);
    const Case cases[] = {{Translation(1, 0, 0), 3970},
                          {scale, 3971},
                          {Rotation(Pt3D(), Pt3D(0, 0, 1), 10), 3972},
                          {mirror, 3973},
                          {general, 3974},
                          {Matrix3D(), 3975}};
    for (const Case& c : cases) {
        EntData* copy = CopyOf(source, c.m);
        char name[128] = "";
        XformCopy_GetKindName(copy, name, sizeof name);
        EXPECT_STREQ(name, IStringRef(c.text).Text()) << c.text;
    }
}
