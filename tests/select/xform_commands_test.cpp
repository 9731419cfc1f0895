// The XForm tool's Rotate, Mirror, Scale and Align commands on a document: their transforms,
// the planes and factors they refuse, typed values that replace the last step only while it is
// the newest undo command, stored options outside their lists, and the clicked runs of the
// commands in the model window.
#include "select/xform_fixture.h"

#include <cstring>

#include "curves/tool_opts.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "kernel/queries/body_queries.h"
#include "model/kernel_report.h"
#include "platform/w32/user.h"
#include "select/xform/xform_align.h"
#include "select/xform/xform_mirror.h"
#include "select/xform/xform_rotate.h"
#include "select/xform/xform_scale.h"
#include "shell/program_flags.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace xformtest;

// Tests for whole commands queue their clicks, moves and idle checks on driver() first and then
// start the command with session.Run. The queue plays back in the order written while the command
// waits, so an OnIdle check sees the state left by the steps before it.
class XformCommandsTest : public XformTest {
protected:
    // The options below are globals that outlive a command, so each test starts from known values
    // whatever the one before it chose. The base set-up has to come first, as the lines after it
    // use gMainView.
    void SetUp() override {
        XformTest::SetUp();
        // The origin in the middle of the window, a unit about 20 pixels.
        gMainView->SetStandardOrientation(3, 0);
        gMainView->SetViewWindow(-10, -7.5, -100, 10, 7.5, 100);
        // Option 1 rotates by three clicked points, and option 0 uses an axis picked by
        // gRotateAxis.
        gLastRotateOption = 1;
        gRotateAxis = 1;
        gMirrorMode = 1;
        gAlignMethod = 1;
    }
    // Calls an entry handler directly with texts laid out as fixed slots of kEntryBarTextSize
    // characters, one per field. Reason 0 stands for Enter and 1 for a field that was only left.
    // Pass at most kEntryBarFields values, each short enough for its slot with the terminator, as
    // strcpy checks neither.
    static void Type(std::initializer_list<const char*> values, int16_t reason,
                     void (*handler)(char*, const uint8_t*, int16_t, int16_t)) {
        static char texts[kEntryBarTextSize * kEntryBarFields];
        // The buffer is static, so without this a call with one value would still carry the second
        // and third values of an earlier, longer call. Fields not given reach the handler as empty
        // strings.
        std::memset(texts, 0, sizeof texts);
        int i = 0;
        for (const char* v : values)
            std::strcpy(texts + kEntryBarTextSize * i++, v);
        handler(texts, nullptr, 0, reason);
    }
    // Rounds to the nearest pixel because the projection may give 199.9999 for 200; cutting it off
    // would put the click a whole pixel away, about 0.05 of a unit here.
    w32::POINT PixelOf(const Pt3D& p) const {
        double x = 0, y = 0;
        gMainView->WorldToPixelF(p.x, p.y, p.z, &x, &y);
        return w32::POINT{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // A click at the point's pixel, a second after the last step (never a double click).
    void ClickAt(const Pt3D& p) {
        const w32::POINT at = PixelOf(p);
        driver().Advance(1000);
        // The first move goes two pixels beside the target, so the pointer really moves onto the
        // point even when the previous click was on the same spot.
        driver().Move(hwnd, at.x - 2, at.y - 2).Move(hwnd, at.x, at.y).Click(hwnd, at.x, at.y);
    }
    // Ends the command that waits: the break flag, then an event that lets it see it.
    void EndCommand() {
        // Flag 1 ends the command, while the tests that operate a message line field raise 2. The
        // flag is global, so tests set it back to 0 after the run.
        driver().OnIdle([] { gBreakFlag = 1; }).Move(hwnd, 3, 3);
    }
};

// Uses EXPECT rather than ASSERT, so all three coordinates are reported and the test goes on. The
// tolerance is absolute, which suits the small coordinates used here.
void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

}  // namespace

// ---- Rotate --------------------------------------------------------------------------------

TEST_F(XformCommandsTest, RotationsAboutAnAxis) {
    auto* a = Add(new LineClass(Pt3D(2, 0, 0), Pt3D(2, 1, 0)));
    auto* b = Add(new LineClass(Pt3D(0, 1, 2), Pt3D(5, 5, 5)));
    Pt3D axis;
    ASSERT_TRUE(Xform_RotateAxisOf(1, &axis));
    ExpectAt(axis, Pt3D(0, 0, 1), "the work plane's normal");
    Select({a});
    // The point lies (1, 0, 0) from the centre, a quarter turn makes that (0, 1, 0), and adding
    // the centre gives (1, 1, 0). A turn the wrong way would give (1, -1, 0).
    ASSERT_EQ(Xform_RotatePass(Pt3D(1, 0, 0), axis, 90, 981), 1);
    ExpectAt(a->Pts[0], Pt3D(1, 1, 0), "about (1, 0, 0) by 90");
    EXPECT_EQ(Xform_State().last.state, 3);
    // The record has to keep the centre, because an angle typed later without a centre repeats the
    // rotation about this point.
    ExpectAt(Xform_State().last.point, Pt3D(1, 0, 0), "the record's centre");
    // An axis through two points: (0,0,0) to (1,0,0), 180 degrees.
    Select({b});
    // Half a turn about X keeps x and changes the sign of y and z, so (0, 1, 2) becomes (0, -1,
    // -2).
    ASSERT_EQ(Xform_RotatePass(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 180, 981), 1);
    ExpectAt(b->Pts[0], Pt3D(0, -1, -2), "half a turn about X");
    // No axis: refused.
    EXPECT_EQ(Xform_RotatePass(Pt3D(0, 0, 0), Pt3D(0, 0, 0), 30, 981), 0);
    // Angle 0 with the copy state: copies on their sources.
    Select({a});
    Xform_State().last.copyState = 1;
    ASSERT_EQ(Xform_RotatePass(Pt3D(0, 0, 0), axis, 0, 981), 1);
    // After a copying pass the selection starts with the new entity instead of the source. An
    // angle of 0 must not be taken for nothing to do, or no copy would appear here.
    EntData* copy = Select_FirstEntity();
    ASSERT_NE(copy, a);
    ExpectAt(copy->Pts[0], a->Pts[0], "the copy on its source");
    ExpectAt(copy->Pts[1], a->Pts[1], "the copy on its source");
}

TEST_F(XformCommandsTest, RotationsByThreePoints) {
    struct Case {
        const char* what;
        Pt3D p0, p1, p2;
        double theta;
    };
    // In the last two cases the directions from the centre are parallel, so their cross product
    // gives no axis. The axis is therefore not compared with a fixed value but judged by where it
    // turns the start point.
    const Case cases[] = {
        {"a quarter turn", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), 90},
        {"on one line, one side", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), 0},
        {"on one line, both sides", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(-1, 0, 0), 180},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a result that was never written fails the comparison.
        double theta = -1;
        Pt3D axis;
        ASSERT_TRUE(Xform_RotationOfThreePoints(c.p0, c.p1, c.p2, &theta, &axis)) << c.what;
        EXPECT_NEAR(theta, c.theta, 1e-9) << c.what;
        // The start direction turns onto the end direction.
        Matrix3D m;
        MakeAxisRotation(&c.p0, axis, theta, &m);
        const Pt3D turned = TransformPoint(&c.p1, &m);
        // Only directions are compared, since the clicked end point may lie at another distance:
        // in the second case the start stays at 1 while the end is at 2.
        Pt3D want = c.p2 - c.p0;
        want.Normalize();
        Pt3D got = turned - c.p0;
        got.Normalize();
        ExpectAt(got, want, c.what);
    }
    // The centre on the start point: the box, nothing else.
    MSGBOX_Reset();
    const int32_t undo = DocUndo()->CountUndo();
    // A start point 5e-7 from the centre already counts as being on it. The results are null here,
    // so the refusal has to come before either is written.
    EXPECT_FALSE(Xform_RotationOfThreePoints(Pt3D(0, 0, 0), Pt3D(0, 0, 5e-7), Pt3D(0, 1, 0),
                                             nullptr, nullptr));
    EXPECT_EQ(MessageBox_LastText(), IStringRef(2042).Text());
    EXPECT_EQ(MessageBox_LastTitle(), IStringRef(2043).Text());
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
}

TEST_F(XformCommandsTest, ThreeClickedPointsTurnTheSelectionAndShowTheAngle) {
    auto* line = Add(new LineClass(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(1, 0, 0));
    ClickAt(Pt3D(0, 1, 0));
    driver().Move(hwnd, 5, 5);
    // This runs inside session.Run, before the queued end of the command. What it captures by
    // reference must live until Run returns.
    driver().OnIdle([&] {
        ExpectAt(line->Pts[0], Pt3D(0, 1, 0), "(1, 0, 0) turned onto (0, 1, 0)");
        EXPECT_NEAR(Xform_RotationAngle(), 90, 1e-9);
    });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Rotate(); }));
    gBreakFlag = 0;
}

TEST_F(XformCommandsTest, TypedValuesReplaceTheLastRotation) {
    auto* line = Add(new LineClass(Pt3D(2, 0, 0), Pt3D(3, 0, 0)));
    Select({line});
    Pt3D axis(0, 0, 1);
    // Before any rotation of the run: stored, nothing turns.
    Xform_State().last.state = 0;
    // The four fields are the centre's x, y and z and then the angle. With state 0 there is no
    // last rotation to replace, so even Enter only stores the 30.
    Type({"0", "0", "0", "30"}, 0, Xform_RotateAxisEntry);
    EXPECT_NEAR(Xform_RotationAngle(), 30, 1e-12);
    ExpectAt(line->Pts[0], Pt3D(2, 0, 0), "nothing rotated");
    ASSERT_EQ(Xform_RotatePass(Pt3D(0, 0, 0), axis, 90, 981), 1);
    ExpectAt(line->Pts[0], Pt3D(0, 2, 0), "a quarter turn");
    const int32_t depth = DocUndo()->CountUndo();
    // A field only left: stored, nothing redone.
    Type({"45"}, 1, Xform_RotateAngleEntry);
    EXPECT_NEAR(Xform_RotationAngle(), 45, 1e-12);
    ExpectAt(line->Pts[0], Pt3D(0, 2, 0), "nothing redone");
    // Enter: the quarter turn replaced by a half turn.
    Type({"180"}, 0, Xform_RotateAngleEntry);
    // The old step is undone before the new one is made: 180 degrees from (2, 0, 0) gives (-2, 0,
    // 0), whereas adding it to the quarter turn would give (0, -2, 0).
    ExpectAt(line->Pts[0], Pt3D(-2, 0, 0), "the half turn from the start");
    // One command removed and one added leave the count as it was.
    EXPECT_EQ(DocUndo()->CountUndo(), depth);
    // With a typed centre.
    Type({"1", "0", "0", "180"}, 0, Xform_RotateAxisEntry);
    // Measured from the start (2, 0, 0), which lies 1 to the right of the centre and lands 1 to
    // its left at 0. Turning the previous result (-2, 0, 0) would give (4, 0, 0).
    ExpectAt(line->Pts[0], Pt3D(0, 0, 0), "about (1, 0, 0) from the start");
    EXPECT_EQ(DocUndo()->CountUndo(), depth);
    // After an unrelated command that command stays.
    DocUndo()->InitList("Other", 1);
    line->UndoAction(UNDO_PTS, 0);
    DocUndo()->CloseList();
    Type({"90"}, 0, Xform_RotateAngleEntry);
    // One for the unrelated command and one for the new rotation on top of it. Had the typed angle
    // removed the newest command without checking whose it was, the count would be depth + 1.
    EXPECT_EQ(DocUndo()->CountUndo(), depth + 2);
}

TEST_F(XformCommandsTest, StoredOptionsOutsideTheirListsStartFromTheDefaults) {
    gLastRotateOption = 5;
    gRotateAxis = 9;
    EXPECT_EQ(Xform_RotateMethod(), 1);
    EXPECT_EQ(Xform_RotateAxisChoice(), 1);
    struct Mirror {
        double stored;
        int16_t mode;
    };
    // Mirror modes round to the nearest whole number and then have to lie in the list: 2.4 gives 2
    // and 2.5 gives 3, while 0.2 rounds to 0 and falls back to 1, as do 7 and -3.
    for (const Mirror& m : {Mirror{2.4, 2}, Mirror{2.5, 3}, Mirror{5.2, 5}, Mirror{0.2, 1},
                            Mirror{7, 1}, Mirror{-3, 1}}) {
        gMirrorMode = m.stored;
        EXPECT_EQ(Xform_MirrorMode(), m.mode) << m.stored;
    }
    // Align methods drop the fraction instead of rounding: 3.7 gives 3 and 9.9 gives 9. 0.5
    // becomes 0, which is outside the list like 12, so both give 1.
    for (const auto& [stored, method] : {std::pair{3.7, 3}, {9.9, 9}, {0.5, 1}, {12.0, 1}}) {
        gAlignMethod = stored;
        EXPECT_EQ(Xform_AlignMethod(), method) << stored;
    }
    // A stored method 5: the command rotates by three points and waits for them.
    gLastRotateOption = 5;
    auto* line = Add(new LineClass(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    driver().Move(hwnd, 40, 40);
    driver().OnIdle([] {
        EXPECT_STREQ(MsgLine_GetPrompt(), IStringRef(985).Text());
        // The default is also written back, so the bad stored value is gone once the command
        // waits.
        EXPECT_EQ(gLastRotateOption, 1);
    });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Rotate(); }));
    gBreakFlag = 0;
}

TEST_F(XformCommandsTest, ARotatedBlockStaysAPrimitiveAUnionBecomesACopy) {
    auto* block = Add(new BlockClass(Pt3D(1, 0, 0), 2.0, 1.0, 1.0));
    const uint8_t kind = block->GetKind();
    SolidClass* feature = Union(Pt3D(5, 0, 0));
    // Room for 64 vertices; n receives the number found and the vector is then cut to it.
    std::vector<Pt3D> before(64);
    int32_t n = 0;
    GEI_GetVertexPositions(feature, before.data(), 64, &n);
    before.resize(static_cast<size_t>(n));
    Select({block, feature});
    const Pt3D centre(0, 0, 0), axis(0, 0, 1);
    ASSERT_EQ(Xform_RotatePass(centre, axis, 90, 981), 1);
    EXPECT_EQ(block->GetKind(), kind);
    Pt3D lo, hi;
    // The block stood from x 0 to 2 about y 0.
    BodyBox(block, &lo, &hi);
    // The block spans x 0 to 2 and y -0.5 to 0.5. A quarter turn about Z makes that x -0.5 to 0.5
    // and y 0 to 2.
    EXPECT_NEAR(lo.x, -0.5, 1e-6);
    EXPECT_NEAR(hi.y, 2, 1e-6);
    std::vector<EntData*> copies = LiveOfKind(QEN_SOLID, 220);
    // Exactly one, as a source left live beside its copy would make two.
    ASSERT_EQ(copies.size(), 1u);
    Matrix3D m;
    MakeAxisRotation(&centre, axis, 90, &m);
    std::vector<Pt3D> after(64);
    GEI_GetVertexPositions(copies[0], after.data(), 64, &n);
    after.resize(static_cast<size_t>(n));
    ASSERT_EQ(after.size(), before.size());
    // The copy may list its vertices in another order, so each turned vertex is matched to its
    // nearest one. This looks in one direction only, which is why the counts are compared first.
    for (const Pt3D& p : before) {
        const Pt3D q = TransformPoint(&p, &m);
        double best = 1e9;
        for (const Pt3D& r : after)
            best = std::min(best, (q - r).Length());
        EXPECT_LT(best, 1e-9);
    }
}

// ---- Mirror --------------------------------------------------------------------------------

TEST_F(XformCommandsTest, MirrorPlanes) {
    struct Case {
        const char* what;
        Pt3D normal, point;
        Pt3D from, to;
    };
    Pt3D n, p;
    // The plane of mode 1 holds the line and the work plane's normal. A line along X with the
    // normal along Z gives the plane y = 0.
    ASSERT_TRUE(Xform_MirrorLinePlane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &n, &p));
    // A point lands as far behind the plane as it stood before it: z 3 is 2 below the plane at 5
    // and goes to 7, and x 3 is 2 beyond the plane at 1 and goes to -1.
    const Case cases[] = {
        {"mode 2 at (0, 0, 5)", Pt3D(0, 0, 1), Pt3D(0, 0, 5), Pt3D(1, 2, 3), Pt3D(1, 2, 7)},
        {"mode 1 along X", n, p, Pt3D(1, 2, 3), Pt3D(1, -2, 3)},
        {"mode 3 at (1, 0, 0)", Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 2, 3), Pt3D(-1, 2, 3)},
    };
    for (const Case& c : cases) {
        const Matrix3D m = Xform_MirrorTransform(c.normal, c.point);
        EXPECT_EQ(m.type, MATRIX_MIRROR) << c.what;
        ExpectAt(TransformPoint(&c.from, &m), c.to, c.what);
    }
    // Two points along the work plane's normal, or one point twice: no plane.
    EXPECT_FALSE(Xform_MirrorLinePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 3), &n, &p));
    EXPECT_FALSE(Xform_MirrorLinePlane(Pt3D(1, 1, 0), Pt3D(1, 1, 0), &n, &p));
    EXPECT_FALSE(Xform_MirrorThreePointPlane(Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2), &n, &p));
    ASSERT_TRUE(Xform_MirrorThreePointPlane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), &n, &p));
    // Either sign of the normal describes the same plane, so only its size is checked.
    EXPECT_NEAR(std::fabs(n.z), 1, 1e-12);
}

TEST_F(XformCommandsTest, MirroredBlockAndCircle) {
    auto* block = Add(new BlockClass(Pt3D(1, 0, 0), 2.0, 1.0, 1.0));
    const double volume = Volume(block);
    auto* circle = Add(new CircleClass(Pt3D(3, 2, 0), 1.0, Pt3D(0, 0, 1)));
    Select({block, circle});
    const Matrix3D m = Xform_MirrorTransform(Pt3D(1, 0, 0), Pt3D(0, 0, 0));
    ASSERT_EQ(Xform_ApplyStep(1003, m, 0), 1);
    EXPECT_NEAR(Volume(block), volume, 1e-9);
    // A reflection reverses the sense of a body's faces. If that were not put right, the body
    // would be inside out and its volume negative.
    EXPECT_GT(Volume(block), 0);
    EXPECT_EQ(GEI_CheckEntityOf(block), 1);
    Pt3D lo, hi;
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, -2, 1e-6);
    EXPECT_NEAR(hi.x, 0, 1e-6);
    // A reflection keeps the radius, so the circle can stay a circle, unlike one scaled by unequal
    // factors.
    EXPECT_TRUE(circle->IsType(QEN_CIRCLE));
    ExpectAt(circle->Pts[0], Pt3D(-3, 2, 0), "the reflected centre");
}

TEST_F(XformCommandsTest, AMirrorLineAlongTheNormalIsAskedAgain) {
    gMirrorMode = 1;
    auto* line = Add(new LineClass(Pt3D(1, 2, 0), Pt3D(2, 2, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    MSGBOX_Reset();
    // Both points on one spot of the work plane (a line along its normal): the box, and the
    // points are asked for again; then the X axis reflects the line.
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(0, 0, 0));
    // Queued between the two pairs of clicks, so it sees the refusal of the first pair before the
    // second pair is given.
    driver().OnIdle([&] {
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(MessageBox_LastText(), IStringRef(996).Text());
        EXPECT_EQ(MessageBox_LastTitle(), IStringRef(997).Text());
        ExpectAt(line->Pts[0], Pt3D(1, 2, 0), "nothing yet");
    });
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(2, 0, 0));
    driver().Move(hwnd, 5, 5);
    driver().OnIdle([&] { ExpectAt(line->Pts[0], Pt3D(1, -2, 0), "reflected in the X axis"); });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Mirror(); }));
    gBreakFlag = 0;
}

TEST_F(XformCommandsTest, ThreeMirrorPointsOnOneLineAreRefused) {
    gMirrorMode = 5;
    auto* line = Add(new LineClass(Pt3D(1, 2, 0), Pt3D(2, 2, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    MSGBOX_Reset();
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(1, 1, 0));
    ClickAt(Pt3D(2, 2, 0));
    driver().OnIdle([&] {
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(MessageBox_LastText(), IStringRef(5172).Text());
        EXPECT_EQ(MessageBox_LastTitle(), IStringRef(997).Text());
        ExpectAt(line->Pts[0], Pt3D(1, 2, 0), "nothing changed");
        // The points are refused before an undo command is opened, so no empty one is left behind.
        EXPECT_EQ(DocUndo()->CountUndo(), 0);
        EXPECT_STREQ(MsgLine_GetPrompt(), IStringRef(998).Text()) << "the next pass";
    });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Mirror(); }));
    gBreakFlag = 0;
}

TEST_F(XformCommandsTest, AnAxisOfTwoEqualPointsIsAskedAgain) {
    gLastRotateOption = 0;
    gRotateAxis = 5;
    // The function returns a reference to the angle that later rotations use, so the test sets it
    // again at its end.
    Xform_RotationAngle() = 180;
    auto* line = Add(new LineClass(Pt3D(0, 1, 2), Pt3D(0, 2, 2)));
    gSelect->SelectEntity(line, 1, 1, 0);
    const int beeps = w32::MessageBeepCount();
    ClickAt(Pt3D(0, 0, 0));  // the centre
    ClickAt(Pt3D(1, 0, 0));
    ClickAt(Pt3D(1, 0, 0));  // the same point twice: no axis
    driver().OnIdle([&] {
        EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
        ExpectAt(line->Pts[0], Pt3D(0, 1, 2), "nothing turned");
        EXPECT_STREQ(MsgLine_GetPrompt(), IStringRef(982).Text()) << "asked again";
    });
    // The refusal drops the centre as well as the axis points, so all three are clicked again:
    // first the centre, then two points along X.
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(1, 0, 0));
    driver().Move(hwnd, 5, 5);
    driver().OnIdle([&] { ExpectAt(line->Pts[0], Pt3D(0, -1, -2), "half a turn about X"); });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Rotate(); }));
    gBreakFlag = 0;
    Xform_RotationAngle() = 45;
}

TEST_F(XformCommandsTest, OperatingAMirrorFieldEmptiesTheSelection) {
    auto* line = Add(new LineClass(Pt3D(1, 2, 0), Pt3D(2, 2, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    driver().Move(hwnd, 40, 40);
    driver().OnIdle([] {
        // The mode field chosen: mode 3, and the break the field raises.
        gMsgLine->clickedField = 2;
        gMsgLine->values[2] = 3;
        gBreakFlag = 2;
    });
    driver().Move(hwnd, 41, 41);
    ASSERT_TRUE(session.Run([] { Xform_Mirror(); }));
    EXPECT_EQ(gSelect->GetCount(), 0);
    EXPECT_EQ(Xform_MirrorMode(), 3);
    gBreakFlag = 0;
}

// ---- Scale ---------------------------------------------------------------------------------

TEST_F(XformCommandsTest, ScalesByReferenceAndByFactors) {
    auto* line = Add(new LineClass(Pt3D(2, 0, 0), Pt3D(4, 0, 0)));
    auto* circle = Add(new CircleClass(Pt3D(0, 5, 0), 1.0, Pt3D(0, 0, 1)));
    // Factors start at 1.
    EXPECT_EQ(Xform_AxisFactors()[0], 1.0);
    EXPECT_EQ(Xform_UniformFactor(), 1.0);
    Select({line});
    // Reference distances 2 and 3 from (0, 0, 0): 1.5 about the base.
    ASSERT_EQ(Xform_ScalePass(Pt3D(0, 0, 0), 1.5, 1.5, 1.5), 1);
    ExpectAt(line->Pts[0], Pt3D(3, 0, 0), "scaled about the base");
    ExpectAt(line->Pts[1], Pt3D(6, 0, 0), "scaled about the base");
    // A factor typed after the scale replaces it: one step removed, one added.
    const int32_t depth = DocUndo()->CountUndo();
    Xform_ScaleMode() = 1;
    // The 2 applies to the line as it was before the last scale: 2 becomes 4. Applied on top of
    // the 1.5 it would give 6.
    Type({"2"}, 0, Xform_ScaleFactorsEntered);
    ExpectAt(line->Pts[0], Pt3D(4, 0, 0), "by 2 from the start");
    EXPECT_EQ(DocUndo()->CountUndo(), depth);
    // Zero, negative and non-numeric factors leave them all.
    for (const char* bad : {"0", "-2", "junk", "inf"}) {
        // "inf" is in the list because the standard number parsers accept it, so checking that the
        // text is a number does not rule it out.
        Type({bad}, 0, Xform_ScaleFactorsEntered);
        EXPECT_EQ(Xform_UniformFactor(), 2.0) << bad;
    }
    Xform_ScaleMode() = 2;
    Type({"3", "0", "1"}, 1, Xform_ScaleFactorsEntered);
    // The 2.0 comes from the uniform factor typed earlier, which sets the axis factors too. The 3
    // is valid on its own but must not be stored beside a refused 0.
    EXPECT_EQ(Xform_AxisFactors()[0], 2.0) << "one bad factor leaves all three";
    // A circle by (2, 1, 1): a spline twice as wide.
    Select({circle});
    Xform_State().last.state = 0;
    // Unequal factors in the circle's plane make an ellipse, which a circle entity cannot hold.
    // The diameter of 2 becomes 4 along X and stays 2 along Y.
    ASSERT_EQ(Xform_ScalePass(Pt3D(0, 5, 0), 2, 1, 1), 1);
    std::vector<EntData*> splines = LiveOfKind(QEN_ACURVE, 20);
    ASSERT_EQ(splines.size(), 1u);
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    splines[0]->GetExtents(1, &lo, &hi);
    EXPECT_NEAR(hi.x - lo.x, 4, 1e-2);
    EXPECT_NEAR(hi.y - lo.y, 2, 1e-2);
    Xform_ScaleMode() = 1;
}

TEST_F(XformCommandsTest, ScaleCommandRuns) {
    auto* line = Add(new LineClass(Pt3D(2, 0, 0), Pt3D(4, 0, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    // Mode 1: the base and the reference distances 2 and 3.
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(2, 0, 0));
    ClickAt(Pt3D(3, 0, 0));
    driver().Move(hwnd, 5, 5);
    driver().OnIdle([&] {
        ExpectAt(line->Pts[1], Pt3D(6, 0, 0), "1.5 about the base");
        // The factor found from the clicks, 3 / 2, is stored as if it had been typed.
        EXPECT_NEAR(Xform_UniformFactor(), 1.5, 1e-12);
    });
    // The base alone, then a typed factor: at once.
    ClickAt(Pt3D(0, 0, 0));
    driver().OnIdle([&] {
        // Clearing the record leaves no scale to replace, so the typed factor acts on the base
        // just clicked. The end goes from 6 to 3; replacing the earlier scale would have given 4 *
        // 0.5 = 2.
        Xform_State().last.state = 0;
        Type({"0.5"}, 0, Xform_ScaleFactorsEntered);
        ExpectAt(line->Pts[1], Pt3D(3, 0, 0), "halved about the base at once");
    });
    // Reference points on the base: nothing, no undo command.
    int32_t depth = 0;
    // Read while the command runs, because a plain read here would happen before any of the queued
    // steps and miss the scales made by them.
    driver().OnIdle([&] { depth = DocUndo()->CountUndo(); });
    ClickAt(Pt3D(0, 0, 0));
    // This puts the first reference distance at 0, and the factor 2 / 0 has no value.
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(2, 0, 0));
    driver().Move(hwnd, 5, 5);
    driver().OnIdle([&] {
        ExpectAt(line->Pts[1], Pt3D(3, 0, 0), "nothing scaled");
        EXPECT_EQ(DocUndo()->CountUndo(), depth);
    });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Scale(); }));
    gBreakFlag = 0;
}

TEST_F(XformCommandsTest, EqualFactorsAreAskedAboutThenScaled) {
    auto* line = Add(new LineClass(Pt3D(1, 1, 0), Pt3D(2, 1, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    Xform_ScaleMode() = 2;
    // With the factors already set, mode 2 needs only the base point, hence the single click.
    Xform_AxisFactors()[0] = Xform_AxisFactors()[1] = Xform_AxisFactors()[2] = 2;
    MSGBOX_Reset();
    ClickAt(Pt3D(0, 0, 0));
    driver().Move(hwnd, 5, 5);
    driver().OnIdle([&] {
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(MessageBox_LastText(),
                  std::string(IStringRef(5170).Text()) + "\n" + IStringRef(5171).Text());
        EXPECT_EQ(MessageBox_LastTitle(), IStringRef(5005).Text());
        ExpectAt(line->Pts[0], Pt3D(2, 2, 0), "scaled by 2");
    });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Scale(); }));
    gBreakFlag = 0;
    Xform_ScaleMode() = 1;
}

// ---- Align and distribute ------------------------------------------------------------------

TEST_F(XformCommandsTest, AlignMatrices) {
    const Pt3D lo(1, 2, 3), hi(4, 6, 5);
    struct Case {
        int16_t type;
        Pt3D point, move;
    };
    // Each move is the clicked coordinate less that of the box: 2 - 1 = 1 for the minimum X, 2 - 4
    // = -2 for the maximum X, and 6 - 2.5 = 3.5 for the centre in X. The 9s would show up in the
    // move if the other axes were not ignored.
    const Case cases[] = {
        {kAlignMinX, Pt3D(2, 9, 9), Pt3D(1, 0, 0)},  {kAlignMaxX, Pt3D(2, 9, 9), Pt3D(-2, 0, 0)},
        {kAlignMaxY, Pt3D(9, 2, 9), Pt3D(0, -4, 0)}, {kAlignMinY, Pt3D(9, 2, 9), Pt3D(0, 0, 0)},
        {kAlignCentreX, Pt3D(6, 0, 0), Pt3D(3.5, 0, 0)},
        {kAlignCentreY, Pt3D(0, 6, 0), Pt3D(0, 2, 0)},
    };
    for (const Case& c : cases) {
        Matrix3D m;
        XformAlign_BuildMatrix(c.type, lo, hi, c.point, &m);
        EXPECT_EQ(m.type, MATRIX_TRANSLATION) << c.type;
        ExpectAt(Pt3D(m.m[3][0], m.m[3][1], m.m[3][2]), c.move, "the move");
        ExpectAt(m.origin, c.move, "its origin");
    }
    // To the grid: the minimum corner lands on a grid point whatever is clicked.
    Matrix3D m;
    XformAlign_BuildMatrix(kAlignToGrid, Pt3D(1.3, 2.2, 0), hi, Pt3D(77, 77, 0), &m);
    Pt3D corner(1.3 + m.m[3][0], 2.2 + m.m[3][1], 0);
    Pt3D snapped = corner;
    // A point already on the grid does not move when snapped, so the check holds without knowing
    // the grid's spacing.
    gWorkPlane->SnapToGrid(&snapped.x, &snapped.y, &snapped.z);
    ExpectAt(corner, snapped, "on the grid");
}

TEST_F(XformCommandsTest, AlignTheLeftSidesToAClick) {
    std::vector<LineClass*> lines;
    for (double x : {0.0, 5.0, -4.0})
        lines.push_back(Add(new LineClass(Pt3D(x, x, 0), Pt3D(x + 1, x + 2, 0))));
    for (LineClass* l : lines)
        gSelect->SelectEntity(l, 0, 1, 0);
    ClickAt(Pt3D(2, 0, 0));
    ASSERT_TRUE(session.Run([] { XFormCmd_Run(kAlignMinX); }));
    for (LineClass* l : lines)
        EXPECT_NEAR(std::min(l->Pts[0].x, l->Pts[1].x), 2, 1e-9);
    EXPECT_NEAR(lines[1]->Pts[0].y, 5, 1e-12) << "Y stays";
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, IStringRef(898).Text());
    // Three lines move by different amounts but share one command, so a single undo brings them
    // all back.
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    Undo_DoUndo(0);
    EXPECT_NEAR(lines[1]->Pts[0].x, 5, 1e-12);
}

TEST_F(XformCommandsTest, DistributeMovesTheMiddleOneHalfWay) {
    struct Case {
        const char* what;
        int16_t type;
        std::vector<double> at;  // centres along the axis, in document order
        double middle;
    };
    // The ends are the first and last entities in the order made and selected, not the outermost
    // by position. For {0, 10, 4} the ends are 0 and 4, so the line at 10 moves to 2.
    const Case cases[] = {
        {"along X", kDistributeX, {0, 3, 10}, 5},
        {"along Y", kDistributeY, {0, 3, 10}, 5},
        {"the middle one made last", kDistributeX, {0, 10, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LineClass*> lines;
        for (double v : c.at) {
            const Pt3D p = c.type == kDistributeX ? Pt3D(v, 0, 0) : Pt3D(0, v, 0);
            lines.push_back(Add(new LineClass(p - Pt3D(0.5, 0.5, 0), p + Pt3D(0.5, 0.5, 0))));
        }
        gSelect->DeselectAll(1);
        for (LineClass* l : lines)
            gSelect->SelectEntity(l, 0, 1, 0);
        // Distributing waits for a click that confirms it; the place clicked does not enter the
        // result.
        ClickAt(Pt3D(1, 1, 0));
        ASSERT_TRUE(session.Run([&] { EXPECT_EQ(XFormCmd_Run(c.type), 1); }));
        const auto centre = [&](LineClass* l) {
            const Pt3D m = (l->Pts[0] + l->Pts[1]) * 0.5;
            return c.type == kDistributeX ? m.x : m.y;
        };
        EXPECT_NEAR(centre(lines[0]), c.at[0], 1e-9);
        EXPECT_NEAR(centre(lines[2]), c.at[2], 1e-9);
        EXPECT_NEAR(centre(lines[1]), c.middle, 1e-9);
        // Marks this case's lines deleted before the next case adds its own.
        for (LineClass* l : lines)
            l->Header.deleted = 2;
    }
    // Two selected: text 696 and a new pick, no undo command.
    auto* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = Add(new LineClass(Pt3D(3, 0, 0), Pt3D(4, 0, 0)));
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(a, 0, 1, 0);
    gSelect->SelectEntity(b, 0, 1, 0);
    const int32_t depth = DocUndo()->CountUndo();
    // The pick that follows shows the text with its own request for more.
    driver().OnIdle([] {
        // rfind with start 0 can match only at the beginning, so 0 means that the shown line
        // starts with the text, whatever follows it.
        EXPECT_EQ(std::string(MsgLine_GetShown()).rfind(IStringRef(696).Text(), 0), 0u);
    });
    EndCommand();
    ASSERT_TRUE(session.Run([] { EXPECT_EQ(XFormCmd_Run(kDistributeX), 0); }));
    gBreakFlag = 0;
    EXPECT_EQ(DocUndo()->CountUndo(), depth);
}

TEST_F(XformCommandsTest, ACancelledConfirmationDistributesNothing) {
    std::vector<LineClass*> lines;
    for (double x : {0.0, 3.0, 10.0}) {
        lines.push_back(Add(new LineClass(Pt3D(x, 0, 0), Pt3D(x + 1, 1, 0))));
        gSelect->SelectEntity(lines.back(), 0, 1, 0);
    }
    const int32_t depth = DocUndo()->CountUndo();
    // The break arrives where the confirming click would be, so the run returns 0 before it opens
    // an undo command.
    EndCommand();
    ASSERT_TRUE(session.Run([] { EXPECT_EQ(XFormCmd_Run(kDistributeX), 0); }));
    gBreakFlag = 0;
    EXPECT_EQ(DocUndo()->CountUndo(), depth);
    EXPECT_NEAR(lines[1]->Pts[0].x, 3, 1e-12);
}

TEST_F(XformCommandsTest, AnotherMethodWhileAlignWaitsEndsThatAlignmentUnchanged) {
    gAlignMethod = 3.7;
    std::vector<LineClass*> lines;
    for (double x : {0.0, 5.0}) {
        lines.push_back(Add(new LineClass(Pt3D(x, x, 0), Pt3D(x + 1, x + 2, 0))));
        gSelect->SelectEntity(lines.back(), 0, 1, 0);
    }
    driver().Move(hwnd, 40, 40);
    driver().OnIdle([&] {
        // The stored 3.7 is shown as the method it stands for, with the fraction dropped.
        EXPECT_EQ(gMsgLine->GetField(0), 3.0);
        // The method field: type 1 chosen while the point is awaited.
        gMsgLine->clickedField = 0;
        gMsgLine->values[0] = 1;
        gBreakFlag = 2;
    });
    driver().Move(hwnd, 41, 41);
    driver().OnIdle([&] {
        EXPECT_NEAR(lines[1]->Pts[0].x, 5, 1e-12) << "the broken-off alignment moved nothing";
        EXPECT_EQ(DocUndo()->CountUndo(), 0);
    });
    // The lines are not selected again, so the selection has to survive the change of method,
    // unlike in the mirror command. This click serves the new method, which moves both left sides
    // to x -2.
    ClickAt(Pt3D(-2, 0, 0));
    driver().Move(hwnd, 5, 5);
    driver().OnIdle([&] {
        for (LineClass* l : lines)
            EXPECT_NEAR(l->Pts[0].x, -2, 1e-9) << "the next alignment by the new method";
    });
    EndCommand();
    ASSERT_TRUE(session.Run([] { Xform_Align(); }));
    gBreakFlag = 0;
    EXPECT_EQ(gAlignMethod, 1.0);
}

}  // namespace zdtest
