// The Change View dialog and command: a drawing view's own view takes a standard view, one of
// the document's saved views or a custom view from the View Properties dialog.
#pragma once

#include <cstdint>
#include <string>

#include "math/pt3d.h"
#include "toolkit/qen_dialog.h"

class AuxViewClass;

// The list of the dialog: 16 standard entries (index 6 the separator "~"), then the saved
// views; an entry's view code and back (-1 for a code or index that is not listed).
int16_t ChangeViewList_CodeOfIndex(int16_t index);
int16_t ChangeViewList_IndexOfCode(int16_t code);
// The saved view shown at a list index (16 on): its eye, reference and up points and name;
// false when there is none.
bool GetSavedViewByIndex(int16_t index, Pt3D* eye, Pt3D* reference, Pt3D* up, std::string* name);

class qenChangeViewDlgC : public qenDialog {
public:
    static constexpr int32_t kList = 101, kCustom = 102, kApply = 103;
    qenChangeViewDlgC(const char* title, int16_t code);
    ~qenChangeViewDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // A list index while the dialog runs, -1 for none, -2 for custom.
    int16_t choice = -1;

private:
    void OnInit();
    void OnApply();
    int16_t Selected();
    int16_t code_;
};

// The dialog shown now (null when none; for the tests' scripts).
qenChangeViewDlgC* ChangeViewDlg_Current();
// Runs the dialog with the title on the current view code (-1 none); *choice receives the code
// chosen or -2 for custom. 1 when a view or custom was chosen.
int16_t RunChangeViewDialog(const char* title, int16_t* choice);
// The drawing view's own view takes the chosen orientation and the drawing view is rebuilt;
// auxiliary views are left alone. No undo step is recorded.
void ChangeDrawingView(AuxViewClass* view);
// Gives the drawing view's own view the orientation of a list index (the separator changes
// nothing) and stores its name in the drawing view; false when nothing changed.
bool ChangeViewList_Apply(AuxViewClass* view, int16_t index);
