// File > Export as PDF in the running program on the headless host: a line on layer 1 and a
// circle on layer 2; File > Export, "*.PDF", Options: a second page, layer 1 alone on the first
// page and layer 2 alone on the second (clicks on the layer rows), A4 for both, OK; OK and the
// save dialog: a two-page PDF that the peers accept, each page drawing its own layer.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "dialogs/exchange/mesh_params_dlg.h"
#include "dialogs/exchange/pdf_options_dlg.h"
#include "files/doc_save.h"
#include "document/layer_class.h"
#include "files/filters/pdf_filter.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "platform/w32/controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_control.h"
#include "toolkit/tree_control.h"
#include "toolkit/tree_model.h"
#include "../files/pdf_test_support.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

template <typename T>
T* ModalAs() {
    qenDialog* dialog = nullptr;
    if (HWND top = Dlg_ModalTop())
        Win_GetWindowObject(top, &dialog);
    return dynamic_cast<T*>(dialog);
}

void AddLineAndCircle() {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    line->Header.layer = 1;
    line->Header.lineStyle.weight = -0.03f;
    DocEntities()->Add(line);
    auto* circle = new CircleClass(Pt3D(2, 2, 0), 1.0);
    circle->Header.layer = 2;
    circle->Header.lineStyle.weight = -0.03f;
    DocEntities()->Add(circle);
}

// Both pages of the road's PDF on A3: page 1 the line alone, page 2 the circle alone.
void ExpectEachPageDrawsItsLayer(const std::string& pdf) {
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_TRUE(pdftest::CheckXref(bytes).faults.empty());
    if (pdftest::HaveTool("qpdf")) {
        EXPECT_EQ(pdftest::RunTool("qpdf --check '" + pdf + "'").status, 0);
        EXPECT_NE(pdftest::RunTool("qpdf --show-npages '" + pdf + "'").output.find('2'), std::string::npos);
        EXPECT_EQ(pdftest::RunTool("qpdf --list-attachments '" + pdf + "'").output.find("Untitled"),
                  std::string::npos);
    }
    if (!pdftest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    TempDir dir;
    // A3 portrait. Page 1 draws the line alone, a drawing without height: it spans the width
    // and sits in the middle. Page 2 draws the circle alone: it spans the width and is centred
    // upwards.
    const double mm = 72.0 / 25.4, pw = 297 * mm, ph = 420 * mm, stroke = 0.03 * 72;
    const double circleBottom = (ph - pw) / 2;
    struct Probe {
        const char* what;
        double x, y;
        bool onPage1, onPage2;
    };
    const Probe probes[] = {
        {"the line's middle", pw / 2, ph / 2, true, false},
        {"the circle's bottom", pw / 2, circleBottom, false, true},
        {"the circle's top", pw / 2, circleBottom + pw - stroke, false, true},
    };
    for (int page = 1; page <= 2; ++page) {
        pdftest::Raster r;
        ASSERT_TRUE(pdftest::RenderPage(pdf, dir.file("p" + std::to_string(page)), false, r, page));
        // A3 exactly: a named paper size does not grow by the lines' width.
        EXPECT_NEAR(r.width, pw, 1.0);
        EXPECT_NEAR(r.height, ph, 1.0);
        for (const Probe& p : probes) {
            int v = 255;
            for (int dx = -3; dx <= 3; ++dx)
                for (int dy = -3; dy <= 3; ++dy)
                    v = std::min(v, r.At(p.x + dx, p.y + dy));
            EXPECT_EQ(v < 128, page == 1 ? p.onPage1 : p.onPage2) << p.what << ", page " << page;
        }
    }
}

class PdfRoad : public ProgramRoadTest {
protected:
    PdfRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}

    void ClickControl(qenDialog* dlg, int32_t id) {
        HWND w = dlg->FindControl(id)->GetSysObj();
        driver().Move(w, 6, 6).Click(w, 6, 6);
    }
    // A click on the check box of a layer's row of the tree toggles it.
    void ClickLayerRow(qenPDFOptionsDlgC* dlg, uint16_t layer) {
        TreeRect row;
        ASSERT_TRUE(dlg->Tree()->GetItemRect(dlg->LayerItem(layer), &row)) << layer;
        HWND w = dlg->Tree()->GetSysObj();
        const int y = (row.top + row.bottom) / 2;
        driver().Move(w, row.left + 11, y).Click(w, row.left + 11, y);
    }
    // The drop-down's entry of the text chosen, as the native list reports it.
    static void Choose(qenDialog* dlg, int32_t id, const std::string& text) {
        auto* list = dynamic_cast<qenDropDownControl*>(dlg->FindControl(id));
        ASSERT_NE(list, nullptr) << id;
        int16_t count = 0;
        list->GetItemCount(&count);
        for (int16_t i = 0; i < count; ++i) {
            std::string item;
            list->GetItemText(i, &item);
            if (item == text) {
                SendMessageA(list->GetSysObj(), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                SendMessageA(dlg->GetSysObj(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list->GetSysObj()));
                return;
            }
        }
        FAIL() << "no entry " << text << " in " << id;
    }
    // Layer 1 alone on the first page, layer 2 alone on a second one, both on A4. Each step
    // queues the next behind its own input.
    void LayOutThePages() {
        auto* dlg = ModalAs<qenPDFOptionsDlgC>();
        ASSERT_NE(dlg, nullptr) << "the options button opens the PDF options";
        ClickControl(dlg, qenPDFOptionsDlgC::kAddPage);
        driver().OnIdle([this, dlg] {
            ASSERT_EQ(dlg->SelectedPage(), 1);
            ClickControl(dlg, qenPDFOptionsDlgC::kNoLayers);
            driver().OnIdle([this, dlg] {
                ClickLayerRow(dlg, 2);
                driver().OnIdle([this, dlg] {
                    ClickPageRow(dlg, 0);
                    driver().OnIdle([this, dlg] { FirstPage(dlg); });
                });
            });
        });
    }
    void FirstPage(qenPDFOptionsDlgC* dlg) {
        ASSERT_EQ(dlg->SelectedPage(), 0);
        ClickControl(dlg, qenPDFOptionsDlgC::kNoLayers);
        driver().OnIdle([this, dlg] {
            ClickLayerRow(dlg, 1);
            driver().OnIdle([this, dlg] {
                ClickControl(dlg, qenPDFOptionsDlgC::kStandardRadio);
                // The size list dropped, one entry down (A3), Return.
                ClickControl(dlg, qenPDFOptionsDlgC::kSizeList);
                driver().Key(VK_DOWN).Key(VK_RETURN);
                driver().OnIdle([this, dlg] {
                    ClickControl(dlg, qenPDFOptionsDlgC::kApplyToAll);
                    driver().OnIdle([this, dlg] { CheckAndConfirm(dlg); });
                });
            });
        });
    }
    void CheckAndConfirm(qenPDFOptionsDlgC* dlg) {
        ASSERT_EQ(dlg->GetPageLayers().size(), 2u);
        EXPECT_EQ(dlg->GetPageLayers()[0], PdfPageLayers({1}));
        EXPECT_EQ(dlg->GetPageLayers()[1], PdfPageLayers({2}));
        const double k = PdfUnitFactor(kPdfUnitMillimetres, dlg->GetUnit());
        for (const PdfPageFormat& f : dlg->GetPageFormats()) {
            EXPECT_EQ(f.fitToDrawing, 0);
            EXPECT_EQ(f.standardSizeIndex, 1);
            EXPECT_NEAR(f.width, 297 * k, 1e-9);
            EXPECT_NEAR(f.height, 420 * k, 1e-9);
        }
        WriteLayout(dlg);
        const plat::Image picture = ui::Snapshot(dlg->GetSysObj());
        road::SavePicture(picture, "ZD_ROAD_PICTURES", "pdf_options_dialog.png");
        if (const char* real = std::getenv("ZD_PDF_OPTIONS_REAL_PICTURE"))
            road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                 picture.Width() * picture.Height() / 50);
        ClickControl(dlg, kIdOk);
        driver().OnIdle([this] {
            auto* exportDlg = ModalAs<qenImportExportDlgC>();
            ASSERT_NE(exportDlg, nullptr) << "back in the Export dialog";
            session.dialogs().ScriptSave(pdf_);
            ClickControl(exportDlg, kIdOk);
            driver().OnIdle([this] {
                EXPECT_EQ(Dlg_ModalTop(), nullptr);
                EXPECT_TRUE(IsDocumentModified()) << "the export keeps the modified flag";
                QuitWithoutSaving();
            });
        });
    }
    // Where the real road clicks: client offsets of the controls and rows, as shell variables.
    static std::string Place(const char* name, HWND dialog, HWND control, int x, int y) {
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        POINT at{x, y};
        ClientToScreen(control, &at);
        return std::string(name) + "_X=" + std::to_string(at.x - origin.x) + " " + name +
               "_Y=" + std::to_string(at.y - origin.y) + "\n";
    }
    static std::string ClientSize(const char* name, HWND dialog) {
        RECT r{};
        GetClientRect(dialog, &r);
        return std::string(name) + "_W=" + std::to_string(r.right) + " " + name + "_H=" +
               std::to_string(r.bottom) + "\n";
    }
    void WriteExportLayout(qenImportExportDlgC* dlg) {
        const auto at = [dlg](const char* name, int32_t id) {
            return Place(name, dlg->GetSysObj(), dlg->FindControl(id)->GetSysObj(), 6, 6);
        };
        layout_ = ClientSize("EXPORT", dlg->GetSysObj()) + at("ATTACH", qenPDFFilterC::kAttachSourceBox) +
                  at("OPEN", qenPDFFilterC::kOpenResultBox) + at("OPTIONS", qenPDFFilterC::kOptionsButton) +
                  at("EXPORT_OK", kIdOk);
    }
    void WriteLayout(qenPDFOptionsDlgC* dlg) {
        const char* out = std::getenv("ZD_PDF_LAYOUT_OUT");
        if (!out)
            return;
        HWND d = dlg->GetSysObj();
        const auto at = [&](const char* name, int32_t id) {
            return Place(name, d, dlg->FindControl(id)->GetSysObj(), 6, 6);
        };
        std::string text = layout_ + ClientSize("PDF", d) + at("ADD_PAGE", qenPDFOptionsDlgC::kAddPage) +
                           at("NO_LAYERS", qenPDFOptionsDlgC::kNoLayers) +
                           at("STANDARD", qenPDFOptionsDlgC::kStandardRadio) +
                           at("SIZES", qenPDFOptionsDlgC::kSizeList) +
                           at("APPLY", qenPDFOptionsDlgC::kApplyToAll) + at("PDF_OK", kIdOk);
        for (const uint16_t layer : {1, 2}) {
            TreeRect row;
            dlg->Tree()->GetItemRect(dlg->LayerItem(layer), &row);
            text += Place(layer == 1 ? "LAYER1" : "LAYER2", d, dlg->Tree()->GetSysObj(), row.left + 11,
                          (row.top + row.bottom) / 2);
        }
        HWND list = dlg->FindControl(qenPDFOptionsDlgC::kPageList)->GetSysObj();
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        text += Place("PAGE0", d, list, 10, (r.top + r.bottom) / 2);
        WriteFileBytes(out, text);
    }
    // Runs `then` once the file is there and the program is back out of every dialog.
    void WhenWritten(const std::string& path, std::function<void()> then, int tries = 200) {
        driver().Advance(50).OnIdle([this, path, then, tries] {
            if ((std::filesystem::exists(path) && !Dlg_ModalTop()) || tries <= 0)
                then();
            else
                WhenWritten(path, then, tries - 1);
        });
    }
    std::string layout_;
    std::string pdf_;
    void ClickPageRow(qenPDFOptionsDlgC* dlg, int index) {
        HWND list = dlg->FindControl(qenPDFOptionsDlgC::kPageList)->GetSysObj();
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        const int y = (r.top + r.bottom) / 2;
        driver().Move(list, 10, y).Click(list, 10, y);
    }
};

TEST_F(PdfRoad, TwoPagesEachDrawingItsLayer) {
    InstallLanguage();
    PdfOptions_SetPageSizesPath(SourceDir() + "/data/Environ/PageSizes.ini");
    const std::string pdf = dir.file("two_layers.pdf");
    pdf_ = pdf;
    WhenStarted([&] {
        AddLineAndCircle();
        SetDocumentModified(true);  // drawn as a user draws: the quit asks about it
        driver().Menu(Cmd(129, 10));
        // "*.TV", "*.DS", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT",
        // "*.X_T, *.X_B", "*.EPS", "*.CGM", then "*.PDF".
        driver().Key(VK_TAB);
        for (int i = 0; i < 11; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            auto* exportDlg = ModalAs<qenImportExportDlgC>();
            ASSERT_NE(exportDlg, nullptr);
            ASSERT_NE(exportDlg->CurrentFilter(), nullptr);
            ASSERT_EQ(exportDlg->CurrentFilter()->Description(), "*.PDF");
            auto* filter = dynamic_cast<qenPDFFilterC*>(exportDlg->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            // The document itself is not attached and the viewer not started here.
            EXPECT_TRUE(filter->GetAttachSource());
            EXPECT_TRUE(filter->GetOpenResult());
            WriteExportLayout(exportDlg);
            ClickControl(exportDlg, qenPDFFilterC::kAttachSourceBox);
            ClickControl(exportDlg, qenPDFFilterC::kOpenResultBox);
            ClickControl(exportDlg, qenPDFFilterC::kOptionsButton);
            driver().OnIdle([this] { LayOutThePages(); });
        });
    });
    EXPECT_EQ(Run(), 0);
    ExpectEachPageDrawsItsLayer(pdf);
}

// The attached bytes are a file of that format holding the block.
bool HoldsSatBlock(const std::string& b) {
    return b.find("body") != std::string::npos;
}
bool HoldsStlBlock(const std::string& b) {
    if (b.rfind("solid", 0) == 0 && b.find("facet normal") != std::string::npos)
        return true;  // text
    if (b.size() < 84)
        return false;
    uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = count * 256 + static_cast<unsigned char>(b[80 + i]);
    return count >= 12 && b.size() == 84 + 50 * size_t(count);  // binary, the block's 12 or more
}

struct AttachCase {
    const char* label;
    const char* format;
    const char* name;
    bool (*holdsTheBlock)(const std::string&);
};

class PdfAttachRoad : public PdfRoad, public ::testing::WithParamInterface<AttachCase> {};

// File > Export, "*.PDF", Options, the attachment made by an export: in the Import/Export
// dialog that opens, a format chosen in its list and OK; the options list the attachment as
// the document's name with that format's extension, and the PDF carries it under that name
// with that format's bytes (read back by qpdf).
TEST_P(PdfAttachRoad, AnExportedAttachmentIsNamedAfterTheDocumentWithTheChosenFormat) {
    const AttachCase c = GetParam();
    InstallLanguage();
    PdfOptions_SetPageSizesPath(SourceDir() + "/data/Environ/PageSizes.ini");
    ASSERT_TRUE(pdftest::HaveTool("qpdf")) << "qpdf reads the attachments back";
    const std::string pdf = dir.file(std::string("attached_") + c.label + ".pdf");
    std::vector<std::string> listed;
    WhenStarted([&] {
        AddLineAndCircle();
        auto* solid = new SolidClass();
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        ASSERT_TRUE(FILE_SaveDocumentAs(dir.file("two_layers.zd"), 1, 2));
        SetDocumentModified(true);  // the quit asks, and is told not to save
        driver().Menu(Cmd(129, 10));
        driver().Key(VK_TAB);
        for (int i = 0; i < 11; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            auto* exportDlg = ModalAs<qenImportExportDlgC>();
            ASSERT_NE(exportDlg, nullptr);
            ASSERT_EQ(exportDlg->CurrentFilter()->Description(), "*.PDF");
            // The document itself not attached, the viewer not started (the boxes keep
            // what the last export left).
            auto* filter = dynamic_cast<qenPDFFilterC*>(exportDlg->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            WriteExportLayout(exportDlg);
            if (filter->GetAttachSource())
                ClickControl(exportDlg, qenPDFFilterC::kAttachSourceBox);
            if (filter->GetOpenResult())
                ClickControl(exportDlg, qenPDFFilterC::kOpenResultBox);
            ClickControl(exportDlg, qenPDFFilterC::kOptionsButton);
            driver().OnIdle([&] {
                auto* options = ModalAs<qenPDFOptionsDlgC>();
                ASSERT_NE(options, nullptr);
                HWND o = options->GetSysObj();
                layout_ += ClientSize("PDF", o) +
                           Place("ADD_EXPORT", o, options->FindControl(qenPDFOptionsDlgC::kAddExport)->GetSysObj(), 6, 6) +
                           Place("PDF_OK", o, options->FindControl(kIdOk)->GetSysObj(), 6, 6);
                ClickControl(options, qenPDFOptionsDlgC::kAddExport);
                driver().OnIdle([&, options] {
                    auto* attach = ModalAs<qenImportExportDlgC>();
                    ASSERT_NE(attach, nullptr) << "the attach export's Import/Export dialog";
                    // A click on the format's row of the list.
                    HWND list = attach->FindControl(qenImportExportDlgC::kFormatList)->GetSysObj();
                    const LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(c.format));
                    ASSERT_GE(row, 0) << "no row " << c.format;
                    // Scrolled into view, as a user scrolls to a row below the list's end.
                    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
                    RECT r{};
                    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
                    const int y = (r.top + r.bottom) / 2;
                    HWND a = attach->GetSysObj();
                    layout_ += ClientSize("ATTACH_DLG", a) + Place("FORMAT_ROW", a, list, 10, y) +
                               "FORMAT_ROW_INDEX=" + std::to_string(row) + "\n" +
                               Place("ATTACH_OK", a, attach->FindControl(kIdOk)->GetSysObj(), 6, 6);
                    driver().Move(list, 10, y).Click(list, 10, y);
                    ClickControl(attach, kIdOk);
                    driver().OnIdle([&, options] {
                        ASSERT_EQ(ModalAs<qenPDFOptionsDlgC>(), options) << "back in the options";
                        for (const PdfAttachment& a : options->GetAttachments())
                            listed.push_back(a.name);
                        ClickControl(options, kIdOk);
                        driver().OnIdle([&] {
                            auto* back = ModalAs<qenImportExportDlgC>();
                            ASSERT_NE(back, nullptr);
                            session.dialogs().ScriptSave(pdf);
                            ClickControl(back, kIdOk);
                            // The STL export asks for its facets' fineness: as given.
                            // The quit waits until the PDF is written (the export pumps
                            // input while it runs; an Escape then would stop it).
                            driver().OnIdle([&] {
                                if (auto* mesh = ModalAs<qenMeshParamsDlgC>())
                                    ClickControl(mesh, kIdOk);
                                WhenWritten(pdf, [this] { QuitWithoutSaving(); });
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    // The real road's document and where it clicks.
    if (const char* out = std::getenv("ZD_PDF_ATTACH_OUT")) {
        std::filesystem::copy_file(dir.file("two_layers.zd"), std::string(out) + "/two_layers.zd",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteFileBytes(std::string(out) + "/attach_layout.sh", layout_);
    }
    EXPECT_EQ(listed, std::vector<std::string>{c.name});
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pdftest::RunTool("qpdf --check '" + pdf + "'").status, 0);
    const pdftest::ToolRun list = pdftest::RunTool("qpdf --list-attachments '" + pdf + "'");
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.output.find(std::string(c.name) + " ->"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("two_layers.zd"), std::string::npos) << list.output;
    const pdftest::ToolRun shown =
        pdftest::RunTool("qpdf --show-attachment=" + std::string(c.name) + " '" + pdf + "'");
    EXPECT_EQ(shown.status, 0) << shown.output.substr(0, 200);
    EXPECT_TRUE(c.holdsTheBlock(shown.output)) << shown.output.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PdfAttachRoad,
    ::testing::Values(AttachCase{"Stl", "*.STL", "two_layers.stl", HoldsStlBlock},
                      AttachCase{"Sat", "*.SAT", "two_layers.sat", HoldsSatBlock}),
    [](const ::testing::TestParamInfo<AttachCase>& info) { return info.param.label; });

// What the real road wrote: the same two pages.
TEST_F(PdfRoad, REAL_TheRealRunsPdfDrawsEachLayerOnItsPage) {
    const char* pdf = std::getenv("ZD_PDF_REAL_FILE");
    if (!pdf)
        GTEST_SKIP() << "ZD_PDF_REAL_FILE names the real run's PDF";
    if (pdftest::HaveTool("qpdf")) {
        EXPECT_EQ(pdftest::RunTool(std::string("qpdf --check '") + pdf + "'").status, 0);
    }
    ExpectEachPageDrawsItsLayer(pdf);
}

// The document of the real road: the line on layer 1 and the circle on layer 2.
TEST_F(PdfRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_PDF_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_PDF_DOC_OUT names the document to write";
    InstallLanguage();
    WhenStarted([&] {
        AddLineAndCircle();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
