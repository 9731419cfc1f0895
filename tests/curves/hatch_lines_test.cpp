// Tests of hatches over real curves: the line generation (clipping by the even-odd rule, the
// closed chains, the rows and dashes, the plane and axes) and the hatch entity (its record,
// detaching, exploding, the drawing-view scale, the command and regeneration through links).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "circle_test_support.h"
#include "base/alert_sink.h"
#include "base/istring.h"
#include "curves/circles/circle_class.h"
#include "curves/hatch_curves.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "drafting/hatch_commands.h"
#include "drafting/hatch_lines.h"

namespace zdtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

class HatchTest : public circletest::CircleTest {
protected:
    template <class T>
    T* Keep(T* e) {
        owned_.emplace_back(e);
        return e;
    }
    // The four sides of an axis-aligned square, end to end.
    std::vector<EntData*> Square(double x0, double y0, double x1, double y1, double z = 0) {
        const Pt3D c[4] = {Pt3D(x0, y0, z), Pt3D(x1, y0, z), Pt3D(x1, y1, z), Pt3D(x0, y1, z)};
        std::vector<EntData*> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Keep(new LineClass(c[i], c[(i + 1) % 4])));
        return out;
    }
    static HatchPattern Pattern(double rotation, double height, const char* spec = "SOLID",
                                double scale = 1.0) {
        HatchPattern p;
        p.SetName("Test");
        p.scale = scale;
        HatchLayer layer;
        layer.layerRotation = rotation;
        layer.layerHeight = height;
        layer.SetPatternSpec(spec);
        p.layers.push_back(layer);
        return p;
    }
    static std::vector<Pt3D> Generate(HatchPattern p, const std::vector<EntData*>& boundaries) {
        std::vector<Pt3D> out;
        HatchLines::GenerateLines(&p, boundaries, &out);
        return out;
    }
    static bool OnSquare(const Pt3D& p, double x0, double y0, double x1, double y1) {
        const double e = 1e-6;
        const bool inside = p.x > x0 - e && p.x < x1 + e && p.y > y0 - e && p.y < y1 + e;
        return inside && (std::fabs(p.x - x0) < e || std::fabs(p.x - x1) < e ||
                          std::fabs(p.y - y0) < e || std::fabs(p.y - y1) < e);
    }
    std::vector<std::unique_ptr<EntData>> owned_;
};

TEST_F(HatchTest, ASquareIsFilledWithParallelLinesEndingOnItsSides) {
    const std::vector<Pt3D> s = Generate(Pattern(45, 0.5), Square(0, 0, 4, 4));
    ASSERT_GE(s.size(), 20u);
    ASSERT_EQ(s.size() % 2, 0u);
    for (size_t i = 0; i < s.size(); i += 2) {
        EXPECT_TRUE(OnSquare(s[i], 0, 0, 4, 4)) << i;
        EXPECT_TRUE(OnSquare(s[i + 1], 0, 0, 4, 4)) << i;
        const Pt3D d = s[i + 1] - s[i];
        EXPECT_GT(d.Length(), 1e-6) << "no zero-length segment";
        EXPECT_NEAR(std::fabs(d.x), std::fabs(d.y), 1e-6) << "at 45 degrees";
    }
}

TEST_F(HatchTest, ACircleInsideTheSquareStaysEmpty) {
    std::vector<EntData*> b = Square(0, 0, 4, 4);
    b.push_back(Keep(new CircleClass(Pt3D(2, 2, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 360)));
    const std::vector<Pt3D> s = Generate(Pattern(45, 0.25), b);
    ASSERT_GE(s.size(), 20u);
    int touching = 0;
    for (size_t i = 0; i < s.size(); i += 2) {
        const Pt3D mid = (s[i] + s[i + 1]) * 0.5;
        EXPECT_GT((mid - Pt3D(2, 2, 0)).Length(), 1.0 - 1e-6) << "no segment crosses the disc";
        for (const Pt3D& p : {s[i], s[i + 1]}) {
            EXPECT_GT((p - Pt3D(2, 2, 0)).Length(), 1.0 - 1e-6);
            touching += std::fabs((p - Pt3D(2, 2, 0)).Length() - 1.0) < 1e-6 ? 1 : 0;
        }
    }
    EXPECT_GT(touching, 10) << "segments end on the circle";
}

TEST_F(HatchTest, OpenCurvesAndCornersOfTheBoundary) {
    // Two sides that close nothing give no crossings.
    std::vector<EntData*> open = {Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0))),
                                  Keep(new LineClass(Pt3D(4, 0, 0), Pt3D(4, 4, 0)))};
    EXPECT_TRUE(Generate(Pattern(45, 0.5), open).empty());
    // A diamond whose corners lie on the rows: the line through a corner is moved and tried
    // again, so no segment has zero length.
    const Pt3D d[4] = {Pt3D(0, -2, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0), Pt3D(-2, 0, 0)};
    std::vector<EntData*> diamond;
    for (int i = 0; i < 4; ++i)
        diamond.push_back(Keep(new LineClass(d[i], d[(i + 1) % 4])));
    const std::vector<Pt3D> s = Generate(Pattern(0, 0.5), diamond);
    ASSERT_FALSE(s.empty());
    for (size_t i = 0; i < s.size(); i += 2)
        EXPECT_GT((s[i + 1] - s[i]).Length(), 1e-4);
}

TEST_F(HatchTest, RowsOfSeveralLinesAndDashesInPhase) {
    HatchPattern rows = Pattern(0, 1.0);
    rows.layers[0].lineCnt = 3;
    rows.layers[0].lineSpacing = 0.1;
    const std::vector<Pt3D> s = Generate(rows, Square(0.05, 0.05, 2.95, 2.95));
    std::vector<double> ys;
    for (size_t i = 0; i < s.size(); i += 2) {
        EXPECT_NEAR(s[i].y, s[i + 1].y, 1e-9) << "horizontal";
        ys.push_back(s[i].y);
    }
    std::sort(ys.begin(), ys.end());
    ASSERT_GE(ys.size(), 6u);
    for (double y : ys) {
        const double inRow = y - std::floor(y);
        const double nearest = std::fmod(std::round(inRow * 10.0) / 10.0, 1.0);
        EXPECT_NEAR(std::fmod(inRow + 1e-9, 1.0), nearest, 2e-9) << y;
        EXPECT_LE(nearest, 0.2 + 1e-9) << "three lines 0.1 apart in each row of 1.0";
    }
    // Dashes 0.5 and gaps 0.25 at scale 2: dashes of 1.0 and gaps of 0.5, lined up across lines.
    const std::vector<Pt3D> d = Generate(Pattern(0, 1.0, "0.5, 0.25", 2.0), Square(-10, -10, 10, 10));
    ASSERT_GE(d.size(), 10u);
    int whole = 0;
    double first = -1.0;
    for (size_t i = 0; i < d.size(); i += 2) {
        const double len = (d[i + 1] - d[i]).Length();
        EXPECT_LE(len, 1.0 + 1e-9);
        if (std::fabs(len - 1.0) < 1e-9) {
            ++whole;
            // Every whole dash starts on the same phase of the 1.5 period.
            const double start = std::min(d[i].x, d[i + 1].x);
            const double phase = std::fmod(std::fmod(start, 1.5) + 1.5, 1.5);
            if (first < 0.0)
                first = phase;
            EXPECT_NEAR(phase, first, 1e-6);
        }
        if (i + 2 < d.size() && std::fabs(d[i].y - d[i + 2].y) < 1e-9) {
            const double gap = std::fabs(std::min(d[i + 2].x, d[i + 3].x) - std::max(d[i].x, d[i + 1].x));
            EXPECT_NEAR(gap, 0.5, 1e-9);
        }
    }
    EXPECT_GT(whole, 50);
}

TEST_F(HatchTest, ThePlaneAndTheAxesOfTheLines) {
    // Pattern rotation 30 and layer rotation 45: lines at 75 degrees from the frame's X axis.
    HatchPattern p = Pattern(45, 0.5);
    p.rotation = 30;
    const std::vector<Pt3D> s = Generate(p, Square(0, 0, 4, 4));
    ASSERT_FALSE(s.empty());
    const Pt3D d = s[1] - s[0];
    const double angle = std::atan2(d.y, d.x) * 180.0 / kPi;
    EXPECT_NEAR(std::fmod(angle + 360.0, 180.0), 75.0, 1e-6);
    // A plane whose normal points down hatches with the normal up; the origin is the foot of
    // the world origin, so two regions of one plane line up.
    std::vector<EntData*> below = Square(0, 0, 4, 4, 2.0);
    std::swap(below[1], below[3]);
    HatchPattern q = Pattern(0, 0.5);
    std::vector<Pt3D> out;
    HatchLines::GenerateLines(&q, below, &out);
    EXPECT_NEAR(q.normal.z, 1.0, 1e-9);
    EXPECT_NEAR((q.origin - Pt3D(0, 0, 2)).Length(), 0.0, 1e-9);
    // A square as wide as the dash period: the lines still cross it whole.
    const std::vector<Pt3D> a = Generate(Pattern(0, 0.3), Square(0, 0, 1, 1));
    const std::vector<Pt3D> b = Generate(Pattern(0, 0.3), Square(5, 0, 6, 1));
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(std::fmod(a[0].y, 0.3), std::fmod(b[0].y, 0.3), 1e-9) << "rows line up";
}

TEST_F(HatchTest, TheRecordKeepsThePatternAndTheLinesComeBackOnDraw) {
    HatchClass hatch(Pattern(45, 0.125));
    hatch.Pattern().SetName("ISOIron");
    hatch.Pattern().origin = Pt3D(1, 2, 3);
    hatch.Pattern().rotation = 12.5;
    hatch.Pattern().layers[0].origXOffset = 0.25;
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        EXPECT_EQ(hatch.WriteData(s, STRM_BINARY_DOCUMENT, 9), 101);
    });
    ASSERT_EQ(bytes.size(), 240u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\xF0", 4));
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const std::string stored = Write(type, [&](DocumentStream* s) { hatch.WriteData(s, type, 9); });
        HatchClass read;
        Read(type, stored, [&](DocumentStream* s) { EXPECT_EQ(read.ReadData(s, type), 101); });
        EXPECT_STREQ(read.Pattern().name, "ISOIron");
        EXPECT_EQ(read.Pattern().origin.z, 3.0);
        EXPECT_EQ(read.Pattern().rotation, 12.5);
        ASSERT_EQ(read.Pattern().layers.size(), 1u);
        EXPECT_EQ(read.Pattern().layers[0].origXOffset, 0.25);
        EXPECT_EQ(read.Pattern().layers[0].layerRotation, 45.0);
        EXPECT_EQ(read.Pattern().layers[0].dashes[0], 1.0);
    }
    // Another format is dropped; damaged counts neither hang nor allocate without bound.
    std::string other = bytes;
    other[5] = 2;
    HatchClass dropped;
    Read(STRM_BINARY_DOCUMENT, other, [&](DocumentStream* s) { EXPECT_EQ(dropped.ReadData(s, STRM_BINARY_DOCUMENT), 100); });
    std::string huge = bytes;
    const size_t countAt = 4 + 2 + 10 + 96 + 16;
    huge.replace(countAt, 4, std::string("\x7F\xFF\xFF\xFF", 4));
    HatchClass damaged;
    Read(STRM_BINARY_DOCUMENT, huge, [&](DocumentStream* s) { damaged.ReadData(s, STRM_BINARY_DOCUMENT); });
    EXPECT_LE(damaged.Pattern().layers.size(), 1u);
    // A layer with height 0 or a scale of 0 from a document draws nothing and ends.
    for (double height : {0.0, 1e-300}) {
        HatchPattern flat = Pattern(0, height);
        EXPECT_TRUE(Generate(flat, Square(0, 0, 4, 4)).empty());
    }
    EXPECT_TRUE(Generate(Pattern(0, 0.5, "SOLID", 0.0), Square(0, 0, 4, 4)).empty());
    HatchPattern many = Pattern(0, 0.5);
    many.layers[0].lineCnt = 0x7FFFFFFF;
    EXPECT_TRUE(Generate(many, Square(0, 0, 4, 4)).empty());
}

TEST_F(HatchTest, TheCommandLinksTheSelectionAndFollowsItsBoundaries) {
    // Nothing selected: the message and no undo step.
    struct Messages : AlertSink {
        void ShowMessage(int16_t, const char* text) override { shown.push_back(text ? text : ""); }
        std::vector<std::string> shown;
    } messages;
    AlertSink* alertsBefore = Alerts_Install(&messages);
    const int32_t before = gDocument->undo->CountUndo();
    HATCH_HatchSelection();
    Alerts_Install(alertsBefore);
    EXPECT_EQ(gDocument->undo->CountUndo(), before);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], gIString->GetString(696));
    // A closed chain selected: one hatch of subtype 1 with an empty pattern, linked to each.
    std::vector<LineClass*> sides;
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 4, 0), Pt3D(0, 4, 0)};
    for (int i = 0; i < 4; ++i) {
        sides.push_back(new LineClass(c[i], c[(i + 1) % 4]));
        DocEntities()->Add(sides.back());
        gSelect->SelectEntity(sides.back(), 0, 1, 0);
    }
    HATCH_HatchSelection();
    EXPECT_EQ(gDocument->undo->CountUndo(), before + 1);
    HatchClass* hatch = nullptr;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* h = dynamic_cast<HatchClass*>(n->GetEnt()))
            hatch = h;
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->IsSubType(255), HatchClass::kLinked);
    EXPECT_TRUE(hatch->Pattern().layers.empty());
    EXPECT_EQ(hatch->NumDPts, 0) << "no lines without a pattern";
    std::vector<EntData*> boundaries;
    ASSERT_TRUE(hatch->GetBoundaries(&boundaries));
    EXPECT_EQ(boundaries.size(), 4u);
    for (LineClass* side : sides)
        EXPECT_NE(LinkMgr::FindLinkRecord(hatch, side, LINK_HATCH), nullptr);
    // With a pattern it follows its boundaries: a side moved widens the lines.
    hatch->Pattern() = Pattern(0, 0.5);
    hatch->Changed();
    double widest = 0;
    for (int32_t i = 0; i < hatch->NumDPts; ++i)
        widest = std::max(widest, static_cast<double>(hatch->DPts[i].x));
    EXPECT_NEAR(widest, 4.0, 1e-5);
    sides[1]->SetPts(0, Pt3D(6, 0, 0));
    sides[1]->SetPts(1, Pt3D(6, 4, 0));
    sides[0]->SetPts(1, Pt3D(6, 0, 0));
    sides[2]->SetPts(0, Pt3D(6, 4, 0));
    for (LineClass* side : {sides[0], sides[1], sides[2]})
        side->Changed();
    LinkMgr::UpdateAll(0);
    hatch->Changed();
    widest = 0;
    for (int32_t i = 0; i < hatch->NumDPts; ++i)
        widest = std::max(widest, static_cast<double>(hatch->DPts[i].x));
    EXPECT_NEAR(widest, 6.0, 1e-5) << "regenerated through the links";
    // Exploding gives lines; detaching freezes them and follows nothing.
    std::vector<EntData*> lines;
    ASSERT_TRUE(HATCH_ExplodeToLines(hatch, &lines));
    EXPECT_EQ(static_cast<int32_t>(lines.size()) * 2, hatch->NumDPts);
    for (EntData* l : lines)
        delete l;
    const int32_t shown = hatch->NumDPts;
    hatch->DetachLinks(0, 0);
    EXPECT_EQ(hatch->IsSubType(255), HatchClass::kDetached);
    EXPECT_EQ(hatch->NumDefPts, shown) << "the last lines in its own points";
    EXPECT_FALSE(hatch->GetBoundaries(&boundaries));
    // Undo of the command removes the hatch.
    Undo_DoUndo(0);
}

TEST_F(HatchTest, AHatchInADrawingViewScalesWithIt) {
    auto* view = new AuxViewClass();
    view->SetScale(0.5);
    DocEntities()->Add(view);
    gDocument->activeDrawingView = view;
    HatchClass hatch(Pattern(0, 0.5));
    hatch.Header.drawingViewId = view->GetId();
    hatch.SetScale(2.0, true);
    EXPECT_EQ(hatch.GetScale(true), 2.0);
    EXPECT_EQ(hatch.GetScale(false), 1.0) << "the view's scale times the pattern's";
    hatch.SetScale(2.0, false);
    EXPECT_EQ(hatch.GetScale(true), 4.0);
    // A member hatch whose first link is no drawing view has no boundaries.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    hatch.SetSubType(HatchClass::kViewMembers);
    LinkMgr::AddLink(&line, &hatch, LINK_HATCH, 0, 1);
    std::vector<EntData*> boundaries;
    EXPECT_FALSE(hatch.GetBoundaries(&boundaries));
    LinkMgr::UnlinkEntity(&hatch, 0, 0);
    gDocument->activeDrawingView = nullptr;
}

}  // namespace
}  // namespace zdtest
