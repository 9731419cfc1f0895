// Filled polygons in the running program on the headless host, with the program's own fill
// pattern pictures loaded as the real program loads them: a red square filled with the pen
// menu's solid pattern and, inside a group, a green one. Both show their fill colour inside;
// a click on the grouped square's edge selects the group. ZD_POLYGON_FILL_DOC_OUT=file only
// writes the document (for tests/app/real_polygon_fill_road.sh); ZD_POLYGON_FILL_REAL_DOC and
// ZD_POLYGON_FILL_REAL_GRAB compare the frame with the real program's grab of that document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "base/qen_list.h"
#include "platform/w32/gdi.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00C000u, kBlack = 0xFF000000u;

// A square of side 2 about the centre, filled solid in the colour, its outline in black.
PolyClass* FilledSquare(double cx, double cy, const RGB8& fill) {
    const Pt3D ring[5] = {Pt3D(cx - 1, cy - 1, 0), Pt3D(cx + 1, cy - 1, 0), Pt3D(cx + 1, cy + 1, 0),
                          Pt3D(cx - 1, cy + 1, 0), Pt3D(cx - 1, cy - 1, 0)};
    auto* p = new PolyClass(ring, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    p->SetSubType(kPolyPoints);
    p->FillPattern = 1;  // the pen menu's solid pattern
    p->FillColor = fill;
    p->ShowOutline = 1;
    p->Header.lineStyle.color = RGB8(0, 0, 0);
    p->Changed();
    return p;
}

void WriteSquares(const std::string& path) {
    Document_CreateActive();
    DocEntities()->Add(FilledSquare(-2.5, 0, RGB8(255, 0, 0)));
    PolyClass* grouped = FilledSquare(2.5, 0, RGB8(0, 192, 0));
    DocEntities()->Add(grouped);
    qenList members;
    members.Append(grouped);
    GroupClass* group = Group_FromEntities(&members);
    ASSERT_NE(group, nullptr);
    DocEntities()->Add(group);
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    delete gDocument;
    gDocument = nullptr;
}

class PolygonFillRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        SetBitmapFolder(SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        SetBitmapFolder(std::string());
        OpenedDocumentRoad::TearDown();
    }
    // Pixels near the colour in a square of the picture about a model point.
    static int Around(const plat::Image& img, const Pt3D& p, uint32_t argb, int half) {
        const POINT c = PixelOf(p);
        int n = 0;
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                n += Near(img.Pixel(x, y), argb, 40) ? 1 : 0;
        return n;
    }
};

TEST_F(PolygonFillRoad, SolidFillsShowTheirColourAndAGroupedPolygonDrawsAndPicks) {
    if (const char* out = std::getenv("ZD_POLYGON_FILL_DOC_OUT")) {
        WriteSquares(out);
        return;
    }
    std::string document;
    if (const char* real = std::getenv("ZD_POLYGON_FILL_REAL_DOC")) {
        document = real;
    } else {
        document = dir.file("squares.zd");
        WriteSquares(document);
    }
    WhenStarted([&, this] {
        driver().Key('F', ui::kCtrl);  // Zoom All
        MoveAt(window_, 1000, 900);
        driver().OnIdle([&, this] {
            const plat::Image img = ui::SnapshotClient(ModelWindow());
            constexpr int kHalf = 5, kAll = (2 * kHalf + 1) * (2 * kHalf + 1);
            EXPECT_EQ(Around(img, Pt3D(-2.5, 0, 0), kRed, kHalf), kAll) << "red inside";
            EXPECT_EQ(Around(img, Pt3D(2.5, 0, 0), kGreen, kHalf), kAll) << "the grouped one";
            EXPECT_GT(Around(img, Pt3D(1.5, 0, 0), kBlack, 1), 0) << "its outline";
            EXPECT_EQ(Around(img, Pt3D(2.5, 1.4, 0), kGreen, 3), 0) << "the fill stays inside";
            FramePicture("polygon_fill_road.png");
            if (const char* grab = std::getenv("ZD_POLYGON_FILL_REAL_GRAB"))
                CompareWithRealGrab(FramePicture("polygon_fill_road_frame.png"), grab);
        });
        driver().OnIdle([this] {
            ClickOn(Pt3D(1.5, 0.5, 0), "the grouped square's edge");
            driver().OnIdle([] {
                const auto groups = Live<GroupClass>();
                ASSERT_EQ(groups.size(), 1u);
                EXPECT_EQ(Select_Count(1), 1);
                EXPECT_NE(groups[0]->Header.highlight, 0) << "the click picks the group";
            });
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
