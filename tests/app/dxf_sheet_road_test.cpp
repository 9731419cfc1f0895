// File > Export and File > Import of a drawing sheet as DXF in the running program on the
// headless host: a sheet holding a filled polygon, a mesh face, a text with a diameter sign,
// two instances of the symbol "Bolt", a hatched square, a group of a line and a circle and a
// live drawing view of a block. File > Export, "*.DXF", millimetres, the save dialog: ezdxf
// audits the drawing clean and counts its kinds (the 2D solid, the 3D face, the text as its
// code, the two references of the block "Bolt" with its circle and line, the hatch as its
// lines, the group's members, the view's edges once); File > New; File > Import, "*.DXF",
// millimetres, the open dialog: the window shows the sheet as it showed it before the export,
// pixel probe for pixel probe.
//
// tests/app/real_dxf_sheet_road.sh takes the same keys in the real program under Xvfb on the
// document the twin below writes (the drawing view is dissolved onto the sheet when the
// program reads a document) and grabs the window after each half; with
// ZD_DXF_SHEET_REAL_GRAB naming the grab of the reimported sheet, the picture here is compared
// with it over the drawing area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "drafting/hatch_pattern.h"
#include "drafting/poly_class.h"
#include "drafting/symbol_class.h"
#include "entities/text_class.h"
#include "files/doc_save.h"
#include "files/filters/dxf_filter.h"
#include "files/import_helpers.h"
#include "kernel/kernel_body.h"
#include "model/mesh_class.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// What ezdxf reads of a file (tools/dxf_peer_check.py): its one line, empty when it gave none.
std::string EzdxfLine(const std::string& path) {
    const std::string command = "/usr/bin/python3 '" + SourceDir() + "/tools/dxf_peer_check.py' '" + path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    const size_t at = out.find("ZDRESULT ");
    return at == std::string::npos ? std::string() : out.substr(at + 9, out.find('\n', at) - at - 9);
}

bool HasEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

// The places of the sheet's kinds (inches), where the probes look for ink.
const Pt3D kPolygonInside(1.0, 3.5, 0);
const Pt3D kTextAt(3.0, 3.2, 0);
const Pt3D kBoltAt[2] = {Pt3D(6.0, 3.5, 0), Pt3D(7.5, 3.5, 0)};
const Pt3D kHatchLow(0, -3, 0), kHatchHigh(2, -1, 0);
const Pt3D kGroupLine[2] = {Pt3D(3, -1, 0), Pt3D(5, -2.5, 0)};
const Pt3D kGroupCircle(6.5, -2, 0);
constexpr double kGroupRadius = 0.5;
const Pt3D kMeshCorners[4] = {Pt3D(9, 3, 0), Pt3D(10.5, 3, 0), Pt3D(10.5, 4.5, 0), Pt3D(9, 4.5, 0)};
const Pt3D kEmpty(4.5, 1.0, 0);  // nothing is drawn there

class DxfSheetRoad : public ProgramRoadTest {
protected:
    DxfSheetRoad() : ProgramRoadTest(Options{.shippedBitmaps = true, .flatBackground = true}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static qenAutocadFilterC* Filter() {
        return Modal() ? dynamic_cast<qenAutocadFilterC*>(Modal()->CurrentFilter()) : nullptr;
    }
    template <class T> static T* Add(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    // The sheet: every kind the road carries, at the places above. With a live drawing view of
    // a block 2 x 1 x 1 framed where the block lies (right of the group); the block itself is
    // left off the sheet as the sheet set-up leaves the model.
    static void AddSheet(bool drawingView) {
        const Pt3D quad[4] = {Pt3D(0, 3, 0), Pt3D(2, 3, 0), Pt3D(2, 4, 0), Pt3D(0, 4, 0)};
        auto* poly = Add(new PolyClass(quad, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
        poly->Header.subtype = 5;
        // Filled in its pen's colour, as a drawing's 2D solid is.
        poly->FillPattern = 1;
        poly->FillColor = poly->Header.lineStyle.GetColor();
        poly->Tessellate(0, 0, 0);
        poly->Changed();
        // One four-sided mesh face facing the viewer.
        auto* mesh = Add(new MeshClass(kMeshCorners, 4, Pt3D(0, 0, 1)));
        mesh->Header.subtype = 1;
        mesh->Changed();
        auto* text = Add(new TextClass(kTextAt, "\xD8" "20"));
        text->SetHeight(0.3, false);
        text->Changed();

        SymbolClass* bolt = nullptr;
        ASSERT_EQ(SymbolClass_CreateDefinition(&bolt, Pt3D(0, 0, 0), "Bolt"), 1);
        bolt->Header.consumed = 1;
        ImpResult r = 0;
        auto* head = Add(new CircleClass(Pt3D(0, 0, 0), 0.25));
        auto* shank = Add(new LineClass(Pt3D(-0.5, 0, 0), Pt3D(0.5, 0, 0)));
        shank->Changed();
        ASSERT_EQ(ImpAddToSymbol(&r, bolt, head), 0);
        ASSERT_EQ(ImpAddToSymbol(&r, bolt, shank), 0);
        const double scale[3] = {2, 2, 2};
        const double rotation[3] = {0, 0, 90};
        for (const Pt3D& at : kBoltAt) {
            SymbolClass* instance = SymbolClass_NewInstance(bolt, 1, &at, 0, scale, rotation);
            ASSERT_NE(instance, nullptr);
            instance->Changed();
            Add(instance);
        }

        const Pt3D c[4] = {kHatchLow, Pt3D(kHatchHigh.x, kHatchLow.y, 0), kHatchHigh,
                           Pt3D(kHatchLow.x, kHatchHigh.y, 0)};
        std::vector<EntData*> square;
        for (int i = 0; i < 4; ++i) {
            auto* side = Add(new LineClass(c[i], c[(i + 1) % 4]));
            side->Changed();
            square.push_back(side);
        }
        HatchPattern pattern;
        pattern.SetName("Rows");
        HatchLayer layer;
        layer.layerHeight = 0.25;
        pattern.layers.push_back(layer);
        ASSERT_NE(HATCH_MakeHatch(square, pattern), nullptr);

        auto* groupLine = Add(new LineClass(kGroupLine[0], kGroupLine[1]));
        groupLine->Changed();
        auto* groupCircle = Add(new CircleClass(kGroupCircle, kGroupRadius));
        EntData* group = nullptr;
        ASSERT_EQ(ImpCreateGroup(&r, "pair", &group), 0);
        Add(group);
        ASSERT_EQ(ImpAddToGroup(&r, groupLine, group), 0);
        ASSERT_EQ(ImpAddToGroup(&r, groupCircle, group), 0);
        group->Changed();

        if (drawingView)
            AddDrawingView();
    }
    // The drawing view of a block from (8, -3) to (10, -2) seen from the top through a frame
    // a little larger than the block; the view's nine visible and three hidden edges are its
    // members, the block leaves the sheet.
    static void AddDrawingView() {
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(8, -3, 0), Pt3D(10, -2, 1), &body).ok());
        auto* block = new SolidClass();
        GEI_SetEntity(block, body, 1);
        DocEntities()->Add(block);
        auto* view = new AuxViewClass(*gCurrentView, Pt3D(7.75, -1.75, 0), Pt3D(10.25, -3.25, 0));
        view->SetSubType(AUXVIEW_DRAWING);
        view->settings.lineMode = 7;
        view->settings.renderMode = 7;
        for (uint8_t& pen : view->settings.edgePens)
            pen = 255;
        DocEntities()->Add(view);
        LinkMgr::AddLink(block, view, LINK_AUXVIEW_PARENT, 0, 1);
        ASSERT_EQ(view->RebuildPasses(), 1);
        view->SetCurrent(0);
        block->SetDeleted(1);
    }
    // Pixels that differ from the background (the flat background of the window's corner).
    static std::vector<bool> InkMask(const plat::Image& picture) {
        std::vector<bool> ink(static_cast<size_t>(picture.Width() * picture.Height()));
        const uint32_t background = picture.Pixel(2, 2);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                ink[static_cast<size_t>(y * picture.Width() + x)] = !road::Near(picture.Pixel(x, y), background, 24);
        return ink;
    }
    // Inked pixels of the square around the model point.
    static int InkAround(const plat::Image& picture, const Pt3D& p, int half = 3) {
        const POINT at = PixelOf(p);
        const uint32_t background = picture.Pixel(2, 2);
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
                    !road::Near(picture.Pixel(x, y), background, 24))
                    ++n;
        return n;
    }
    // Inked pixels of `a` with no ink of `b` within `reach` pixels.
    static int InkWithoutPartner(const std::vector<bool>& a, const std::vector<bool>& b, int width,
                                 int height, int reach) {
        int alone = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!a[static_cast<size_t>(y * width + x)])
                    continue;
                bool partner = false;
                for (int dy = -reach; dy <= reach && !partner; ++dy)
                    for (int dx = -reach; dx <= reach && !partner; ++dx) {
                        const int u = x + dx, v = y + dy;
                        partner = u >= 0 && v >= 0 && u < width && v < height &&
                                  b[static_cast<size_t>(v * width + u)];
                    }
                alone += partner ? 0 : 1;
            }
        return alone;
    }
    // The window shows the sheet from (-1, -4) to (11, 5), whatever document it holds.
    static void ShowSheet() {
        gCurrentView->SetViewWindow(-1, -4, -1, 11, 5, 1);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    // The frame against the real program's grab over the drawing area of the window.
    static void CompareFrame(HWND window, const char* variable, const char* name) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, name);
        RECT client{};
        GetClientRect(window, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, variable, left, upper, width, height, 24, width * height / 200);
    }
    // The sheet's picture in the document window, saved for the road's pictures.
    static plat::Image Picture(const char* name) {
        const plat::Image picture = ui::SnapshotClient(DocWindow());
        SavePicture(picture, name);
        return picture;
    }
    // The reimported picture against the original: each kind's probe inked in both, the empty
    // place in neither, and the ink of each within two pixels of the other's but for a few
    // pixels (the text's glyphs come back in the drawing's standard style).
    static void ExpectSamePicture(const plat::Image& before, const plat::Image& after) {
        ASSERT_EQ(before.Width(), after.Width());
        ASSERT_EQ(before.Height(), after.Height());
        struct Probe {
            const char* what;
            Pt3D at;
        } probes[] = {
            {"the polygon's inside", kPolygonInside},
            {"the text", kTextAt + Pt3D(0.1, 0.1, 0)},
            {"the first bolt's head", kBoltAt[0] + Pt3D(0, 0.5, 0)},
            {"the second bolt's shank", kBoltAt[1] + Pt3D(0, -0.6, 0)},
            {"the hatch's row", Pt3D(1.0, -2.5, 0)},
            {"the group's line", (kGroupLine[0] + kGroupLine[1]) * 0.5},
            {"the group's circle", kGroupCircle + Pt3D(kGroupRadius, 0, 0)},
            {"the drawing view's edge", Pt3D(9.0, -2.0, 0)},
        };
        for (const Probe& p : probes) {
            EXPECT_GT(InkAround(before, p.at), 0) << p.what << " is drawn before the export";
            EXPECT_GT(InkAround(after, p.at), 0) << p.what << " is drawn after the import";
        }
        EXPECT_EQ(InkAround(before, kEmpty), 0);
        EXPECT_EQ(InkAround(after, kEmpty), 0);
        const std::vector<bool> a = InkMask(before), b = InkMask(after);
        const int inked = static_cast<int>(std::count(a.begin(), a.end(), true));
        const int lost = InkWithoutPartner(a, b, before.Width(), before.Height(), 2);
        const int added = InkWithoutPartner(b, a, before.Width(), before.Height(), 2);
        std::printf("sheet: %d inked pixels, %d lost and %d added by the exchange\n", inked, lost, added);
        EXPECT_GT(inked, 2000);
        EXPECT_LT(lost, inked / 50);
        EXPECT_LT(added, inked / 50);
    }
    // The keys of the export (Tab to the list by format, Down three times: "*.DXF"; Shift+Tab to the
    // units list, Down twice: millimetres; Return) with the save dialog answered.
    void ExportKeys(const std::string& dxf) {
        driver().Menu(Cmd(129, 10));
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().Key(VK_TAB, ui::kShift);
        driver().Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&, dxf] {
            ASSERT_NE(Filter(), nullptr) << "File > Export shows the dialog";
            EXPECT_EQ(Filter()->Description(), "*.DXF");
            session.dialogs().ScriptSave(dxf);
        });
        driver().Key(VK_RETURN);
    }
    // File > New, then the keys of the import (Tab, Down four times: "*.DXF"; Shift+Tab,
    // Down twice: millimetres; Return) with the open dialog answered.
    void NewAndImportKeys(const std::string& dxf) {
        driver().Menu(Cmd(129, 1));
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&, dxf] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            EXPECT_TRUE(Live<TextClass>().empty()) << "a new document";
            session.dialogs().ScriptOpen(dxf);
        });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().Key(VK_TAB, ui::kShift);
        // The import's units start from "as in the drawing", three below millimetres.
        driver().Key(VK_UP).Key(VK_UP).Key(VK_UP);
        driver().OnIdle([&] {
            ASSERT_NE(Filter(), nullptr);
            EXPECT_EQ(Filter()->Description(), "*.DXF");
        });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
    }
    // ezdxf's audit and counts of the exported sheet: the polygon as a 2D solid, the text as its
    // code, two references of "Bolt" with its circle and line, no hatch object but its rows, the
    // group's line and circle, the drawing view's edges once.
    static void ExpectPeerReadsTheSheet(const std::string& dxf, int hatchRows, int viewEdges) {
        if (!HasEzdxf()) {
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
                ADD_FAILURE() << "python3-ezdxf is not installed (CI needs every peer)";
            std::printf("ezdxf is not installed: the peer's audit is left out\n");
            return;
        }
        const std::string peer = EzdxfLine(dxf);
        std::printf("ezdxf: %s\n", peer.c_str());
        EXPECT_NE(peer.find("\"errors\": []"), std::string::npos) << peer;
        const int lines = 4 + hatchRows + 1 + viewEdges;  // the square, its rows, the group's, the view's
        for (const std::string& count :
             {std::string("\"SOLID\": 1"), std::string("\"3DFACE\": 1"), std::string("\"TEXT\": 1"), std::string("\"INSERT\": 2"),
              std::string("\"CIRCLE\": 1"), "\"LINE\": " + std::to_string(lines)})
            EXPECT_NE(peer.find(count), std::string::npos) << count << "\n" << peer;
        EXPECT_EQ(peer.find("\"HATCH\""), std::string::npos) << "the hatch goes as its lines";
        EXPECT_NE(peer.find("[\"%%C20\", \"\\u00d820\"]"), std::string::npos) << peer;
        EXPECT_NE(peer.find("\"Bolt\": {\"CIRCLE\": 1, \"LINE\": 1}"), std::string::npos) << peer;
        // Both references of the block, at the instances' places in millimetres, scaled twice
        // and turned a quarter.
        std::vector<std::vector<double>> inserts;
        const std::string mark = "[\"Bolt\", [";
        for (size_t at = peer.find(mark); at != std::string::npos; at = peer.find(mark, at + 1)) {
            std::vector<double> values(6);
            if (std::sscanf(peer.c_str() + at + mark.size(), "%lf, %lf, %lf], %lf, %lf, %lf", &values[0],
                            &values[1], &values[2], &values[3], &values[4], &values[5]) == 6)
                inserts.push_back(values);
        }
        ASSERT_EQ(inserts.size(), 2u) << peer;
        for (size_t i = 0; i < 2; ++i) {
            const std::vector<double> want = {kBoltAt[i].x * 25.4, kBoltAt[i].y * 25.4, 0, 2, 2, 90};
            for (size_t k = 0; k < want.size(); ++k)
                EXPECT_NEAR(inserts[i][k], want[k], 1e-9) << "reference " << i << ", value " << k;
        }
    }
    // The rows of the hatch and the drawing view's edges as the sheet holds them now.
    static void CountSheet(int* hatchRows, int* viewEdges) {
        *hatchRows = 0;
        for (HatchClass* h : Live<HatchClass>())
            *hatchRows += h->NumDPts / 2;
        *viewEdges = 0;
        for (AuxViewClass* v : Live<AuxViewClass>()) {
            std::vector<EntData*> members;
            v->ForEachMember(&members);
            for (EntData* m : members)
                *viewEdges += m->IsType(QEN_LINE) ? 1 : 0;
        }
    }

    plat::Image before_;
    int hatchRows_ = 0, viewEdges_ = 0;
};

TEST_F(DxfSheetRoad, ASheetOfEveryDraftingKindGoesOutAsDxfAndComesBackAsItLooked) {
    InstallLanguage();
    const std::string dxf = dir.file("sheet.dxf");
    WhenStarted([&] {
        AddSheet(true);
        CountSheet(&hatchRows_, &viewEdges_);
        ASSERT_GE(hatchRows_, 4);
        ASSERT_GE(viewEdges_, 4) << "the drawing view's edges";
        ShowSheet();
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            before_ = Picture("dxf_sheet_before.png");
            ExportKeys(dxf);
            driver().OnIdle([&] {
                EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
                ASSERT_TRUE(std::filesystem::exists(dxf));
                ExpectPeerReadsTheSheet(dxf, hatchRows_, viewEdges_);
                if (const char* keep = std::getenv("ZD_ROAD_PICTURES"))
                    std::filesystem::copy_file(dxf, std::string(keep) + "/dxf_sheet.dxf",
                                               std::filesystem::copy_options::overwrite_existing);
                EXPECT_EQ(Live<AuxViewClass>().size(), 1u) << "the drawing view is not copied";
            });
            NewAndImportKeys(dxf);
            driver().OnIdle([&] { ShowSheet(); });
            driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                EXPECT_EQ(Modal(), nullptr);
                EXPECT_EQ(Live<TextClass>().size(), 1u);
                ASSERT_FALSE(Live<TextClass>().empty());
                EXPECT_EQ(std::string(Live<TextClass>()[0]->GetText()), "\xD8" "20");
                int instances = 0;
                for (SymbolClass* s : Live<SymbolClass>())
                    instances += s->IsSubType(SYMBOL_INSTANCE) ? 1 : 0;
                EXPECT_EQ(instances, 2);
                // The mesh face (the wire-frame window draws no mesh face: no probe of it).
                const auto meshes = Live<MeshClass>();
                ASSERT_EQ(meshes.size(), 1u);
                ASSERT_EQ(meshes[0]->FaceCount, 1);
                for (int k = 0; k < 4; ++k) {
                    const Pt3D v(&meshes[0]->Vertices[meshes[0]->Faces[0].vertex[k]]);
                    EXPECT_LT((v - kMeshCorners[k]).Length(), 1e-9) << k;
                }
                ExpectSamePicture(before_, Picture("dxf_sheet_after.png"));
            });
            // View > Zoom All (its key e), as the real road shows the reimported sheet.
            driver().Key('E');
            driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                CompareFrame(DocWindow(), "ZD_DXF_SHEET_REAL_GRAB", "dxf_sheet_real_road.png");
                SetDocumentModified(false);
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The document the real road opens first (tests/app/real_dxf_sheet_road.sh), written where
// ZD_DXF_SHEET_DOC_OUT says: the sheet above (its drawing view is dissolved onto the sheet as
// the program reads it).
TEST_F(DxfSheetRoad, REAL_WritesTheSheetOfTheRealRun) {
    const char* out = std::getenv("ZD_DXF_SHEET_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_DXF_SHEET_DOC_OUT names the document to write";
    InstallLanguage();
    WhenStarted([&] {
        AddSheet(true);
        ShowSheet();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
