// The road of a pasted picture in the running program on the headless host, the one
// tests/app/real_picture_road.sh drives in the real program under Xvfb: the Shaded cell, a
// 64 x 32 picture (left half red, right half blue) put on the clipboard, Edit > Paste (Ctrl+V)
// and a click in the model window. The picture entity stands at the click, one undo step named
// for the paste, selected, and the shaded view shows its pixels up and to the right of the
// click, and so does the wireframe view; Edit > Undo takes it away. ZD_ROAD_PICTURES=folder writes the frame's picture and
// ZD_PICTURE_REAL_GRAB (the real program's grab) is compared with it over the drawing area.
#include "base/istring.h"
#include "common/ui/program_road.h"
#include "document/undo/undo_list.h"
#include "drafting/pict_class.h"
#include "drafting/page_setup_record.h"
#include "drafting/pict_images.h"
#include "files/doc_save.h"
#include "platform/plat/image.h"
#include "platform/w32/clipboard.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace zdtest {
namespace {

using namespace w32;

constexpr uint32_t kRed = 0xFFDC1E1Eu;
constexpr uint32_t kBlue = 0xFF1E1EDCu;

// A 64 x 32 bitmap, left half red, right half blue, on the clipboard.
void PutPictureOnClipboard() {
    std::vector<uint8_t> bits(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &bits[(y * 64 + x) * 4];
            const uint32_t c = x < 32 ? kRed : kBlue;
            p[0] = static_cast<uint8_t>(c);        // blue
            p[1] = static_cast<uint8_t>(c >> 8);   // green
            p[2] = static_cast<uint8_t>(c >> 16);  // red
        }
    ASSERT_TRUE(OpenClipboard(Win_FrameWindow()));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, CreateBitmap(64, 32, 1, 32, bits.data()));
    CloseClipboard();
}

class PictureRoad : public RealRoad {};

TEST_F(PictureRoad, APastedPictureStandsAtTheClickAndShowsItsPixels) {
    InstallLanguage();
    WhenStarted([&] {
        ClickShaded();
        PutPictureOnClipboard();
        // Back from the program the picture was copied in: Paste follows the clipboard.
        SendMessageA(Win_FrameWindow(), WM_ACTIVATEAPP, TRUE, 0);
        const int32_t undos = DocUndo()->CountUndo();
        driver().Key('V', ui::kCtrl);
        driver().OnIdle([&, undos] {
            const Pt3D at(0, 0, 0);
            ClickOn(at, "paste point");
            driver().OnIdle([&, undos, at] {
                const auto pictures = Live<PictClass>();
                ASSERT_EQ(pictures.size(), 1u);
                PictClass* p = pictures[0];
                EXPECT_EQ(p->Width(), 64);
                EXPECT_EQ(p->Height(), 32);
                ASSERT_EQ(p->GetNumPts(), 4);
                EXPECT_LT((p->Pts[0] - at).Length(), 1e-6) << "corner 0 at the click";
                EXPECT_EQ(DocUndo()->CountUndo(), undos + 1);
                EXPECT_NE(DocUndo()->UndoMenuText().find(gIString->GetString(902)),
                          std::string::npos);
                EXPECT_TRUE(Select_IsSelected(p));
                const plat::Image shown = ui::SnapshotClient(window_);
                const POINT c0 = PixelOf(p->Pts[0]);
                const POINT c1 = PixelOf(p->Pts[1]);
                EXPECT_NEAR(c1.x - c0.x, 64, 1) << "shown at its pixel size";
                EXPECT_NEAR(c0.y - c1.y, 32, 1) << "above the click";
                EXPECT_TRUE(road::Near(shown.Pixel(c0.x + 16, c0.y - 16), kRed, 12))
                    << std::hex << shown.Pixel(c0.x + 16, c0.y - 16);
                EXPECT_TRUE(road::Near(shown.Pixel(c0.x + 48, c0.y - 16), kBlue, 12))
                    << std::hex << shown.Pixel(c0.x + 48, c0.y - 16);
                // The pasted picture and the axes about the click.
                CompareWithGrab("ZD_PICTURE_REAL_GRAB", "picture_road.png", 850, 440, 250, 180);
                // The Wireframe cell: the picture is drawn as its bitmap on the 2D device.
                int16_t sx = 0, sy = 0;
                gViewPalette->GetItemPos(kViewItemWireframe, &sx, &sy);
                HWND views = Win_GetAppWindow(gViewPalette->WindowId);
                const POINT wire = Screen(views, sx + 15, sy + 12);
                Note("Wireframe cell", wire);
                ClickAt(views, wire.x, wire.y);
                driver().OnIdle([&, c0] {
                    const plat::Image lines = ui::SnapshotClient(window_);
                    EXPECT_TRUE(road::Near(lines.Pixel(c0.x + 16, c0.y - 16), kRed, 12))
                        << std::hex << lines.Pixel(c0.x + 16, c0.y - 16);
                    EXPECT_TRUE(road::Near(lines.Pixel(c0.x + 48, c0.y - 16), kBlue, 12))
                        << std::hex << lines.Pixel(c0.x + 48, c0.y - 16);
                    driver().Key('Z', ui::kCtrl);
                    driver().OnIdle([&] {
                        EXPECT_TRUE(Live<PictClass>().empty()) << "undo takes the picture away";
                        QuitWithoutSaving();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// A red picture 64 x 32 pixels standing 2 x 1 inches in the model, scaled with it, and the page
// set-up's sheet (8.5 x 11 inches, origin at the model's origin) at the scale given.
void AddRedPictureOnTheSheet(double scale) {
    PictRaster red;
    red.width = 64;
    red.height = 32;
    red.rgba.resize(red.Bytes());
    for (size_t i = 0; i < red.rgba.size(); i += 4) {
        red.rgba[i] = 0xDC;
        red.rgba[i + 1] = red.rgba[i + 2] = 0x1E;
        red.rgba[i + 3] = 0xFF;
    }
    auto* picture = new PictClass(std::move(red), uint8_t{1});
    const Pt3D corners[4] = {Pt3D(1, 1, 0), Pt3D(3, 2, 0), Pt3D(1, 2, 0), Pt3D(3, 1, 0)};
    picture->AssignPts(corners, 4);
    picture->UpdateExtents(1);
    ASSERT_TRUE(picture->ModelScaled());
    DocEntities()->Add(picture);
    ASSERT_NE(gCurrentPageSetup, nullptr);
    gCurrentPageSetup->origin = Pt3D(0, 0, 0);
    gCurrentPageSetup->SetScale(scale);
    gCurrentPageSetup->SetSheetWidth(8.5);
    gCurrentPageSetup->SetSheetHeight(11);
}

// The printed file passes qpdf's check, and poppler's picture of its first page at 100 dots per
// inch shows a red box of the size given (pixels), filled with the image and not a frame, at its
// place: the sheet's top left corner at the page's, the picture's corner (1, 1) inch from the
// sheet's bottom left corner at the scale.
void ExpectRedBoxOnThePage(const std::string& pdf, const std::string& page, double scale) {
    const int width = static_cast<int>(std::lround(200 * scale));
    const int height = static_cast<int>(std::lround(100 * scale));
    const int corner = static_cast<int>(std::lround(100 * scale));
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("pdftoppm -png -r 100 -singlefile -f 1 -l 1 '" + pdf + "' '" + page +
                           "'").c_str()),
              0);
    const plat::Image shown = plat::Image::Load(page + ".png");
    ASSERT_FALSE(shown.IsNull());
    int left = shown.Width(), top = shown.Height(), right = -1, bottom = -1, inside = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if (road::Near(shown.Pixel(x, y), kRed, 24)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ++inside;
            }
    ASSERT_GE(right, 0) << "no red on the page";
    EXPECT_NEAR(right - left + 1, width, 2);
    EXPECT_NEAR(bottom - top + 1, height, 2);
    EXPECT_NEAR(left, corner, 3) << "the picture's left edge";
    EXPECT_NEAR(bottom + 1, 1100 - corner, 3) << "the picture's lower edge, the sheet 11 inches tall";
    EXPECT_GE(inside, (width - 2) * (height - 2)) << "the box is filled with the image";
}

bool PdfPeersThere() {
    return std::system("command -v qpdf >/dev/null && command -v pdftoppm >/dev/null") == 0;
}

// File > Print on the program's PDF printer of a red picture 2 x 1 inches scaled with the model,
// at 1:1 and at 1:2 (the page set-up's scale): poppler's picture of the page at 100 dots per
// inch shows the red box 200 x 100 and 100 x 50 pixels at its place, the image and not a frame.
TEST_F(PictureRoad, APictureScaledWithTheModelPrintsAtThePrintScale) {
    if (!PdfPeersThere())
        GTEST_SKIP() << "qpdf and pdftoppm (poppler-utils) check the printed file";
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        InstallLanguage();
        const std::string name = scale == 1.0 ? "full" : "half";
        const std::string pdf = dir.file("picture_" + name + ".pdf");
        WhenStarted([&] {
            AddRedPictureOnTheSheet(scale);
            plat::DialogAnswer print;
            print.kind = plat::DialogKind::PrintSetup;
            print.print.outputFile = pdf;
            session.dialogs().Script(print);
            driver().Menu(129 * 256 + 19);
            driver().OnIdle([&] {
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
        EXPECT_EQ(Run(), 0);
        ExpectRedBoxOnThePage(pdf, dir.file("page_" + name), scale);
    }
}

// The document of tests/app/real_picture_print_road.sh: the red picture on a sheet at 1:2.
TEST_F(PictureRoad, REAL_WritesThePrintDocument) {
    const char* out = std::getenv("ZD_PICTURE_PRINT_DOC_OUT");
    ASSERT_NE(out, nullptr);
    InstallLanguage();
    WhenStarted([&] {
        AddRedPictureOnTheSheet(0.5);
        EXPECT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        driver().OnIdle([&] {
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The real program's File > Print of that document through the print dialog: the picture 2 x 1
// inches prints 1 x 0.5 inches, at its place on the sheet.
TEST_F(PictureRoad, REAL_TheRealPrintShowsThePictureAtThePrintScale) {
    const char* pdf = std::getenv("ZD_PICTURE_PRINT_PDF");
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(PdfPeersThere()) << "qpdf and pdftoppm (poppler-utils) check the printed file";
    ExpectRedBoxOnThePage(pdf, dir.file("real_page"), 0.5);
}

}  // namespace
}  // namespace zdtest
