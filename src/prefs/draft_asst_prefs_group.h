// The drafting-assistant preferences ("Drafting Assistant"): the pick distance in pixels
// ("HitRadius"), the spacing of percent points along curves in percent of their length
// ("PercentPoint", 0 none) and the two angle lists of alignment lines, each stored as numbered
// keys ("AlignAngle00", "AlignAngle01", ... and "CreationAngle00", ...) ended by the first
// missing key, at most 10.
#pragma once

#include <cstdint>
#include <vector>

#include "prefs/prefs_store.h"

class IniFile;

class qenDraftAsstPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Drafting Assistant";
    static constexpr uint16_t kId = 12;
    static constexpr int kMaxAngles = 10;
    qenDraftAsstPrefsGroup();

    int16_t GetHitRadius() const { return Number(hitRadius_); }
    void SetHitRadius(int16_t pixels) { SetNumber(hitRadius_, pixels); }
    double GetPercentPoint() const { return Real(percentPoint_); }
    void SetPercentPoint(double percent) { SetReal(percentPoint_, percent); }
    // Lists of at most 10 angles in degrees; longer lists are cut.
    const std::vector<double>& GetAlignAngles() const { return alignAngles_.current; }
    const std::vector<double>& GetCreationAngles() const { return creationAngles_.current; }
    void SetAlignAngles(const std::vector<double>& angles);
    void SetCreationAngles(const std::vector<double>& angles);

protected:
    // The lists: the factory file's over the built-in ones, the user's over those; written as
    // numbered keys (the keys beyond each list deleted) when they changed.
    void LoadOther(const IniFile& own, const IniFile& factory) override;
    int SaveOther(IniFile& own) override;

private:
    size_t hitRadius_, percentPoint_;
    PrefValue<std::vector<double>> alignAngles_;
    PrefValue<std::vector<double>> creationAngles_;
};

// The group of the store; null when no store exists.
qenDraftAsstPrefsGroup* PREFS_GetDraftAsstGroup();
