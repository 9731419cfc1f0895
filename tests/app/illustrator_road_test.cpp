// Illustrator files in the running program on the headless host: the shipped fixture read into
// the open document shows its black frame, its red square and its text in the model window;
// the same view exported and read back gives the same paths at the view's on-screen size.
// ZD_AI_REAL_GRAB names the real program's screen after the same import (its road under Xvfb),
// compared with the frame over the drawing area.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/layer_class.h"
#include "drafting/poly_class.h"
#include "entities/text_class.h"
#include "files/ai_export.h"
#include "files/ai_import.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace zdtest {
namespace {

using namespace w32;

class IllustratorRoad : public RealRoad {
protected:
    // Pixels near a colour in the square of half-side `half` around a point.
    static int CountNear(const plat::Image& img, POINT at, int half, uint32_t argb) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += road::Near(img.Pixel(x, y), argb, 60) ? 1 : 0;
        return n;
    }
};

TEST_F(IllustratorRoad, AFixtureShowsInTheWindowAndItsExportReadsBack) {
    InstallLanguage();
    WhenStarted([&, this] {
        const FileSpec spec(FixturePath("ai/paths.ai").c_str());
        ASSERT_EQ(AiImport(&spec, nullptr), 1);
        driver().Key('F', ui::kCtrl);  // Zoom All
        driver().Move(window_, 5, 5);
        driver().OnIdle([&, this] {
            const plat::Image img = ui::SnapshotClient(window_);
            // The background shades from top to bottom only: along a row it is one colour.
            // The filled square from (0.5, 0.5) to (1.5, 1.5) inches covers its middle, which
            // differs from the row beside the square; the frame's bottom edge is drawn in black.
            const POINT middle = PixelOf(Pt3D(1, 1, 0)), beside = PixelOf(Pt3D(1.75, 1, 0)),
                        further = PixelOf(Pt3D(1.85, 1, 0));
            EXPECT_EQ(img.Pixel(beside.x, beside.y), img.Pixel(further.x, further.y));
            EXPECT_FALSE(road::Near(img.Pixel(middle.x, middle.y), img.Pixel(beside.x, beside.y), 20));
            EXPECT_GT(CountNear(img, PixelOf(Pt3D(3, 0, 0)), 2, 0xFF000000u), 2);
            // The text's first letter just right of its insertion point at (0.5, 2).
            const POINT text = PixelOf(Pt3D(0.5, 2.0, 0));
            int ink = 0;
            for (int y = text.y - 12; y <= text.y; ++y)
                for (int x = text.x; x <= text.x + 20; ++x)
                    ink += road::Near(img.Pixel(x, y), 0xFF000000u, 80) ? 1 : 0;
            EXPECT_GT(ink, 5) << "the text is drawn";
            SavePicture(img, "illustrator_road.png");
            // The real program's screen after the same import and Zoom All (the grab of
            // tests/app/real_illustrator_road.sh), right of the palettes.
            CompareWithGrab("ZD_AI_REAL_GRAB", "illustrator_road_frame.png", 500, 120, 1250, 870);

            // The same view exported: every point at its on-screen size (72 points an inch
            // of screen), the drawing's lower left corner at the page origin.
            const std::string file = dir.file("view.ai");
            ASSERT_EQ(AiExport_Write(FileSpec(file.c_str()), 2), 1);
            std::vector<std::vector<Pt3D>> lines;
            const int32_t outline = DocLayers()->FindLayer("Outline");
            for (EntData* e : Live(QEN_LINE)) {
                if (e->Header.layer != outline)
                    continue;
                std::vector<Pt3D> p(e->Pts, e->Pts + e->GetNumPts());
                lines.push_back(p);
            }
            ASSERT_EQ(lines.size(), 4u);
            double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
            ComputeDocumentExtents(2, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
            const double dpi = View_Env().ScreenDpi();
            const double sx = gCurrentView->xScale / dpi, sy = gCurrentView->yScale / dpi;
            const auto onPage = [&](Pt3D p) {
                gCurrentView->ProjectPoints(1, &p, 0);
                return Pt3D((p.x - minX) * sx, (p.y - minY) * sy, 0);
            };
            std::vector<std::vector<Pt3D>> expected;
            for (const auto& l : lines)
                expected.push_back({onPage(l[0]), onPage(l[1])});
            const auto polygon = Live(QEN_POLYGON);
            ASSERT_EQ(polygon.size(), 2u);
            ASSERT_EQ(polygon[0]->IsSubType(255), kPolyPoints);
            std::vector<Pt3D> square;
            for (int32_t i = 0; i < polygon[0]->GetNumPts(); ++i)
                square.push_back(onPage(polygon[0]->Pts[i]));

            DocEntities()->Clear(true);
            const FileSpec back(file.c_str());
            ASSERT_EQ(AiImport(&back, nullptr), 1);
            const double tol = 1.0 / 72000.0 + 1e-9;
            const auto near = [&](const Pt3D& a, const Pt3D& b) {
                return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
            };
            std::vector<EntData*> readLines = Live(QEN_LINE);
            int matched = 0;
            for (const auto& e : expected)
                for (EntData* l : readLines)
                    if (l->GetNumPts() == 2 && near(l->Pts[0], e[0]) && near(l->Pts[1], e[1])) {
                        ++matched;
                        break;
                    }
            EXPECT_EQ(matched, 4) << "the frame's four lines";
            bool sawSquare = false;
            for (EntData* p : Live(QEN_POLYGON)) {
                if (p->GetNumPts() != static_cast<int32_t>(square.size()))
                    continue;
                bool all = true;
                for (size_t i = 0; i < square.size(); ++i)
                    all = all && near(p->Pts[i], square[i]);
                sawSquare = sawSquare || all;
            }
            EXPECT_TRUE(sawSquare) << "the red square";
            EXPECT_EQ(Live(QEN_TEXT).size(), 1u);
        });
        driver().OnIdle([this] { session.dialogs().ScriptMessageBox(plat::kIdNo); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
