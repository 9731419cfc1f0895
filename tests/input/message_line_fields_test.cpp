// The message line's option fields: their layout, the prompt's start after them, check-box
// groups and the click routing.
#include <gtest/gtest.h>

#include "input/message_line.h"
#include "shell/program_flags.h"

namespace {

// Gives each test a new message line of fixed size without fields. The pixel positions expected
// below depend on that size.
class MessageLineFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLine_Create();
        ASSERT_NE(gMsgLine, nullptr);
        gMsgLine->LayoutTo(800, 41);
        gMsgLine->ResetFields();
        gMsgLine->ResetFocusField();
        // The break flag is global and several tests check it, so it must start at 0.
        gBreakFlag = 0;
    }
    void TearDown() override {
        MessageLine_Delete();
        gBreakFlag = 0;
    }
};

} // namespace

TEST_F(MessageLineFieldsTest, ThePromptStartsAfterTheLastDrawnField) {
    MsgLine_Draw();
    EXPECT_EQ(gMsgLine->promptX + 2, 7) << "no fields";
    EXPECT_EQ(gMsgLine->baseline, 22);

    gMsgLine->SetField(kMsgFieldCheckBox, 0, 0, 0, 1, "abcd", "tip");
    EXPECT_EQ(gMsgLine->fields[0].left, 5);
    EXPECT_EQ(gMsgLine->fields[0].right, 50);
    EXPECT_EQ(gMsgLine->fields[0].top, 2);
    EXPECT_EQ(gMsgLine->fields[0].bottom, 40);
    MsgLine_Draw();
    // promptX is 57 here, 7 pixels past the box's right edge at 50. The line is drawn again before
    // the check because the prompt's start follows the last drawn field.
    EXPECT_EQ(gMsgLine->promptX + 2, 59);

    gMsgLine->Clear();
    EXPECT_EQ(gMsgLine->promptX, 5);
    EXPECT_EQ(gMsgLine->fieldCount, 0);
    EXPECT_EQ(gMsgLine->shown[0], 0);
}

TEST_F(MessageLineFieldsTest, FieldsFollowOneAnotherAndPictureButtonsOverlap) {
    // For a choice list the fifth argument is the list id; for a check box the same place holds
    // its group.
    gMsgLine->SetField(kMsgFieldChoiceList, 0, 0, 2, 17, "", "");
    gMsgLine->SetField(kMsgFieldPictureButton, 1, 0, 306, 0, "", "");
    gMsgLine->SetField(kMsgFieldPictureButton, 2, 0, 307, 0, "", "");
    const MessageLine::Rect16* f = gMsgLine->fields;
    EXPECT_EQ(f[0].left, 5);
    EXPECT_EQ(f[0].right, 116);
    EXPECT_EQ(gMsgLine->listIds[0], 17);
    EXPECT_EQ(f[1].left, 116);
    EXPECT_EQ(f[1].right, 151);
    EXPECT_EQ(f[1].bottom, 2 + 39);
    // Only a button that follows another button moves back by 5. The first starts at the list's
    // edge, 116, and ends 35 later at 151; the second runs from 146 to 181.
    EXPECT_EQ(f[2].left, 151 - 5);
    EXPECT_EQ(f[2].right, 146 + 35);
    EXPECT_EQ(gMsgLine->fieldCount, 3);
    EXPECT_EQ(gMsgLine->GetField(1), 306.0);
}

TEST_F(MessageLineFieldsTest, IndicesOutsideTheTenFieldsAreIgnored) {
    // The values just outside 0 to 9, and 255, which is what focusField holds on a new message
    // line.
    for (int index : {-1, 10, 255}) {
        gMsgLine->SetField(kMsgFieldCheckBox, index, 1, 1, 0, "x", "y");
        gMsgLine->SetFieldValue(index, 4);
        gMsgLine->EditField(0, 0, index);
        EXPECT_EQ(gMsgLine->GetField(index), 0.0);
    }
    EXPECT_EQ(gMsgLine->fieldCount, 0);
    EXPECT_EQ(gBreakFlag, 0);
}

TEST_F(MessageLineFieldsTest, LabelsAndTipsAreCutToTheirSlots) {
    const std::string longText(400, 'w');
    gMsgLine->SetField(kMsgFieldCheckBox, 0, 0, 0, 0, longText.c_str(), longText.c_str());
    // 400 characters go in; 29 remain in the label and 255 in the tip, each still ended by a null.
    EXPECT_EQ(std::string(gMsgLine->labels[0]), std::string(29, 'w'));
    EXPECT_EQ(std::string(gMsgLine->tips[0]).size(), 255u);
}

TEST_F(MessageLineFieldsTest, CheckBoxesOfAGroupExcludeEachOther) {
    // Boxes 0-2 in group 0, box 3 in group 1; box 2 hidden afterwards.
    gMsgLine->SetField(kMsgFieldCheckBox, 0, 0, 1, 0, "a", "");
    // After kind and index come break on change, value and group. This box is clear and breaks on
    // change, while the others are checked and don't.
    gMsgLine->SetField(kMsgFieldCheckBox, 1, 1, 0, 0, "b", "");
    gMsgLine->SetField(kMsgFieldCheckBox, 2, 0, 1, 0, "c", "");
    gMsgLine->SetField(kMsgFieldCheckBox, 3, 0, 1, 1, "d", "");
    // Hidden only after SetField, so the box still holds 1 and the check below can see it being
    // cleared.
    gMsgLine->shown[2] = 0;

    gMsgLine->EditField(0, 0, 1); // a clear box checks and clears its group
    EXPECT_EQ(gMsgLine->GetField(1), 1.0);
    EXPECT_EQ(gMsgLine->GetField(0), 0.0);
    EXPECT_EQ(gMsgLine->GetField(2), 0.0) << "hidden boxes of the group too";
    EXPECT_EQ(gMsgLine->GetField(3), 1.0) << "another group is left alone";
    EXPECT_EQ(gBreakFlag, 2) << "break on change";
    MessageLine::ClearPendingCancel();
    EXPECT_EQ(gBreakFlag, 0);

    // Box 3 was set without break on change, so the flag stays 0 this time.
    gMsgLine->EditField(0, 0, 3); // a checked box clears, nothing else changes
    EXPECT_EQ(gMsgLine->GetField(3), 0.0);
    EXPECT_EQ(gMsgLine->GetField(1), 1.0);
    EXPECT_EQ(gBreakFlag, 0);

    // ClearPendingCancel resets the 2 of an option change but has to leave a 1 standing.
    gBreakFlag = 1;
    MessageLine::ClearPendingCancel();
    EXPECT_EQ(gBreakFlag, 1) << "only an option change is cleared";
}

TEST_F(MessageLineFieldsTest, ClicksAreRoutedByWindowAndPosition) {
    gMsgLineWindow = 77;
    // The label "abcd" gives a box from x 5 to 50 and y 2 to 40, as in the layout test, so x = 60
    // misses it and x = 20 hits it.
    gMsgLine->SetField(kMsgFieldCheckBox, 0, 0, 0, 0, "abcd", "");
    struct Case {
        int16_t window, x, y;
        int16_t handled;
        double value;
    };
    // The cases share one message line and run in order. The click that checks the box comes last,
    // since the value would stay 1 for any case after it. A click can be handled without changing
    // the field.
    const Case cases[] = {
        {76, 20, 20, 0, 0.0},  // another window
        {77, 20, 42, 0, 0.0},  // below the line
        {77, 60, 20, 1, 0.0},  // on the line, on no field
        {77, 5, 20, 1, 0.0},   // on the field's edge: not inside
        {77, 20, 20, 1, 1.0},  // inside the check box
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gMsgLine->HandleClick(c.window, c.x, c.y), c.handled)
            << c.window << " " << c.x << "," << c.y;
        EXPECT_EQ(gMsgLine->GetField(0), c.value) << c.x << "," << c.y;
    }
    // The window number is global too; -1 keeps later tests from matching 77.
    gMsgLineWindow = -1;
}

TEST(MessageLineRecord, ExistsBetweenCreateAndDelete) {
    EXPECT_FALSE(MessageLine_Exists());
    MessageLine_Create();
    MessageLine* first = gMsgLine;
    // The second create must keep the existing object, and a single delete then removes it.
    MessageLine_Create();
    EXPECT_EQ(gMsgLine, first) << "made once";
    EXPECT_TRUE(MessageLine_Exists());
    EXPECT_EQ(gMsgLine->focusField, 255);
    EXPECT_EQ(gMsgLine->promptX, 5);
    MessageLine_Delete();
    EXPECT_FALSE(MessageLine_Exists());
    EXPECT_EQ(gMsgLine, nullptr);
}
