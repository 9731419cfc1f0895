// The dimension tools of the "Dimen:" pop-up driven with scripted clicks in a top view: the
// dispatch, single, chain and baseline linear dimensions, the remembered modes, the text and
// tolerance fields, the text drag, the radial and diameter tools and the centre marks.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "dim_tool_fixture.h"
#include "dimcmds/dim_text_drag.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/dim_tools_linear.h"
#include "dimcmds/dim_tools_radial.h"
#include "menus/popup_class.h"
#include "platform/w32/user.h"
#include "shell/win_cursors.h"
#include "common/scripted_alerts.h"

namespace zdtest {
namespace {

using namespace w32;

// The link kind the tests look up between a dimensioned entity, the parent, and its dimension, the
// child. An angular dimension has one such link to each of its two lines.
constexpr uint8_t kLinkDimension = 11;

// Mimics what the entry bar hands to a field handler: one block of fixed-size slots laid back to
// back, with the text at 0, the upper value one slot on and the lower value two slots on. The
// block starts zeroed, and snprintf cuts a longer text to fit its slot with its terminator, so no
// slot runs into the next.
struct Texts {
    char buffer[kEntryBarTextSize * kEntryBarFields] = {};
    Texts(const char* text, const char* upper, const char* lower) {
        std::snprintf(buffer, kEntryBarTextSize, "%s", text);
        std::snprintf(buffer + kEntryBarTextSize, kEntryBarTextSize, "%s", upper);
        std::snprintf(buffer + 2 * kEntryBarTextSize, kEntryBarTextSize, "%s", lower);
    }
};

// What an index means depends on the dimension's kind. In these tests a linear dimension has its
// measured points at 0 and 1 and its line or text point at 2, a radial one has the centre at 0 and
// the point on the circle at 1, and an angular one has its text at 4.
Pt3D PointOf(DimenClass* d, int i) {
    Pt3D p;
    d->GetPts(&p, i);
    return p;
}

// The distance of a point from the line through the dimension's arrow tips.
double FromDimensionLine(DimenClass* d, const Pt3D& p) {
    const Pt3D a = d->DimLinePts[0], b = d->DimLinePts[3];
    // Scales the direction to unit length so that v.Dot(u) is the distance along the line; taking
    // that part away leaves the perpendicular rest. With tips (0,6,0) and (4,6,0), the point
    // (9,2,0) gives v = (9,-4,0), 9 along the line and 4 off it. The line counts as endless, so
    // points past the tips work, but the tips must differ or the division is by zero.
    const Pt3D u = (b - a) * (1.0 / (b - a).Length());
    const Pt3D v = p - a;
    return (v - u * v.Dot(u)).Length();
}

class DimToolsTest : public DimToolTest {
protected:
    void SetUp() override {
        DimToolTest::SetUp();
        // Scripted clicks are given as model points but land on whole pixels, so this window's
        // scale decides how far a picked point may lie from the one asked for. That is why checks
        // on clicked points allow 0.2 or 0.3, while points copied between dimensions are held to
        // 1e-9.
        gCurrentView->SetViewWindow(-30, -30, -30, 30, 30, 30);
        // The linear tools start in the mode these globals remember, so a chain or baseline left
        // by one test would change how the next one groups its clicks. TearDown clears them again
        // for tests outside this fixture.
        gLastHorzOption = 0;
        gLastVertOption = 0;
    }
    void TearDown() override {
        gLastHorzOption = 0;
        gLastVertOption = 0;
        DimToolTest::TearDown();
    }
    // Queues the clicks for a tool to consume once it runs, so a test calls this before RunTool or
    // Dispatch, or from an idle callback inside a running tool.
    void Clicks(std::initializer_list<Pt3D> points) {
        for (const Pt3D& p : points)
            ClickAt(p);
    }
    // The dispatch of one pop-up item, the script ending with Escape.
    void Dispatch(int16_t item) {
        // The pop-up is created once and then reused; it has to exist before its current item can
        // be set, since that item tells DimensionToolDispatch which tool to start.
        if (!DimensionTool_Popup())
            DimensionToolPopup();
        DimensionTool_Popup()->SetCurrentItem(item);
        RunTool(DimensionToolDispatch);
    }
    // Texts large enough to be grabbed in the view.
    static void LargeTexts() {
        // Changes a copy of the whole record and stores it back, so the other defaults keep their
        // values. Tests call this before making a dimension.
        DimStdDef record = DimDefaults();
        record.FontHeight = 1.5;
        DimDefaults_Set(record);
    }
    static void SetOffsets(double first, double next) {
        DimStdDef record = DimDefaults();
        record.FirstOffset = first;
        record.NextOffset = next;
        DimDefaults_Set(record);
    }
};

TEST_F(DimToolsTest, EachItemRunsItsToolWithTheLastDimensionForgotten) {
    struct Case {
        int16_t item;
        uint8_t kind;
    };
    // The items do not follow the order of the kinds: 5 and 6 give the radius kind and the one
    // after it, but 7 gives the diameter kind plus one and 8 the plain diameter kind.
    const Case cases[] = {
        {1, kDimHorizontal}, {2, kDimVertical}, {3, kDimOblique},
        {5, kDimRadius}, {6, kDimRadius + 1}, {7, kDimDiameter + 1}, {8, kDimDiameter},
    };
    for (const Case& c : cases) {
        ClearDocument();
        CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 5.0));
        circle->Draw(1);
        driver().Advance(2000);  // the clicks of the last case make no double click
        // Relies on the linear kinds being numbered below kDimRadius. The radial tools need a pick
        // on the circle, which (5,0,0) is; the linear tools get two points well outside it.
        if (c.kind >= kDimRadius)
            ClickAt(Pt3D(5, 0, 0));
        else
            Clicks({Pt3D(-8, 7, 0), Pt3D(8, 12, 0)});
        Dispatch(c.item);
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u) << c.item;
        EXPECT_EQ(dims[0]->Kind(), c.kind) << c.item;
    }
    // The dispatch forgets the dimension an earlier tool made before the next one starts.
    ClearDocument();
    // The document is empty and no click is queued, so the radius tool started below can make
    // nothing. A null last dimension afterwards can therefore only come from the dispatch clearing
    // the one set here.
    DimenClass* old = NewLinearDimension(kDimHorizontal, false,
                                         std::vector<Pt3D>{Pt3D(0, 0, 0), Pt3D(4, 0, 0)}.data(),
                                         2, 0.0);
    DimTool_SetLastCreated(old);
    Dispatch(5);
    EXPECT_EQ(DimTool_LastCreated(), nullptr);
}

TEST_F(DimToolsTest, ASingleHorizontalDimensionIsOneUndoStepOfItsOwn) {
    const int32_t undo = UndoCount();
    // In single mode every two clicks make one dimension. Only the x distance counts: -8 to 4
    // gives 12 although the points also differ by 7 in y, and -8 to 6 gives 14.
    Clicks({Pt3D(-8, 2, 0), Pt3D(4, 9, 0), Pt3D(-8, -3, 0), Pt3D(6, -9, 0)});
    RunTool(HorizontalDimensionTool);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 2u);
    for (DimenClass* d : dims)
        EXPECT_EQ(d->Kind(), kDimHorizontal);
    EXPECT_NEAR(dims[0]->MeasureValue(), 12.0, 1e-6);
    EXPECT_NEAR(dims[1]->MeasureValue(), 14.0, 1e-6);
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(UndoName(), Text(463));
    EXPECT_EQ(gLastHorzOption, 0);
}

TEST_F(DimToolsTest, TheTextFieldsShowTheKindsTextAndTheDefaultTolerances) {
    DimStdDef record = DimDefaults();
    record.UpperTolerance = 0.25;
    record.LowerTolerance = 0.125;
    DimDefaults_Set(record);
    struct Case {
        int16_t kind;
        std::string text;
    };
    // The escape in the diameter text ends before the # because that is not a hexadecimal digit,
    // so the string is two characters long. The angular kind starts with the same text as the
    // linear one.
    const Case cases[] = {{kDimTextLinear, "#"}, {kDimTextRadius, "R #"},
                          {kDimTextDiameter, "\xD8#"}, {kDimTextAngular, "#"}};
    for (const Case& c : cases) {
        DimTool_ShowTextFields(c.kind);
        EntryBar_SetHandler(DimTool_OnTextField, 1);
        ASSERT_EQ(EntryBar_FieldCount(), 3);
        char text[kEntryBarTextSize] = {};
        GetWindowTextA(EntryBar_Edit(0), text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << c.kind;
        GetWindowTextA(EntryBar_Edit(1), text, sizeof text);
        // Compares the parsed number and not the string, so the number of decimals the field shows
        // does not matter.
        EXPECT_NEAR(std::atof(text), 0.25, 1e-9) << text;
        GetWindowTextA(EntryBar_Edit(2), text, sizeof text);
        EXPECT_NEAR(std::atof(text), 0.125, 1e-9) << text;
        EXPECT_EQ(DimTool_TextFieldKind(), c.kind);
    }
}

TEST_F(DimToolsTest, AChainStartsEachDimensionWhereTheLastEndedOnItsLine) {
    // Starts the tool in chain mode, where three clicks are enough for two dimensions: 0 to 4,
    // then 4 to 9. The second one takes its start from the first and not from a click, so that
    // point must match to 1e-9, while its clicked end may be off by a pixel.
    gLastHorzOption = kLinearChain;
    const int32_t undo = UndoCount();
    Clicks({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(9, 0, 0)});
    RunTool(HorizontalDimensionTool);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 2u);
    DimenClass* first = dims[0];
    DimenClass* second = dims[1];
    EXPECT_LT(Distance(PointOf(second, 0), PointOf(first, 1)), 1e-9);
    EXPECT_LT(Distance(PointOf(second, 1), Pt3D(9, 0, 0)), 0.3);
    EXPECT_LT(FromDimensionLine(first, PointOf(second, 2)), 1e-6) << "on the first line";
    EXPECT_LT(FromDimensionLine(first, second->DimLinePts[0]), 1e-6);
    EXPECT_EQ(UndoCount(), undo + 2);
}

TEST_F(DimToolsTest, ABaselinePointNearerThanTheLatestLineStacksTheNextDimensionBeyondIt) {
    SetOffsets(6.0, 10.0);
    gLastHorzOption = kLinearBaseline;
    // The first dimension's line lies 6 from its points; which side is the offset direction's.
    Clicks({Pt3D(0, 0, 0), Pt3D(4, 0, 0)});
    const Pt3D probe[2] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0)};
    // A throwaway dimension on the same two points shows on which side the line is placed; the
    // other clicks are mirrored to that side. It has to be cleared before the tool runs, or it
    // would be counted among the results.
    DimenClass* sample = NewLinearDimension(kDimHorizontal, false, probe, 2, 0.0);
    ASSERT_NE(sample, nullptr);
    const double side = sample->DimLinePts[0].y > 0 ? 1.0 : -1.0;
    ClearDocument();
    // 4 from the first line, nearer than the first point (6): three points, 10 beyond the line.
    const Pt3D near(9, 2 * side, 0);
    // Beyond the second line (at 16): two points and the default first offset.
    const Pt3D beyond(12, 20 * side, 0);
    Clicks({near, beyond});
    // Read after the sample was made and cleared, so the three steps checked at the end are those
    // of the tool alone.
    const int32_t undo = UndoCount();
    RunTool(HorizontalDimensionTool);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 3u);
    DimenClass* second = dims[1];
    EXPECT_EQ(second->GetNumPts(), 3);
    EXPECT_LT(Distance(PointOf(second, 0), Pt3D(0, 0, 0)), 1e-9) << "from the first point";
    const Pt3D p = PointOf(second, 1);
    EXPECT_LT(Distance(p, near), 0.3);
    // The clicks land on pixels: the distances are those of the points taken.
    DimenClass* first = dims[0];
    const double fromFirst = FromDimensionLine(first, p);
    EXPECT_NEAR(FromDimensionLine(first, PointOf(second, 2)), 10.0, 1e-6) << "10 beyond";
    // The first offset runs from the dimension's own second point to its line. With the line of
    // the first at 6 and the point at 2, the new line lies at 16, which is 14 from the point: 10
    // plus the 4 to the first line. The measured fromFirst stands in for the 4 because the click
    // was rounded to a pixel.
    EXPECT_NEAR(second->GetFirstOffset(true), 10.0 + fromFirst, 1e-6);
    EXPECT_NEAR(fromFirst, 4.0, 0.3);
    DimenClass* third = dims[2];
    EXPECT_LT(Distance(PointOf(third, 0), Pt3D(0, 0, 0)), 1e-9);
    EXPECT_NEAR(std::fabs(third->GetFirstOffset(true)), 6.0, 1e-6) << "the default offset";
    EXPECT_EQ(UndoCount(), undo + 3);
}

TEST_F(DimToolsTest, TheBaselineOffsetOfAPoint) {
    SetOffsets(6.0, 10.0);
    const Pt3D ab[2] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0)};
    DimenClass* d = NewLinearDimension(kDimHorizontal, false, ab, 2, 0.0);
    ASSERT_NE(d, nullptr);
    const double side = d->DimLinePts[0].y > 0 ? 1.0 : -1.0;
    struct Case {
        double y;
        double offset;
    };
    // The same dimension serves as the first and the latest, with its line at 6 and its points at
    // 0. The point at 2 is 4 from the line, giving 10 + 4 = 14. The point at -3 is 9 away, more
    // than the first point's 6, so 6 is used and gives 16. Zero means the point lies past the line
    // and nothing is stacked.
    const Case cases[] = {
        {2.0, 14.0},   // 4 from the line: the next offset plus 4
        {-3.0, 16.0},  // farther than the first point: the line's own offset (6)
        {7.0, 0.0},    // beyond the line
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LinearTool_BaselineOffset(d, d, Pt3D(9, c.y * side, 0)), c.offset, 1e-9) << c.y;
}

TEST_F(DimToolsTest, TheChosenModeIsRememberedAndComesBackAfterARestart) {
    gLastVertOption = kLinearSingle;
    // The callback runs inside the tool's loop when the script reaches it. The message line with
    // the mode fields is there only then, so the click on a field and the points that depend on
    // the new mode are queued from here.
    driver().OnIdle([&] {
        ASSERT_NE(gMsgLine, nullptr);
        EXPECT_EQ(gMsgLine->fieldCount, 3);
        EXPECT_EQ(gMsgLine->values[0], 1201);
        EXPECT_EQ(gMsgLine->values[1], 1130);
        EXPECT_EQ(gMsgLine->values[2], 1131);
        // The mode's value is also the index of its field on the message line, so the order of the
        // fields and the mode constants must stay in step.
        const MessageLine::Rect16 f = gMsgLine->fields[kLinearChain];
        driver().Click(HWND(Win_GetAppWindow(gMsgLineWindow)), (f.left + f.right) / 2,
                       (f.top + f.bottom) / 2);
        // The chain made after the choice.
        Clicks({Pt3D(0, 0, 0), Pt3D(0, 4, 0), Pt3D(0, 9, 0)});
        driver().Key(VK_ESCAPE);
    });
    // The tool is started by hand because the callback queues its own Escape after the chain's
    // clicks. The break flag is cleared before and after the run so that no break carries over
    // from or into another one.
    gBreakFlag = 0;
    EVT_TestInputFlag(-1);
    ASSERT_TRUE(session.Run([] { VerticalDimensionTool(); }));
    gBreakFlag = 0;
    EXPECT_EQ(gLastVertOption, kLinearChain);
    EXPECT_EQ(Dimensions().size(), 2u);
    const std::string path = ::testing::TempDir() + "dimtools_opts.ini";
    gLastHorzOption = kLinearBaseline;
    ToolOpts_SaveTo(path);
    // Wipes both modes in memory between saving and loading, so the values checked below can only
    // have come from the file.
    ToolOpts_SetDefaults();
    EXPECT_EQ(gLastVertOption, 0);
    ToolOpts_LoadFrom(path);
    EXPECT_EQ(gLastVertOption, kLinearChain);
    EXPECT_EQ(gLastHorzOption, kLinearBaseline);
    // A value no mode has starts the tool in single mode.
    gLastHorzOption = 7;
    EXPECT_EQ(LinearTool_RememberedMode(kDimHorizontal), kLinearSingle);
    std::remove(path.c_str());
}

TEST_F(DimToolsTest, TheFieldsChangeTheDefaultsAndOnEnterTheCurrentDimension) {
    const Pt3D ab[2] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0)};
    DimenClass* d = NewLinearDimension(kDimHorizontal, false, ab, 2, 0.0);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(EntryBar_GetEntity(1), d);
    DimTool_ShowTextFields(kDimTextLinear);
    const int32_t undo = UndoCount();
    // Leaving the fields with a pending edit: the defaults only.
    Texts pending("# TYP", "0.5", "0.25");
    // The last argument tells why the handler is called: 1 when the field is left, 0 for Enter.
    // Leaving stores the fields as defaults and does not touch the dimension; Enter also applies
    // them to the entity the bar holds, which the assertion above showed to be d.
    DimTool_OnTextField(pending.buffer, nullptr, 0, 1);
    EXPECT_STREQ(DimDefaultsValues().linearText, "# TYP");
    EXPECT_DOUBLE_EQ(DimDefaults().UpperTolerance, 0.5);
    EXPECT_DOUBLE_EQ(DimDefaults().LowerTolerance, 0.25);
    EXPECT_EQ(d->GetTextString(), "#");
    EXPECT_NE(d->GetUpperTol(), 0.5);
    // Enter: the dimension takes them too, without an undo step.
    Texts confirmed("<#>", "0.75", "abc");
    // The text "abc" holds no number, so the lower default stays at the 0.25 stored by the
    // previous call, and the dimension ends up with that same value beside the new upper 0.75.
    DimTool_OnTextField(confirmed.buffer, nullptr, 0, 0);
    EXPECT_EQ(d->GetTextString(), "<#>");
    EXPECT_DOUBLE_EQ(d->GetUpperTol(), 0.75);
    EXPECT_DOUBLE_EQ(d->GetLowerTol(), 0.25) << "a text without a number keeps the tolerance";
    EXPECT_DOUBLE_EQ(DimDefaults().LowerTolerance, 0.25);
    EXPECT_EQ(UndoCount(), undo);
    // The radius kind edits the radius text; a text longer than the default keeps its room.
    DimTool_ShowTextFields(kDimTextRadius);
    // The kind last shown decides which default text is written, so the linear text must still be
    // "<#>" afterwards. The tolerances also cover a leading blank with a plus sign and an
    // exponent: "2e-1" is read as 0.2.
    Texts longText(std::string(254, 'R').c_str(), " +1.5", "2e-1");
    DimTool_OnTextField(longText.buffer, nullptr, 0, 1);
    EXPECT_EQ(std::strlen(DimDefaultsValues().radiusText), 254u);
    EXPECT_STREQ(DimDefaultsValues().linearText, "<#>");
    EXPECT_DOUBLE_EQ(DimDefaults().UpperTolerance, 1.5);
    EXPECT_DOUBLE_EQ(DimDefaults().LowerTolerance, 0.2);
}

TEST_F(DimToolsTest, NumbersAreReadWithoutTheLocale) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // The value starts at 9.0 and must still be 9.0 when nothing can be read, so a failed read
    // leaves the caller's variable alone. ",5" is refused even where the locale's decimal sign is
    // a comma.
    const Case cases[] = {{"0.25", true, 0.25}, {"  -1.5e-2", true, -0.015}, {"+3", true, 3.0},
                          {"abc", false, 9.0},  {"", false, 9.0},            {",5", false, 9.0}};
    // Under a locale with a decimal comma the point still reads as one.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // Systems spell this locale's name differently, so two spellings are tried. With neither
    // installed the cases still run under the current locale, and the failure messages tell which
    // one was in force.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                        std::setlocale(LC_NUMERIC, "de_DE.utf8") != nullptr;
    for (const Case& c : cases) {
        double v = 9.0;
        EXPECT_EQ(DimTool_ReadNumber(c.text, &v), c.read) << c.text << " german " << german;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text << " german " << german;
    }
    // Restores from a copied string because later setlocale calls may overwrite the buffer the
    // first one returned. Without this step atof, which follows the locale and is used by other
    // tests here, could stop at the decimal point.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// A press and a move on the text of the dimension just made (it is selected) drag its text,
// while the tool waits for the next dimension's points.
TEST_F(DimToolsTest, TheTextOfTheSelectedDimensionIsDraggedWhileTheToolWaits) {
    LargeTexts();
    const Pt3D ab[2] = {Pt3D(-6, 0, 0), Pt3D(6, 0, 0)};
    DimenClass* d = NewLinearDimension(kDimHorizontal, true, ab, 2, 0.0);
    ASSERT_NE(d, nullptr);
    d->Draw(1);
    ASSERT_EQ(gSelect->GetCount(), 1);
    const Pt3D p0 = PointOf(d, 0), p1 = PointOf(d, 1), text = PointOf(d, 2);
    const int32_t undo = UndoCount();
    DimTextRect r;
    // The rectangle is in the window's pixels, so its centre can be used directly as the place to
    // press.
    ASSERT_TRUE(DimTool_TextRect(d, &r));
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const POINT to = PixelOf(text + Pt3D(3, 4, 0));
    int16_t cursorOverText = -1;
    driver().Move(window_, cx + 1, cy).Move(window_, cx, cy);
    driver().Press(window_, cx, cy);
    // Queued between the press and the first move of the drag, so it samples the cursor while the
    // button is down on the text. The -1 set above would show that the callback never ran.
    driver().OnIdle([&] { cursorOverText = EVT_ToolCursor(); });
    driver().Move(window_, cx + 2, cy - 2).Move(window_, (cx + to.x) / 2, (cy + to.y) / 2);
    driver().Move(window_, to.x, to.y).Release(window_, to.x, to.y);
    driver().Move(window_, to.x + 200, to.y + 150).Move(window_, to.x + 210, to.y + 160);
    RunTool(HorizontalDimensionTool);
    EXPECT_EQ(cursorOverText, 20);
    ASSERT_EQ(Dimensions().size(), 1u) << "the press on the text made no point";
    EXPECT_LT(Distance(PointOf(d, 0), p0), 1e-9);
    EXPECT_LT(Distance(PointOf(d, 1), p1), 1e-9);
    // The drag covers (3,4), a distance of 5; the bound only asks that the text clearly followed,
    // not that it landed on an exact spot.
    EXPECT_GT(Distance(PointOf(d, 2), text), 1.0) << "the text point moved";
    EXPECT_EQ(UndoCount(), undo) << "no undo step records the drag";
}

TEST_F(DimToolsTest, TheRadialToolsDimensionTheClickedCircle) {
    struct Case {
        void (*tool)();
        uint8_t kind;
        uint32_t undo;
        std::string text;
    };
    const Case cases[] = {
        {RadialInTool, kDimRadius, 461, "R #"},
        {RadialOutTool, kDimRadius + 1, 461, "R #"},
        {DiameterOutTool, kDimDiameter + 1, 457, "\xD8#"},
        {DiameterInTool, kDimDiameter, 457, "\xD8#"},
    };
    for (const Case& c : cases) {
        ClearDocument();
        CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 5.0));
        circle->Draw(1);
        driver().Advance(2000);
        // This point is about 14 from the centre of a circle of radius 5, so it hits nothing. The
        // next one lies exactly on the circle, as 3 squared plus 4 squared is 25, which lets the
        // attachment point be compared with the click.
        ClickAt(Pt3D(10, 10, 0));  // no circle there: the pick goes on
        ClickAt(Pt3D(-3, 4, 0));
        RunTool(c.tool);
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u) << int(c.kind);
        DimenClass* d = dims[0];
        EXPECT_EQ(d->Kind(), c.kind);
        EXPECT_LT(Distance(PointOf(d, 0), Pt3D(0, 0, 0)), 1e-9) << "the centre";
        EXPECT_LT(Distance(PointOf(d, 1), Pt3D(-3, 4, 0)), 0.2) << "at the click";
        EXPECT_NE(LinkMgr::FindLinkRecord(circle, d, kLinkDimension), nullptr);
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(UndoName(), Text(c.undo));
        EXPECT_EQ(d->GetTextString(), c.text);
        EXPECT_EQ(DimTool_LastCreated(), d);
    }
}

TEST_F(DimToolsTest, ACircleCopiedFromAModelEdgeGetsADimensionWithoutLinks) {
    CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 5.0));
    // The edge id is what sets this circle apart from those in the other radial tests, whose
    // dimensions do get a link to their circle. The dimension is still made, but no parent link
    // may exist.
    circle->SetEdgeId(17);
    circle->Draw(1);
    ClickAt(Pt3D(5, 0, 0));
    RunTool(RadialInTool);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(LinkMgr::CountLinked(dims[0], LINK_DIR_TO_PARENT, kLinkDimension), 0);
}

TEST_F(DimToolsTest, TheRadialDimensionsTextIsDraggedWhileTheNextCircleIsAwaited) {
    LargeTexts();
    CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 5.0));
    circle->Draw(1);
    ClickAt(Pt3D(5, 0, 0));
    DimenClass* made = nullptr;
    DimTextRect r;
    // The place to press is not known when the script is written: the dimension and its text
    // rectangle exist only after the first click was handled. So the drag is worked out and queued
    // from inside the running tool, and made and r are kept outside the callback for the checks
    // after the run.
    driver().OnIdle([&] {
        made = DimTool_LastCreated();
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(DimTool_TextRect(made, &r));
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        driver().Move(window_, cx + 1, cy).Move(window_, cx, cy).Press(window_, cx, cy);
        driver().Move(window_, cx + 1, cy - 1).Move(window_, cx + 20, cy - 15);
        driver().Move(window_, cx + 40, cy - 30);
        driver().Release(window_, cx + 40, cy - 30);
        driver().Move(window_, cx + 300, cy + 200).Move(window_, cx + 310, cy + 210);
        driver().Key(VK_ESCAPE);
    });
    gBreakFlag = 0;
    EVT_TestInputFlag(-1);
    ASSERT_TRUE(session.Run([] { RadialInTool(); }));
    gBreakFlag = 0;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Dimensions().size(), 1u);
    DimTextRect after;
    ASSERT_TRUE(DimTool_TextRect(made, &after));
    // The radius dimension lays its text out along its leader: it moved right with the drag.
    EXPECT_GT(after.left - r.left, 20) << "the text went with the drag";
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(DimToolsTest, CenterMarksOnEveryPickedCircleEachItsOwnStep) {
    std::vector<CircleClass*> circles;
    for (double x : {-10.0, 0.0, 10.0}) {
        circles.push_back(Add(new CircleClass(Pt3D(x, 0, 0), 2.0)));
        circles.back()->Draw(1);
    }
    Add(new LineClass(Pt3D(-12, -5, 0), Pt3D(12, -5, 0)))->Draw(1);
    DimDefaultsValues().centerMarkSize = 0.75;
    // The box from (-14,4) to (14,-6) encloses the three circles, which reach from -2 to 2 in y,
    // and also the line at y = -5. The line is thus really picked, and it is the tool that passes
    // over it.
    const POINT a = PixelOf(Pt3D(-14, 4, 0)), b = PixelOf(Pt3D(14, -6, 0));
    driver().Drag(window_, a.x, a.y, b.x, b.y, 8);
    RunTool(CenterMarkTool);
    const std::vector<DimenClass*> marks = Dimensions();
    ASSERT_EQ(marks.size(), 3u) << "the line gets none";
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i]->Kind(), kDimCenterMark);
        EXPECT_NEAR(CenterMark::GetMarkSize(*marks[i], true), 0.75, 1e-12);
        EXPECT_EQ(LinkMgr::CountLinked(marks[i], LINK_DIR_TO_PARENT, kLinkDimension), 1);
    }
    EXPECT_EQ(UndoCount(), 3);
    EXPECT_EQ(UndoName(), Text(452));
}

TEST_F(DimToolsTest, TheSizeFieldTakesTheAbsoluteValueIgnoresZeroAndResizesTheLastMark) {
    CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 2.0));
    DimenClass* mark = DimTool_NewCenterMark(circle);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(DimTool_NewCenterMark(Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)))), nullptr);
    // The size handler resizes the entity the bar holds, so the mark has to be set there for the
    // Enter cases below to reach it.
    EntryBar_SetEntity(mark);
    const double before = CenterMark::GetMarkSize(*mark, true);
    const int32_t undo = UndoCount();
    struct Case {
        const char* text;
        int16_t reason;
        double defaultSize;
        double markSize;
    };
    // The cases run in order and build on each other: the default stays at the 0.5 left by the
    // first case until "0.8" replaces it. The reason is 1 for leaving the field and 0 for Enter,
    // so "0" and "abc" are ignored even when confirmed.
    const Case cases[] = {
        {"-0.5", 1, 0.5, before},  // leaving the field: the default only
        {"0", 0, 0.5, before},     // ignored
        {"abc", 0, 0.5, before},
        {"0.8", 0, 0.8, 0.8},      // Enter: the mark too
    };
    for (const Case& c : cases) {
        Texts t(c.text, "", "");
        CenterMarkTool_OnSizeField(t.buffer, nullptr, 0, c.reason);
        EXPECT_DOUBLE_EQ(DimDefaultsValues().centerMarkSize, c.defaultSize) << c.text;
        EXPECT_NEAR(CenterMark::GetMarkSize(*mark, true), c.markSize, 1e-12) << c.text;
    }
    // Of the three Enter cases only "0.8" resized the mark, so there is one step. Unlike the text
    // and tolerance fields, which change a dimension without a step, a new mark size can be
    // undone, as the next lines show.
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(3265));
    DocUndo()->PerformUndo(1);
    EXPECT_NEAR(CenterMark::GetMarkSize(*mark, true), before, 1e-12);
}

TEST_F(DimToolsTest, AnAngleBetweenTwoLinesIsLinkedToBothWithItsTextBetweenThePicks) {
    LineClass* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    LineClass* b = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 10, 0)));
    const int32_t undo = UndoCount();
    // The two picks are passed beside the lines because they place the text: (6,0) and (0,6) put
    // it at their midpoint (3,3).
    DimenClass* d = DimTool_NewAngular(a, b, Pt3D(6, 0, 0), Pt3D(0, 6, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Kind(), kDimAngular);
    EXPECT_NEAR(d->MeasureValue(), 90.0, 1e-9);
    EXPECT_LT(Distance(PointOf(d, 4), Pt3D(3, 3, 0)), 1e-9) << "the midpoint of the picks";
    EXPECT_NE(LinkMgr::FindLinkRecord(a, d, kLinkDimension), nullptr);
    EXPECT_NE(LinkMgr::FindLinkRecord(b, d, kLinkDimension), nullptr);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(455));
    EXPECT_EQ(EntryBar_GetEntity(1), d);
}

TEST_F(DimToolsTest, AnAngleNeedsTwoLinesThatCanBeOrdered) {
    LineClass* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    LineClass* parallel = Add(new LineClass(Pt3D(0, 3, 0), Pt3D(10, 3, 0)));
    CircleClass* arc = Add(new CircleClass(Pt3D(0, 0, 0), 5.0));
    const int32_t undo = UndoCount();
    MessageBox_Reset();
    // A circle in place of the second line is refused with a message box. The parallel pair
    // further down fails silently, which is why the count must still be 1 after it.
    EXPECT_EQ(DimTool_NewAngular(a, arc, Pt3D(6, 0, 0), Pt3D(0, 5, 0)), nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), Text(3267));
    EXPECT_EQ(MessageBox_LastTitle(), Text(3268));
    // Parallel lines: the ordering fails; the dimension is dropped with every link it had.
    EXPECT_EQ(DimTool_NewAngular(a, parallel, Pt3D(6, 0, 0), Pt3D(6, 3, 0)), nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_TRUE(Dimensions().empty());
    // Counted from the lines towards their children, since the dropped dimension is no longer
    // there to ask; a link left behind on either line would show here.
    EXPECT_EQ(LinkMgr::CountLinked(a, LINK_DIR_TO_CHILD, kLinkDimension), 0);
    EXPECT_EQ(LinkMgr::CountLinked(parallel, LINK_DIR_TO_CHILD, kLinkDimension), 0);
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(DimToolsTest, TheAngularToolDimensionsTwoPickedLinesAndRefusesAnythingElse) {
    LineClass* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    LineClass* b = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 10, 0)));
    CircleClass* circle = Add(new CircleClass(Pt3D(-10, -10, 0), 3.0));
    for (EntData* e : std::initializer_list<EntData*>{a, b, circle})
        e->Draw(1);
    MessageBox_Reset();
    ClickAt(Pt3D(6, 0, 0));
    // The pointer is moved between the two picks, as a user would do on the way to the second
    // line. The circle pick further down, (-7,-10), is the rightmost point of the circle around
    // (-10,-10) with radius 3.
    MoveTo(Pt3D(3, 3, 0));
    ClickAt(Pt3D(0, 6, 0));
    driver().Advance(2000);
    // A line and a circle: the message, and nothing made.
    ClickAt(Pt3D(8, 0, 0));
    MoveTo(Pt3D(-5, -5, 0));
    ClickAt(Pt3D(-7, -10, 0));
    // One run of the tool handles both pairs: after the first dimension it goes on to the next
    // pick, and after the refused pair it waits again until Escape. Hence one dimension, one undo
    // step and one message.
    Dispatch(9);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    DimenClass* d = dims[0];
    EXPECT_EQ(d->Kind(), kDimAngular);
    EXPECT_NEAR(d->MeasureValue(), 90.0, 1e-6);
    EXPECT_LT(Distance(PointOf(d, 4), Pt3D(3, 3, 0)), 0.2) << "between the picks";
    EXPECT_NE(LinkMgr::FindLinkRecord(a, d, kLinkDimension), nullptr);
    EXPECT_NE(LinkMgr::FindLinkRecord(b, d, kLinkDimension), nullptr);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(UndoName(), Text(455));
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), Text(3267));
}

// The text field typed into while a dimension just made waits: Enter gives it the text.
TEST_F(DimToolsTest, EnterInTheTextFieldRetextsTheDimensionJustMade) {
    Clicks({Pt3D(-8, 2, 0), Pt3D(4, 9, 0)});
    driver().OnIdle([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        HWND edit = EntryBar_Edit(0);
        ASSERT_NE(edit, nullptr);
        RECT r{};
        GetClientRect(edit, &r);
        // Clicks just inside the right edge to put the focus in the field. The End key then sets
        // the caret behind the existing "#", so typing " TYP" gives "# TYP" wherever the click had
        // placed it.
        driver().Click(edit, r.right - 3, (r.top + r.bottom) / 2);
        driver().Key(VK_END).Type(" TYP").Key(VK_RETURN);
        driver().Key(VK_ESCAPE);
    });
    gBreakFlag = 0;
    EVT_TestInputFlag(-1);
    // The clicks are only queued so far, so this count is from before the dimension exists. The
    // one step added by the run is its creation; giving it the new text by Enter adds none.
    const int32_t undo = UndoCount();
    ASSERT_TRUE(session.Run([] { HorizontalDimensionTool(); }));
    gBreakFlag = 0;
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->GetTextString(), "# TYP");
    EXPECT_STREQ(DimDefaultsValues().linearText, "# TYP");
    EXPECT_EQ(UndoCount(), undo + 1) << "the dimension's step only";
}

}  // namespace
}  // namespace zdtest
