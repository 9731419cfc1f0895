// The Verify menu's measuring commands on a document window: the distance between two
// selected entities by their kinds, the area of curves, regions, solids and clicked polygons,
// lengths and volumes in their message boxes, the mass and planar area properties, the
// interference of solids with its undo step, the direction and curvature switches, and the
// coordinates of points retyped under undo. Dialogs are read and closed by the script while the
// command waits in them; message boxes go through the scripted alert sink.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "curves/bspline_class.h"
#include "curves/circle_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dialogs/measure_reports.h"
#include "dialogs/verify_dialogs.h"
#include "display/view_tools_fixture.h"
#include "document/doc_extents.h"
#include "document/ent_data_draw.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "entities/surf_class.h"
#include "facets/mesh_class.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "select/measure_menu.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

constexpr double kPi = 3.141592653589793;

class Measure : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        TopWindow(20, 15);
        if (!gSelect)
            gSelect = new SelectSet();
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(4);
        MSGBOX_Reset();
    }
    void TearDown() override {
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        delete gSelect;
        gSelect = nullptr;
        ViewToolsTest::TearDown();
    }

    template <class T>
    static T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        e->UpdateExtents(28);
        return e;
    }
    static SolidClass* Block(const Pt3D& lo, const Pt3D& hi) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        DocEntities()->Add(s);
        s->UpdateExtents(28);
        return s;
    }
    static PointClass* Point(const Pt3D& p) {
        PointClass* point = PointClass::PointClassAt(&p);
        DocEntities()->Add(point);
        return point;
    }
    static SurfClass* Plane(const Pt3D& origin, const Pt3D& normal, uint8_t subtype = 10) {
        auto* plane = new SurfClass();
        plane->SetSubType(subtype);
        plane->AssignPts(&origin, 1);
        plane->PlaneNormal = normal;
        DocEntities()->Add(plane);
        return plane;
    }
    static void Select(std::vector<EntData*> entities) {
        gSelect->DeselectAll(1);
        for (EntData* e : entities)
            gSelect->SelectEntity(e, 0);
    }
    static qenDialog* ModalDialog() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dialog;
    }
    static std::string Text(qenDialog* dlg, int32_t id) {
        char text[300] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    static double Number(qenDialog* dlg, int32_t id) {
        double v = 1e300;
        dlg->GetItemDouble(id, &v);
        return v;
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    // A script step for the next modal dialog: it is read and then closed with OK (or ended by
    // the step itself).
    void OnDialog(std::function<void(qenDialog*)> step) {
        driver().OnIdle([step] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr) << "a dialog waits";
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdOk);
        });
    }
    // Runs the command; the dialog steps queued before are taken while it waits.
    void RunCommand(const std::function<void()>& command) {
        ASSERT_TRUE(session.Run(command));
        EXPECT_EQ(driver().Pending(), 0u) << "every dialog expected came";
        EXPECT_EQ(Dlg_ModalDepth(), 0);
    }
    // Pixels that differ between two pictures within 3 pixels of a model point.
    static int ChangedAround(const plat::Image& a, const plat::Image& b, const Pt3D& p) {
        double fx = 0, fy = 0;
        gMainView->WorldToPixelF(p.x, p.y, p.z, &fx, &fy);
        int changed = 0;
        for (int y = static_cast<int>(fy) - 3; y <= static_cast<int>(fy) + 3; ++y)
            for (int x = static_cast<int>(fx) - 3; x <= static_cast<int>(fx) + 3; ++x)
                if (x >= 0 && y >= 0 && x < a.Width() && y < a.Height() && x < b.Width() &&
                    y < b.Height() && a.Pixel(x, y) != b.Pixel(x, y))
                    ++changed;
        return changed;
    }
    static std::vector<MessageBoxQuestion> Boxes() { return MSGBOX_Questions(); }
    static int32_t Undos() { return DocUndo()->CountUndo(); }
    static std::string UndoName() {
        return DocUndo()->TopUndoCmd() ? DocUndo()->TopUndoCmd()->name : "";
    }
};

// ---- distance -----------------------------------------------------------------------------------

TEST_F(Measure, DistanceByTheKindsOfTheTwoEntities) {
    struct Case {
        const char* what;
        std::function<std::vector<EntData*>()> make;
        int16_t unit;
        double distance, dx, dy, dz;
    };
    const double tilt99995 = std::acos(0.99995), tilt9999 = std::acos(0.9999);
    const Case cases[] = {
        {"two points: second minus first",
         [] { return std::vector<EntData*>{Point(Pt3D(1, 2, 3)), Point(Pt3D(4, 6, 3))}; },
         kUnitInches, 5, 3, 4, 0},
        {"point, then line: the line's point minus the point",
         [] {
             return std::vector<EntData*>{Point(Pt3D(5, 0, 0)),
                                          Add(new LineClass(Pt3D(3, -1, 0), Pt3D(3, 1, 0)))};
         },
         kUnitInches, 2, -2, 0, 0},
        {"line, then point: the same",
         [] {
             return std::vector<EntData*>{Add(new LineClass(Pt3D(3, -1, 0), Pt3D(3, 1, 0))),
                                          Point(Pt3D(5, 0, 0))};
         },
         kUnitInches, 2, -2, 0, 0},
        {"a point beyond the line's end: the end",
         [] {
             return std::vector<EntData*>{Point(Pt3D(3, 5, 0)),
                                          Add(new LineClass(Pt3D(3, -1, 0), Pt3D(3, 1, 0)))};
         },
         kUnitInches, 4, 0, -4, 0},
        {"a line crossing a plane",
         [] {
             return std::vector<EntData*>{Add(new LineClass(Pt3D(1, 1, -1), Pt3D(1, 1, 1))),
                                          Plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1))};
         },
         kUnitInches, 0, 0, 0, 0},
        {"a line parallel to a plane 2 in away, in millimetres",
         [] {
             return std::vector<EntData*>{Plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1)),
                                          Add(new LineClass(Pt3D(1, 1, 2), Pt3D(4, 1, 2)))};
         },
         kUnitMillimeters, 50.8, 0, 0, 50.8},
        {"a point and a sketch plane: the point's foot on that plane",
         [] {
             return std::vector<EntData*>{Plane(Pt3D(0, 0, 1), Pt3D(0, 0, 1), 73),
                                          Point(Pt3D(2, 2, 4))};
         },
         kUnitInches, 3, 0, 0, -3},
        {"planes with |N.N| 0.99995: the first plane's point from the second plane",
         [tilt99995] {
             return std::vector<EntData*>{
                 Plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1)),
                 Plane(Pt3D(0, 0, 3), Pt3D(std::sin(tilt99995), 0, std::cos(tilt99995)))};
         },
         kUnitInches, 3 * 0.99995, -1, -1, -1},
        {"planes with |N.N| 0.9999: the two reference points",
         [tilt9999] {
             return std::vector<EntData*>{
                 Plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1)),
                 Plane(Pt3D(1, 0, 3), Pt3D(std::sin(tilt9999), 0, std::cos(tilt9999)))};
         },
         kUnitInches, std::sqrt(10.0), 1, 0, 3},
        {"two touching blocks",
         [] {
             return std::vector<EntData*>{Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1)),
                                          Block(Pt3D(1, 0, 0), Pt3D(2, 1, 1))};
         },
         kUnitInches, 0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        Select(c.make());
        double shown[4] = {};
        std::string group;
        OnDialog([&](qenDialog* dlg) {
            group = Text(dlg, qenDistanceDeltasDlgC::kDistanceGroup);
            shown[0] = Number(dlg, qenDistanceDeltasDlgC::kDistanceField);
            shown[1] = Number(dlg, qenDistanceDeltasDlgC::kDxField);
            shown[2] = Number(dlg, qenDistanceDeltasDlgC::kDyField);
            shown[3] = Number(dlg, qenDistanceDeltasDlgC::kDzField);
        });
        RunCommand([] { MeasureCmd_Run(4); });
        driver().Clear();
        // The fields show the preferences' 4 decimals.
        EXPECT_NEAR(shown[0], c.distance, 1e-4);
        const double deltas[3] = {c.dx, c.dy, c.dz};
        for (int i = 0; i < 3; ++i)
            if (deltas[i] != -1) {
                EXPECT_NEAR(shown[i + 1], deltas[i], 1e-4) << i;
            }
        EXPECT_NE(group.find(c.unit == kUnitMillimeters ? "mm" : "in"), std::string::npos)
            << group;
    }
}

TEST_F(Measure, DistanceWithOneEntityAsksForTwoAndTheSegmentGoesAtTheRedraw) {
    Select({Point(Pt3D(1, 1, 0))});
    RunCommand([] { MeasureCmd_Distance(); });
    EXPECT_EQ(std::string(MsgLine_GetPrompt()), Menu_Text(1620));

    PointClass* a = Point(Pt3D(2, 2, 0));
    PointClass* b = Point(Pt3D(8, 6, 0));
    Select({a, b});
    ViewClass::HandleViewCommand(nullptr, 1000);
    PumpAllPending();
    const plat::Image before = ui::SnapshotClient(hwnd);
    plat::Image during;
    OnDialog([&](qenDialog*) { during = ui::SnapshotClient(hwnd); });
    RunCommand([] { MeasureCmd_Distance(); });
    EXPECT_GT(ChangedAround(before, during, Pt3D(5, 4, 0)), 0)
        << "the segment is drawn while the dialog shows";
    ViewClass::HandleViewCommand(nullptr, 1000);
    PumpAllPending();
    const plat::Image after = ui::SnapshotClient(hwnd);
    for (double x : {3.0, 5.0, 7.0})
        EXPECT_EQ(ChangedAround(before, after, Pt3D(x, 2 + (x - 2) * 4 / 6, 0)), 0)
            << "gone at the redraw, at x " << x;
}

}  // namespace
}  // namespace zdtest
