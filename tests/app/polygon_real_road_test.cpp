// The polygon road as tests/app/real_polygon_road.sh drives it in the real program under Xvfb,
// through the same screen points and keys: the Tools palette's Polygon cell (its first tool, a
// rectangle by centre and corner), two clicks, then a width typed in the entry bar. The frame's
// picture is compared with the real program's window grab named by ZD_REAL_POLYGON;
// ZD_ROAD_PICTURES=folder writes it.
#include <cmath>

#include "common/ui/program_road.h"
#include "document/undo_list.h"
#include "drafting/poly_class.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"

namespace zdtest {
namespace {

using namespace w32;

int CellY(int cell) { return 1 + cell * 24 + 12; }

Pt3D Model(int x, int y) {
    Pt3D p;
    DraftAsst::PixelPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), &p);
    return p;
}

class PolygonRealRoad : public InchPerPixelRoad {};

TEST_F(PolygonRealRoad, ARectangleByTwoClicksThenATypedWidth) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    Pt3D centre, corner;
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(window_, &o);
        const int dx = -o.x, dy = -o.y;
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        auto clickDoc = [&](int x, int y) {
            driver().Move(window_, x + dx, y + dy).Click(window_, x + dx, y + dy);
        };
        auto moveDoc = [&](int x, int y) { driver().Move(window_, x + dx, y + dy); };
        driver().Click(tools_, 15 - t.x, 72 + CellY(5) - t.y);
        driver().OnIdle([&centre, &corner, dx, dy] {
            centre = Model(500 + dx, 400 + dy);
            corner = Model(620 + dx, 460 + dy);
        });
        clickDoc(500, 400);
        moveDoc(550, 420);
        moveDoc(600, 450);
        clickDoc(620, 460);
        moveDoc(900, 700);
        driver().Type("300").Key(VK_RETURN);
        driver().OnIdle([&] {
            const auto polygons = Live(QEN_POLYGON);
            ASSERT_EQ(polygons.size(), 1u);
            auto* p = dynamic_cast<PolyClass*>(polygons[0]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Kind(), kPolyCentredRect);
            // The clicks land where the assistant puts them, within a pixel (an inch here).
            EXPECT_NEAR((p->Pts[0] - centre).Length(), 0, 1.0);
            // The width typed; the height from the corner clicked.
            EXPECT_NEAR(p->Width, 300, 1e-9);
            EXPECT_NEAR(std::fabs(p->Height), 2 * std::fabs(corner.y - centre.y), 2.0);
            EXPECT_EQ(p->NumDPts, 5);
            ASSERT_NE(DocUndo()->TopUndoCmd(), nullptr);
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            SavePicture(frame, "real_polygon.png");
            CompareWithGrab(frame, "ZD_REAL_POLYGON", 380, 150, 800, 560, 16, 20);
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
