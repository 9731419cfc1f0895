// The "Enter Password" dialog: the password of a protected drawing, typed into a masked field,
// and the question of the drawing readers that the program answers with it.
#pragma once

#include <cstdint>

#include "files/drawing/host_services.h"
#include "toolkit/qen_dialog.h"

class qenPasswordDlgC : public qenDialog {
public:
    enum : int32_t { kDialogId = 111, kPasswordField = 112, kPrompt = 113 };

    // Without an owner, or with the owner's window as its parent.
    explicit qenPasswordDlgC(qenUserObj* owner = nullptr);
    ~qenPasswordDlgC() override;

    // OK copies what was typed (at most 1023 characters) into the password and ends with 1;
    // Cancel ends with 0, and so does closing the window.
    void HandleItem(int32_t id, qenEvent* event) override;
    // What was typed, after OK; empty before.
    const drawing::SecretString& Password() const { return password_; }

private:
    drawing::SecretString password_;
};

// The question of the drawing readers: the dialog above, run modally without an owner.
drawing::PasswordAsker& Dialogs_PasswordAsker();
