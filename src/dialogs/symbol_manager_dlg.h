// The Symbol Manager: the document's symbol definitions listed by name with their number of
// placed instances; choosing one makes it the current symbol, Rename renames it, and the other
// buttons ask for a new symbol, the editing of the chosen one or its deletion, which the symbol
// tools then carry out.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/qen_dialog.h"

class qenSymManagerDlgC : public qenDialog {
public:
    static constexpr int32_t kDialogId = 100;
    static constexpr int32_t kList = 101;
    // The buttons end the dialog with the symbol tools' command codes.
    static constexpr int32_t kNewButton = 20;
    static constexpr int32_t kEditButton = 21;
    static constexpr int32_t kDeleteButton = 22;
    // Renames the chosen symbol (its instances keep the new name too); the dialog stays open.
    static constexpr int32_t kRenameButton = 23;
    static constexpr int32_t kCloseButton = kIdCancel;

    qenSymManagerDlgC();
    ~qenSymManagerDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // The list's rows: "name  (count)" for each definition, in document order.
    static std::string RowText(int16_t index);

private:
    void Fill();
    void Rename();
    void EnableButtons();
};

// Runs the manager modally; answers 20, 21 or 22 for the command chosen, 0 for Close.
int16_t SymbolManager_Run();
