// The drafting-assistant preferences ("Drafting Assistant"): the hit radius in pixels
// ("HitRadius"), the spacing of percent points along curves ("PercentPoint", in percent of a
// curve's length, 0 none) and the two angle lists of alignment lines, each stored as numbered
// keys ("AlignAngle00", "AlignAngle01", ... and "CreationAngle00", ...) ended by the first
// missing or empty key, at most 10. The group owns the assistant's settings block: the
// assistant, the picking and the tools read it, and the Preferences page writes into it.
#pragma once

#include <cstdint>

#include "prefs/prefs_store.h"

class IniFile;

// The assistant's settings as it uses them.
struct DraftAsstSettings {
    static constexpr int kMaxAngles = 10;
    uint8_t aperture = 12;         // hit radius in pixels
    double percentFraction = 0.0;  // percent point as a fraction of a curve's length
    int16_t alignCount = 2;
    int16_t creationCount = 2;
    double creationAngles[kMaxAngles] = {45.0, -45.0};
    double alignAngles[kMaxAngles] = {0.0, 90.0};

    // Sets a list to the first kMaxAngles of the angles given.
    void SetAlignAngles(const double* angles, int count);
    void SetCreationAngles(const double* angles, int count);
};

class qenDraftAsstPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Drafting Assistant";
    static constexpr uint16_t kId = 12;
    static constexpr int kMaxAngles = DraftAsstSettings::kMaxAngles;
    qenDraftAsstPrefsGroup();

    // The live settings.
    DraftAsstSettings& Settings() { return settings_; }
    const DraftAsstSettings& Settings() const { return settings_; }

    void Load() override;

protected:
    // Writes the hit radius, the percent point and each list that changed (a list whole).
    int SaveOther(IniFile& own) override;

private:
    DraftAsstSettings settings_;
    uint8_t savedAperture_ = 12;
    double savedFraction_ = 0.0;
    DraftAsstSettings savedBlock_;
};

// The group of the store; null when no store exists.
qenDraftAsstPrefsGroup* PREFS_GetDraftAsstGroup();
// The settings of the store's group; without a store, a block of the built-in values.
DraftAsstSettings& PREFS_DraftAsstSettings();
