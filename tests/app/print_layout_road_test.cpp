// File > Print Layout in the running program on the headless host: on an injected printer,
// two pages across typed in the dialog and OK: the window's sheet spans them and shows both, the
// document counts as changed, and File > Print writes a PDF of two pages that qpdf accepts. And
// the road of the real check under Xvfb (tests/app/real_print_layout_road.sh) on the program's
// PDF printer, its dialog's preview and its window compared with the real program's grabs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "common/ui/program_road.h"
#include "dialogs/sheets/draw_size_dlg.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "files/pdf_test_support.h"
#include "input/message_line.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using namespace w32;
using plat::DialogKind;
using Dlg = qenDrawSizeDlgC;

// 600 dpi, a printable page of 8 x 10.5 in.
class InjectedPrinter : public PrinterPageSource {
public:
    bool Query(PrinterPageInfo* out) const override {
        const double margins[4] = {0.25, 0.25, 0.25, 0.25};
        *out = PrinterPage_FromInches(8, 10.5, margins, 600);
        return true;
    }
};

Dlg* LayoutDialog() {
    qenDialog* dialog = nullptr;
    if (HWND top = Dlg_ModalTop())
        Win_GetWindowObject(top, &dialog);
    return dynamic_cast<Dlg*>(dialog);
}

void Pick(qenDialog* dlg, int32_t id, int16_t item) {
    auto* list = dynamic_cast<qenDropDownControl*>(dlg->FindControl(id));
    ASSERT_NE(list, nullptr);
    list->SetSelection(item);
    qenEventDropDown e(kEvSelChange, list);
    qenDialog::DispatchEvent(dlg, id, &e);
}

void Type(qenDialog* dlg, int32_t id, const char* text) {
    qenControl* field = dlg->FindControl(id);
    ASSERT_NE(field, nullptr);
    field->SetText(text);
    field->ClearChanged();
    qenEventEdit e(kEvTextChange, field);
    qenDialog::DispatchEvent(dlg, id, &e);
}

void Check(qenDialog* dlg, int32_t id) {
    auto* box = dynamic_cast<qenCheckBtnControl*>(dlg->FindControl(id));
    ASSERT_NE(box, nullptr);
    box->SetCheck(1);
    qenEventCheckBtn e(kEvCheckClicked, box);
    qenDialog::DispatchEvent(dlg, id, &e);
}

void Click(ui::Driver& driver, qenDialog* dlg, int32_t id) {
    HWND c = dlg->FindControl(id)->GetSysObj();
    RECT r{};
    GetClientRect(c, &r);
    driver.Click(c, r.right / 2, r.bottom / 2);
}

int PdfPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), page),
                                          std::sregex_iterator()));
}

class PrintLayoutRoad : public OpenedDocumentRoad {
protected:
    // The drawing sizes and scales where the program finds them, as the real program does.
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/DrawSize.ini",
                                   Tree("Environ/DrawSize.ini"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(PrintLayoutRoad, TwoPagesAcrossReachTheWindowAndThePrintedPdf) {
    const std::string document = RoadDocument("ZD_PRINT_LAYOUT_NO_DOC");
    const std::string pdf = dir.file("two_pages.pdf");
    InjectedPrinter printer;
    const PrinterPageSource* before = nullptr;
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        before = PrinterInfo_InstallSource(&printer);
        ASSERT_TRUE(PrinterInfo_Update());
        SetDocumentModified(false);
        driver().Menu(Cmd(129, 17));
        driver().OnIdle([&] {
            Dlg* dlg = LayoutDialog();
            ASSERT_NE(dlg, nullptr) << "File > Print Layout opens the Print Layout dialog";
            Pick(dlg, Dlg::kModeList, 2);
            Type(dlg, Dlg::kAcrossField, "2");
            Check(dlg, Dlg::kShowPages);
            Click(driver(), dlg, kIdOk);
            driver().OnIdle([&] {
                EXPECT_EQ(LayoutDialog(), nullptr) << "OK closed it";
                ASSERT_NE(gCurrentPageSetup, nullptr);
                EXPECT_EQ(gCurrentPageSetup->layoutMode, 2);
                EXPECT_NEAR(gCurrentPageSetup->sheetWidth, -16.0, 1e-9) << "2 pages across";
                EXPECT_NEAR(gCurrentPageSetup->sheetHeight, -10.5, 1e-9);
                EXPECT_TRUE(IsDocumentModified());
                // The sheet holds the block (x -2 to 2, y -1 to 1), which the first page at the
                // origin left partly off: the dialog centred that page on it (its corner at
                // -4), and the second page across keeps it on the sheet.
                const Pt3D o = gCurrentPageSetup->origin;
                EXPECT_NEAR(o.x, -4.0, 1e-6);
                EXPECT_LT(o.y, -1.0);
                // The window, showing the sheet, draws the page outline between the two
                // pages: a grey column 8 in right of the sheet's corner over its height.
                gMainView->SetViewWindow(o.x - 1, o.y - 1, gMainView->viewMin.z, o.x + 17,
                                         o.y + 11.5, gMainView->viewMax.z);
                ViewClass::HandleViewCommand(nullptr, 1000);
                PumpAllPending();
                const plat::Image frame = FramePicture("print_layout_two_pages.png");
                int grey = 0;
                for (double y = 1.5; y < 9.5; y += 0.25) {
                    POINT p = PixelOf(Pt3D(o.x + 8, o.y + y, 0));
                    ClientToScreen(ModelWindow(), &p);
                    RECT outer{};
                    GetWindowRect(Win_FrameWindow(), &outer);
                    p.x -= outer.left;
                    p.y -= outer.top;
                    for (int dx = -1; dx <= 1; ++dx)
                        if (Near(frame.Pixel(p.x + dx, p.y), 0xFFC8C8C8u, 16)) {
                            ++grey;
                            break;
                        }
                }
                EXPECT_GT(grey, 28) << "the middle page line";
                plat::DialogAnswer print;
                print.kind = DialogKind::PrintSetup;
                print.print.outputFile = pdf;
                session.dialogs().Script(print);
                driver().Menu(Cmd(129, 19));
                driver().OnIdle([&] {
                    PrinterInfo_InstallSource(before);
                    SetDocumentModified(false);
                    driver().Key(VK_ESCAPE).Quit();
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(PdfPages(pdf), 2);
    if (!pdftest::HaveTool("qpdf")) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "qpdf (the PDF peer) is missing in CI";
        GTEST_SKIP() << "qpdf checks the printed file";
    }
    const pdftest::ToolRun check = pdftest::RunTool("qpdf --check '" + pdf + "'");
    EXPECT_EQ(check.status, 0) << check.output;
}

// The road of the real check: the block document, File > Print Layout by the keyboard (Alt+F,
// L) on the program's PDF printer, the scale typed as 0.01 (a sheet of some 800 by 1100 in of
// the model, large in the window's first view), the pages shown in the window, OK.
// With ZD_PRINT_LAYOUT_REAL_DIALOG and ZD_PRINT_LAYOUT_REAL_GRAB (the dialog's grab and the
// screen's) the preview and the window are compared with the real program's.
TEST_F(PrintLayoutRoad, TheRealRoadsPreviewAndWindow) {
    const std::string document = RoadDocument("ZD_PRINT_LAYOUT_REAL_DOC");
    const char* dialogGrab = std::getenv("ZD_PRINT_LAYOUT_REAL_DIALOG");
    const char* grab = std::getenv("ZD_PRINT_LAYOUT_REAL_GRAB");
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        driver().Key('F', ui::kAlt).Key('L');
        driver().OnIdle([&] {
            Dlg* dlg = LayoutDialog();
            ASSERT_NE(dlg, nullptr) << "Alt+F, L opens the Print Layout dialog";
            Type(dlg, Dlg::kScaleField, "0.01");
            Check(dlg, Dlg::kShowPages);
            UpdateWindow(dlg->GetSysObj());
            PumpAllPending();
            // The whole window, as the real road grabs it: the preview lies at the client
            // area's offset in it.
            const plat::Image picture = ui::Snapshot(dlg->GetSysObj());
            SavePicture(picture, "print_layout_dialog_road.png");
            RECT outer{};
            GetWindowRect(dlg->GetSysObj(), &outer);
            POINT client{0, 0};
            ClientToScreen(dlg->GetSysObj(), &client);
            const int dx = client.x - outer.left, dy = client.y - outer.top;
            std::printf("road: the dialog's client area at %d %d of its window\n", dx, dy);
            EXPECT_NEAR(gCurrentPageSetup->GetScale(), 0.01, 1e-12);
            if (dialogGrab)
                road::ExpectLikeGrab(picture, dialogGrab, Dlg::kPreviewLeft + dx,
                                     Dlg::kPreviewTop + dy, Dlg::kPreviewRight - Dlg::kPreviewLeft,
                                     Dlg::kPreviewBottom - Dlg::kPreviewTop, 24, 150,
                                     "the preview");
            Click(driver(), dlg, kIdOk);
            HWND line = Win_GetAppWindow(gMsgLineWindow);
            RECT r{};
            GetClientRect(line, &r);
            Note("the resting point", Screen(line, r.right - 40, r.bottom / 2));
            driver().Move(line, r.right - 40, r.bottom / 2);
            driver().OnIdle([&] {
                EXPECT_EQ(LayoutDialog(), nullptr);
                EXPECT_TRUE(gCurrentPageSetup->ShowPages());
                const plat::Image frame = FramePicture("print_layout_real_road.png");
                if (grab)
                    CompareWithRealGrab(frame, grab);
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
