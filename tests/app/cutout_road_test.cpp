// The roads of the Cutout and Add commands in the running program on the headless host, the
// ones tests/app/real_cutout_road.sh drives in the real program under Xvfb, through the
// same screen points and keys: the Isometric View key, the Shaded cell, Window > Solids, the
// palette's Block cell with the sizes 4, 4, 2 typed into the value-entry bar, Zoom All, Work
// Plane > Pick Objects on the block's top face, the Circles cell and two clicks on that face,
// Work Plane > Set Front, the Profiles cell held and Cutout (or Add) chosen, then the block, the
// circle (the chooser's first entry: the circle lies on the face) and two points along the
// block's vertical edge clicked, and 1 typed as the length. ZD_ROAD_PICTURES=folder writes the
// frame's picture; ZD_CUTOUT_REAL_PICTURE and ZD_ADD_REAL_PICTURE (the real program's grabs)
// are compared with it over the drawing area. Edit > Undo then gives the block back whole, and
// Undo again takes the circle away: the document and the picture of before.
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "solidcmds/solid_crv.h"
#include "solids/features/feature_regen.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr double kPi = 3.14159265358979323846;

struct FeatureRoad {
    const char* name;
    int16_t item;      // of the Profiles pop-out
    uint8_t kind;      // of the solid made
    double sign;       // the cylinder taken (-1) or added (+1)
    const char* grab;  // the variable naming the real program's grab
};

class CutoutRoad : public RealRoad, public ::testing::WithParamInterface<FeatureRoad> {
protected:
    plat::Image blockOnly_, withCircle_;
};

TEST_P(CutoutRoad, OnABlockWithACircleDrawnOnItsTopFace) {
    const FeatureRoad road = GetParam();
    InstallLanguage();
    WhenStarted([&, road] {
        driver().Key('F');
        ClickShaded();
        ShowSolidsPalette();
        driver().OnIdle([&, road] {
            // The Block cell, then the block's sizes typed into the value-entry bar.
            ClickSolidsCell(0, "Block cell");
            driver().Key('4').Key(VK_TAB).Key('4').Key(VK_TAB).Key('2').Key(VK_RETURN);
            driver().Key(VK_ESCAPE).Key('E');
            driver().OnIdle([&, road] {
                const std::vector<SolidClass*> blocks = Solids();
                ASSERT_EQ(blocks.size(), 1u);
                EXPECT_NEAR(Volume(blocks[0]), 32.0, 1e-9) << "a 4 x 4 x 2 block";
                blockOnly_ = ui::SnapshotClient(window_);
                // Work Plane > Pick Objects, then the block's top face.
                WorkPlaneItem(7);
                const POINT top = ScreenOf(Pt3D(2.5, 1.5, 2));
                Note("top face", top);
                ClickAt(top);
                driver().OnIdle([&, road] {
                    ASSERT_NE(gWorkPlane, nullptr);
                    EXPECT_NEAR(gWorkPlane->baseOrigin.z, 2.0, 1e-9) << "on the top face";
                    EXPECT_NEAR(gWorkPlane->baseNormal.z, 1.0, 1e-12);
                    // The Circles cell: the centre and a point of the rim on the top face.
                    ClickAt(tools_, 15, 157);
                    const POINT centre = ScreenOf(Pt3D(2, 2, 2));
                    const POINT rim = ScreenOf(Pt3D(3, 2, 2));
                    Note("circle centre", centre);
                    Note("circle rim", rim);
                    ClickAt(centre);
                    MoveAt(window_, rim.x - 10, rim.y);
                    ClickAt(rim);
                    driver().Key(VK_ESCAPE);
                    driver().OnIdle([&, road] {
                        const auto circles = Live<CircleClass>();
                        ASSERT_EQ(circles.size(), 1u);
                        Pt3D c;
                        circles[0]->GetPts(&c, 0);
                        const double r = circles[0]->GetRadius();
                        EXPECT_NEAR(c.z, 2.0, 1e-9) << "drawn on the top face";
                        EXPECT_NEAR(r, 1.0, 1e-9);
                        withCircle_ = ui::SnapshotClient(window_);
                        // Work Plane > Set Front: the direction is clicked in the front plane.
                        WorkPlaneItem(2);
                        ChooseFromSolidsCell(1, road.item, "Profiles cell", road.name,
                                             [&, road, c, r] {
                            EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                            const POINT side = ScreenOf(Pt3D(2, 0, 1));
                            const POINT onCircle = ScreenOf(c + Pt3D(0, -r, 0));
                            const POINT corner = ScreenOf(Pt3D(4, 0, 2));
                            const POINT middle = ScreenOf(Pt3D(4, 0, 1));
                            Note("block side", side);
                            Note("circle", onCircle);
                            Note("corner", corner);
                            Note("edge middle", middle);
                            ClickAt(side);
                            ClickAt(onCircle);
                            // The circle lies on the face: the chooser offers both, the
                            // circle first.
                            driver().Key(VK_DOWN).Key(VK_RETURN);
                            // Up the edge: the protrusion grows that way, the cut's tool is
                            // moved back so that it ends in the profile's plane.
                            MoveAt(window_, middle.x - 5, middle.y);
                            ClickAt(middle);
                            MoveAt(window_, corner.x - 5, corner.y);
                            ClickAt(corner);
                            MoveAt(window_, 900, 800);
                            // The hole's far wall seen through its opening, or the boss's near
                            // wall.
                            const double k = road.sign * 0.707 * r;
                            const POINT probe = PixelOf(c + Pt3D(k, -k, 0.5 * road.sign));
                            driver().OnIdle([&, road, r, probe] {
                                const std::vector<SolidClass*> made = Solids(road.kind);
                                ASSERT_EQ(made.size(), 1u);
                                EXPECT_NEAR(Volume(made[0]), 32.0 + road.sign * kPi * r * r,
                                            1e-6);
                                const std::vector<SolidClass*> blocks = Solids(122);
                                ASSERT_EQ(blocks.size(), 1u);
                                EXPECT_EQ(blocks[0]->Header.consumed, 1) << "the block hidden";
                                const plat::Image made_ = ui::SnapshotClient(window_);
                                EXPECT_GT(ChangedAround(withCircle_, made_, probe, 3), 10)
                                    << "the feature is drawn";
                                // The drawing area around the circle.
                                CompareWithGrab(road.grab,
                                                (std::string(road.name) + "_road.png").c_str(),
                                                700, 140, 600, 500);
                            });
                            driver().Key(VK_ESCAPE);
                            driver().Menu(130 * 256 + 1);
                            driver().OnIdle([&, road, probe] {
                                EXPECT_TRUE(Solids(road.kind).empty());
                                const std::vector<SolidClass*> blocks = Solids(122);
                                ASSERT_EQ(blocks.size(), 1u);
                                EXPECT_EQ(blocks[0]->Header.consumed, 0) << "the block shows";
                                EXPECT_EQ(Live<CircleClass>().size(), 1u);
                                const plat::Image undone = ui::SnapshotClient(window_);
                                EXPECT_EQ(ChangedAround(withCircle_, undone, probe, 3), 0);
                            });
                            driver().Menu(130 * 256 + 1);
                            driver().OnIdle([&, probe] {
                                EXPECT_EQ(Solids().size(), 1u);
                                EXPECT_TRUE(Live<CircleClass>().empty());
                                const plat::Image undone = ui::SnapshotClient(window_);
                                EXPECT_EQ(ChangedAround(blockOnly_, undone, probe, 3), 0);
                                // The triad's corner shows the work plane, which is no part of
                                // the document's history.
                                const int w = undone.Width() - 100, h = undone.Height() - 100;
                                EXPECT_EQ(ui::CompareImagesWithin(Crop(blockOnly_, 100, 100, w, h),
                                                                  Crop(undone, 100, 100, w, h), 8,
                                                                  40),
                                          "")
                                    << "the picture of the block alone";
                            });
                            QuitWithoutSaving();
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Features, CutoutRoad,
    ::testing::Values(FeatureRoad{"Cutout", 4, SOLID_KIND_CUTOUT, -1.0, "ZD_CUTOUT_REAL_PICTURE"},
                      FeatureRoad{"Add", 5, SOLID_KIND_ADDON, 1.0, "ZD_ADD_REAL_PICTURE"}),
    [](const ::testing::TestParamInfo<FeatureRoad>& info) { return info.param.name; });

}  // namespace
}  // namespace zdtest
