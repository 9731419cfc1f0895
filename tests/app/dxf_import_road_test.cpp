// The drawing import in the running program on the headless host:
// - a DXF file in millimetres holding a line and a circle on the layer "Walls" is imported into
//   the open document through the import driver; both are drawn in the model window at their
//   size in inches, and the layer is there;
// - File > Import, "*.DXF" picked from the list by format, the open dialog answering with the
//   drawing ezdxf wrote (tests/fixtures/dxf/ezdxf_r2000.dxf): its curves arrive on their layers
//   and are drawn, the log question is answered No, and Edit > Undo takes the import back; then
//   File > Import of the drawing FreeCAD wrote (freecad_r14.dxf) brings its line, circle and arc.
// - File > Import of the drawing of texts, block references and hatches ezdxf wrote
//   (texts_blocks_r2000.dxf): its texts with their signs, the two instances of the one symbol
//   "Bolt" with their attribute texts and the rows of its hatch are drawn, and one Undo takes
//   them all back.
//
// tests/app/real_dxf_import_road.sh takes the same road in the real program under Xvfb with real
// keys and grabs the window after each import; with ZD_DXF_EZDXF_REAL_GRAB and
// ZD_DXF_FREECAD_REAL_GRAB naming the grabs the pictures here are compared with them over the
// drawing area; tests/app/real_dxf_texts_road.sh does so for the third with
// ZD_DXF_TEXTS_REAL_GRAB.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_spec.h"
#include "app/program_box.h"
#include "common/ui/program_road.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/layer_class.h"
#include "drafting/symbol_class.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "document/undo/undo_list.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/filters/dxf_filter.h"
#include "files/import_helpers.h"
#include "platform/plat/services.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

class DxfImportRoadTest : public ProgramRoadTest {
protected:
    DxfImportRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
};

// A millimetre drawing ($INSUNITS 4): the line from (0, 0) to (101.6, 50.8) and the circle of
// radius 25.4 about (50.8, 50.8), both on "Walls".
const char kDrawing[] =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nWalls\n10\n0\n20\n0\n30\n0\n11\n101.6\n21\n50.8\n31\n0\n"
    "0\nCIRCLE\n8\nWalls\n10\n50.8\n20\n50.8\n30\n0\n40\n25.4\n"
    "0\nENDSEC\n0\nEOF\n";

TEST_F(DxfImportRoadTest, ALineAndACircleOfAMillimetreDrawingAreDrawnOnTheirLayer) {
    InstallLanguage();
    const std::string path = dir.file("walls.dxf");
    std::ofstream(path, std::ios::binary) << kDrawing;
    plat::Image empty, imported;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        gCurrentView->SetViewWindow(-1, -1, -1, 5, 4, 1);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&] {
            empty = ui::SnapshotClient(window_);
            DxfReader_Begin();
            EXPECT_TRUE(DxfReader_Import(FileSpec(path.c_str()), -1, true, false, true));
            DxfReader_End();
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().OnIdle([&] {
            ASSERT_EQ(Live<LineClass>().size(), 1u);
            ASSERT_EQ(Live<CircleClass>().size(), 1u);
            CircleClass* circle = Live<CircleClass>()[0];
            EXPECT_NEAR(circle->GetRadius(), 1.0, 1e-12);
            Pt3D end;
            Live<LineClass>()[0]->GetPts(&end, 1);
            EXPECT_NEAR(end.x, 4.0, 1e-12);
            EXPECT_NEAR(end.y, 2.0, 1e-12);
            const uint16_t walls = ImpFindLayerNumber("Walls");
            ASSERT_NE(walls, LAYER_NONE);
            EXPECT_EQ(circle->Header.layer, static_cast<int16_t>(walls));
            imported = ui::SnapshotClient(window_);
            SavePicture(empty, "dxf_empty.png");
            SavePicture(imported, "dxf_imported.png");
            // Probes on the line and on the circle's rim away from the line, and beside both.
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(1, 0.5, 0)), 3), 0) << "the line";
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(2, 3, 0)), 3), 0) << "the circle";
            EXPECT_EQ(ChangedAround(empty, imported, PixelOf(Pt3D(4.5, 3.5, 0)), 3), 0)
                << "nothing beside them";
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DxfFileImportRoad : public ProgramRoadTest {
protected:
    DxfFileImportRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The stroke font's glyphs as the program ships them (multi-line texts are drawn in it).
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/plotter.txt", Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static std::string LayerOf(EntData* e) {
        char name[256] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, e, name, sizeof name);
        return name;
    }
    // File > Import through the keys: the list by format, Down `downs` times ("*.TV", "*.DS",
    // "*.DRM, *.DR6", "*.DWG", then "*.DXF"; the dialog comes back with the last filter chosen), the
    // open dialog answering with the file, Return.
    void ImportThroughTheDialog(const std::string& file, int downs, bool logQuestion,
                                std::string description = "*.DXF") {
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&, file, logQuestion] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(file);
        });
        driver().Key(VK_TAB);
        for (int i = 0; i < downs; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&, description] {
            ASSERT_NE(Modal(), nullptr);
            ASSERT_NE(dynamic_cast<qenAutocadFilterC*>(Modal()->CurrentFilter()), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), description);
            undoBefore_ = DocUndo()->CountUndo();
        });
        driver().Key(VK_RETURN);
        // The question whether to show the import log: No (the second button).
        if (logQuestion)
            driver().OnIdle(PressProgramBox(kIdCancel, &logBox_));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
    }
    // The frame against the real program's grab over the model window's drawing area.
    void CompareFrame(const char* variable, const char* name) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, name);
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, variable, left, upper, width, height, 24, width * height / 200);
    }
    // The walls drawing of the DWG file (of its fixture) against its DXF twin.
    void DwgWallsRoad(const std::string& fixture, const char* realGrab);
    int32_t undoBefore_ = 0;
    ShownBox logBox_;
};

TEST_F(DxfFileImportRoad, DrawingsOfEzdxfAndFreeCadComeInThroughTheImportDialog) {
    InstallLanguage();
    const std::string ezdxf = dir.file("ezdxf_r2000.dxf");
    const std::string freecad = dir.file("freecad_r14.dxf");
    std::filesystem::copy_file(FixturePath("dxf/ezdxf_r2000.dxf"), ezdxf);
    std::filesystem::copy_file(FixturePath("dxf/freecad_r14.dxf"), freecad);
    plat::Image empty;
    WhenStarted([&] {
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] { empty = ui::SnapshotClient(window_); });
        });
        // The ezdxf drawing: its complex line type writes a note to the import log, so the
        // question whether to show the log comes; No.
        ImportThroughTheDialog(ezdxf, 4, true);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_ + 1) << "one undo step";
            EXPECT_EQ(logBox_.count, 1) << "the log question";
            EXPECT_EQ(logBox_.title, "Drawing Import");
            EXPECT_EQ(logBox_.text, "The drawing import wrote notes to its log. Do you want to see them?");
            EXPECT_TRUE(plat::OpenRequests().empty()) << "No: the log is not opened";
            // The line on "Walls" (green), the two construction lines of the ray and the xline,
            // the block's line and the lines of the dimension's block; the circle, the arc and
            // the block's arc; the ellipse and the rational spline. The polylines' segments are
            // their groups' members: the 2D polyline on "Walls" (two bulge arcs and a line) and
            // the lightweight polylines (two arcs and a line, and a line).
            const auto lines = Live<LineClass>();
            int onWalls = 0, construction = 0;
            for (LineClass* line : lines) {
                if (LayerOf(line) == "Walls" && !line->Header.consumed) {
                    ++onWalls;
                    EXPECT_TRUE(line->Header.lineStyle.GetColor().Equals(RGB8(0, 255, 0)));
                }
                construction += line->IsSubType(LINE_CONSTRUCTION) ? 1 : 0;
            }
            EXPECT_EQ(onWalls, 1);
            EXPECT_EQ(construction, 2);
            EXPECT_EQ(Live<CircleClass>().size(), 3u + 4u);
            EXPECT_EQ(Live(QEN_GROUP).size(), 3u);
            EXPECT_EQ(Live(QEN_ACURVE).size() + Live(QEN_ELLIPSE).size(), 2u);
            ASSERT_NE(ImpFindLayerNumber("Hidden"), LAYER_NONE);
            const plat::Image imported = ui::SnapshotClient(window_);
            SavePicture(empty, "dxf_ezdxf_empty.png");
            SavePicture(imported, "dxf_ezdxf_imported.png");
            CompareFrame("ZD_DXF_EZDXF_REAL_GRAB", "dxf_ezdxf_real_road.png");
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live<LineClass>().empty()) << "Edit > Undo takes the import back";
            EXPECT_TRUE(Live<CircleClass>().empty());
            EXPECT_TRUE(Live<ACurveClass>().empty());
        });
        // The FreeCAD drawing (the dialog offers "*.DXF" again): no log note, no question.
        ImportThroughTheDialog(freecad, 0, false);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            // The line and the triangle's three lines, the circle and the arc.
            EXPECT_EQ(Live<LineClass>().size(), 4u);
            EXPECT_EQ(Live<CircleClass>().size(), 2u);
            CompareFrame("ZD_DXF_FREECAD_REAL_GRAB", "dxf_freecad_real_road.png");
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// tools/make_dxf_shape_fixtures.py's shapes_road_r2000.dxf merged through File > Import: a
// closed lightweight polyline with one bulge (a group of three lines and an arc), a 3D face, a
// 2 x 2 polygon mesh and a 3DSOLID of the block 2 x 3 x 4 (red); in the isometric view zoomed
// to all and shaded, the block's top face is drawn red; one Edit > Undo takes all of it away.
// tests/app/real_dxf_shapes_road.sh takes the same road in the real program and grabs the
// window (ZD_DXF_SHAPES_REAL_GRAB), which the frame here is compared with.
TEST_F(DxfFileImportRoad, PolylinesMeshesAndSolidsComeInThroughTheImportDialog) {
    InstallLanguage();
    const std::string shapes = dir.file("shapes_road_r2000.dxf");
    std::filesystem::copy_file(FixturePath("dxf/shapes_road_r2000.dxf"), shapes);
    plat::Image shaded;
    POINT top{0, 0}, beside{0, 0};
    WhenStarted([&] {
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
        });
        ImportThroughTheDialog(shapes, 4, false);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_ + 1) << "one undo step";
            const auto groups = Live(QEN_GROUP);
            ASSERT_EQ(groups.size(), 1u);
            const auto members = static_cast<GroupClass*>(groups[0])->Members();
            ASSERT_EQ(members.size(), 4u);
            EXPECT_TRUE(members[1]->IsType(QEN_CIRCLE)) << "the bulge's arc";
            EXPECT_EQ(Live<LineClass>().size(), 3u);
            EXPECT_EQ(Live(QEN_MESH).size(), 2u);
            ASSERT_EQ(Solids().size(), 1u);
            EXPECT_NEAR(Volume(Solids()[0]), 24.0, 1e-6);
        });
        // The Isometric View key, the Shaded cell and Zoom All (which draws the view anew).
        driver().Key('F');
        driver().Advance(1000);
        ClickShaded();
        driver().Key('E');
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            shaded = ui::SnapshotClient(window_);
            SavePicture(shaded, "dxf_shapes_shaded.png");
            top = PixelOf(Pt3D(1, 1.5, 4));
            beside = PixelOf(Pt3D(-3, 6, 4));
            const uint32_t c = shaded.Pixel(top.x, top.y);
            const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
            EXPECT_GT(r, g + 60) << "the block's top face is shaded red";
            EXPECT_GT(r, b + 60);
            CompareFrame("ZD_DXF_SHAPES_REAL_GRAB", "dxf_shapes_real_road.png");
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live(QEN_GROUP).empty()) << "Edit > Undo takes the import back";
            EXPECT_TRUE(Live<LineClass>().empty());
            EXPECT_TRUE(Live<CircleClass>().empty());
            EXPECT_TRUE(Live(QEN_MESH).empty());
            EXPECT_TRUE(Solids().empty());
            const plat::Image undone = ui::SnapshotClient(window_);
            SavePicture(undone, "dxf_shapes_undone.png");
            EXPECT_GT(ChangedAround(undone, shaded, top, 3), 40) << "the solid was drawn";
            EXPECT_EQ(ChangedAround(undone, shaded, beside, 3), 0) << "nothing beside it";
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// The drawing ezdxf wrote with texts, a block "Bolt" with two references carrying attributes
// and two hatches (tools/make_dxf_text_block_fixtures.py; millimetres): File > Import brings the
// texts with their signs, the two instances of the one symbol "Bolt" with their attribute texts,
// the rows of the patterned hatch and the solid hatch's filled polygon, drawn in the window; one
// Edit > Undo takes everything back.
TEST_F(DxfFileImportRoad, TextsBlockReferencesAndHatchesComeInThroughTheImportDialog) {
    InstallLanguage();
    const std::string drawing = dir.file("texts_blocks_r2000.dxf");
    std::filesystem::copy_file(FixturePath("dxf/texts_blocks_r2000.dxf"), drawing);
    // Model units of one drawing unit, as the filter's unit setting made them: taken from the
    // first text, which the drawing places at (5, 80).
    double unit = 1.0;
    const auto mm = [&unit](double x, double y) { return Pt3D(x * unit, y * unit, 0); };
    plat::Image imported;
    WhenStarted([&] {
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 5, 5);
        });
        ImportThroughTheDialog(drawing, 4, false);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_ + 1) << "one undo step";
            std::vector<std::string> texts;
            for (TextClass* t : Live<TextClass>()) {
                texts.push_back(t->GetText());
                Pt3D at;
                t->GetPts(&at, 0);
                if (texts.back() == "\xD8" "20\xB1" "0.1")
                    unit = at.y / 80.0;
            }
            for (const char* expected : {"\xD8" "20\xB1" "0.1", "Title", "MTEXT 45\xB0", "M6", "20", "M8", "30"})
                EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
            int definitions = 0, instances = 0;
            for (SymbolClass* s : Live<SymbolClass>()) {
                definitions += s->IsDefinition() ? 1 : 0;
                instances += s->IsInstance() ? 1 : 0;
                if (s->IsDefinition()) {
                    EXPECT_STREQ(s->SymbolName(), "Bolt");
                }
            }
            EXPECT_EQ(definitions, 1) << "the symbol Bolt exists once";
            EXPECT_EQ(instances, 2);
            // The rectangle's four lines, the five rows of its hatch and the block's line.
            EXPECT_EQ(Live<LineClass>().size(), 10u);
            imported = ui::SnapshotClient(window_);
            SavePicture(imported, "dxf_texts_imported.png");
            CompareFrame("ZD_DXF_TEXTS_REAL_GRAB", "dxf_texts_real_road.png");
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live<TextClass>().empty()) << "Edit > Undo takes the import back";
            EXPECT_TRUE(Live<SymbolClass>().empty());
            EXPECT_TRUE(Live<LineClass>().empty());
            // The window after the Undo (the view the import set) against the one before it.
            const plat::Image undone = ui::SnapshotClient(window_);
            SavePicture(undone, "dxf_texts_undone.png");
            struct Probe {
                const char* what;
                Pt3D at;
                bool drawn;
            };
            const Probe probes[] = {
                {"the first text", mm(15, 82), true},
                {"the underlined text", mm(64, 82), true},
                {"the multi-line text, turned by 30 degrees", mm(21, 62), true},
                {"the first bolt's circle", mm(20, 45), true},
                {"the first bolt's attribute", mm(28, 43), true},
                {"the second bolt's circle (scaled 2)", mm(50, 50), true},
                {"a row of the hatch", mm(90, 16), true},
                {"another row of the hatch", mm(75, 20), true},
                {"between the rows", mm(90, 14), false},
                {"inside the solid hatch (a filled polygon)", mm(90, 50), true},
            };
            for (const Probe& p : probes) {
                const int changed = ChangedAround(undone, imported, PixelOf(p.at), p.drawn ? 10 : 1);
                if (p.drawn) {
                    EXPECT_GT(changed, 0) << p.what;
                } else {
                    EXPECT_EQ(changed, 0) << p.what;
                }
            }
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// A file of LibreCAD's parts library (plan/air_water/wt3.dxf, written by libdxfrw: its dimension
// style names a text style in a handle's group) with a solid hatch of the 10 x 5 rectangle and a
// spline of five fit points alone (tests/fixtures/dxf/real/): File > Import brings the hatch as a
// filled polygon without an outline, the spline as the curve through its fit points and the two
// polylines as groups, with no question (the log stays empty); one Edit > Undo takes them away.
// tests/app/real_dxf_librecad_road.sh takes the same road in the real program and grabs the
// window (ZD_DXF_LIBRECAD_REAL_GRAB), which the frame here is compared with.
TEST_F(DxfFileImportRoad, ALibreCadFileWithASolidHatchAndAFitPointSplineComesInWhole) {
    InstallLanguage();
    const std::string drawing = dir.file("librecad_wt3_fit_spline.dxf");
    std::filesystem::copy_file(FixturePath("dxf/real/librecad_wt3_fit_spline.dxf"), drawing);
    plat::Image empty, imported;
    WhenStarted([&] {
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] { empty = ui::SnapshotClient(window_); });
        });
        ImportThroughTheDialog(drawing, 4, false);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            EXPECT_EQ(logBox_.count, 0) << "nothing left out, nothing noted: no question";
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_ + 1) << "one undo step";
            const auto fills = Live(QEN_POLYGON);
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_NE(static_cast<PolyClass*>(fills[0])->FillPattern, 0);
            const auto splines = Live(QEN_ACURVE);
            ASSERT_EQ(splines.size(), 1u);
            for (const Pt3D& fit : {Pt3D(0, 7, 0), Pt3D(3, 9, 0), Pt3D(5, 6.5, 0), Pt3D(7, 9, 0), Pt3D(10, 7, 0)}) {
                Pt3D nearest, tangent;
                double t = 0.0;
                static_cast<CurveClass*>(splines[0])->ClosestPoint(0, fit, &nearest, &tangent, &t);
                EXPECT_LT((nearest - fit).Length(), 1e-9) << fit.x;
            }
            EXPECT_EQ(Live(QEN_GROUP).size(), 2u);
            imported = ui::SnapshotClient(window_);
            SavePicture(imported, "dxf_librecad_imported.png");
            // Inside the hatch the fill is drawn; above it only the spline.
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(6.5, 2.5, 0)), 1), 0) << "the fill";
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(0, 7, 0)), 3), 0) << "the spline";
            CompareFrame("ZD_DXF_LIBRECAD_REAL_GRAB", "dxf_librecad_real_road.png");
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live(QEN_POLYGON).empty()) << "Edit > Undo takes the import back";
            EXPECT_TRUE(Live(QEN_ACURVE).empty());
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// tools/make_dwg_fixtures.py's walls drawing (a line, a circle and a text on "Walls", in
// millimetres) merged through File > Import twice: first as the DWG file through "*.DWG" (the
// row after "*.DRM, *.DR6"), then, after Edit > Undo took it back in one step, as its DXF twin
// written by ezdxf through "*.DXF" (one row further down). Both bring the same entities on
// "Walls" and draw the same picture after Zoom All; pixel probes find the line, the circle and
// the text.
// tests/app/real_dwg_import_road.sh takes the DWG half in the real program under Xvfb and grabs
// the window (ZD_DWG_WALLS_REAL_GRAB), which the frame here is compared with.
void DxfFileImportRoad::DwgWallsRoad(const std::string& fixture, const char* realGrab) {
    InstallLanguage();
    const std::string dwg = dir.file(fixture);
    const std::string dxf = dir.file("walls.dxf");
    std::filesystem::copy_file(FixturePath("dwg/" + fixture), dwg);
    std::filesystem::copy_file(FixturePath("dwg/walls.dxf"), dxf);
    plat::Image empty, fromDwg, fromDxf;
    double unit = 1.0;
    auto counts = [] {
        int lines = 0, circles = 0, texts = 0;
        for (LineClass* l : Live<LineClass>())
            lines += LayerOf(l) == "Walls" ? 1 : 0;
        for (CircleClass* c : Live<CircleClass>())
            circles += LayerOf(c) == "Walls" ? 1 : 0;
        for (TextClass* t : Live<TextClass>())
            texts += LayerOf(t) == "Walls" ? 1 : 0;
        return std::array<int, 3>{lines, circles, texts};
    };
    WhenStarted([&] {
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
        });
        ImportThroughTheDialog(dwg, 3, false, "*.DWG");
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            EXPECT_EQ(logBox_.count, 0) << "no log notes";
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_ + 1) << "one undo step";
            EXPECT_EQ(counts(), (std::array<int, 3>{1, 1, 1}));
            ASSERT_EQ(Live<CircleClass>().size(), 1u);
            // The drawing's unit in the document's (the dialog's unit choice as stored).
            unit = Live<CircleClass>()[0]->GetRadius() / 25.0;
        });
        // Zoom All.
        driver().Key('E');
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            fromDwg = ui::SnapshotClient(window_);
            SavePicture(fromDwg, "dwg_walls_imported.png");
            CompareFrame(realGrab, "dwg_walls_real_road.png");
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_EQ(counts(), (std::array<int, 3>{0, 0, 0})) << "Edit > Undo takes the import back";
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().Move(window_, 5, 5);
        driver().OnIdle([&] {
            // Pixel probes against the window without the drawing, in the same view.
            empty = ui::SnapshotClient(window_);
            const double mm = unit;
            EXPECT_GT(ChangedAround(empty, fromDwg, PixelOf(Pt3D(50 * mm, 10 * mm, 0)), 3), 0) << "the line";
            EXPECT_GT(ChangedAround(empty, fromDwg, PixelOf(Pt3D(50 * mm, 75 * mm, 0)), 3), 0) << "the circle";
            EXPECT_GT(ChangedAround(empty, fromDwg, PixelOf(Pt3D(33 * mm, 88 * mm, 0)), 4), 0) << "the text";
            EXPECT_EQ(ChangedAround(empty, fromDwg, PixelOf(Pt3D(80 * mm, 40 * mm, 0)), 3), 0)
                << "nothing beside them";
        });
        // The dialog comes back with "*.DWG"; "*.DXF" is the next row.
        ImportThroughTheDialog(dxf, 1, false);
        driver().OnIdle([&] {
            EXPECT_EQ(counts(), (std::array<int, 3>{1, 1, 1}));
            ASSERT_EQ(Live<CircleClass>().size(), 1u);
            EXPECT_NEAR(Live<CircleClass>()[0]->GetRadius(), 25.0 * unit, 1e-9);
        });
        driver().Key('E');
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            fromDxf = ui::SnapshotClient(window_);
            SavePicture(fromDxf, "dwg_walls_twin.png");
            EXPECT_TRUE(fromDxf == fromDwg) << "the DWG file is drawn as its DXF twin";
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DxfFileImportRoad, ADwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin) {
    DwgWallsRoad("walls_r2000.dwg", "ZD_DWG_WALLS_REAL_GRAB");
}

// The same drawing in the paged container of R2004 (tests/app/real_dwg2004_import_road.sh takes
// its half in the real program).
TEST_F(DxfFileImportRoad, AnR2004DwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin) {
    DwgWallsRoad("walls_r2004.dwg", "ZD_DWG2004_WALLS_REAL_GRAB");
}

// The same drawing as R2018 saves it (the objects of three streams, UTF-16 texts, bit-coded
// types) in the paged container; tests/app/real_dwg2018_import_road.sh takes its half in the
// real program.
// The same drawing in the coded container of R2007 (Reed-Solomon coded header and pages, the
// R2007 compression); tests/app/real_dwg2007_import_road.sh takes its half in the real program.
TEST_F(DxfFileImportRoad, AnR2007DwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin) {
    DwgWallsRoad("walls_r2007.dwg", "ZD_DWG2007_WALLS_REAL_GRAB");
}

TEST_F(DxfFileImportRoad, AnR2018DwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin) {
    DwgWallsRoad("walls_r2018.dwg", "ZD_DWG2018_WALLS_REAL_GRAB");
}

}  // namespace
}  // namespace zdtest
