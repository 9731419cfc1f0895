// The dialogs of the XForm tool's duplicating commands: Linear, Polar, Cylindrical and Spherical
// Duplicate. Each shows its values from its section of zdDialogs.ini (the caller's values as
// defaults), lets the user type them (lengths in the document's unit, angles in degrees), and on
// OK checks them, writes them back (locale-free) and answers them through its accessors. Counts
// are whole numbers; a negative count, or a ring count of 0, is refused with a box and the
// dialog stays open.
#pragma once

#include <cstdint>
#include <string>

#include "math/pt3d.h"
#include "toolkit/qen_dialog.h"

// The angle rules the duplicating commands share (n the copy count): the step is the angle over
// n - 1 while the angle is the total and n > 1, over n when that total is a whole turn (the
// last copy does not fall on the first); else the angle itself. The total is (n - 1) times a
// step angle while n > 0; else the angle itself.
double DupDialog_StepAngle(double angle, bool asTotal, int32_t n);
double DupDialog_TotalAngle(double angle, bool asTotal, int32_t n);

// What the four dialogs share: the section, rows of labelled fields, the associative check box
// (shown only while the first selected entity is a solid) and OK and Cancel.
class qenDupDlgBaseC : public qenDialog {
public:
    qenDupDlgBaseC(const char* title, const char* section, int16_t rows, uint32_t style,
                   uint32_t flags);
    ~qenDupDlgBaseC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // The values into the fields (the dialog shows them when it opens).
    virtual void Load() = 0;
    // Reads and checks the fields; true (and the section written) when they are taken, false
    // after the refusal's box.
    virtual bool Accept() = 0;
    int16_t GetAssocDups() const { return assoc_; }
    void SetAssocDups(int16_t on) { assoc_ = on ? 1 : 0; }
    // Enables or disables the associative check box (the commands disable it in face mode,
    // which also clears the flag); kept for the box when the dialog opens.
    void EnableAssocCheck(int16_t enable);

protected:
    // Layout: row r of labelled fields (up to three fields side by side).
    void AddLabel(int16_t row, uint32_t textId, const char* literal = nullptr);
    void AddField(int32_t id, int16_t row, int16_t column);
    void AddCheck(int32_t id, int16_t row, uint32_t textId, const char* literal = nullptr);
    void AddButtons(int16_t row);
    // Field access: whole numbers (false unless a whole number), doubles (false unless a finite
    // number), lengths in the document's unit, points.
    bool ReadWhole(int32_t id, int32_t* value);
    bool ReadNumber(int32_t id, double* value);
    bool ReadLength(int32_t id, double* inches);
    bool ReadPoint(int32_t firstId, Pt3D* inches);
    void ShowWhole(int32_t id, int32_t value);
    void ShowNumber(int32_t id, double value);
    void ShowLength(int32_t id, double inches);
    void ShowPoint(int32_t firstId, const Pt3D& inches);
    bool IsChecked(int32_t id);
    void SetChecked(int32_t id, bool on);
    // The associative box by the selection; its id.
    void ShowAssocBox(int32_t id);
    // The associative flag from its box while the box is shown.
    void TakeAssocBox();
    // A refusal: the box over the dialog; false.
    bool Refuse(const std::string& text, const std::string& caption);
    std::string Section() const { return section_; }
    std::string IniPath();

    int16_t assoc_ = 0;
    int32_t assocId_ = 0;
    bool assocShown_ = false;
    bool assocEnabled_ = true;

private:
    std::string section_;
};

// "Linear Duplicate": columns, the column offset (per column, or the total when "total" is
// checked), rows and the row spacing (per row or total; a negative spacing puts the rows on the
// other side), the associative flag. OK refuses a column offset that leaves the work plane
// (box 2996, caption 2388).
class qenLinearDupDlgC : public qenDupDlgBaseC {
public:
    qenLinearDupDlgC(int32_t columns, const Pt3D& columnOffset, int32_t rows, const Pt3D& rowOffset,
                     int16_t associative, uint32_t style, uint32_t flags);
    void Load() override;
    bool Accept() override;
    int32_t GetColumns() const { return columns_; }
    int32_t GetRows() const { return rows_; }
    // Per column; per row (its length the spacing, its side the rows').
    Pt3D GetColumnOffset() const { return columnOffset_; }
    Pt3D GetRowOffset() const { return rowOffset_; }

    static constexpr int32_t kColumns = 103, kColumnX = 105, kColumnTotal = 110;
    static constexpr int32_t kRows = 114, kSpacing = 116, kRowTotal = 120, kAssoc = 122;

private:
    int32_t columns_, rows_;
    Pt3D columnOffset_, rowOffset_;
    Pt3D rowDirection_;  // the side the rows go to (the spacing's sign reverses it)
};

// The copies of a ring and the angle between them, shared by Polar and Cylindrical.
class qenRingDupDlgC : public qenDupDlgBaseC {
public:
    using qenDupDlgBaseC::qenDupDlgBaseC;
    int32_t GetNumCopies() const { return copies_; }
    void SetNumCopies(int32_t n) { copies_ = n < 1 ? 1 : n; }
    double GetStepAngle() const { return DupDialog_StepAngle(angle_, asTotal_, copies_); }
    double GetTotalAngle() const { return DupDialog_TotalAngle(angle_, asTotal_, copies_); }
    // Clamped to [-360, 360]; the step setter clears "AngleAsTotal", the total one sets it.
    void SetStepAngle(double a);
    void SetTotalAngle(double a);
    bool GetAngleAsTotal() const { return asTotal_; }
    int32_t GetNumRings() const { return rings_; }
    void SetNumRings(int32_t n) { rings_ = n < 1 ? 1 : n; }
    double GetSpacing() const { return spacing_; }
    // Only a spacing above 0 is taken.
    bool SetSpacing(double s);
    int16_t GetDoGrid() const { return grid_; }
    void SetDoGrid(int16_t on) { grid_ = on ? 1 : 0; }
    Pt3D GetRotCenter() const { return centre_; }
    void SetRotCenter(const Pt3D& p) { centre_ = p; }
    // 0 disables the centre's fields (the command gives the centre itself).
    void SetEditMode(int16_t mode) { centreEditable_ = mode != 0; }

protected:
    int32_t copies_ = 10;
    double angle_ = 360.0;
    bool asTotal_ = true;
    int32_t rings_ = 1;
    double spacing_ = 2.0;
    int16_t grid_ = 0;
    Pt3D centre_;
    bool centreEditable_ = true;
};

// "Polar Duplicate": copies, centre, whether the copies turn, reference point, angle, rings,
// their spacing, the circular grid and the associative flag.
class qenPolarDupDlgC : public qenRingDupDlgC {
public:
    explicit qenPolarDupDlgC(int16_t offerAssociative, uint32_t style = 0, uint32_t flags = 1);
    void Load() override;
    bool Accept() override;
    int16_t GetRotateDups() const { return rotate_; }
    void SetRotateDups(int16_t on) { rotate_ = on ? 1 : 0; }
    Pt3D GetRotRef() const { return reference_; }
    void SetRotRef(const Pt3D& p) { reference_ = p; }

    static constexpr int32_t kCopies = 103, kCentreX = 105, kKeepOrientation = 110;
    static constexpr int32_t kReferenceX = 112, kAngle = 119, kAngleTotal = 120;
    static constexpr int32_t kRings = 126, kSpacing = 127, kGrid = 128, kAssoc = 122;

private:
    int16_t rotate_ = 1;
    Pt3D reference_{0, 0, 1};
};

// "Cylindrical Duplicate": copies, centre, angle, rings stacked along the axis, their spacing,
// the extra turn of each further ring, staggered rings and the associative flag.
class qenCylinDupDlgC : public qenRingDupDlgC {
public:
    qenCylinDupDlgC(uint32_t style, uint32_t flags, int16_t offerAssociative);
    void Load() override;
    bool Accept() override;
    double GetTurnAngle() const { return turn_; }
    // Clamped to [-360, 360].
    void SetTurnAngle(double a);

    static constexpr int32_t kCopies = 103, kCentreX = 105, kAngle = 114, kAngleTotal = 115;
    static constexpr int32_t kRings = 121, kSpacing = 122, kTurn = 111, kGrid = 123;
    static constexpr int32_t kAssoc = 117;

private:
    double turn_ = 0.0;
};

// "Spherical Duplicate": centre, reference point (the polar axis), meridian point (the tilt
// plane), the vertical and horizontal counts and angles, and the associative flag.
class qenSpherDupDlgC : public qenDupDlgBaseC {
public:
    qenSpherDupDlgC(uint32_t style, uint32_t flags, int16_t offerAssociative);
    void Load() override;
    bool Accept() override;
    int32_t GetVerNumCopies() const { return verCopies_; }
    int32_t GetHorNumCopies() const { return horCopies_; }
    void SetVerNumCopies(int32_t n) { verCopies_ = n < 1 ? 1 : n; }
    void SetHorNumCopies(int32_t n) { horCopies_ = n < 1 ? 1 : n; }
    double GetVerStepAngle() const { return DupDialog_StepAngle(verAngle_, verTotal_, verCopies_); }
    double GetHorStepAngle() const { return DupDialog_StepAngle(horAngle_, horTotal_, horCopies_); }
    bool GetVerAngleAsTotal() const { return verTotal_; }
    bool GetHorAngleAsTotal() const { return horTotal_; }
    // Clamped to [-360, 360]; the angle then counts as a step.
    void SetVerStepAngle(double a);
    void SetHorStepAngle(double a);
    Pt3D GetRotCenter() const { return centre_; }
    Pt3D GetRotRef() const { return reference_; }
    Pt3D GetRotMer() const { return meridian_; }
    void SetRotCenter(const Pt3D& p) { centre_ = p; }
    void SetRotRef(const Pt3D& p) { reference_ = p; }
    void SetRotMer(const Pt3D& p) { meridian_ = p; }

    static constexpr int32_t kCentreX = 107, kReferenceX = 113, kMeridianX = 119;
    static constexpr int32_t kVerCopies = 103, kVerAngle = 127, kVerTotal = 130;
    static constexpr int32_t kHorCopies = 105, kHorAngle = 129, kHorTotal = 132, kAssoc = 134;

private:
    Pt3D centre_, reference_{0, 0, 1}, meridian_{0, 0, 1};
    int32_t verCopies_ = 10, horCopies_ = 10;
    double verAngle_ = 360.0, horAngle_ = 360.0;
    bool verTotal_ = true, horTotal_ = true;
};
