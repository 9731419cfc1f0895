// File > Export of an older Dorrin 3D file in the running program on the headless host: a line,
// a dashed line of the thickest weight, an arc, a block with a round hole through it and a
// radius dimension; File > Export, "*.DRM, *.DR6", the save dialog answered with the file (of
// the user's umask); File > New; File > Open of the file: the lines (the dashed one dashed and
// as thick), the arc, the block's faces (a volume group: File > Open reads without the filter's
// healing) with its edge curves and the dimension come back and are drawn where the original's
// were (pixel probes against the original window and the empty one).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/ent_list.h"
#include "files/drm/drm_import.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "toolkit/dialog_class.h"
#include "drafting/line_pattern_table.h"

#include <sys/stat.h>

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DrmExportRoad : public ProgramRoadTest {
protected:
    DrmExportRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
};

TEST_F(DrmExportRoad, ExportedModelOpensAgainWithItsCurvesDrawnWhereTheyWere) {
    InstallLanguage();
    const std::string file = dir.file("exported.dr6");
    plat::Image original, empty, opened;
    POINT onLine{}, onArc{}, beside{}, onBlock{}, onHole{};
    double blockVolume = 0.0, blockArea = 0.0;
    int32_t dashedPattern = -1, blockEdges = 0;
    const mode_t umaskBefore = ::umask(022);
    std::function<void()> exported, reopened;
    WhenStarted([&] {
        ImpResult res = 0;
        EntData* line = nullptr;
        ImpCreateLine(&res, Pt3D(0, 0, 0), Pt3D(3, 0, 0), &line);
        EntData* arc = nullptr;
        ImpCreateArc(&res, Pt3D(0, 0, 0), 2.0, 0.0, M_PI / 2, &arc);
        ASSERT_TRUE(line && arc);
        // A dashed line of the thickest weight beside them.
        EntData* dashed = nullptr;
        ImpCreateLine(&res, Pt3D(0, -2, 0), Pt3D(3, -2, 0), &dashed);
        ASSERT_TRUE(dashed);
        // The shipped patterns' Dashed (the road's program starts with the solid line alone).
        if (LinePattern_FindByName("Dashed") < 0) {
            const double dash[2] = {0.5, -0.25};
            LinePattern_Add("Dashed", "__ __ __", 2, dash);
        }
        dashedPattern = LinePattern_FindByName("Dashed");
        ASSERT_GT(dashedPattern, 0);
        dashed->Header.lineStyle.SetPattern(static_cast<uint8_t>(dashedPattern));
        dashed->Header.lineStyle.SetWeight(-0.05f);
        DocEntities()->Add(line);
        DocEntities()->Add(arc);
        DocEntities()->Add(dashed);
        line->Changed();
        arc->Changed();
        dashed->Changed();
        // A block with a hole: its top and bottom faces are trimmed by the hole's circle.
        BodyData *box = nullptr, *pin = nullptr, *holed = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(-3, 0.5, 0), Pt3D(-1, 2.5, 1), &box).ok());
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(-2, 1.5, -1), Pt3D(-2, 1.5, 2), 0.5, 0.5, &pin).ok());
        ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, box, pin, &holed).ok());
        GEI_DeleteAcisEntity(box);
        GEI_DeleteAcisEntity(pin);
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, holed, 1);
        DocEntities()->Add(solid);
        solid->Changed();
        blockVolume = Volume(solid);
        if (solid->EdgeCurves.GetCount() == 0)
            solid->Tessellate(1, 0, 0);
        blockEdges = solid->EdgeCurves.GetCount();
        ASSERT_EQ(GEI_GetArea(solid, &blockArea), 1);
        auto* radius = new RadialDimen(&DimDefaults());
        const Pt3D rp[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2.5, -0.5, 0)};
        radius->AssignPts(rp, 3);
        radius->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        radius->SetSubType(kDimRadius);
        radius->Changed();
        DocEntities()->Add(radius);
        driver().Move(window_, 5, 5).Move(window_, 6, 6);
        driver().OnIdle([&] {
            InvalidateRect(window_, nullptr, TRUE);
            driver().Move(window_, 7, 7);
            driver().OnIdle([&] {
                onLine = PixelOf(Pt3D(2.5, 0, 0));
                onArc = PixelOf(Pt3D(std::sqrt(2.0), std::sqrt(2.0), 0));
                beside = PixelOf(Pt3D(3.5, -1.0, 0));
                onBlock = PixelOf(Pt3D(-2, 0.5, 0));
                onHole = PixelOf(Pt3D(-1.5, 1.5, 0));
                original = ui::SnapshotClient(window_);
                SavePicture(original, "drm_export_original.png");
                // File > Export; the list by format: "*.TV", "*.DS", then "*.DRM, *.DR6".
                driver().Menu(Cmd(129, 10));
                driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN);
                driver().OnIdle([&] {
                    ASSERT_NE(Modal(), nullptr) << "File > Export shows the dialog";
                    EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.DRM, *.DR6");
                    session.dialogs().ScriptSave(file);
                    driver().Key(VK_RETURN);
                    driver().OnIdle(exported);
                });
            });
        });
    });
    exported = [&] {
        EXPECT_EQ(Modal(), nullptr);
        ASSERT_TRUE(std::filesystem::exists(file));
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << "the export takes the umask";
        driver().Menu(Cmd(129, 1));   // File > New
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            EXPECT_TRUE(Live<LineClass>().empty());
            empty = ui::SnapshotClient(window_);
            session.dialogs().ScriptOpen(file);
            driver().Menu(Cmd(129, 2));   // File > Open
            driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                driver().Move(window_, 5, 5);
                driver().OnIdle(reopened);
            });
        });
    };
    reopened = [&] {
        // The line, the dashed line with its pattern and weight, the arc, and the block's edge
        // curves, which its volume carries and the reader files as curves of their own.
        LineClass *line = nullptr, *dashed = nullptr;
        for (LineClass* l : Live<LineClass>()) {
            if ((l->RefPts(0) - Pt3D(0, 0, 0)).Length() < 1e-9 && (l->RefPts(1) - Pt3D(3, 0, 0)).Length() < 1e-9)
                line = l;
            if ((l->RefPts(0) - Pt3D(0, -2, 0)).Length() < 1e-9 && (l->RefPts(1) - Pt3D(3, -2, 0)).Length() < 1e-9)
                dashed = l;
        }
        ASSERT_NE(line, nullptr);
        ASSERT_NE(dashed, nullptr);
        EXPECT_EQ(line->Header.lineStyle.GetPattern(), 0);
        EXPECT_EQ(dashed->Header.lineStyle.GetPattern(), dashedPattern) << "dashed comes back dashed";
        EXPECT_NEAR(dashed->Header.lineStyle.GetWeight(), -0.05, 1e-6);
        CircleClass* arc = nullptr;
        for (CircleClass* c : Live<CircleClass>())
            if (std::fabs(c->GetRadius() - 2.0) < 1e-9)
                arc = c;
        ASSERT_NE(arc, nullptr);
        int32_t curves = 0;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->GetCategory() == 1)
                ++curves;
        EXPECT_EQ(curves - 3, blockEdges) << "the volume's edge curves came with it";
        EXPECT_EQ(Live(QEN_DRAWINGVIEW).size(), 0u) << "no drawing view";
        // File > Open reads without the filter's options: the block's volume comes back as the
        // group "Volume" of its seven faces, the two trimmed by the hole among them.
        EXPECT_NEAR(blockVolume, 4.0 - M_PI * 0.25, 1e-6);
        ASSERT_EQ(Live(QEN_GROUP).size(), 1u);
        const auto faces = Live(QEN_ASURFACE);
        ASSERT_EQ(faces.size(), 7u);
        double area = 0.0;
        for (EntData* f : faces) {
            double a = 0.0;
            ASSERT_EQ(GEI_GetArea(f, &a), 1);
            area += a;
        }
        EXPECT_NEAR(area, blockArea, blockArea * 1e-7);
        const auto dims = Live(QEN_DIMENSION);
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]->IsSubType(255), kDimRadius);
        EXPECT_NEAR(static_cast<DimenClass*>(dims[0])->MeasureValue(), 2.0, 1e-9);
        opened = ui::SnapshotClient(window_);
        SavePicture(empty, "drm_export_empty.png");
        SavePicture(opened, "drm_export_opened.png");
        EXPECT_GT(ChangedAround(empty, opened, PixelOf(Pt3D(2.5, 0, 0)), 2), 0) << "the line is drawn";
        EXPECT_GT(ChangedAround(empty, opened, PixelOf(Pt3D(std::sqrt(2.0), std::sqrt(2.0), 0)), 2), 0)
            << "the arc is drawn";
        EXPECT_EQ(ChangedAround(empty, opened, PixelOf(Pt3D(3.5, -1.0, 0)), 2), 0);
        EXPECT_GT(ChangedAround(empty, opened, PixelOf(Pt3D(-2, 0.5, 0)), 2), 0) << "the block's edge";
        EXPECT_GT(ChangedAround(empty, opened, PixelOf(Pt3D(-1.5, 1.5, 0)), 2), 0) << "the hole";
        // Where the original window drew them.
        EXPECT_GT(ChangedAround(empty, original, onLine, 2), 0);
        EXPECT_GT(ChangedAround(empty, original, onArc, 2), 0);
        EXPECT_EQ(ChangedAround(empty, original, beside, 2), 0);
        EXPECT_GT(ChangedAround(empty, original, onBlock, 2), 0);
        EXPECT_GT(ChangedAround(empty, original, onHole, 2), 0);
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "drm_export_real_road.png");
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
    ::umask(umaskBefore);
    LinePattern_Reset();
}

// What the real road (tests/app/real_drm_kicad_export_road.sh) left: the older 3D file it
// exported from KiCad's transformer model holds the model's eleven solids at its volume (read
// with the import's healing), and opened here by File > Open it shows what the real program's
// window showed over the drawing area.
TEST_F(DrmExportRoad, REAL_TheRealRunsExportOfAKiCadModelHoldsItsSolids) {
    const char* file = std::getenv("ZD_DRM_KICAD_FILE");
    if (!file)
        GTEST_SKIP() << "ZD_DRM_KICAD_FILE names the real run's export";
    InstallLanguage();
    // The model's solids as Open CASCADE's reader and FreeCAD find them, in cubic inches.
    const double expected = 55584.39545339937 / (25.4 * 25.4 * 25.4);
    std::function<void()> opened;
    WhenStarted([&] {
        DrmImportOptions options;
        options.autoHeal = 1;
        ASSERT_EQ(DrmFile_Import(FileSpec(file), &options), 1);
        const auto solids = Live<SolidClass>();
        EXPECT_EQ(solids.size(), 11u);
        double total = 0.0;
        for (SolidClass* s : solids)
            total += Volume(s);
        EXPECT_NEAR(total, expected, 1e-6 * expected);
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            n->GetEnt()->SetDeleted(1);
        driver().Menu(Cmd(129, 1));   // File > New
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().OnIdle([&] {
            session.dialogs().ScriptOpen(file);
            driver().Menu(Cmd(129, 2));   // File > Open
            driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                driver().Move(window_, 5, 5);
                driver().OnIdle(opened);
            });
        });
    });
    opened = [&] {
        EXPECT_GT(Live(QEN_ASURFACE).size(), 0u);
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "drm_kicad_headless.png");
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, "ZD_DRM_KICAD_GRAB", left, upper, width, height, 24,
                        width * height / 200);
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
