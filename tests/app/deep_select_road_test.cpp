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
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "select/select_tool.h"
#include "solids/features/feature_classes.h"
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

// The Deep Select sub-tool on a block of 2 x 2 x 1 in the iso view: the Select cell held and
// its pop-out's third item (Deep Select) taken; a click in the middle of the block's face at
// x = 1 picks that face (the block selected with the face); a drag from there by half an inch
// along x moves the face out, so the block grows to 2.5 x 2 x 1 in one undo command; Ctrl+Z
// gives the block back, Ctrl+S saves the grown one after Ctrl+Y.
class DeepSelectFaceRoad : public DeepSelectRoad {
protected:
    static void WriteBlock(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        AddBlock(Pt3D(-1, -1, 0), Pt3D(1, 1, 1));
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    // The volumes of the solids shown (a moved solid stays, consumed, behind its feature).
    std::vector<double> Volumes() {
        std::vector<double> out;
        for (SolidClass* s : Solids())
            if (s->Header.shown && s->Header.consumed == 0)
                out.push_back(Volume(s));
        return out;
    }
};

TEST_F(DeepSelectFaceRoad, REAL_WritesTheBlockOfTheRealRun) {
    const char* out = std::getenv("ZD_DEEP_FACE_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WriteBlock(out);
}

// The document the real run saved holds the grown block alone.
TEST_F(DeepSelectFaceRoad, REAL_TheRealRunGrewTheBlock) {
    const char* document = std::getenv("ZD_DEEP_FACE_DOC");
    ASSERT_NE(document, nullptr);
    std::vector<double> volumes;
    // The open tells that the moved block, the feature's hidden input, is not kept.
    session.dialogs().ScriptMessageBox(IDOK);
    WhenStarted([&] {
        volumes = Volumes();
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(document), 0);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NEAR(volumes[0], 5.0, 0.05);
}

TEST_F(DeepSelectFaceRoad, DeepSelectPicksAFaceAndItsDragMovesIt) {
    const std::string document = dir.file("block.zd");
    WriteBlock(document);
    std::vector<double> moved, undone, redone;
    int16_t picked = -1;
    uint8_t kind = 0;
    WhenStarted([&] {
        // The iso view, the block fitted into the window and a step back.
        MoveAt(window_, 400, 300);
        driver().Key('F').Key('E').Key(VK_OEM_4, ui::kNoMods, "[");
        driver().OnIdle([&] {
            PopUpClass* tools = PopUp_MainToolPalette();
            ASSERT_NE(tools, nullptr);
            const POINT cell = ItemOnScreen(tools, 0);
            const POINT deep{cell.x + 32 + 30 * 2, cell.y};
            Note("Select cell", cell);
            Note("Deep Select item", deep);
            driver().Advance(1000);
            ChooseAt(tools_, cell, deep);
            driver().OnIdle([] {
                ASSERT_NE(SelectMenu_PopUp(), nullptr);
                EXPECT_EQ(SelectMenu_PopUp()->GetCurrentItem(), 2);
            });
            const POINT face = ScreenOf(Pt3D(1, 0, 0.5));
            const POINT to = ScreenOf(Pt3D(1.5, 0, 0.5));
            Note("the face at x = 1", face);
            Note("half an inch out", to);
            ClickAt(face);
            driver().Advance(700).OnIdle([&] {
                ASSERT_EQ(gSelect->GetCount(), 1);
                auto* solid = static_cast<SolidClass*>(gSelect->ItemEntity(0));
                for (int32_t i = 0; i < solid->NumRefs; ++i)
                    if (solid->Refs[i].role == 6)
                        picked = static_cast<int16_t>(i);
            });
            const POINT a = Local(window_, face.x, face.y), b = Local(window_, to.x, to.y);
            driver().Drag(window_, a.x, a.y, b.x, b.y, 8).Advance(600);
            driver().OnIdle([&] {
                moved = Volumes();
                if (gSelect->GetCount() == 1)
                    kind = static_cast<SolidClass*>(gSelect->ItemEntity(0))->GetKind();
            });
            driver().Key('Z', ui::kCtrl).Advance(400).OnIdle([&] { undone = Volumes(); });
            driver().Key('Y', ui::kCtrl).Advance(400).OnIdle([&] { redone = Volumes(); });
            driver().Key('S', ui::kCtrl).Advance(600);
            driver().OnIdle([&] { driver().Key(VK_ESCAPE).Quit(); });
        });
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_GE(picked, 0) << "the click picked a face of the block";
    ASSERT_EQ(moved.size(), 1u) << "the block gave way to the moved one";
    EXPECT_NEAR(moved[0], 5.0, 0.05) << "half an inch to the pixel";
    EXPECT_TRUE(kind == SOLID_KIND_MOVE_FACE || kind == SOLID_KIND_BODY) << int(kind);
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_NEAR(undone[0], 4.0, 1e-6);
    ASSERT_EQ(redone.size(), 1u);
    EXPECT_NEAR(redone[0], moved[0], 1e-9);
}

}  // namespace
}  // namespace zdtest
