// The road of the Mesh palette in the running program on the headless host: Window > Meshes
// shows the "Mesh:" palette; its 4 Nodes cell and four clicks in the top view make a shaded
// quad (one mesh of one face, picked up by pixel probes in the shaded mode); Edit > Undo takes
// it away again; a line drawn with Single Line and extruded along two clicks makes a strip,
// which Edit > Undo takes away too. tests/app/real_mesh_road.sh drives the same road in the real program under
// Xvfb; ZD_MESH_REAL_PICTURE=its picture compares the two over the drawing area, and
// ZD_ROAD_PICTURES=folder writes the frame's picture.
#include "common/ui/program_road.h"
#include "curve_tools/mesh_tools.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "entities/hot_button.h"
#include "entities/sound_class.h"
#include "menus/popup_class.h"
#include "model/mesh_class.h"

namespace zdtest {
namespace {

using namespace w32;

class MeshRoad : public InchPerPixelRoad {
protected:
    // A line drawn with Single Line, then Extrude: the line picked and two clicks for the
    // vector make a strip of the remembered 25 samples; Edit > Undo takes it away.
    void ExtrudeALine() {
        PopUpClass* palette = palette_;
        HWND cells = cells_;
        ChooseLineTool(0);
        for (const Pt3D& p : {Pt3D(-80, -60, 0), Pt3D(80, -60, 0)}) {
            const POINT s = ScreenOf(p);
            Note("line end", s);
            MoveAt(window_, s.x - 4, s.y - 4);
            ClickAt(s);
        }
        driver().Key(VK_ESCAPE);
        const POINT extrude = ItemOnScreen(palette, 3);
        Note("Extrude cell", extrude);
        ClickAt(cells, extrude.x, extrude.y);
        for (const Pt3D& p : {Pt3D(0, -60, 0), Pt3D(-100, 0, 0), Pt3D(-100, 80, 0)}) {
            const POINT s = ScreenOf(p);
            Note("pick, then the vector", s);
            driver().Advance(600);
            MoveAt(window_, s.x - 4, s.y - 4);
            ClickAt(s);
        }
        MoveAt(window_, 1500, 900);
        driver().OnIdle([&] {
            const std::vector<MeshClass*> meshes = Live<MeshClass>();
            ASSERT_EQ(meshes.size(), 1u);
            MeshClass* strip = meshes[0];
            EXPECT_EQ(strip->IsSubType(255), MESH_EXTRUSION);
            EXPECT_EQ(strip->FaceCount, 24);
            EXPECT_NEAR(strip->Vertices[25].y, 20.0f, 3.0f) << "the second row, moved by 80";
            SavePicture(ui::Snapshot(Win_FrameWindow()), "mesh_road_strip.png");
            driver().Key(VK_ESCAPE);
            driver().Menu(130 * 256 + 1);  // Edit > Undo
            driver().OnIdle([&] {
                EXPECT_TRUE(Live<MeshClass>().empty()) << "undo removes the strip";
                session.dialogs().ScriptMessageBox(IDNO);
                CloseFrame();
            });
        });
    }
    PopUpClass* palette_ = nullptr;
    HWND cells_ = nullptr;
};

// Two lines drawn with Single Line, then From Curves: a box dragged over both makes one mesh
// through them (25 samples each, the spacing of the message line); Edit > Undo takes it away.
// tests/app/real_mesh_curves_road.sh takes the same road in the real program;
// ZD_MESH_CURVES_REAL_PICTURE=its picture compares the two over the drawing area.
TEST_F(MeshRoad, FromCurvesMakesAMeshThroughTwoBoxedLines) {
    InstallLanguage();
    WhenStarted([&] {
        PopUpClass* palette = MeshMenu_Palette();
        ASSERT_NE(palette, nullptr);
        ChooseLineTool(0);
        for (const Pt3D& p : {Pt3D(-80, -40, 0), Pt3D(80, -40, 0), Pt3D(-80, 40, 0),
                              Pt3D(80, 40, 0)}) {
            const POINT s = ScreenOf(p);
            Note("line end", s);
            MoveAt(window_, s.x - 4, s.y - 4);
            ClickAt(s);
        }
        driver().Key(VK_ESCAPE);
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_RETURN);
        driver().OnIdle([&, palette] {
            ASSERT_EQ(Live<LineClass>().size(), 2u);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            ASSERT_TRUE(IsWindowVisible(cells));
            const POINT item = ItemOnScreen(palette, 2);
            Note("From Curves cell", item);
            ClickAt(cells, item.x, item.y);
            driver().Advance(600);
            const POINT from = Local(window_, ScreenOf(Pt3D(-100, 70, 0)).x,
                                     ScreenOf(Pt3D(-100, 70, 0)).y);
            const POINT to = Local(window_, ScreenOf(Pt3D(100, -70, 0)).x,
                                   ScreenOf(Pt3D(100, -70, 0)).y);
            driver().Move(window_, from.x, from.y).Press(window_, from.x, from.y);
            driver().Move(window_, (from.x + to.x) / 2, (from.y + to.y) / 2);
            driver().Move(window_, to.x, to.y).Release(window_, to.x, to.y);
            MoveAt(window_, 1500, 900);
            driver().OnIdle([&] {
                EXPECT_STREQ(PaletteTools_Running(), "MeshTool_Run");
                const std::vector<MeshClass*> meshes = Live<MeshClass>();
                ASSERT_EQ(meshes.size(), 1u);
                MeshClass* m = meshes[0];
                EXPECT_EQ(m->IsSubType(255), MESH_CURVES_SPACED);
                EXPECT_EQ(m->VertexCount, 2 * MeshCmd_SampleCount());
                EXPECT_EQ(m->FaceCount, MeshCmd_SampleCount() - 1);
                CompareWithGrab("ZD_MESH_CURVES_REAL_PICTURE", "mesh_road_curves.png", 500, 120,
                                900, 700);
                driver().Key(VK_ESCAPE);
                driver().Menu(130 * 256 + 1);  // Edit > Undo
                driver().OnIdle([&] {
                    EXPECT_TRUE(Live<MeshClass>().empty()) << "undo removes the mesh";
                    EXPECT_EQ(Live<LineClass>().size(), 2u);
                    session.dialogs().ScriptMessageBox(IDNO);
                    CloseFrame();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MeshRoad, FourNodesMakeAShadedQuadAndExtrudeAStripThatUndoTakesAway) {
    InstallLanguage();
    WhenStarted([&] {
        palette_ = MeshMenu_Palette();
        PopUpClass* palette = palette_;
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->Name, "Mesh:");
        cells_ = Win_GetAppWindow(palette->WindowId);
        HWND cells = cells_;
        EXPECT_FALSE(IsWindowVisible(cells)) << "built hidden";
        // Window > Meshes through the keyboard, as the real run does.
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_RETURN);
        driver().OnIdle([&] {
            PopUpClass* palette = palette_;
            HWND cells = cells_;
            ASSERT_TRUE(IsWindowVisible(cells));
            ClickShaded();
            const POINT nodes = ItemOnScreen(palette, 1);
            Note("4 Nodes cell", nodes);
            ClickAt(cells, nodes.x, nodes.y);
            driver().OnIdle([&] {
                EXPECT_STREQ(PaletteTools_Running(), "MeshTool_Run");
                const Pt3D corners[4] = {Pt3D(-60, -40, 0), Pt3D(60, -40, 0), Pt3D(60, 40, 0),
                                         Pt3D(-60, 40, 0)};
                for (const Pt3D& p : corners) {
                    const POINT s = ScreenOf(p);
                    Note("corner", s);
                    MoveAt(window_, s.x - 4, s.y - 4);
                    ClickAt(s);
                }
                MoveAt(window_, 1500, 900);
                driver().OnIdle([&] {
                    const std::vector<MeshClass*> meshes = Live<MeshClass>();
                    ASSERT_EQ(meshes.size(), 1u);
                    MeshClass* m = meshes[0];
                    ASSERT_EQ(m->FaceCount, 1);
                    EXPECT_FALSE(m->Faces[0].IsTriangle());
                    EXPECT_NEAR(m->Vertices[2].x, 60.0f, 3.0f);
                    EXPECT_NEAR(m->Vertices[2].y, 40.0f, 3.0f);
                    CompareWithGrab("ZD_MESH_REAL_PICTURE", "mesh_road.png", 500, 120, 900, 700);
                    const plat::Image frame = ui::Snapshot(window_);
                    // The middle of the quad is shaded, a point well outside it is not.
                    const POINT in = ScreenOf(Pt3D(10, 5, 0)), out = ScreenOf(Pt3D(10, 80, 0));
                    const POINT inside = Local(window_, in.x, in.y);
                    const POINT outside = Local(window_, out.x, out.y);
                    EXPECT_NE(frame.Pixel(inside.x, inside.y), frame.Pixel(outside.x, outside.y))
                        << "the quad is drawn shaded";
                    driver().Key(VK_ESCAPE);
                    driver().Menu(130 * 256 + 1);  // Edit > Undo
                    driver().OnIdle([&] {
                        EXPECT_TRUE(Live<MeshClass>().empty()) << "undo removes the face";
                        ExtrudeALine();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// A quad of 4 Nodes, a hot button and a sound, saved with Save As, closed and opened again: the
// mesh comes back with equal arrays, the button with its fields and the sound with its picture.
TEST_F(MeshRoad, AQuadAHotButtonAndASoundSavedAndReopenedComeBackEqual) {
    InstallLanguage();
    TempDir dir;
    const std::string path = dir.file("meshes.zd");
    std::vector<float> vertices, normals;
    std::vector<int32_t> faces;
    WhenStarted([&] {
        PopUpClass* palette = MeshMenu_Palette();
        ASSERT_NE(palette, nullptr);
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_RETURN);
        driver().OnIdle([&, palette] {
            HWND cells = Win_GetAppWindow(palette->WindowId);
            const POINT nodes = ItemOnScreen(palette, 1);
            ClickAt(cells, nodes.x, nodes.y);
            for (const Pt3D& p : {Pt3D(-60, -40, 0), Pt3D(60, -40, 0), Pt3D(60, 40, 0),
                                  Pt3D(-60, 40, 0)}) {
                const POINT s = ScreenOf(p);
                MoveAt(window_, s.x - 4, s.y - 4);
                ClickAt(s);
            }
            MoveAt(window_, 1500, 900);
            driver().OnIdle([&] {
                const std::vector<MeshClass*> meshes = Live<MeshClass>();
                ASSERT_EQ(meshes.size(), 1u);
                const MeshClass* m = meshes[0];
                vertices.assign(&m->Vertices[0].x, &m->Vertices[0].x + 3 * m->VertexCount);
                normals.assign(&m->Normals[0].x, &m->Normals[0].x + 3 * m->NormalCount);
                for (int32_t i = 0; i < m->FaceCount; ++i)
                    for (int c = 0; c < 4; ++c) {
                        faces.push_back(m->Faces[i].vertex[c]);
                        faces.push_back(m->Faces[i].normal[c]);
                    }
                auto* button = new HotButtonClass();
                const Pt3D at(10, 20, 0);
                button->AssignPts(&at, 1);
                button->Flags = HOT_STANDARD_VIEW;
                button->View = 2;
                button->SetLabel("Front");
                DocEntities()->Add(button);
                // A sound as documents bring them, with a picture of its own.
                auto* sound = new SoundClass();
                const Pt3D spot[2] = {{-30, -20, 0}, {-30, -20, 0}};
                sound->AssignPts(spot, 2);
                sound->SetSubType(3);
                sound->File.SetFolderAndName("/sounds/", "bell.wav");
                auto picture = std::make_shared<SoundPicture>();
                picture->width = 3;
                picture->height = 2;
                picture->pixels.assign(18, 0);
                picture->pixels[4] = 200;
                sound->Picture = picture;
                DocEntities()->Add(sound);
                driver().Key(VK_ESCAPE);
                session.dialogs().ScriptSave(path);
            });
            driver().Menu(129 * 256 + 6);  // Save As
            driver().Menu(129 * 256 + 4);  // Close
            driver().Menu(129 * 256 + 1);  // New
            driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
            driver().Menu(129 * 256 + 2);  // Open
            driver().Move(Win_FrameWindow(), 5, 5);
            driver().Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                const std::vector<MeshClass*> meshes = Live<MeshClass>();
                ASSERT_EQ(meshes.size(), 1u);
                const MeshClass* m = meshes[0];
                ASSERT_EQ(3 * m->VertexCount, static_cast<int32_t>(vertices.size()));
                ASSERT_EQ(3 * m->NormalCount, static_cast<int32_t>(normals.size()));
                EXPECT_EQ(std::vector<float>(&m->Vertices[0].x,
                                             &m->Vertices[0].x + 3 * m->VertexCount),
                          vertices);
                EXPECT_EQ(std::vector<float>(&m->Normals[0].x, &m->Normals[0].x + 3 * m->NormalCount),
                          normals);
                std::vector<int32_t> back;
                for (int32_t i = 0; i < m->FaceCount; ++i)
                    for (int c = 0; c < 4; ++c) {
                        back.push_back(m->Faces[i].vertex[c]);
                        back.push_back(m->Faces[i].normal[c]);
                    }
                EXPECT_EQ(back, faces);
                const std::vector<HotButtonClass*> buttons = Live<HotButtonClass>();
                ASSERT_EQ(buttons.size(), 1u);
                EXPECT_STREQ(buttons[0]->Label, "Front");
                EXPECT_EQ(buttons[0]->Flags, HOT_STANDARD_VIEW);
                EXPECT_EQ(buttons[0]->View, 2);
                EXPECT_DOUBLE_EQ(buttons[0]->Pts[0].y, 20.0);
                const std::vector<SoundClass*> sounds = Live<SoundClass>();
                ASSERT_EQ(sounds.size(), 1u);
                EXPECT_STREQ(sounds[0]->File.name, "bell.wav");
                EXPECT_EQ(sounds[0]->IconBitmap(), kSoundIconBitmap);
                ASSERT_NE(sounds[0]->Picture, nullptr);
                EXPECT_EQ(sounds[0]->Picture->width, 3);
                EXPECT_EQ(sounds[0]->Picture->pixels[4], 200);
                SavePicture(ui::Snapshot(Win_FrameWindow()), "mesh_road_reopened.png");
                CloseFrame();  // the opened document is unchanged: nothing is asked
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
