// The IGES filter of the Import/Export and Convert dialogs: imports an IGES file (merged into
// the document in one undo step when asked) and exports the model or the selection, with the
// receiving or sending program, the solid form, trim curves, 2D curves and units as options.
#pragma once

#include <cstdint>
#include <string>

#include "files/filters/file_filter.h"

class qenIGSFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 6;
    static constexpr const char* kDescription = "*.IGS, *.IGES";

    // owner and page: the owning dialog and its options page (both may be null).
    qenIGSFilterC(FilterOwner* owner, FilterOptionsPage* page);

    // Imports the file (or, without one, the file the open-file question gives) in the import
    // frame. 0 when the question was cancelled or the read failed, else 1.
    int16_t Import(const FileSpec* spec) override;
    // Writes the model (or with the merge/selection flag the selection); IgesWrite's answer.
    int16_t Export(const FileSpec& spec) override;
    // The base rewrite, always forced: every written IGES file gets the chosen line end and
    // loses its empty lines.
    int16_t RewriteLineEnds(const std::string& path, const char* lineEnd, int16_t force) override;
    // Stores the direction and, with an owner, loads that direction's keys the first time; the
    // filter shows no option controls of its own yet (0).
    int16_t BuildOptionControls(int16_t forImport) override;
    // The keys of the current direction in the owner's settings file.
    void SaveSettings() override;
    void LoadSettings() override;
    // All nine keys from the dialogs' settings file, whatever the direction and owner.
    void LoadSettingsFrom();

    // The options (the constructor's values until settings are loaded).
    int32_t exportFlavour = 0;
    int16_t writeMsbo = 1;
    int16_t write2dCurves = 1;
    int16_t writeSilhouette = 0;
    int16_t trimmedAsNurbs = 0;
    int16_t units = 0;
    int32_t importFlavour = 0;
    int16_t autoHeal = 1;
    int32_t trimCurveOption = -1;

private:
    bool loaded_[2] = {false, false};  // export, import
    void Load(const std::string& file, bool import, bool exportKeys);
};
