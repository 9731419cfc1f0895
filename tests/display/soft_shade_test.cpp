// Software shading, the zebra cylinder, the depth-sorted facet list and the painter output:
// span rules on one row, draft-angle and stripe colours, the setters' ranges, the depth row's
// allocation failure, Escape between rows, the shading model of printed pictures, the facet
// list's culling, clipping, splitting and order, and the EPS triangles; the zebra sphere in a
// captured picture against its golden picture.
#include "display/gl/soft_shade.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <locale>
#include <sstream>

#include "base/file_spec.h"
#include "base/memory.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/analysis/analysis_display.h"
#include "display/frame_window.h"
#include "display/gl/facet_list.h"
#include "display/light_list.h"
#include "display/gl/painter_output.h"
#include "display/view_draw_fixture.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "drafting/page_setup_record.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "files/eps_writer.h"
#include "files/open_dispatcher.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "shell/printing.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "views/saved_view_record.h"

namespace zdtest {
namespace {

constexpr int kW = 200, kH = 150;

class SoftShadeTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        gZebraSettings = ZebraSettings();
    }
    void TearDown() override {
        SoftShade_SetCancelCheck(nullptr);
        MemSetFailAfter(-1);
        FacetList_Free();
        gZebraSettings = ZebraSettings();
        ViewDrawFixture::TearDown();
    }
    SolidClass* AddSolid(BodyPtr body, RGB8 pen) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, body.release(), 1);
        solid->Header.lineStyle.color = pen;
        DocEntities()->Add(solid);
        return solid;
    }
    // A mesh of one triangle with the normal at every corner.
    MeshClass* AddTriangleMesh(const Pt3D* v, Pt3D normal, RGB8 pen) {
        auto* mesh = new MeshClass();
        const Pt3D n[3] = {normal, normal, normal};
        mesh->SetVertices(v, 3);
        mesh->SetNormals(n, 3);
        MeshFace f;
        for (int i = 0; i < 3; ++i)
            f.vertex[i] = f.normal[i] = i;
        mesh->AssignFaces(&f, 1);
        mesh->Header.lineStyle.color = pen;
        DocEntities()->Add(mesh);
        return mesh;
    }
    // The capture as the drawing target, off-screen flag clear (the window's surface road).
    void Capture() {
        OpenDevice(kW, kH);
        view_.viewNorm = Pt3D(0, 0, -1);
        gAppContext->printing = 0;
    }
    // Standard view 7 fitted around a box from -s to s.
    void FitIso(double s) {
        ASSERT_EQ(view_.SetStandardOrientation(7, 0), 1);
        Pt3D c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = Pt3D(i & 1 ? s : -s, i & 2 ? s : -s, i & 4 ? s : -s);
        view_.ProjectPoints(8, c, 0);
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt3D& p : c) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const double m = 0.1 * (x1 - x0);
        view_.SetViewWindow(x0 - m, y0 - m, -100, x1 + m, y1 + m, 100);
    }
    plat::Image Snapshot() const {
        plat::Image img(dw_, dh_);
        for (int y = 0; y < dh_; ++y)
            for (int x = 0; x < dw_; ++x) {
                const w32::COLORREF c = w32::GetPixel(mem_, x, y);
                img.SetPixel(x, y, 0xFF000000u | (uint32_t(w32::GetRValue(c)) << 16) |
                                       (uint32_t(w32::GetGValue(c)) << 8) | w32::GetBValue(c));
            }
        return img;
    }
    void ExpectGolden(const plat::Image& img, const char* name) {
        if (const char* out = std::getenv("ZD_DISPLAY_PICTURES_OUT"))
            img.SavePng((std::filesystem::path(out) / name).string());
        const plat::Image golden =
            plat::Image::Load(zdtest::FixturesDir() + "/display/" + name);
        EXPECT_FALSE(golden.IsNull()) << "no golden picture; run tools/remake_display_goldens.sh";
        if (!golden.IsNull()) {
            EXPECT_EQ(ui::CompareImagesWithin(img, golden, 3, 20), "");
        }
    }
    w32::COLORREF At(int x, int y) const { return w32::GetPixel(mem_, x, y) & 0xFFFFFF; }
};

// ---- spans --------------------------------------------------------------------------------------

TEST_F(SoftShadeTest, SpansOfATriangleOnOneRow) {
    struct Case {
        const char* what;
        Pt3D c[3];
        int16_t row;
        bool any;
        int32_t left, right;
    };
    for (const Case& c : {
             Case{"all three on the row: the outermost crossings", {{30, 10, 0}, {5, 10, 0}, {18, 10, 0}}, 10, true, 5, 30},
             Case{"through the top corner: from it to the opposite edge", {{10, 0, 0}, {0, 20, 0}, {20, 20, 0}}, 0, true, 10, 10},
             Case{"through the middle corner", {{0, 0, 0}, {20, 10, 0}, {0, 20, 0}}, 10, true, 0, 20},
             Case{"a flat top edge", {{0, 0, 0}, {20, 0, 0}, {10, 20, 0}}, 0, true, 0, 20},
             Case{"half-way", {{0, 0, 0}, {20, 0, 0}, {10, 20, 0}}, 10, true, 5, 15},
             Case{"the row below the triangle", {{0, 0, 0}, {20, 0, 0}, {10, 20, 0}}, 21, false, 0, 0},
         }) {
        SCOPED_TRACE(c.what);
        int32_t l = -1, r = -1;
        EXPECT_EQ(SoftShade_RowSpan(c.c, c.row, &l, &r), c.any);
        if (c.any) {
            EXPECT_EQ(l, c.left);
            EXPECT_EQ(r, c.right);
        }
    }
}

// A row through a corner draws the span once: the pixels written are the span's, and drawing
// the row again over the same depth row writes the same pixels (the depth test lets equal
// depths through).
TEST_F(SoftShadeTest, ARowThroughACornerDrawsItsSpanOnce) {
    Capture();
    ASSERT_TRUE(SoftShade_AllocZBufferRow());
    LIGHT_BuildLightList(0);
    // Model points whose pixels are a triangle with its middle corner on row 75.
    double lx = 0, ly = 0, lz = 0, rx = 0, ry = 0, rz = 0;
    view_.PixelToModelF(20.2, 75.2, &lx, &ly, &lz);
    view_.PixelToModelF(120.2, 75.2, &rx, &ry, &rz);
    const Pt3D corners[3] = {Pt3D(lx, ly + 0.3, 0), Pt3D(rx, ry, 0), Pt3D(lx, ly - 0.3, 0)};
    const Pt3D normals[3] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
    const double base[3] = {0.2, 0.4, 0.8};
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view_.WorldToScreen(corners[0].x, corners[0].y, 0, &x0, &y0);
    view_.WorldToScreen(corners[1].x, corners[1].y, 0, &x1, &y1);
    const int16_t row = y1;  // the middle corner's row
    const int32_t n = SoftShade_RasterTriangleRow(corners, normals, base, row, 5);
    EXPECT_EQ(n, x1 - x0 + 1);
    EXPECT_EQ(CountInkInRow(row), n);
    EXPECT_EQ(CountInkInRow(row - 1), 0);
    const auto runs = RunsInRow(row);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::pair<int, int>{x0, x1 + 1}));
}

// ---- colours --------------------------------------------------------------------------------------

TEST_F(SoftShadeTest, DraftAngleColoursByTheNormalsZ) {
    struct Case {
        double v, r, g, b;
    };
    for (const Case& c : {Case{0.0, 1, 0, 0}, Case{1.0, 0, 1, 0}, Case{0.5, 0, 0.5, 0.5},
                          Case{0.25, 0.75, 0.25, 0}, Case{0.75, 0, 0.75, 0.25}}) {
        double r = -1, g = -1, b = -1;
        SoftShade_DraftColor(c.v, &r, &g, &b);
        EXPECT_DOUBLE_EQ(r, c.r) << c.v;
        EXPECT_DOUBLE_EQ(g, c.g) << c.v;
        EXPECT_DOUBLE_EQ(b, c.b) << c.v;
    }
    // In mode 32 through the rows: a face whose normal is perpendicular to Z is red, along Z
    // green, at |N.z| = 0.5 (0, 0.5, 0.5).
    Capture();
    ASSERT_TRUE(SoftShade_AllocZBufferRow());
    const Pt3D corners[3] = {Pt3D(-0.5, 0.2, 0), Pt3D(0.5, 0.2, 0), Pt3D(0, -0.5, 0)};
    const double base[3] = {1, 1, 1};
    int16_t row = 0, cx = 0;
    view_.WorldToScreen(0, 0, 0, &cx, &row);
    struct Colour {
        Pt3D n;
        w32::COLORREF expected;
    };
    for (const Colour& c : {Colour{Pt3D(1, 0, 0), w32::RGB(255, 0, 0)},
                            Colour{Pt3D(0, 0, -1), w32::RGB(0, 255, 0)},
                            Colour{Pt3D(0.8660254037844386, 0, 0.5), w32::RGB(0, 127, 127)}}) {
        const Pt3D n[3] = {c.n, c.n, c.n};
        ASSERT_TRUE(SoftShade_AllocZBufferRow());
        ASSERT_GT(SoftShade_RasterTriangleRow(corners, n, base, row, 32), 0);
        EXPECT_EQ(At(cx, row), c.expected);
    }
}

TEST_F(SoftShadeTest, ZebraStripesOfTheCylinder) {
    ZebraSettings& z = gZebraSettings;
    z.SetAxis(2);
    Capture();
    z.SetupFrame();
    const RGB8 dark = z.darkColor, light = z.lightColor;
    auto same = [](RGB8 a, RGB8 b) { return a.Equals(b) != 0; };
    const double r6 = 6.0 * M_PI / 180.0;
    // By normal from the axis: a hit at 0 degrees is dark, one at 6 degrees light (period 14.4).
    EXPECT_TRUE(same(z.StripeColor(Pt3D(0, 0, 0), Pt3D(1, 0, 0), false), dark));
    EXPECT_TRUE(same(z.StripeColor(Pt3D(0, 0, 0), Pt3D(std::cos(r6), std::sin(r6), 0), false),
                     light));
    // A direction along the axis misses the cylinder: light.
    EXPECT_TRUE(same(z.StripeColor(Pt3D(0, 0, 0), Pt3D(0, 0, 1), false), light));
    // Reflected: a ray from the eye reflected along the axis misses too.
    const Pt3D p(0, 0, 0);
    const Pt3D toEye = z.eyePoint - p;
    const Pt3D i = -toEye / toEye.Length();
    const Pt3D wanted(0, 0, 1);
    Pt3D n = wanted - i;  // the normal halfway between the reversed ray and the reflection
    n = n / n.Length();
    EXPECT_TRUE(same(z.StripeColor(p, n, true), light));

    // The ray's hits.
    EXPECT_EQ(z.IntersectRay(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), -2);  // from inside
    EXPECT_NEAR(z.firstHit.x, 50.0, 1e-9);
    EXPECT_EQ(z.IntersectRay(Pt3D(-100, 0, 0), Pt3D(1, 0, 0)), 2);
    EXPECT_NEAR(z.firstHit.x, -50.0, 1e-9);
    EXPECT_NEAR(z.secondHit.x, 50.0, 1e-9);
    EXPECT_EQ(z.IntersectRay(Pt3D(-100, 50, 0), Pt3D(1, 0, 0)), 1);  // grazing
    EXPECT_EQ(z.IntersectRay(Pt3D(-100, 60, 0), Pt3D(1, 0, 0)), 0);
    double t1 = 0, t2 = 0;
    EXPECT_EQ(SolveCylinderHit(Pt3D(0, 0, 0), Pt3D(0, 1e-4, 0), 1, &t1, &t2), 0);
}

TEST_F(SoftShadeTest, ZebraSettersIgnoreValuesOutOfRange) {
    ZebraSettings z;
    z.SetStripeCount(1);
    z.SetDarkRatio(1.0);
    z.SetDarkRatio(0.0);
    z.SetRadius(0.0001);
    z.SetAxis(3);
    z.SetAxis(-1);
    EXPECT_EQ(z.stripeCount, 25);
    EXPECT_EQ(z.darkRatio, 0.4);
    EXPECT_EQ(z.radius, 50.0);
    EXPECT_EQ(z.axis, 0);
    z.SetStripeCount(2);
    z.SetDarkRatio(0.9);
    z.SetRadius(0.01);
    z.SetAxis(1);
    EXPECT_EQ(z.stripeCount, 2);
    EXPECT_EQ(z.darkRatio, 0.9);
    EXPECT_EQ(z.radius, 0.01);
    Pt3D v(7, 7, 7);
    EXPECT_EQ(z.GetAxisVector(&v), 1);
    EXPECT_TRUE(v.x == 0 && v.y == 1 && v.z == 0);
    z.axis = 9;  // a stored value out of range leaves the vector alone
    EXPECT_EQ(z.GetAxisVector(&v), 9);
    EXPECT_TRUE(v.x == 0 && v.y == 1 && v.z == 0);
}

// ---- the whole shading --------------------------------------------------------------------------

// The depth row cannot grow: the failure is reported under its label, nothing is drawn and the
// old row stays the settings'.
TEST_F(SoftShadeTest, AFailedDepthRowStopsTheShadingAndKeepsTheOldRow) {
    AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), RGB8(0, 96, 192));
    Capture();
    ASSERT_TRUE(SoftShade_AllocZBufferRow());
    float* old = gRenderOptions->ZBufferRow;
    old[0] = 1.0f;
    view_.SetPixelRect(0, 0, kW + 40, kH);  // a wider row is needed
    MemSetFailAfter(0);
    EXPECT_EQ(RENDER_SoftwareShade(5), -1);
    MemSetFailAfter(-1);
    EXPECT_EQ(gRenderOptions->ZBufferRow, old);
    EXPECT_EQ(old[0], 1.0f);
    EXPECT_EQ(MemoryWatch().outOfMemoryState, 2);
    EXPECT_EQ(CountInk(), 0);
}

bool gCancelAtFourth() { return true; }

TEST_F(SoftShadeTest, EscapeStopsWithinFourRowsAndKeepsWhatWasDrawn) {
    AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), RGB8(0, 96, 192));
    Capture();
    FitIso(0.5);
    SoftShade_SetCancelCheck(gCancelAtFourth);
    const int32_t written = RENDER_SoftwareShade(5);
    EXPECT_EQ(SoftShade_LastRowCount(), 3);  // the check at the fourth row ends it
    EXPECT_GT(written, 0);
    // What was drawn stays: ink on three rows only.
    int rows = 0;
    for (int y = 0; y < kH; ++y)
        rows += CountInkInRow(y) > 0 ? 1 : 0;
    EXPECT_EQ(rows, 3);
    EXPECT_GT(CountInk(), 0);
    // Without the cancel the whole block is shaded.
    SoftShade_SetCancelCheck(nullptr);
    Clear();
    const int32_t whole = RENDER_SoftwareShade(5);
    EXPECT_GT(whole, 20 * written);
    EXPECT_EQ(gBreakFlag, 0);
}

// The real cancel check: an Escape waiting in the queue ends the shading at the fourth row.
TEST_F(SoftShadeTest, AnEscapeKeyInTheQueueEndsTheShading) {
    AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), RGB8(0, 96, 192));
    Capture();
    FitIso(0.5);
    w32::SetFocus(window_);
    w32::PostMessageA(window_, w32::WM_KEYDOWN, w32::VK_ESCAPE, 0);
    EXPECT_GT(RENDER_SoftwareShade(5), 0);
    EXPECT_EQ(SoftShade_LastRowCount(), 3);
}

// Zebra stripes reflected on a sphere, 200 x 150, against the golden picture.
TEST_F(SoftShadeTest, TheZebraSphereMatchesItsGoldenPicture) {
    AddSolid(KernelTest::Sphere(Pt3D(0, 0, 0), 1.0), RGB8(200, 200, 200));
    Capture();
    FitIso(1.0);
    gZebraSettings.SetRadius(5.0);
    gZebraSettings.SetAxis(2);
    RENDER_DrawDisplayMode(33);
    const plat::Image img = Snapshot();
    // Dark and light stripes both show, the corners stay white.
    int dark = 0, light = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int b = Brightness(img.Pixel(x, y));
            if (b == 3 * 255)
                continue;
            (b < 200 ? dark : light) += 1;
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(light, 500);
    EXPECT_EQ(img.Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    ExpectGolden(img, "zebra_sphere_33.png");
    // While the break flag is set, modes 33 and 34 draw nothing.
    Clear();
    gBreakFlag = 1;
    RENDER_DrawDisplayMode(34);
    gBreakFlag = 0;
    EXPECT_EQ(CountInk(), 0);
}

// Which renderer draws a mode: without OpenGL the shaded modes 2-6 are the software shading in
// mode 5; wireframe draws nothing here; 32 is the draft-angle colouring.
TEST_F(SoftShadeTest, TheDisplayModeSwitchWithoutOpenGL) {
    AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), RGB8(0, 96, 192));
    Capture();
    FitIso(0.5);
    gAppContext->glAvailable = 0;
    RENDER_SoftwareShade(5);
    const std::vector<uint32_t> phong = Picture();
    ASSERT_GT(CountInk(), 3000);
    for (int16_t mode : {2, 3, 4, 6}) {
        Clear();
        RENDER_DrawDisplayMode(mode);
        EXPECT_EQ(Picture(), phong) << mode;
    }
    Clear();
    RENDER_DrawDisplayMode(1);
    EXPECT_EQ(CountInk(), 0);
    Clear();
    RENDER_DrawDisplayMode(32);
    EXPECT_GT(CountInk(), 3000);
    EXPECT_NE(Picture(), phong);
    gAppContext->glAvailable = 1;
}

// ---- painter output -----------------------------------------------------------------------------

struct LightSet {
    explicit LightSet(std::initializer_list<LightClass*> lights) {
        gLightCount = 0;
        for (LightClass* l : lights)
            gLightList[gLightCount++] = l;
    }
    ~LightSet() { gLightCount = 0; }
};

TEST_F(SoftShadeTest, TheShadingModelOfPrintedPictures) {
    const Pt3D p(0, 0, 0), n(0, 0, 1), v(0, 0, 1);
    const double grey[3] = {0.5, 0.5, 0.5};
    DColor out;
    LightClass ambient(LIGHT_AMBIENT, 0.5);
    LightClass line(LIGHT_LINE, 1.0);
    LightClass area(LIGHT_AREA, 1.0);
    {
        // Line and area lights add nothing: the ambient term alone.
        LightSet set{&line, &area};
        RENDER_ShadeColor(&p, &n, &v, grey, &out);
        EXPECT_DOUBLE_EQ(out.red, 0.3 * 0.5);
    }
    {
        // Ambient light adds before the base colour.
        LightSet set{&ambient};
        RENDER_ShadeColor(&p, &n, &v, grey, &out);
        EXPECT_DOUBLE_EQ(out.green, (0.5 + 0.3) * 0.5);
    }
    {
        // A head-on distant light: diffuse 1 and the specular peak k s / (s^2 (k - 1) + 1) = 1.
        LightClass sun(LIGHT_DISTANT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.2);
        LightSet set{&sun};
        RENDER_ShadeColor(&p, &n, &v, grey, &out);
        EXPECT_NEAR(out.blue, (0.2 + 0.3) * 0.5 + 0.2 * 0.25 * 1 / (0.75 * -1 + 1), 1e-12);
        // Saturated in all three channels: printed 0.9 grey, not white.
        sun.MutableData().intensity = 3.0;
        const double white[3] = {1, 1, 1};
        RENDER_ShadeColor(&p, &n, &v, white, &out);
        EXPECT_EQ(out.red, 0.9);
        EXPECT_EQ(out.green, 0.9);
        EXPECT_EQ(out.blue, 0.9);
    }
    // Without every input nothing is written.
    out = DColor{7, 7, 7};
    RENDER_ShadeColor(nullptr, &n, &v, grey, &out);
    EXPECT_EQ(out.red, 7);
}

// The painter fills the triangles through the device: a triangle facing away is lit as if it
// faced the viewer, black shades as mid grey.
TEST_F(SoftShadeTest, PainterOutputLightsEveryTriangleFromTheViewerSide) {
    OpenDevice(kW, kH);  // the off-screen flag is set: painter output
    const Pt3D tri[3] = {Pt3D(-0.6, -0.6, 0), Pt3D(0.6, -0.6, 0), Pt3D(0, 0.6, 0)};
    MeshClass* mesh = AddTriangleMesh(tri, Pt3D(0, 0, 1), RGB8(0, 0, 0));
    RENDER_DrawDisplayMode(5);
    const w32::COLORREF facing = At(kW / 2, kH / 2);
    EXPECT_NE(facing, w32::RGB(255, 255, 255));
    // The same colour as mid grey computed by the model with the light list of the output.
    LIGHT_BuildLightList(0);
    const Pt3D n(0, 0, 1), v = view_.ViewDirection();
    Pt3D p;
    const double grey[3] = {0.5, 0.5, 0.5};
    DColor c;
    FacetItem probe;
    // The first corner's model point lies on the plane z = 0 here.
    view_.ViewToWorld(0, 0, 0, &p);
    RENDER_ShadeColor(&p, &n, &v, grey, &c);
    RGB8 expected;
    expected.SetFromVector(c);
    EXPECT_EQ(facing, w32::RGB(expected.red, expected.green, expected.blue));
    // Turned away: the same picture.
    const Pt3D down[3] = {Pt3D(0, 0, -1), Pt3D(0, 0, -1), Pt3D(0, 0, -1)};
    mesh->SetNormals(down, 3);
    const Pt3D flipped[3] = {tri[0], tri[2], tri[1]};
    mesh->SetVertices(flipped, 3);
    Clear();
    RENDER_DrawDisplayMode(5);
    EXPECT_EQ(At(kW / 2, kH / 2), facing);
    (void)probe;
}

TEST_F(SoftShadeTest, PainterOutputWithNothingDisplayableDrawsNothing) {
    OpenDevice(kW, kH);
    EXPECT_EQ(RENDER_PainterOutput(5), 0);
    EXPECT_EQ(RENDER_LastPainterCapacity(), 1);
    EXPECT_EQ(CountInk(), 0);
    EXPECT_EQ(gFacetList.items, nullptr);
}

// ---- facet list ---------------------------------------------------------------------------------

TEST_F(SoftShadeTest, TheFacetListOfASolid) {
    Open(kW, kH);
    TopView();
    // Pens: black and white become mid grey, others stay.
    for (auto [pen, written] : {std::pair{RGB8(0, 0, 0), RGB8(128, 128, 128)},
                                {RGB8(255, 255, 255), RGB8(128, 128, 128)},
                                {RGB8(10, 200, 30), RGB8(10, 200, 30)}}) {
        SolidClass* s = AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), pen);
        FacetItem* items = nullptr;
        int32_t count = 0;
        ASSERT_EQ(FacetList_Build(s, 4, &items, &count), 1);
        ASSERT_GT(count, 0);
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_TRUE(items[i].colour.Equals(written));
            // The bottom faces away from a top view: none of its facets is listed.
            EXPECT_GT(items[i].normal[2], -0.5f);
            // Inside the window, no side above 5 % of its width, depth non-decreasing.
            for (double x : {items[i].x0, items[i].x1, items[i].x2})
                EXPECT_LE(std::fabs(x), view_.viewMax.x);
            EXPECT_LE(std::hypot(items[i].x1 - items[i].x0, items[i].y1 - items[i].y0),
                      0.05 * (view_.viewMax.x - view_.viewMin.x) + 1e-12);
            if (i > 0) {
                EXPECT_LE(items[i - 1].depth, items[i].depth);
            }
        }
        s->Header.deleted = 1;
    }
    // An allocation failure fails the build and leaves no list.
    SolidClass* s = AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), RGB8(1, 2, 3));
    MemSetFailAfter(0);
    FacetItem* items = reinterpret_cast<FacetItem*>(1);
    int32_t count = -1;
    EXPECT_EQ(FacetList_Build(s, 4, &items, &count), 0);
    MemSetFailAfter(-1);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(SoftShadeTest, TrianglesAreClippedToTheWindowAndSplitByTheirLength) {
    Open(kW, kH);
    TopView();
    const double x1 = view_.viewMin.x, x2 = view_.viewMax.x;
    const double w = x2 - x1;  // the split limit is 5 % of it
    const RGB8 colour(9, 9, 9);
    const Pt3D n[3];
    struct Case {
        const char* what;
        Pt3D c[3];
        int32_t count;
    };
    const double side = 0.2 * w, h = side * std::sqrt(3.0) / 2;
    for (const Case& c : {
             Case{"short sides: stored as it is", {{0, 0, 0}, {0.05, 0, 0}, {0, 0.05, 0}}, 1},
             Case{"a side of 20 percent is split twice", {{0, 0, 0}, {side, 0, 0}, {side / 2, h, 0}}, 16},
             Case{"wholly outside: dropped at once", {{x2 + 1, 0, 0}, {x2 + 2, 0, 0}, {x2 + 1, 1, 0}}, 0},
             Case{"degenerate", {{0, 0, 0}, {0.05, 0, 0}, {0.1, 0, 0}}, 0},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FacetList_Allocate(1));
        ASSERT_EQ(FacetList_AddTriangle(c.c, n, colour), 1);
        EXPECT_EQ(gFacetList.count, c.count);
    }
    // Two corners outside: only pieces wholly inside remain, some do.
    ASSERT_TRUE(FacetList_Allocate(1));
    const Pt3D across[3] = {Pt3D(x2 - 0.1, 0, 0), Pt3D(x2 + 0.3, 0.1, 0),
                            Pt3D(x2 + 0.1, -0.3, 0)};
    ASSERT_EQ(FacetList_AddTriangle(across, n, colour), 1);
    EXPECT_GT(gFacetList.count, 0);
    for (int32_t i = 0; i < gFacetList.count; ++i)
        for (double x : {gFacetList.items[i].x0, gFacetList.items[i].x1, gFacetList.items[i].x2})
            EXPECT_LE(x, x2);
    // Items come out farthest first.
    ASSERT_TRUE(FacetList_Allocate(1));
    for (double z : {0.3, -0.2, 0.9, 0.0, -0.7}) {
        const Pt3D t[3] = {Pt3D(0, 0, z), Pt3D(0.05, 0, z), Pt3D(0, 0.05, z)};
        ASSERT_EQ(FacetList_AddTriangle(t, n, colour), 1);
    }
    FacetList_SortByDepth();
    ASSERT_EQ(gFacetList.count, 5);
    for (int32_t i = 1; i < 5; ++i)
        EXPECT_LE(gFacetList.items[i - 1].depth, gFacetList.items[i].depth);
}

// EPS export of a shaded block: the triangles are written filled, farthest first, and the
// device gets the same triangles.
TEST_F(SoftShadeTest, TheShadedBlockExportedToEpsHoldsItsTrianglesInDepthOrder) {
    AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), RGB8(0, 96, 192));
    OpenDevice(kW, kH);
    FitIso(0.5);
    TempDir dir;
    const std::string path = dir.file("block.eps");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    int32_t filled = 0;
    {
        EpsDeviceScope device(f, EpsPageFrame());
        filled = RENDER_PainterOutput(5);
    }
    std::fclose(f);
    ASSERT_GT(filled, 12);
    EXPECT_GT(CountInk(), 2000);

    // Parse the triangles back: seven lines each.
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size() % 7, 0u);
    std::vector<std::array<double, 6>> tris;
    for (size_t at = 0; at < lines.size(); at += 7) {
        EXPECT_EQ(lines[at], "newpath");
        EXPECT_EQ(lines[at + 4], "closepath");
        EXPECT_EQ(lines[at + 6], "fill stroke");
        std::array<double, 6> t{};
        std::string word;
        for (int k = 0; k < 3; ++k) {
            std::istringstream s(lines[at + 1 + k]);
            s.imbue(std::locale::classic());
            s >> t[2 * k] >> t[2 * k + 1] >> word;
            ASSERT_TRUE(s) << lines[at + 1 + k];
            EXPECT_EQ(word, k == 0 ? "moveto" : "lineto");
        }
        std::istringstream c(lines[at + 5]);
        c.imbue(std::locale::classic());
        double r = 0, g = 0, b = 0;
        c >> r >> g >> b >> word;
        ASSERT_TRUE(c);
        EXPECT_EQ(word, "setrgbcolor");
        EXPECT_LE(r, g);
        tris.push_back(t);
    }
    ASSERT_EQ(static_cast<int32_t>(tris.size()), filled);
    // The same list built again gives the order and the depths.
    ASSERT_TRUE(FacetList_Allocate(1));
    ASSERT_EQ(FacetList_AddEntity(DocEntities()->GetFirstEnt(), RGB8(0, 96, 192), 5), 1);
    FacetList_SortByDepth();
    ASSERT_EQ(gFacetList.count, filled);
    for (int32_t i = 0; i < filled; ++i) {
        EXPECT_NEAR(tris[i][0], gFacetList.items[i].x0, 1e-6) << i;
        EXPECT_NEAR(tris[i][5], gFacetList.items[i].y2, 1e-6) << i;
        if (i > 0) {
            EXPECT_LE(gFacetList.items[i - 1].depth, gFacetList.items[i].depth);
        }
    }
}

// Printing a shaded block to PDF through the printer DC: the painter output fills the page
// picture (the one the printer layer puts on the PDF page), whose corner equals the golden
// picture, and the PDF holds one page.
TEST_F(SoftShadeTest, AShadedBlockPrintedToPdfMatchesItsGoldenPagePicture) {
    AddSolid(KernelTest::Block(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), RGB8(0, 96, 192));
    Open(kW, kH);
    FitIso(0.5);
    TempDir dir;
    const std::string pdf = dir.file("block.pdf");
    plat::DialogAnswer print;
    print.kind = plat::DialogKind::PrintSetup;
    print.print.outputFile = pdf;
    session_->dialogs().Script(print);
    WindowPageSetup setup;
    gCurrentPageSetup = &setup;
    const int16_t chosen = PRN_PrintSetupDialog(nullptr);
    gCurrentPageSetup = nullptr;
    ASSERT_EQ(chosen, 1);
    PrintJob* job = PRN_StartJob("block");
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(PRN_StartPage(job), 1);
    // The page's top-left 200 x 150 pixels, white, take the view.
    w32::HBRUSH white = w32::CreateSolidBrush(w32::RGB(255, 255, 255));
    const w32::RECT r{0, 0, kW, kH};
    w32::FillRect(job->dc, &r, white);
    w32::DeleteObject(white);
    gAppContext->printing = 1;
    RENDER_DrawDisplayMode(5);
    plat::Image page(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const w32::COLORREF c = w32::GetPixel(job->dc, x, y);
            page.SetPixel(x, y, 0xFF000000u | (uint32_t(w32::GetRValue(c)) << 16) |
                                    (uint32_t(w32::GetGValue(c)) << 8) | w32::GetBValue(c));
        }
    gAppContext->printing = 0;
    ASSERT_EQ(PRN_EndPage(job), 1);
    PRN_EndJob(&job, 1);
    ExpectGolden(page, "block_printed.png");
    // Three faces in three shades, none of them black.
    int shaded = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((page.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu) {
                ++shaded;
                EXPECT_GT(Brightness(page.Pixel(x, y)), 0);
            }
    EXPECT_GT(shaded, 3000);
    std::ifstream in(pdf, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    const std::regex pageMark("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), pageMark),
                            std::sregex_iterator()),
              1);
}

TEST_F(SoftShadeTest, EpsTrianglesAreWrittenLocaleFreeAndOnlyWhenFinite) {
    TempDir dir;
    const std::string path = dir.file("t.eps");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    {
        EpsDeviceScope device(f, EpsPageFrame());
        EpsWriter_FillTriangle(RGB8(255, 0, 51), 0.5, 1.0, 2.0, 3.25, -1.0, 0.0);
        EpsWriter_FillTriangle(RGB8(1, 2, 3), NAN, 0.0, 1.0, 1.0, 2.0, 0.0);
    }
    std::fclose(f);
    EXPECT_EQ(ReadFileBytes(path),
              "newpath\r\n 0.500000 1.000000 moveto\r\n 2.000000 3.250000 lineto\r\n"
              " -1.000000 0.000000 lineto\r\nclosepath\r\n1.000 0.000 0.200 setrgbcolor\r\n"
              "fill stroke\r\n");
}

// The real check of the zebra display (tests/display/real_analysis_road.sh drives the program under
// Xvfb: the sphere document opened, selected, Verify > Surface Analysis > Zebra Stripes, the
// screen grabbed and the document saved with its view). The same document and view shaded here
// headless must equal the grabbed window where the dialog does not cover it.
// Where the grab's client area best matches the headless picture's shaded pixels outside the
// dialog's rectangle on the screen; fails when more than one in fifty of them differ there.
void ExpectGrabLikeHeadless(const plat::Image& headless, const plat::Image& screen, const int mask[4],
                            const char* what) {
    SCOPED_TRACE(what);
    const int w = headless.Width(), h = headless.Height();
    std::vector<std::pair<int, int>> shaded;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if ((headless.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu)
                shaded.emplace_back(x, y);
    ASSERT_GT(shaded.size(), 1000u);
    auto masked = [&](int sx, int sy) {
        return sx >= mask[0] && sx < mask[2] && sy >= mask[1] && sy < mask[3];
    };
    auto mismatches = [&](int ox, int oy, int* compared) {
        int bad = 0, n = 0;
        for (auto [x, y] : shaded) {
            const int sx = x + ox, sy = y + oy;
            if (sx < 0 || sy < 0 || sx >= screen.Width() || sy >= screen.Height() || masked(sx, sy))
                continue;
            ++n;
            const uint32_t a = headless.Pixel(x, y), b = screen.Pixel(sx, sy);
            if (std::abs(Red(a) - Red(b)) > 24 || std::abs(Green(a) - Green(b)) > 24 ||
                std::abs(Blue(a) - Blue(b)) > 24)
                ++bad;
        }
        *compared = n;
        return bad;
    };
    int best = -1, bx = 0, by = 0, compared = 0;
    for (int oy = 0; oy <= 160; ++oy)
        for (int ox = 0; ox <= 40; ++ox) {
            int n = 0;
            const int bad = mismatches(ox, oy, &n);
            if (n > 0 && (best < 0 || bad < best)) {
                best = bad;
                bx = ox;
                by = oy;
                compared = n;
            }
        }
    ASSERT_GT(compared, 1000);
    std::printf("%s: the grab's client area at %d,%d: %d of %d shaded pixels differ\n", what, bx, by, best,
                compared);
    EXPECT_LT(best, compared / 50) << "at " << bx << "," << by << ": " << best << " of " << compared;
}

void ReadMask(const char* variable, int mask[4]) {
    if (const char* m = std::getenv(variable))
        std::sscanf(m, "%d,%d,%d,%d", &mask[0], &mask[1], &mask[2], &mask[3]);
}

// The first grab is the stripes as the zebra settings open; the second (when given) after the
// stripe count 12 and axis Y were typed and clicked in the real dialog and a second passed. Its
// headless half runs the same dialog on the sphere, types and clicks the same, and lets one
// tick write the settings.
TEST_F(SoftShadeTest, REAL_TheRealRunsZebraEqualsTheHeadlessPicture) {
    const char* doc = std::getenv("ZD_ANALYSIS_REAL_DOC");
    const char* grab = std::getenv("ZD_ANALYSIS_REAL_GRAB");
    if (!doc || !grab)
        GTEST_SKIP() << "run by tests/display/real_analysis_road.sh";
    int mask[4] = {0, 0, 0, 0};  // the dialog's rectangle on the screen
    ReadMask("ZD_ANALYSIS_REAL_MASK", mask);
    FileSpec spec(doc);
    ASSERT_EQ(FILE_OpenNativeDocument(&spec, 1, 101), 1);
    const ViewClass* main = View_MainViewRecord();
    ASSERT_NE(main, nullptr);
    const int w = main->sMaxX - main->sMinX, h = main->sMaxY - main->sMinY;
    ASSERT_GT(w, 100);
    OpenDevice(w, h);
    view_.CopyFields(*main);
    gCurrentView = &view_;
    gAppContext->printing = 0;
    EntData* sphere = DocEntities()->GetFirstEnt();
    ASSERT_NE(sphere, nullptr);
    sphere->Header.highlight = 1;
    ASSERT_EQ(RENDER_PrepareZebraFacets(), 0);
    gZebraSettings = ZebraSettings();
    RENDER_DrawDisplayMode(33);
    const plat::Image headless = Snapshot();
    if (const char* out = std::getenv("ZD_DISPLAY_PICTURES_OUT"))
        headless.SavePng((std::filesystem::path(out) / "zebra_real_headless.png").string());
    const plat::Image screen = plat::Image::Load(grab);
    ASSERT_FALSE(screen.IsNull());
    ExpectGrabLikeHeadless(headless, screen, mask, "as the settings open");

    const char* second = std::getenv("ZD_ANALYSIS_REAL_GRAB_12Y");
    if (!second)
        return;
    int secondMask[4] = {0, 0, 0, 0};
    ReadMask("ZD_ANALYSIS_REAL_MASK_12Y", secondMask);
    // The frame the dialog belongs to.
    ASSERT_TRUE(RegisterWindowClasses());
    ASSERT_TRUE(Win_RegisterDialogClasses());
    ASSERT_TRUE(CreateFrameWindow());
    if (!gNamedColorTable)
        NamedColorTable_Create();
    EntListClass list;
    list.Add(sphere);
    {
        qenZebraSettingsDlgC dlg("Zebra", &gZebraSettings, &list, 0, 0x8000000u);
        ASSERT_NE(dlg.GetSysObj(), nullptr);
        dlg.DoModal();
        qenControl* count = dlg.FindControl(qenZebraSettingsDlgC::kStripes);
        w32::SetWindowTextA(count->GetSysObj(), "12");
        count->ClearChanged();
        qenEventEdit typed(kEvTextChange, count);
        qenDialog::DispatchEvent(&dlg, qenZebraSettingsDlgC::kStripes, &typed);
        qenEventRadioBtn y(kEvRadioClicked, dlg.FindControl(qenZebraSettingsDlgC::kAxisY));
        qenDialog::DispatchEvent(&dlg, qenZebraSettingsDlgC::kAxisY, &y);
        dlg.TimerTick(1);
        list.Clear(false);
    }
    EXPECT_EQ(gZebraSettings.stripeCount, 12);
    EXPECT_EQ(gZebraSettings.axis, 1);
    Clear();
    W2D_SetTargetDC(mem_);
    gAppContext->printing = 0;
    RENDER_DrawDisplayMode(33);
    const plat::Image headless12 = Snapshot();
    if (const char* out = std::getenv("ZD_DISPLAY_PICTURES_OUT"))
        headless12.SavePng((std::filesystem::path(out) / "zebra_real_headless_12y.png").string());
    const plat::Image screen12 = plat::Image::Load(second);
    ASSERT_FALSE(screen12.IsNull());
    EXPECT_NE(ui::CompareImagesWithin(headless, headless12, 8, 0), "") << "the stripes changed";
    ExpectGrabLikeHeadless(headless12, screen12, secondMask, "count 12 about Y");
    gZebraSettings = ZebraSettings();
}

}  // namespace
}  // namespace zdtest
