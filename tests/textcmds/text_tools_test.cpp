// The text tools driven with scripted clicks and keys in a top view: horizontal lines one below
// the other, what ends and what skips a text, the sheet height in a drawing view, text boxes and
// their long texts, text along a picked line that follows it, the At Angle field and the
// in-place editing of a text box; and the text pop-up as the start-up builds it.
#include "textcmds/text_fixture.h"

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "menus/popup_class.h"
#include "platform/w32/user.h"
#include "textcmds/font_commands.h"
#include "textcmds/text_tools.h"
#include "views/view_mapping.h"
#include "input/tool_events.h"

namespace zdtest {
namespace {

using namespace w32;

// The handler's texts with the first field set.
struct FieldTexts {
    // All fields lie end to end in one array, kEntryBarTextSize characters apiece. The zero fill
    // leaves the fields after the first as empty strings.
    char buffer[kEntryBarTextSize * kEntryBarFields] = {};
    // The size of one field is the limit, so a longer text is cut with its terminator in place and
    // can't run into the second field.
    explicit FieldTexts(const char* first) { std::snprintf(buffer, kEntryBarTextSize, "%s", first); }
};

// A test queues its clicks and keys first and only then starts the tool, which takes them from the
// script as it runs. The checks look at the document afterwards.
class TextToolsTest : public TextCmdTest {
protected:
    // Runs a tool until the script ends with Escape.
    void RunTool(void (*tool)()) {
        gBreakFlag = 0;  // as the main loop leaves it before a command, with no Escape pending
        EVT_TestInputFlag(-1);
        // This Escape is queued behind everything the test has scripted. In most scripts the
        // test's own last key or click ends the text entry, and this one ends the tool that waits
        // for the next click.
        driver().Key(VK_ESCAPE);
        // A failed ASSERT returns from this helper only, so the calling test still goes on to its
        // own checks.
        ASSERT_TRUE(session.Run([tool] { tool(); }));
        gBreakFlag = 0;
    }
    // Positions are compared in pixels because the clicks were given in whole pixels; the checks
    // that use this allow a difference of one.
    static w32::POINT PointPixel(const TextClass* t, int i = 0) {
        Pt3D p;
        t->GetPts(&p, i);
        return PixelOf(p);
    }
};

TEST_F(TextToolsTest, EnterStartsTheNextLineOneHeightBelowAndEachLineIsItsOwnStep) {
    // Undo steps are counted from here, so the test does not depend on what the fixture has
    // already recorded.
    const int32_t undo = UndoCount();
    ClickAt(Pt3D(-3, 2, 0));
    driver().Type("Zandor").Key(VK_RETURN).Type("Line 2").Key(VK_ESCAPE);
    RunTool(TextCmd_Horizontal);
    const std::vector<TextClass*> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_STREQ(texts[0]->GetText(), "Zandor");
    EXPECT_STREQ(texts[1]->GetText(), "Line 2");
    const w32::POINT first = PointPixel(texts[0]), second = PointPixel(texts[1]);
    EXPECT_NEAR(first.x, second.x, 1);
    // Pixel y grows downwards, so a line that stands lower has the larger y and the difference is
    // positive.
    EXPECT_NEAR(second.y - first.y, LengthToPixels(gAppContext->defaultTextStyle.height), 1)
        << "one default height lower";
    for (TextClass* t : texts) {
        // The tools mark their texts by subtype: 1 for this one, 2 for a plotter font or an angle,
        // 3 for a text along a curve and 4 for a box.
        EXPECT_TRUE(t->IsSubType(1));
        EXPECT_EQ(t->GetFontId(), gAppContext->GetTextFontId());
        EXPECT_NEAR(t->GetHeight(nullptr, true), 0.5, 1e-6);
        EXPECT_EQ(t->IsOutlineHidden(), 0) << "Arial is a TrueType face: drawn from outlines";
    }
    // Two lines typed in a single run of the tool give two steps, so one undo takes back one line
    // and not both.
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(UndoName(), Text(707));
}

TEST_F(TextToolsTest, AnEmptyEntryMakesNothing) {
    ClickAt(Pt3D(0, 0, 0));
    driver().Key(VK_ESCAPE);  // nothing typed
    RunTool(TextCmd_Horizontal);
    // The click has opened an entry, but an entry that ends without characters adds no text. An
    // empty text box behaves differently: it is kept.
    EXPECT_TRUE(Texts().empty());
}

TEST_F(TextToolsTest, AStrokeFontTextIsTransformed) {
    // The font has to be set before the tool runs, because a new text takes it from the default
    // style.
    gAppContext->defaultTextStyle.fontId = kFontPlotterId;
    ClickAt(Pt3D(0, 0, 0));
    driver().Type("plot").Key(VK_ESCAPE);
    RunTool(TextCmd_Horizontal);
    ASSERT_EQ(Texts().size(), 1u);
    // The same tool gives subtype 1 with Arial, so it is the font that decides here and not the
    // command.
    EXPECT_TRUE(Texts()[0]->IsSubType(2));
}

TEST_F(TextToolsTest, AClickInAnotherWindowEndsTheTextAndStillMakesIt) {
    ClickAt(Pt3D(-2, 0, 0));
    // No key ends this entry. The click goes to the frame window instead of the drawing window,
    // and that alone must finish the text with what was typed so far.
    driver().Type("kept").Click(Win_FrameWindow(), 5, 5);
    RunTool(TextCmd_Horizontal);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_STREQ(Texts()[0]->GetText(), "kept");
}

TEST_F(TextToolsTest, InADrawingViewOfHalfScaleTheTextIsStoredTwiceAsHigh) {
    auto* view = new AuxViewClass();
    view->SetScale(0.5);
    DocEntities()->Add(view);
    // The tool looks at the active view when it makes the text, so the view must be set before the
    // run.
    gDocument->activeDrawingView = view;
    ClickAt(Pt3D(0, 0, 0));
    driver().Type("sheet").Key(VK_ESCAPE);
    RunTool(TextCmd_Horizontal);
    // Reset before the first ASSERT, which could leave the test early with the view still active.
    gDocument->activeDrawingView = nullptr;
    ASSERT_EQ(Texts().size(), 1u);
    // The stored height is the default divided by the view's scale: 0.5 / 0.5 = 1.0. Drawn at half
    // scale it measures 0.5 on the sheet again.
    EXPECT_NEAR(Texts()[0]->GetHeight(nullptr, true), 1.0, 1e-6);
    EXPECT_NEAR(gAppContext->defaultTextStyle.height, 0.5, 1e-6) << "the default is kept";
}

TEST_F(TextToolsTest, ATextBoxIsMadeInArialFromTheDraggedCornersEvenWhenEmpty) {
    // Starting from the plotter font makes the Arial checks below mean something: the tool itself
    // has to change the font.
    gAppContext->defaultTextStyle.fontId = kFontPlotterId;
    const w32::POINT a = PixelOf(Pt3D(-3, 3, 0)), b = PixelOf(Pt3D(2, 1, 0));
    driver().Move(window_, a.x, a.y).Drag(window_, a.x, a.y, b.x, b.y);
    driver().Type("boxed words").Click(window_, 5, 5);
    // The second box is the first one moved 120 pixels down the screen.
    driver().Move(window_, a.x, a.y).Drag(window_, a.x, a.y + 120, b.x, b.y + 120);
    driver().Click(window_, 5, 5);  // nothing typed
    RunTool(TextCmd_TextBox);
    const std::vector<TextClass*> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    const int16_t arial = FONT_GetIdAt(FONT_GetDefaultIndex());
    EXPECT_EQ(gAppContext->GetTextFontId(), arial) << "Arial stays the default";
    for (TextClass* t : texts) {
        EXPECT_TRUE(t->IsSubType(4));
        // A box stores just two points, the opposite corners of the drag.
        EXPECT_EQ(t->GetNumPts(), 2);
        EXPECT_EQ(t->GetFontId(), arial);
    }
    EXPECT_STREQ(texts[0]->GetString(), "boxed words");
    EXPECT_STREQ(texts[0]->GetText(), "boxed words");
    // The box that got no text is in the document all the same, with an empty string.
    EXPECT_STREQ(texts[1]->GetString(), "");
    const w32::POINT c0 = PointPixel(texts[0], 0), c1 = PointPixel(texts[0], 1);
    // The smaller x and the larger y are taken over both corners, so the check holds whichever
    // corner is stored first. In pixels these are the left and the lower edge.
    EXPECT_NEAR(std::min(c0.x, c1.x), std::min(a.x, b.x), 1);
    EXPECT_NEAR(std::max(c0.y, c1.y), std::max(a.y, b.y), 1);
}

TEST_F(TextToolsTest, ALongBoxTextKeepsItsFirst255CharactersInTheTextField) {
    // Longer than the 255 characters the short text field can hold, by 45.
    const std::string typed(300, 'w');
    const w32::POINT a = PixelOf(Pt3D(-4, 4, 0)), b = PixelOf(Pt3D(4, -4, 0));
    driver().Move(window_, a.x, a.y).Drag(window_, a.x, a.y, b.x, b.y);
    driver().Type(typed).Click(window_, 2, 2);
    RunTool(TextCmd_TextBox);
    ASSERT_EQ(Texts().size(), 1u);
    TextClass* t = Texts()[0];
    // GetString returns the whole text of a box, all 300 characters, while GetText returns only
    // the part that fits the short field. Code that needs the complete words of a box must use
    // GetString.
    EXPECT_EQ(std::string(t->GetString()), typed);
    EXPECT_EQ(std::strlen(t->GetText()), 255u);
    EXPECT_EQ(std::string(t->GetText()), typed.substr(0, 255));
}

// A text box typed over two lines (Enter in the box editor) keeps its line break in an ASCII
// document: saved and opened again, the box text is the one typed, and the document reads whole.
TEST_F(TextToolsTest, ATwoLineTextBoxSavedAsAsciiOpensWithBothLines) {
    const w32::POINT a = PixelOf(Pt3D(-4, 4, 0)), b = PixelOf(Pt3D(4, -4, 0));
    driver().Move(window_, a.x, a.y).Drag(window_, a.x, a.y, b.x, b.y);
    driver().Type("first line").Key(VK_RETURN).Type("second line").Click(window_, 2, 2);
    RunTool(TextCmd_TextBox);
    ASSERT_EQ(Texts().size(), 1u);
    const std::string typed = Texts()[0]->GetString();
    // Without a line break in the typed text, the comparison after reopening would prove nothing
    // about line breaks.
    ASSERT_NE(typed.find('\n'), std::string::npos) << typed;
    ASSERT_NE(typed.find("second line"), std::string::npos) << typed;
    // Added after the text, so it is also written after it. If the reader lost its place at the
    // line break, this entity would be missing or damaged.
    DocEntities()->Add(new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6)));
    const std::string path = dir.file("two_lines.zd");
    ASSERT_TRUE(FILE_SaveDocumentAs(path, FILE_TYPE_NATIVE_ASCII, FILE_SAVE_AS));
    // With the flag cleared, closing has no changes to ask about.
    SetDocumentModified(false);
    ASSERT_TRUE(FILE_CloseDocument());
    // The document is empty at this point, so the text found after opening can only have come from
    // the file.
    ASSERT_EQ(Texts().size(), 0u);
    ASSERT_TRUE(FILE_OpenDocument(path, false));
    EXPECT_EQ(FILE_ReadDamage(), "");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(std::string(Texts()[0]->GetString()), typed);
    // The line is counted by its type, since opening the file makes new objects and the pointer
    // from before is of no use.
    int lines = 0;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        lines += dynamic_cast<LineClass*>(n->GetEnt()) != nullptr;
    EXPECT_EQ(lines, 1) << "the entity behind the text is read";
}

TEST_F(TextToolsTest, TextAlongAPickedLineIsLinkedToItAndFollowsIt) {
    auto* line = new LineClass(Pt3D(-4, 0, 0), Pt3D(4, 0, 0));
    DocEntities()->Add(line);
    line->Changed();
    ClickAt(Pt3D(1, 0, 0));   // the pick
    ClickAt(Pt3D(-4, 0, 0));  // the up direction's two points
    ClickAt(Pt3D(-4, 1, 0));
    driver().Type("ABC").Key(VK_ESCAPE);
    RunTool(TextCmd_AlongCurve);
    const std::vector<TextClass*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    TextClass* t = texts[0];
    EXPECT_TRUE(t->IsSubType(3));
    EXPECT_STREQ(t->GetText(), "ABC");
    // Point 0 is where the text starts on the curve; points 1 and 2 give the up direction.
    ASSERT_EQ(t->GetNumPts(), 3);
    Pt3D p[3];
    for (int i = 0; i < 3; ++i)
        t->GetPts(&p[i], i);
    // The text starts at the line's end point and not at the pick, which was at x = 1.
    EXPECT_NEAR((p[0] - Pt3D(-4, 0, 0)).Length(), 0.0, 1e-6) << "the line's start";
    // From (-4, 0) to (-4, 1) is one unit up. The tolerance is wide because clicks fall on whole
    // pixels.
    EXPECT_NEAR(p[2].y - p[1].y, 1.0, 0.1) << "the up direction as dragged";
    EntData* parent = nullptr;
    // The callback is passed without captures, so the parent it finds comes back through the void
    // pointer, here the address of `parent`.
    LinkMgr::ForEachParent(
        t, LINK_TEXT_CURVE,
        [](EntData* other, void* found) -> int16_t {
            *static_cast<EntData**>(found) = other;
            return 0;
        },
        &parent);
    EXPECT_EQ(parent, line);
    EXPECT_EQ(gSelect->GetCount(), 0) << "the pick is let go";
    // The glyphs stand on the line and move with it.
    ASSERT_NE(t->glyphs, nullptr);
    // Gives the smallest y of all contour points of the three glyphs of "ABC". A glyph without
    // contours is skipped, and if no point is found at all the result stays 1e9, which fails the
    // checks.
    auto lowest = [&] {
        double y = 1e9;
        for (int g = 0; g < 3; ++g)
            for (int c = 0; t->glyphs[g].contours && c < t->glyphs[g].contourCount; ++c)
                for (int k = 0; k < t->glyphs[g].contours[c].pointCount; ++k)
                    y = std::min(y, static_cast<double>(t->glyphs[g].contours[c].points[k].y));
        return y;
    };
    const double before = lowest();
    // None of A, B and C reaches far below the baseline, so the lowest point lies close to the
    // line at y = 0.
    EXPECT_NEAR(before, 0.0, 0.2);
    Matrix3D up;
    up.Identity();
    up.Translate(0, 2, 0);
    line->Transform(2, &up);
    // Only the line was transformed. The text gets its new place through its link when the links
    // are updated, so the glyphs must be measured after this call.
    LinkMgr::UpdateAll(0);
    // Taking the difference removes whatever the letters overshoot the baseline, which allows a
    // narrower tolerance than above.
    EXPECT_NEAR(lowest() - before, 2.0, 0.05) << "the text followed its line";
}

TEST_F(TextToolsTest, TheAngleFieldTurnsTheLastTextAndTheNextOnes) {
    // The angle outlives a run of the tool, so it is set to zero to keep an earlier test's value
    // out of this one.
    TextTool_SetAngle(0.0);
    const int32_t undo = UndoCount();
    std::vector<double> seen;
    // No undo count can match -1 plus the steps expected, so the check also fails if the idle
    // function never runs.
    int32_t undoAfterTurn = -1;
    ClickAt(Pt3D(-3, 0, 0));
    driver().Type("Tilt").Key(VK_ESCAPE);
    // Runs between the two texts, while the tool is waiting and "Tilt" is still the last text
    // made. That is the text the field turns.
    driver().OnIdle([&] {
        TextTool_AngleChanged(FieldTexts("45").buffer, nullptr, 0, 0);
        undoAfterTurn = UndoCount();
        seen.push_back(TextTool_Angle());
        // 405 - 360 = 45, so the stored angle does not change.
        TextTool_AngleChanged(FieldTexts("405").buffer, nullptr, 0, 0);
        seen.push_back(TextTool_Angle());
        TextTool_AngleChanged(FieldTexts("abc").buffer, nullptr, 0, 0);
        seen.push_back(TextTool_Angle());
    });
    ClickAt(Pt3D(2, 0, 0));
    driver().Type("Next").Key(VK_ESCAPE);
    RunTool(TextCmd_AtAngle);
    const std::vector<TextClass*> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(seen, (std::vector<double>{45.0, 45.0, 45.0})) << "405 is 45; no number keeps it";
    // Taken right after the first field entry: one step for making "Tilt" and one for turning it
    // to 45.
    EXPECT_EQ(undoAfterTurn, undo + 2) << "the new text and its turn";
    for (TextClass* t : texts) {
        // "Tilt" was turned to this angle afterwards, whereas "Next" was made with it.
        EXPECT_NEAR(t->GetAngle(), 45.0, 1e-4);
        // Both are in Arial and still have subtype 2, as texts set at an angle do.
        EXPECT_TRUE(t->IsSubType(2));
        EXPECT_EQ(t->IsOutlineHidden(), 0);
        // A copy is normalized, so the check leaves the entity's own normal alone.
        Pt3D n = t->normal;
        n.Normalize();
        EXPECT_NEAR(n.z, 1.0, 1e-9) << "facing the viewer of the top view";
    }
    EXPECT_EQ(UndoCount(), undo + 4);
}

TEST_F(TextToolsTest, TheAngleIsReadWithoutTheLocale) {
    struct Case {
        const char* field;
        bool number;
        double value;
    };
    // A leading blank and a sign are accepted. Reading stops at the first character that does not
    // belong to the number, so "1,5" gives 1. Text without digits, "nan" and a value too large for
    // a double are refused.
    const Case cases[] = {{"22.5", true, 22.5}, {" -10", true, -10}, {"+7", true, 7},
                          {"1,5", true, 1.0},   {"", false, 0},      {"deg", false, 0},
                          {"nan", false, 0},    {"1e999", false, 0}};
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // The string that setlocale returns may be overwritten by the next call, so it is copied
    // before the locale changes.
    const std::string saved = before ? before : "C";
    // German writes the decimal point as a comma. A reader that followed the locale would take
    // "1,5" as 1.5 and stop in "22.5" after 22. Where this locale is not installed, the call
    // changes nothing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(TextTool_ParseNumber(c.field, &v), c.number) << c.field;
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.field;
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Without a bound text the field only sets the angle, normalised.
    EntryBar_SetEntity(nullptr);
    // Negative angles are brought into the full circle: -30 + 360 = 330.
    TextTool_AngleChanged(FieldTexts("-30").buffer, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(TextTool_Angle(), 330.0);
}

TEST_F(TextToolsTest, ATextFacesTheViewerOfAnyView) {
    gCurrentView->SetStandardOrientation(7, 0);
    TextClass t;
    TextClass_FaceViewer(&t);
    const Pt3D d = gCurrentView->ViewDirection();
    // A dot product of 1 means the normal points along the view direction; the two zeros below
    // mean that both axes lie in the plane of the screen.
    EXPECT_NEAR(t.normal.Dot(d), 1.0, 1e-9);
    EXPECT_NEAR(t.xAxis.Dot(d), 0.0, 1e-9);
    EXPECT_NEAR(t.yAxis.Dot(d), 0.0, 1e-9);
    // The value is +1 for a right-handed set of axes. With -1 the text would face the viewer but
    // read mirrored.
    EXPECT_NEAR(t.xAxis.Cross(t.yAxis).Dot(t.normal), 1.0, 1e-9);
}

// Without an undo step, but a changed text marks the document modified (Save takes it, closing
// asks about it); an editing that changed nothing leaves the document as it was.
TEST_F(TextToolsTest, EditingATextBoxInPlaceReplacesItsTextWithoutAnUndoStep) {
    TextClass* box = AddText("");
    box->SetSubType(4);
    const Pt3D corners[2] = {Pt3D(-3, 3, 0), Pt3D(3, 1, 0)};
    box->AssignPts(corners, 2);
    box->SetString("old");
    box->Changed();
    // Building the box above counts as a change too, so the flag is cleared for the checks to see
    // only the editing.
    SetDocumentModified(false);
    const int32_t undo = UndoCount();
    driver().Key(VK_END).Click(Win_FrameWindow(), 5, 5);
    int16_t replaced = 0;
    ASSERT_TRUE(session.Run([&] { replaced = Text_EditBoxInPlace(box); }));
    // The result says that the box was edited, not that its text became different: it is 1 here
    // although "old" stays "old".
    EXPECT_EQ(replaced, 1);
    EXPECT_STREQ(box->GetString(), "old");
    EXPECT_FALSE(IsDocumentModified()) << "nothing changed";
    // End puts the caret behind "old", so " new" is appended to it.
    driver().Key(VK_END).Type(" new").Click(Win_FrameWindow(), 5, 5);
    ASSERT_TRUE(session.Run([&] { replaced = Text_EditBoxInPlace(box); }));
    EXPECT_EQ(replaced, 1);
    EXPECT_STREQ(box->GetString(), "old new");
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_TRUE(IsDocumentModified()) << "the changed text is a change of the document";
    TextClass plain(Pt3D(0, 0, 0), "no box");
    // Called outside a session and with no script, since a text of another kind is turned down
    // before any editor opens.
    EXPECT_EQ(Text_EditBoxInPlace(&plain), 0) << "only a text box";
}

TEST_F(TextToolsTest, ThePopUpHoldsTheFourToolsInOrder) {
    TextModeMenu_Build();
    PopUpClass* popup = TextTool_Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetNumItems(), 4);
    // The three arrays run in parallel: entry i of each describes item i of the pop-up.
    const int16_t icons[] = {300, 301, 302, 323};
    const char* keys[] = {"Horizontal", "Along Curve", "At Angle", "Box"};
    const uint32_t names[] = {716, 718, 720, 5213};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(popup->GetItemIcon(i), icons[i]);
        // The command name is a fixed English key, while the display name checked next comes from
        // the program's text table.
        EXPECT_EQ(popup->GetItemCmdName(i), keys[i]);
        EXPECT_EQ(popup->GetItemDisplayName(i), Text(names[i]));
    }
    EXPECT_NE(gAppContext->GetTextFontId(), 0) << "the default style is read: Arial";
}

}  // namespace
}  // namespace zdtest
