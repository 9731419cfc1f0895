// Hatches in the running program on the headless host: a square of four lines with a circle
// inside it, selected, and Pen > Hatch Now: the region between them fills with the current
// pattern's 45-degree lines (the shipped ISOIron) and the disc stays empty; with nothing
// selected Hatch Now says to select something first and makes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "drafting/hatch_class.h"
#include "menus/menu_bar.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class HatchRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/XHatch.ini", Tree("Environ/XHatch.ini"));
    }
    // Dark pixels (the black pen) in a screen rectangle.
    static int Ink(const plat::Image& img, POINT a, POINT b) {
        int n = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                n += Near(img.Pixel(x, y), 0xFF000000u, 60) ? 1 : 0;
        return n;
    }
    static std::vector<HatchClass*> Hatches() {
        std::vector<HatchClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* h = dynamic_cast<HatchClass*>(n->GetEnt()); h && !h->IsDeleted(255))
                out.push_back(h);
        return out;
    }
};

// The document of the road: a black square of four lines about the origin and a circle inside.
void WriteSquareAndCircle(const std::string& path) {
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

TEST_F(HatchRoad, HatchNowFillsTheSquareAroundTheCircle) {
    if (const char* out = std::getenv("ZD_HATCH_DOC_OUT")) {
        WriteSquareAndCircle(out);
        return;
    }
    std::string document;
    if (const char* real = std::getenv("ZD_HATCH_REAL_DOC")) {
        document = real;
    } else {
        document = dir.file("square_circle.zd");
        WriteSquareAndCircle(document);
    }
    WhenStarted([&, this] {
        driver().Key('F', ui::kCtrl);  // Zoom All
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&, this] {
            EXPECT_FALSE(qenMenuBar::IsItemEnabled(134, 13)) << "Hatch Now is off with nothing selected";
            // A box around the square in the Select tool selects the five curves.
            const POINT a = PixelOf(Pt3D(-3.15, -3.15, 0));
            const POINT b = PixelOf(Pt3D(3.15, 3.15, 0));
            Note("the box's first corner", ScreenOf(Pt3D(-3.15, -3.15, 0)));
            Note("the box's second corner", ScreenOf(Pt3D(3.15, 3.15, 0)));
            Note("the empty place", ScreenOf(Pt3D(-4.5, 0, 0)));
            driver().Move(window_, a.x - 2, a.y).Advance(1000).Drag(window_, a.x, a.y, b.x, b.y, 6);
            driver().OnIdle([&] {
                EXPECT_EQ(Select_Count(1), 5);
                EXPECT_TRUE(qenMenuBar::IsItemEnabled(134, 13)) << "on with curves selected";
            });
            // Pen > Hatch Now with the keys: the Pen menu, Up to its last item, Return.
            driver().Key('N', ui::kAlt).Key(VK_UP).Key(VK_RETURN);
            // A click on an empty place clears the selection.
            const POINT empty = PixelOf(Pt3D(-4.5, 0, 0));
            driver().Advance(1000).Move(window_, empty.x - 2, empty.y).Click(window_, empty.x, empty.y);
            driver().OnIdle([&] { EXPECT_EQ(Select_Count(1), 0); });
            MoveAt(window_, 1000, 900);
            driver().OnIdle([&, this] {
                const std::vector<HatchClass*> hatches = Hatches();
                ASSERT_EQ(hatches.size(), 1u);
                EXPECT_STREQ(hatches[0]->Pattern().name, "ISOIron") << "the current pattern";
                EXPECT_GT(hatches[0]->NumDPts, 40);
                const plat::Image img = ui::SnapshotClient(ModelWindow());
                // Between the circle and the square's corner: lines; inside the circle: none.
                EXPECT_GT(Ink(img, PixelOf(Pt3D(1.6, 1.6, 0)), PixelOf(Pt3D(2.8, 2.8, 0))), 40);
                EXPECT_EQ(Ink(img, PixelOf(Pt3D(-0.9, -0.9, 0)), PixelOf(Pt3D(0.9, 0.9, 0))), 0)
                    << "the disc stays empty";
                // The lines run at 45 degrees: a point on a line has ink one pixel up and right.
                const POINT lo = PixelOf(Pt3D(1.7, 1.7, 0)), hi = PixelOf(Pt3D(2.7, 2.7, 0));
                int diagonal = 0, across = 0;
                for (int y = std::min(lo.y, hi.y); y <= std::max(lo.y, hi.y); ++y)
                    for (int x = std::min(lo.x, hi.x); x <= std::max(lo.x, hi.x); ++x)
                        if (Near(img.Pixel(x, y), 0xFF000000u, 60)) {
                            diagonal += Near(img.Pixel(x + 1, y - 1), 0xFF000000u, 60) ? 1 : 0;
                            across += Near(img.Pixel(x + 1, y + 1), 0xFF000000u, 60) ? 1 : 0;
                        }
                EXPECT_GT(diagonal, 3 * across) << "lines at 45 degrees";
                FramePicture("hatch_road.png");
                if (const char* grab = std::getenv("ZD_HATCH_REAL_GRAB"))
                    CompareWithRealGrab(FramePicture("hatch_road_frame.png"), grab);
            });
            driver().OnIdle([this] { session.dialogs().ScriptMessageBox(plat::kIdNo); }).Quit();
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
