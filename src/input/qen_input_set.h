// A typed-value input set of a dialog: a group of the dialog's numeric fields that drafting
// input (points picked in a view) can fill. The dialog base keeps a list of them, activates one
// at a time and runs the active one in its modal loop.
#pragma once

#include <cstdint>

class qenControl;

class qenInputSet {
public:
    qenInputSet() = default;
    virtual ~qenInputSet();
    qenInputSet(const qenInputSet&) = delete;
    qenInputSet& operator=(const qenInputSet&) = delete;

    // Whether the control belongs to the set.
    virtual int16_t Contains(qenControl* control);
    // 1 starts the set (focus and prompt), 0 stops it.
    virtual void Start(int16_t start);
    // Makes the set take input for the control with the id; only numeric edit fields (kind 3
    // with style bit 31) are taken, any other control is refused with two beeps.
    virtual int16_t TakeControl(int32_t id);
    // Runs the set's input step; non-zero when the input was completed, 0 when interrupted.
    int16_t Activate();

    int16_t enabled = 1;     // the set takes part in ActivateNextInputSet
    int16_t passOn = 0;      // after a completed input, move on to the next enabled set
    int16_t keepParent = 0;  // the dialog's parent stays enabled while the set runs

protected:
    // The input step; the base has no input of its own and answers 0 (interrupted).
    virtual int16_t RunInputStep();
};
