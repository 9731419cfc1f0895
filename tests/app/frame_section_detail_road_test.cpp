// The road of a document with a composite tolerance frame, a section line and a detail label:
// opened with File > Open and shown whole, the frame's dividers, the section line's arrows
// and the detail circle have ink where the model puts them; a drag of the detail label picked
// by its letter moves it whole (circle and letter), and Ctrl+Z gives it back.
//
// tests/app/real_frame_section_detail_road.sh opens the same document in the real program under
// Xvfb, drags the label as this road does and grabs the window as opened and after the drag;
// with ZD_FSD_REAL_GRAB and ZD_FSD_REAL_DRAGGED naming the grabs this road compares its pictures
// with them over the drawing area. With ZD_WRITE_FSD_FIXTURE naming a file, the fixture
// document is written there first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "common/ui/program_road.h"
#include "dimensions/detail_dimen.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_symbols.h"
#include "dimensions/section_dimen.h"
#include "document/undo/undo_list.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/doc_save.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr const char *kFixture = "/document/frame_section_detail.zd";

std::vector<DimenClass *> Dimensions() {
    std::vector<DimenClass *> out;
    for (EntListElement *n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (auto *d = dynamic_cast<DimenClass *>(n->GetEnt()); d && d->Header.deleted == 0)
            out.push_back(d);
    return out;
}

DimenClass *OfKind(uint8_t kind) {
    for (DimenClass *d : Dimensions())
        if (d->Kind() == kind)
            return d;
    return nullptr;
}

// The document: a composite frame (position 0.1 to A over 0.05) with its leader, a section
// line A-A with its legs below it and a detail circle B to the right, all in the stroke font.
void WriteFixture(const std::string &path) {
    Document_CreateActive();
    auto style = [](DimenClass &d, double height) {
        d.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d.SetFontNumber(kFontPlotterId);
        d.SetFontHeight(height, true);
        d.Header.lineStyle.color = RGB8(0, 0, 0);
    };
    auto *frame = new DimenClass();
    frame->SetSubType(kDimGdt);
    style(*frame, 0.3);
    frame->SetArrowLeader(0.5, true);
    frame->SetDecimals(2);
    frame->SetTolDisplayMode(0);
    const Pt3D leader[2] = {Pt3D(-4, 1, 0), Pt3D(-3, 2.5, 0)};
    frame->AssignPts(leader, 2);
    auto f = std::make_unique<GDTFrame>();
    f->TolType = 0;
    f->FrameKind = 3;
    f->Rows[0].Characteristic = 8;
    f->Rows[0].Tolerance = 0.1;
    f->Rows[0].Datums[0].Kind = 1;
    std::strcpy(f->Rows[0].Datums[0].Letters1, "A");
    f->Rows[1].Characteristic = 8;
    f->Rows[1].Tolerance = 0.05;
    frame->SetGdtFrame(std::move(f));
    DocEntities()->Add(frame);

    auto *section = new SectionDimen();
    section->SetSubType(99);
    style(*section, 0.3);
    section->SetFirstOffset(0.8, true);
    SectionDimen::SetOption(*section, 0);
    section->SetSectionFlag(0);
    const Pt3D cut[3] = {Pt3D(-4, -2, 0), Pt3D(-1.5, -2, 0), Pt3D(1, -2, 0)};
    section->AssignPts(cut, 3);
    section->SetTextPart(0, "A");
    section->SetTextPart(1, "A");
    DocEntities()->Add(section);

    auto *detail = new DetailDimen();
    style(*detail, 0.3);
    const Pt3D circle[2] = {Pt3D(3.5, 0.5, 0), Pt3D(5, 0.5, 0)};
    detail->AssignPts(circle, 2);
    detail->SetTextPart(0, "B");
    DocEntities()->Add(detail);
    for (DimenClass *d : Dimensions())
        d->Changed();
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    delete gDocument;
    gDocument = nullptr;
}

class FrameSectionDetailRoad : public ProgramRoadTest {
protected:
    FrameSectionDetailRoad()
        : ProgramRoadTest(Options{.shippedBitmaps = false, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The stroke font's glyphs, and the tolerance symbols with their face, as the program
        // ships them.
        const std::filesystem::path data = std::filesystem::path(zdtest::SourceDir()) / "data";
        std::filesystem::create_directories(Tree("Environ"));
        for (const char *name : {"plotter.txt", "gdt.ini"})
            std::filesystem::copy_file(data / "Environ" / name,
                                       Tree(std::string("Environ/") + name),
                                       std::filesystem::copy_options::overwrite_existing);
        std::string fonts;
        FILE_GetFolderPath(fonts, 28, "fonts");
        std::filesystem::create_directories(fonts);
        std::filesystem::copy_file(data / "fonts/ZandorGDT.ttf",
                                   std::filesystem::path(fonts) / "ZandorGDT.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        GDT_ResetSymbolTable();
    }
    void TearDown() override {
        GDT_ResetSymbolTable();
        ProgramRoadTest::TearDown();
    }
    // Pixels within `half` of the model point that are not the window's background.
    static int InkAround(const plat::Image &img, const Pt3D &p, int half) {
        const POINT at = PixelOf(p);
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        for (int y = std::max(0, static_cast<int>(at.y) - half);
             y <= std::min(img.Height() - 1, static_cast<int>(at.y) + half); ++y)
            for (int x = std::max(0, static_cast<int>(at.x) - half);
                 x <= std::min(img.Width() - 1, static_cast<int>(at.x) + half); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
    // The frame's picture against the real grab named by the variable over the drawing area
    // right of the palettes (the section line, the frame and the detail label), less the square
    // around the tolerance frame's leader arrow: the real program draws that filled arrowhead
    // outlined and broken where the headless host fills it.
    static void CompareWithRealGrab(const char *variable, const char *name, DimenClass *frame) {
        plat::Image shot = ui::Snapshot(Win_FrameWindow());
        SavePicture(shot, name);
        const char *file = std::getenv(variable);
        if (!file)
            return;
        plat::Image grab = plat::Image::Load(file);
        ASSERT_FALSE(grab.IsNull()) << file;
        const POINT at = PixelOf(frame->Pts[0]);
        const POINT tip = Screen(DocWindow(), at.x, at.y);
        const int tx = static_cast<int>(tip.x), ty = static_cast<int>(tip.y);
        for (plat::Image *img : {&shot, &grab})
            for (int y = std::max(0, ty - 60); y < std::min(img->Height(), ty + 60); ++y)
                for (int x = std::max(0, tx - 60); x < std::min(img->Width(), tx + 60); ++x)
                    img->SetPixel(x, y, 0xFF000000u);
        EXPECT_EQ(ui::CompareImagesWithin(Crop(shot, 380, 100, 1500, 900),
                                          Crop(grab, 380, 100, 1500, 900), 16, 40),
                  "")
            << variable;
    }
    // The middle of a component's text box on the screen.
    static POINT TextMiddle(DimenClass *d, int32_t part) {
        Pt3D box[5];
        if (!d->GetPartTextBox(part, box))
            return POINT{-1, -1};
        Pt3D mid = (box[0] + box[2]) * 0.5;
        return PixelOf(mid);
    }
};

TEST_F(FrameSectionDetailRoad, TheDocumentShowsItsFrameSectionAndDetailAndTheLabelIsDragged) {
    InstallLanguage();
    std::string file = zdtest::FixturesDir() + kFixture;
    if (const char *out = std::getenv("ZD_WRITE_FSD_FIXTURE")) {
        WriteFixture(out);
        file = out;
    }
    DimenClass *frame = nullptr, *section = nullptr, *detail = nullptr;
    Pt3D centre, rim, label;
    POINT at{0, 0};
    std::function<void()> steps = [&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        frame = OfKind(kDimGdt);
        section = OfKind(99);
        detail = OfKind(102);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(section, nullptr);
        ASSERT_NE(detail, nullptr);
        // View > Zoom All (the real run takes its key, e).
        driver().Move(window_, 1000, 700).Menu(132 * 256 + 25).Move(window_, 1001, 700);
        driver().OnIdle([&] {
            const plat::Image opened = ui::SnapshotClient(window_);
            SavePicture(opened, "fsd_road-opened.png");
            // The frame: two rows; the row divider starts after the shared characteristic's
            // compartment, the characteristic divider runs down to the last row's bottom.
            const GDTFrame *laid = frame->GetGdtFrame();
            ASSERT_NE(laid, nullptr);
            const Pt3D o = laid->Origin;
            const double h = laid->RowHeight, w0 = laid->Widths[0];
            ASSERT_GT(h, 0);
            EXPECT_GT(InkAround(opened, o + Pt3D(w0 + laid->Widths[1] / 2, -h, 0), 1), 0)
                << "the row divider";
            EXPECT_EQ(InkAround(opened, o + Pt3D(w0 * 0.15, -h, 0), 1), 0)
                << "no row divider across the shared characteristic";
            EXPECT_GT(InkAround(opened, o + Pt3D(w0, -1.5 * h, 0), 1), 0)
                << "the characteristic divider in the second row";
            EXPECT_GT(InkAround(opened, o + Pt3D(w0 / 2, -2 * h, 0), 1), 0)
                << "the frame's bottom edge";
            // The section line: both arrowheads on their legs, the thick ends of the cut line.
            ASSERT_GE(section->NumDefPts, 3);
            for (int end : {0, 2}) {
                SCOPED_TRACE(end);
                const Pt3D tip = section->Pts[end];
                EXPECT_GT(InkAround(opened, tip + Pt3D(0, 0.1, 0), 2), 2) << "the arrowhead";
                EXPECT_GT(InkAround(opened, tip + Pt3D(0, 0.5, 0), 1), 0) << "the leg";
            }
            EXPECT_GT(InkAround(opened, (section->Pts[0] + section->Pts[2]) * 0.5, 1), 0)
                << "the cut line";
            // The detail circle and its label under it.
            centre = detail->Pts[0];
            rim = detail->Pts[1];
            const double r = (rim - centre).Length();
            for (const Pt3D &on :
                 {centre + Pt3D(r, 0, 0), centre + Pt3D(0, r, 0), centre + Pt3D(-r, 0, 0)})
                EXPECT_GT(InkAround(opened, on, 2), 0) << "the circle";
            EXPECT_EQ(InkAround(opened, centre, 4), 0) << "nothing at its centre";
            CompareWithRealGrab("ZD_FSD_REAL_GRAB", "fsd_road-frame.png", frame);
            ASSERT_GE(detail->NumDefPts, 3);
            label = detail->Pts[2];
            at = TextMiddle(detail, 0);
            ASSERT_GT(at.x, 0);
            Note("the detail label", Screen(window_, at.x, at.y));
            EXPECT_EQ(detail->GetDimFlags() & kDimFlagDetailLabelMoved, 0);
            // A click on the label selects the detail label; a drag moves it.
            driver().Click(window_, at.x, at.y);
            driver().Move(window_, 1000, 700);
            driver().OnIdle(
                [&] { EXPECT_EQ(detail->Header.highlight, 1) << "picked by its label"; });
            driver().Advance(1000).Drag(window_, at.x, at.y, at.x + 60, at.y + 40);
            driver().Move(window_, 1000, 700);
            driver().OnIdle([&] {
                // The pick names the whole dimension: circle and label move together, by the
                // same vector, and the label still follows its circle.
                const Pt3D by = detail->Pts[0] - centre;
                EXPECT_GT(by.Length(), 1e-3) << "moved";
                EXPECT_LT((detail->Pts[1] - rim - by).Length(), 1e-9);
                EXPECT_LT((detail->Pts[2] - label - by).Length(), 1e-9) << "the label with it";
                EXPECT_EQ(detail->GetDimFlags() & kDimFlagDetailLabelMoved, 0);
            });
            driver().Key(VK_ESCAPE).Move(window_, 1001, 700);
            driver().OnIdle([&] {
                const plat::Image dragged = ui::SnapshotClient(window_);
                SavePicture(dragged, "fsd_road-dragged.png");
                const POINT moved = TextMiddle(detail, 0);
                EXPECT_NEAR(moved.x - at.x, 60, 3) << "the label followed the pointer";
                EXPECT_NEAR(moved.y - at.y, 40, 3);
                const double r = (rim - centre).Length();
                EXPECT_EQ(InkAround(dragged, centre + Pt3D(r, 0, 0), 1), 0)
                    << "no circle left where it was";
                EXPECT_GT(InkAround(dragged, detail->Pts[0] + Pt3D(r, 0, 0), 2), 0)
                    << "the circle where it went";
                CompareWithRealGrab("ZD_FSD_REAL_DRAGGED", "fsd_road-dragged-frame.png", frame);
            });
            driver().Key('Z', ui::kCtrl);
            driver().Move(window_, 1000, 700);
            driver().OnIdle([&] {
                EXPECT_LT((detail->Pts[0] - centre).Length(), 1e-9) << "the circle is back";
                EXPECT_LT((detail->Pts[2] - label).Length(), 1e-9) << "the label with it";
                const POINT back = TextMiddle(detail, 0);
                EXPECT_NEAR(back.x, at.x, 1);
                EXPECT_NEAR(back.y, at.y, 1);
                SavePicture(ui::SnapshotClient(window_), "fsd_road-undone.png");
            });
            driver().OnIdle([&] {
                session.dialogs().ScriptMessageBox(plat::kIdNo);
                CloseFrame();
            });
        });
    };
    int waits = 0;
    std::function<void()> waitForDocument = [&] {
        if (Dimensions().size() < 3 && ++waits < 50) {
            driver().Advance(100).OnIdle(waitForDocument);
            return;
        }
        steps();
    };
    session.dialogs().ScriptOpen(file);
    driver().Menu(129 * 256 + 2).OnIdle(waitForDocument);
    EXPECT_EQ(Run(), 0);
}

} // namespace
} // namespace zdtest
