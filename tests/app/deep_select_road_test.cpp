// The deep selection on an opened document in the running program on the headless host, the
// road that tests/app/real_deep_select_road.sh takes in the real program under Xvfb: two blocks
// one above the other as the top view looks down on them, Alt-clicks at their middle (the
// screen point printed as "road: ...") pick the upper block, then the one below; Ctrl+X cuts
// the one picked last and Ctrl+S saves: the document keeps the upper block alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
    // The open asks nothing: the moved block's earlier form is no input the document keeps.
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

// Deep Select's rubber box on the same block in the iso view: a box around the face at x = 1
// (and no more of the block) picks that face, not the block as a whole; a box around one edge
// alone picks that edge; a box over empty space with Shift picks nothing and leaves the
// selection as it was; without Shift it empties it.
TEST_F(DeepSelectFaceRoad, DeepSelectBoxPicksTheFacesOrEdgesInsideAndAnEmptyBoxNothing) {
    const std::string document = dir.file("block.zd");
    WriteBlock(document);
    // The selection: its items, the first one's hit kind and indices, and the block's
    // sub-selection (each reference's index and role, 6 a face).
    struct Picked {
        int32_t count = -1;
        uint8_t kind = 0;
        std::vector<int32_t> indices;
        std::vector<std::pair<int32_t, int16_t>> refs;
    };
    const auto picked = [] {
        Picked p;
        p.count = gSelect->GetCount();
        if (p.count != 1)
            return p;
        p.kind = gSelect->Item(0)->kind;
        for (int32_t i = 0; i < gSelect->Item(0)->indexCount; ++i)
            p.indices.push_back(gSelect->Item(0)->Index(i));
        if (auto* solid = dynamic_cast<SolidClass*>(gSelect->ItemEntity(0)))
            for (int32_t i = 0; i < solid->NumRefs; ++i)
                p.refs.emplace_back(solid->Refs[i].index, solid->Refs[i].role);
        return p;
    };
    Picked face, edge, shifted, emptied;
    WhenStarted([&] {
        MoveAt(window_, 400, 300);
        driver().Key('F').Key('E').Key(VK_OEM_4, ui::kNoMods, "[");
        driver().OnIdle([&] {
            PopUpClass* tools = PopUp_MainToolPalette();
            ASSERT_NE(tools, nullptr);
            const POINT cell = ItemOnScreen(tools, 0);
            driver().Advance(1000);
            ChooseAt(tools_, cell, POINT{cell.x + 32 + 30 * 2, cell.y});
            // The model window's rectangle around the points, grown by the margin.
            const auto around = [this](std::initializer_list<Pt3D> points, int margin) {
                RECT r{100000, 100000, -100000, -100000};
                for (const Pt3D& p : points) {
                    const POINT at = Local(window_, ScreenOf(p).x, ScreenOf(p).y);
                    r = RECT{std::min<LONG>(r.left, at.x - margin), std::min<LONG>(r.top, at.y - margin),
                             std::max<LONG>(r.right, at.x + margin), std::max<LONG>(r.bottom, at.y + margin)};
                }
                return r;
            };
            const auto box = [this](RECT r, bool shift) {
                driver().Move(window_, r.left - 1, r.top - 1).Advance(700);
                if (shift)
                    driver().KeyDown(VK_SHIFT).Advance(300);
                driver().Drag(window_, r.left, r.top, r.right, r.bottom, 8);
                if (shift)
                    driver().KeyUp(VK_SHIFT);
                driver().Advance(600);
            };
            const RECT block = around({Pt3D(-1, -1, 0), Pt3D(1, -1, 0), Pt3D(-1, 1, 0), Pt3D(1, 1, 0),
                                       Pt3D(-1, -1, 1), Pt3D(1, -1, 1), Pt3D(-1, 1, 1), Pt3D(1, 1, 1)},
                                      0);
            const RECT faceBox = around({Pt3D(1, -1, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 1), Pt3D(1, -1, 1)}, 6);
            ASSERT_FALSE(faceBox.left <= block.left && faceBox.top <= block.top &&
                         faceBox.right >= block.right && faceBox.bottom >= block.bottom)
                << "the face's box leaves part of the block out";
            box(faceBox, false);
            driver().OnIdle([&] { face = picked(); });
            // Empty space right of the block, in the model window.
            RECT client{};
            GetClientRect(window_, &client);
            const RECT empty{block.right + 40, block.top, block.right + 110, block.top + 60};
            ASSERT_LT(empty.right, client.right) << "room for the empty box";
            box(empty, true);
            driver().OnIdle([&] { shifted = picked(); });
            box(empty, false);
            driver().OnIdle([&] { emptied = picked(); });
            box(around({Pt3D(1, -1, 0), Pt3D(1, -1, 1)}, 5), false);
            driver().OnIdle([&] { edge = picked(); });
            driver().OnIdle([&] { driver().Key(VK_ESCAPE).Quit(); });
        });
    });
    EXPECT_EQ(Run(document), 0);
    ASSERT_EQ(face.count, 1) << "the block, by its sub-elements";
    ASSERT_EQ(face.refs.size(), 1u) << "one face, not the block as a whole";
    EXPECT_EQ(face.refs[0].second, 6) << "a face";
    ASSERT_GE(face.indices.size(), 5u) << "the face and its four edges, all inside the box";
    EXPECT_EQ(face.indices[0], face.refs[0].first);
    ASSERT_EQ(edge.count, 1);
    EXPECT_EQ(edge.kind, 5) << "an edge";
    ASSERT_EQ(edge.indices.size(), 1u) << "the one edge inside the box";
    EXPECT_NE(std::find(face.indices.begin() + 1, face.indices.end(), edge.indices[0]), face.indices.end())
        << "an edge of the face at x = 1";
    EXPECT_TRUE(edge.refs.empty()) << "no face";
    EXPECT_EQ(shifted.count, face.count) << "Shift and an empty box add nothing";
    EXPECT_EQ(shifted.indices, face.indices) << "and take nothing away";
    EXPECT_EQ(shifted.refs, face.refs);
    EXPECT_EQ(emptied.count, 0) << "an empty box without Shift empties the selection";
}

}  // namespace
}  // namespace zdtest
