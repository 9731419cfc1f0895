// The SAT filter: imports a SAT file into the document through the SAT reader (merged as one
// undo step) and exports the model or the selection as SAT text in the save version chosen in
// its version list ("FlavorExport").
#pragma once

#include "files/filters/file_filter.h"
#include "files/filters/flavour_option.h"

class qenSATFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 4;
    static constexpr int32_t kListId = 401;
    static constexpr uint32_t kItemCount = 15;

    // The save version of a list index ("1.5" to "16.0"; there is no 9.0); any other index: the
    // version of the document format in force.
    static void SaveVersionOf(uint32_t flavour, int16_t* major, int16_t* minor);

    qenSATFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);
    // The open-file question when no file is given (0 when cancelled), then the SAT reader in
    // the import frame; the reader's result (0 when nothing was read).
    int16_t Import(const FileSpec* spec) override;
    // Writes the selection (mergeOrSelection) or every displayable entity. Versions the SAT
    // writer cannot make (below 4.0) are refused with a message before any file is made; a
    // failed or empty write leaves no file (and an existing one as it was). 1 when written.
    int16_t Export(const FileSpec& spec) override;
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    FlavourOption flavour;
};
