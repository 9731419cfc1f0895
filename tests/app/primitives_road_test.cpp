// The road of the Primitives pop-up in the running program on the headless host: each of the
// nine items makes one solid from clicks in an iso view (the slab's polygon ended by a
// double-click), of its kind and with the volume of its formula, shaded on the screen; Edit >
// Undo nine times leaves the background only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "common/ui/program_road.h"
#include "menus/popup_click.h"
#include "model/gei_entity.h"
#include "solids/primitives/prim_regen.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// A regular polygon's area: n sides, circumradius r, stretched along Y by the ratio.
double PolygonArea(int n, double r, double ratio) {
    return n / 2.0 * r * r * std::sin(2.0 * M_PI / n) * ratio;
}

// One item of the pop-up: what to click, the kind it makes, its volume by formula and the
// model point where it must show.
struct Item {
    const char* name;
    std::vector<Pt3D> clicks;   // each preceded by a move there
    bool endsWithDoubleClick;
    int kind;
    std::function<double(SolidClass*)> formula;
    Pt3D probe;
    // The kernel's volume of a stretched sphere is an integral over a spline surface.
    double tolerance = 1e-9;
};

double SphereVolume(SolidClass* s) {
    double r = 0;
    Pt3D c;
    SolidPrim_GetSphereGeometry(s, &r, &c);
    return 4.0 / 3.0 * M_PI * r * r * r;
}

double SlabVolume(SolidClass* s) {
    const Pt3D a = SolidPrim_Point(s, 0), b = SolidPrim_Point(s, 1), c = SolidPrim_Point(s, 2);
    return Cross(b - a, c - a).Length() / 2.0 * s->Dim[0];
}

double BlockVolume(SolidClass* s) {
    double sizes[3];
    Pt3D c;
    SolidPrim_GetBlockFrame(s, sizes, &c);
    return std::fabs(sizes[0] * sizes[1] * sizes[2]);
}

double CylConeVolume(SolidClass* s, bool pointed) {
    Pt3D base, top;
    double v[4];
    SolidPrim_GetCylConeGeometry(s, &base, &top, v);
    const double prism = M_PI * std::fabs(v[0] * v[1]) * std::fabs(v[3]);
    return pointed ? prism / 3.0 : prism;
}

double TorusVolume(SolidClass* s) {
    Pt3D c;
    double major = 0, minor = 0;
    SolidPrim_GetTorusGeometry(s, &c, &major, &minor);
    return 2.0 * M_PI * M_PI * major * minor * minor;
}

double PrismVolume(SolidClass* s) {
    Pt3D c;
    double v[3];
    int16_t n = 0;
    SolidPrim_GetPrismGeometry(s, &c, v, &n);
    return PolygonArea(n, std::fabs(v[1]), std::fabs(v[2] / v[1])) * std::fabs(v[0]);
}

double PyramidVolume(SolidClass* s) {
    Pt3D c;
    double v[4];
    int16_t n = 0;
    SolidPrim_GetPyramidGeometry(s, &c, v, &n);
    return PolygonArea(n, std::fabs(v[1]), std::fabs(v[2] / v[1])) * std::fabs(v[0]) / 3.0;
}

double EllipsoidVolume(SolidClass* s) {
    double a = 0, b = 0, c = 0;
    Pt3D centre;
    SolidPrim_GetEllipsoidGeometry(s, &a, &b, &c, &centre);
    return 4.0 / 3.0 * M_PI * std::fabs(a * b * c);
}

// The items in pop-up order with the methods a new user starts in.
std::vector<Item> Items() {
    return {
        // The probe below the sphere's middle: its highlight is as white as the background.
        {"sphere", {{-4, -4, 0}}, false, 100, SphereVolume, {-4, -4, -0.3}},
        {"slab", {{-1, -5, 0}, {0, -2.5, 0}, {1.5, -5, 0}}, true, 110, SlabVolume,
         {0.2, -4.2, 0}},
        {"block (corners)", {{3, -5, 0}, {5, -3, 0}, {5, -3, 2}}, false, 122, BlockVolume,
         {4, -4, 2}},
        {"cylinder (axis)", {{-5, 0, 0}, {-3, 0, 0}}, false, 141,
         [](SolidClass* s) { return CylConeVolume(s, false); }, {-4, 0, 1}},
        {"cone (corners)", {{-1, -1, 0}, {1, 1, 0}, {1, 1, 2}}, false, 162,
         [](SolidClass* s) { return CylConeVolume(s, true); }, {0, 0, 0.5}},
        {"torus (centre and point)", {{4, 0, 0}, {5.5, 0, 0}}, false, 151, TorusVolume,
         {5.5, 0, 0}},
        {"prism (corners)", {{-5, 3, 0}, {-3, 5, 0}, {-3, 5, 2}}, false, 137, PrismVolume,
         {-4, 4, 2}},
        {"pyramid (corners)", {{-1, 3, 0}, {1, 5, 0}, {1, 5, 2}}, false, 132, PyramidVolume,
         {0, 4, 0.5}},
        {"ellipsoid (centre)", {{4, 4, 0}}, false, 163, EllipsoidVolume, {4, 4, -0.3}, 1e-6},
    };
}

class PrimitivesRoadTest : public ProgramRoadTest {
protected:
    PrimitivesRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
};

TEST_F(PrimitivesRoadTest, EachItemOfThePrimitivesPopUpMakesItsSolidAndUndoClearsThemAll) {
    InstallLanguage();
    const std::vector<Item> items = Items();
    plat::Image empty, shaded, undone;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        // The pointer where the undone picture has it: showing the palette redraws the view,
        // which draws the snap mark where the pointer is (the undone picture is taken after a
        // redraw too).
        driver().Move(window_, 6, 6);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            ASSERT_NE(SolidMenus_PopUp(0), nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            empty = ui::SnapshotClient(window_);
            for (size_t k = 0; k < items.size(); ++k) {
                const Item& item = items[k];
                // The pop-up's item becomes the cell's current one and the cell's command is
                // posted, as choosing the item in the pop-out does: the running command ends
                // and the item's starts.
                driver().OnIdle([k] {
                    SolidMenus_PopUp(0)->SetCurrentItem(static_cast<int16_t>(k));
                    PopUp_PostCommand(kPaletteSolids, 0);
                });
                driver().Move(cells, 15, 13);
                for (size_t c = 0; c < item.clicks.size(); ++c) {
                    const POINT px = PixelOf(item.clicks[c]);
                    driver().Move(window_, px.x, px.y);
                    if (item.endsWithDoubleClick && c + 1 == item.clicks.size())
                        driver().DoubleClick(window_, px.x, px.y);
                    else
                        driver().Click(window_, px.x, px.y);
                }
                driver().Move(window_, 5, 5);
                driver().OnIdle([&, k] {
                    SCOPED_TRACE(item.name);
                    ASSERT_EQ(Solids().size(), k + 1);
                    SolidClass* solid = Solids().back();
                    EXPECT_EQ(solid->GetKind(), item.kind);
                    const double volume = Volume(solid);
                    EXPECT_GT(volume, 0.01);
                    EXPECT_NEAR(volume, item.formula(solid), item.tolerance);
                });
            }
            driver().OnIdle([&] {
                shaded = ui::SnapshotClient(window_);
                SavePicture(empty, "primitives-empty.png");
                SavePicture(shaded, "primitives-shaded.png");
                for (const Item& item : items)
                    EXPECT_GT(ChangedAround(empty, shaded, PixelOf(item.probe), 2), 15)
                        << item.name << " is drawn";
            });
            // A palette click of another cell would start another command: Escape ends the
            // running one, then Edit > Undo nine times.
            driver().Key(VK_ESCAPE);
            for (size_t k = 0; k < items.size(); ++k)
                driver().Menu(Cmd(130, 1));
            driver().Move(window_, 6, 6);
            driver().OnIdle([&] { Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1); });
            driver().OnIdle([&] {
                EXPECT_TRUE(Solids().empty());
                undone = ui::SnapshotClient(window_);
                EXPECT_EQ(ui::CompareImagesWithin(empty, undone, 8, 0), "")
                    << "the background only";
            });
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
