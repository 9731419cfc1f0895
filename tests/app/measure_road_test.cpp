// The Verify menu in the running program on the headless host: a document of a circle, a line, a
// point and two overlapping blocks in the top view; the Select tool picks by clicks and the
// menu bar runs Verify > Area on the circle, Distance on the point and the line, Volume on a
// block and Interference on both blocks. The values in the dialogs and the message box, the
// overlap solid drawn over the blocks and Edit > Undo taking it away are checked; the measured
// entities keep their pens and highlights.
//
// The second road is the one tests/app/real_measure_road.sh drives in the real program under
// Xvfb: the block document opened, the block clicked, Verify > Volume: the box shows the volume
// and, once it is closed, the window is as before. With ZD_MEASURE_REAL_GRABS (the grabs'
// name: "-before.png" and "-after.png" appended) and ZD_MEASURE_REAL_DOC (the document it
// opened) the pictures are compared with the real program's; the screen points it prints
// ("road: ...") are the real script's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dialogs/measure_reports.h"
#include "dialogs/verify_dialogs.h"
#include "document/doc_extents.h"
#include "document/ent_data_draw.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "shell/ui_text.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_dialog.h"
#include "app/program_box.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr double kPi = 3.141592653589793;

class MeasureRoad : public ProgramRoadTest {
protected:
    MeasureRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenDialog* ModalDialog() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dialog;
    }
    static double Number(qenDialog* dlg, int32_t id) {
        double v = 1e300;
        dlg->GetItemDouble(id, &v);
        return v;
    }
    static std::string Text(qenDialog* dlg, int32_t id) {
        char text[300] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    // A click on a control of the dialog, at its middle.
    void ClickControl(qenDialog* dlg, int32_t id) {
        HWND c = dlg->FindControl(id)->GetSysObj();
        RECT r{};
        GetClientRect(c, &r);
        driver().Click(c, r.right / 2, r.bottom / 2);
    }
    static SolidClass* Block(const Pt3D& lo, const Pt3D& hi, const RGB8& pen) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        s->Header.lineStyle.color = pen;
        DocEntities()->Add(s);
        return s;
    }
    // The pen, its style index and the highlight of an entity.
    static std::string State(EntData* e) {
        const dsLineFont& pen = e->Header.lineStyle;
        return std::to_string(pen.color.red) + "," + std::to_string(pen.color.green) + "," +
               std::to_string(pen.color.blue) + " style " + std::to_string(pen.styleIndex) +
               " highlight " + std::to_string(e->Header.highlight);
    }
};

TEST_F(MeasureRoad, AreaDistanceVolumeAndInterferenceThroughTheVerifyMenu) {
    InstallLanguage();
    ShownBox box;
    CircleClass* circle = nullptr;
    LineClass* line = nullptr;
    PointClass* point = nullptr;
    SolidClass* a = nullptr;
    SolidClass* b = nullptr;
    plat::Image blocks;
    // The phases of the road, each queued when the one before has ended.
    std::function<void()> area, distance, volume, interference, end;
    area = [&] {
        // Area: the circle picked on its rim.
        ClickOn(Pt3D(0, 1, 0), "the circle");
        driver().Menu(Cmd(137, 7));
        driver().OnIdle([&] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr) << "the area dialog";
            // The program's preferences show 3 decimals.
            EXPECT_NEAR(Number(dlg, kVerifyAreaValue1), kPi, 5e-4);
            EXPECT_NEAR(Number(dlg, kVerifyAreaValue1 + 1), kPi / 144, 5e-4);
            EXPECT_NEAR(Number(dlg, kVerifyAreaValue1 + 2), kPi / 1296, 5e-4);
            EXPECT_EQ(Text(dlg, kVerifyAreaUnit1), "in2");
            EXPECT_EQ(Text(dlg, kVerifyAreaUnit1 + 1), "ft2");
            EXPECT_EQ(Text(dlg, kVerifyAreaUnit1 + 2), "yd2");
            driver().Key(VK_RETURN);
            driver().OnIdle([&] {
                EXPECT_EQ(ModalDialog(), nullptr) << "Return closed the area dialog";
                EXPECT_EQ(State(circle), "0,0,0 style 0 highlight 1");
                EXPECT_FALSE(DisplayColourOverride(circle, nullptr));
                distance();
            });
        });
    };
    distance = [&] {
        // Distance: the point, then the line with Shift.
        ClickOn(Pt3D(5, 0, 0), "the point");
        const POINT onLine = ScreenOf(Pt3D(3, 0.5, 0));
        Note("the line, with Shift", onLine);
        MoveAt(window_, onLine.x - 4, onLine.y - 4);
        driver().KeyDown(VK_SHIFT);
        ClickAt(onLine);
        driver().KeyUp(VK_SHIFT);
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 2);
            EXPECT_EQ(gSelect->ItemEntity(0), point);
            EXPECT_EQ(gSelect->ItemEntity(1), line);
        });
        driver().Menu(Cmd(137, 4));
        driver().OnIdle([&] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr) << "the distance deltas dialog";
            EXPECT_NEAR(Number(dlg, qenDistanceDeltasDlgC::kDistanceField), 2.0, 5e-4);
            EXPECT_NEAR(Number(dlg, qenDistanceDeltasDlgC::kDxField), -2.0, 5e-4);
            EXPECT_NEAR(Number(dlg, qenDistanceDeltasDlgC::kDyField), 0.0, 5e-4);
            EXPECT_NEAR(Number(dlg, qenDistanceDeltasDlgC::kDzField), 0.0, 5e-4);
            driver().Key(VK_RETURN);
            driver().OnIdle([&] {
                EXPECT_EQ(ModalDialog(), nullptr);
                volume();
            });
        });
    };
    volume = [&] {
        // Volume: block A picked on its left edge; the box answered OK.
        ClickOn(Pt3D(8, 0.25, 1), "block A");
        driver().Menu(Cmd(137, 8));
        driver().OnIdle(PressProgramBox(kIdOk, &box));
        driver().OnIdle([&] {
            ASSERT_EQ(box.count, 1);
            EXPECT_EQ(box.title, Menu_Text(4065));
            EXPECT_EQ(box.text, " " + Menu_Text(2764) + " =   1.0000 " + Menu_Text(4066) + " in.");
            EXPECT_EQ(State(a), "200,40,40 style 0 highlight 1");
            interference();
        });
    };
    interference = [&] {
        // Interference: both blocks; the report's box checked keeps the overlap.
        ClickOn(Pt3D(8, 0.25, 1), "block A again");
        const POINT onB = ScreenOf(Pt3D(9.5, 0.25, 1));
        Note("block B, with Shift", onB);
        MoveAt(window_, onB.x - 4, onB.y - 4);
        driver().KeyDown(VK_SHIFT);
        ClickAt(onB);
        driver().KeyUp(VK_SHIFT);
        driver().Move(window_, 5, 5);
        driver().OnIdle([&] {
            ASSERT_GE(gSelect->FindItem(a), 0);
            ASSERT_GE(gSelect->FindItem(b), 0);
            blocks = ui::SnapshotClient(window_);
        });
        driver().Menu(Cmd(137, 10));
        driver().OnIdle([&] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr) << "the interference report";
            auto* list = dynamic_cast<qenListControl*>(dlg->FindControl(kInterferenceList));
            ASSERT_NE(list, nullptr);
            int16_t rows = 0;
            list->GetItemCount(&rows);
            ASSERT_EQ(rows, 1);
            char row[300] = {};
            list->GetItemText(0, row, sizeof row);
            EXPECT_NE(std::string(row).find("   0.5000 in3  (  8.7500,   0.0000,   0.5000)"),
                      std::string::npos)
                << row;
            ClickControl(dlg, kInterferenceKeep);
            ClickControl(dlg, kIdOk);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                EXPECT_EQ(ModalDialog(), nullptr);
                ASSERT_EQ(Solids(SOLID_KIND_INTERSECT).size(), 1u);
                EXPECT_NEAR(Volume(Solids(SOLID_KIND_INTERSECT)[0]), 0.5, 1e-9);
                EXPECT_EQ(DocUndo()->TopUndoCmd()->name, Menu_Text(3469));
                // Block A's right edge is drawn over by the overlap solid.
                EXPECT_GT(ChangedAround(blocks, ui::SnapshotClient(window_), PixelOf(Pt3D(9, 0, 1)),
                                        2),
                          0)
                    << "the overlap solid is drawn";
                driver().Menu(Cmd(130, 1));  // Edit > Undo
                driver().Move(window_, 5, 5);
                driver().OnIdle([&] {
                    EXPECT_TRUE(Solids(SOLID_KIND_INTERSECT).empty()) << "Undo takes it away";
                    EXPECT_EQ(ChangedAround(blocks, ui::SnapshotClient(window_),
                                            PixelOf(Pt3D(9, 0, 1)), 2),
                              0);
                    EXPECT_EQ(State(a), "200,40,40 style 0 highlight 1");
                    EXPECT_EQ(State(b), "40,40,200 style 0 highlight 1");
                    end();
                });
            });
        });
    };
    end = [&] {
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    };
    WhenStarted([&] {
        circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
        DocEntities()->Add(circle);
        circle->Changed();
        line = new LineClass(Pt3D(3, -1, 0), Pt3D(3, 1, 0));
        DocEntities()->Add(line);
        const Pt3D at(5, 0, 0);
        point = PointClass::PointClassAt(&at);
        DocEntities()->Add(point);
        a = Block(Pt3D(8, -0.5, 0), Pt3D(9, 0.5, 1), RGB8(200, 40, 40));
        b = Block(Pt3D(8.5, -0.5, 0), Pt3D(9.5, 0.5, 1), RGB8(40, 40, 200));
        UpdateAllExtents(1);
        driver().Menu(Cmd(132, 5));   // View > Top
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().OnIdle(area);
    });
    EXPECT_EQ(Run(), 0);
}

// The road of the real check: the block document opened, the block clicked, Verify > Volume.
class MeasureRealRoad : public OpenedDocumentRoad {
protected:
    // The message box's window, caption and frame included, against its place in the real grab:
    // the caption band (title, colour and close box) alike, and the whole box nearly so.
    static void CompareBoxWithRealGrab(const ShownBox& box, const char* grabPath) {
        const plat::Image grab = plat::Image::Load(grabPath);
        ASSERT_FALSE(grab.IsNull()) << grabPath;
        ASSERT_FALSE(box.picture.IsNull());
        const int band = 3 + 19;  // the dialog frame and the caption
        int off = 0, compared = 0, bandOff = 0, bandCompared = 0;
        for (int y = 0; y < box.picture.Height(); ++y)
            for (int x = 0; x < box.picture.Width(); ++x) {
                const int sx = box.rect.left + x, sy = box.rect.top + y;
                if (sx < 0 || sy < 0 || sx >= grab.Width() || sy >= grab.Height())
                    continue;
                const bool differs = !Near(box.picture.Pixel(x, y), grab.Pixel(sx, sy), 24);
                ++compared;
                off += differs;
                if (y < band) {
                    ++bandCompared;
                    bandOff += differs;
                }
            }
        std::fprintf(stderr,
                     "road: the box: %d of %d pixels differ from the real grab, %d of %d in its "
                     "caption band\n",
                     off, compared, bandOff, bandCompared);
        EXPECT_EQ(compared, box.picture.Width() * box.picture.Height()) << "the box is on the screen";
        EXPECT_EQ(bandOff, 0) << "the caption as the headless box shows it";
        EXPECT_LE(off, compared / 1000);
        // The band is the caption's, not the blank surface.
        const w32::COLORREF c = w32::GetSysColor(w32::COLOR_ACTIVECAPTION);
        const uint32_t caption = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
        EXPECT_GT(PixelsOf(box.picture, caption), box.picture.Width() * 19 / 2);
    }
};

TEST_F(MeasureRealRoad, VolumeOfTheClickedBlockAndTheWindowAsBeforeOnceTheBoxIsClosed) {
    const std::string document = RoadDocument("ZD_MEASURE_REAL_DOC");
    const char* grabs = std::getenv("ZD_MEASURE_REAL_GRABS");
    plat::Image picked;
    ShownBox box;
    // The pointer rests on the message line, away from the drawing area, for each picture.
    auto rest = [this] {
        HWND line = Win_GetAppWindow(gMsgLineWindow);
        RECT r{};
        GetClientRect(line, &r);
        Note("the resting point", Screen(line, r.right - 40, r.bottom / 2));
        driver().Move(line, r.right - 40, r.bottom / 2);
    };
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        driver().OnIdle([&] {
            int16_t x = 0, y = 0;
            gCurrentView->WorldToScreen(-2, 0, 0.5, &x, &y);
            const POINT block = Screen(ModelWindow(), x, y);
            Note("the block's edge", block);
            driver().Move(ModelWindow(), x - 3, y - 3).Click(ModelWindow(), x, y);
            // Into the block's face, where nothing snaps, so that the assistant's mark goes.
            int16_t fx = 0, fy = 0;
            gCurrentView->WorldToScreen(0.7, 0.3, 0.5, &fx, &fy);
            Note("inside the block", Screen(ModelWindow(), fx, fy));
            driver().Move(ModelWindow(), fx, fy);
            rest();
            driver().OnIdle([&] {
                ASSERT_EQ(gSelect->GetCount(), 1) << "the block is selected";
                picked = ui::SnapshotClient(ModelWindow());
                const plat::Image frame = FramePicture("measure_road-before.png");
                if (grabs)
                    CompareWithRealGrab(frame, (std::string(grabs) + "-before.png").c_str());
            });
            driver().Menu(Cmd(137, 8));
            driver().OnIdle(PressProgramBox(kIdOk, &box));
            rest();
            driver().OnIdle([&] {
                ASSERT_EQ(box.count, 1);
                EXPECT_EQ(box.text,
                          " " + Menu_Text(2764) + " =   8.0000 " + Menu_Text(4066) + " in.");
                EXPECT_EQ(ui::CompareImages(picked, ui::SnapshotClient(ModelWindow())), "")
                    << "the window as before the box";
                const plat::Image frame = FramePicture("measure_road-after.png");
                if (grabs)
                    CompareWithRealGrab(frame, (std::string(grabs) + "-after.png").c_str());
                SavePicture(box.picture, "measure_road-box.png");
                if (grabs)
                    CompareBoxWithRealGrab(box, (std::string(grabs) + "-box.png").c_str());
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
