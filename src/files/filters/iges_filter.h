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
    // The option controls: the flavour list, the first check box (MSBO, silhouettes or, for an
    // import, healing), the trimmed-surfaces box, the two 2D-curve buttons, the units list and
    // the trim-curve list.
    static constexpr int32_t kFlavourList = 601, kFirstCheck = 602, kNurbsCheck = 604,
                             kFirst2dButton = 605, kSecond2dButton = 606, kUnitsList = 607,
                             kTrimCurveList = 608;
    static constexpr int32_t kListChangeReason = 3584, kCheckReason = 1536, kRadioReason = 1792;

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
    // With an owner: the direction's controls are made the first time (and its keys loaded),
    // then shown with the options; 1. Without an owner the direction is only stored (0).
    int16_t BuildOptionControls(int16_t forImport) override;
    // Hides the controls of the direction; 1 with an owner, else 0.
    int16_t HideOptionControls() override;
    // OK reads the controls back into the options; in the export direction the flavour list,
    // the check boxes and the 2D-curve buttons act at once.
    void OnOptionEvent(int32_t id, int32_t reason) override;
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
    int16_t trimmedAsNurbs = 1;
    int16_t units = 0;
    int32_t importFlavour = 0;
    int16_t autoHeal = 1;
    int32_t trimCurveOption = -1;

private:
    void Load(const std::string& file, bool import, bool exportKeys);
    void MakeControls(bool import);
    // The export page for the flavour: the first check box's caption, meaning and visibility,
    // the trimmed-surfaces box, the 2D-curve rule and the 2D-curve group.
    void ShowExportFlavour(int32_t flavour);

    // The controls of each direction (0: not made).
    struct Controls {
        FilterOptionsPage::Control flavourGroup = 0, flavourList = 0, firstCheck = 0,
                                   nurbsCheck = 0, curvesGroup = 0, firstButton = 0,
                                   secondButton = 0, unitsGroup = 0, unitsList = 0,
                                   trimGroup = 0, trimList = 0;
        bool made = false;
    };
    Controls import_, export_;
};
