// The running program on the headless host with a document of four texts seen from the top: a
// plain text (outline flag set), a text turned by 30 degrees, a stroke-font text and a text box,
// each in its own pen colour. Opened through File > Open, each shows its ink inside its box;
// after View > Isometric the plain text is drawn from its filled outlines and stays in its box;
// a click inside the text box selects it.
//
// tests/app/real_text_road.sh opens the same document in the real program under Xvfb and grabs
// its window; with ZD_TEXT_REAL_DOC (the document it opened) and ZD_TEXT_REAL_GRAB (the grab)
// this road opens that document and compares its picture with the grab over the drawing area.
// ZD_TEXT_DOC_OUT writes the document only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "common/recording_draw.h"
#include "common/ui/program_road.h"
#include "drafting/page_setup_record.h"
#include "display/views/view_commands.h"
#include "document/doc_extents.h"
#include "document/draw_target.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/doc_save.h"

namespace zdtest {
namespace {

using namespace w32;
using plat::DialogKind;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
const RGB8 kPlainPen(200, 30, 30), kTurnedPen(30, 150, 30), kStrokePen(30, 30, 200),
    kBoxPen(170, 30, 170), kRingPen(200, 120, 20);

uint32_t Argb(const RGB8& c) { return 0xFF000000u | (c.red << 16) | (c.green << 8) | c.blue; }

class TextRoad : public ProgramRoadTest {
protected:
    TextRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The stroke font's glyphs as the program ships them.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static TextClass* AddText(const Pt3D& at, const char* characters, const RGB8& pen,
                              int16_t font, double angle) {
        auto* t = new TextClass(at, characters);
        t->SetFontId(font);
        t->SetHeight(1.0, true);
        t->SetAngle(angle);
        t->Header.lineStyle.color = pen;
        DocEntities()->Add(t);
        t->Changed();
        return t;
    }
    // The texts seen from the top, zoomed to them (moved up by `up` from their places).
    static void AddTexts(double up = 0.0) {
        const Pt3D lift(0, up, 0);
        const int16_t sans = FindFontByName("Liberation Sans");
        TextClass* plain = AddText(Pt3D(0, 0, 0) + lift, "Plain", kPlainPen, sans, 0);
        plain->SetFlagBit29(0);  // drawn from its outlines once it no longer faces the screen
        plain->Changed();
        AddText(Pt3D(0, -4, 0) + lift, "Turned", kTurnedPen, sans, 30);
        AddText(Pt3D(0, -7, 0) + lift, "STROKE", kStrokePen, kFontPlotterId, 0);
        AddText(Pt3D(12, -7, 0) + lift, "O", kRingPen, sans, 90);  // filled, with its hole
        auto* box = new TextClass(Pt3D(9, 1, 0) + lift);
        const Pt3D corners[2] = {Pt3D(9, 1, 0) + lift, Pt3D(15, -5, 0) + lift};
        box->AssignPts(corners, 2);
        box->SetSubType(4);
        box->SetFontId(sans);
        box->SetHeight(0.8, true);
        box->SetString("Words wrapped in a box");
        box->Header.lineStyle.color = kBoxPen;
        DocEntities()->Add(box);
        box->Changed();
        UpdateAllExtents(1);
        SetViewFromMenu(5);
        ViewClass::HandleViewCommand(nullptr, 25);
    }
    static TextClass* TextOfPen(const RGB8& pen) {
        for (TextClass* t : Live<TextClass>())
            if (t->Header.lineStyle.color.red == pen.red && t->Header.lineStyle.color.green == pen.green)
                return t;
        return nullptr;
    }
    // The pixel rectangle of a text's box in the model window.
    static ui::Box BoxOf(TextClass* t) {
        Pt3D box[5];
        ui::Box b;
        if (!t->ComputeLayout(box))
            return b;
        for (const Pt3D& p : box) {
            const POINT at = PixelOf(p);
            if (b.empty)
                b = ui::Box{at.x, at.y, at.x + 1, at.y + 1, false};
            b.left = std::min<int>(b.left, at.x);
            b.top = std::min<int>(b.top, at.y);
            b.right = std::max<int>(b.right, at.x + 1);
            b.bottom = std::max<int>(b.bottom, at.y + 1);
        }
        return b;
    }
    static int InkIn(const plat::Image& img, const ui::Box& b, const RGB8& pen, int margin = 0) {
        int n = 0;
        for (int y = std::max(0, b.top - margin); y < std::min(img.Height(), b.bottom + margin); ++y)
            for (int x = std::max(0, b.left - margin); x < std::min(img.Width(), b.right + margin); ++x)
                n += road::Near(img.Pixel(x, y), Argb(pen), 40) ? 1 : 0;
        return n;
    }
    void OpenDocument(const std::string& path, std::function<void()> then) {
        session.dialogs().ScriptOpen(path);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle(std::move(then));
    }
};

TEST_F(TextRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_TEXT_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_TEXT_DOC_OUT names the document to write";
    InstallLanguage();
    driver().OnIdle([&] {
        AddTexts();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(false);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(TextRoad, TextsAreDrawnInTheirBoxesTurnToOutlinesAndAreSelected) {
    InstallLanguage();
    const char* real = std::getenv("ZD_TEXT_REAL_DOC");
    const std::string path = real ? real : dir.file("texts.zd");
    driver().OnIdle([&] {
        if (!real) {
            AddTexts();
            ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
            SetDocumentModified(false);
        }
        OpenDocument(path, [&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 1000, 700);
            driver().OnIdle([&] {
                const plat::Image opened = ui::SnapshotClient(window_);
                SavePicture(opened, "text_road-opened.png");
                struct Case {
                    RGB8 pen;
                    const char* what;
                };
                const Case cases[] = {{kPlainPen, "plain"},
                                      {kTurnedPen, "turned"},
                                      {kStrokePen, "stroke font"},
                                      {kBoxPen, "text box"},
                                      {kRingPen, "ring"}};
                for (const Case& c : cases) {
                    TextClass* t = TextOfPen(c.pen);
                    ASSERT_NE(t, nullptr) << c.what;
                    const ui::Box b = BoxOf(t);
                    ASSERT_FALSE(b.empty) << c.what;
                    EXPECT_GT(InkIn(opened, b, c.pen, 2), 20) << c.what << " has ink in its box";
                    EXPECT_EQ(InkIn(opened, ui::Box{0, 0, opened.Width(), opened.Height(), false}, c.pen),
                              InkIn(opened, b, c.pen, 3))
                        << c.what << ": no ink outside its box";
                }
                TextClass* plain = TextOfPen(kPlainPen);
                EXPECT_TRUE(plain->DrawnByTextOutput()) << "facing the screen";
                {
                    // The "O" filled outside, its counter in the background.
                    TextClass* ring = TextOfPen(kRingPen);
                    ASSERT_NE(ring, nullptr);
                    ASSERT_GE(ring->glyphCount, 1);
                    ASSERT_EQ(ring->glyphs[0].contourCount, 2);
                    auto centre = [](const GlyphContour& c) {
                        Pt3D lo(1e9, 1e9, 0), hi(-1e9, -1e9, 0);
                        for (int32_t q = 0; q < c.pointCount; ++q) {
                            lo.x = std::min<double>(lo.x, c.points[q].x);
                            lo.y = std::min<double>(lo.y, c.points[q].y);
                            hi.x = std::max<double>(hi.x, c.points[q].x);
                            hi.y = std::max<double>(hi.y, c.points[q].y);
                        }
                        return std::make_pair(lo, hi);
                    };
                    const GlyphContour& hole = ring->glyphs[0].contours[1];
                    EXPECT_EQ(hole.isHole, 1);
                    const auto [hlo, hhi] = centre(hole);
                    const auto [olo, ohi] = centre(ring->glyphs[0].contours[0]);
                    const POINT inside = PixelOf((hlo + hhi) * 0.5);
                    EXPECT_TRUE(road::Near(opened.Pixel(inside.x, inside.y), opened.Pixel(2, 2), 8))
                        << "the counter shows the background";
                    // Half way between the outer and the hole's edges along x: the ring's ink.
                    const Pt3D onRing(((olo.x + hlo.x) * 0.5), (hlo.y + hhi.y) * 0.5, 0);
                    const POINT ink = PixelOf(onRing);
                    EXPECT_TRUE(road::Near(opened.Pixel(ink.x, ink.y), Argb(kRingPen), 40))
                        << "the ring is filled";
                }
                CompareWithGrab("ZD_TEXT_REAL_GRAB", "text_road-frame.png");
                driver().Menu(Cmd(132, 9));  // View > Isometric
                driver().Move(window_, 1001, 700);
                driver().OnIdle([&] {
                    TextClass* t = TextOfPen(kPlainPen);
                    EXPECT_FALSE(t->DrawnByTextOutput()) << "the iso view: from its outlines";
                    // What its drawing sends: fills, no text output.
                    DrawTarget* before = DrawOut_Install(&TestDraw());
                    TestDraw_Clear();
                    t->DrawGeometry(1);
                    DrawOut_Install(before);
                    EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::FillPolygon).empty());
                    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Text).empty());
                    const plat::Image iso = ui::SnapshotClient(window_);
                    SavePicture(iso, "text_road-iso.png");
                    const ui::Box b = BoxOf(t);
                    const int inside = InkIn(iso, b, kPlainPen, 2);
                    EXPECT_GT(inside, 20) << "the outlines' ink";
                    EXPECT_EQ(InkIn(iso, ui::Box{0, 0, iso.Width(), iso.Height(), false}, kPlainPen),
                              InkIn(iso, b, kPlainPen, 3))
                        << "inside its box";
                    driver().Menu(Cmd(132, 5));  // back to the top view
                    driver().OnIdle([&] {
                        TextClass* box = TextOfPen(kBoxPen);
                        ClickOn(Pt3D(12, -2, 0), "the text box");
                        driver().OnIdle([&, box] {
                            EXPECT_TRUE(Select_IsSelected(box)) << "a click inside the box";
                            driver().Move(window_, 1000, 700);
                            driver().OnIdle([&] {
                                CompareWithGrab("ZD_TEXT_REAL_PICKED", "text_road-picked.png");
                            });
                            driver().OnIdle([&] {
                                SetDocumentModified(false);
                                driver().Key(VK_ESCAPE).Quit();
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// File > Print of the top view to a PDF file: qpdf finds the file sound and poppler's picture of
// its pages shows each text's ink.
TEST_F(TextRoad, PrintedToAPdfFileEachTextShows) {
    if (std::system("command -v qpdf >/dev/null && command -v pdftoppm >/dev/null") != 0)
        GTEST_SKIP() << "qpdf and pdftoppm (poppler-utils) check the printed file";
    InstallLanguage();
    const std::string path = dir.file("texts.zd");
    const std::string pdf = dir.file("texts.pdf");
    driver().OnIdle([&] {
        AddTexts(6.0);  // all on the printed sheet
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        SetDocumentModified(false);
        OpenDocument(path, [&] {
            // The sheet the texts were laid out on, 10.5 by 8 inches: a new window's sheet is
            // one page of the printer.
            ASSERT_NE(gCurrentPageSetup, nullptr);
            gCurrentPageSetup->SetSheetWidth(10.5);
            gCurrentPageSetup->SetSheetHeight(8.0);
            plat::DialogAnswer print;
            print.kind = DialogKind::PrintSetup;
            print.print.outputFile = pdf;
            session.dialogs().Script(print);
            driver().Menu(Cmd(129, 19));
            driver().OnIdle([&] {
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null").c_str()), 0);
    const std::string pages = dir.file("page");
    ASSERT_EQ(std::system(("pdftoppm -png -r 100 '" + pdf + "' '" + pages + "'").c_str()), 0);
    int found[5] = {0, 0, 0, 0, 0};
    const RGB8 pens[5] = {kPlainPen, kTurnedPen, kStrokePen, kBoxPen, kRingPen};
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("page", 0) != 0 || entry.path().extension() != ".png")
            continue;
        const plat::Image page = plat::Image::Load(entry.path().string());
        ASSERT_FALSE(page.IsNull()) << name;
        SavePicture(page, "text_road-print-" + name);
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x)
                for (int k = 0; k < 5; ++k) {
                    // The stroke font's hairlines print light: blue enough is its ink.
                    const uint32_t p = page.Pixel(x, y);
                    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                    const bool ink = pens[k].blue == kStrokePen.blue && pens[k].red == kStrokePen.red
                                         ? b > r + 15 && b > g + 15
                                         : road::Near(p, Argb(pens[k]), 60);
                    found[k] += ink ? 1 : 0;
                }
    }
    const char* names[5] = {"plain", "turned", "stroke font", "text box", "ring"};
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(found[k], 3) << names[k] << " printed";
}

}  // namespace
}  // namespace zdtest
