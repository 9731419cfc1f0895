// The Parasolid filter of the Import/Export and Convert dialogs ("*.X_T, *.X_B", "Solid Edge",
// "SolidWorks", "Unigraphics"). Parasolid transmit files are exchanged through an outside
// converter that this system does not have, so the filter offers no options and its import and
// export say so once and do nothing. It keeps the format's identity (type 42 for text, 49 for
// binary) and the two settings an earlier version stored, which it writes back unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/filters/file_filter.h"

// The word to the user that Parasolid files cannot be read or written here, and its title.
inline constexpr uint32_t kParasolidUnavailableText = 5796;
inline constexpr uint32_t kParasolidUnavailableTitle = 5797;

class qenPARAFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTextTypeId = 42, kBinaryTypeId = 49;

    qenPARAFilterC(FilterOwner* owner, int32_t unused, FilterOptionsPage* page,
                   const char* description);

    // 42, or 49 when the stored form is binary.
    int16_t GetTypeId() const override;
    // Say that Parasolid files cannot be read (written) here, before any file is asked for,
    // and answer 0: no undo step, no window, no file.
    int16_t Import(const FileSpec* spec) override;
    int16_t Export(const FileSpec& spec) override;
    int16_t CheckTransfer(int16_t forImport) override;
    // No option controls: the dialog shows its note (0). The export direction loads the two
    // settings once.
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override { return Owner() || Page() ? 1 : 0; }
    // Export direction: "FlavorExport" and "ExportFormat" written back as they were read.
    void SaveSettings() override;
    void LoadSettings() override;

    // The stored values as read (none when the key was missing).
    const std::optional<std::string>& StoredFlavour() const { return flavour_; }
    const std::optional<std::string>& StoredFormat() const { return format_; }

private:
    bool loaded_ = false;
    std::optional<std::string> flavour_, format_;
};
