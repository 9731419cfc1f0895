// The zebra settings dialog on its update timer (fake clock): the radii of the entities' box, a
// list without extents keeping the record's centre and radius, the write about a second after
// opening or after the last change, the count and dark share, and the close box.
#include <gtest/gtest.h>

#include <string>

#include "base/named_color_table.h"
#include "base/qen_timer.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/gl/soft_shade.h"
#include "display/view_tools_fixture.h"
#include "document/ent_list.h"
#include "platform/w32/user.h"
#include "shell/program_flags.h"
#include "toolkit/button_controls.h"
#include "shell/ui_text.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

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
        if (!gNamedColorTable)
            NamedColorTable_Create();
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

// The two colours: a channel typed beyond its range is kept to it with the slider agreeing, a
// name picked sets the edited colour, switching the edited colour marks nothing, and the tick
// writes both colours into the record.
TEST_F(ZebraDlg, TheTwoStripeColoursReachTheRecord) {
    ZebraSettings record;
    record.darkColor = RGB8(20, 20, 20);
    record.lightColor = RGB8(190, 190, 190);
    EntListClass empty;
    Zebra dlg("Zebra", &record, &empty, 0, 0x8000000u);
    dlg.DoModal();
    char text[32] = "";
    dlg.GetItemText(Zebra::kRedEdit, text, sizeof text);
    EXPECT_STREQ(text, "20") << "the first colour is edited first";
    Advance(1100);  // the opening write
    struct Case { const char* typed; int red; } cases[] = {{"300", 255}, {"-20", 0}, {"120", 120}};
    for (const Case& c : cases) {
        Type(&dlg, Zebra::kRedEdit, c.typed);
        EXPECT_EQ(dlg.FirstColour().red, c.red) << c.typed;
        uint16_t at = 0;
        dynamic_cast<qenSliderControl*>(dlg.FindControl(Zebra::kRedSlider))->GetPos(&at);
        EXPECT_EQ(at, c.red) << c.typed;
    }
    Type(&dlg, Zebra::kRedEdit, "abc");
    EXPECT_EQ(dlg.FirstColour().red, 120) << "no number changes nothing";
    Advance(1100);
    EXPECT_EQ(record.darkColor.red, 120);
    // The second colour by its name in the list.
    qenEventRadioBtn second(kEvRadioClicked, dlg.FindControl(Zebra::kSecondColour));
    qenDialog::DispatchEvent(&dlg, Zebra::kSecondColour, &second);
    EXPECT_EQ(dlg.EditedColourRadio(), Zebra::kSecondColour);
    EXPECT_FALSE(dlg.Dirty()) << "switching the edited colour marks nothing";
    auto* names = dynamic_cast<qenDropDownControl*>(dlg.FindControl(Zebra::kNames));
    ASSERT_NE(names, nullptr);
    const std::string red = Menu_Text(548);
    ASSERT_TRUE(names->SelectByText(red.c_str()));
    qenEventDropDown picked(kEvSelChange, names);
    qenDialog::DispatchEvent(&dlg, Zebra::kNames, &picked);
    EXPECT_TRUE(dlg.SecondColour().Equals(RGB8(255, 0, 0)));
    dlg.GetItemText(Zebra::kRedEdit, text, sizeof text);
    EXPECT_STREQ(text, "255");
    Advance(1100);
    EXPECT_TRUE(record.lightColor.Equals(RGB8(255, 0, 0)));
    EXPECT_EQ(record.darkColor.red, 120);
}

// The Close button and Escape close the dialog as its close box does.
TEST_F(ZebraDlg, CloseButtonAndEscapeCloseIt) {
    ZebraSettings record;
    EntListClass empty;
    for (int escape = 0; escape < 2; ++escape) {
        Zebra dlg("Zebra", &record, &empty, 0, 0x8000000u);
        dlg.DoModal();
        ASSERT_TRUE(w32::IsWindowVisible(dlg.GetSysObj()));
        gBreakFlag = 0;
        if (escape) {
            qenEvent key(kEvKeyDown, kEvGroupBasic, dlg.FindControl(Zebra::kStripes));
            key.key = 5;
            qenDialog::DispatchEvent(&dlg, Zebra::kStripes, &key);
        } else {
            w32::SendMessageA(dlg.FindControl(Zebra::kCloseButton)->GetSysObj(), w32::BM_CLICK, 0, 0);
        }
        EXPECT_EQ(gBreakFlag, 1) << escape;
        EXPECT_FALSE(w32::IsWindowVisible(dlg.GetSysObj())) << escape;
        gBreakFlag = 0;
    }
}

}  // namespace
}  // namespace zdtest
