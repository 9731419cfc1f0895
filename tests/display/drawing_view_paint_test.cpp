// Drawing views in the window: what each display mode and pass draws (contents, frame, label and
// scale), the outline of a sheet seen edge-on, the label texts by kind, and the frame's handles
// drawn twice in XOR leaving the picture as it was.
#include "display/drawing_view_paint.h"

#include "base/istring.h"
#include "curves/line_class.h"
#include "display/view_draw_fixture.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_draw.h"
#include "drafting/aux_view_render.h"
#include "drafting/drawing_views.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

class DrawingViewPaintTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        OpenDevice(200, 200);
        savedMain_ = gMainView;
        gMainView = &view_;
        gCurrentView = &view_;
    }
    void TearDown() override {
        gMainView = savedMain_;
        ViewDrawFixture::TearDown();
    }
    // A drawing view framing x and y from -0.5 to 0.5 of the sheet (pixels 50 to 150), its own
    // top view showing the same, with one member: a line across its window at y = 0.25.
    AuxViewClass* MakeView() {
        auto* view = new AuxViewClass();
        view->SetSubType(AUXVIEW_DRAWING);
        auto own = std::make_unique<ViewClass>();
        own->SetStandardOrientation(3, 0);
        view->SetOwnedView(std::move(own));
        const Pt3D frame[2] = {Pt3D(-0.5, 0.5, 0), Pt3D(0.5, -0.5, 0)};
        view->AssignPts(frame, 2);
        view->settings.windowMinX = view->settings.windowMinY = -0.5;
        view->settings.windowMaxX = view->settings.windowMaxY = 0.5;
        view->settings.displayMode = view->settings.lineMode = 7;
        view->settings.renderMode = 0;
        view->SetName("Sheet:Top");
        DocEntities()->Add(view);
        member_ = new LineClass(Pt3D(-0.4, 0.25, 0), Pt3D(0.4, 0.25, 0));
        member_->Header.drawingViewId = view->GetId();
        DocEntities()->Add(member_);
        LinkMgr::AddLink(view, member_, LINK_AUXVIEW_CHILD, 0, 1);
        return view;
    }
    bool MemberShown() { return InkNear(PixelX(0.0), PixelY(0.25), 1); }
    bool FrameShown() { return CountInkInColumn(PixelX(-0.5)) > 20; }
    // Ink just above the frame's bottom, where the label and the scale stand.
    int TextInk() {
        int n = 0;
        for (int y = PixelY(-0.5) - 12; y < PixelY(-0.5) - 3; ++y)
            for (int x = PixelX(-0.45); x < PixelX(0.45); ++x)
                n += Ink(x, y) ? 1 : 0;
        return n;
    }
    std::vector<uint32_t> Picture() {
        std::vector<uint32_t> p;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                p.push_back(w32::GetPixel(mem_, x, y));
        return p;
    }
    ViewClass* savedMain_ = nullptr;
    LineClass* member_ = nullptr;
};

TEST_F(DrawingViewPaintTest, EachModeAndPassDrawsItsPart) {
    AuxViewClass* view = MakeView();
    view->settings.showBorder = 1;
    view->settings.showLabel = 1;
    view->settings.showScale = 1;
    const struct {
        int16_t displayMode, pass;
        bool member, frame, texts;
    } cases[] = {
        {7, 1, true, true, true},     // a line mode drawn whole
        {0, 1, false, true, true},    // no contents, still frame, label and scale
        {7, 31, true, true, true},    // the line pass
        {7, 30, false, false, false}, // the render pass draws no line contents
        {5, 31, false, true, true},   // a render mode in the line pass: frame and texts only
    };
    for (const auto& c : cases) {
        Clear();
        view->settings.displayMode = c.displayMode;
        view->DrawGeometry(c.pass);
        EXPECT_EQ(MemberShown(), c.member) << c.displayMode << " in " << c.pass;
        EXPECT_EQ(FrameShown(), c.frame) << c.displayMode << " in " << c.pass;
        EXPECT_EQ(TextInk() > 10, c.texts) << c.displayMode << " in " << c.pass;
    }
    // Without a border, label or scale only the contents show.
    view->settings.displayMode = 7;
    view->settings.showBorder = view->settings.showLabel = view->settings.showScale = 0;
    Clear();
    view->DrawGeometry(1);
    EXPECT_TRUE(MemberShown());
    EXPECT_FALSE(FrameShown());
    EXPECT_EQ(TextInk(), 0);
    // The redraw of every drawing view draws this one in its line mode.
    Clear();
    EXPECT_EQ(RedrawDrawingViews(1), 1);
    EXPECT_TRUE(MemberShown());
}

TEST_F(DrawingViewPaintTest, ASheetSeenEdgeOnShowsItsOutlineOnly) {
    AuxViewClass* view = MakeView();
    view->settings.showLabel = 1;
    view->settings.planeNormal = Pt3D(0, 1, 0);  // the sheet stands upright: the top view sees its edge
    Clear();
    view->DrawGeometry(1);
    EXPECT_FALSE(MemberShown());
    EXPECT_EQ(TextInk(), 0);
    EXPECT_GT(CountInk(), 50) << "the frame's outline along the edge";
    EXPECT_TRUE(InkNear(PixelX(0.0), PixelY(0.5), 1));
}

TEST_F(DrawingViewPaintTest, TheHandlesDrawnTwiceInXorLeaveThePictureAsItWas) {
    AuxViewClass* view = MakeView();
    view->settings.showBorder = 1;
    view->DrawGeometry(1);
    gDocument->activeDrawingView = view;
    const std::vector<uint32_t> before = Picture();
    DrawingView_DrawFrame(view, -1, false);
    const std::vector<uint32_t> shown = Picture();
    EXPECT_NE(shown, before) << "the tab and the handles show";
    // The upper left handle lies inside the frame's corner.
    int32_t r[4];
    DrawingView_HandleRect(50, 50, 151, 151, 1, r);
    EXPECT_EQ(r[0], 50);
    EXPECT_EQ(r[3], 54);
    DrawingView_HandleRect(50, 50, 151, 151, 6, r);
    EXPECT_EQ(r[2], 151);
    EXPECT_EQ(r[1], 98);
    DrawingView_DrawFrame(view, -1, false);
    const std::vector<uint32_t> after = Picture();
    int differing = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i] && differing++ < 10)
            ADD_FAILURE() << "pixel " << i % 200 << ", " << i / 200 << ": " << std::hex << after[i]
                          << " was " << before[i];
    EXPECT_EQ(differing, 0) << "drawn again, they are gone pixel for pixel";
    gDocument->activeDrawingView = nullptr;
}

TEST_F(DrawingViewPaintTest, MembersKnownByTheirOwnerIdAloneAreDrawn) {
    AuxViewClass* view = MakeView();
    // Between commands the links are cut; the member keeps its owner id.
    LinkMgr::UnlinkEntity(member_, 0, 0);
    auto* stranger = new LineClass(Pt3D(-0.4, -0.25, 0), Pt3D(0.4, -0.25, 0));
    stranger->Header.drawingViewId = view->GetId() + 1000;
    DocEntities()->Add(stranger);
    Clear();
    view->DrawGeometry(1);
    EXPECT_TRUE(MemberShown());
    EXPECT_FALSE(InkNear(PixelX(0.0), PixelY(-0.25), 1)) << "another view's member";
}

TEST_F(DrawingViewPaintTest, ADetailViewShowsItsCircle) {
    AuxViewClass* view = MakeView();
    const Pt3D points[4] = {Pt3D(-0.5, 0.5, 0), Pt3D(0.5, -0.5, 0), Pt3D(0, 0, 0),
                            Pt3D(0.3, 0, 0)};
    view->AssignPts(points, 4);
    for (uint8_t subtype : {AUXVIEW_DETAIL, AUXVIEW_DRAWING}) {
        view->SetSubType(subtype);
        Clear();
        view->DrawGeometry(1);
        EXPECT_TRUE(MemberShown()) << int(subtype);
        // Four points on the circle of radius 0.3 around the centre, none at the centre.
        const bool circle = InkNear(PixelX(0.3), PixelY(0), 1) && InkNear(PixelX(-0.3), PixelY(0), 1) &&
                            InkNear(PixelX(0), PixelY(-0.3), 1) && InkNear(PixelX(0), PixelY(0.3), 1);
        EXPECT_EQ(circle, subtype == AUXVIEW_DETAIL) << int(subtype);
        EXPECT_FALSE(InkNear(PixelX(0), PixelY(0), 2)) << int(subtype);
    }
}

TEST_F(DrawingViewPaintTest, TheEditedViewShowsItsAxisMarker) {
    AuxViewClass* view = MakeView();
    // The marker stands 20 pixels in from the frame's upper left corner (50, 50); the x axis
    // runs 20 pixels to the right of it, the y axis 20 pixels up.
    auto marker = [&] { return InkNear(80, 70, 1) && InkNear(70, 60, 1); };
    const struct {
        bool edited, printing, axisShown;
        int16_t kind;
        bool shown;
    } cases[] = {
        {true, false, true, 1, true},   {false, false, true, 1, false},
        {false, false, true, 2, true},  {true, true, true, 1, false},
        {true, false, false, 1, false},
    };
    const int16_t printing = gAppContext->printing, window = gAppContext->activeWindow;
    for (const auto& c : cases) {
        gDocument->activeDrawingView = c.edited ? view : nullptr;
        gAppContext->printing = c.printing ? 1 : 0;
        gPrefsStore->GeneralGroup()->SetAxisShown(c.axisShown);
        Clear();
        DrawingView_DrawAxes(view, c.kind);
        EXPECT_EQ(marker(), c.shown) << c.edited << c.printing << c.axisShown << c.kind;
    }
    gPrefsStore->GeneralGroup()->SetAxisShown(true);
    // Drawn with the edited view's contents in a document window, erased by kind 0.
    gAppContext->printing = 0;
    gAppContext->activeWindow = 0;
    gDocument->activeDrawingView = view;
    Clear();
    view->DrawGeometry(1);
    EXPECT_TRUE(MemberShown());
    EXPECT_TRUE(marker());
    DrawingView_DrawAxes(view, 0);
    EXPECT_FALSE(InkNear(80, 70, 0));
    gDocument->activeDrawingView = nullptr;
    gAppContext->printing = printing;
    gAppContext->activeWindow = window;
}

// A renderer that paints the picture in one colour and counts its calls by output.
class OneColourRenderer : public DrawingViewRenderer {
public:
    bool Render(AuxViewClass&, bool printing, int32_t width, int32_t height, PictRaster* out) override {
        ++(printing ? printed : shown);
        out->width = width;
        out->height = height;
        out->rgba.assign(static_cast<size_t>(width) * height * 4, 255);
        for (size_t i = 0; i < out->rgba.size(); i += 4) {
            out->rgba[i + 1] = printing ? 0 : 255;  // printing red, the screen yellow
            out->rgba[i + 2] = 0;
        }
        return true;
    }
    int shown = 0, printed = 0;
};

TEST_F(DrawingViewPaintTest, ARenderedViewShowsItsPictureAndPrintsItsPrintImage) {
    OneColourRenderer renderer;
    DrawingViewRenderer* before = DrawingView_InstallRenderer(&renderer);
    AuxViewClass* view = MakeView();
    view->settings.displayMode = view->settings.renderMode = 17;
    const int16_t window = gAppContext->activeWindow, printing = gAppContext->printing;
    gAppContext->activeWindow = 0;  // drawn in a document window
    gAppContext->printing = 0;
    auto colourAt = [&](double x, double y) { return w32::GetPixel(mem_, PixelX(x), PixelY(y)) & 0xFFFFFF; };
    const uint32_t yellow = w32::RGB(255, 255, 0), red = w32::RGB(255, 0, 0);
    // The first paint renders the picture, later ones draw it again; the member line stays drawn
    // over it.
    for (int paint = 0; paint < 2; ++paint) {
        Clear();
        view->DrawGeometry(30);
        EXPECT_EQ(colourAt(0.2, -0.2), yellow) << paint;
        EXPECT_EQ(colourAt(-0.6, 0), 0xFFFFFFu) << "nothing outside the frame";
        EXPECT_NE(colourAt(0, 0.25), yellow) << "the line over the picture";
    }
    EXPECT_EQ(renderer.shown, 1);
    // Printing renders the print image once for its resolution, again once it is out of date.
    gAppContext->printing = 1;
    for (int page = 0; page < 2; ++page) {
        Clear();
        view->DrawGeometry(30);
        EXPECT_EQ(colourAt(0.2, -0.2), red) << page;
    }
    EXPECT_EQ(renderer.printed, 1);
    view->settings.imageValid = 0;
    Clear();
    view->DrawGeometry(30);
    EXPECT_EQ(renderer.printed, 2);
    gAppContext->printing = 0;
    // The screen still shows its own picture.
    Clear();
    view->DrawGeometry(30);
    EXPECT_EQ(colourAt(0.2, -0.2), yellow);
    EXPECT_EQ(renderer.shown, 1);
    gAppContext->activeWindow = window;
    gAppContext->printing = printing;
    DrawingView_InstallRenderer(before);
}

TEST_F(DrawingViewPaintTest, LabelsByKind) {
    AuxViewClass* view = MakeView();
    auto text = [](uint32_t id) { return std::string(IStringRef(id).Text()); };
    const struct {
        uint8_t subtype;
        std::string label;
    } cases[] = {
        {AUXVIEW_SECTION, text(4024) + " A-A"},
        {AUXVIEW_SECTION2, text(4024) + " A-A"},
        {AUXVIEW_DETAIL, text(4023) + " A"},
        {AUXVIEW_AUXILIARY, text(4025) + " A-A"},
        {3, text(3740) + ":"},
    };
    for (const auto& c : cases) {
        view->SetSubType(c.subtype);
        EXPECT_EQ(std::string(view->GetLabel("A")), c.label) << int(c.subtype);
    }
    view->SetSubType(AUXVIEW_DRAWING);
    static_cast<ViewClass*>(view->OwnedView())->name = "Front";
    EXPECT_EQ(std::string(view->GetLabel("A")), text(3740) + ":Front");
}

}  // namespace
}  // namespace zdtest
