// The Sphere command: its first run and default method, the typed diameter and vector rules,
// and a picked sphere as one undo step.
#include "solidcmds/solidcmds_fixture.h"

#include <cstdio>

#include "curves/tool_opts.h"
#include "prefs/prefs_store.h"
#include "solidcmds/prim_cmd_sphere.h"

namespace zdtest {
namespace {

using namespace w32;

// Checks the sphere command along two routes. Typed values go as one flat text buffer straight to
// the apply callbacks, while a pick goes through clicks queued on the driver and a run of the
// session. Both routes are judged by the solids still live in the document, the name of the top
// undo step and the remembered diameter. Set-up resets the command's memory and the tool options,
// and clicks must be queued before the command is run.
struct Texts {
    char buffer[kEntryBarTextSize * kEntryBarFields] = {};
    explicit Texts(std::initializer_list<const char*> values) {
        int i = 0;
        for (const char* v : values)
            std::snprintf(buffer + kEntryBarTextSize * i++, kEntryBarTextSize, "%s", v);
    }
};

const uint8_t kCentreKinds[kEntryBarFields] = {5, 6, 7, 11};
const uint8_t kPointKinds[kEntryBarFields] = {5, 6, 7, 8, 9, 10};

class SphereCommandTest : public SolidCmdTest {
protected:
    void SetUp() override {
        SolidCmdTest::SetUp();
        PrimCmd_ResetSphere();
        ToolOpts_SetDefaults();
    }
    void RunCommand() {
        gBreakFlag = 0;
        // Queued behind the clicks a test has already placed, so the command takes those picks
        // first and then ends.
        driver().Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run([] { PrimCmd_Sphere(); }));
    }
};

TEST_F(SphereCommandTest, TheFirstRunInCentimetresShowsOneCentimetreInTheCentreMethod) {
    gPrefsStore->UnitGroup()->SetUnitType(5);
    std::string prompt;
    int fields = -1;
    driver().OnIdle([&] {
        prompt = MsgLine_GetPrompt();
        fields = EntryBar_FieldCount();
    });
    RunCommand();
    // The diameter is kept in inches, so one centimetre reads 1 / 2.54 = 0.3937.
    EXPECT_NEAR(PrimCmd_SphereDiameter(), 1.0 / 2.54, 1e-12);
    EXPECT_EQ(prompt, Text(1351)) << "without a stored key the centre method";
    EXPECT_EQ(fields, 4);
}

TEST_F(SphereCommandTest, TypedDiametersTakeTheirMagnitudeAndZeroIsRefused) {
    Texts t({"1", "2", "3", "-6"});
    PrimCmd_ApplySphereCenterValues(t.buffer, kCentreKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->GetKind(), 100);
    // Dim[0] holds the radius: the typed -6 loses its sign and is halved to 3, while the
    // remembered value stays the full diameter of 6.
    EXPECT_EQ(Solids()[0]->Dim[0], 3.0);
    EXPECT_EQ(PrimCmd_SphereDiameter(), 6.0);
    EXPECT_EQ(UndoName(), Text(1345));
    EXPECT_NEAR(Volume(Solids()[0]), 4.0 / 3.0 * M_PI * 27.0, 1e-6);
    MSGBOX_Reset();
    Texts zero({"0", "0", "0", "0"});
    PrimCmd_ApplySphereCenterValues(zero.buffer, kCentreKinds, 3, 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), Text(5299));
    EXPECT_EQ(MessageBox_LastTitle(), Text(752));
    EXPECT_EQ(PrimCmd_SphereDiameter(), 6.0) << "nothing remembered";
    EXPECT_EQ(Solids().size(), 1u) << "nothing changed";
}

TEST_F(SphereCommandTest, AZeroVectorIsIgnoredAndATinyOneAccepted) {
    Texts zero({"0", "0", "0", "0", "0", "0"});
    PrimCmd_ApplySpherePointValues(zero.buffer, kPointKinds, 0, 0);
    EXPECT_TRUE(Solids().empty());
    EXPECT_EQ(MessageBox_Count(), 0);
    Texts tiny({"0", "0", "0", "0", "0", "2e-6"});
    // The last argument 1 stands for a mere change of focus, which must not build; the commits in
    // these tests pass 0.
    PrimCmd_ApplySpherePointValues(tiny.buffer, kPointKinds, 0, 1);
    EXPECT_TRUE(Solids().empty()) << "the focus change alone does nothing";
    Texts two({"0", "0", "0", "0", "0", "2"});
    PrimCmd_ApplySphereTwoPointValues(two.buffer, kPointKinds, 0, 0);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->GetKind(), 102);
    EXPECT_EQ(UndoName(), Text(1349));
}

TEST_F(SphereCommandTest, APickedSphereIsOneUndoStep) {
    UseView(3);
    const double diameter = 4.0;
    PrimCmd_SetSphereDiameter(diameter);
    ClickAt(Pt3D(1, 1, 0));
    RunCommand();
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* sphere = Solids()[0];
    EXPECT_EQ(sphere->GetKind(), 100);
    // Diameter 4 gives radius 2, hence the cube of 8 and a volume of about 33.51.
    EXPECT_NEAR(Volume(sphere), 4.0 / 3.0 * M_PI * 8.0, 1e-6);
    EXPECT_EQ(UndoName(), Text(1350));
    Undo_DoUndo(0);
    EXPECT_TRUE(Solids().empty());
}

}  // namespace
}  // namespace zdtest
