// The filters of the product line's own documents: qenTrevanFilterC writes native documents in
// the current or an older native format version ("v8" to "v4"), qenDSFilterC the documents of
// the solid-modeller line ("DS 2000 SP1" to "DS 98"). Both read through the open dispatcher and
// write through the save dispatcher; the chosen version is in force for the one export only.
#pragma once

#include "files/filters/file_filter.h"
#include "files/filters/flavour_option.h"

class qenTrevanFilterC : public qenFileFilterC {
public:
    static constexpr int32_t kListId = 101;
    // The format version of each list item ("v8" 9, "v7" 8, "v6" 7, "v5" 6, "v4" 5); any other
    // index: the version in force.
    static int16_t FormatVersionOf(uint32_t flavour, int16_t inForce);

    qenTrevanFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);
    int16_t Export(const FileSpec& spec) override;
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    FlavourOption flavour;
};

class qenDSFilterC : public qenFileFilterC {
public:
    static constexpr int32_t kListId = 5901;
    // "DS 2000 SP1" 4, "DS 2000" 3, "DS 99 SP1" 2, "DS 99" 1, "DS 98" 0; any other index: the
    // version in force.
    static int16_t FormatVersionOf(uint32_t flavour, int16_t inForce);

    qenDSFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);
    int16_t Export(const FileSpec& spec) override;
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    FlavourOption flavour;
};
