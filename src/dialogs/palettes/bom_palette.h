// The BOM palette: a template from the BOM folder, the values typed for its fields, and the
// commands that give it to the selected entities, place its table, rebuild the tables, write
// its text file and place balloons. One palette at most, made when the Window menu first shows
// it.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/qen_dialog.h"

class AttributeClass;

class qenAttBomDlgC : public qenDialog {
public:
    static constexpr int32_t kTemplateList = 101;
    static constexpr int32_t kApply = 104;
    static constexpr int32_t kPlaceTable = 106;
    static constexpr int32_t kExport = 107;
    static constexpr int32_t kBalloons = 108;
    static constexpr int32_t kUpdateTable = 109;
    // Row i: its field name, value cell and kind.
    static constexpr int32_t kFirstName = 200;
    static constexpr int32_t kFirstValue = 220;
    static constexpr int32_t kFirstKind = 240;
    static constexpr int32_t kRows = 10;

    qenAttBomDlgC();
    ~qenAttBomDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // The template chosen in the list; null while there is none.
    AttributeClass* ChosenTemplate();
    // Shows the chosen template's fields, their values cleared.
    void ShowTemplate();
    // Shows an entity's attribute (its measured numbers, counts and texts), or with none the
    // chosen template with its values cleared.
    void ShowAttribute(AttributeClass* shown);
    // Shows the first selected entity's first attribute, choosing its template, or the chosen
    // template when it carries none.
    void FollowSelection();
    // The typed values into the chosen template's string, float and integer fields.
    void ReadRows();
    // The commands of the buttons.
    void ApplyToSelection();
    void PlaceTable();
    void UpdateTables();
    void ExportTable();
    void PlaceBalloons();

    const std::vector<AttributeClass*>& Templates() const { return templates_; }

private:
    void LoadTemplates();
    std::vector<AttributeClass*> templates_;
    bool showing_ = false;
};

// -2 shows the palette when it is hidden and hides it when shown, 1 shows it (made when
// missing), -1 hides it, 0 destroys it.
void AttBomDlg_Command(int16_t code);
// Follows the selection, shown or hidden; nothing while the palette does not exist.
void AttBomDlg_Refresh();
// Undoes the palette's collapse (its collapse modes cleared, a collapsed palette back at its
// full rectangle) where it stands: keep 1 keeps it on the screen (the Window menu's Reset
// Palette Positions), 0 hides it (the preferences clearing the saved positions). Nothing while
// the palette does not exist.
void AttBomDlg_ResetPlacement(int16_t keep);
// The palette while it exists (tests).
qenAttBomDlgC* AttBomDlg_Palette();
