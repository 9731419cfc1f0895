// What a file filter needs of the dialog that owns it: the dialog's settings file, the check
// boxes it places on the dialog's options page, and the open-file dialog. The Import/Export and
// Convert dialogs implement it; a filter made without a dialog has none.
#pragma once

#include <cstdint>
#include <string>

class FileSpec;

class FilterOptionHost {
public:
    virtual ~FilterOptionHost() = default;
    // The owning dialog's settings file (its GetIniFileName).
    virtual std::string SettingsFile() = 0;
    // Adds a check box to the options page, hidden, with the language text as its label and
    // the rectangle (left, top, right, bottom) in dialog units; false when it cannot be made.
    virtual bool AddCheckBox(int16_t id, uint32_t textId, int16_t left, int16_t top,
                             int16_t right, int16_t bottom) = 0;
    virtual void SetChecked(int16_t id, bool checked) = 0;
    virtual bool IsChecked(int16_t id) = 0;
    virtual void ShowControl(int16_t id, bool shown) = 0;
    virtual void EnableControl(int16_t id, bool enabled) = 0;
    // Runs the open-file dialog for the file-type id into the specification; false when the
    // user cancels.
    virtual bool ChooseOpenFile(FileSpec* spec, int16_t typeId) = 0;
};
