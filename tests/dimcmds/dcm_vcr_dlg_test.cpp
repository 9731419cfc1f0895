// The constraint animation dialog on a radius dimension of a circle that belongs to a sketch
// linked by hand: the values written on the timer's expiries, the intervals, the settings that
// keep Play off, Loop and Rebound, the paused steps, a new target and hiding, the messages, the
// one undo command taken back on every stop, and the Animate command's pick loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/qen_timer.h"
#include "curves/circles/circle_class.h"
#include "dim_tool_fixture.h"
#include "dimcmds/dcm_vcr_dlg.h"
#include "dimcmds/modify_value.h"
#include "entities/text_class.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using Dlg = qenDcmVcrDlgC;

class DcmVcrTest : public DimToolTest {
protected:
    void SetUp() override {
        DimToolTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        sketch_ = new SolidClass();
        sketch_->SetKind(SOLID_KIND_SKETCH);
        DocEntities()->Add(sketch_);
        dim_ = Radius(2.0);
        ASSERT_NE(dim_, nullptr);
        ASSERT_EQ(FindDimensionTarget(dim_), sketch_);
        before_ = Text(dim_);
    }
    void TearDown() override {
        dlg_.reset();
        DimToolTest::TearDown();
    }
    // A radius dimension of a new circle of the sketch.
    DimenClass* Radius(double r) {
        CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), r));
        LinkMgr::AddLink(circle, sketch_, LINK_SKETCH, 0, 1);
        return NewRadiusDimension(circle, Pt3D(r * 0.8, r * 0.6, 0), false);
    }
    static std::string Text(DimenClass* d) {
        TextClass* text = nullptr;
        DimenClass::GetDisplayedValue(d, &text, false);
        return text ? text->GetText() : "<none>";
    }
    // The dialog shown on the dimension, stopped, with the settings typed into its fields.
    Dlg* Open(const char* start, const char* end, const char* steps, const char* delay) {
        dlg_ = std::make_unique<Dlg>(nullptr, 0, 0x08000000u);
        dlg_->DoModal();
        dlg_->SetTarget(dim_, 0);
        Type(Dlg::kStartField, start);
        Type(Dlg::kEndField, end);
        Type(Dlg::kStepsField, steps);
        Type(Dlg::kDelayField, delay);
        return dlg_.get();
    }
    // Text typed into a field, as the user's change reaches the dialog.
    void Type(int32_t id, const char* text) {
        qenControl* c = dlg_->FindControl(id);
        ASSERT_NE(c, nullptr);
        c->SetText(text);
        PumpAllPending();
    }
    void Check(int32_t id, bool on) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(dlg_->FindControl(id));
        ASSERT_NE(box, nullptr);
        box->SetCheck(on ? 1 : 0);
        qenEventCheckBtn e(kEvCheckClicked, box);
        qenDialog::DispatchEvent(dlg_.get(), id, &e);
    }
    void Push(int32_t id) {
        qenEvent e(kEvPushed, kEvGroupPushBtn, dlg_->FindControl(id));
        qenDialog::DispatchEvent(dlg_.get(), id, &e);
    }
    bool Enabled(int32_t id) {
        qenControl* c = dlg_->FindControl(id);
        return c && c->IsEnabled();
    }
    // One expiry: the clock moved by the timer's interval and one manager pass.
    void Expire() {
        const uint32_t ticks = dlg_->Timer()->GetInterval();
        session.clock().Advance((uint64_t{ticks} * 1000 + 59) / 60);
        TimerMgr().FireDueTimers();
    }
    // The texts of the next n expiries.
    std::vector<std::string> Run(int n, DimenClass* d = nullptr) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Expire();
            out.push_back(Text(d ? d : dim_));
        }
        return out;
    }
    bool Restored() {
        return dlg_->State() == Dlg::kStop && Text(dim_) == before_ && UndoCount() == undoBefore_ &&
               DocUndo()->TopUndoCmd() == topBefore_;
    }
    void NoteHistory() {
        undoBefore_ = UndoCount();
        topBefore_ = DocUndo()->TopUndoCmd();
    }
    static std::string Fixed(double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%f", v);
        return b;
    }

    SolidClass* sketch_ = nullptr;
    DimenClass* dim_ = nullptr;
    std::string before_;
    std::unique_ptr<Dlg> dlg_;
    int32_t undoBefore_ = 0;
    UndoCommand* topBefore_ = nullptr;
};

TEST_F(DcmVcrTest, PlayWritesEachValueAndOneIntervalAfterTheEndPutsTheTextAndHistoryBack) {
    // An earlier command in the history, which the animation never touches.
    DocUndo()->InitList("earlier", 1);
    dim_->UndoAction(6, 0);
    DocUndo()->CloseList();
    NoteHistory();
    Open("1", "10", "20", "0");
    ASSERT_TRUE(dlg_->IsValid());
    EXPECT_TRUE(Enabled(Dlg::kPlay));
    Push(Dlg::kPlay);
    EXPECT_EQ(dlg_->State(), Dlg::kPlay);
    EXPECT_EQ(Text(dim_), "1.000000");
    EXPECT_EQ(UndoCount(), undoBefore_ + 1) << "one command open while playing";
    EXPECT_EQ(dlg_->Timer()->GetInterval(), 0u) << "delay 0: every tick of the manager";
    EXPECT_FALSE(Enabled(Dlg::kStartField));
    EXPECT_TRUE(Enabled(Dlg::kPause));
    std::vector<std::string> expected;
    for (int i = 1; i <= 20; ++i)
        expected.push_back(Fixed(1.0 + 0.45 * i));
    EXPECT_EQ(Run(20), expected);
    EXPECT_EQ(dlg_->State(), Dlg::kPlay);
    Expire();
    EXPECT_TRUE(Restored()) << Text(dim_);
    EXPECT_TRUE(Enabled(Dlg::kStartField));
}

TEST_F(DcmVcrTest, IntervalsAreTenthsOfTheDelayCappedAndSettingsThatDoNotReadKeepPlayOff) {
    EXPECT_EQ(Dlg::IntervalTicks(0.25), 12u);
    EXPECT_EQ(Dlg::IntervalTicks(0.0), 0u);
    EXPECT_EQ(Dlg::IntervalTicks(1e300), 36000u * 6u) << "capped at an hour";
    EXPECT_EQ(Dlg::IntervalTicks(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(Dlg::IntervalTicks(-1.0), 0u);
    Open("1", "10", "20", "0.25");
    dlg_->SetTarget(dim_, 1);
    EXPECT_EQ(dlg_->State(), Dlg::kPlay);
    EXPECT_EQ(dlg_->Timer()->GetInterval(), 12u);
    Push(Dlg::kStop);
    struct Case {
        int32_t field;
        const char* text;
    } cases[] = {{Dlg::kDelayField, "-1"},   {Dlg::kDelayField, "abc"}, {Dlg::kStepsField, "0"},
                 {Dlg::kStepsField, "1"},    {Dlg::kStepsField, "-5"},  {Dlg::kStartField, ""},
                 {Dlg::kEndField, "1/0"},    {Dlg::kStepsField, "70000"}};
    for (const Case& c : cases) {
        Open("1", "10", "20", "0");
        Type(c.field, c.text);
        EXPECT_FALSE(Enabled(Dlg::kPlay)) << c.text;
        NoteHistory();
        dlg_->SetTarget(dim_, 1);
        EXPECT_EQ(dlg_->State(), Dlg::kStop) << "a picked dimension does not start: " << c.text;
        EXPECT_TRUE(Restored()) << c.text;
        Type(c.field, c.field == Dlg::kStepsField ? "20" : c.field == Dlg::kDelayField ? "0" : "3");
        EXPECT_TRUE(Enabled(Dlg::kPlay)) << "a good text again: " << c.text;
    }
}

TEST_F(DcmVcrTest, ReboundRunsBackToStepOneLoopStartsAgainAndBothRunUntilStopped) {
    struct Case {
        bool loop, rebound;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        NoteHistory();
        Open("0", "4", "4", "0");
        Check(Dlg::kLoopBox, c.loop);
        Check(Dlg::kReboundBox, c.rebound);
        Push(Dlg::kPlay);
        const std::vector<std::string> up = Run(4);
        EXPECT_EQ(up.back(), "4.000000");
        if (c.rebound && !c.loop) {
            EXPECT_EQ(Run(3), (std::vector<std::string>{"3.000000", "2.000000", "1.000000"}));
            EXPECT_EQ(dlg_->Step(), 1);
            Expire();
            EXPECT_TRUE(Restored()) << "the start value is not shown again";
        } else if (c.loop && !c.rebound) {
            EXPECT_EQ(Run(2), (std::vector<std::string>{"0.000000", "1.000000"}));
            EXPECT_EQ(dlg_->Step(), 1);
            Push(Dlg::kStop);
            EXPECT_TRUE(Restored());
        } else {
            EXPECT_EQ(Run(6), (std::vector<std::string>{"3.000000", "2.000000", "1.000000",
                                                        "0.000000", "1.000000", "2.000000"}));
            Push(Dlg::kPause);
            Push(Dlg::kStop);
            EXPECT_TRUE(Restored());
        }
    }
}

TEST_F(DcmVcrTest, PausedStepsMoveOneValueAndTheEndsEndTheRun) {
    Open("1", "3", "4", "0");
    Check(Dlg::kLoopBox, true);
    Check(Dlg::kReboundBox, true);
    NoteHistory();
    Push(Dlg::kPlay);
    Run(1);
    Push(Dlg::kPause);
    EXPECT_EQ(dlg_->State(), Dlg::kPause);
    EXPECT_FALSE(dlg_->Timer()->IsActive());
    struct Step {
        int32_t button;
        const char* text;
        uint16_t step;
    } steps[] = {{Dlg::kStepOn, "2.000000", 2}, {Dlg::kStepBack, "1.500000", 1},
                 {Dlg::kToStart, "1.000000", 0}, {Dlg::kStepBack, "1.000000", 0},
                 {Dlg::kToEnd, "3.000000", 4},   {Dlg::kStepOn, "3.000000", 4}};
    for (const Step& s : steps) {
        Push(s.button);
        EXPECT_EQ(Text(dim_), s.text) << s.button;
        EXPECT_EQ(dlg_->Step(), s.step) << s.button;
    }
    EXPECT_FALSE(Enabled(Dlg::kStepOn));
    EXPECT_FALSE(Enabled(Dlg::kToEnd));
    EXPECT_TRUE(Enabled(Dlg::kToStart));
    // At the end by >> while running up, Play ends the run on the next expiry, loop or not.
    Push(Dlg::kPlay);
    Expire();
    EXPECT_TRUE(Restored());
}

TEST_F(DcmVcrTest, StartWhileReboundingThenPlayEndsTheReboundInsteadOfWrapping) {
    for (bool loop : {false, true}) {
        NoteHistory();
        Open("0", "2", "2", "0");
        Check(Dlg::kReboundBox, true);
        Check(Dlg::kLoopBox, loop);
        Push(Dlg::kPlay);
        Run(3);
        ASSERT_EQ(dlg_->Direction(), -1);
        Push(Dlg::kPause);
        Push(Dlg::kToStart);
        EXPECT_EQ(dlg_->Step(), 0);
        Push(Dlg::kPlay);
        Expire();
        if (loop) {
            EXPECT_EQ(dlg_->Step(), 0) << "the loop starts again";
            EXPECT_EQ(dlg_->Direction(), 1);
            EXPECT_EQ(Text(dim_), "0.000000");
            EXPECT_EQ(Run(1), (std::vector<std::string>{"1.000000"}));
            Push(Dlg::kStop);
        }
        EXPECT_TRUE(Restored()) << loop;
    }
}

TEST_F(DcmVcrTest, ANewTargetRestoresTheFirstAndHidingRestoresTheSecond) {
    DimenClass* other = Radius(5.0);
    ASSERT_NE(other, nullptr);
    const std::string otherBefore = Text(other);
    NoteHistory();
    Open("1", "2", "10", "0");
    dlg_->SetTarget(dim_, 1);
    Run(2);
    EXPECT_EQ(Text(dim_), "1.200000");
    EXPECT_EQ(dlg_->SetTarget(other, 1), dim_);
    EXPECT_EQ(Text(dim_), before_);
    EXPECT_EQ(Text(other), "1.000000");
    EXPECT_EQ(UndoCount(), undoBefore_ + 1);
    Run(1, other);
    EXPECT_EQ(Text(other), "1.100000");
    dlg_->Hide();
    EXPECT_EQ(Text(other), otherBefore);
    EXPECT_TRUE(Restored());
    EXPECT_EQ(dlg_->Target(), nullptr);
}

TEST_F(DcmVcrTest, AnotherCommandOrUndoFirstTakesTheAnimationBackAndOnlyIt) {
    DocUndo()->InitList("earlier", 1);
    dim_->UndoAction(6, 0);
    DocUndo()->CloseList();
    NoteHistory();
    Open("1", "2", "10", "0");
    Push(Dlg::kPlay);
    Run(1);
    // A command run meanwhile: the animation is stopped and undone before it opens.
    ASSERT_TRUE(DocUndo()->InitList("meanwhile", 1));
    EXPECT_EQ(dlg_->State(), Dlg::kStop);
    EXPECT_EQ(Text(dim_), before_);
    EXPECT_EQ(UndoCount(), undoBefore_ + 1);
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, "meanwhile");
    dim_->UndoAction(6, 0);
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(DocUndo()->TopUndoCmd(), topBefore_);
    // Undo while playing takes back the animation and nothing before it.
    NoteHistory();
    Push(Dlg::kPlay);
    Run(2);
    Undo_DoUndo(0);
    EXPECT_TRUE(Restored());
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, "earlier");
}

TEST_F(DcmVcrTest, AGoneDimensionIsNotWrittenAndStopStillTakesTheCommandBack) {
    NoteHistory();
    Open("1", "2", "10", "0");
    Push(Dlg::kPlay);
    Run(1);
    dim_->SetDeleted(1);
    Push(Dlg::kStop);
    EXPECT_EQ(dlg_->State(), Dlg::kStop);
    EXPECT_EQ(UndoCount(), undoBefore_);
    EXPECT_EQ(DocUndo()->TopUndoCmd(), topBefore_);
}

TEST_F(DcmVcrTest, WithoutATextComponentOrASketchPlayOnlyTellsWhy) {
    Open("1", "2", "10", "0");
    // A dimension of a circle outside any sketch, and one without parts.
    CircleClass* loose = Add(new CircleClass(Pt3D(20, 0, 0), 1.0));
    DimenClass* free = NewRadiusDimension(loose, Pt3D(20.8, 0.6, 0), false);
    ASSERT_NE(free, nullptr);
    auto* bare = new DimenClass();
    DocEntities()->Add(bare);
    struct Case {
        DimenClass* dimension;
        uint32_t text;
    } cases[] = {{free, 4910}, {bare, 4907}};
    for (const Case& c : cases) {
        NoteHistory();
        session.dialogs().Reset();
        session.dialogs().ScriptMessageBox(kIdOk);
        dlg_->SetTarget(c.dimension, 1);
        ASSERT_EQ(session.dialogs().Questions().size(), 1u) << c.text;
        EXPECT_EQ(session.dialogs().Questions()[0].text, IStringRef(c.text).Text());
        EXPECT_EQ(session.dialogs().Questions()[0].title, IStringRef(4908).Text());
        EXPECT_EQ(dlg_->State(), Dlg::kStop);
        EXPECT_EQ(UndoCount(), undoBefore_) << "no command opened";
    }
}

TEST_F(DcmVcrTest, TheSettingsComeBackFromTheDialogsFile) {
    Open("2", "7", "5", "0.5");
    Check(Dlg::kLoopBox, true);
    dlg_.reset();
    std::string path;
    FILE_GetIniFilePath(path, 2, 1);
    IniFile ini(path, false);
    EXPECT_EQ(ini.GetUINT16("DcmVcr", "Steps", 0), 5);
    EXPECT_TRUE(ini.GetBOOL("DcmVcr", "Loop", false));
    dlg_ = std::make_unique<Dlg>(nullptr, 0, 0);
    EXPECT_EQ(dlg_->StartValue(), 2.0);
    EXPECT_EQ(dlg_->EndValue(), 7.0);
    EXPECT_EQ(dlg_->Steps(), 5);
    EXPECT_EQ(dlg_->Delay(), 0.5);
    EXPECT_EQ(dlg_->Loop(), 1);
    EXPECT_EQ(dlg_->Rebound(), 0);
}

// The Animate command: the dialog for the command's length, a dimension picked in the view
// plays at once, Escape ends the picking and the dimension is put back.
TEST_F(DcmVcrTest, AnimatePlaysThePickedDimensionUntilPickingEnds) {
    {
        dlg_ = std::make_unique<Dlg>(nullptr, 0, 0);
        dlg_->DoModal();
        Type(Dlg::kDelayField, "0");
        Type(Dlg::kStepsField, "20");
        dlg_.reset();
    }
    NoteHistory();
    std::vector<std::string> seen;
    const w32::POINT px = PixelOf(Pt3D(1.6, 1.2, 0));
    driver().OnIdle([&] {
        ASSERT_NE(DcmVcr_Dialog(), nullptr);
        EXPECT_TRUE(DcmVcr_Dialog()->IsOpen());
    });
    driver().Move(window_, px.x + 3, px.y + 3).Move(window_, px.x, px.y).Click(window_, px.x, px.y);
    driver().OnIdle([&] {
        seen.push_back(Text(dim_));
        if (DcmVcr_Dialog())
            seen.push_back(std::to_string(DcmVcr_Dialog()->State()));
    });
    driver().Advance(100).OnIdle([&] { seen.push_back(Text(dim_)); });
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SketchCmd_Animate(); }));
    EXPECT_EQ(DcmVcr_Dialog(), nullptr);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[1], "114") << "playing";
    EXPECT_NE(seen[2], before_) << "a later value";
    EXPECT_EQ(Text(dim_), before_);
    EXPECT_EQ(UndoCount(), undoBefore_);
}

}  // namespace
}  // namespace zdtest
