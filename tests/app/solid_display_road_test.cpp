// The running program on the headless host with a document of a block and a cylinder in an iso
// view: in wireframe the block's twelve edges and the cylinder's outlines are drawn in their pen
// colours; the view palette's Shaded cell shades both, the block's two visible side faces in two
// shades; a middle drag moves the picture by the drag, an Alt + right drag turns it; a box around
// the block's top face, picking faces, picks each face whose edges all lie inside it (the top face
// and the back face behind it) and marks their edge curves; the cylinder
// dragged with the Select tool moves with its facets and comes back with Edit > Undo.
//
// tests/app/real_solid_display_road.sh drives the real program (Qt host under Xvfb) through the same road
// and grabs the window after each step; with ZD_SOLIDS_REAL_DOC (the document it opened) and
// ZD_SOLIDS_REAL_GRABS (the grabs' name, "-1.png" ... appended) this test opens that document and
// compares each step's picture with the grab over the drawing area. ZD_SOLIDS_DOC_OUT writes the
// document only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "common/ui/program_road.h"
#include "display/render_options.h"
#include "display/views/view_commands.h"
#include "document/doc_extents.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
const RGB8 kBlockPen(200, 40, 40), kCylinderPen(40, 40, 200);
const Pt3D kBlockLo(0, 0, 0), kBlockHi(4, 3, 2);
const Pt3D kCylinderBase(7, 1.5, 0);
constexpr double kCylinderRadius = 1.0, kCylinderHeight = 3.0;

uint32_t Argb(const RGB8& c) { return 0xFF000000u | (c.red << 16) | (c.green << 8) | c.blue; }
int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
bool Near(uint32_t a, uint32_t b, int tolerance) { return road::Near(a, b, tolerance); }

class SolidsRoad : public ProgramRoadTest {
protected:
    SolidsRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    // The block and the cylinder in the iso view, zoomed to them.
    static void AddSolids() {
        auto add = [](BodyData* body, const RGB8& pen) {
            auto* s = new SolidClass();
            s->SetKind(SOLID_KIND_BODY);
            GEI_SetEntity(s, body, 1);
            s->Header.lineStyle.color = pen;
            s->SetSilhouette(SOLID_SILHOUETTE_ON);
            DocEntities()->Add(s);
        };
        BodyData* block = nullptr;
        BodyData* cylinder = nullptr;
        ASSERT_TRUE(KernelMakeBlock(kBlockLo, kBlockHi, &block).ok());
        ASSERT_TRUE(KernelMakeCylinderCone(kCylinderBase, kCylinderBase + Pt3D(0, 0, kCylinderHeight),
                                           kCylinderRadius, kCylinderRadius, &cylinder)
                        .ok());
        add(block, kBlockPen);
        add(cylinder, kCylinderPen);
        UpdateAllExtents(1);
        // View > Isometric and the zoom to everything, as the menu gives them.
        SetViewFromMenu(9);
        ViewClass::HandleViewCommand(nullptr, 25);
    }
    static SolidClass* SolidOfPen(const RGB8& pen) {
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt());
                s && s->IsDeleted(255) == 0 && s->Header.lineStyle.color.red == pen.red &&
                s->Header.lineStyle.color.blue == pen.blue)
                return s;
        return nullptr;
    }
    // Whether a pixel within `reach` of the model point has the colour.
    static bool InkNear(const plat::Image& img, const Pt3D& p, uint32_t argb, int reach = 2) {
        const POINT at = PixelOf(p);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = at.x + dx, y = at.y + dy;
                if (x >= 0 && y >= 0 && x < img.Width() && y < img.Height() &&
                    Near(img.Pixel(x, y), argb, 8))
                    return true;
            }
        return false;
    }
    // The block's faces that face the eye, as (centre, outward normal).
    static std::vector<std::pair<Pt3D, Pt3D>> VisibleBlockFaces() {
        const Pt3D c = (kBlockLo + kBlockHi) * 0.5, h = (kBlockHi - kBlockLo) * 0.5;
        const Pt3D toEye = gCurrentView->ViewDirection();
        std::vector<std::pair<Pt3D, Pt3D>> out;
        for (const Pt3D& n : {Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, -1, 0),
                              Pt3D(0, 0, 1), Pt3D(0, 0, -1)})
            if (n.Dot(toEye) > 1e-6)
                out.emplace_back(c + Pt3D(n.x * h.x, n.y * h.y, n.z * h.z), n);
        return out;
    }
    // The picture of the step against the real program's grab of the same step, over the
    // document window's drawing area right of the palettes.
    void CompareWithRealGrab(int step) {
        const char* grabs = std::getenv("ZD_SOLIDS_REAL_GRABS");
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "solids_road-" + std::to_string(step) + ".png");
        if (!grabs)
            return;
        const std::string name = std::string(grabs) + "-" + std::to_string(step) + ".png";
        const plat::Image grab = plat::Image::Load(name);
        ASSERT_FALSE(grab.IsNull()) << name;
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top}, frameOrigin{0, 0};
        ClientToScreen(window_, &lo);
        ClientToScreen(Win_FrameWindow(), &frameOrigin);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        // Frame picture coordinates of the client area; the palettes lie over its left part.
        const int left = lo.x - outer.left + 160, top = lo.y - outer.top + 10;
        const int width = std::min<int>(client.right - client.left - 180, grab.Width() - left);
        const int height = std::min<int>(client.bottom - client.top - 30, grab.Height() - top);
        ASSERT_GT(width, 200);
        ASSERT_GT(height, 200);
        plat::Image a = Crop(frame, left, top, width, height);
        plat::Image b = Crop(grab, left, top, width, height);
        // The floating palettes (the view palette lies over the drawing area) are windows of
        // their own: the screen grab shows them, the frame's picture does not. Their rectangles
        // are left out of both.
        std::vector<RECT> palettes;
        EnumWindows(
            [](HWND w, LPARAM into) -> BOOL {
                RECT r{};
                if (w != Win_FrameWindow() && IsWindowVisible(w) && GetWindowRect(w, &r))
                    reinterpret_cast<std::vector<RECT>*>(into)->push_back(r);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&palettes));
        int off = 0, covered = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int sx = x + left + outer.left, sy = y + top + outer.top;
                bool under = false;
                for (const RECT& r : palettes)
                    under = under || (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom);
                if (under) {
                    a.SetPixel(x, y, 0xFF000000u);
                    b.SetPixel(x, y, 0xFF000000u);
                    ++covered;
                } else {
                    off += Near(a.Pixel(x, y), b.Pixel(x, y), 24) ? 0 : 1;
                }
            }
        std::fprintf(stderr,
                     "road: step %d: %d of %d pixels differ from the real grab by more than 24 "
                     "(%d under palettes left out)\n",
                     step, off, width * height - covered, covered);
        EXPECT_EQ(ui::CompareImagesWithin(a, b, 24, width * height / 200), "")
            << "step " << step << " against " << name;
    }
    // Ends the run; the document was left unmodified.
    void Quit() { driver().Key(VK_ESCAPE).Quit(); }
    // The box of the block's shaded pixels (reds) in a picture of the window, the triad's
    // corner left out.
    static ui::Box RedBox(const plat::Image& img) {
        ui::Box b;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = y < 150 ? 150 : 0; x < img.Width(); ++x) {
                const uint32_t p = img.Pixel(x, y);
                if (Channel(p, 16) > 90 && Channel(p, 8) < 60 && Channel(p, 0) < 60) {
                    if (b.empty)
                        b = ui::Box{x, y, x + 1, y + 1, false};
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x + 1);
                    b.bottom = std::max(b.bottom, y + 1);
                }
            }
        return b;
    }
};

// Only writes the document that tests/app/real_solid_display_road.sh opens in the real program.
TEST_F(SolidsRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_SOLIDS_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_SOLIDS_DOC_OUT names the document to write";
    InstallLanguage();
    driver().OnIdle([&] {
        AddSolids();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(false);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SolidsRoad, WireframeShadedPanTurnAndAFacePick) {
    InstallLanguage();
    const std::string path = std::getenv("ZD_SOLIDS_REAL_DOC") ? std::getenv("ZD_SOLIDS_REAL_DOC")
                                                               : dir.file("two_solids.zd");
    std::function<void()> opened;
    driver().OnIdle([&] {
        if (!std::getenv("ZD_SOLIDS_REAL_DOC")) {
            AddSolids();
            ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
            SetDocumentModified(false);
        }
        // The document opened as the program opens it (its saved view with it).
        session.dialogs().ScriptOpen(path);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle(opened);
    });
    POINT middle{0, 0}, rest{0, 0};
    int16_t sx = 0, sy = 0;
    opened = [&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        // Where the pointer rests before each picture: in the drawing area, clear of the
        // solids, so that what the program shows at the pointer is compared too.
        rest = Local(window_, 1500, 900);
        Note("pointer rests", Screen(window_, rest.x, rest.y));
        ASSERT_NE(SolidOfPen(kBlockPen), nullptr);
        ASSERT_NE(SolidOfPen(kCylinderPen), nullptr);
        ASSERT_NE(gRenderOptions, nullptr);
        EXPECT_EQ(gRenderOptions->StaticMode, 1) << "the program starts in wireframe";
        const plat::Image wire = ui::SnapshotClient(window_);
        // Every edge of the block drawn (hidden ones too), at its midpoint.
        const Pt3D lo = kBlockLo, hi = kBlockHi;
        int edges = 0;
        for (int axis = 0; axis < 3; ++axis)
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    double c[3][2] = {{lo.x, hi.x}, {lo.y, hi.y}, {lo.z, hi.z}};
                    double m[3];
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    m[axis] = (c[axis][0] + c[axis][1]) / 2;
                    m[u] = c[u][a];
                    m[v] = c[v][b];
                    const Pt3D mid(m[0], m[1], m[2]);
                    EXPECT_TRUE(InkNear(wire, mid, Argb(kBlockPen)))
                        << "edge through " << m[0] << "," << m[1] << "," << m[2];
                    ++edges;
                }
        EXPECT_EQ(edges, 12);
        // The cylinder: its two circles and its two outlines seen from the eye.
        const Pt3D axisDir(0, 0, 1);
        Pt3D side = axisDir.Cross(gCurrentView->ViewDirection());
        side.Normalize();
        for (double s : {-1.0, 1.0})
            EXPECT_TRUE(InkNear(wire, kCylinderBase + side * (s * kCylinderRadius) +
                                          Pt3D(0, 0, kCylinderHeight / 2),
                                Argb(kCylinderPen)))
                << "outline " << s;
        for (double z : {0.0, kCylinderHeight})
            EXPECT_TRUE(InkNear(wire, kCylinderBase + side * kCylinderRadius + Pt3D(0, 0, z),
                                Argb(kCylinderPen)))
                << "circle at " << z;
        const ui::Box blockBox = ui::BoundingBox(wire, Argb(kBlockPen));
        ASSERT_FALSE(blockBox.empty);
        const POINT corner = PixelOf(Pt3D(hi.x, lo.y, lo.z));  // lowest on the screen in view 7
        EXPECT_NEAR(blockBox.bottom - 1, corner.y, 2);
        CompareWithRealGrab(1);
        // The view palette's Shaded cell.
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(kViewItemShaded, &sx, &sy);
        HWND cells = Win_GetAppWindow(gViewPalette->WindowId);
        const POINT at = Screen(cells, sx + 15, sy + 12);
        std::fprintf(stderr, "road: Shaded cell at %ld %ld\n", static_cast<long>(at.x),
                     static_cast<long>(at.y));
        driver().Click(cells, sx + 15, sy + 12);
        driver().Move(window_, rest.x, rest.y);
        driver().OnIdle([&] {
            EXPECT_NE(gRenderOptions->StaticMode, 1) << "a shaded mode";
            const plat::Image shaded = ui::SnapshotClient(window_);
            const uint32_t background = shaded.Pixel(2, 2);
            std::vector<uint32_t> sides;
            for (const auto& [centre, normal] : VisibleBlockFaces()) {
                const POINT p = PixelOf(centre);
                const uint32_t c = shaded.Pixel(p.x, p.y);
                EXPECT_FALSE(Near(c, background, 8)) << "the face facing " << normal.x << ","
                                                     << normal.y << "," << normal.z;
                if (normal.z == 0)
                    sides.push_back(c);
            }
            ASSERT_EQ(sides.size(), 2u);
            EXPECT_FALSE(Near(sides[0], sides[1], 4)) << "two shades on the two sides";
            middle = PixelOf(kCylinderBase + Pt3D(0, 0, kCylinderHeight / 2));
            EXPECT_FALSE(Near(shaded.Pixel(middle.x, middle.y), background, 8)) << "the cylinder";
            CompareWithRealGrab(2);

            // A middle drag in the Select tool pans: the picture follows the drag.
            const POINT a = PixelOf(Pt3D(2, 1.5, 1)), b{a.x + 60, a.y + 40};
            const POINT sa = Screen(window_, a.x, a.y), sb = Screen(window_, b.x, b.y);
            std::fprintf(stderr, "road: middle drag %ld %ld to %ld %ld\n", static_cast<long>(sa.x),
                         static_cast<long>(sa.y), static_cast<long>(sb.x), static_cast<long>(sb.y));
            const ui::Box before = RedBox(shaded);
            driver().Move(window_, a.x, a.y).Drag(window_, a.x, a.y, b.x, b.y, 6,
                                                  plat::MouseButton::Middle);
            driver().Move(window_, rest.x, rest.y);
            driver().OnIdle([&, before, a, b] {
                const ui::Box after = RedBox(ui::SnapshotClient(window_));
                ASSERT_FALSE(before.empty || after.empty);
                EXPECT_NEAR(after.left - before.left, b.x - a.x, 1);
                EXPECT_NEAR(after.top - before.top, b.y - a.y, 1);
                CompareWithRealGrab(3);

                // Alt with a right drag turns the view.
                const Pt3D eye = gCurrentView->eyePt - gCurrentView->refPt;
                const POINT c = PixelOf(Pt3D(2, 1.5, 1)), d{c.x + 40, c.y};
                const POINT sc = Screen(window_, c.x, c.y), sd = Screen(window_, d.x, d.y);
                std::fprintf(stderr, "road: alt right drag %ld %ld to %ld %ld\n",
                             static_cast<long>(sc.x), static_cast<long>(sc.y),
                             static_cast<long>(sd.x), static_cast<long>(sd.y));
                driver().Move(window_, c.x, c.y).KeyDown(VK_MENU);
                driver().Drag(window_, c.x, c.y, d.x, d.y, 4, plat::MouseButton::Right);
                driver().KeyUp(VK_MENU).Move(window_, rest.x, rest.y);
                driver().OnIdle([&, eye] {
                    const Pt3D turned = gCurrentView->eyePt - gCurrentView->refPt;
                    EXPECT_GT((turned - eye).Length(), 1e-3 * eye.Length()) << "the view turned";
                    CompareWithRealGrab(4);

                    // Faces picked by a box around the top face in the iso view: each face whose
                    // edges all lie inside the box; their edges are marked.
                    SetViewFromMenu(9);
                    ViewClass::HandleViewCommand(nullptr, 25);
                    ASSERT_NE(gSelect, nullptr);
                    const uint16_t flags = gSelect->filter.pickFlags;
                    gSelect->filter.pickFlags = SOLID_PICK_FACES;
                    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
                    for (double x : {kBlockLo.x, kBlockHi.x})
                        for (double y : {kBlockLo.y, kBlockHi.y}) {
                            const POINT p = PixelOf(Pt3D(x, y, kBlockHi.z));
                            left = std::min<int>(left, p.x);
                            right = std::max<int>(right, p.x);
                            top = std::min<int>(top, p.y);
                            bottom = std::max<int>(bottom, p.y);
                        }
                    driver().Move(window_, left - 8, top - 8);
                    driver().Drag(window_, left - 8, top - 8, right + 8, bottom + 8, 4);
                    driver().Move(window_, 5, 5);
                    driver().OnIdle([&, flags] {
                        gSelect->filter.pickFlags = flags;
                        SolidClass* block = SolidOfPen(kBlockPen);
                        ASSERT_NE(block, nullptr);
                        // The top face, and the back face hidden behind it: all its edges
                        // project into the box as well.
                        ASSERT_EQ(block->NumRefs, 2);
                        for (int32_t i = 0; i < block->NumRefs; ++i)
                            EXPECT_EQ(block->Refs[i].role, 6) << i;
                        int32_t lit = 0, litOnTop = 0;
                        for (int32_t i = 0; i < block->EdgeCurves.GetCount(); ++i) {
                            auto* edge = static_cast<EntData*>(block->EdgeCurves.GetItem(i));
                            if (!edge->Header.highlight)
                                continue;
                            ++lit;
                            ASSERT_GE(edge->NumDefPts, 2);
                            litOnTop += edge->Pts[0].z == kBlockHi.z &&
                                                edge->Pts[edge->NumDefPts - 1].z == kBlockHi.z
                                            ? 1
                                            : 0;
                        }
                        EXPECT_EQ(litOnTop, 4) << "the top face's edges are marked";
                        EXPECT_EQ(lit, 4 + 3) << "and the back face's three others";
                        EXPECT_EQ(SolidOfPen(kCylinderPen)->NumRefs, 0);

                        // The cylinder clicked and dragged with the Select tool: body, facets
                        // and curves move without a rebuild; Edit > Undo puts it back.
                        SolidClass* cylinder = SolidOfPen(kCylinderPen);
                        Pt3D lo0, hi0;
                        cylinder->GetExtents(2, &lo0, &hi0);
                        const Pt3D onSide = kCylinderBase + Pt3D(0, 0, kCylinderHeight / 2) +
                                            gCurrentView->ViewDirection() * kCylinderRadius;
                        const POINT p = PixelOf(onSide), q{p.x + 50, p.y};
                        driver().Key(VK_ESCAPE).Move(window_, p.x, p.y).Click(window_, p.x, p.y);
                        driver().Advance(600).Move(window_, p.x, p.y);
                        driver().Drag(window_, p.x, p.y, q.x, q.y, 5).Move(window_, 5, 5);
                        driver().OnIdle([&, lo0] {
                            SolidClass* cylinder = SolidOfPen(kCylinderPen);
                            ASSERT_NE(cylinder, nullptr);
                            Pt3D lo, hi;
                            cylinder->GetExtents(2, &lo, &hi);
                            EXPECT_GT((lo - lo0).Length(), 0.1) << "the cylinder moved";
                            EXPECT_EQ(cylinder->FacetsStale, 0) << "its facets followed";
                            ASSERT_NE(cylinder->FaceList, nullptr);
                        });
                        driver().Menu(Cmd(130, 1));
                        driver().OnIdle([&, lo0] {
                            SolidClass* back = SolidOfPen(kCylinderPen);
                            ASSERT_NE(back, nullptr);
                            Pt3D lo, hi;
                            back->GetExtents(2, &lo, &hi);
                            EXPECT_LT((lo - lo0).Length(), 1e-6) << "Undo put it back";
                            SetDocumentModified(false);
                            Quit();
                        });
                    });
                });
            });
        });
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
