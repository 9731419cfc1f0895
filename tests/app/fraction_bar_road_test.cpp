// A horizontal dimension of 1.375 inches written as the stacked fraction 1 3/8, in the running
// program on the headless host opened on a document holding it: after Ctrl+F the view shows the
// bar between "3" and "8", as long as the wider of the two, and so does the page the PDF export
// writes (poppler at 300 dpi). The bar is found in each picture by its shape alone: a thin
// stroke of ink with a figure right above it and one right below it, both within its length
// and the wider of them as long as it. tests/app/real_fraction_bar_road.sh takes the same road
// in the real program under Xvfb and hands its grab and its PDF to the REAL_ halves here.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "entities/text_class.h"
#include "document/doc_extents.h"
#include "document/layer_class.h"
#include "files/doc_save.h"

namespace zdtest {
namespace {

using namespace w32;

// The boxes of the pieces of ink (8-connected) in a rectangle of a picture.
struct Box {
    int left, top, right, bottom;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

std::vector<Box> InkPieces(const plat::Image& img, const RECT& area, const std::function<bool(uint32_t)>& ink) {
    const int x0 = std::max<int>(0, area.left), y0 = std::max<int>(0, area.top);
    const int x1 = std::min<int>(img.Width(), area.right), y1 = std::min<int>(img.Height(), area.bottom);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<Box> boxes;
    if (w <= 0 || h <= 0)
        return boxes;
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h);
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[y * w + x] || !ink(img.Pixel(x0 + x, y0 + y)))
                continue;
            Box b{x, y, x, y};
            seen[y * w + x] = 1;
            stack.assign(1, {x, y});
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                b.left = std::min(b.left, cx), b.right = std::max(b.right, cx);
                b.top = std::min(b.top, cy), b.bottom = std::max(b.bottom, cy);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int u = cx + dx, v = cy + dy;
                        if (u >= 0 && v >= 0 && u < w && v < h && !seen[v * w + u] &&
                            ink(img.Pixel(x0 + u, y0 + v))) {
                            seen[v * w + u] = 1;
                            stack.push_back({u, v});
                        }
                    }
            }
            boxes.push_back({b.left + x0, b.top + y0, b.right + x0, b.bottom + y0});
        }
    return boxes;
}

// A fraction bar among the pieces: a stroke at most `thick` high and at least 3 wide with a
// figure just above and one just below (each within `gap` of it and lying within its length give
// or take `slack`). The bar spans the wider figure's box, its glyph cell in the stroke font,
// which is wider than the figure's ink: at least that ink and at most `ratio` times it (on the
// page the figures are set in the PDF's own font, narrower than the stroke font's cells).
struct FoundBar {
    Box bar, above, below;
    std::string Describe() const {
        return "bar " + std::to_string(bar.Width()) + " x " + std::to_string(bar.Height()) + " at " +
               std::to_string(bar.left) + "," + std::to_string(bar.top) + ", figures " +
               std::to_string(above.Width()) + " and " + std::to_string(below.Width()) + " wide";
    }
};
std::vector<FoundBar> FractionBars(const std::vector<Box>& pieces, int thick, int gap, int slack,
                                   double ratio) {
    std::vector<FoundBar> found;
    for (const Box& bar : pieces) {
        if (bar.Height() > thick || bar.Width() < 3)
            continue;
        const Box* above = nullptr;
        const Box* below = nullptr;
        for (const Box& p : pieces) {
            if (&p == &bar || p.Height() <= thick || p.left < bar.left - slack || p.right > bar.right + slack)
                continue;
            if (p.bottom < bar.top && bar.top - p.bottom <= gap)
                above = &p;
            if (p.top > bar.bottom && p.top - bar.bottom <= gap)
                below = &p;
        }
        if (!above || !below)
            continue;
        const int wider = std::max(above->Width(), below->Width());
        if (bar.Width() + slack >= wider && bar.Width() <= wider * ratio + slack)
            found.push_back({bar, *above, *below});
    }
    return found;
}

// Dark ink on a light page.
bool DarkInk(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r + g + b < 3 * 128;
}
// The black pen on the view's background, light grey above and blue below.
bool BlackInk(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::max({r, g, b}) < 80;
}

// The PDF's first page at 300 dpi: a bar between "3" and "8" (at least one).
void ExpectTheBarOnThePage(const std::string& pdf, const std::string& folder) {
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    ASSERT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null").c_str()), 0);
    const std::string base = folder + "/fraction_page";
    ASSERT_EQ(std::system(("pdftoppm -png -r 300 -singlefile -f 1 -l 1 '" + pdf + "' '" + base + "'").c_str()), 0);
    const plat::Image page = plat::Image::Load(base + ".png");
    ASSERT_FALSE(page.IsNull());
    road::SavePicture(page, "ZD_ROAD_PICTURES", "fraction_bar_page.png");
    const auto pieces = InkPieces(page, RECT{0, 0, page.Width(), page.Height()}, DarkInk);
    const auto bars = FractionBars(pieces, 8, 40, 3, 2.5);
    EXPECT_EQ(bars.size(), 1u) << pieces.size() << " pieces of ink on the page";
    for (const FoundBar& b : bars)
        std::printf("page: %s\n", b.Describe().c_str());
}

class FractionBarRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        // The texts are in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/plotter.txt", Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The dimension alone, its pen black, in the running program's document.
    static void AddDimension() {
        // As the dimension tools make it: the document's settings and text.
        auto* d = new HVPDim(&DimDefaults());
        d->Header.subtype = kDimHorizontal;
        d->Header.layer = DocLayers()->GetCurrentLayer();
        d->SetTextString(DimDefaultsValues().linearText);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(1.375, 0, 0), Pt3D(0.7, 0.7, 0)};
        d->AssignPts(points, 3);
        HVPDim::UpdateExtensions(*d);
        d->SetDecimals(4);
        d->SetStackedFraction(true);
        ASSERT_EQ(d->Changed(), 1);
        DocEntities()->Add(d);
        SetExtentsStale(1);
        static_cast<EntData*>(d)->Draw(1);
    }
    // The view's bar: the dimension's screen box (grown a little) in a picture of the screen.
    void ExpectTheBarInTheView(const plat::Image& screen, const char* what) {
        const auto dims = Live<DimenClass>();
        ASSERT_EQ(dims.size(), 1u);
        Pt3D lo, hi;
        dims[0]->GetExtents(2, &lo, &hi);
        const POINT a = ScreenOf(lo), b = ScreenOf(hi);
        const RECT area{std::min(a.x, b.x) - 20, std::min(a.y, b.y) - 20, std::max(a.x, b.x) + 20,
                        std::max(a.y, b.y) + 20};
        const auto pieces = InkPieces(screen, area, BlackInk);
        const auto bars = FractionBars(pieces, 3, 12, 2, 1.5);
        ASSERT_EQ(bars.size(), 1u) << what << ": " << pieces.size() << " pieces of ink in " << area.left
                                   << "," << area.top << " - " << area.right << "," << area.bottom;
        std::printf("%s: %s\n", what, bars[0].Describe().c_str());
        // On the screen the bar is as long as the wider of the two figures' boxes.
        int wider = 0;
        for (int32_t part : {kDimPartNumerator, kDimPartDenominator}) {
            Pt3D box[5];
            ASSERT_TRUE(dims[0]->GetPart(part)->ComputeLayout(box));
            wider = std::max<int>(wider, std::abs(ScreenOf(box[3]).x - ScreenOf(box[0]).x));
        }
        EXPECT_NEAR(bars[0].bar.Width(), wider, 2) << what;
    }
};

TEST_F(FractionBarRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_FRACTION_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_fraction_bar_road.sh";
    InstallLanguage();
    WhenStarted([&] {
        AddDimension();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(false);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(ProgramRoadTest::Run(), 0);
}

TEST_F(FractionBarRoad, TheStackedFractionsBarShowsInTheViewAndOnThePage) {
    if (std::system("command -v qpdf >/dev/null && command -v pdftoppm >/dev/null") != 0)
        GTEST_SKIP() << "qpdf and pdftoppm (poppler-utils) read the page";
    // The real run's document, else the dimension made here.
    const char* document = std::getenv("ZD_FRACTION_REAL_DOC");
    const std::string pdf = dir.file("fraction.pdf");
    InstallLanguage();
    WhenStarted([&] {
        if (!document)
            AddDimension();
        const auto dims = Live<DimenClass>();
        ASSERT_EQ(dims.size(), 1u) << "the document opened: " << DocEntities()->Count() << " entities";
        ASSERT_STREQ(dims[0]->GetPart(kDimPartNumerator)->text, "3");
        ASSERT_STREQ(dims[0]->GetPart(kDimPartDenominator)->text, "8");
        driver().Key('F', ui::kCtrl);
        driver().OnIdle([&] {
            const plat::Image frame = FramePicture("fraction_bar_road.png");
            ExpectTheBarInTheView(frame, "the view");
            if (const char* grab = std::getenv("ZD_FRACTION_REAL_GRAB")) {
                const plat::Image real = plat::Image::Load(grab);
                ASSERT_FALSE(real.IsNull()) << grab;
                ExpectTheBarInTheView(real, "the real program's view");
            }
            // File > Export of a PDF, the options as they come.
            driver().Menu(Cmd(129, 10));
            driver().Key(VK_TAB);
            for (int i = 0; i < 11; ++i)
                driver().Key(VK_DOWN);
            driver().OnIdle([&] {
                session.dialogs().ScriptSave(pdf);
                driver().Key(VK_RETURN);
                driver().OnIdle([&] {
                    SetDocumentModified(false);
                    driver().Key(VK_ESCAPE).Quit();
                });
            });
        });
    });
    EXPECT_EQ(document ? Run(document) : ProgramRoadTest::Run(), 0);
    ExpectTheBarOnThePage(pdf, dir.path().string());
}

// The PDF the real program exported.
TEST_F(FractionBarRoad, REAL_TheRealProgramsPageShowsTheBar) {
    const char* pdf = std::getenv("ZD_FRACTION_REAL_PDF");
    if (!pdf)
        GTEST_SKIP() << "only for tests/app/real_fraction_bar_road.sh";
    ExpectTheBarOnThePage(pdf, dir.path().string());
}

}  // namespace
}  // namespace zdtest
