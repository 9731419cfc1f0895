// The user object's typed values, hooks and fonts, and the event record.
#include <gtest/gtest.h>

#include <string>

#include "calc/expr_var_store.h"
#include "platform/w32/gdi.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Each test gets a fresh dialog holding one empty edit control. The control is made with plain new
// and handed to the dialog; the fixture never deletes it itself.
class UserObjTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the dialog exists only while the
        // base fixture is up.
        ToolkitTest::SetUp();
        dlg = std::make_unique<qenDialog>(kIdDialog, "Values", Rect16{0, 0, 300, 200}, 0, 0, nullptr);
        edit = new qenEditControl(dlg.get(), 101, 0, "", Rect16{10, 10, 200, 31});
        dlg->AddControl(edit);
    }
    void TearDown() override {
        dlg.reset();
        ToolkitTest::TearDown();
    }
    std::unique_ptr<qenDialog> dlg;
    qenEditControl* edit = nullptr;
};

TEST_F(UserObjTest, NumbersAreReadAsWholeExpressions) {
    // The preset -1 shows that a failed read leaves the caller's number alone.
    double v = -1;
    edit->SetTextByProgram("");
    EXPECT_FALSE(edit->GetDouble(&v));
    EXPECT_EQ(v, -1);
    edit->SetTextByProgram("2*3");
    ASSERT_TRUE(edit->GetDouble(&v));
    EXPECT_DOUBLE_EQ(v, 6.0);
    // A long expression is evaluated whole: 50 terms of "+1" after a 1 (101 characters).
    std::string longText = "1";
    for (int i = 0; i < 50; ++i)
        longText += "+1";
    ASSERT_GT(longText.size(), 100u);
    edit->SetTextByProgram(longText.c_str());
    ASSERT_TRUE(edit->GetDouble(&v));
    EXPECT_DOUBLE_EQ(v, 51.0);
    edit->SetTextByProgram("abc");
    EXPECT_FALSE(edit->GetDouble(&v));
    // The argument decides about empty text only: with 1 empty text passes but "abc" still fails,
    // with 0 empty text fails too.
    EXPECT_FALSE(edit->IsNumberOrEmpty(1));
    edit->SetTextByProgram("");
    EXPECT_TRUE(edit->IsNumberOrEmpty(1));
    EXPECT_FALSE(edit->IsNumberOrEmpty(0));
}

TEST_F(UserObjTest, IntegerReadersTruncateAndReportTheSign) {
    edit->SetTextByProgram("-4.7");
    // With the sign allowed, -4.7 gives the magnitude 4 and sign 1. Without it the read is
    // refused: value keeps its preset 99, yet sign is still written, from 7 to 0.
    const struct { int16_t allow; int16_t ok; int32_t value; int16_t sign; } cases[] = {
        {1, 1, 4, 1}, {0, 0, 99, 0}};
    for (const auto& c : cases) {
        int32_t value = 99;
        int16_t sign = 7;
        EXPECT_EQ(edit->GetLong(&value, c.allow, &sign), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(sign, c.sign);
    }
    int32_t i32 = 0;
    ASSERT_TRUE(edit->GetInt32(&i32));
    // This reader keeps the minus in the value and cuts the fraction toward zero, so -4.7 gives -4
    // and not -5.
    EXPECT_EQ(i32, -4);
    edit->SetTextByProgram("70000");
    int16_t i16 = 0;
    ASSERT_TRUE(edit->GetInt16b(&i16));
    // A number too large for the type is not refused but cut to its low bits. 70000 is 0x11170,
    // which leaves 0x1170 (4464) in 16 bits and 0x70 (112) in 8 bits.
    EXPECT_EQ(i16, static_cast<int16_t>(70000 & 0xFFFF));
    uint8_t u8 = 0;
    ASSERT_TRUE(edit->GetUInt8(&u8, 1, nullptr));
    EXPECT_EQ(u8, 70000 & 0xFF);
    EXPECT_FALSE(edit->GetInt32(nullptr));
}

TEST_F(UserObjTest, WritersMarkProgramTextAndAnglesFollowThePreference) {
    edit->ClearChanged();
    ASSERT_TRUE(edit->SetIntText(-12));
    char text[64];
    edit->GetText(text, sizeof text);
    EXPECT_STREQ(text, "-12");
    // The writer narrows in the same way and still reports success: 70000 - 65536 = 4464.
    EXPECT_EQ(edit->SetInt16Text(70000), 1);
    edit->GetText(text, sizeof text);
    EXPECT_STREQ(text, "4464");
    ASSERT_TRUE(edit->SetDouble(2.5, 2));
    edit->GetText(text, sizeof text);
    EXPECT_STREQ(text, "2.50");
    // The preference takes effect at the next SetAngle: the same 30.5 is written first without and
    // then with the degree sign, the single byte 0xB0 in the text read back.
    gPrefsStore->UnitGroup()->SetDisplayDecimalAngles(true);
    ASSERT_TRUE(edit->SetAngle(30.5, 6));
    edit->GetText(text, sizeof text);
    EXPECT_EQ(std::string(text).find('\xB0'), std::string::npos);
    gPrefsStore->UnitGroup()->SetDisplayDecimalAngles(false);
    ASSERT_TRUE(edit->SetAngle(30.5, 6));
    edit->GetText(text, sizeof text);
    EXPECT_NE(std::string(text).find('\xB0'), std::string::npos) << text;
    double angle = 0;
    ASSERT_TRUE(edit->GetAngle(&angle, nullptr, nullptr, nullptr));
    EXPECT_NEAR(angle, 30.5, 1e-9);
    // A typed degree sign arrives as UTF-8 and reads as the angle.
    w32::SetWindowTextA(edit->GetSysObj(), "30\xC2\xB0");
    ASSERT_TRUE(edit->GetAngle(&angle, nullptr, nullptr, nullptr));
    EXPECT_NEAR(angle, 30.0, 1e-9);
    // An object without window writes nothing and keeps no mark.
    qenEditControl orphan(static_cast<qenDialog*>(nullptr), 5, 0, "", Rect16{0, 0, 10, 10});
    EXPECT_FALSE(orphan.SetTextByProgram("x"));
    EXPECT_EQ(orphan.IsChanged(), 0);
}

// Counts the size hooks and lets the rectangle hook move the left edge by one, so a test can see
// that the hooks run and that their change is used.
struct HookCounter : qenEditControl {
    using qenEditControl::qenEditControl;
    void BeforeResize(Size16*) override { ++before; }
    void AfterResize(const Size16*) override { ++after; }
    void BeforeSetRect(Rect16* r, int16_t, int16_t) override { r->left += 1; }
    int before = 0, after = 0;
};

TEST_F(UserObjTest, HooksRunAroundGeometryAndAZeroSizeChangesNothing) {
    auto* c = new HookCounter(dlg.get(), 102, 0, "", Rect16{10, 40, 100, 61});
    dlg->AddControl(c);
    Rect16 before;
    c->GetRect(&before, 1);
    // The zero width is refused, but both hooks still run, so an override may not take AfterResize
    // as proof of a new size.
    EXPECT_FALSE(c->SetSize(Size16{0, 30}));
    EXPECT_EQ(c->before, 1);
    EXPECT_EQ(c->after, 1);
    Rect16 after;
    c->GetRect(&after, 1);
    EXPECT_EQ(after.right, before.right);
    // The hook may change the rectangle that is applied; right and bottom are inclusive.
    ASSERT_TRUE(c->SetRect(Rect16{20, 40, 119, 60}, 1, 0));
    c->GetRect(&after, 1);
    EXPECT_EQ(after.left, 21);
    EXPECT_EQ(after.right, 120);
    EXPECT_EQ(after.bottom, 61);
    ASSERT_TRUE(c->MoveBy(Point16{5, 0}));
    c->GetRect(&after, 1);
    // 21 + 5 = 26: the move does not pick up the extra unit of BeforeSetRect, which would give 27.
    EXPECT_EQ(after.left, 26);
}

TEST_F(UserObjTest, AnOwnedFontIsKeptWhenSetAgainAndReplacedOtherwise) {
    ASSERT_TRUE(edit->SetFontByName("Arial", 12, 1));
    w32::HFONT owned = edit->GetFont();
    ASSERT_NE(owned, nullptr);
    // Setting the handle already held must not delete it first, or the control would be left with
    // a dead font.
    EXPECT_TRUE(edit->SetFont(owned));
    EXPECT_EQ(w32::GetObjectType(owned), w32::OBJ_FONT);  // not deleted
    // This font is made while the old one still exists, so it cannot get the same handle value.
    // The check that the old handle is dead depends on that.
    w32::HFONT other = w32::CreateFontA(-10, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "Arial");
    EXPECT_TRUE(edit->SetFont(other));
    EXPECT_NE(w32::GetObjectType(owned), w32::OBJ_FONT);  // the old one went
    EXPECT_FALSE(edit->SetFont(nullptr));
    EXPECT_EQ(edit->GetFont(), other);
    // Fonts are never made for dialog windows.
    EXPECT_FALSE(dlg->SetFontByName("Arial", 12, 0));
}

TEST_F(UserObjTest, EventRecordsAndTheirDescriptions) {
    qenEvent plain(kEvMouseWheel, kEvGroupBasic, nullptr);
    EXPECT_EQ(plain.state, 896u);
    char buffer[128];
    EXPECT_EQ(plain.Describe(buffer, 1), nullptr);
    plain.reason = kEvMouseMove;
    plain.state |= kStateOverChild;
    ASSERT_NE(plain.Describe(buffer, 1), nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(std::string(buffer).rfind("qenEvent:MOUSEMOVE(SETCURSOR) FromSysObj=0x", 0), 0u);
    EXPECT_EQ(plain.Describe(buffer, 0), nullptr);
    qenEventDlg d(kEvDlgShown);
    ASSERT_NE(d.Describe(buffer, 1), nullptr);
    EXPECT_EQ(std::string(buffer).rfind("Group=0x0001 Reason=0x0101  FromSysObj=", 0), 0u);
    EXPECT_EQ(d.sizingRect.right, -1);
    qenEventEdit e(kEvSetFocus, edit);
    ASSERT_NE(e.Describe(buffer, 1), nullptr);
    EXPECT_STREQ(buffer, "qenEventEdit:SETFOCUS");
    // A tooltip event whose handler stored no text answers null.
    qenEventToolTip tip(kEvTipText, edit);
    EXPECT_EQ(tip.GetText(nullptr, 0), nullptr);
    char out[4];
    // With a buffer, a missing text comes back as an empty string instead of null.
    EXPECT_STREQ(tip.GetText(out, sizeof out), "");
    tip.SetText("a longer tip");
    // Four bytes hold three characters and the terminator, so a longer tip is cut and stays
    // terminated.
    EXPECT_STREQ(tip.GetText(out, sizeof out), "a l");
    // The cursor position is the screen position when the record is built.
    w32::SetCursorPos(40, 50);
    qenEvent at(kEvMouseMove, kEvGroupBasic, nullptr);
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(at.y, 50);
}

}  // namespace
}  // namespace zdtest
