// The road of a document with dimensions: opened with File > Open, a click on a text selects
// its dimension, a drag moves it with its text and Ctrl+Z gives the text back where it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dimensions/dimen_class.h"
#include "document/undo_list.h"
#include "entities/text_class.h"
#include "select/select_tool.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

using namespace w32;

std::vector<DimenClass*> Dimensions() {
    std::vector<DimenClass*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()); d && d->Header.deleted == 0)
            out.push_back(d);
    return out;
}

class DimensionRoadTest : public ProgramRoadTest {
protected:
    DimensionRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
};

TEST_F(DimensionRoadTest, AnOpenedDocumentsDimensionIsPickedByItsTextMovedAndUndone) {
    InstallLanguage();
    const std::string file = zdtest::FixturesDir() + "/document/dimensions_three_kinds.zd";
    std::vector<DimenClass*> dims;
    int16_t px = 0, py = 0;
    Pt3D textAt, pointAt;
    std::function<void()> steps = [&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        dims = Dimensions();
        ASSERT_EQ(dims.size(), 3u) << "the document's dimensions";
        for (DimenClass* d : dims)
            ASSERT_NE(d->GetPart(0), nullptr);
        // The whole document in the window.
        gCurrentView->ZoomExtents(0, 1);
        // The middle of the first dimension's text, in the window.
        Pt3D box[5];
        ASSERT_TRUE(dims[0]->GetTextBoxExtents(0, box));
        const Pt3D mid((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2,
                       (box[0].z + box[2].z) / 2);
        gCurrentView->WorldToScreen(mid.x, mid.y, mid.z, &px, &py);
        std::printf("text of the first dimension at window (%d, %d)\n", px, py);
        textAt = dims[0]->GetPart(0)->Pts[0];
        pointAt = dims[0]->Pts[0];
        driver().Click(window_, px, py);
        driver().OnIdle([&] { EXPECT_EQ(dims[0]->Header.highlight, 1) << "picked by its text"; });
        driver().Advance(1000).Drag(window_, px, py, px + 60, py);
        driver().OnIdle([&] {
            EXPECT_GT((dims[0]->Pts[0] - pointAt).Length(), 1e-6) << "the drag moved it";
            EXPECT_GT((dims[0]->GetPart(0)->Pts[0] - textAt).Length(), 1e-6) << "with its text";
        });
        driver().Key('Z', ui::kCtrl);
        driver().OnIdle([&] {
            ASSERT_NE(dims[0]->GetPart(0), nullptr);
            EXPECT_NEAR((dims[0]->Pts[0] - pointAt).Length(), 0.0, 1e-9);
            EXPECT_NEAR((dims[0]->GetPart(0)->Pts[0] - textAt).Length(), 0.0, 1e-9)
                << "the text is back";
        });
        session.dialogs().ScriptMessageBox(plat::kIdNo);
        CloseFrame();
    };
    int waits = 0;
    std::function<void()> waitForDocument = [&] {
        if (Dimensions().size() < 3 && ++waits < 50) {
            driver().Advance(100).OnIdle(waitForDocument);
            return;
        }
        steps();
    };
    session.dialogs().ScriptOpen(file);
    driver().Menu(129 * 256 + 2).OnIdle(waitForDocument);
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
