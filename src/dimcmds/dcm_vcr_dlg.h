// The constraint animation dialog: plays a sketch dimension through a range of values like a
// tape recorder, one value per expiry of its one-shot timer, rebuilding the sketch and
// redrawing after each; stopping puts the dimension's text back and takes the animation's one
// undo command back. The Animate command picks the dimensions it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/qen_timer.h"
#include "document/undo/undo_group_holder.h"
#include "toolkit/qen_dialog.h"

class Document;
class EntData;
class TextClass;
class UndoCommand;
class UndoList;
class qenDcmVcrDlgC;

// The dialog's timer: one-shot, armed again by the dialog after each step.
class qenTimerDcmVcr : public qenTimer {
public:
    explicit qenTimerDcmVcr(qenDcmVcrDlgC* dialog);
    // Only an expiry: the base's handling (which stops the timer), then the dialog's step.
    void Notify(int32_t code) override;

private:
    qenDcmVcrDlgC* dialog_;
};

class qenDcmVcrDlgC : public qenDialog, private UndoGroupHolder {
public:
    // Control ids; the buttons' ids are also the states and the state machine's inputs.
    enum : int32_t {
        kGroup = 101, kStartLabel = 102, kStartField = 103, kEndLabel = 104, kEndField = 105,
        kStepsLabel = 106, kStepsField = 107, kDelayLabel = 108, kDelayField = 109,
        kLoopBox = 110, kReboundBox = 111,
        kToStart = 112, kStepBack = 113, kPlay = 114, kPause = 115, kStop = 116,
        kStepOn = 117, kToEnd = 118, kConstructing = 119
    };
    // The longest delay between two steps, in seconds.
    static constexpr double kMaxDelay = 3600.0;

    qenDcmVcrDlgC(EntData* target, uint32_t style, uint32_t flags);
    // Stops and restores a running animation, saves the placement and the six settings.
    ~qenDcmVcrDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // Ends any animation (restoring it), forgets the text component and the sketch, takes the
    // new target and, with start non-zero and valid settings, plays it. Answers the previous
    // target (null when it is gone from the document).
    EntData* SetTarget(EntData* dimension, int16_t start);
    // The state machine: one of the button ids 112 to 118.
    void SetState(int32_t button);
    // One expiry of the timer.
    void Tick();
    // The timer exists, a target is set, the stored steps are above 1, the stored delay is a
    // number not below 0, and the four fields read at this moment.
    bool IsValid();

    int32_t State() const { return state_; }
    uint16_t Step() const { return step_; }
    int16_t Direction() const { return direction_; }
    double Value() const { return value_; }
    double StartValue() const { return start_; }
    double EndValue() const { return end_; }
    uint16_t Steps() const { return steps_; }
    double Delay() const { return delay_; }
    int16_t Loop() const { return loop_; }
    int16_t Rebound() const { return rebound_; }
    EntData* Target() const;
    qenTimerDcmVcr* Timer() const { return timer_.get(); }
    // The timer interval for a delay in seconds: tenths truncated, 6 ticks each; 0 for a
    // delay that is not a number or is negative, and at most kMaxDelay.
    static uint32_t IntervalTicks(double delay);

private:
    void EndHeldGroup() override;
    void Start();
    void ApplyValue();
    void StopRestore();
    void UpdateButtons();
    void ReadField(int32_t id);
    void ShowSettings();
    void Arm();
    EntData* Sketch() const;
    TextClass* TextComponent() const;
    void UpdateModel(EntData* dimension, EntData* sketch);

    double start_ = 1.0;
    double end_ = 10.0;
    uint16_t steps_ = 20;
    double delay_ = 0.0;
    int16_t loop_ = 0;
    int16_t rebound_ = 0;
    int32_t state_ = kConstructing;
    uint16_t step_ = 0;
    int16_t direction_ = 1;
    double increment_ = 0.0;
    double value_ = 0.0;
    // Held by entity id, so that a dimension or sketch gone meanwhile is never written.
    int32_t targetId_ = 0;
    const Document* document_ = nullptr;
    int32_t sketchId_ = 0;
    bool textKnown_ = false;
    std::string savedText_;
    // The undo history and command opened at Play.
    UndoList* undo_ = nullptr;
    UndoCommand* command_ = nullptr;
    UndoGroupHolder* holderBefore_ = nullptr;
    // The fields whose last typed text did not read (bit per field).
    uint32_t unread_ = 0;
    std::unique_ptr<qenTimerDcmVcr> timer_;
};

// The Animate command: the dialog shown for the length of the command, the selection filter
// narrowed to dimensions, and every picked dimension played until picking ends.
void SketchCmd_Animate();
// The dialog while the Animate command runs (tests).
qenDcmVcrDlgC* DcmVcr_Dialog();
