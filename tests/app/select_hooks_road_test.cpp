// The Select tool's clicks in the running program on the headless host: a double click on a
// line opens the Edit Object palette on it, showing its length; a Shift-click adds the other
// line, and a double click then opens the palette on both; a double click on empty space opens
// nothing. Alt-clicks (the
// deep selection) go through two blocks under one point, front to back and round again.
#include <cmath>
#include <cstdlib>
#include <vector>
#include <string>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "entities/text_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/selection/select_set.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class SelectHooksRoad : public InchPerPixelRoad {
protected:
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        line->Changed();
        return line;
    }
    static bool PaletteShown() {
        return EntEditDlg_Palette() && IsWindowVisible(EntEditDlg_Palette()->GetSysObj());
    }
    static std::string LengthShown() {
        qenControl* c = EntEditDlg_Palette()->FindControl(qenLineEditPage::kLength);
        char text[64] = {};
        if (c && c->GetSysObj())
            GetWindowTextA(c->GetSysObj(), text, sizeof text);
        return text;
    }
    // Two clicks a tenth of a second apart, as a hand gives them.
    void DoubleClickOn(const Pt3D& p) {
        const POINT at = PixelOf(p);
        driver().Move(window_, at.x - 6, at.y - 6).Advance(300);
        driver().Click(window_, at.x, at.y).Advance(100);
        driver().Click(window_, at.x, at.y).Advance(600);
    }
};

TEST_F(SelectHooksRoad, ADoubleClickEditsTheLineAndShiftClickAdds) {
    InstallLanguage();
    LineClass *a = nullptr, *b = nullptr;
    WhenStarted([&] {
        a = AddLine(Pt3D(-150, -60, 0), Pt3D(-30, -60, 0));  // 120 long
        b = AddLine(Pt3D(-150, 40, 0), Pt3D(-100, 40, 0));
        ViewClass::HandleViewCommand(nullptr, 1000);
        driver().Advance(300);
        // Nothing selected: a double click on empty space opens nothing.
        DoubleClickOn(Pt3D(100, 100, 0));
        driver().OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 0);
            EXPECT_FALSE(PaletteShown());
        });
        DoubleClickOn(Pt3D(-90, -60, 0));
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1);
            EXPECT_EQ(gSelect->ItemEntity(0), a);
            ASSERT_TRUE(PaletteShown()) << "the double click opens Edit Object";
            EXPECT_EQ(EntEditDlg_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(),
                      qenLineEditPage::kKindId);
            EXPECT_NEAR(std::atof(LengthShown().c_str()), 120.0, 1e-6) << LengthShown();
            EntEditDlg_Command(-1);
        });
        // Shift-click adds the second line; a double click on one of them then edits both.
        driver().OnIdle([&] {
            const POINT at = PixelOf(Pt3D(-125, 40, 0));
            driver().Move(window_, at.x - 6, at.y - 6).Advance(600);
            driver().KeyDown(VK_SHIFT).Click(window_, at.x, at.y).KeyUp(VK_SHIFT).Advance(600);
            driver().OnIdle([&] {
                EXPECT_EQ(gSelect->GetCount(), 2) << "Shift-click adds";
                EXPECT_NE(b->Header.highlight, 0);
                EXPECT_NE(a->Header.highlight, 0);
            });
            DoubleClickOn(Pt3D(-90, -60, 0));
            driver().OnIdle([&] {
                EXPECT_EQ(gSelect->GetCount(), 2) << "the double click keeps the selection";
                EXPECT_TRUE(PaletteShown()) << "the palette edits the two lines";
                EntEditDlg_Command(-1);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// A double click on a text box edits its text in place: the selection is emptied, what is
// typed goes into the box, and a click outside it ends the editing. A plain text opens Edit
// Object as every other entity does.
TEST_F(SelectHooksRoad, ADoubleClickOnATextBoxEditsItsTextInPlace) {
    InstallLanguage();
    TextClass* box = nullptr;
    WhenStarted([&] {
        box = new TextClass(Pt3D(-100, 60, 0), "");
        box->SetSubType(4);
        const Pt3D corners[2] = {Pt3D(-100, 60, 0), Pt3D(20, 20, 0)};
        box->AssignPts(corners, 2);
        box->SetString("old");
        DocEntities()->Add(box);
        box->Changed();
        ViewClass::HandleViewCommand(nullptr, 1000);
        driver().Advance(300);
        // A text box is hit at its corners.
        DoubleClickOn(Pt3D(-100, 60, 0));
        driver().Key(VK_END).Type(" new").Advance(100);
        driver().Click(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            EXPECT_STREQ(box->GetString(), "old new");
            EXPECT_EQ(gSelect->GetCount(), 0) << "the box is let go while its text is edited";
            EXPECT_FALSE(PaletteShown());
            EXPECT_TRUE(IsDocumentModified()) << "the edited text is a change of the document";
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Two blocks, one in front of the other as the view looks, both under one pixel: Alt-clicks
// there pick the front one, then the one behind, then the front one again; a plain click
// ends the cycle (the next Alt-click starts at the front), and Escape empties the selection.
TEST_F(SelectHooksRoad, AltClicksGoThroughWhatLiesUnderThePointFrontToBack) {
    InstallLanguage();
    SolidClass *front = nullptr, *back = nullptr;
    POINT at{};
    std::vector<SolidClass*> picked;
    auto note = [&] {
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1);
            picked.push_back(static_cast<SolidClass*>(gSelect->ItemEntity(0)));
        });
    };
    auto altClick = [&] {
        driver().KeyDown(VK_MENU).Click(window_, at.x, at.y).KeyUp(VK_MENU).Advance(600);
        note();
    };
    WhenStarted([&] {
        // Toward the viewer: the view's eye from its reference point.
        Pt3D toward(gCurrentView->eyePt.x - gCurrentView->refPt.x,
                    gCurrentView->eyePt.y - gCurrentView->refPt.y,
                    gCurrentView->eyePt.z - gCurrentView->refPt.z);
        const double length = std::sqrt(toward.x * toward.x + toward.y * toward.y +
                                        toward.z * toward.z);
        ASSERT_GT(length, 0.0);
        toward = Pt3D(toward.x / length, toward.y / length, toward.z / length);
        auto block = [&](double offset, double half) {
            const Pt3D c(toward.x * offset, toward.y * offset, toward.z * offset);
            BodyData* body = nullptr;
            EXPECT_TRUE(KernelMakeBlock(Pt3D(c.x - half, c.y - half, c.z - half),
                                        Pt3D(c.x + half, c.y + half, c.z + half), &body)
                            .ok());
            auto* solid = new SolidClass();
            solid->SetKind(SOLID_KIND_BODY);
            DocEntities()->Add(solid);
            GEI_SetEntity(solid, body, 1);
            return solid;
        };
        back = block(-200, 80);   // behind, and the first in the document
        front = block(200, 50);   // nearer the viewer
        ViewClass::HandleViewCommand(nullptr, 1000);
        at = PixelOf(Pt3D(0, 0, 0));
        driver().Move(window_, at.x - 6, at.y - 6).Advance(300);
        altClick();
        altClick();
        altClick();
        // A plain click ends the cycle; the next Alt-click starts at the front again.
        driver().Click(window_, at.x, at.y).Advance(600);
        altClick();
        driver().Key(VK_ESCAPE).Advance(300).OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 0) << "Escape ends it with nothing selected";
        });
        driver().OnIdle([&] {
            EXPECT_EQ(picked, (std::vector<SolidClass*>{front, back, front, front}));
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
