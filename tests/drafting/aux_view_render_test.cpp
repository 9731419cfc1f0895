// The rendered picture of a drawing view: while its members render, the document's list holds
// them alone with owner id 0; afterwards, whether the render succeeded, failed or threw, the
// document's own list, box and ids are back; the picture goes to the screen or the print image.
#include "drafting/aux_view_render.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "document/entity_test_support.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"
#include "drafting/pict_class.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

// Every drawing view's own view lies at pixels (10, 20) to (14, 23): 4 x 3 pixels, unless a
// test gives it another size.
class FixedPixels : public DrawingViewViews {
public:
    bool PixelRect(const EntData*, int16_t* l, int16_t* t, int16_t* r, int16_t* b) const override {
        *l = 10, *t = 20, *r = static_cast<int16_t>(10 + width), *b = static_cast<int16_t>(20 + height);
        return true;
    }
    // Tests change these between renders, so the frame can grow or shrink while the picture stays
    // as it was. The right edge is 10 + width in an int16_t, so width can be at most 32757 before
    // the cast changes the value.
    int width = 4, height = 3;
};

// The three ways a render can end. Paint fills the raster and returns true, Fail returns false
// with the raster untouched, and Throw leaves by an exception. The document has to be restored
// after each of them.
enum class Outcome { Paint, Fail, Throw };

// Notes what the document held while it rendered and answers as told, with pixels of one
// colour at the size asked.
class FakeRenderer : public DrawingViewRenderer {
public:
    // The state of the document is noted before the outcome is acted on, so the notes are there
    // even for a call that fails or throws.
    bool Render(AuxViewClass&, bool printing, int32_t width, int32_t height, PictRaster* out) override {
        ++calls;
        lastPrinting = printing;
        askedWidth = width;
        askedHeight = height;
        // The two vectors describe the latest call alone, while calls keeps adding up until a test
        // resets it.
        seen.clear();
        seenIds.clear();
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            seen.push_back(n->GetEnt());
            seenIds.push_back(n->GetEnt()->Header.drawingViewId);
        }
        boxValidDuring = gDocument->docBoxValid;
        if (outcome == Outcome::Throw)
            throw std::runtime_error("renderer failed");
        if (outcome == Outcome::Fail)
            return false;
        // One pixel past the largest side is enough to make a picture that cannot be kept,
        // although the render itself reports success.
        const int32_t w = oversize ? kPictMaxSide + 1 : width;
        out->width = w;
        out->height = height;
        // The cast comes first so that the whole product is computed in size_t. A frame of 4 x 3
        // pixels takes 48 bytes, four for each pixel.
        out->rgba.assign(static_cast<size_t>(w) * height * 4, 0);
        // Green and blue keep the 0 from assign. Only red tells one render from another, and alpha
        // 255 makes the pixel opaque.
        for (size_t i = 0; i < out->rgba.size(); i += 4) {
            out->rgba[i] = red;
            out->rgba[i + 3] = 255;
        }
        return true;
    }
    Outcome outcome = Outcome::Paint;
    bool oversize = false;
    uint8_t red = 200;
    int calls = 0, askedWidth = 0, askedHeight = 0;
    bool lastPrinting = false;
    // It starts at 1, so a 0 can only come from a render that found the document box marked
    // invalid.
    uint8_t boxValidDuring = 1;
    std::vector<EntData*> seen;
    std::vector<int32_t> seenIds;
};

// The document holds four entities: the drawing view, one model entity that belongs to no view,
// and two members carrying the view's id. The model entity is there to show up in the render if
// the list is not narrowed to the members.
class AuxViewRenderTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        DrawingView_InstallViews(&pixels_);
        // The renderer that was installed before is kept and goes back in TearDown. Both installed
        // objects are fields of the fixture, so they must be uninstalled before the fixture is
        // destroyed.
        before_ = DrawingView_InstallRenderer(&renderer_);
        view_ = new AuxViewClass();
        view_->SetOwnedView(std::make_unique<PlainEntity>());
        DocEntities()->Add(view_);
        model_ = new PlainEntity();
        DocEntities()->Add(model_);
        for (auto*& m : members_) {
            m = new PlainEntity(QEN_SOLID, 0);
            m->Header.drawingViewId = view_->GetId();
            DocEntities()->Add(m);
        }
        // The list's address is remembered, so a replacement list left in place is noticed even if
        // it has the same contents.
        list_ = DocEntities();
        // A valid box with -3 as its first minimum is a recognisable state: the render sees the
        // box invalid, and both values must be back afterwards.
        gDocument->docBoxValid = 1;
        gDocument->docBoxMin[0] = -3;
    }
    void TearDown() override {
        DrawingView_InstallRenderer(before_);
        DrawingView_InstallViews(nullptr);
        EntityTest::TearDown();
    }
    // The document as it was before the render.
    void ExpectDocumentBack() {
        EXPECT_EQ(DocEntities(), list_);
        EXPECT_EQ(DocEntities()->Count(), 4);
        EXPECT_EQ(gDocument->docBoxValid, 1);
        EXPECT_EQ(gDocument->docBoxMin[0], -3);
        for (PlainEntity* m : members_)
            EXPECT_EQ(m->Header.drawingViewId, view_->GetId());
    }
    // The result is null both when the view has no image and when its image is of another class,
    // so tests assert on it before using it.
    PictClass* Picture() { return dynamic_cast<PictClass*>(view_->image.get()); }

    FixedPixels pixels_;
    FakeRenderer renderer_;
    DrawingViewRenderer* before_ = nullptr;
    AuxViewClass* view_ = nullptr;
    PlainEntity* model_ = nullptr;
    PlainEntity* members_[2] = {};
    EntListClass* list_ = nullptr;
};

TEST_F(AuxViewRenderTest, TheMembersAloneRenderIntoTheScreenPicture) {
    ASSERT_TRUE(view_->RenderMembers(false));
    EXPECT_FALSE(renderer_.lastPrinting);
    // The members come in document order, without the view itself and without the model entity.
    EXPECT_EQ(renderer_.seen, (std::vector<EntData*>{members_[0], members_[1]}));
    EXPECT_EQ(renderer_.seenIds, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(renderer_.boxValidDuring, 0) << "the document box is the members'";
    ExpectDocumentBack();
    ASSERT_NE(Picture(), nullptr);
    EXPECT_EQ(Picture()->Width(), 4);
    EXPECT_EQ(Picture()->Height(), 3);
    EXPECT_EQ(view_->printImageOn, 0);
}

TEST_F(AuxViewRenderTest, PrintingFillsThePrintImageAndLeavesThePicture) {
    ASSERT_TRUE(view_->RenderMembers(false));
    PictClass* shown = Picture();
    // A second colour separates the two targets: the screen picture must still read 200 where the
    // print image reads 10.
    renderer_.red = 10;
    ASSERT_TRUE(view_->RenderMembers(true));
    EXPECT_TRUE(renderer_.lastPrinting);
    EXPECT_EQ(Picture(), shown);
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(shown->GetPixel(0, 0, &r, &g, &b));
    EXPECT_EQ(r, 200) << "the screen picture is untouched";
    EXPECT_EQ(view_->printImageOn, 1);
    EXPECT_EQ(view_->printImage.width, 4);
    EXPECT_EQ(view_->printImage.rgba[0], 10);
    view_->settings.imageResolution = 300;
    EXPECT_TRUE(view_->HasImageAtResolution(300));
    EXPECT_FALSE(view_->HasImageAtResolution(600)) << "a finer output renders again";
    ExpectDocumentBack();
}

TEST_F(AuxViewRenderTest, AFailedRenderKeepsThePreviousPictureAndGivesTheDocumentBack) {
    ASSERT_TRUE(view_->RenderMembers(false));
    PictClass* shown = Picture();
    // Both failures run one after the other on the same document, so the second also depends on
    // the first having put everything back. The exception has to reach the caller and is not
    // turned into a false result.
    renderer_.outcome = Outcome::Fail;
    EXPECT_FALSE(view_->RenderMembers(false));
    EXPECT_EQ(Picture(), shown);
    ExpectDocumentBack();
    renderer_.outcome = Outcome::Throw;
    EXPECT_THROW(view_->RenderMembers(false), std::runtime_error);
    EXPECT_EQ(Picture(), shown);
    ExpectDocumentBack();
    // Without a renderer nothing is asked and nothing changes.
    DrawingView_InstallRenderer(nullptr);
    // Three calls have been counted here: the good one, the failed one and the one that threw,
    // since the counter goes up before the outcome is decided.
    const int calls = renderer_.calls;
    EXPECT_FALSE(view_->RenderMembers(false));
    EXPECT_EQ(renderer_.calls, calls);
    EXPECT_EQ(Picture(), shown);
}

TEST_F(AuxViewRenderTest, APictureThatCannotBeKeptLeavesTheViewWithout) {
    ASSERT_TRUE(view_->RenderMembers(false));
    // Unlike a failed render, this one succeeds and its result is then refused. The earlier
    // picture is gone by then, so the view ends with none instead of the old one.
    renderer_.oversize = true;
    EXPECT_FALSE(view_->RenderMembers(false));
    EXPECT_EQ(view_->image, nullptr);
    ExpectDocumentBack();
}

// Both sides shrink by the same factor, 2048 over the longer side: 3000 x 6000 becomes 1024 x
// 2048. A side is at least 1, so 30000 x 1 gives 2048 x 1 although 2048 / 30000 would come to 0.
// Frames within the limit keep their size.
TEST(DrawingViewPictureSize, TheFrameScaledDownToThePicturesLargestSide) {
    const struct {
        int32_t width, height, pictureWidth, pictureHeight;
    } cases[] = {{400, 300, 400, 300},   {2048, 10, 2048, 10},   {4096, 1024, 2048, 512},
                 {3000, 6000, 1024, 2048}, {30000, 1, 2048, 1}};
    for (const auto& c : cases) {
        int32_t w = 0, h = 0;
        DrawingView_PictureSize(c.width, c.height, &w, &h);
        EXPECT_EQ(w, c.pictureWidth) << c.width << " x " << c.height;
        EXPECT_EQ(h, c.pictureHeight) << c.width << " x " << c.height;
    }
}

// A frame larger than a picture keeps on a side (zoomed in far) still gets a picture, rendered
// smaller; the print image is rendered at the frame's size.
TEST_F(AuxViewRenderTest, AFrameLargerThanAPictureKeepsGetsASmallerPicture) {
    pixels_.width = 5000;
    pixels_.height = 2500;
    ASSERT_TRUE(view_->RenderMembers(false));
    EXPECT_EQ(renderer_.askedWidth, kPictMaxSide);
    EXPECT_EQ(renderer_.askedHeight, kPictMaxSide / 2);
    ASSERT_NE(Picture(), nullptr);
    EXPECT_FALSE(Picture()->Unusable());
    // The frame is more than twice as wide as the picture, yet the picture already has the largest
    // size it can be given, so rendering again would gain nothing.
    EXPECT_FALSE(DrawingView_PictureCoarserThanFrame(*view_)) << "no render again at every paint";
    ASSERT_TRUE(view_->RenderMembers(true));
    EXPECT_EQ(renderer_.askedWidth, 5000);
    ExpectDocumentBack();
}

// After a zoom in the picture is coarser than its frame and is to be rendered again; a frame a
// pixel wider or smaller than the picture is not.
TEST_F(AuxViewRenderTest, APictureIsCoarserThanItsFrameAfterAZoomIn) {
    EXPECT_FALSE(DrawingView_PictureCoarserThanFrame(*view_)) << "no picture yet";
    pixels_.width = 400;
    pixels_.height = 300;
    ASSERT_TRUE(view_->RenderMembers(false));
    // Only the frame changes in these cases; the picture stays at 400 x 300. One side that has
    // outgrown it is enough, as 400 x 600 shows. For 2400 x 1800 the new picture would be 2048 x
    // 1536, which is limited but still finer than the present one.
    const struct {
        int width, height;
        bool coarser;
    } cases[] = {{400, 300, false}, {401, 301, false}, {200, 150, false},
                 {800, 600, true},  {400, 600, true},  {2400, 1800, true}};
    for (const auto& c : cases) {
        pixels_.width = c.width;
        pixels_.height = c.height;
        EXPECT_EQ(DrawingView_PictureCoarserThanFrame(*view_), c.coarser) << c.width << " x " << c.height;
    }
}

TEST_F(AuxViewRenderTest, TheRenderPassOfARenderedModeRendersThePicture) {
    const struct {
        int16_t renderMode;
        bool renders;
    } cases[] = {{17, true}, {18, true}, {19, true}, {5, false}, {0, false}};
    for (const auto& c : cases) {
        // The same renderer serves all the cases, so its counter is reset to let each case expect
        // exactly one call or none.
        renderer_.calls = 0;
        view_->settings.renderMode = c.renderMode;
        view_->settings.lineMode = 7;
        view_->RebuildPasses();
        EXPECT_EQ(renderer_.calls, c.renders ? 1 : 0) << c.renderMode;
    }
    ExpectDocumentBack();
}

}  // namespace
