// Typed-value input sets: a group of a dialog's numeric fields bound to a position, a length
// with its deltas, a direction or an angle that the user either types or picks in the drawing
// window. The dialog owns its sets, activates one at a time and runs the active one in its
// modal loop; a pick runs a point collection and writes the result into the fields.
#pragma once

#include <cstdint>
#include <string>

#include "math/pt3d.h"

class qenControl;
class qenDialog;
class qenFloatControl;
class qenUserObj;

// One bound value: its label and its numeric field, either of which may be absent.
struct qenInputPair {
    qenUserObj* label = nullptr;
    qenFloatControl* edit = nullptr;

    // Takes the control when it is a numeric field (kind 3 with the numeric style); otherwise
    // keeps no field and beeps twice. Answers whether the field was taken.
    int16_t SetEdit(qenUserObj* control);
    void SetLabel(qenUserObj* control) { label = control; }
    bool Owns(const qenUserObj* control) const;
    bool OwnsId(int32_t id) const;
    // The field takes the focus with its text selected; answers whether there was a field.
    bool Focus() const;
    // Writes the value (through the field's value display, in the document's units).
    void Show(double value) const;
    // Reads the field's value; answers whether there was a field.
    bool Read(double* value) const;
};

class qenInputSet {
public:
    // kind: 1 position, 2 length, 4 angle, 5 vector.
    qenInputSet(qenDialog* dialog, int16_t id, int16_t kind, int32_t titleLabelId,
                const char* prompt);
    virtual ~qenInputSet();
    qenInputSet(const qenInputSet&) = delete;
    qenInputSet& operator=(const qenInputSet&) = delete;

    // Lets the user pick and fills the fields; answers whether the pick succeeded. The base
    // has no points to take: it runs the dialog modally until the dialog ends or the break
    // flag rises, and answers 0.
    virtual int16_t Pick();
    // Whether one of the set's pairs holds the control (label or field).
    virtual int16_t OwnsControl(qenControl* control);
    // The same by the controls' ids.
    virtual int16_t OwnsId(int32_t id);
    // With on, the set's first field takes the focus with its text selected.
    virtual void FocusFirst(int16_t on);
    // As OwnsControl; a hit on a pair's label hands the focus to that pair's field.
    virtual int16_t SelectControl(qenControl* control);
    virtual int16_t SelectById(int32_t id);

    // Shows the pick prompt on the message line, sets up the drafting assistant, picks and
    // clears the prompt; answers the pick result.
    int16_t Activate();

    // Appends '*' to the label's text unless it already ends with one ("*" for an empty label).
    static void MarkLabel(qenDialog* dialog, int32_t labelId);
    static void MarkLabel(qenUserObj* label);

    const std::string& Prompt() const { return prompt; }

    int16_t id = 0;
    int16_t enabled = 1;     // the set takes part in the dialog's turn to the next set
    qenDialog* dialog = nullptr;
    int16_t kind = 0;        // 1 position, 2 length (3 while a delta is chosen), 4 angle, 5 vector
    qenUserObj* titleLabel = nullptr;
    std::string prompt;
    int16_t passOn = 0;      // after a completed pick, move on to the next enabled set
    int16_t keepParent = 0;  // the dialog's parent stays enabled while the set runs

protected:
    // A set owned by nobody (the dialog's own tests).
    qenInputSet() = default;
    // The pair's controls found in the dialog by id.
    void BindPair(qenInputPair* pair, int32_t labelId, int32_t editId);
    // Collects n points with the pick cursor; answers whether exactly n came back.
    bool CollectPoints(int16_t n, Pt3D* out);
    // Shared by the subclasses over their pair arrays.
    int16_t PairsOwn(const qenInputPair* pairs, int n, const qenUserObj* control) const;
    int16_t PairsOwnId(const qenInputPair* pairs, int n, int32_t id) const;
    int16_t PairsSelect(qenInputPair* pairs, int n, const qenUserObj* control, int* hit);
    int16_t PairsSelectId(qenInputPair* pairs, int n, int32_t id, int* hit);
};

// A position.
class qenInputSetXYZ : public qenInputSet {
public:
    qenInputSetXYZ(qenDialog* dialog, int16_t id, int32_t titleLabelId, int32_t xLabel,
                   int32_t xEdit, int32_t yLabel, int32_t yEdit, int32_t zLabel, int32_t zEdit);
    int16_t Pick() override;
    int16_t OwnsControl(qenControl* control) override;
    int16_t OwnsId(int32_t id) override;
    void FocusFirst(int16_t on) override;
    int16_t SelectControl(qenControl* control) override;
    int16_t SelectById(int32_t id) override;

    // asLimits: the values go in as the fields' limits (taken as plain values here).
    void SetPosition(const Pt3D& point, int16_t asLimits);
    // Answers whether a value was read.
    int16_t GetPosition(Pt3D* point) const;
    // On: picked points are shown in the work plane's own coordinates.
    void SetPlaneCoords(int16_t on) { planeCoords = on; }

    void SetXLabel(int32_t labelId);
    void SetXEdit(int32_t editId);
    void SetXLabel(qenUserObj* label) { pairs[0].SetLabel(label); }
    void SetXEdit(qenUserObj* edit) { pairs[0].SetEdit(edit); }
    void SetYLabel(int32_t labelId);
    void SetYEdit(int32_t editId);
    void SetYLabel(qenUserObj* label) { pairs[1].SetLabel(label); }
    void SetYEdit(qenUserObj* edit) { pairs[1].SetEdit(edit); }
    void SetZLabel(int32_t labelId);
    void SetZEdit(int32_t editId);
    void SetZLabel(qenUserObj* label) { pairs[2].SetLabel(label); }
    void SetZEdit(qenUserObj* edit) { pairs[2].SetEdit(edit); }

    int16_t planeCoords = 0;
    qenInputPair pairs[3];  // X, Y, Z
};

// A length with its three deltas.
class qenInputSetLength : public qenInputSet {
public:
    qenInputSetLength(qenDialog* dialog, int16_t id, int32_t titleLabelId, int32_t lengthLabel,
                      int32_t lengthEdit, int32_t dxLabel, int32_t dxEdit, int32_t dyLabel,
                      int32_t dyEdit, int32_t dzLabel, int32_t dzEdit);
    int16_t Pick() override;
    int16_t OwnsControl(qenControl* control) override;
    int16_t OwnsId(int32_t id) override;
    void FocusFirst(int16_t on) override;
    int16_t SelectControl(qenControl* control) override;
    int16_t SelectById(int32_t id) override;

    void SetLengthLabel(int32_t labelId);
    void SetLengthEdit(int32_t editId);
    void SetLengthLabel(qenUserObj* label) { pairs[0].SetLabel(label); }
    void SetLengthEdit(qenUserObj* edit) { pairs[0].SetEdit(edit); }
    void SetDeltaXLabel(int32_t labelId);
    void SetDeltaXEdit(int32_t editId);
    void SetDeltaXLabel(qenUserObj* label) { pairs[1].SetLabel(label); }
    void SetDeltaXEdit(qenUserObj* edit) { pairs[1].SetEdit(edit); }
    void SetDeltaYLabel(int32_t labelId);
    void SetDeltaYEdit(int32_t editId);
    void SetDeltaYLabel(qenUserObj* label) { pairs[2].SetLabel(label); }
    void SetDeltaYEdit(qenUserObj* edit) { pairs[2].SetEdit(edit); }
    void SetDeltaZLabel(int32_t labelId);
    void SetDeltaZEdit(int32_t editId);
    void SetDeltaZLabel(qenUserObj* label) { pairs[3].SetLabel(label); }
    void SetDeltaZEdit(qenUserObj* edit) { pairs[3].SetEdit(edit); }

    double length = 0.0;
    qenInputPair pairs[4];  // length, delta X, delta Y, delta Z

private:
    void NoteHit(int hit);
};

// A direction.
class qenInputSetVector : public qenInputSet {
public:
    qenInputSetVector(qenDialog* dialog, int16_t id, int32_t titleLabelId, int32_t xLabel,
                      int32_t xEdit, int32_t yLabel, int32_t yEdit, int32_t zLabel, int32_t zEdit);
    int16_t Pick() override;
    int16_t OwnsControl(qenControl* control) override;
    int16_t OwnsId(int32_t id) override;
    void FocusFirst(int16_t on) override;
    int16_t SelectControl(qenControl* control) override;
    int16_t SelectById(int32_t id) override;

    void SetVector(const Pt3D& vector, int16_t asLimits);
    int16_t GetVector(Pt3D* vector) const;

    void SetXLabel(int32_t labelId);
    void SetXEdit(int32_t editId);
    void SetXLabel(qenUserObj* label) { pairs[0].SetLabel(label); }
    void SetXEdit(qenUserObj* edit) { pairs[0].SetEdit(edit); }
    void SetYLabel(int32_t labelId);
    void SetYEdit(int32_t editId);
    void SetYLabel(qenUserObj* label) { pairs[1].SetLabel(label); }
    void SetYEdit(qenUserObj* edit) { pairs[1].SetEdit(edit); }
    void SetZLabel(int32_t labelId);
    void SetZEdit(int32_t editId);
    void SetZLabel(qenUserObj* label) { pairs[2].SetLabel(label); }
    void SetZEdit(qenUserObj* edit) { pairs[2].SetEdit(edit); }

    qenInputPair pairs[3];  // X, Y, Z
};

// An angle from two points (the direction of the line they give).
class qenInputSetAngle : public qenInputSet {
public:
    // prompt: null for the set's own.
    qenInputSetAngle(qenDialog* dialog, int16_t id, int32_t titleLabelId, int32_t angleLabel,
                     int32_t angleEdit, int32_t secondLabel, int32_t secondEdit,
                     const char* prompt = nullptr);
    int16_t Pick() override;
    int16_t OwnsControl(qenControl* control) override;
    int16_t OwnsId(int32_t id) override;
    void FocusFirst(int16_t on) override;
    int16_t SelectControl(qenControl* control) override;
    int16_t SelectById(int32_t id) override;

    void SetAngleLabel(int32_t labelId);
    void SetAngleEdit(int32_t editId);
    void SetAngleLabel(qenUserObj* label) { pairs[0].SetLabel(label); }
    void SetAngleEdit(qenUserObj* edit) { pairs[0].SetEdit(edit); }

    double angle = 0.0;
    qenInputPair pairs[2];  // angle, second angle

protected:
    qenInputSetAngle(qenDialog* dialog, int16_t id, int32_t titleLabelId, int32_t angleLabel,
                     int32_t angleEdit, int32_t secondLabel, int32_t secondEdit,
                     const char* prompt, int32_t promptText);
};

// An angle from three points: the turn from the second to the third seen from the first,
// about the work plane's normal; the second field shows the rest of the full turn.
class qenInputSetAngle3Pt : public qenInputSetAngle {
public:
    qenInputSetAngle3Pt(qenDialog* dialog, int16_t id, int32_t titleLabelId, int32_t angleLabel,
                        int32_t angleEdit, int32_t secondLabel, int32_t secondEdit);
    int16_t Pick() override;
};
