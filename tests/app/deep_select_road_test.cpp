// The deep selection on an opened document in the running program on the headless host, the
// road that tests/app/real_deep_select_road.sh takes in the real program under Xvfb: two blocks
// one above the other as the top view looks down on them, Alt-clicks at their middle (the
// screen point printed as "road: ...") pick the upper block, then the one below; Ctrl+X cuts
// the one picked last and Ctrl+S saves: the document keeps the upper block alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr double kUpperVolume = 2.0 * 2.0 * 1.0;
constexpr double kLowerVolume = 4.0 * 4.0 * 1.0;

class DeepSelectRoad : public OpenedDocumentRoad {
protected:
    static void AddBlock(const Pt3D& a, const Pt3D& b) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = RGB8(200, 200, 200);
        DocEntities()->Add(solid);
    }
    // The lower block first in the document, so that the document's order is not the answer.
    static void WriteDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        AddBlock(Pt3D(-2, -2, -3), Pt3D(2, 2, -2));
        AddBlock(Pt3D(-1, -1, 1), Pt3D(1, 1, 2));
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    std::string Document() {
        if (const char* real = std::getenv("ZD_DEEP_DOC"))
            return real;
        const std::string path = dir.file("blocks.zd");
        WriteDocument(path);
        return path;
    }
    std::vector<double> Volumes() {
        std::vector<double> out;
        for (SolidClass* s : Solids())
            out.push_back(Volume(s));
        return out;
    }
};

TEST_F(DeepSelectRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_DEEP_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WriteDocument(out);
}

// The document the real run saved holds the upper block alone.
TEST_F(DeepSelectRoad, REAL_TheRealRunKeptTheUpperBlock) {
    ASSERT_NE(std::getenv("ZD_DEEP_DOC"), nullptr);
    std::vector<double> volumes;
    WhenStarted([&] {
        volumes = Volumes();
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(Document()), 0);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NEAR(volumes[0], kUpperVolume, 1e-6);
}

TEST_F(DeepSelectRoad, AltClicksPickTheUpperBlockThenTheLowerAndTheCutTakesTheLower) {
    const std::string document = Document();
    std::vector<double> picked, kept;
    WhenStarted([&] {
        const POINT middle = ScreenOf(Pt3D(0, 0, 0));
        Note("the blocks' middle", middle);
        const POINT at = Local(window_, middle.x, middle.y);
        driver().Move(window_, at.x - 4, at.y - 4).Advance(300);
        for (int i = 0; i < 2; ++i) {
            driver().KeyDown(VK_MENU).Click(window_, at.x, at.y).KeyUp(VK_MENU).Advance(600);
            driver().OnIdle([&] {
                ASSERT_EQ(gSelect->GetCount(), 1);
                picked.push_back(Volume(static_cast<SolidClass*>(gSelect->ItemEntity(0))));
            });
        }
        driver().Key('X', ui::kCtrl).Advance(600);
        driver().Key('S', ui::kCtrl).Advance(600);
        driver().OnIdle([&] {
            kept = Volumes();
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(document), 0);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_NEAR(picked[0], kUpperVolume, 1e-6) << "the first Alt-click picks the upper block";
    EXPECT_NEAR(picked[1], kLowerVolume, 1e-6) << "the second the one below it";
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0], kUpperVolume, 1e-6);
}

}  // namespace
}  // namespace zdtest
