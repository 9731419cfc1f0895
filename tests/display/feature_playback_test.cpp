// Playback of a feature chain in a window: a block, a union with a bar and a subtraction of a
// pin, played step by step with the script answering each message box and giving the next
// event. At each message the view shows the step's feature; afterwards the chain's end shows
// its own body again.
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "display/feature_playback.h"
#include "display/gl_test_support.h"
#include "display/gl/render_entity.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "platform/w32/types.h"
#include "solids/features/solid_booleans.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

constexpr uint8_t kLinkUnion = 49;
constexpr uint8_t kLinkSubtract = 50;

// Answers each message box with OK after taking the window's picture of the scene as the view
// shows it at that moment.
class PictureAtEachMessage : public AlertSink {
public:
    explicit PictureAtEachMessage(std::function<plat::Image()> draw) : draw_(std::move(draw)) {
        before_ = Alerts_Install(this);
    }
    ~PictureAtEachMessage() override { Alerts_Install(before_); }
    int32_t Ask(int32_t kind, const char* text, const char* title) override {
        kinds.push_back(kind);
        texts.push_back(text ? text : "");
        titles.push_back(title ? title : "");
        pictures.push_back(draw_());
        return kAnswerOk;
    }
    std::vector<int32_t> kinds;
    std::vector<std::string> texts, titles;
    std::vector<plat::Image> pictures;

private:
    std::function<plat::Image()> draw_;
    AlertSink* before_ = nullptr;
};

class FeaturePlayback : public GlDisplayTest {
protected:
    SolidClass* AddSolid(uint8_t kind, const char* name, BodyData* body) {
        auto* s = new SolidClass();
        s->SetKind(kind);
        s->SetName(name);
        s->Header.lineStyle.color = RGB8(0, 96, 192);
        if (body) {
            GEI_SetEntity(s, body, 1);
            s->SyncFaceLists(false);
        }
        DocEntities()->Add(s);
        return s;
    }
    static BodyData* Box(const Pt3D& lo, const Pt3D& hi) {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &b).ok());
        return b;
    }
    void FitView() {
        ASSERT_EQ(view_.SetStandardOrientation(7, 0), 1);
        Pt3D corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = Pt3D(i & 1 ? 16 : 0, i & 2 ? 10 : 0, i & 4 ? 10 : 0);
        view_.ProjectPoints(8, corners, 0);
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt3D& p : corners) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const double m = 0.1 * (x1 - x0);
        view_.SetViewWindow(x0 - m, y0 - m, -100, x1 + m, y1 + m, 100);
    }
    // The scene as the view shows it: every solid that is shown (not consumed, not deleted),
    // shaded by the renderer. (The scene pass leaves solids to their own drawing, which does
    // not draw them yet, so the shown solids are rendered here directly.)
    plat::Image Picture() {
        EXPECT_TRUE(Begin(3));
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (e && e->IsType(QEN_SOLID) && e->Header.consumed == 0 && e->Header.deleted == 0)
                RENDER_DrawEntity(e, 3);
        }
        return End();
    }
    static int Covered(const plat::Image& img) {
        int n = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (img.Pixel(x, y) != plat::Argb(255, 255, 255))
                    ++n;
        return n;
    }
};

TEST_F(FeaturePlayback, EachStepShowsItsFeatureAndTheEndComesBack) {
    Open(240, 160);
    Colours().SetBackground(RGB8(255, 255, 255));
    FitView();
    // block -> union with a bar -> subtraction of a pin through the top
    SolidClass* block = AddSolid(120, "Block", Box(Pt3D(0, 0, 0), Pt3D(10, 10, 10)));
    SolidClass* bar = AddSolid(120, "Bar", Box(Pt3D(8, 3, 3), Pt3D(16, 7, 7)));
    SolidClass* pin = AddSolid(120, "Pin", Box(Pt3D(2, 2, -1), Pt3D(6, 6, 11)));
    SolidClass* sum = AddSolid(SOLID_KIND_UNION, "Union", nullptr);
    SolidClass* cut = AddSolid(SOLID_KIND_SUBTRACT, "Cut", nullptr);
    LinkMgr::AddLink(block, sum, kLinkUnion, 0, 4);
    LinkMgr::AddLink(bar, sum, kLinkUnion, 0, 1);
    LinkMgr::AddLink(sum, cut, kLinkSubtract, 0, 4);
    LinkMgr::AddLink(pin, cut, kLinkSubtract, 0, 1);
    qenList tools;
    tools.Append(bar);
    ASSERT_EQ(GEI_UniteBodies(block, &tools, sum), 1);
    tools.RemoveAll(0, 0);
    tools.Append(pin);
    ASSERT_EQ(GEI_SubtractBodies(sum, &tools, cut), 1);
    for (SolidClass* s : {block, bar, pin, sum})
        s->Header.consumed = 1;
    BodyData* cutBody = cut->Body;
    const plat::Image before = Picture();
    ASSERT_GT(Covered(before), 1000);

    PictureAtEachMessage answers([this] { return Picture(); });
    for (int i = 0; i < 3; ++i)
        session_->driver().Key(w32::VK_SPACE);
    ASSERT_TRUE(session_->Run([&] { PlayFeatureHistory(cut); }));

    ASSERT_EQ(answers.pictures.size(), 3u);
    EXPECT_EQ(answers.texts, (std::vector<std::string>{"Kind5018 Block", "Kind5018 Union",
                                                       "Kind5018 Cut"}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(answers.titles[i], "Kind5017");
        EXPECT_EQ(answers.kinds[i], 1);
    }
    const plat::Image& showBlock = answers.pictures[0];
    const plat::Image& showUnion = answers.pictures[1];
    const plat::Image& showCut = answers.pictures[2];
    // The block alone covers less than the union with its bar; the pin's hole changes the
    // picture of the union; the cut's step is the cut as it stood.
    EXPECT_LT(Covered(showBlock) + 200, Covered(showUnion));
    EXPECT_GT(ui::CountDifferences(showUnion, showCut), 100);
    EXPECT_EQ(ui::CompareImagesWithin(showCut, before, 3, 20), "");
    // Afterwards the end shows its own body again, and only it is shown.
    EXPECT_EQ(cut->Body, cutBody);
    EXPECT_EQ(cut->Header.consumed, 0);
    for (SolidClass* s : {block, sum})
        EXPECT_EQ(s->Header.consumed, 1);
    EXPECT_EQ(ui::CompareImagesWithin(Picture(), before, 3, 20), "");
}

// One step on its own: the end is given back its own body with its ids.
TEST_F(FeaturePlayback, AStepAloneLeavesTheEndItsOwnBody) {
    SolidClass* block = AddSolid(120, "Block", Box(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
    SolidClass* end = AddSolid(SOLID_KIND_UNION, "End", Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2)));
    LinkMgr::AddLink(block, end, kLinkUnion, 0, 4);
    block->Header.consumed = 1;
    BodyData* own = end->Body;
    PictureAtEachMessage answers([] { return plat::Image(); });
    ShowFeatureStep(block, 0);
    EXPECT_EQ(end->Body, own);
    EXPECT_EQ(end->Header.consumed, 0);
    EXPECT_EQ(block->Header.consumed, 1);
    EXPECT_TRUE(answers.kinds.empty());
}

}  // namespace
}  // namespace zdtest
