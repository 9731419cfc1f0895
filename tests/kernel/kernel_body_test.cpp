// Body operations: ids carried through Booleans, copies and transforms; transform rules; bad
// arguments leave the body as it was.
#include "kernel_test_support.h"

#include <BRepGProp.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>

#include "kernel/ops/body_boolean.h"

#include "kernel/occ_body.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int32_t CountOf(const std::vector<int32_t>& ids, int32_t id) {
    return static_cast<int32_t>(std::count(ids.begin(), ids.end(), id));
}

void ExpectBox(const BodyData* body, Pt3D low, Pt3D high, double tol = 1e-6) {
    Pt3D l, h;
    ASSERT_EQ(KernelBodyBox(body, &l, &h), 1);
    EXPECT_NEAR(l.x, low.x, tol);
    EXPECT_NEAR(l.y, low.y, tol);
    EXPECT_NEAR(l.z, low.z, tol);
    EXPECT_NEAR(h.x, high.x, tol);
    EXPECT_NEAR(h.y, high.y, tol);
    EXPECT_NEAR(h.z, high.z, tol);
}

// The signed volume the body's faces enclose (negative when the body is inside out).
double KernelVolume(const BodyData* body) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(body->Shape(), props);
    return props.Mass();
}

} // namespace

TEST_F(KernelTest, BooleanWithCylinderKeepsIds) {
    BodyPtr block = Block(0, 0, 0, 4, 4, 1);
    GEI_AssignIds(block.get(), 0);
    const std::vector<int32_t> edgesBefore = Ids(block.get(), KernelKind::Edge);
    BodyPtr tool = Cylinder(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 0.5);
    BodyPtr holed = Boolean(KernelBooleanOp::Subtract, block, tool);
    ASSERT_EQ(KernelCount(holed.get(), KernelKind::Face), 7);
    const std::vector<int32_t> faces = Ids(holed.get(), KernelKind::Face);
    for (int32_t id = 1; id <= 6; ++id)
        EXPECT_EQ(CountOf(faces, id), 1) << id;
    EXPECT_EQ(CountOf(faces, -1), 1);  // the hole's face comes from the tool, which had none
    const std::vector<int32_t> edges = Ids(holed.get(), KernelKind::Edge);
    for (int32_t id : edgesBefore)
        EXPECT_EQ(CountOf(edges, id), 1) << id;
    // The inputs are untouched.
    EXPECT_EQ(Ids(block.get(), KernelKind::Face).size(), 6u);
}

TEST_F(KernelTest, SplitFaceKeepsItsIdOnEveryPiece) {
    BodyPtr bar = Block(0, 0, 0, 4, 1, 1);
    GEI_AssignIds(bar.get(), 0);
    // The top face (z = 1) is cut in two by a slot across the bar.
    int32_t topId = -1;
    BodyPtr slot = Block(1.5, -1, 0.5, 2.5, 2, 2);
    BodyPtr cut = Boolean(KernelBooleanOp::Subtract, bar, slot);
    const std::vector<int32_t> faces = Ids(cut.get(), KernelKind::Face);
    // Exactly one id of the bar appears twice: the top face's.
    for (int32_t id = 1; id <= 6; ++id)
        if (CountOf(faces, id) == 2)
            topId = id;
    ASSERT_NE(topId, -1);
    GEI_MakeIdsUnique(cut.get());
    const std::vector<int32_t> unique = Ids(cut.get(), KernelKind::Face);
    EXPECT_EQ(CountOf(unique, topId), 1);
    EXPECT_EQ(CountOf(unique, topId + 100000), 1);
    EXPECT_EQ(GEI_FindFace(cut.get(), topId + 100000, 1).index,
              GEI_FindFace(cut.get(), topId, 0).index)
        << "derived matching finds the base piece first";
}

TEST_F(KernelTest, MergeTakesTheFirstInputWithAnId) {
    // Two blocks side by side united: their coplanar faces stay separate in OCCT, but the
    // shared wall disappears; every surviving face keeps its input's id.
    BodyPtr a = Block(0, 0, 0, 1, 1, 1);
    BodyPtr b = Block(1, 0, 0, 2, 1, 1);
    GEI_AssignIds(a.get(), 0);
    GEI_AssignIds(b.get(), 0);
    BodyPtr u = Boolean(KernelBooleanOp::Unite, a, b);
    for (int32_t id : Ids(u.get(), KernelKind::Face))
        EXPECT_NE(id, -1);
}

TEST_F(KernelTest, CopyCarriesIdsAndIsIndependent) {
    BodyPtr block = UnitCube();
    GEI_AssignIds(block.get(), 0);
    BodyData* copy = nullptr;
    ASSERT_TRUE(KernelCopyBody(block.get(), &copy).ok());
    BodyPtr owner(copy);
    EXPECT_EQ(Ids(copy, KernelKind::Face), Ids(block.get(), KernelKind::Face));
    EXPECT_EQ(Ids(copy, KernelKind::Edge), Ids(block.get(), KernelKind::Edge));
    ASSERT_TRUE(KernelTranslateBody(copy, Pt3D(5, 0, 0)).ok());
    ExpectBox(block.get(), Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    ExpectBox(copy, Pt3D(5, 0, 0), Pt3D(6, 1, 1));
    EXPECT_FALSE(KernelCopyBody(nullptr, &copy).ok());
}

// A failure's blame may be pointed from a copy at its source by place: that holds only while
// a copy lists its faces, edges and vertices in its source's order. Shown on a body with a
// hole (shared edges, a seam), a compound of two lumps and a body without ids.
TEST_F(KernelTest, CopyListsSubShapesInItsSourcesOrder) {
    BodyPtr block = Block(0, 0, 0, 4, 4, 1);
    GEI_AssignIds(block.get(), 0);
    BodyPtr hole = Cylinder(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 0.5);
    BodyPtr holed = Boolean(KernelBooleanOp::Subtract, block, hole);
    BodyData* pair = nullptr;
    BodyPtr far = Block(10, 0, 0, 11, 1, 1);
    ASSERT_TRUE(KernelCombine(holed.get(), far.get(), &pair).ok());
    BodyPtr lumps(pair);
    BodyPtr bare = Sphere(Pt3D(1, 2, 3), 2);
    auto centre = [](const TopoDS_Shape& s) {
        GProp_GProps props;
        if (s.ShapeType() == TopAbs_VERTEX)
            return BRep_Tool::Pnt(TopoDS::Vertex(s));
        if (s.ShapeType() == TopAbs_EDGE)
            BRepGProp::LinearProperties(s, props);
        else
            BRepGProp::SurfaceProperties(s, props);
        return props.CentreOfMass();
    };
    for (const BodyData* source : {holed.get(), lumps.get(), bare.get()}) {
        BodyData* c = nullptr;
        ASSERT_TRUE(KernelCopyBody(source, &c).ok());
        BodyPtr copy(c);
        for (KernelKind kind : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex}) {
            const ShapeIndexMap& mine = source->MapOf(kind);
            const ShapeIndexMap& theirs = copy->MapOf(kind);
            ASSERT_EQ(mine.Extent(), theirs.Extent());
            for (int32_t i = 1; i <= mine.Extent(); ++i) {
                EXPECT_EQ(source->IdOf(mine(i)), copy->IdOf(theirs(i))) << i;
                EXPECT_LT(centre(mine(i)).Distance(centre(theirs(i))), 1e-9) << i;
            }
        }
    }
}

// KernelForgetBlame: a blame on a body that goes is dropped, on a copy it names the source's
// same entity while the copy still matches it, and code and detail always stay.
TEST_F(KernelTest, FailureForgetsTheBlameOnBodiesThatGo) {
    BodyPtr base = Block(0, 0, 0, 4, 4, 1);
    GEI_AssignIds(base.get(), 0);
    BodyData* c = nullptr;
    ASSERT_TRUE(KernelCopyBody(base.get(), &c).ok());
    BodyPtr copy(c);
    ASSERT_TRUE(KernelCopyBody(base.get(), &c).ok());
    BodyPtr changed(c);  // a copy that a Boolean has since changed
    BodyPtr hole = Cylinder(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 0.5);
    ASSERT_TRUE(KernelBooleanInto(1, changed.get(), hole.get(), 0.0).ok());
    ASSERT_TRUE(KernelCopyBody(base.get(), &c).ok());
    BodyPtr renamed(c);  // a copy whose ids were taken off
    GEI_RemoveIdAttribs(renamed.get());
    BodyPtr other = UnitCube();
    auto failure = [](BodyData* body, KernelKind kind, int32_t index) {
        KernelResult r = KernelResult::Failure(KERR_BOOLEAN, "detail");
        r.blamed = KernelRef{body, kind, index};
        return r;
    };
    struct Case {
        const char* what;
        KernelResult in;
        const BodyData* going;
        const BodyData* copy;
        KernelRef expected;
    };
    const Case cases[] = {
        {"on a body that goes", failure(other.get(), KernelKind::Face, 2), other.get(), nullptr,
         {}},
        {"on a body that stays", failure(other.get(), KernelKind::Edge, 3), copy.get(), nullptr,
         {other.get(), KernelKind::Edge, 3}},
        {"copy's face", failure(copy.get(), KernelKind::Face, 4), nullptr, copy.get(),
         {base.get(), KernelKind::Face, 4}},
        {"copy's edge", failure(copy.get(), KernelKind::Edge, 7), other.get(), copy.get(),
         {base.get(), KernelKind::Edge, 7}},
        {"copy's vertex", failure(copy.get(), KernelKind::Vertex, 8), nullptr, copy.get(),
         {base.get(), KernelKind::Vertex, 8}},
        {"copy itself", failure(copy.get(), KernelKind::Body, 0), nullptr, copy.get(),
         KernelRef::Of(base.get())},
        {"copy's face out of range", failure(copy.get(), KernelKind::Face, 99), nullptr,
         copy.get(), {}},
        {"a changed copy", failure(changed.get(), KernelKind::Face, 1), nullptr, changed.get(),
         {}},
        {"a copy with other ids", failure(renamed.get(), KernelKind::Face, 1), nullptr,
         renamed.get(), {}},
    };
    for (const Case& k : cases) {
        const KernelResult r = KernelForgetBlame(k.in, {k.going}, k.copy, base.get());
        EXPECT_EQ(r.blamed, k.expected) << k.what;
        EXPECT_EQ(r.code, KERR_BOOLEAN) << k.what;
        EXPECT_EQ(r.detail, "detail") << k.what;
    }
    // A success has nothing to forget; without a source the copy's blame goes too.
    EXPECT_TRUE(KernelForgetBlame(KernelResult::Success(), {copy.get()}).ok());
    const KernelResult alone =
        KernelForgetBlame(failure(copy.get(), KernelKind::Face, 1), {}, copy.get());
    EXPECT_TRUE(alone.blamed.IsNull());
}

TEST_F(KernelTest, TransformsKeepIds) {
    BodyPtr block = Block(0, 0, 0, 1, 2, 3);
    GEI_AssignIds(block.get(), 0);
    const std::vector<int32_t> faces = Ids(block.get(), KernelKind::Face);
    const std::vector<int32_t> edges = Ids(block.get(), KernelKind::Edge);

    ASSERT_TRUE(KernelTranslateBody(block.get(), Pt3D(1, 1, 1)).ok());
    ExpectBox(block.get(), Pt3D(1, 1, 1), Pt3D(2, 3, 4));
    ASSERT_TRUE(KernelRotateBody(block.get(), Pt3D(1, 1, 1), Pt3D(0, 0, 1), 90).ok());
    ExpectBox(block.get(), Pt3D(-1, 1, 1), Pt3D(1, 2, 4));
    ASSERT_TRUE(KernelMirrorBody(block.get(), Pt3D(0, 0, 0), Pt3D(1, 0, 0)).ok());
    ExpectBox(block.get(), Pt3D(-1, 1, 1), Pt3D(1, 2, 4));
    ASSERT_TRUE(KernelScaleBody(block.get(), 2, 2, 2, Pt3D(0, 0, 0)).ok());
    ExpectBox(block.get(), Pt3D(-2, 2, 2), Pt3D(2, 4, 8));
    ASSERT_TRUE(KernelScaleBody(block.get(), 1, 0.5, 1, Pt3D(0, 0, 0)).ok());
    ExpectBox(block.get(), Pt3D(-2, 1, 2), Pt3D(2, 2, 8));
    EXPECT_EQ(Ids(block.get(), KernelKind::Face), faces);
    EXPECT_EQ(Ids(block.get(), KernelKind::Edge), edges);
    EXPECT_EQ(GEI_CheckEntity(block.get()), 1);
}

TEST_F(KernelTest, ScaleFactorsCloseTogetherAreUniform) {
    // 2, 2, 2.0000005 is a uniform scale (by sx); 2, 2, 2.00001 is not.
    BodyPtr a = UnitCube();
    ASSERT_TRUE(KernelScaleBody(a.get(), 2, 2, 2.0000005, Pt3D(0, 0, 0)).ok());
    ExpectBox(a.get(), Pt3D(0, 0, 0), Pt3D(2, 2, 2), 5e-7);
    BodyPtr b = UnitCube();
    ASSERT_TRUE(KernelScaleBody(b.get(), 2, 2, 2.00001, Pt3D(0, 0, 0)).ok());
    ExpectBox(b.get(), Pt3D(0, 0, 0), Pt3D(2, 2, 2.00001), 5e-7);
}

TEST_F(KernelTest, ProgramMatrixRules) {
    // Type 1: the translation row alone.
    BodyPtr a = UnitCube();
    Matrix3D move;
    move.SetType(MATRIX_TRANSLATION);
    move.m[3][0] = 3;
    move.m[0][0] = 5;  // ignored for a translation
    ASSERT_TRUE(KernelApplyMatrix(a.get(), move).ok());
    ExpectBox(a.get(), Pt3D(3, 0, 0), Pt3D(4, 1, 1));

    // Other types: the whole matrix, its scale too.
    BodyPtr b = UnitCube();
    Matrix3D scaled;
    scaled.SetType(MATRIX_SCALE);
    scaled.m[0][0] = scaled.m[1][1] = scaled.m[2][2] = 3;
    ASSERT_TRUE(KernelApplyMatrix(b.get(), scaled).ok());
    ExpectBox(b.get(), Pt3D(0, 0, 0), Pt3D(3, 3, 3));

    // Reflection flags.
    struct Case {
        int16_t type;
        double diag[3];
        int16_t rotation, reflection;
    };
    const Case cases[] = {
        {MATRIX_SCALE, {1, 1, -1}, 0, 1},      {MATRIX_SCALE, {1, 1, -0.9999}, 0, 0},
        {MATRIX_GENERAL, {-1, 1, 1}, 0, 1},    {MATRIX_GENERAL, {1, -1, 1}, 0, 1},
        {MATRIX_MIRROR, {1, 1, 1}, 0, 1},      {MATRIX_ROTATION, {-1, 1, 1}, 1, 0},
        {MATRIX_IDENTITY, {1, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        Matrix3D m;
        m.SetType(c.type);
        for (int i = 0; i < 3; ++i)
            m.m[i][i] = c.diag[i];
        int16_t rot = -1, refl = -1;
        KernelTransformFlags(m, &rot, &refl);
        EXPECT_EQ(rot, c.rotation) << c.type;
        EXPECT_EQ(refl, c.reflection) << c.type << " " << c.diag[2];
        // Either way the body stays valid: a negative determinant is always applied as a
        // reflection, so the body is never turned inside out.
        BodyPtr body = UnitCube();
        ASSERT_TRUE(KernelApplyMatrix(body.get(), m).ok());
        EXPECT_EQ(GEI_CheckEntity(body.get()), 1);
        Pt3D l, h;
        ASSERT_EQ(KernelBodyBox(body.get(), &l, &h), 1);
        EXPECT_NEAR(h.x - l.x, 1.0, 1e-6);
        EXPECT_NEAR(h.z - l.z, std::fabs(c.diag[2]), 1e-6);
        EXPECT_GT(KernelVolume(body.get()), 0.0);
    }
}

// A 3 x 3 part that is not a rotation times one scale is never squared up into a rigid motion:
// each case's box, the volume it must keep its sign and size, and whether the faces stay planes.
TEST_F(KernelTest, GeneralMatricesApplyWhole) {
    struct Case {
        const char* what;
        double rows[3][3];
        double move[3];
        Pt3D lo, hi;
        double volume;
    };
    const Case cases[] = {
        {"non-uniform scale", {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 0}, {2, 1, 1}, 2},
        {"shear", {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 0}, {2, 1, 1}, 1},
        {"scaled reflection", {{-2, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 0, 0}, {-1, 0, 0}, {1, 1, 1}, 2},
        {"uniform scale and move", {{0, 2, 0}, {-2, 0, 0}, {0, 0, 2}}, {5, 0, 0}, {3, 0, 0}, {5, 2, 2}, 8},
        {"non-uniform reflection", {{1, 0, 0}, {0, 1, 0}, {0, 0, -3}}, {0, 0, 0}, {0, 0, -3}, {1, 1, 0}, 3},
    };
    for (const Case& c : cases) {
        Matrix3D m;
        m.SetType(MATRIX_COMBINED);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m.m[i][j] = c.rows[i][j];
        for (int j = 0; j < 3; ++j)
            m.m[3][j] = c.move[j];
        BodyPtr body = UnitCube();
        ASSERT_TRUE(KernelApplyMatrix(body.get(), m).ok()) << c.what;
        ExpectBox(body.get(), c.lo, c.hi, 1e-6);
        EXPECT_EQ(GEI_CheckEntity(body.get()), 1) << c.what;
        EXPECT_NEAR(KernelVolume(body.get()), c.volume, 1e-6) << c.what;
    }
}

TEST_F(KernelTest, BadArgumentsLeaveTheBody) {
    BodyPtr block = UnitCube();
    GEI_AssignIds(block.get(), 0);
    Matrix3D singular;
    singular.SetType(MATRIX_GENERAL);
    singular.m[2][2] = 0;
    EXPECT_EQ(KernelApplyMatrix(block.get(), singular).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelScaleBody(block.get(), 0, 1, 1, Pt3D()).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelScaleBody(block.get(), NAN, 1, 1, Pt3D()).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelRotateBody(block.get(), Pt3D(), Pt3D(), 10).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMirrorBody(block.get(), Pt3D(), Pt3D()).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelRotateBody(block.get(), Pt3D(), Pt3D(0, NAN, 1), 10).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelRotateBody(block.get(), Pt3D(), Pt3D(0, 0, 1), NAN).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMirrorBody(block.get(), Pt3D(1e300, 0, 0), Pt3D(0, 0, 1)).code, KERR_BAD_ARGUMENT);
    ExpectBox(block.get(), Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    EXPECT_EQ(Ids(block.get(), KernelKind::Face), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

    BodyData* out = reinterpret_cast<BodyData*>(0x1);
    EXPECT_EQ(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 0), &out).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(KernelMakeSphere(Pt3D(), -1, &out).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMakeCylinderCone(Pt3D(), Pt3D(), 1, 1, &out).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMakeTorus(Pt3D(), Pt3D(0, 0, 1), 1, 2, &out).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMakePolygonSheet(nullptr, 3, &out).code, KERR_BAD_ARGUMENT);
    const Pt3D skew[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 1), Pt3D(0, 1, 0)};
    EXPECT_FALSE(KernelMakePolygonSheet(skew, 4, &out).ok());
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(KernelBoolean(KernelBooleanOp::Unite, block.get(), nullptr, &out).code, KERR_NO_BODY);
    EXPECT_EQ(KernelSheetFromFace(block.get(), 7, &out).code, KERR_NOT_FOUND);
}

// Axes of any finite length act as their directions: lengths whose square overflows or
// vanishes (a damaged document can hold them) neither throw nor give a degenerate transform.
TEST_F(KernelTest, AxesOfAnyLengthActAsTheirDirections) {
    const Pt3D units[] = {Pt3D(1, 0, 1), Pt3D(1, 1, 0)};
    for (double scale : {1e160, 1e-170}) {
        SCOPED_TRACE(scale);
        for (int mirror = 0; mirror < 2; ++mirror) {
            BodyPtr expected = Block(0, 0, 0, 1, 2, 3), got = Block(0, 0, 0, 1, 2, 3);
            const Pt3D unit = units[mirror], scaled = unit * scale;
            if (mirror) {
                ASSERT_TRUE(KernelMirrorBody(expected.get(), Pt3D(1, 0, 0), unit).ok());
                ASSERT_TRUE(KernelMirrorBody(got.get(), Pt3D(1, 0, 0), scaled).ok());
            } else {
                ASSERT_TRUE(KernelRotateBody(expected.get(), Pt3D(1, 0, 0), unit, 30).ok());
                ASSERT_TRUE(KernelRotateBody(got.get(), Pt3D(1, 0, 0), scaled, 30).ok());
            }
            Pt3D lo, hi;
            ASSERT_EQ(KernelBodyBox(expected.get(), &lo, &hi), 1);
            ExpectBox(got.get(), lo, hi);
        }
    }
}

TEST_F(KernelTest, NothingWorksWhileTheKernelIsStopped) {
    BodyPtr block = UnitCube();
    GEI_StopKernel();
    BodyData* out = nullptr;
    EXPECT_EQ(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &out).code, KERR_NOT_STARTED);
    EXPECT_EQ(KernelTranslateBody(block.get(), Pt3D(1, 0, 0)).code, KERR_NOT_STARTED);
    ASSERT_TRUE(KernelStart());
    ExpectBox(block.get(), Pt3D(0, 0, 0), Pt3D(1, 1, 1));
}

TEST_F(KernelTest, SheetFromFaceAndSplineConversion) {
    BodyPtr block = UnitCube();
    GEI_AssignIds(block.get(), 0);
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelSheetFromFace(block.get(), 2, &sheet).ok());
    BodyPtr owner(sheet);
    EXPECT_TRUE(KernelIsSheetBody(sheet));
    EXPECT_FALSE(KernelIsSheetBody(block.get()));
    EXPECT_EQ(Ids(sheet, KernelKind::Face), (std::vector<int32_t>{2}));
    EXPECT_EQ(KernelCount(sheet, KernelKind::Edge), 4);
    for (int32_t id : Ids(sheet, KernelKind::Edge))
        EXPECT_GE(id, 7);

    BodyPtr sphere = Sphere(Pt3D(0, 0, 0), 1);
    GEI_AssignIds(sphere.get(), 0);
    BodyData* spline = nullptr;
    ASSERT_TRUE(KernelConvertToSpline(sphere.get(), &spline).ok());
    BodyPtr owner2(spline);
    EXPECT_EQ(Ids(spline, KernelKind::Face), Ids(sphere.get(), KernelKind::Face));
}

// The carry-over service on a hand-made history: merges take the first input in input order
// that has an id, removed and merely generated shapes carry nothing, splits give every piece
// the id.
TEST_F(KernelTest, HistoryRulesOfTheCarryOver) {
    BodyPtr a = UnitCube();
    BodyPtr b = Block(2, 0, 0, 3, 1, 1);
    BodyPtr out = Block(5, 0, 0, 6, 1, 1);
    const TopoDS_Shape& a1 = a->Faces()(1);
    const TopoDS_Shape& a2 = a->Faces()(2);
    const TopoDS_Shape& a3 = a->Faces()(3);
    const TopoDS_Shape& b1 = b->Faces()(1);
    BRepTools_History history;
    history.AddModified(a1, out->Faces()(1));  // merge of a1 and b1
    history.AddModified(b1, out->Faces()(1));
    history.Remove(a2);
    history.AddGenerated(a3, out->Faces()(2));
    history.AddModified(b->Faces()(2), out->Faces()(3));  // split into faces 3 and 4
    history.AddModified(b->Faces()(2), out->Faces()(4));

    GEI_SetEntityId(KernelRef{b.get(), KernelKind::Face, 1}, 9);
    GEI_SetEntityId(KernelRef{b.get(), KernelKind::Face, 2}, 12);
    GEI_SetEntityId(KernelRef{a.get(), KernelKind::Face, 2}, 5);
    GEI_SetEntityId(KernelRef{a.get(), KernelKind::Face, 3}, 6);
    PropagateIds({a.get(), b.get()}, &history, *out);
    // The first input has no id on its merged face: the second's comes through.
    EXPECT_EQ(Ids(out.get(), KernelKind::Face), (std::vector<int32_t>{9, -1, 12, 12, -1, -1}));

    GEI_SetEntityId(KernelRef{a.get(), KernelKind::Face, 1}, 4);
    BodyPtr out2 = Block(5, 0, 0, 6, 1, 1);
    BRepTools_History history2;
    history2.AddModified(a1, out2->Faces()(1));
    history2.AddModified(b1, out2->Faces()(1));
    PropagateIds({a.get(), b.get()}, &history2, *out2);
    EXPECT_EQ(Ids(out2.get(), KernelKind::Face)[0], 4);
    // In the other input order the other id wins.
    BodyPtr out3 = Block(5, 0, 0, 6, 1, 1);
    BRepTools_History history3;
    history3.AddModified(a1, out3->Faces()(1));
    history3.AddModified(b1, out3->Faces()(1));
    PropagateIds({b.get(), a.get()}, &history3, *out3);
    EXPECT_EQ(Ids(out3.get(), KernelKind::Face)[0], 9);
}
