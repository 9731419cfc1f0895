// Sketch on a surface in the running program on the headless host, on the road of its real run
// (tests/app/real_sketch_surface_road.sh): the block document opened and View > Zoom All, the
// Splines cell's Sketch with the message line's second button (on a surface), a click on the
// block and a stroke dragged over its top: the curve lies on the top face; Edit > Undo takes it
// away. ZD_SKETCH_REAL_DOC names the document of the real run and ZD_SKETCH_REAL_GRAB its grab
// after the stroke, compared with the headless frame over the drawing area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/curve_class.h"
#include "curves/tool_opts.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "menus/popup_table.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr int kSplinesCell = 6;
int CellY(int cell) { return 1 + cell * 24 + 12; }

class SketchSurfaceRoad : public OpenedDocumentRoad {};

TEST_F(SketchSurfaceRoad, AStrokeOverTheBlockLiesOnItsTop) {
    const std::string document = RoadDocument("ZD_SKETCH_REAL_DOC");
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    gLastSketchSelect = 0;
    WhenStarted([this] {
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        driver().OnIdle([this] {
            POINT t{0, 0};
            ClientToScreen(tools_, &t);
            // The Splines cell held, Sketch (item 3) on its pop-out.
            const int y = 72 + CellY(kSplinesCell) - t.y;
            const int itemX = 30 + 1 + 3 * 30 + 15 - t.x;
            driver().Press(tools_, 15 - t.x, y).Advance(500);
            driver().Move(tools_, 40 - t.x, y).Move(tools_, itemX, y).Move(tools_, itemX + 1, y);
            driver().Release(tools_, itemX + 1, y);
            driver().OnIdle([this] {
                ASSERT_NE(gMsgLine, nullptr);
                HWND line = Win_GetAppWindow(gMsgLineWindow);
                const MessageLine::Rect16 f = gMsgLine->fields[1];
                const POINT button = Screen(line, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
                Note("the surface button", button);
                ClickAt(line, button.x, button.y);
                driver().OnIdle([this] {
                    EXPECT_EQ(std::string(MsgLine_GetShown()), CrvTool_Text(4584));
                    // The block's top (z = 0.5), picked inside, away from its edges.
                    ClickOn(Pt3D(1.2, 0.5, 0.5), "the block's top");
                    driver().OnIdle([this] {
                        EXPECT_EQ(std::string(MsgLine_GetShown()), CrvTool_Text(3247));
                        // The stroke: half an ellipse over the top.
                        std::vector<POINT> stroke;
                        for (int i = 0; i <= 30; ++i) {
                            const double a = M_PI * i / 30.0;
                            stroke.push_back(
                                ScreenOf(Pt3D(-1.4 * std::cos(a), 0.6 * std::sin(a) - 0.3, 0.5)));
                        }
                        Note("the stroke's start", stroke.front());
                        Note("the stroke's end", stroke.back());
                        const POINT s0 = Local(window_, stroke[0].x, stroke[0].y);
                        driver().Move(window_, s0.x, s0.y).Press(window_, s0.x, s0.y);
                        for (size_t i = 1; i < stroke.size(); ++i) {
                            const POINT p = Local(window_, stroke[i].x, stroke[i].y);
                            driver().Advance(20).Move(window_, p.x, p.y);
                        }
                        const POINT e = Local(window_, stroke.back().x, stroke.back().y);
                        driver().Release(window_, e.x, e.y).Advance(300);
                        MoveAt(window_, 1000, 900);
                        driver().OnIdle([this] {
                            EXPECT_EQ(gLastSketchSelect, 1) << "the surface mode remembered";
                            std::vector<EntData*> curves;
                            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                                if (EntData* c = n->GetEnt();
                                    c && !c->IsDeleted(255) && c->GetCategory() == 1)
                                    curves.push_back(c);
                            ASSERT_EQ(curves.size(), 1u) << "one curve made";
                            auto* curve = dynamic_cast<CurveClass*>(curves[0]);
                            ASSERT_NE(curve, nullptr);
                            for (double t : {0.0, 0.3, 0.6, 1.0}) {
                                Pt3D at;
                                ASSERT_TRUE(curve->Evaluate(0, t, &at, nullptr));
                                EXPECT_NEAR(at.z, 0.5, 1e-6) << "on the top, t " << t;
                            }
                            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name),
                                      CrvTool_Text(3248));
                            // The curve shows along the stroke, here and in the real grab
                            // (whose hand-made stroke is sampled a little differently, so the
                            // pictures are not compared pixel for pixel).
                            const plat::Image frame = FramePicture("sketch_surface_road.png");
                            std::vector<const plat::Image*> pictures{&frame};
                            plat::Image grab;
                            if (const char* real = std::getenv("ZD_SKETCH_REAL_GRAB")) {
                                grab = plat::Image::Load(real);
                                ASSERT_FALSE(grab.IsNull()) << real;
                                pictures.push_back(&grab);
                            }
                            for (const plat::Image* im : pictures)
                                for (int i = 3; i <= 27; i += 4) {
                                    const double a = M_PI * i / 30.0;
                                    const POINT p = ScreenOf(
                                        Pt3D(-1.4 * std::cos(a), 0.6 * std::sin(a) - 0.3, 0.5));
                                    int red = 0;
                                    // The samples snap as the pointer goes (alignments):
                                    // the curve keeps within a few pixels of the path.
                                    for (int dy = -12; dy <= 12; ++dy)
                                        for (int dx = -2; dx <= 2; ++dx) {
                                            // Red: the new curve is selected.
                                            const uint32_t c = im->Pixel(p.x + dx, p.y + dy);
                                            const uint32_t r = (c >> 16) & 255,
                                                           g = (c >> 8) & 255, b = c & 255;
                                            red += r > 150 && g < 90 && b < 90 ? 1 : 0;
                                        }
                                    EXPECT_GT(red, 0) << "the curve near " << p.x << ", " << p.y
                                                       << (im == &frame ? "" : " (real)");
                                }
                        });
                        driver().Click(tools_, 15, CellY(0)).Key(VK_ESCAPE);
                        driver().Menu(Cmd(130, 1)).OnIdle([] {
                            int curves = 0;
                            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                                if (EntData* c = n->GetEnt();
                                    c && !c->IsDeleted(255) && c->GetCategory() == 1)
                                    ++curves;
                            EXPECT_EQ(curves, 0) << "Undo takes the curve away";
                            gLastSketchSelect = 0;
                        });
                        driver().OnIdle([this] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
