// Swept1, Swept2, Swept3 and Tube: the surfaces swept from picked curves, their links and
// fields, the typed vector and diameter that rebuild the last results in one undo step, the
// Control hook that closes a two-rail sweep and the inputs refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "curves/splines/bspline_class.h"
#include "curves/point_class.h"
#include "curves/tool_opts.h"
#include "input/message_line.h"
#include "platform/w32/user.h"
#include "surfcmds/surf_cmd_sweeps.h"
#include "surfcmds/surfcmds_bodies.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The sweep commands keep state between calls, such as the stored radius and the last results that
// typed values rebuild, so each test has to hand over a clean state to the next.
class SurfSweepsCmdTest : public SurfCmdTest {
protected:
    // The sweep state is reset first, while what the base class tears down still exists.
    void TearDown() override {
        SurfCmdSweeps_Reset();
        SurfCmdTest::TearDown();
    }
    // Entry-bar texts of the fields; edited is the field last typed into.
    static void TypeVector(const char* x, const char* y, const char* z, const char* length,
                           int16_t edited, int16_t reason = 0) {
        // Zero-filled, so the fields that are not written read as empty strings. Field i starts at
        // i * kEntryBarTextSize: x, y and z are fields 0 to 2 and the length is field 3, which is
        // also the numbering of edited.
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        const char* fields[4] = {x, y, z, length};
        for (int i = 0; i < 4; ++i)
            snprintf(texts + i * kEntryBarTextSize, kEntryBarTextSize, "%s", fields[i]);
        SurfCmd_Swept1Typed(texts, nullptr, edited, reason);
    }
    // The text is a diameter while the surface stores a radius, so "0.5" ends up as 0.25 in
    // Dimension[0].
    static void TypeDiameter(const char* text, int16_t reason = 0) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        snprintf(texts, kEntryBarTextSize, "%s", text);
        SurfCmd_TubeTyped(texts, nullptr, 0, reason);
    }
    // Seventeen points on a circle of radius 2, a step of pi/4 apart and 0.25 higher each time: 16
    // steps give two full turns and a rise of 4. The curve lies in no plane, which is what sets it
    // apart from the straight path in the tube test.
    BSplClass* Helix() {
        std::vector<Pt3D> pts;
        for (int i = 0; i <= 16; ++i) {
            const double a = i * kPi / 4;
            pts.emplace_back(2 * std::cos(a), 2 * std::sin(a), 0.25 * i);
        }
        BSplClass* b = BSplClass::BSplClassFromPoints(pts.data(), static_cast<int32_t>(pts.size()), 1);
        return Add(b);
    }
};

TEST_F(SurfSweepsCmdTest, Swept1LinksAScrambledChainInOrderAndATypedLengthKeepsTheDirection) {
    // An open chain of three lines, picked out of order.
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(1, 2, 0));
    LineClass* c = Line(Pt3D(1, 2, 0), Pt3D(3, 2, 0));
    Select({b, c, a});
    const int32_t depth = UndoDepth();
    // Only the difference of the two points counts: (5,5,2) - (5,5,0) gives the vector (0,0,2),
    // although neither point touches the chain.
    ASurfClass* s = SurfCmd_Swept1Build(Pt3D(5, 5, 0), Pt3D(5, 5, 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsSubType(255), kSurfKindSwept1);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1443));
    const std::vector<EntData*> links = Parents(s, LINK_SWEEP_SURF);
    ASSERT_EQ(links.size(), 3u);
    // The chain runs from one open end to the other, through b.
    EXPECT_EQ(links[1], b);
    // Either end may come first, so both directions pass; only the neighbours have to be right.
    EXPECT_TRUE((links[0] == a && links[2] == c) || (links[0] == c && links[2] == a));
    // A build from two points stores the vector at its full length, here 2. The typed rebuilds
    // below store a unit vector instead and leave the length to Dimension[0].
    EXPECT_NEAR(s->XAxis.z, 2.0, 1e-12);
    EXPECT_NEAR(s->Dimension[0], 2.0, 1e-12);
    EXPECT_EQ(s->Reversed, 0);
    // The chain measures 1 + 2 + 2 = 5, so every area in this test is 5 times the sweep length.
    EXPECT_NEAR(Area(s), 5.0 * 2.0, 1e-6);

    struct Case {
        const char* what;
        const char* x;
        const char* y;
        const char* z;
        const char* length;
        int16_t edited;
        int16_t reason;
        bool changes;
        double area;
    };
    // The rows run in order on one surface and build on each other. The commit-only row changes no
    // geometry, yet its z of 3 is the value the "nan" row falls back on: 5 * 3 = 15. In the last
    // row z was typed last, so the vector's length 4 wins over the typed 9: 5 * 4 = 20.
    const Case cases[] = {
        {"a zero vector", "0", "0", "0", "3", 0, 0, false, 10.0},
        {"a typed length of 0", "0", "0", "2", "0", 3, 0, false, 10.0},
        {"a click that only commits", "0", "0", "3", "3", 2, 1, false, 10.0},
        {"not a number keeps the last z", "0", "0", "nan", "3", 2, 0, true, 15.0},
        {"a length alone", "0", "0", "2", "3", 3, 0, true, 15.0},
        {"a vector sets the length", "0", "0", "4", "9", 2, 0, true, 20.0},
    };
    for (const Case& k : cases) {
        const int32_t before = UndoDepth();
        TypeVector(k.x, k.y, k.z, k.length, k.edited, k.reason);
        // A refused or commit-only entry must leave no empty undo step behind.
        EXPECT_EQ(UndoDepth(), before + (k.changes ? 1 : 0)) << k.what;
        EXPECT_NEAR(Area(s), k.area, 1e-6) << k.what;
        // This holds only while the rows that change nothing come first: the vector is still the
        // built one of length 2. Such a row placed after a changing one would have to expect 1.0.
        EXPECT_NEAR(s->XAxis.z, k.changes ? 1.0 : 2.0, 1e-12) << k.what << ": the unit direction";
    }
    EXPECT_EQ(UndoName(), Text(1432));
    // One undo takes back only the last typed entry, from 20 to the 15 of the row before.
    Undo_DoUndo(0);
    EXPECT_NEAR(Area(s), 15.0, 1e-6);
}

TEST_F(SurfSweepsCmdTest, Swept1ReversesForCirclesOfTheTurnedSubtypes) {
    struct Case {
        uint8_t subtype;
        uint8_t reversed;
    };
    // Subtype 4 is in the list to show that not every nonzero subtype reverses the surface.
    for (const Case& k : {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{7, 1}, Case{4, 0}}) {
        CircleClass* circle = Circle(Pt3D(0, 0, 0), 1.0);
        circle->SetSubType(k.subtype);
        Select({circle});
        ASurfClass* s = SurfCmd_Swept1Build(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        ASSERT_NE(s, nullptr) << int(k.subtype);
        EXPECT_EQ(s->Reversed, k.reversed) << int(k.subtype);
    }
}

TEST_F(SurfSweepsCmdTest, Swept1TakesCurvesSelectedBeforeAndAsksOnlyForTwoPoints) {
    gCurrentView->SetStandardOrientation(3, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    PumpAllPending();
    // A circle across the sweep: its plane stands on y.
    auto* circle = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 1, 0), Pt3D(1, 0, 0), 0, 360));
    gSelect->SelectEntity(circle, 1, 1, 0);
    // Screen positions are whole pixels, so a point read back from a click is only near the one
    // asked for.
    auto pixel = [](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return w32::POINT{x, y};
    };
    // Two clicks in empty space: were a pick asked for, the first would hit nothing.
    const w32::POINT p0 = pixel(Pt3D(3, -4, 0)), p1 = pixel(Pt3D(3, -1, 0));
    // Input is queued here and played once the command runs inside session.Run, so the whole
    // script has to be in place before that call.
    driver().Move(window_, p0.x, p0.y).Click(window_, p0.x, p0.y);
    driver().Move(window_, p1.x, p1.y).Click(window_, p1.x, p1.y);
    // Runs after the two clicks and before Escape, so it sees the finished surface while the
    // command is still active.
    driver().OnIdle([&] {
        ASSERT_EQ(Surfaces(kSurfKindSwept1).size(), 1u);
        EXPECT_EQ(gSelect->GetCount(), 1) << "the new surface is selected";
        EXPECT_EQ(gSelect->ItemEntity(0), Surfaces(kSurfKindSwept1)[0]);
    });
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Swept1(); }));
    // Cleared so that a break raised by Escape does not carry over into what follows.
    gBreakFlag = 0;
    const std::vector<ASurfClass*> made = Surfaces(kSurfKindSwept1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Parents(made[0], LINK_SWEEP_SURF), (std::vector<EntData*>{circle}));
    // The clicks are 3 units apart, give or take a pixel. The area is then checked against the
    // stored length, not against 3, so the rounding does not count twice.
    EXPECT_NEAR(made[0]->Dimension[0], 3.0, 0.05);
    EXPECT_NEAR(Area(made[0]), 2 * kPi * made[0]->Dimension[0], 1e-3);
}

TEST_F(SurfSweepsCmdTest, Swept2StylesEndOptionsAndTheProfileOrigin) {
    LineClass* path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    struct Case {
        const char* what;
        int16_t style;
        int16_t endOption;
        int16_t mode;
        bool marker;
    };
    // The stored mode is not the style: styles 0 and 2 both give mode 0, style 1 gives 1 and style
    // 3 gives 2. Only the two styles of mode 0 keep an origin marker.
    const Case cases[] = {{"follow the path", 0, 0, 0, true},
                          {"style 2 asks for the origin as style 0", 2, 0, 0, true},
                          {"start point", 1, 0, 1, false},
                          {"rigid", 3, 1, 2, false}};
    for (const Case& k : cases) {
        // Each pass gets its own profile while the path is shared by all four sweeps.
        CircleClass* profile = Circle(Pt3D(0, 0, 0), 1.0);
        Swept2Inputs in;
        in.style = k.style;
        in.endOption = k.endOption;
        in.profile = {profile, false};
        in.path = {path, false};
        in.origin = Pt3D(0, 0, 0);
        const int32_t depth = UndoDepth();
        ASurfClass* s = SurfCmd_MakeSwept2(in);
        ASSERT_NE(s, nullptr) << k.what;
        EXPECT_EQ(UndoDepth(), depth + 1) << k.what;
        EXPECT_EQ(UndoName(), Text(1444)) << k.what;
        EXPECT_EQ(s->IsSubType(255), kSurfKindSwept2);
        EXPECT_EQ(s->OptionValue[0], k.mode) << k.what;
        EXPECT_EQ(s->OptionValue[1], k.endOption) << k.what;
        EXPECT_EQ(Parents(s, LINK_SWEEP_SURF), (std::vector<EntData*>{profile, path})) << k.what;
        const std::vector<EntData*> marker = Parents(s, kLinkOriginMarker);
        ASSERT_EQ(marker.size(), k.marker ? 1u : 0u) << k.what;
        if (k.marker) {
            // The marker is flagged as consumed but is still an entity of the document, so it
            // counts in Entities() below.
            EXPECT_EQ(marker[0]->Header.consumed, 1) << k.what;
            EXPECT_EQ(marker[0]->Header.lineStyle.arrowStart & ARROW_STYLE_MASK, 12) << k.what;
            EXPECT_NE(DocEntities()->Find(marker[0]), nullptr) << k.what;
        }
        // A circle of radius 1 along a path of length 4 gives 2 * pi * 4, about 25.13, whichever
        // style is used.
        EXPECT_NEAR(Area(s), 2 * kPi * 4, 0.05) << k.what;
    }
    // The marker goes with the undo of its sweep.
    const int32_t before = Entities();
    Undo_DoUndo(0);
    Undo_DoUndo(0);
    Undo_DoUndo(0);
    Undo_DoUndo(0);
    // Four sweeps and the two markers of styles 0 and 2 make six entities. The circles survive
    // four undos because adding them took no undo step of its own.
    EXPECT_EQ(Entities(), before - 4 - 2) << "the path and the circles stay, sweeps and markers go";
}

TEST_F(SurfSweepsCmdTest, Swept2RefusesAMissingOrSamePathAndStoresTheEndPoints) {
    LineClass* path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    CircleClass* profile = Circle(Pt3D(0, 0, 0), 1.0);
    const int32_t depth = UndoDepth();
    // A profile cannot be its own path, so the same entity twice is refused just like a null path.
    for (EntData* bad : {static_cast<EntData*>(nullptr), static_cast<EntData*>(profile)}) {
        Swept2Inputs in;
        in.profile = {profile, false};
        in.path = {bad, false};
        EXPECT_EQ(SurfCmd_MakeSwept2(in), nullptr);
    }
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_TRUE(Surfaces().empty());

    Swept2Inputs in;
    in.style = 1;
    in.endOption = 3;
    in.profile = {profile, false};
    in.path = {path, false};
    in.ends[0] = Pt3D(0, 0, 1);
    // This point lies 0.0005 off the path and is still accepted.
    in.ends[1] = Pt3D(0.0005, 0, 3);
    ASurfClass* s = SurfCmd_MakeSwept2(in);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetNumPts(), 2);
    EXPECT_NEAR(s->RefPts(1).z, 3.0, 1e-12);
    // The end points are also kept as fractions of the path, which is 4 long: z = 1 gives 1/4 and
    // z = 3 gives 3/4.
    EXPECT_NEAR(s->Dimension[3], 0.25, 1e-6);
    EXPECT_NEAR(s->Dimension[4], 0.75, 1e-6);

    // End option 2: the bounding solid is the third input.
    SolidClass* bound = AddBlock(Pt3D(-3, -3, 2), Pt3D(3, 3, 3));
    Swept2Inputs upTo;
    upTo.style = 1;
    upTo.endOption = 2;
    upTo.profile = {profile, false};
    upTo.path = {path, false};
    upTo.bound = bound;
    SurfInputs inputs;
    // The record is built and linked but not added to the document, so the test owns it and has to
    // clean up after it.
    std::unique_ptr<ASurfClass> record(SurfCmd_NewSwept2(upTo, &inputs));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->OptionValue[1], 2);
    EXPECT_EQ(Parents(record.get(), LINK_SWEEP_SURF),
              (std::vector<EntData*>{profile, path, bound}));
    // The links have to go before the record is destroyed at the end of the scope, or the profile,
    // path and block would keep links to a dead entity. It also has to come before the children of
    // the block are counted below.
    LinkMgr::UnlinkEntity(record.get(), 0, 0);
    // A sweep the kernel cannot build up to the bound goes without a word and leaves nothing.
    const int32_t messages = MessageBox_Count();
    const int32_t children = Children(bound);
    // Both outcomes are allowed: the checks apply only when the build fails.
    if (SurfCmd_MakeSwept2(upTo) == nullptr) {
        EXPECT_EQ(MessageBox_Count(), messages);
        EXPECT_EQ(Children(bound), children);
    }
}

TEST_F(SurfSweepsCmdTest, Swept2StoredChoicesOutsideTheListsAndTheRigidBetweenPoints) {
    struct Case {
        int32_t stored;
        int16_t taken;
    };
    // Values 0 to 3 are taken as they are; anything outside, negative ones included, becomes 1.
    for (const Case& k : {Case{0, 0}, Case{3, 3}, Case{4, 1}, Case{255, 1}, Case{-1, 1}})
        EXPECT_EQ(SurfCmd_SweepChoice(k.stored), k.taken) << k.stored;
    for (int16_t style = 0; style <= 3; ++style)
        EXPECT_EQ(SurfCmd_SweepModeOf(style), style == 1 ? 1 : style == 3 ? 2 : 0);
    // Style 3 with end option 3 puts the end option back to 1 and runs nothing that turn.
    gLastSurfStyleSelect = 3;
    gLastSurfTermSelect = 3;
    // The message line already shows the corrected end option while the command waits, not only
    // after it has ended.
    driver().OnIdle([] { EXPECT_EQ(gMsgLine->GetField(1), 1.0); });
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Swept2(); }));
    gBreakFlag = 0;
    EXPECT_EQ(gLastSurfStyleSelect, 3);
    EXPECT_EQ(gLastSurfTermSelect, 1);
    // These are globals that outlive the test, so both go back to 1 for the tests that follow.
    gLastSurfStyleSelect = gLastSurfTermSelect = 1;
}

TEST_F(SurfSweepsCmdTest, Swept2InStyle2AsksForTheOriginAfterProfileAndPath) {
    // Seen along x: y runs across the screen and z up it.
    gCurrentView->SetStandardOrientation(1, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    PumpAllPending();
    CircleClass* profile = Circle(Pt3D(0, 0, 0), 1.0);
    LineClass* path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    auto click = [&](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        // The pointer first stops 3 pixels away and then moves onto the point, so a real move
        // reaches the curve before the click.
        driver().Move(window_, x - 3, y - 3).Move(window_, x, y).Click(window_, x, y);
    };
    gLastSurfStyleSelect = 2;
    gLastSurfTermSelect = 0;
    // Seen edge-on, the circle is a line from y = -1 to 1. At y = 0.6 the click hits it well away
    // from the path at y = 0, and the next click at z = 2.5 is on the path and clear of the
    // circle.
    click(Pt3D(0, 0.6, 0));
    click(Pt3D(0, 0, 2.5));
    driver().OnIdle([] { EXPECT_STREQ(MsgLine_GetPrompt(), Text(1471).c_str()); });
    // Empty space beside both curves, so the click can only give a point.
    click(Pt3D(0, -3, 1.5));
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Swept2(); }));
    gBreakFlag = 0;
    const std::vector<ASurfClass*> made = Surfaces(kSurfKindSwept2);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Parents(made[0], LINK_SWEEP_SURF), (std::vector<EntData*>{profile, path}));
    EXPECT_EQ(made[0]->OptionValue[0], 0);
    const std::vector<EntData*> marker = Parents(made[0], kLinkOriginMarker);
    ASSERT_EQ(marker.size(), 1u);
    // Only y and z are compared, since x is the viewing direction and a click does not fix it.
    EXPECT_NEAR(marker[0]->RefPts(0).y, -3.0, 0.05);
    EXPECT_NEAR(marker[0]->RefPts(0).z, 1.5, 0.05);
    EXPECT_EQ(gLastSurfStyleSelect, 2);
    gLastSurfStyleSelect = gLastSurfTermSelect = 1;
}

TEST_F(SurfSweepsCmdTest, Swept3ClosedByControlBeforeTheFirstRailAndLinkedRailsFirst) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 2, 0), Pt3D(4, 2, 0));
    LineClass* section = Line(Pt3D(0, 0, 0), Pt3D(0, 2, 0));
    // The hook sees Control go down during the first rail's pick, then the same press again.
    struct Step {
        int16_t code;
        int32_t stamp;
        int16_t closed;
        uint32_t prompt;  // 0: the hook shows nothing
    };
    SurfCmd_Swept3Step() = 1;
    // Stamp 1234 closes the sweep once; seen again it shows no second prompt. Stamp -1 opens it
    // again, and 1234 after that is still the old press, so it stays open. Only the new stamp 1240
    // closes it again.
    const Step steps[] = {{0, 0, 0, 3383},  {0, 1234, 1, 4689}, {1, 1234, 1, 0},
                          {0, -1, 0, 3383}, {0, 1234, 0, 0},    {0, 1240, 1, 4689}};
    for (const Step& s : steps) {
        gAppContext->inputCells[kCellCtrl] = s.stamp;
        // The prompt is emptied before each step, so a step where the hook shows nothing reads
        // back as an empty string.
        MsgLine_Show(1, 0, "");
        EXPECT_EQ(SurfCmd_Swept3Hook(s.code), 0);
        EXPECT_EQ(SurfCmd_Swept3Closed(), s.closed) << s.stamp;
        EXPECT_EQ(MsgLine_GetPrompt(), s.prompt ? Text(s.prompt) : "") << s.stamp;
    }
    // Control is put back to not pressed before the sweep is built, so closing comes from the
    // argument alone.
    gAppContext->inputCells[kCellCtrl] = 0;
    SurfInputs sections{{section, false}};
    const int32_t depth = UndoDepth();
    ASurfClass* s = SurfCmd_MakeSwept3(sections, {rail1, false}, {rail2, false}, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1444));
    EXPECT_EQ(s->IsSubType(255), kSurfKindSwept3);
    EXPECT_EQ(s->OptionValue[0], 3);
    EXPECT_EQ(s->OptionValue[1], 1);
    // The rails are linked before the sections, although the sections are the first argument and
    // are picked first.
    EXPECT_EQ(Parents(s, LINK_SWEEP_SURF), (std::vector<EntData*>{rail1, rail2, section}));
    EXPECT_EQ(gSelect->FindItem(s), 0) << "the sweep is selected";
    // Without a second rail nothing is made.
    SurfInputs again{{section, false}};
    EXPECT_EQ(SurfCmd_MakeSwept3(again, {rail1, false}, {nullptr, false}, 0), nullptr);
}

TEST_F(SurfSweepsCmdTest, Swept3TakesSectionsByABoxAndTheRailsOneByOneWithControlHeld) {
    gCurrentView->SetStandardOrientation(3, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    PumpAllPending();
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 2, 0), Pt3D(4, 2, 0));
    LineClass* section = Line(Pt3D(0, 0, 0), Pt3D(0, 2, 0));
    auto pixel = [](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return w32::POINT{x, y};
    };
    auto click = [&](const Pt3D& p) {
        const w32::POINT at = pixel(p);
        driver().Move(window_, at.x - 3, at.y - 3).Move(window_, at.x, at.y).Click(window_, at.x, at.y);
    };
    // The box encloses the section from y = 0 to 2 completely but only the first half unit of each
    // rail, which runs on to x = 4. The rails are therefore not taken as sections.
    const w32::POINT from = pixel(Pt3D(-0.5, -0.5, 0)), to = pixel(Pt3D(0.5, 2.5, 0));
    driver().Move(window_, from.x, from.y).Drag(window_, from.x, from.y, to.x, to.y);
    // Control goes down only after the box is drawn, so it is held for the rail picks and not for
    // the sections.
    driver().KeyDown(w32::VK_CONTROL);
    // Both rails are clicked at their middle, x = 2, away from the section at x = 0 that touches
    // their ends.
    click(Pt3D(2, 0, 0));
    click(Pt3D(2, 2, 0));
    driver().KeyUp(w32::VK_CONTROL);
    driver().Key(w32::VK_ESCAPE);
    const int32_t depth = UndoDepth();
    ASSERT_TRUE(session.Run([] { SurfCmd_Swept3(); }));
    gBreakFlag = 0;
    EXPECT_EQ(UndoDepth(), depth + 1);
    const std::vector<ASurfClass*> made = Surfaces(kSurfKindSwept3);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Parents(made[0], LINK_SWEEP_SURF), (std::vector<EntData*>{rail1, rail2, section}));
    EXPECT_EQ(made[0]->OptionValue[0], 3);
    EXPECT_EQ(made[0]->OptionValue[1], 1) << "Control was held for the rails";
    EXPECT_EQ(gAppContext->GetCallback2(), nullptr) << "the hook goes with the command";
}

TEST_F(SurfSweepsCmdTest, TubeKindByPathAndATypedDiameterRebuildsOrIsUndone) {
    SurfCmd_Settings().tubeRadius = 0.5;
    struct Case {
        const char* what;
        EntData* path;
        uint8_t kind;
    };
    // Both paths are created with the table, before the first undo depth is read in the loop.
    const Case cases[] = {{"a straight line", Line(Pt3D(0, 0, 0), Pt3D(0, 0, 5)), kSurfKindTube},
                          {"a helix", Helix(), kSurfKindTubeSpace}};
    for (const Case& k : cases) {
        const int32_t depth = UndoDepth();
        ASurfClass* s = SurfCmd_MakeTube({k.path, false});
        ASSERT_NE(s, nullptr) << k.what;
        EXPECT_EQ(s->IsSubType(255), k.kind) << k.what;
        EXPECT_EQ(UndoDepth(), depth + 1) << k.what;
        EXPECT_EQ(UndoName(), Text(1446)) << k.what;
        EXPECT_EQ(Parents(s, LINK_TUBE_SURF), (std::vector<EntData*>{k.path})) << k.what;
        EXPECT_DOUBLE_EQ(s->Dimension[0], 0.5) << k.what;
    }
    ASurfClass* tube = Surfaces(kSurfKindTube)[0];
    EXPECT_NEAR(Area(tube), 2 * kPi * 0.5 * 5, 1e-3);
    // The helix tube was made last, so the entry bar is set to the straight tube, whose area is
    // easy to check.
    EntryBar_SetEntity(tube);
    int32_t depth = UndoDepth();
    TypeDiameter("0.5");
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1434));
    EXPECT_DOUBLE_EQ(tube->Dimension[0], 0.25);
    EXPECT_NEAR(Area(tube), 2 * kPi * 0.25 * 5, 1e-3);
    // A diameter the tube cannot take is undone at once; the tube stays as it was.
    depth = UndoDepth();
    // The tube goes back to radius 0.25, but the setting keeps the refused 0, as the check after
    // "inf" shows.
    TypeDiameter("0");
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_DOUBLE_EQ(tube->Dimension[0], 0.25);
    EXPECT_NEAR(Area(tube), 2 * kPi * 0.25 * 5, 1e-3);
    // Text that is no number keeps the radius.
    TypeDiameter("inf");
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().tubeRadius, 0.0);
    // A valid entry works again after a refused one: diameter 3 gives radius 1.5 in the tube and
    // in the setting, which the "x" below then leaves alone.
    TypeDiameter("3");
    EXPECT_DOUBLE_EQ(tube->Dimension[0], 1.5);
    TypeDiameter("x");
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().tubeRadius, 1.5);
}

}  // namespace
}  // namespace zdtest
