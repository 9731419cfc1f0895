// Local-operation feature solids rebuilt through the regeneration table on a 10 x 10 x 10
// block, a 10 x 10 sheet and a unit sphere: shells with their retries and per-face route,
// tapers, face offsets, thickening and body offsets, face removal, the replacement of a face by
// a surface or by sheets, scaling, thin walls from curves and thickened text, with the failures
// that keep the previous body and the ids of repeated rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/istring.h"
#include "common/outline_stand_in.h"
#include "common/recording_draw.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "kernel/ops/body_blend.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/features/feature_classes.h"
#include "solids/features/local_op_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "surfaces/asurf_class.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The local-operation probe: counts runs per operation and fails the next runs of one.
struct ProbeState {
    // Operation names in call order, with the runs that were made to fail included, so the tests
    // can count retries.
    std::vector<std::string> runs;
    std::string failing;  // the operation whose runs fail
    int failures = 0;     // how many of them
};
// Global because the hook is a plain function with no context argument. SetUp replaces it with a
// fresh state, so counts and armed failures do not carry over between tests.
ProbeState gProbe;

// Installed in the kernel by SetUp. Returning true makes the announced run fail. With failing
// "hollow" and failures 2, the first two hollow runs fail, the third passes, and all three are
// recorded.
bool Probe(const char* operation, const BodyData*) {
    gProbe.runs.emplace_back(operation);
    if (gProbe.failing == operation && gProbe.failures > 0) {
        // Each forced failure uses up one count, so a test has to set failures again before it can
        // provoke another series.
        --gProbe.failures;
        return true;
    }
    return false;
}

// Counts since the last clear of gProbe.runs. ExpectStableIds rebuilds once more and adds runs, so
// tests check the count before calling it or clear the list afterwards.
int Runs(const char* operation) {
    int n = 0;
    for (const std::string& r : gProbe.runs)
        n += r == operation ? 1 : 0;
    return n;
}

// Two glyphs: a square, and a glyph of two separate squares; or an open glyph.
bool gOpenGlyph = false;
// Appends four new lines that run counter-clockwise around an axis-parallel square in the plane z
// = 0, with (x0, y0) as the lower left corner. The lines are allocated here and belong to whoever
// takes the list.
void SquareLines(double x0, double y0, double size, std::vector<EntData*>* out) {
    const Pt3D c[] = {Pt3D(x0, y0, 0), Pt3D(x0 + size, y0, 0), Pt3D(x0 + size, y0 + size, 0),
                      Pt3D(x0, y0 + size, 0)};
    // The modulo joins the last corner back to the first, which closes the loop: for i = 3 the
    // line runs from c[3] to c[0].
    for (int i = 0; i < 4; ++i)
        out->push_back(new LineClass(c[i], c[(i + 1) % 4]));
}
// Hands the lines over as one glyph: they go into the flat curve list, and a group linked to them
// records which lines belong together.
void Glyph(const std::vector<EntData*>& lines, qenList* curves, qenList* groups) {
    auto* group = new GroupClass();
    for (EntData* line : lines) {
        curves->Append(line);
        LinkMgr::AddLink(line, group, LINK_GROUP, 0, 1);
    }
    // A caller may pass no group list. Nothing would then take the group over, so it is deleted
    // here while the curves stay in their list.
    if (groups != nullptr)
        groups->Append(group);
    else
        delete group;
}
// Replaces the text outline with fixed geometry. The closed form has areas 4, 1 and 1, with the
// two small squares in a single group, so a glyph is not the same as a region and the thickening
// has to separate them.
void StandInOutline(TextClass*, qenList* curves, qenList* groups) {
    std::vector<EntData*> first;
    // Two lines forming an L that never returns to its start, so no closed loop can be made from
    // the first glyph. The second glyph stays valid.
    if (gOpenGlyph) {
        first.push_back(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
        first.push_back(new LineClass(Pt3D(2, 0, 0), Pt3D(2, 2, 0)));
    } else {
        SquareLines(0, 0, 2, &first);
    }
    Glyph(first, curves, groups);
    std::vector<EntData*> second;
    SquareLines(4, 0, 1, &second);
    SquareLines(7, 0, 1, &second);
    Glyph(second, curves, groups);
}

class LocalOpRegen : public GeiTest {
protected:
    // The base fixture comes first. Both registrations follow, since ExpectStableIds and
    // KindsAreRegistered look rebuilds up in the table, and the probe state is reset before the
    // probe is installed.
    void SetUp() override {
        GeiTest::SetUp();
        SolidPrim_EnsureRegistered();
        LocalOpRegen_EnsureRegistered();
        gProbe = ProbeState();
        KernelSetLocalOpProbe(Probe);
    }
    void TearDown() override {
        KernelSetLocalOpProbe(nullptr);
        zdtest::SetOutlineStandIn(nullptr);
        gOpenGlyph = false;
        GeiTest::TearDown();
    }

    // The given point is the centre of the base, so the block spans 0 to 10 on all three axes.
    // That is why the tests look for faces at coordinate 0 or 10.
    SolidClass* Block() {
        auto* block = new BlockClass(Pt3D(5, 5, 0), 10.0, 10.0, 10.0);
        DocEntities()->Add(block);
        EXPECT_NE(block->Body, nullptr);
        return block;
    }
    // A plain body solid (kind 16) holding the body.
    SolidClass* Holding(BodyData* body) {
        auto* solid = new SolidClass();
        solid->SetKind(16);
        DocEntities()->Add(solid);
        // After this the tests reach the body through solid->Body and do not delete it themselves.
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    // The same as Holding, but for a sheet body carried by a surface entity, which is how the
    // tests feed sheets to a feature.
    ASurfClass* Surface(BodyData* body) {
        auto* surface = new ASurfClass();
        DocEntities()->Add(surface);
        GEI_SetEntity(surface, body, 1);
        return surface;
    }
    // The corners run counter-clockwise seen from above. The thickening cases rely on this
    // orientation: mode 0 is expected to grow towards +z and mode 2 towards -z.
    static BodyData* Square(double z) {
        const Pt3D pts[] = {Pt3D(0, 0, z), Pt3D(10, 0, z), Pt3D(10, 10, z), Pt3D(0, 10, z)};
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(pts, 4, &b).ok());
        return b;
    }
    template <class T = SolidClass>
    T* Feature(uint8_t kind, EntData* source, uint8_t link) {
        // Makes the feature without building it: the caller fills in dimensions, modes and face
        // parameters and then runs the rebuild. A null source leaves the feature without an input,
        // which the thin wall test uses as a failure case.
        auto* solid = new T();
        solid->SetKind(kind);
        DocEntities()->Add(solid);
        if (source != nullptr)
            LinkMgr::AddLink(source, solid, link, 0, 4);
        return solid;
    }

    // The id of the planar face lying in the plane across the axis (0 x, 1 y, 2 z) at the
    // coordinate, in world space; -1 when none.
    static int32_t FaceAt(BodyData* body, int axis, double at) {
        // Kernel indices count from 1. The face's index serves only to walk the body; the result
        // is the id, which is what the features store and look up.
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            BodyData* piece = nullptr;
            // The face is copied into a body of its own so that the box covers that face alone.
            // The copy is deleted before the comparison, so no path through the loop leaks it.
            if (!KernelCopyEntity(face, &piece).ok())
                continue;
            Pt3D low, high;
            const bool boxed = KernelBodyBox(piece, &low, &high) == 1;
            GEI_DeleteAcisEntity(piece);
            const double lo[3] = {low.x, low.y, low.z};
            const double hi[3] = {high.x, high.y, high.z};
            // A face lies across the axis when its box has no thickness there and sits at the
            // coordinate. For axis 2 at 10 the block's top has z from 10 to 10 and matches, while
            // a side wall has z from 0 to 10 and does not. The first match wins.
            if (boxed && std::fabs(lo[axis] - at) < 1e-6 && std::fabs(hi[axis] - at) < 1e-6)
                return GEI_GetEntityId(face);
        }
        return -1;
    }
    static double Volume(SolidClass* s) {
        // Starts at -1 so that a value left untouched by a failed query cannot pass for a real
        // volume.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    static double CentroidZ(SolidClass* s) {
        double record[kMassRecordSize] = {};
        EXPECT_TRUE(KernelMassProperties(s->Body, record));
        // Entry 3 of the mass record is read as the z coordinate of the centroid.
        return record[3];
    }
    // The ids stand in index order, so comparing two of these lists demands the same id at the
    // same place, not just the same set.
    static std::vector<int32_t> Ids(BodyData* body, KernelKind kind) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
        return ids;
    }
    // Rebuilds once more through the kind's registered rebuild: every face and edge keeps
    // its id, and the body is a new one.
    static void ExpectStableIds(SolidClass* s) {
        // The ASSERT macros leave only this helper, not the test that called it. The solid must
        // have been built once already, or there is nothing to compare with.
        ASSERT_NE(s->Body, nullptr);
        const auto faces = Ids(s->Body, KernelKind::Face);
        const auto edges = Ids(s->Body, KernelKind::Edge);
        const BodyData* before = s->Body;
        // The rebuild is taken from the table by kind, so this also covers the registered route
        // when the test itself called the Regen function directly.
        const SolidRegenHandler rebuild = SolidRegen_GetHandler(s->GetKind());
        ASSERT_NE(rebuild, nullptr);
        ASSERT_EQ(rebuild(s), 1);
        EXPECT_NE(s->Body, before);
        EXPECT_EQ(Ids(s->Body, KernelKind::Face), faces);
        EXPECT_EQ(Ids(s->Body, KernelKind::Edge), edges);
    }
};

}  // namespace

TEST_F(LocalOpRegen, KindsAreRegistered) {
    // The kind is streamed into the message so that a missing entry can be told from the others in
    // the loop.
    for (int kind : {225, 230, 231, 233, 238, 239, 241, 242, 243})
        EXPECT_NE(SolidRegen_GetHandler(kind), nullptr) << kind;
}

TEST_F(LocalOpRegen, ShellOneThicknessPerFaceAndRetries) {
    SolidClass* block = Block();
    // The face ids given to a feature are taken from the source block, not from the feature's own
    // result.
    const int32_t top = FaceAt(block->Body, 2, 10);
    auto* shell = Feature<ShellSolidClass>(SOLID_KIND_SHELL, block, LINK_SOLID_SHELL);
    shell->Dim[0] = 1.0;
    shell->SetFaceParams(top, 0.0, 0);
    // The top has thickness 0 and so counts as open. An open face does not make the thickness
    // vary, and the shell takes the plain "hollow" route.
    EXPECT_EQ(Shell_HasVaryingThickness(shell), 0);
    ASSERT_EQ(Regen_Shell(shell), 1);
    // With walls of 1 and no lid the cavity is 8 x 8 x 9 = 576, and 1000 - 576 = 424.
    EXPECT_NEAR(Volume(shell), 424.0, 424.0 * 1e-9);
    EXPECT_EQ(Runs("hollow"), 1);
    ExpectStableIds(shell);

    // A side wall of its own thickness goes the per-face way.
    shell->SetFaceParams(FaceAt(block->Body, 0, 10), 2.0, 0);
    EXPECT_EQ(Shell_HasVaryingThickness(shell), 1);
    // Cleared because the first build and the stable-id rebuild have already recorded "hollow"
    // runs, which would spoil the zero expected below.
    gProbe.runs.clear();
    ASSERT_EQ(Regen_Shell(shell), 1);
    EXPECT_EQ(Runs("hollow_specific"), 1);
    EXPECT_EQ(Runs("hollow"), 0);
    // The wall at x = 10 is now 2 thick, so the cavity shrinks to 7 x 8 x 9 = 504 and 1000 - 504 =
    // 496 remains.
    EXPECT_NEAR(Volume(shell), 496.0, 496.0 * 1e-9);
    // A flagged face counts as open for the thickness test.
    shell->SetFaceParams(FaceAt(block->Body, 0, 10), 2.0, 1);
    EXPECT_EQ(Shell_HasVaryingThickness(shell), 0);
}

TEST_F(LocalOpRegen, ShellMadeOnlyByTheScaledTryHasNoScaleTransform) {
    SolidClass* block = Block();
    auto* shell = Feature<ShellSolidClass>(SOLID_KIND_SHELL, block, LINK_SOLID_SHELL);
    shell->Dim[0] = 1.0;
    shell->SetFaceParams(FaceAt(block->Body, 2, 10), 0.0, 0);
    gProbe.failing = "hollow";
    // Two failures leave only the third try to succeed, which is why three runs are expected
    // below.
    gProbe.failures = 2;
    ASSERT_EQ(Regen_Shell(shell), 1);
    EXPECT_EQ(Runs("hollow"), 3);
    EXPECT_NEAR(Volume(shell), 424.0, 1e-6);
    // The result must have its true size in its own geometry, not through a scale left on the
    // body: factor 1 here and an extent that still ends at x = 10.
    EXPECT_DOUBLE_EQ(KernelBodyScale(shell->Body), 1.0);
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(shell->Body, &low, &high), 1);
    EXPECT_NEAR(high.x, 10.0, 1e-6);
    // Failed tries that a later try makes good stay silent; a message appears only when the last
    // one fails too.
    EXPECT_EQ(MessageBox_Count(), 0);

    // Every try failing: one report, and the shell keeps the body it had.
    BodyData* before = shell->Body;
    // The earlier two failures are used up, so the counter is armed again, this time for all three
    // tries.
    gProbe.failures = 3;
    EXPECT_EQ(Regen_Shell(shell), 0);
    EXPECT_EQ(shell->Body, before);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(LocalOpRegen, TaperByAngle) {
    SolidClass* block = Block();
    const int32_t side = FaceAt(block->Body, 0, 10);
    // The taper turns the wall x = 10 about its line at z = 0, so a wedge is removed or added. At
    // 10 degrees it is 10 * 10 * 10 * tan(10°) / 2 = 88.16349, giving 911.83651; at -10 degrees
    // the same wedge is added, giving 1088.16349.
    const struct {
        double degrees;
        double volume;
    } cases[] = {{10.0, 911.836510}, {-10.0, 1088.163490}, {0.0, 1000.0}, {5e-8, 1000.0}};
    for (const auto& c : cases) {
        auto* taper = Feature<TaperSolidClass>(SOLID_KIND_TAPER, block, LINK_SOLID_TAPER);
        // The root point and XAxis = +z fix the plane z = 0, where the wall keeps its place while
        // the rest of it tilts.
        const Pt3D root(0, 0, 0);
        taper->AssignPts(&root, 1);
        taper->XAxis = Pt3D(0, 0, 1);
        taper->SetFaceParam(side, -1, c.degrees);
        gProbe.runs.clear();
        ASSERT_EQ(taper->Regenerate(), 1) << c.degrees;
        ASSERT_NE(taper->Body, nullptr) << c.degrees;
        EXPECT_NEAR(Volume(taper), c.volume, 1e-6) << c.degrees;
        // An angle below kLopZero still succeeds and yields a body of the full 1000, but without a
        // kernel run. The zero offset in the next test is refused instead.
        EXPECT_EQ(Runs("taper"), std::fabs(c.degrees) < kLopZero ? 0 : 1) << c.degrees;
        // The drafted body keeps the source's ids by place.
        EXPECT_EQ(Ids(taper->Body, KernelKind::Face), Ids(block->Body, KernelKind::Face));
        ExpectStableIds(taper);
    }
}

TEST_F(LocalOpRegen, OffsetFacesAndZeroDistance) {
    SolidClass* block = Block();
    auto* offset = Feature<TaperSolidClass>(SOLID_KIND_OFFSET_FACE, block, LINK_SOLID_OFFSET_FACE);
    offset->SetFaceParam(FaceAt(block->Body, 2, 10), -1, 2.0);
    ASSERT_EQ(Regen_OffsetFace(offset), 1);
    // The top moves from z = 10 to 12, so the volume is 10 x 10 x 12 = 1200.
    EXPECT_NEAR(Volume(offset), 1200.0, 1200.0 * 1e-9);
    ExpectStableIds(offset);

    // Remembered to show that a refused rebuild leaves the earlier result in place.
    BodyData* before = offset->Body;
    offset->SetFaceParam(FaceAt(block->Body, 2, 10), -1, 0.0);
    gProbe.runs.clear();
    EXPECT_EQ(Regen_OffsetFace(offset), 0);
    EXPECT_EQ(offset->Body, before);
    EXPECT_EQ(MessageBox_Count(), 1);
    // The zero distance is turned down before the kernel is called, so the one message does not
    // come from a failed operation.
    EXPECT_EQ(Runs("offset_faces"), 0);
}

TEST_F(LocalOpRegen, ThickenFacesSheetsAndWholeBodies) {
    SolidClass* block = Block();
    // Growing the whole block by 1 rounds its edges and corners: 1000, plus six slabs of 100, plus
    // twelve quarter cylinders of length 10 (30 pi), plus eight eighths of a unit sphere (4 pi /
    // 3). For the top face alone, +1 adds a slab of 100 and -1 takes one away.
    const struct {
        int32_t face;  // 0: the whole body
        double t;
        double volume;
    } solids[] = {{0, 1.0, 1000.0 + 600.0 + 30.0 * kPi + 4.0 * kPi / 3.0},
                  {FaceAt(block->Body, 2, 10), 1.0, 1100.0},
                  {FaceAt(block->Body, 2, 10), -1.0, 900.0}};
    for (const auto& c : solids) {
        SolidClass* thick = Feature(SOLID_KIND_THICKEN, block, LINK_SOLID_THICKEN);
        thick->RefId1 = c.face;
        thick->Dim[0] = c.t;
        ASSERT_EQ(Regen_Thicken(thick), 1) << c.face << " " << c.t;
        EXPECT_NEAR(Volume(thick), c.volume, 1e-6) << c.face << " " << c.t;
        ExpectStableIds(thick);
    }
    ASurfClass* sheet = Surface(Square(0));
    // The sheet lies at z = 0, so the centroid shows which side the material went to: 0.5 above,
    // -0.5 below, and 0 for mode 3, which thickens by 1 to both sides and doubles the volume to
    // 200.
    const struct {
        int16_t mode;
        double volume;
        double centroidZ;
    } sheets[] = {{0, 100.0, 0.5}, {2, 100.0, -0.5}, {3, 200.0, 0.0}};
    for (const auto& c : sheets) {
        SolidClass* thick = Feature(SOLID_KIND_THICKEN, sheet, LINK_SOLID_THICKEN);
        thick->Dim[0] = 1.0;
        thick->S1 = c.mode;
        ASSERT_EQ(Regen_Thicken(thick), 1) << c.mode;
        EXPECT_NEAR(Volume(thick), c.volume, c.volume * 1e-9) << c.mode;
        EXPECT_NEAR(CentroidZ(thick), c.centroidZ, 1e-9) << c.mode;
        ExpectStableIds(thick);
    }
    // A sheet that fails twice is reported once; the second try repairs self-intersections.
    SolidClass* failing = Feature(SOLID_KIND_THICKEN, sheet, LINK_SOLID_THICKEN);
    failing->Dim[0] = 1.0;
    gProbe.failing = "thicken";
    // Matches the two tries a sheet gets. With one failure the second try would succeed and
    // nothing would be reported.
    gProbe.failures = 2;
    gProbe.runs.clear();
    EXPECT_EQ(Regen_Thicken(failing), 0);
    EXPECT_EQ(Runs("thicken"), 2);
    // This feature was never built before, so keeping the previous body means keeping none.
    EXPECT_EQ(failing->Body, nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(LocalOpRegen, WarpScaleIsExactAndKeepsTheSource) {
    auto* sphere = new SphereClass(Pt3D(0, 0, 0), 1.0);
    DocEntities()->Add(sphere);
    ASSERT_NE(sphere->Body, nullptr);
    SolidClass* warp = Feature(SOLID_KIND_WARP, sphere, LINK_SOLID_WARP);
    // The three factors act along x, y and z. The unit sphere becomes an ellipsoid with half axes
    // 2, 1 and 1 and a volume of 4 pi / 3 * 2 = 8 pi / 3.
    warp->Dim[0] = 2.0;
    warp->Dim[1] = 1.0;
    warp->Dim[2] = 1.0;
    ASSERT_EQ(Regen_Warp(warp), 1);
    // Mass properties of spline faces are good to a tenth of a percent; the extents are exact.
    EXPECT_NEAR(Volume(warp), 8.0 * kPi / 3.0, 8.0 * kPi / 3.0 * 1e-3);
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(warp->Body, &low, &high), 1);
    EXPECT_NEAR(high.x, 2.0, 1e-6);
    EXPECT_NEAR(low.x, -2.0, 1e-6);
    EXPECT_NEAR(high.y, 1.0, 1e-6);
    // The source is measured after the scaling and must still be the unit sphere; the scaling
    // works on a body of its own.
    EXPECT_NEAR(Volume(sphere), 4.0 * kPi / 3.0, 1e-9);
    ExpectStableIds(warp);
}

TEST_F(LocalOpRegen, RemoveFaces) {
    // A plate with a blind hole: the hole's faces named, the plain plate comes back.
    BodyData* plate = nullptr;
    BodyData* tool = nullptr;
    BodyData* holed = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(20, 20, 5), &plate).ok());
    // The tool runs from z = 2 to z = 6, past the plate's top at 5, so the hole opens fully and no
    // tool face coincides with the top. What remains is a hole 3 deep with a floor at z = 2.
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(10, 10, 2), Pt3D(10, 10, 6), 3, 3, &tool).ok());
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, plate, tool, &holed).ok());
    // The Boolean leaves its two operands to the caller, so both are deleted once the result
    // exists.
    GEI_DeleteAcisEntity(plate);
    GEI_DeleteAcisEntity(tool);
    SolidClass* source = Holding(holed);
    SolidClass* removal = Feature(SOLID_KIND_REMOVE_FACE, source, LINK_SOLID_REMOVE_FACE);
    for (int32_t i = 1; i <= KernelCount(source->Body, KernelKind::Face); ++i) {
        const KernelRef f{source->Body, KernelKind::Face, i};
        Pt3D p, d;
        // Picks the hole's two faces: the wall because it is not a plane, the floor because its
        // plane point lies at z = 2.
        if (KernelFaceGeometry(f, &p, &d) != KFACE_PLANE || std::fabs(p.z - 2.0) < 1e-9)
            TaperSolidClass::SetFaceParam(removal, GEI_GetEntityId(f), -1, 0.0);
    }
    ASSERT_EQ(removal->GetParamCount(), 2);
    ASSERT_EQ(Regen_RemoveFace(removal), 1);
    // The full plate again: 20 x 20 x 5 = 2000.
    EXPECT_NEAR(Volume(removal), 2000.0, 2000.0 * 1e-9);
    ExpectStableIds(removal);

    // An open box (a sheet of five faces): taking a face out leaves it open, which is refused.
    BodyData* box = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 10), &box).ok());
    SolidClass* boxSolid = Holding(box);
    std::vector<BodyData*> faces;
    for (int32_t i = 1; i <= 6; ++i) {
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelSheetFromFace(boxSolid->Body, i, &sheet).ok());
        // The sixth sheet is left out so that the box stays open, and it is deleted at once
        // because nothing else holds it.
        if (i != 6)
            faces.push_back(sheet);
        else
            GEI_DeleteAcisEntity(sheet);
    }
    std::vector<BodyData*> sewn;
    HealOptions options;
    // The five sheets join into one body that is still open; the call answers -1 for that, and the
    // single entry in sewn is the usable result. The input sheets remain the test's to delete.
    EXPECT_EQ(GEI_HealBodies(faces, &sewn, options), -1);
    for (BodyData* f : faces)
        GEI_DeleteAcisEntity(f);
    ASSERT_EQ(sewn.size(), 1u);
    BodyData* joined = sewn.front();
    ASurfClass* open = Surface(joined);
    SolidClass* opening = Feature(SOLID_KIND_REMOVE_FACE, open, LINK_SOLID_REMOVE_FACE);
    TaperSolidClass::SetFaceParam(opening, GEI_GetEntityId(KernelRef{open->Body, KernelKind::Face, 1}),
                                  -1, 0.0);
    // Drops earlier messages so that the count and text below belong to the refused removal alone.
    MessageBox_Reset();
    EXPECT_EQ(Regen_RemoveFace(opening), 0);
    EXPECT_EQ(opening->Body, nullptr);
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), std::string(IStringRef(LOP_TEXT_REMOVE_OPENS).Text()));
    EXPECT_EQ(MessageBox_LastTitle(), std::string(IStringRef(1).Text()));
}

TEST_F(LocalOpRegen, FaceBroughtOntoAnotherSurface) {
    SolidClass* block = Block();
    BodyData* other = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(20, 20, 12), Pt3D(30, 30, 14), &other).ok());
    SolidClass* target = Holding(other);
    // The order of the links matters: the block to be changed comes first, the body with the
    // target face second. RefId1 is looked up on the first and RefId2 on the second.
    SolidClass* match = Feature(SOLID_KIND_MATCH_FACE, block, LINK_SOLID_REPLACE_FACE);
    LinkMgr::AddLink(target, match, LINK_SOLID_REPLACE_FACE, 0, 4);
    match->RefId1 = FaceAt(block->Body, 2, 10);
    // The target is the underside of the other block at z = 12. The two blocks do not overlap in x
    // and y, so the face supplies its plane rather than its outline.
    match->RefId2 = FaceAt(target->Body, 2, 12);
    ASSERT_EQ(Regen_ReplaceFace2(match), 1);
    // The top is carried from z = 10 to z = 12: 10 x 10 x 12 = 1200.
    EXPECT_NEAR(Volume(match), 1200.0, 1200.0 * 1e-9);
    EXPECT_EQ(Runs("tweak"), 1);
    ExpectStableIds(match);

    // Both faces on one body and mode 1: the operation runs twice.
    BodyData* low = nullptr;
    BodyData* high = nullptr;
    BodyData* stepped = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 10), &low).ok());
    ASSERT_TRUE(KernelMakeBlock(Pt3D(10, 0, 0), Pt3D(20, 10, 12), &high).ok());
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Unite, low, high, &stepped).ok());
    GEI_DeleteAcisEntity(low);
    GEI_DeleteAcisEntity(high);
    SolidClass* step = Holding(stepped);
    // Only one link this time, so both ids are looked up on the same body.
    SolidClass* same = Feature(SOLID_KIND_MATCH_FACE, step, LINK_SOLID_REPLACE_FACE);
    same->RefId1 = FaceAt(step->Body, 2, 10);
    same->RefId2 = FaceAt(step->Body, 2, 12);
    same->S1 = 1;
    gProbe.runs.clear();
    ASSERT_EQ(Regen_ReplaceFace2(same), 1) << MessageBox_LastText() << " runs " << gProbe.runs.size();
    EXPECT_EQ(Runs("tweak"), 2);
    // The stepped body holds 1000 + 1200 = 2200. Raising the lower top from 10 to 12 adds 200 and
    // levels it to 20 x 10 x 12 = 2400.
    EXPECT_NEAR(Volume(same), 2400.0, 2400.0 * 1e-9);

    // A face that is not there fails without a kernel run, the solid keeps its body.
    same->RefId1 = 999999;
    BodyData* before = same->Body;
    gProbe.runs.clear();
    EXPECT_EQ(Regen_ReplaceFace2(same), 0);
    EXPECT_EQ(Runs("tweak"), 0);
    EXPECT_EQ(same->Body, before);
}

TEST_F(LocalOpRegen, FaceReplacedBySheets) {
    SolidClass* block = Block();
    // The lid has the same outline and height as the top it replaces, so the result must close
    // again with the volume unchanged at 1000.
    ASurfClass* lid = Surface(Square(10));
    SolidClass* replace = Feature(SOLID_KIND_REPLACE_FACE, block, LINK_SOLID_REPLACE_FACE);
    LinkMgr::AddLink(lid, replace, LINK_SOLID_REPLACE_FACE, 0, 4);
    replace->RefId1 = FaceAt(block->Body, 2, 10);
    ASSERT_EQ(Regen_ReplaceFace(replace), 1);
    EXPECT_TRUE(KernelIsClosedBody(replace->Body));
    EXPECT_NEAR(Volume(replace), 1000.0, 1000.0 * 1e-9);
    // The faces that stayed keep the block's ids.
    EXPECT_EQ(FaceAt(replace->Body, 2, 0), FaceAt(block->Body, 2, 0));
    ExpectStableIds(replace);
}

TEST_F(LocalOpRegen, ThinWallFromCurvesSketchesAndSurfaces) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    DocEntities()->Add(line);
    // Makes an unbuilt wall feature: Dim[0] is the height 4, Dim[1] the thickness 0.5, and Dim[4]
    // to Dim[6] hold the direction of extrusion, here +z. The mode in S1 decides how the thickness
    // is laid about the curve.
    auto thin = [&](EntData* input, int16_t mode) {
        SolidClass* wall = Feature(SOLID_KIND_THIN, input, LINK_SOLID_THIN);
        wall->Dim[0] = 4.0;
        wall->Dim[1] = 0.5;
        wall->Dim[4] = 0.0;
        wall->Dim[5] = 0.0;
        wall->Dim[6] = 1.0;
        wall->S1 = mode;
        return wall;
    };
    // The line is 10 long, so one thickness gives 10 * 4 * 0.5 = 20. Modes 1 and 0 give walls of
    // twice that, 40.
    const struct {
        int16_t mode;
        double volume;
    } cases[] = {{2, 20.0}, {3, 20.0}, {1, 40.0}, {0, 40.0}};
    for (const auto& c : cases) {
        SolidClass* wall = thin(line, c.mode);
        ASSERT_EQ(wall->Regenerate(), 1) << c.mode;
        EXPECT_NEAR(Volume(wall), c.volume, c.volume * 1e-9) << c.mode;
        ExpectStableIds(wall);
    }
    // A sketch first: its curves.
    auto* sketch = new SolidClass();
    sketch->SetKind(SOLID_KIND_SKETCH);
    DocEntities()->Add(sketch);
    auto* sketchLine = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 6, 0));
    DocEntities()->Add(sketchLine);
    LinkMgr::AddLink(sketchLine, sketch, LINK_SKETCH, 0, 1);
    // A dashed curve of the sketch stays out of its profile.
    auto* dashed = new LineClass(Pt3D(0, 6, 0), Pt3D(5, 6, 0));
    DocEntities()->Add(dashed);
    dashed->Header.lineStyle.pattern = 2;
    LinkMgr::AddLink(dashed, sketch, LINK_SKETCH, 0, 1);
    qenList profile;
    EXPECT_EQ(SketchProfile_Collect(sketch, &profile), 1);
    // Only the solid line may be left. Had the dashed one been taken in, the wall below would be
    // longer than 6 and its volume not 6 * 4 * 0.5 = 12.
    ASSERT_EQ(profile.GetCount(), 1);
    EXPECT_EQ(profile.GetItem(0), sketchLine);
    SolidClass* fromSketch = thin(sketch, 2);
    ASSERT_EQ(Regen_Thin(fromSketch), 1);
    EXPECT_NEAR(Volume(fromSketch), 12.0, 1e-9);
    // A kernel surface first: the curves linked to it as its sketch.
    ASurfClass* surface = Surface(Square(0));
    auto* surfaceLine = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 2));
    DocEntities()->Add(surfaceLine);
    LinkMgr::AddLink(surfaceLine, surface, LINK_SKETCH, 0, 1);
    SolidClass* fromSurface = thin(surface, 2);
    // The surface's line runs along z, so the wall is extruded along x instead; the default +z
    // direction would be parallel to the curve and sweep no area.
    fromSurface->Dim[4] = 1.0;
    fromSurface->Dim[6] = 0.0;
    ASSERT_EQ(Regen_Thin(fromSurface), 1);
    EXPECT_NEAR(Volume(fromSurface), 2.0 * 4.0 * 0.5, 1e-9);
    // No input.
    SolidClass* empty = thin(nullptr, 2);
    EXPECT_EQ(Regen_Thin(empty), 0);
    EXPECT_EQ(empty->Body, nullptr);
    // Curves that do not join: the wire failure is reported and nothing is stored.
    auto* apart = new LineClass(Pt3D(0, 5, 0), Pt3D(3, 5, 0));
    DocEntities()->Add(apart);
    SolidClass* broken = thin(line, 2);
    LinkMgr::AddLink(apart, broken, LINK_SOLID_THIN, 0, 4);
    EXPECT_EQ(Regen_Thin(broken), 0);
    EXPECT_EQ(broken->Body, nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);  // not even a cover: nothing to report
    // Two separate squares cover, but make no one wire: the wire failure is reported.
    std::vector<EntData*> squares;
    SquareLines(20, 0, 2, &squares);
    SquareLines(30, 0, 2, &squares);
    SolidClass* two = thin(squares[0], 2);
    // The first line was already linked when the feature was made, so only the entities from index
    // 1 on are linked here. All eight still have to enter the document.
    for (size_t i = 0; i < squares.size(); ++i) {
        DocEntities()->Add(squares[i]);
        if (i > 0)
            LinkMgr::AddLink(squares[i], two, LINK_SOLID_THIN, 0, 4);
    }
    EXPECT_EQ(Regen_Thin(two), 0);
    EXPECT_EQ(two->Body, nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(LocalOpRegen, ThickenedTextThickensEveryRegion) {
    auto* text = new TextClass(Pt3D(0, 0, 0));
    DocEntities()->Add(text);
    SolidClass* thick = Feature(SOLID_KIND_THICKEN, text, LINK_SOLID_THICKEN);
    thick->Dim[0] = 1.0;
    // No glyphs: nothing to build, and that is no failure.
    EXPECT_EQ(Regen_Thicken(thick), 1);
    EXPECT_EQ(thick->Body, nullptr);

    zdtest::SetOutlineStandIn(StandInOutline);
    // The same feature that built nothing before is rebuilt, now with outlines to work on.
    ASSERT_EQ(Regen_Thicken(thick), 1);
    ASSERT_NE(thick->Body, nullptr);
    // Three regions (4 + 1 + 1), each one thick, held side by side without a Boolean.
    EXPECT_NEAR(Volume(thick), 6.0, 1e-9);
    // Three separate pieces are expected although the outline has only two glyphs, which shows
    // that the second glyph was split into its two squares.
    EXPECT_EQ(KernelCountTopology(thick->Body, 1), 3);

    // A glyph whose loops cannot be built fails the rebuild.
    gOpenGlyph = true;
    SolidClass* open = Feature(SOLID_KIND_THICKEN, text, LINK_SOLID_THICKEN);
    open->Dim[0] = 1.0;
    EXPECT_EQ(Regen_Thicken(open), 0);
}

TEST_F(LocalOpRegen, FailureDisplayDrawsTheBlamedFaceInGreen) {
    SolidClass* block = Block();
    // The id is turned back into a kernel reference, since the failure result names its face by
    // reference and not by id.
    const KernelRef top = GEI_FindFace(block->Body, FaceAt(block->Body, 2, 10), 0);
    ASSERT_FALSE(top.IsNull());
    zdtest::TestDraw_Clear();
    GEI_ShowErrorEntity(KernelResult::Failure(KERR_NOT_DONE));  // names nothing
    GEI_ShowErrorEntity(KernelResult::Success());
    // Neither a success nor a failure without a blamed entity may draw anything, not even a pen or
    // colour change.
    EXPECT_TRUE(zdtest::TestDraw_Events().empty());

    KernelResult failed = KernelResult::Failure(KERR_NOT_DONE);
    failed.blamed = top;
    GEI_ShowErrorEntity(failed);
    const auto pens = zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Pen);
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].mode, 1);
    EXPECT_EQ(pens[0].value, 2);
    EXPECT_EQ(pens[0].value2, 1);
    const auto colours = zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::StdColor);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].value, 4);
    // The face's four edges, all at the top.
    const auto lines = zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline);
    // One polyline per edge of the square top. The height check below rules out edges of the side
    // walls or the base.
    ASSERT_EQ(lines.size(), 4u);
    for (const DrawEvent& e : lines)
        for (const Pt3D& p : e.points)
            EXPECT_NEAR(p.z, 10.0, 1e-9);
}
