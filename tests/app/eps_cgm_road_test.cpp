// File > Export "*.EPS" and "*.CGM" in the running program on the headless host: a line, a
// circle and a red square in a top view; the EPS file renders in Ghostscript with each shape
// where the window shows it (relative to the page's corner) and the window is drawn again; the
// CGM file walks cleanly and holds a LINE, a CIRCLE and a POLYGON.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cgm_reader.h"
#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/doc_save.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "drafting/poly_class.h"
#include "drafting/poly_outline.h"
#include "toolkit/dialog_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class EpsCgmRoad : public ProgramRoadTest {
protected:
    EpsCgmRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static void AddShapes() {
        DocEntities()->Add(new LineClass(Pt3D(-4, -4, 0), Pt3D(4, 4, 0)));
        DocEntities()->Add(new CircleClass(Pt3D(2.5, -2.5, 0), 1.0, Pt3D(0, 0, 1)));
        const Pt3D square[5] = {Pt3D(-4, 2, 0), Pt3D(-2, 2, 0), Pt3D(-2, 4, 0), Pt3D(-4, 4, 0),
                                Pt3D(-4, 2, 0)};
        auto* poly = new PolyClass(square, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        poly->SetSubType(kPolyPoints);
        poly->FillPattern = 1;
        poly->FillColor = RGB8(255, 0, 0);
        DocEntities()->Add(poly);
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->next)
            e->entity->Tessellate(1, 0, 0);
        SetExtentsStale(1);
    }
    // File > Export, the filter at a row of the list by format, the scripted save.
    void ExportThrough(int downs, const char* description, const std::string& path) {
        driver().Menu(Cmd(129, 10));
        driver().Key(VK_TAB);
        for (int i = 0; i < downs; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([this, description, path] {
            ASSERT_NE(Modal(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), description);
            session.dialogs().ScriptSave(path);
        });
        driver().Key(VK_RETURN);
    }
};

// The picture Ghostscript paints, three bytes a pixel from the top row.
struct Ppm {
    int w = 0, h = 0;
    std::string bytes;
    size_t data = 0;
    bool Load(const std::string& file) {
        bytes = ReadFileBytes(file);
        if (bytes.compare(0, 2, "P6") != 0)
            return false;
        int header[3] = {0, 0, 0};
        size_t at = 2;
        for (int k = 0; k < 3 && at < bytes.size();) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
                ++at;
            if (bytes[at] == '#') {
                at = bytes.find('\n', at);
                continue;
            }
            header[k++] = std::atoi(bytes.c_str() + at);
            while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
                ++at;
        }
        w = header[0];
        h = header[1];
        data = at + 1;
        return bytes.size() == data + static_cast<size_t>(w) * h * 3;
    }
    std::array<int, 3> At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return {-1, -1, -1};
        const size_t i = data + (static_cast<size_t>(y) * w + x) * 3;
        return {static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1]),
                static_cast<uint8_t>(bytes[i + 2])};
    }
    bool DarkNear(int x, int y) const {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const auto c = At(x + dx, y + dy);
                if (c[0] >= 0 && c[0] < 128 && c[1] < 128 && c[2] < 128)
                    return true;
            }
        return false;
    }
};

TEST_F(EpsCgmRoad, ExportTheTopViewAsEpsAndCgm) {
    InstallLanguage();
    const std::string eps = dir.file("view.eps");
    const std::string cgm = dir.file("view.cgm");
    plat::Image before;
    WhenStarted([&] {
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        AddShapes();
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&] { before = ui::SnapshotClient(window_); });
        // "*.TV", "*.DS", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT", "*.X_T, *.X_B",
        // then "*.EPS" and "*.CGM".
        ExportThrough(9, "*.EPS", eps);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            // The window drawn again after the page is the window as it was: nothing picked
            // shows as picked.
            EXPECT_EQ(ui::CountDifferences(ui::SnapshotClient(window_), before), 0)
                << "the window after the export";
            const std::string text = ReadFileBytes(eps);
            ASSERT_EQ(text.find("%!PS-Adobe-3.0 EPSF-3.0\r\n"), 0u);
            if (std::system("command -v gs >/dev/null 2>&1") != 0) {
                ADD_FAILURE() << "Ghostscript checks the file";
                return;
            }
            const std::string ppm = dir.file("view.ppm");
            ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 "
                                   "-sDEVICE=ppmraw -sOutputFile='" + ppm + "' '" + eps +
                                   "' >/dev/null 2>&1").c_str()),
                      0);
            Ppm picture;
            ASSERT_TRUE(picture.Load(ppm));
            // The window pixel of a model point from the page's top-left corner: the
            // displayed extents widened by a tenth.
            double x0, y0, z0, x1, y1, z1;
            ComputeDocumentExtents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
            double lx = 0, ty = 0;
            gCurrentView->ViewToPixelF(x0 - (x1 - x0) * 0.1, y1 + (y1 - y0) * 0.1, 0, &lx, &ty);
            auto at = [&](const Pt3D& p) {
                double wx = 0, wy = 0;
                gCurrentView->WorldToPixelF(&p, &wx, &wy);
                return std::array<int, 2>{static_cast<int>(wx - lx), static_cast<int>(wy - ty)};
            };
            const auto low = at(Pt3D(-2, -2, 0)), high = at(Pt3D(2, 2, 0));
            EXPECT_TRUE(picture.DarkNear(low[0], low[1])) << "the line low on the left";
            EXPECT_TRUE(picture.DarkNear(high[0], high[1])) << "and high on the right";
            const auto mirror = at(Pt3D(-1, 1, 0));
            EXPECT_FALSE(picture.DarkNear(mirror[0], mirror[1]));
            const auto rim = at(Pt3D(3.5, -2.5, 0));
            EXPECT_TRUE(picture.DarkNear(rim[0], rim[1])) << "the circle's rim";
            const auto inside = at(Pt3D(-3, 3, 0));
            EXPECT_EQ(picture.At(inside[0], inside[1]), (std::array<int, 3>{255, 0, 0}));
            const auto paper = at(Pt3D(0, -3.5, 0));
            EXPECT_EQ(picture.At(paper[0], paper[1]), (std::array<int, 3>{255, 255, 255}));
        });
        // The list starts at the filter used last: "*.CGM" is the next row.
        ExportThrough(1, "*.CGM", cgm);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            std::vector<cgmtest::Element> elements;
            std::string why;
            ASSERT_TRUE(cgmtest::Read(ReadFileBytes(cgm), &elements, &why)) << why;
            EXPECT_EQ(cgmtest::Count(elements, 4, 1), 1) << "the line";
            EXPECT_EQ(cgmtest::Count(elements, 4, 12), 1) << "the circle";
            EXPECT_EQ(cgmtest::Count(elements, 4, 7), 1) << "the square";
            SetDocumentModified(true);  // the quit asks, and is told not to save
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The document of the real run (tests/app/real_eps_road.sh), written where ZD_EPS_DOC_OUT says.
TEST_F(EpsCgmRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_EPS_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_EPS_DOC_OUT names the document to write";
    InstallLanguage();
    WhenStarted([&] {
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        AddShapes();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// The EPS file the real run exported: Ghostscript reads it and finds the drawing inside the
// declared box; the page holds the circle's arc, the red fill and the line rising to the right.
TEST(EpsRealRun, REAL_TheRealRunsFileHoldsTheShapesInsideItsBox) {
    const char* eps = std::getenv("ZD_EPS_REAL_FILE");
    if (!eps)
        GTEST_SKIP() << "ZD_EPS_REAL_FILE names the real run's file";
    const std::string text = ReadFileBytes(eps);
    ASSERT_EQ(text.find("%!PS-Adobe-3.0 EPSF-3.0\r\n"), 0u);
    EXPECT_NE(text.find(" 0.000000 360.000000 arc\r\n"), std::string::npos);
    EXPECT_NE(text.find("1.000 0.000 0.000 setrgbcolor\r\nfill\r\n"), std::string::npos);
    int bw = 0, bh = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("%%BoundingBox:"), "%%%%BoundingBox:  0 0 %d %d",
                          &bw, &bh),
              2);
    TempDir dir;
    const std::string found = dir.file("bbox.txt");
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + std::string(eps) +
                           "' 2>'" + found + "'").c_str()),
              0);
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    ASSERT_EQ(std::sscanf(ReadFileBytes(found).c_str(), "%%%%BoundingBox: %d %d %d %d", &x0, &y0,
                          &x1, &y1),
              4);
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    EXPECT_LE(x1, bw + 1);
    EXPECT_LE(y1, bh + 1);
    EXPECT_GT(x1 - x0, bw / 2);
    EXPECT_GT(y1 - y0, bh / 2);
}

} // namespace
} // namespace zdtest
