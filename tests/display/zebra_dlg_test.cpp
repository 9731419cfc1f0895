// The zebra settings dialog on its update timer (fake clock): the radii of the entities' box, a
// list without extents keeping the record's centre and radius, the write about a second after
// opening or after the last change, the count and dark share, and the close box.
#include <gtest/gtest.h>

#include <string>

#include "base/qen_timer.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/gl/soft_shade.h"
#include "display/view_tools_fixture.h"
#include "document/ent_list.h"
#include "platform/w32/user.h"
#include "shell/program_flags.h"
#include "toolkit/button_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using Zebra = qenZebraSettingsDlgC;

void Type(qenDialog* dialog, int32_t id, const char* text) {
    qenControl* c = dialog->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    w32::SetWindowTextA(c->GetSysObj(), text);
    c->ClearChanged();
    qenEventEdit e(kEvTextChange, c);
    qenDialog::DispatchEvent(dialog, id, &e);
}

void Click(qenDialog* dialog, int32_t id) {
    qenEventRadioBtn e(kEvRadioClicked, dialog->FindControl(id));
    qenDialog::DispatchEvent(dialog, id, &e);
}

class ZebraDlg : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
    }
    void Advance(int ms) {
        session.clock().Advance(ms);
        TimerMgr().FireDueTimers();
    }
};

TEST_F(ZebraDlg, TheRadiiAboutEachAxisComeFromTheBox) {
    Pt3D centre;
    double radii[3] = {};
    ASSERT_TRUE(Zebra::RadiiOfBox(Pt3D(0, 0, 0), Pt3D(2, 4, 6), &centre, radii));
    EXPECT_NEAR(centre.x, 1, 1e-12);
    EXPECT_NEAR(centre.y, 2, 1e-12);
    EXPECT_NEAR(centre.z, 3, 1e-12);
    EXPECT_NEAR(radii[0], 5.408, 1e-3);
    EXPECT_NEAR(radii[1], 4.743, 1e-3);
    EXPECT_NEAR(radii[2], 3.354, 1e-3);
    // An empty box (what a list without extents gives) or a non-finite one writes nothing.
    centre = Pt3D(7, 7, 7);
    EXPECT_FALSE(Zebra::RadiiOfBox(Pt3D(1e30, 1e30, 1e30), Pt3D(-1e30, -1e30, -1e30), &centre, radii));
    EXPECT_FALSE(Zebra::RadiiOfBox(Pt3D(0, 0, 0), Pt3D(std::nan(""), 1, 1), &centre, radii));
    EXPECT_EQ(centre.x, 7);
}

TEST_F(ZebraDlg, ChangesReachTheRecordASecondAfterTheLastOne) {
    ZebraSettings record;
    record.radius = 7.0;
    record.centre = Pt3D(1, 1, 1);
    record.stripeCount = 20;
    EntListClass empty;
    Zebra dlg("Zebra", &record, &empty, 0, 0x8000000u);
    dlg.DoModal();
    EXPECT_TRUE(dlg.UpdateTimer().IsActive());
    char text[32] = "";
    dlg.GetItemText(Zebra::kStripes, text, sizeof text);
    EXPECT_STREQ(text, "20");
    EXPECT_DOUBLE_EQ(dlg.Radius(), 7.0) << "no extents: the record's radius";
    // Nothing changed: the record is still written once, about a second after opening.
    record.stripeCount = 99;
    Advance(990);
    EXPECT_EQ(record.stripeCount, 99);
    Advance(20);
    EXPECT_EQ(record.stripeCount, 20);
    EXPECT_DOUBLE_EQ(record.radius, 7.0);
    EXPECT_EQ(record.centre.x, 1);
    record.stripeCount = 99;
    Advance(2000);
    EXPECT_EQ(record.stripeCount, 99) << "written once only";
    // Two changes half a second apart: the write comes a second after the second.
    Type(&dlg, Zebra::kStripes, "12");
    Advance(500);
    Click(&dlg, Zebra::kAxisY);
    Advance(600);
    EXPECT_EQ(record.stripeCount, 99);
    Advance(420);
    EXPECT_EQ(record.stripeCount, 12);
    EXPECT_EQ(record.axis, 1);
    // The count is a whole number of at least two; 0 or unreadable text changes nothing; the
    // dark share has a field of its own.
    struct Case { const char* typed; int16_t count; } cases[] = {{"1", 2}, {"0", 2}, {"abc", 2}, {"-40", 40}, {"99999", 32767}};
    for (const Case& c : cases) {
        Type(&dlg, Zebra::kStripes, c.typed);
        Advance(1100);
        EXPECT_EQ(record.stripeCount, c.count) << c.typed;
    }
    Type(&dlg, Zebra::kRatio, "0.25");
    Advance(1100);
    EXPECT_DOUBLE_EQ(record.darkRatio, 0.25);
    Type(&dlg, Zebra::kRatio, "1.5");
    Advance(1100);
    EXPECT_DOUBLE_EQ(record.darkRatio, 0.25);
    // The close box hides the dialog and raises the break flag.
    gBreakFlag = 0;
    qenEventDlg close(kEvDlgClose);
    qenDialog::DispatchEvent(&dlg, kIdDialog, &close);
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_FALSE(w32::IsWindowVisible(dlg.GetSysObj()));
    gBreakFlag = 0;
}

}  // namespace
}  // namespace zdtest
