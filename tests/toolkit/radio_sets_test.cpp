// Radio buttons and radio sets: values collected from several entities, the user's click, the
// reset through the first button, and clicks left to the dialog.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/w32/controls.h"
#include "toolkit/button_controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

struct RadioDialog : qenDialog {
    RadioDialog() : qenDialog(kIdDialog, "Radio", Rect16{0, 0, 300, 200}, 0, 0, nullptr) {}
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupRadioBtn && e->reason == kEvRadioClicked)
            lastRadio = id;
        qenDialog::HandleItem(id, e);
    }
    int32_t lastRadio = 0;
};

class RadioSetTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<RadioDialog>();
        for (int i = 0; i < 3; ++i) {
            b[i] = new qenRadioBtnControl(dlg.get(), 3 + i, i == 0 ? kCtlGroup : 0, "choice",
                                          Rect16{10, static_cast<int16_t>(10 + 25 * i), 120,
                                                 static_cast<int16_t>(30 + 25 * i)});
            dlg->AddControl(b[i]);
            ASSERT_TRUE(set.Add(b[i]));
        }
    }
    void TearDown() override {
        dlg.reset();
        ToolkitTest::TearDown();
    }
    void RefreshAll() {
        for (auto* x : b)
            x->Refresh();
    }
    // Checked ids as a bit mask of the buttons 3, 4 and 5.
    int Checked() const {
        int mask = 0;
        for (int i = 0; i < 3; ++i)
            mask |= b[i]->IsChecked() ? 1 << i : 0;
        return mask;
    }
    static void Click(qenControl* c) { w32::SendMessageA(c->GetSysObj(), w32::BM_CLICK, 0, 0); }
    qenRadioBtnSet set;  // outlives the dialog's buttons
    std::unique_ptr<RadioDialog> dlg;
    qenRadioBtnControl* b[3] = {};
};

TEST_F(RadioSetTest, EqualValuesCheckTheirButtonDifferentOnesNone) {
    EXPECT_FALSE(set.Add(b[1]));  // already in
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(b[0]->GetSet(), &set);

    struct Case {
        std::vector<int32_t> values;
        int16_t mixed;
        int checked;
    };
    for (const Case& c : {Case{{3, 3, 3}, 0, 1 << 0}, Case{{5}, 0, 1 << 2}, Case{{3, 4}, 1, 0},
                          Case{{4, 4, 3, 4}, 1, 0}}) {
        b[0]->Reset();  // through the first button: empty again
        EXPECT_EQ(set.GetValueCount(), 0);
        for (int32_t v : c.values)
            set.AddValue(v);
        EXPECT_EQ(set.IsMixed(), c.mixed);
        EXPECT_EQ(set.GetValueCount(), static_cast<int32_t>(c.values.size()));
        RefreshAll();
        EXPECT_EQ(Checked(), c.checked);
        int32_t id = 0;
        EXPECT_FALSE(set.GetChangedValue(&id));
        EXPECT_EQ(id, c.mixed ? -1 : c.values.front());
    }
    // The other buttons' resets leave the set alone.
    b[1]->Reset();
    EXPECT_EQ(set.GetValueCount(), 4);
}

TEST_F(RadioSetTest, TheUsersClickChoosesAndIsKeptFromTheDialog) {
    dlg->Show(1);
    // Mixed: a click on 4 is a change to 4.
    set.AddValue(3);
    set.AddValue(4);
    Click(b[1]);
    int32_t id = 0;
    EXPECT_FALSE(set.IsMixed());
    EXPECT_TRUE(set.GetChangedValue(&id));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(dlg->lastRadio, 0);  // marked handled

    // Loaded with 3: a click on 3 is no change, on 5 one.
    b[0]->Reset();
    set.AddValue(3);
    Click(b[0]);
    EXPECT_FALSE(set.GetChangedValue(&id));
    EXPECT_EQ(id, 3);
    Click(b[2]);
    EXPECT_TRUE(set.GetChangedValue(&id));
    EXPECT_EQ(id, 5);

    // A radio button without a set leaves its click to the dialog.
    auto* loose = new qenRadioBtnControl(dlg.get(), 9, kCtlGroup, "alone", Rect16{150, 10, 280, 30});
    dlg->AddControl(loose);
    Click(loose);
    EXPECT_EQ(dlg->lastRadio, 9);
    EXPECT_TRUE(loose->IsChecked());
    loose->Uncheck();
    EXPECT_TRUE(loose->IsUnchecked());
}

TEST_F(RadioSetTest, ButtonsAndSetsMayGoInEitherOrder) {
    // Buttons deleted before their set leave it.
    dlg.reset();
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetButton(0), nullptr);
    // A set deleted before its buttons lets them go.
    RadioDialog d;
    auto* button = new qenRadioBtnControl(&d, 7, 0, "seven", Rect16{10, 10, 100, 30});
    d.AddControl(button);
    {
        qenRadioBtnSet shortLived;
        ASSERT_TRUE(shortLived.Add(button));
    }
    EXPECT_EQ(button->GetSet(), nullptr);
    w32::SendMessageA(button->GetSysObj(), w32::BM_CLICK, 0, 0);
    EXPECT_EQ(d.lastRadio, 7);  // without a set the click reaches the dialog
}

}  // namespace
}  // namespace zdtest
