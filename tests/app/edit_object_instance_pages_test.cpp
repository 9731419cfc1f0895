// The pages of transformed copies in the Edit Object palette: which selections show them, the
// stored transform in the document's unit, what Apply stores on the copy's link and how the
// copy is rebuilt from it, the refused factors, undo, and the end of the link at flattening.
#include <cmath>

#include "app/edit_object_pages_fixture.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_instance_pages.h"
#include "document/links/history_flatten.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/xform_copy_link.h"
#include "solids/solid_class.h"
#include "solids/features/xform_copy.h"

namespace zdtest {
namespace {

// Drives the palette's instance pages against copies built and rebuilt by the solid code itself.
// Each test copies a unit block under a matrix, selects the copy and looks at the page offered for
// it. Most then type values in the document's unit and press Apply, which must change the matrix
// kept on the copy's link. The outcome is read at two ends: Stored gives the link's matrix and Box
// the extent of the rebuilt solid, so a matrix written without a rebuild is caught as well.
class InstancePagesTest : public EditPagesTest {
protected:
    // A unit block at the origin and a copy of it under the transform.
    static SolidClass* CopyOf(const Matrix3D& m, int16_t nonUniform = 0) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
        SolidClass* source = Keep(new SolidClass());
        source->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(source, body, 0);
        EntData* copy = nullptr;
        EXPECT_EQ(XformCopy_Make(source, &copy, &m, 4, 1), 1);
        auto* solid = dynamic_cast<SolidClass*>(copy);
        EXPECT_NE(solid, nullptr);
        // EXPECT_NE does not stop the helper, so this test keeps a failed cast from being
        // dereferenced; the caller then gets null.
        if (solid) {
            // XformCopy_Make has no parameter for the flag, so it is set afterwards and the copy
            // is regenerated under it. With 1 the scale page offers three factors, with 0 only
            // one.
            solid->S1 = nonUniform;
            EXPECT_EQ(XformCopy_Regenerate(solid), 1);
        }
        return solid;
    }
    static Matrix3D Translation(const Pt3D& t) {
        Matrix3D m;
        // The vector goes into the entries and is also kept as origin and type, because the tests
        // read it from both places: a move of 20 in x is GetOrigin() (20, 0, 0) as well as m[3][0]
        // = 20.
        m.Translate(t.x, t.y, t.z);
        m.SetOrigin(t);
        m.SetType(MATRIX_TRANSLATION);
        return m;
    }
    static Matrix3D Rotation(const Pt3D& at, const Pt3D& axis, double degrees) {
        Matrix3D m;
        MakeAxisRotation(&at, axis, degrees, &m);
        return m;
    }
    // Returns a snapshot. Read it again after each Apply or undo, since an earlier result does not
    // follow the link.
    static Matrix3D Stored(EntData* copy) {
        Matrix3D m;
        EXPECT_TRUE(XformCopy_GetMatrix(copy, &m));
        return m;
    }
    static void Box(EntData* e, Pt3D* lo, Pt3D* hi) {
        *lo = Pt3D(1e9, 1e9, 1e9);
        *hi = Pt3D(-1e9, -1e9, -1e9);
        // The corners start inside out, so if the call leaves them alone the low corner stays at
        // 1e9 and the comparison fails instead of passing on old values.
        GEI_GetBoundingBox(e, 0, lo, hi);
    }
    static std::vector<int32_t> InstanceTabs() {
        std::vector<int32_t> found;
        for (int32_t id : Tabs())
            if (id >= 49 && id <= 52)
                found.push_back(id);
        return found;
    }
    static void ExpectNear(const Pt3D& a, const Pt3D& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-7) << what;
        EXPECT_NEAR(a.y, b.y, 1e-7) << what;
        EXPECT_NEAR(a.z, b.z, 1e-7) << what;
    }
};

TEST_F(InstancePagesTest, EachCopyShowsThePageOfItsKindAloneAndNoneWithAnotherEntity) {
    struct Case {
        const char* name;
        Matrix3D matrix;
        int32_t page;
    };
    const Case cases[] = {
        {"translation", Translation(Pt3D(1, 2, 3)), qenInstTransEditPage::kKindId},
        {"rotation", Rotation(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30), qenInstRotateEditPage::kKindId},
        {"scale", InstEdit_ScaleAbout(Pt3D(0, 0, 0), 2, 2, 2), qenInstScaleEditPage::kKindId},
        {"mirror", InstEdit_MirrorIn(Pt3D(0, 0, 5), Pt3D(0, 0, 1)),
         qenInstMirrorEditPage::kKindId},
    };
    LineClass* line = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    for (const Case& c : cases) {
        SolidClass* copy = CopyOf(c.matrix);
        Show({copy});
        EXPECT_EQ(InstanceTabs(), std::vector<int32_t>{c.page}) << c.name;
        Show({copy, line});
        EXPECT_TRUE(InstanceTabs().empty()) << c.name << " with a line";
        // Both orders are tried, so the answer cannot depend on which entity was selected first.
        Show({line, copy});
        EXPECT_TRUE(InstanceTabs().empty()) << c.name << " after a line";
    }
    // Kind and matrix are equal here, so only the number of copies can be what hides the page.
    SolidClass* a = CopyOf(cases[1].matrix);
    SolidClass* b = CopyOf(cases[1].matrix);
    Show({a, b});
    EXPECT_TRUE(InstanceTabs().empty()) << "two copies of one kind";
}

TEST_F(InstancePagesTest, ATranslationInMillimetresIsStoredInInchesAndTheCopyMoves) {
    using P = qenInstTransEditPage;
    gPrefsStore->UnitGroup()->SetUnitType(4);
    // A copy of a move (kind 220) and one of a feature array (kind 248).
    for (uint8_t kind : {uint8_t{220}, uint8_t{248}}) {
        SolidClass* copy = CopyOf(Translation(Pt3D(10, 0, 0)));
        // The kind is changed after CopyOf has built the copy, so the rebuilds after Apply and
        // undo are the ones that run under the tested kind.
        copy->SetKind(kind);
        Show({copy});
        ASSERT_TRUE(Tab(P::kKindId)) << int(kind);
        // The link holds 10 inches: 10 * 25.4 = 254 mm.
        EXPECT_NEAR(Number(P::kX), 254.0, 1e-9);
        EXPECT_NEAR(Number(P::kY), 0.0, 1e-9);
        EXPECT_NEAR(Number(P::kZ), 0.0, 1e-9);
        // 508 / 25.4 = 20 inches, the value expected in the stored matrix.
        Type(P::kX, "508");
        Apply();
        const Matrix3D m = Stored(copy);
        EXPECT_EQ(m.GetType(), MATRIX_TRANSLATION);
        ExpectNear(m.GetOrigin(), Pt3D(20, 0, 0), "the stored translation");
        EXPECT_NEAR(m.m[3][0], 20.0, 1e-9) << "the entries agree";
        Pt3D lo, hi;
        Box(copy, &lo, &hi);
        ExpectNear(lo, Pt3D(20, 0, 0), "the rebuilt copy");
        Undo_DoUndo(1);
        ExpectNear(Stored(copy).GetOrigin(), Pt3D(10, 0, 0), "undone");
        // The undo has to bring back the body too, not just the matrix on the link.
        Box(copy, &lo, &hi);
        EXPECT_NEAR(lo.x, 10.0, 1e-7) << int(kind);
    }
}

TEST_F(InstancePagesTest, ARotationAngleEditKeepsTheAxisAndTheCopyTurnsByIt) {
    using P = qenInstRotateEditPage;
    SolidClass* copy = CopyOf(Rotation(Pt3D(1, 0, 0), Pt3D(0, 0, 1), 30));
    Show({copy});
    ASSERT_TRUE(Tab(P::kKindId));
    EXPECT_NEAR(Number(P::kAngle), 30.0, 1e-6);
    EXPECT_NEAR(Number(P::kPointX), 1.0, 1e-9);
    EXPECT_NEAR(Number(P::kAxisZ), 1.0, 1e-9);
    Type(P::kAngle, "90");
    Apply();
    const Matrix3D m = Stored(copy);
    EXPECT_EQ(m.GetType(), MATRIX_ROTATION);
    EXPECT_NEAR(m.GetAngle(), 90.0, 1e-9);
    ExpectNear(m.GetOrigin(), Pt3D(1, 0, 0), "the axis point kept");
    // For a rotation the matrix keeps the turning axis as its X axis and a point on that axis as
    // its origin.
    ExpectNear(m.GetXAxis(), Pt3D(0, 0, 1), "the axis kept");
    // A quarter turn about the vertical through (1, 0, 0) takes the block to x 0..1, y -1..0.
    Pt3D lo, hi;
    Box(copy, &lo, &hi);
    // The turn takes (x, y) to (1 - y, x - 1): corner (0, 0) lands on (1, -1) and corner (1, 1) on
    // (0, 0). Heights stay 0 to 1.
    ExpectNear(lo, Pt3D(0, -1, 0), "rebuilt low corner");
    ExpectNear(hi, Pt3D(1, 0, 1), "rebuilt high corner");
}

TEST_F(InstancePagesTest, AUniformScaleHasOneFactorRowAndTypingItScalesEveryAxis) {
    using P = qenInstScaleEditPage;
    SolidClass* copy = CopyOf(InstEdit_ScaleAbout(Pt3D(0, 0, 0), 2, 2, 2));
    Show({copy});
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    EXPECT_EQ(Text(P::kFactorLabel), IStringRef(873).Text());
    EXPECT_TRUE(Visible(P::kX));
    EXPECT_FALSE(Visible(P::kY));
    EXPECT_FALSE(Visible(P::kZ));
    EXPECT_DOUBLE_EQ(Number(P::kX), 2.0);
    Type(P::kX, "3");
    Apply();
    const Matrix3D m = Stored(copy);
    // Only the X field was typed, yet all three diagonal entries must follow, or the copy would no
    // longer be uniform.
    EXPECT_NEAR(m.m[0][0], 3.0, 1e-12);
    EXPECT_NEAR(m.m[1][1], 3.0, 1e-12);
    EXPECT_NEAR(m.m[2][2], 3.0, 1e-12);
    Pt3D lo, hi;
    Box(copy, &lo, &hi);
    ExpectNear(hi, Pt3D(3, 3, 3), "rebuilt three times the block");
}

TEST_F(InstancePagesTest, ANonUniformScaleTakesOneAxisAndRefusesAZeroFactor) {
    using P = qenInstScaleEditPage;
    // The last argument sets the non-uniform flag, which brings out the Y and Z rows and the other
    // label.
    SolidClass* copy = CopyOf(InstEdit_ScaleAbout(Pt3D(0, 0, 0), 2, 1, 1), 1);
    Show({copy});
    Front(P::kKindId);
    EXPECT_EQ(Text(P::kFactorLabel), IStringRef(1243).Text());
    EXPECT_TRUE(Visible(P::kY));
    EXPECT_TRUE(Visible(P::kZ));
    Type(P::kY, "4");
    Apply();
    Matrix3D m = Stored(copy);
    // Y alone was typed, so the factors 2 and 1 on the other axes have to survive the Apply.
    EXPECT_NEAR(m.m[0][0], 2.0, 1e-12);
    EXPECT_NEAR(m.m[1][1], 4.0, 1e-12);
    EXPECT_NEAR(m.m[2][2], 1.0, 1e-12);

    struct Case {
        const char* name;
        const char* x;
        const char* y;
        const char* z;
    };
    // A null text leaves that field untouched. In the second case Y and Z are valid, but the zero
    // in X must refuse the whole Apply, so 5 and 6 are not written either.
    for (const Case& c : {Case{"X 0", "0", nullptr, nullptr}, Case{"X 0 with Y and Z", "0", "5", "6"},
                          Case{"Z 0", nullptr, nullptr, "0"}}) {
        Show({copy});
        // The message has to be announced before the Apply that raises it.
        ExpectMessage();
        // Messages pile up over the cases, so each case checks for one more than before.
        const size_t before = Messages().size();
        for (auto [id, text] : {std::pair{P::kX, c.x}, std::pair{P::kY, c.y},
                                std::pair{P::kZ, c.z}})
            if (text)
                Type(id, text);
        Apply();
        ASSERT_EQ(Messages().size(), before + 1) << c.name;
        EXPECT_EQ(Messages().back(), RefusalText());
        m = Stored(copy);
        EXPECT_NEAR(m.m[0][0], 2.0, 1e-12) << c.name;
        EXPECT_NEAR(m.m[1][1], 4.0, 1e-12) << c.name;
        EXPECT_NEAR(m.m[2][2], 1.0, 1e-12) << c.name;
    }
}

TEST_F(InstancePagesTest, AStoredFactorOfZeroIsShownReadOnlyAndNeverWritten) {
    using P = qenInstScaleEditPage;
    SolidClass* copy = CopyOf(InstEdit_ScaleAbout(Pt3D(0, 0, 0), 2, 1, 1), 1);
    // A damaged record: the Y factor lost.
    Matrix3D damaged = Stored(copy);
    // Storing the matrix directly gets round the page, which would refuse a zero factor.
    damaged.m[1][1] = 0.0;
    ASSERT_TRUE(XformCopy_StoreMatrix(copy, &damaged));
    Show({copy});
    Front(P::kKindId);
    // The X factor of 2 is sound, but one zero factor locks the others too.
    EXPECT_EQ(Enabled(P::kX), 0);
    EXPECT_EQ(Enabled(P::kY), 0);
    ExpectMessage();
    Type(P::kX, "3");
    Type(P::kOriginX, "1");
    Apply();
    ASSERT_EQ(Messages().size(), 1u);
    const Matrix3D m = Stored(copy);
    // Compared exactly, because a refused Apply must not even rewrite the entry with a rounded
    // value.
    EXPECT_EQ(m.m[0][0], 2.0);
    EXPECT_EQ(m.m[1][1], 0.0);
    // An origin was typed along with the factor; with a zero factor on the matrix this entry must
    // not become infinite or NaN.
    EXPECT_TRUE(std::isfinite(m.m[3][0]));
}

TEST_F(InstancePagesTest, AMirrorNormalShowsInMillimetresAndAMovedPlaneMovesTheCopy) {
    using P = qenInstMirrorEditPage;
    gPrefsStore->UnitGroup()->SetUnitType(4);
    SolidClass* copy = CopyOf(InstEdit_MirrorIn(Pt3D(0, 0, 2), Pt3D(0, 0, 1)));
    Pt3D lo, hi;
    Box(copy, &lo, &hi);
    // The mirror takes z to 4 - z, so the block's 0..1 becomes 3..4.
    ExpectNear(lo, Pt3D(0, 0, 3), "mirrored in z = 2");
    Show({copy});
    ASSERT_TRUE(Tab(P::kKindId));
    EXPECT_NEAR(Number(P::kNormalX), 0.0, 1e-9);
    EXPECT_NEAR(Number(P::kNormalY), 0.0, 1e-9);
    // The unit normal is shown like a length, so 1 reads 25.4; the plane point at z = 2 reads
    // 50.8.
    EXPECT_NEAR(Number(P::kNormalZ), 25.4, 1e-9);
    EXPECT_NEAR(Number(P::kPointZ), 50.8, 1e-9);
    Type(P::kPointZ, "76.2");
    Apply();
    // 76.2 / 25.4 = 3. The mirror now takes z to 6 - z, which puts the block at 5..6.
    ExpectNear(Stored(copy).GetOrigin(), Pt3D(0, 0, 3), "the plane point");
    // For a mirror the matrix keeps the plane's normal as its X axis.
    ExpectNear(Stored(copy).GetXAxis(), Pt3D(0, 0, 1), "the normal kept");
    Box(copy, &lo, &hi);
    ExpectNear(lo, Pt3D(0, 0, 5), "mirrored in z = 3");
    ExpectNear(hi, Pt3D(1, 1, 6), "mirrored in z = 3");
}

TEST_F(InstancePagesTest, AfterFlatteningNoInstancePageApplies) {
    SolidClass* copy = CopyOf(Translation(Pt3D(1, 0, 0)));
    Show({copy});
    // Shows that the page was there before, so the empty list below can only come from the
    // flattening.
    ASSERT_EQ(InstanceTabs().size(), 1u);
    FlattenDocumentHistory();
    Show({copy});
    EXPECT_TRUE(InstanceTabs().empty());
}

}  // namespace
}  // namespace zdtest
