// A hatch's spacing through the Edit Object palette in the running program on the headless
// host: the square around a circle hatched with Pen > Hatch Now, one hatch line clicked, Window >
// Edit Object on the hatch's Geometry tab, scale 2 typed and Apply: the lines lie twice as far
// apart on the screen, Edit > Undo gives the first spacing back. tests/app/real_edit_object_
// hatch_road.sh drives the same road in the real program under Xvfb, on the document this run
// writes where ZD_EDIT_HATCH_DOC_OUT says and with the screen points it prints ("road: ...");
// ZD_EDIT_HATCH_REAL_GRAB names its grab after Apply, compared with the frame here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_drafting_pages.h"
#include "drafting/hatch_class.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class EditObjectHatchRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/XHatch.ini",
                                   Tree("Environ/XHatch.ini"));
    }
    // The hatch lines crossed along rows between the circle and the square's lower left
    // corner: runs of its black pen, or of the highlight's red while it is selected (drawn
    // wider), so the count follows the spacing whatever the line width.
    static int Crossings() {
        const plat::Image img = ui::SnapshotClient(ModelWindow());
        const POINT a = PixelOf(Pt3D(-2.8, -2.8, 0)), b = PixelOf(Pt3D(-1.6, -1.6, 0));
        auto ink = [&](int x, int y) {
            return Near(img.Pixel(x, y), 0xFF000000u, 60) || Near(img.Pixel(x, y), 0xFFFF0000u, 60);
        };
        int n = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += 4)
            for (int x = std::min(a.x, b.x) + 1; x <= std::max(a.x, b.x); ++x)
                n += ink(x, y) && !ink(x - 1, y) ? 1 : 0;
        return n;
    }
    static HatchClass* TheHatch() {
        HatchClass* found = nullptr;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* h = dynamic_cast<HatchClass*>(n->GetEnt()); h && !h->IsDeleted(255))
                found = h;
        return found;
    }
    // The middle of the hatch segment that passes nearest the point.
    static Pt3D OnALine(HatchClass* hatch, const Pt3D& near) {
        const std::vector<Pt3D> pts = hatch->SegmentPoints();
        Pt3D best = near;
        double bestDistance = 1e9;
        for (size_t i = 0; i + 1 < pts.size(); i += 2) {
            const Pt3D mid = (pts[i] + pts[i + 1]) * 0.5;
            const double d = (mid - near).Length();
            if (d < bestDistance)
                bestDistance = d, best = mid;
        }
        return best;
    }
    static HWND Item(int32_t id) {
        qenEntEditDlgC* palette = EntEditDlg_Palette();
        qenControl* c = palette ? palette->FindControl(id) : nullptr;
        return c ? c->GetSysObj() : nullptr;
    }
};

// The road's document: a black square of four lines about the origin and a circle inside.
void WriteSquareAroundCircle(const std::string& path) {
    Document_CreateActive();
    std::vector<EntData*> boundary;
    const Pt3D c[4] = {Pt3D(-3, -3, 0), Pt3D(3, -3, 0), Pt3D(3, 3, 0), Pt3D(-3, 3, 0)};
    for (int i = 0; i < 4; ++i)
        boundary.push_back(new LineClass(c[i], c[(i + 1) % 4]));
    boundary.push_back(new CircleClass(Pt3D(0, 0, 0), 1.5, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 360));
    for (EntData* e : boundary) {
        e->Header.lineStyle.color = RGB8(0, 0, 0);
        DocEntities()->Add(e);
    }
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    delete gDocument;
    gDocument = nullptr;
}

TEST_F(EditObjectHatchRoad, ATypedScaleSpreadsTheHatchLinesAndUndoGivesThemBack) {
    InstallLanguage();
    // The real run's document is written where ZD_EDIT_HATCH_DOC_OUT says.
    const char* out = std::getenv("ZD_EDIT_HATCH_DOC_OUT");
    const std::string document = out ? out : dir.file("square_circle.zd");
    WriteSquareAroundCircle(document);
    int crossedBefore = 0;
    WhenStarted([&, this] {
        driver().Key('F', ui::kCtrl);  // Zoom All
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&, this] {
            const POINT a = PixelOf(Pt3D(-3.15, -3.15, 0));
            const POINT b = PixelOf(Pt3D(3.15, 3.15, 0));
            Note("the box's first corner", ScreenOf(Pt3D(-3.15, -3.15, 0)));
            Note("the box's second corner", ScreenOf(Pt3D(3.15, 3.15, 0)));
            Note("the empty place", ScreenOf(Pt3D(-4.5, 0, 0)));
            Note("the ink's first corner", ScreenOf(Pt3D(-1.6, -1.6, 0)));
            Note("the ink's second corner", ScreenOf(Pt3D(-2.8, -2.8, 0)));
            driver().Move(window_, a.x - 2, a.y).Advance(1000).Drag(window_, a.x, a.y, b.x, b.y, 6);
            // Pen > Hatch Now with the keys: the Pen menu, Up to its last item, Return.
            driver().Key('N', ui::kAlt).Key(VK_UP).Key(VK_RETURN);
            const POINT empty = PixelOf(Pt3D(-4.5, 0, 0));
            driver().Advance(1000).Move(window_, empty.x - 2, empty.y).Click(window_, empty.x, empty.y);
            MoveAt(window_, 1000, 900);
            driver().OnIdle([&, this] {
                HatchClass* hatch = TheHatch();
                ASSERT_NE(hatch, nullptr);
                ASSERT_DOUBLE_EQ(hatch->GetScale(true), 1.0);
                crossedBefore = Crossings();
                EXPECT_GT(crossedBefore, 20);
                const Pt3D on = OnALine(hatch, Pt3D(-2.2, -2.2, 0));
                Note("a hatch line", ScreenOf(on));
                const POINT p = PixelOf(on);
                driver().Move(window_, p.x - 2, p.y).Click(window_, p.x, p.y).Advance(600);
                driver().OnIdle([] {
                    ASSERT_EQ(Select_Count(1), 1);
                    EXPECT_NE(dynamic_cast<HatchClass*>(gSelect->ItemEntity(0)), nullptr);
                });
                // Window > Edit Object (menu 138, item 18).
                driver().Menu(138 * 256 + 18).Advance(600).OnIdle([] {
                    qenEntEditDlgC* palette = EntEditDlg_Palette();
                    ASSERT_NE(palette, nullptr);
                    ASSERT_EQ(palette->Tabs()->PageMgr()->CurrentPage()->GetId(),
                              qenHatchEditPage::kKindId);
                    RECT frame{}, field{};
                    GetWindowRect(palette->GetSysObj(), &frame);
                    GetWindowRect(Item(qenHatchEditPage::kScale), &field);
                    Note("the palette's corner", POINT{frame.left, frame.top});
                    Note("the palette's far corner", POINT{frame.right, frame.bottom});
                    Note("the scale field in the palette",
                         POINT{(field.left + field.right) / 2 - frame.left,
                               (field.top + field.bottom) / 2 - frame.top});
                    HWND scale = Item(qenHatchEditPage::kScale);
                    ASSERT_NE(scale, nullptr);
                    SetWindowTextA(scale, "2");
                    SendMessageA(palette->GetSysObj(), WM_COMMAND,
                                 MAKEWPARAM(qenHatchEditPage::kScale, EN_CHANGE),
                                 reinterpret_cast<LPARAM>(scale));
                    SendMessageA(Item(qenEntEditDlgC::kApply), BM_CLICK, 0, 0);
                });
                MoveAt(window_, 1000, 900);
                driver().Advance(600).OnIdle([&] {
                    ASSERT_NE(TheHatch(), nullptr);
                    EXPECT_DOUBLE_EQ(TheHatch()->GetScale(true), 2.0);
                    const plat::Image frame = FramePicture("edit_object_hatch_applied.png");
                    if (const char* grab = std::getenv("ZD_EDIT_HATCH_REAL_GRAB")) {
                        // The palette is a window of its own: left out of the comparison.
                        RECT palette{};
                        GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
                        CompareWithRealGrab(frame, grab,
                                            {RECT{palette.left - 4, palette.top - 30,
                                                  palette.right + 4, palette.bottom + 4}});
                    }
                    const int crossed = Crossings();
                    EXPECT_LT(crossed, crossedBefore * 0.7) << "the lines spread: " << crossed << " of "
                                                    << crossedBefore;
                    EXPECT_GT(crossed, crossedBefore * 0.3);
                });
                driver().Key('Z', ui::kCtrl).Advance(600).OnIdle([&] {
                    EXPECT_DOUBLE_EQ(TheHatch()->GetScale(true), 1.0);
                    EXPECT_NEAR(Crossings(), crossedBefore, crossedBefore * 0.1) << "undone on the screen";
                });
                driver().OnIdle([this] { session.dialogs().ScriptMessageBox(plat::kIdNo); }).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
