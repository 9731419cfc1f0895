// The Balloon tool driven with scripted clicks in a top view: one balloon per two clicks of the
// remembered kind, the size and text fields (absolute size, tiny sizes ignored, bounded texts)
// and the plain balloon sized by its text.
#include <cstdio>
#include <cstring>
#include <vector>

#include "curves/tool_opts.h"
#include "dim_tool_fixture.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/dim_tools_balloon.h"
#include "entities/text_class.h"
#include "menus/popup_class.h"

namespace zdtest {
namespace {

struct Fields {
    char buffer[kEntryBarTextSize * kEntryBarFields] = {};
    Fields(std::initializer_list<const char*> texts) {
        int i = 0;
        for (const char* t : texts)
            std::snprintf(buffer + kEntryBarTextSize * i++, kEntryBarTextSize, "%s", t);
    }
};

class BalloonToolTest : public DimToolTest {
protected:
    void SetUp() override {
        DimToolTest::SetUp();
        gCurrentView->SetViewWindow(-30, -30, -30, 30, 30, 30);
        gLastBalloonOption = 0;
    }
    void TearDown() override {
        gLastBalloonOption = 0;
        DimToolTest::TearDown();
    }
};

TEST_F(BalloonToolTest, TwoClicksMakeABalloonOfTheRememberedKindInItsOwnStep) {
    gLastBalloonOption = 1;
    const int32_t undo = UndoCount();
    for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(3, 2, 0), Pt3D(-4, 1, 0), Pt3D(-7, 3, 0)})
        ClickAt(p);
    if (!DimensionTool_Popup())
        DimensionToolPopup();
    DimensionTool_Popup()->SetCurrentItem(11);
    RunTool(DimensionToolDispatch);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 2u);
    for (DimenClass* d : dims) {
        EXPECT_EQ(d->Kind(), 85);
        EXPECT_DOUBLE_EQ(BalloonDim::GetSize(*d), DimDefaultsValues().balloonSize);
        ASSERT_NE(d->GetPart(0), nullptr);
        EXPECT_EQ(d->NumDPts, 5);
    }
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(UndoName(), Text(450));
    EXPECT_EQ(gLastBalloonOption, 1);
    const uint8_t subtypes[9] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
    for (int16_t k = 0; k < 9; ++k)
        EXPECT_EQ(BalloonTool_Subtype(k), subtypes[k]);
}

TEST_F(BalloonToolTest, TheFieldsSetTheDefaultsAndOnEnterTheCurrentBalloon) {
    gLastBalloonOption = 0;
    DimenClass* d = BalloonTool_Create(0, Pt3D(0, 0, 0), Pt3D(2, 1, 0));
    ASSERT_NE(d, nullptr);
    // A negative size gives the positive one; a tiny one is ignored with its text.
    BalloonTool_OnFields(Fields({"12", "-0.8"}).buffer, nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(DimDefaultsValues().balloonSize, 0.8);
    EXPECT_STREQ(DimDefaultsValues().balloonFirst, "12");
    BalloonTool_OnFields(Fields({"99", "0.0000001"}).buffer, nullptr, 0, 0);
    EXPECT_STREQ(DimDefaultsValues().balloonFirst, "12");
    const int32_t undo = UndoCount();
    BalloonTool_OnFields(Fields({"14", "0.6"}).buffer, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(BalloonDim::GetSize(*d), 0.6);
    EXPECT_EQ(d->GetPart(0)->text, std::string("14"));
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(3262));
    // Texts longer than the defaults hold are cut to their room.
    gLastBalloonOption = 6;
    char longText[300];
    std::memset(longText, 'y', 254);
    longText[254] = 0;
    BalloonTool_OnFields(Fields({longText, longText, "0.5"}).buffer, nullptr, 0, 1);
    EXPECT_EQ(std::strlen(DimDefaultsValues().balloonFirst), kDimBalloonFirstSize - 1);
    EXPECT_EQ(std::strlen(DimDefaultsValues().balloonSecond), kDimBalloonSecondSize - 1);
}

TEST_F(BalloonToolTest, APlainBalloonTakesItsTextsWidthAsItsSize) {
    gLastBalloonOption = 8;
    DimenClass* d = BalloonTool_Create(8, Pt3D(0, 0, 0), Pt3D(2, 1, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Kind(), kDimBalloonPlain);
    BalloonTool_OnFields(Fields({"LONGER TEXT"}).buffer, nullptr, 0, 0);
    ASSERT_NE(d->GetPart(0), nullptr);
    EXPECT_GT(d->GetPart(0)->GetWidth(), 0.0);
    EXPECT_DOUBLE_EQ(BalloonDim::GetSize(*d), d->GetPart(0)->GetWidth());
}

}  // namespace
}  // namespace zdtest
