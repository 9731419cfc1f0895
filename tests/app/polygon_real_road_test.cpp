// The polygon road as tests/app/real_polygon_road.sh drives it in the real program under Xvfb,
// through the same screen points and keys: the Tools palette's Polygon cell (its first tool, a
// rectangle by centre and corner), two clicks, then a width typed in the entry bar. The frame's
// picture is compared with the real program's window grab named by ZD_REAL_POLYGON;
// ZD_ROAD_PICTURES=folder writes it.
#include <cmath>

#include "common/ui/program_road.h"
#include "document/undo/undo_list.h"
#include "curve_tools/poly_tools.h"
#include "drafting/poly_class.h"
#include "shell/program_flags.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

int CellY(int cell) { return 1 + cell * 24 + 12; }

Pt3D Model(int x, int y) {
    Pt3D p;
    DraftAsst::PixelPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), &p);
    return p;
}

class PolygonRealRoad : public InchPerPixelRoad {
protected:
    // A field of the message line, clicked near its middle.
    void ClickMessageField(int field) {
        ASSERT_NE(gMsgLine, nullptr);
        const MessageLine::Rect16 f = gMsgLine->fields[field];
        HWND line = Win_GetAppWindow(gMsgLineWindow);
        const POINT at = Screen(line, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
        ClickAt(line, at.x, at.y);
    }
};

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

// The rectangle tool's method buttons: the second (two corners) clicked on the message line,
// then two clicks make a corner rectangle from the first to the second.
TEST_F(PolygonRealRoad, AMethodButtonChoosesTheNextRectanglesMethod) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&] {
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        driver().Click(tools_, 15 - t.x, 72 + CellY(5) - t.y);
        // The fields exist once the tool runs: the steps after them are queued from there.
        driver().OnIdle([this] {
            ASSERT_NE(gMsgLine, nullptr);
            EXPECT_EQ(gMsgLine->types[1], kMsgFieldPictureButton);
            EXPECT_EQ(gMsgLine->types[4], kMsgFieldChoiceList);
            ClickMessageField(1);
            POINT o{0, 0};
            ClientToScreen(window_, &o);
            // The corners clicked after the same moves as the real road's.
            driver().Move(window_, 500 - o.x, 400 - o.y).Click(window_, 500 - o.x, 400 - o.y);
            for (const POINT& p : {POINT{550, 420}, POINT{600, 450}})
                driver().Move(window_, p.x - o.x, p.y - o.y);
            driver().Move(window_, 620 - o.x, 460 - o.y).Click(window_, 620 - o.x, 460 - o.y);
            const int dx = -o.x, dy = -o.y;
            driver().OnIdle([dx, dy] {
                EXPECT_EQ(PolygonTool_State().rectangleMethod, 1);
                const auto polygons = Live(QEN_POLYGON);
                ASSERT_EQ(polygons.size(), 1u);
                auto* p = dynamic_cast<PolyClass*>(polygons[0]);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->Kind(), kPolyCornerRect);
                // From the first corner clicked to the second, within a pixel.
                const Pt3D a = Model(500 + dx, 400 + dy), b = Model(620 + dx, 460 + dy);
                const double pixel = (Model(1, 0) - Model(0, 0)).Length();
                EXPECT_NEAR((p->Pts[0] - a).Length(), 0, pixel);
                EXPECT_NEAR((p->Pts[1] - b).Length(), 0, pixel);
                EXPECT_NEAR(p->Width, b.x - a.x, 2 * pixel);
            });
            driver().Key(VK_ESCAPE);
            driver().OnIdle([this] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
