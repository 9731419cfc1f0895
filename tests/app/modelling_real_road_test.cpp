// The whole modelling road in the running program, one script with a check after each step,
// driven through the same screen points and keys as tests/app/real_modelling_road.sh
// drives the real program under Xvfb:
//  1. Window > Solids, the iso view zoomed in and shaded; a block by its corners, a cylinder by
//     its axis through it and a sphere by its centre beside it, chosen on the primitives pop-out;
//  2. in the top view a single line, a centre-point circle and a 3-point arc;
//  3. the Select tool's click on the block and Shift-click on the cylinder, Subtract chosen on
//     the features pop-out; Unite, its result and the sphere picked;
//  4. Extrude on the profiles pop-out, "Along Normal" chosen on the message line's list, the
//     length typed, the circle picked;
//  5. Ctrl+Z back through every step to the empty document, Ctrl+Y to the end;
//  6. the line selected, Ctrl+C, Ctrl+V; the arc selected, Ctrl+X, Ctrl+V; two Ctrl+Z;
//  7. File > Save As, Close and Open.
// Each step's model (kinds, volumes within 1e-9, curve points) and picture are kept; Undo must
// bring back the model and the picture of the step before. The frame's pictures after the
// subtraction, before saving and after reopening are compared with the real program's window
// grabs named by ZD_REAL_SUBTRACT, ZD_REAL_SAVED and ZD_REAL_REOPENED; ZD_ROAD_PICTURES=folder
// writes them.
#include <cmath>
#include <string>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/tool_opts.h"
#include "display/gl/silhouettes_later.h"
#include "display/views/view_palette.h"
#include "document/layer_class.h"
#include "input/message_line.h"
#include "solidcmds/solid_crv.h"

namespace zdtest {
namespace {

using namespace w32;

// The screen points of the script (a 1920 x 1080 screen, the frame at its top left corner).
constexpr POINT kSelectCell{15, 84}, kLinesCell{15, 108}, kArcsCell{15, 132}, kCirclesCell{15, 156};
constexpr POINT kPrimitivesCell{55, 84}, kProfilesCell{55, 108}, kFeaturesCell{55, 132};
constexpr POINT kShadedCell{315, 403};
constexpr POINT kSphereItem{85, 84}, kCylinderItem{175, 84};
constexpr POINT kUniteItem{85, 132}, kSubtractItem{115, 132}, kExtrudeItem{115, 108};
constexpr POINT kThreePointArcItem{76, 132};
constexpr POINT kMethodField{108, 63};
constexpr POINT kAside{1500, 900};  // empty space in the drawing area
constexpr int kZooms = 5;
// The iso view zoomed in five times: (0, 0, 0), (2, 2, 0) and (2, 2, 2), the block's corners;
// (-3, 1, 0) and (5, 1, 0), the cylinder's axis; (4, -2, 0), the sphere's centre; (1, 1, 2) on
// the block's top face, (4, 1, 1) on top of the cylinder beside the block, (4, -2, 0.4) near the
// top of the sphere; (1, -6, 0) on the circle, (-4, -3.5, 0) on the line, (-6, -2, 0) on the arc.
constexpr POINT kCorner1{952, 549}, kCorner2{1145, 549}, kHeight{1145, 437};
constexpr POINT kAxis1{855, 437}, kAxis2{1242, 661}, kSphereCentre{1048, 717};
constexpr POINT kOnBlock{1048, 437}, kOnCylinder{1193, 577}, kOnSphere{1048, 695};
constexpr POINT kOnCircle{711, 745}, kOnLine{590, 535}, kOnArc{566, 437};
// The top view zoomed in five times: the line from (-5, -2, 0) to (-3, -5, 0); the circle about
// (1, -5, 0) through (2, -5, 0); the arc from (-7, -1, 0) through (-6, -2, 0) to (-5, -1, 0).
constexpr POINT kLine1{609, 686}, kLine2{746, 892};
constexpr POINT kCircleCentre{1021, 892}, kCircleRim{1089, 892};
constexpr POINT kArc1{472, 618}, kArc2{540, 686}, kArc3{609, 618};
constexpr double kLength = 2.0;  // the extrusion's typed length
constexpr double kSphere = M_PI / 6.0;  // the sphere's volume
// What the grabs are compared over: the drawing area right of the palettes, above the bar.
constexpr int kLeft = 400, kTop = 250, kWidth = 1100, kHeightPx = 600;

// A curve as the road sees it: its type and definition points.
struct Curve {
    int32_t type = 0;
    std::vector<Pt3D> points;
};

// What the model shows: each displayed solid's kind and volume, the displayed curves, and the
// solids kept hidden.
struct ModelState {
    std::vector<std::pair<int, double>> solids;
    std::vector<Curve> curves;
    int hidden = 0;
};

class ModellingRealRoad : public ProgramRoadTest {
protected:
    ModellingRealRoad() : ProgramRoadTest(Options{.inchPerPixel = true}) {}
    void Click(POINT p) {
        MoveAt(window_, p.x - 3, p.y - 3);
        ClickAt(window_, p.x, p.y);
    }
    void Key(int vk, unsigned mods = ui::kNoMods) { driver().Key(vk, mods); }
    // A view key with the pointer over the drawing area, as the script gives it.
    void ViewKey(int vk, int zooms = 0) {
        MoveAt(window_, 900, 500);
        driver().Key(vk);
        for (int i = 0; i < zooms; ++i)
            driver().Key(VK_OEM_6, ui::kNoMods, "]");
    }
    void IsoShaded(int zooms) {
        ViewKey('F', zooms);
        ClickAt(Win_GetAppWindow(gViewPalette->WindowId), kShadedCell.x, kShadedCell.y);
    }
    // A cell of the Solids palette held, the pop-out's item chosen (a second apart from the
    // click before, so that the two are not taken for a double-click).
    void Choose(POINT cell, POINT item) {
        driver().Advance(1000);
        ChooseAt(cells_, cell, item);
    }

    static ModelState State() {
        ModelState m;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e || e->IsDeleted(255))
                continue;
            if (auto* s = dynamic_cast<SolidClass*>(e)) {
                if (s->IsDisplayable())
                    m.solids.emplace_back(s->GetKind(), Volume(s));
                else
                    ++m.hidden;
            } else if ((e->IsType(QEN_LINE) || e->IsType(QEN_CIRCLE)) && e->IsDisplayable()) {
                Curve c;
                c.type = e->IsType(QEN_LINE) ? QEN_LINE : QEN_CIRCLE;
                for (int32_t i = 0; i < e->GetNumPts(); ++i) {
                    Pt3D p;
                    e->GetPts(&p, i);
                    c.points.push_back(p);
                }
                m.curves.push_back(c);
            }
        }
        return m;
    }
    // The same solids and curves; a feature's kind and 16 stand for one solid before and after
    // the main loop flattened it.
    static void ExpectSame(const ModelState& want, const ModelState& got,
                           const std::string& where, bool sameHidden = true) {
        SCOPED_TRACE(where);
        ASSERT_EQ(got.solids.size(), want.solids.size());
        auto flat = [](int k) { return SolidClass::IsPrimitiveKind(k) ? k : SOLID_KIND_BODY; };
        for (size_t i = 0; i < want.solids.size(); ++i) {
            EXPECT_EQ(flat(got.solids[i].first), flat(want.solids[i].first)) << i;
            EXPECT_NEAR(got.solids[i].second, want.solids[i].second, 1e-9) << i;
        }
        ASSERT_EQ(got.curves.size(), want.curves.size());
        for (size_t i = 0; i < want.curves.size(); ++i) {
            EXPECT_EQ(got.curves[i].type, want.curves[i].type) << i;
            ASSERT_EQ(got.curves[i].points.size(), want.curves[i].points.size()) << i;
            for (size_t k = 0; k < want.curves[i].points.size(); ++k)
                EXPECT_NEAR((got.curves[i].points[k] - want.curves[i].points[k]).Length(), 0.0,
                            1e-9)
                    << i << " point " << k;
        }
        if (sameHidden) {
            EXPECT_EQ(got.hidden, want.hidden);
        }
    }
    static std::vector<SolidClass*> Shown() {
        std::vector<SolidClass*> out;
        for (SolidClass* s : Solids())
            if (s->IsDisplayable())
                out.push_back(s);
        return out;
    }
    static Pt3D Point(EntData* e, int32_t i) {
        Pt3D p;
        e->GetPts(&p, i);
        return p;
    }
    // Keeps the model and the picture of the step just done, with no feedback and nothing
    // selected (as after Undo): the tool's pass ended by an Escape, the Select tool chosen and
    // the selection emptied by a second Escape.
    void Record(const std::string& name) {
        Key(VK_ESCAPE);
        ClickAt(tools_, kSelectCell.x, kSelectCell.y);
        Key(VK_ESCAPE);
        MoveAt(window_, kAside.x, kAside.y);
        driver().OnIdle([this, name] {
            names_.push_back(name);
            states_.push_back(State());
            pictures_.push_back(ui::SnapshotClient(window_));
            SavePicture(pictures_.back(), "road_" + std::to_string(names_.size() - 1) + "_" +
                                              name + ".png");
        });
    }
    // The frame against the real program's grab named by the variable.
    static void CompareFrame(const char* file, const char* variable) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, file);
        CompareWithGrab(frame, variable, kLeft, kTop, kWidth, kHeightPx, 16, 60);
    }

    void ModelSteps();
    void CurveSteps();
    void BooleanSteps();
    void UndoRedoSteps();
    void ClipboardSteps();
    void FileSteps();

    HWND cells_ = nullptr;
    double block_ = 0.0;  // the block's volume
    std::vector<std::string> names_;
    std::vector<ModelState> states_;
    std::vector<plat::Image> pictures_;
    ModelState saved_;
    plat::Image savedPicture_;
    Curve arc_;
    std::string path_;
};

// 1. The block, the cylinder and the sphere, each shaded.
void ModellingRealRoad::ModelSteps() {
    Record("empty");
    // The primitives cell opens on the Block command (corners).
    ClickAt(cells_, kPrimitivesCell.x, kPrimitivesCell.y);
    Click(kCorner1);
    Click(kCorner2);
    Click(kHeight);
    driver().OnIdle([this] {
        const std::vector<SolidClass*> shown = Shown();
        ASSERT_EQ(shown.size(), 1u);
        SolidClass* block = shown[0];
        EXPECT_EQ(block->GetKind(), 122);
        // The corners on the work plane's grid; the height as clicked, off the plane.
        EXPECT_NEAR(block->Dim[0], 2.0, 1e-9);
        EXPECT_NEAR(block->Dim[1], 2.0, 1e-9);
        EXPECT_NEAR(block->Dim[2], 2.0, 0.05);
        block_ = Volume(block);
        EXPECT_NEAR(block_, block->Dim[0] * block->Dim[1] * block->Dim[2], 1e-9);
    });
    Record("block");
    Choose(kPrimitivesCell, kCylinderItem);
    Click(kAxis1);
    Click(kAxis2);
    driver().OnIdle([] {
        EXPECT_EQ(SolidMenus_PopUp(0)->GetCurrentItem(), 3);
        const std::vector<SolidClass*> shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1]->GetKind(), 141);
        // Radius 1 (the first run's size) along 8.
        EXPECT_NEAR(Volume(shown[1]), M_PI * 8, 1e-9);
    });
    Record("cylinder");
    Choose(kPrimitivesCell, kSphereItem);
    Click(kSphereCentre);
    driver().OnIdle([] {
        EXPECT_EQ(SolidMenus_PopUp(0)->GetCurrentItem(), 0);
        const std::vector<SolidClass*> shown = Shown();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[2]->GetKind(), 100);
        // Diameter 1, the first run's size.
        EXPECT_NEAR(Volume(shown[2]), kSphere, 1e-9);
    });
    Record("sphere");
    driver().OnIdle([this] {
        // Each solid changed its corner of the picture: drawn, and shaded, not outlined.
        const POINT inside[] = {kOnBlock, kOnCylinder, kOnSphere};
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(ChangedAround(pictures_[static_cast<size_t>(i)],
                                    pictures_[static_cast<size_t>(i + 1)],
                                    Local(window_, inside[i].x, inside[i].y), 3),
                      40)
                << names_[static_cast<size_t>(i + 1)];
    });
}

// 2. In the top view: the line, the circle and the arc; each step is kept in the iso view.
void ModellingRealRoad::CurveSteps() {
    ViewKey('D', kZooms);
    ClickAt(tools_, kLinesCell.x, kLinesCell.y);
    Click(kLine1);
    Click(kLine2);
    driver().OnIdle([] {
        const std::vector<EntData*> lines = Live(QEN_LINE);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR((Point(lines[0], 0) - Pt3D(-5, -2, 0)).Length(), 0.0, 1e-9);
        EXPECT_NEAR((Point(lines[0], 1) - Pt3D(-3, -5, 0)).Length(), 0.0, 1e-9);
    });
    ViewKey('F');
    Record("line");
    ViewKey('D');
    ClickAt(tools_, kCirclesCell.x, kCirclesCell.y);
    Click(kCircleCentre);
    Click(kCircleRim);
    driver().OnIdle([] {
        const std::vector<EntData*> circles = Live(QEN_CIRCLE);
        ASSERT_EQ(circles.size(), 1u);
        auto* c = static_cast<CircleClass*>(circles[0]);
        Pt3D centre;
        c->GetCenter(&centre);
        EXPECT_NEAR((centre - Pt3D(1, -5, 0)).Length(), 0.0, 1e-9);
        EXPECT_NEAR(c->GetRadius(), 1.0, 1e-9);
    });
    ViewKey('F');
    Record("circle");
    ViewKey('D');
    driver().Advance(1000);
    ChooseAt(tools_, kArcsCell, kThreePointArcItem);
    Click(kArc1);
    Click(kArc2);
    Click(kArc3);
    driver().OnIdle([] {
        const std::vector<EntData*> circles = Live(QEN_CIRCLE);
        ASSERT_EQ(circles.size(), 2u);
        auto* arc = static_cast<CircleClass*>(circles[1]);
        Pt3D centre;
        arc->GetCenter(&centre);
        // Through (-7, -1), (-6, -2) and (-5, -1): about (-6, -1) with radius 1, the lower half.
        EXPECT_NEAR((centre - Pt3D(-6, -1, 0)).Length(), 0.0, 1e-9);
        EXPECT_NEAR(arc->GetRadius(), 1.0, 1e-9);
        Pt3D start, end;
        arc->GetStartEndPoints(&start, &end);
        EXPECT_NEAR(std::min((start - Pt3D(-7, -1, 0)).Length(), (end - Pt3D(-7, -1, 0)).Length()),
                    0.0, 1e-9);
        EXPECT_NEAR(std::min((start - Pt3D(-5, -1, 0)).Length(), (end - Pt3D(-5, -1, 0)).Length()),
                    0.0, 1e-9);
        EXPECT_NEAR(std::fabs(arc->GetEndAngle() - arc->GetStartAngle()), 180.0, 1e-9);
    });
    ViewKey('F');
    Record("arc");
}

// 3 and 4. Subtract by the selection, Unite by picks, the circle extruded.
void ModellingRealRoad::BooleanSteps() {
    ClickAt(tools_, kSelectCell.x, kSelectCell.y);
    Click(kOnBlock);
    driver().KeyDown(VK_SHIFT);
    Click(kOnCylinder);
    driver().KeyUp(VK_SHIFT);
    driver().OnIdle([] { EXPECT_EQ(gSelect->GetCount(), 2); });
    Choose(kFeaturesCell, kSubtractItem);
    MoveAt(window_, kAside.x, kAside.y);
    driver().OnIdle([this] {
        EXPECT_EQ(SolidMenus_PopUp(2)->GetCurrentItem(), 1);
        const std::vector<SolidClass*> shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0]->GetKind(), 100) << "the sphere is left";
        EXPECT_EQ(shown[1]->GetKind(), SOLID_KIND_SUBTRACT);
        // The cylinder crosses the block over 2 with the upper half of its section.
        EXPECT_NEAR(Volume(shown[1]), block_ - M_PI, 1e-9);
        EXPECT_EQ(gSelect->GetCount(), 0);
        EXPECT_EQ(static_cast<int>(Solids().size()) - 2, 2) << "the inputs kept, hidden";
        CompareFrame("real_road_subtract.png", "ZD_REAL_SUBTRACT");
    });
    Record("subtract");
    // Unite with nothing selected asks for the solid to add to, then the solids to add.
    Choose(kFeaturesCell, kUniteItem);
    Click(kOnBlock);
    Click(kOnSphere);
    MoveAt(window_, kAside.x, kAside.y);
    driver().OnIdle([this] {
        EXPECT_EQ(SolidMenus_PopUp(2)->GetCurrentItem(), 0);
        const std::vector<SolidClass*> shown = Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->GetKind(), SOLID_KIND_UNION);
        EXPECT_NEAR(Volume(shown[0]), block_ - M_PI + kSphere, 1e-9);
        EXPECT_EQ(Solids().size(), 5u) << "the four inputs kept, hidden";
    });
    Record("unite");

    Choose(kProfilesCell, kExtrudeItem);
    // The method field of the message line: its list's first item, along the normal; then the
    // length typed into the bar's current field.
    ClickAt(Win_GetAppWindow(gMsgLineWindow), kMethodField.x, kMethodField.y);
    Key(VK_DOWN);
    Key(VK_RETURN);
    driver().Key('2').Key(VK_RETURN);
    driver().OnIdle([] {
        EXPECT_EQ(gLastExtrudeSelect, 1) << "along the profile's normal";
        EXPECT_DOUBLE_EQ(SolidCrv_Values().length, kLength);
    });
    Click(kOnCircle);
    MoveAt(window_, kAside.x, kAside.y);
    driver().OnIdle([] {
        EXPECT_EQ(SolidMenus_PopUp(1)->GetCurrentItem(), 1);
        const std::vector<SolidClass*> shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1]->GetKind(), SOLID_KIND_EXTRUDE);
        EXPECT_NEAR(Volume(shown[1]), M_PI * kLength, 1e-9);
        EXPECT_EQ(Live(QEN_CIRCLE).size(), 2u) << "the profile circle stays";
    });
    Record("extrusion");
}

// 5. Undo back to the empty document, each step giving the model and picture before; Redo.
void ModellingRealRoad::UndoRedoSteps() {
    driver().OnIdle([this] {
        for (size_t step = states_.size() - 1; step >= 1; --step) {
            Key('Z', ui::kCtrl);
            driver().OnIdle([this, step] {
                const std::string where = "undo of the " + names_[step];
                const plat::Image now = ui::SnapshotClient(window_);
                SavePicture(now, "undo_" + names_[step] + ".png");
                ExpectSame(states_[step - 1], State(), where);
                EXPECT_EQ(ui::CompareImagesWithin(pictures_[step - 1], now, 8, 400), "")
                    << where;
            });
        }
        for (size_t step = 1; step < states_.size(); ++step) {
            Key('Y', ui::kCtrl);
            driver().OnIdle([this, step] {
                ExpectSame(states_[step], State(), "redo of the " + names_[step]);
            });
        }
        driver().OnIdle([this] {
            EXPECT_EQ(
                ui::CompareImagesWithin(pictures_.back(), ui::SnapshotClient(window_), 8, 400),
                "")
                << "the end again";
        });
        ClipboardSteps();
    });
}

// 6. The line copied and pasted, the arc cut and pasted; the paste and the cut undone.
void ModellingRealRoad::ClipboardSteps() {
    ClickAt(tools_, kSelectCell.x, kSelectCell.y);
    Click(kOnLine);
    driver().OnIdle([] {
        ASSERT_EQ(gSelect->GetCount(), 1);
        EXPECT_TRUE(gSelect->ItemEntity(0)->IsType(QEN_LINE));
    });
    Key('C', ui::kCtrl);
    Key('V', ui::kCtrl);
    driver().OnIdle([] {
        const std::vector<EntData*> lines = Live(QEN_LINE);
        ASSERT_EQ(lines.size(), 2u);
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR((Point(lines[1], k) - Point(lines[0], k)).Length(), 0.0, 1e-9) << k;
        EXPECT_EQ(lines[1]->Header.highlight, 1);
        EXPECT_EQ(lines[0]->Header.highlight, 0);
        EXPECT_EQ(gSelect->GetCount(), 1);
        EXPECT_EQ(lines[1]->Header.layer, static_cast<int16_t>(DocLayers()->GetCurrentLayer()));
    });
    Click(kOnArc);
    driver().OnIdle([this] {
        ASSERT_EQ(gSelect->GetCount(), 1);
        EntData* arc = gSelect->ItemEntity(0);
        ASSERT_TRUE(arc->IsType(QEN_CIRCLE));
        arc_ = Curve{QEN_CIRCLE, {Point(arc, 0), Point(arc, 1), Point(arc, 2)}};
    });
    Key('X', ui::kCtrl);
    driver().OnIdle([] {
        EXPECT_EQ(Live(QEN_CIRCLE).size(), 1u) << "the arc is gone";
        EXPECT_EQ(Select_Count(1), 0);
    });
    Key('V', ui::kCtrl);
    driver().OnIdle([this] {
        const std::vector<EntData*> circles = Live(QEN_CIRCLE);
        ASSERT_EQ(circles.size(), 2u) << "a copy of the arc is back";
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((Point(circles[1], k) - arc_.points[static_cast<size_t>(k)]).Length(),
                        0.0, 1e-9);
        EXPECT_EQ(circles[1]->Header.highlight, 1);
    });
    Key('Z', ui::kCtrl);
    driver().OnIdle([] { EXPECT_EQ(Live(QEN_CIRCLE).size(), 1u) << "the paste undone"; });
    Key('Z', ui::kCtrl);
    driver().OnIdle([this] {
        const ModelState now = State();
        // The end of the modelling steps with the pasted line.
        ModelState want = states_.back();
        want.curves.push_back(want.curves[0]);
        ExpectSame(want, now, "the cut undone");
    });
    // Nothing selected when the picture is kept.
    Click(kAside);
    driver().OnIdle([this] {
        EXPECT_EQ(Select_Count(1), 0);
        saved_ = State();
        savedPicture_ = ui::SnapshotClient(window_);
        CompareFrame("real_road_saved.png", "ZD_REAL_SAVED");
    });
    FileSteps();
}

// 7. Save As, Close, Open through the menu bar's keys: the same model and picture.
void ModellingRealRoad::FileSteps() {
    driver().OnIdle([this] { session.dialogs().ScriptSave(path_); });
    driver().Key('F', ui::kAlt).Key('A');
    driver().Key('F', ui::kAlt).Key('C');
    driver().OnIdle([this] {
        EXPECT_EQ(DocWindow(), nullptr);
        // The open asks nothing: the Booleans' used-up inputs were not written.
        session.dialogs().ScriptOpen(path_);
    });
    driver().Key('F', ui::kAlt).Key('O');
    driver().OnIdle([this] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        SavePicture(ui::SnapshotClient(window_), "opened.png");
        std::fprintf(stderr, "opened view %d\n", gCurrentView->Header.subtype);
        // The document brings its view back, zoomed in as it was saved.
        IsoShaded(0);
        MoveAt(window_, kAside.x, kAside.y);
        // The solids read leave their outlines to the background, as in the real program,
        // whose grab is taken once its window is still: the picture waits for them too.
        driver().OnIdle([] { VIEW_FinishSilhouettesLater(); });
        driver().OnIdle([this] {
            const ModelState reopened = State();
            // The used-up inputs of the Booleans, which the flattened results no longer link,
            // stay hidden for Undo but are not saved: nothing can bring them back any more.
            EXPECT_EQ(saved_.hidden, 4);
            EXPECT_EQ(reopened.hidden, 0);
            ExpectSame(saved_, reopened, "reopened", false);
            const plat::Image picture = ui::SnapshotClient(window_);
            SavePicture(picture, "reopened.png");
            // The bodies read back are faceted afresh: outlines may fall a pixel apart.
            EXPECT_EQ(ui::CompareImagesWithin(savedPicture_, picture, 8, 1000), "");
            CompareFrame("real_road_reopened.png", "ZD_REAL_REOPENED");
        });
        CloseFrame();
    });
}

TEST_F(ModellingRealRoad, TheWholeModellingRoadOfTheRealProgram) {
    InstallLanguage();
    path_ = dir.file("real_road.zd");
    WhenStarted([&] {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        IsoShaded(kZooms);
        driver().OnIdle([&] {
            cells_ = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
            ModelSteps();
            CurveSteps();
            BooleanSteps();
            UndoRedoSteps();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
