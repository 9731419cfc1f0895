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

class qenDraftAsstPrefsGroup : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Drafting Assistant";
    static constexpr int kMaxAngles = 10;
    qenDraftAsstPrefsGroup();

    int16_t GetHitRadius() const { return hitRadius_; }
    void SetHitRadius(int16_t pixels) { hitRadius_ = pixels; }
    double GetPercentPoint() const { return percentPoint_; }
    void SetPercentPoint(double percent) { percentPoint_ = percent; }
    // Lists of at most 10 angles in degrees; longer lists are cut.
    const std::vector<double>& GetAlignAngles() const { return alignAngles_; }
    const std::vector<double>& GetCreationAngles() const { return creationAngles_; }
    void SetAlignAngles(const std::vector<double>& angles);
    void SetCreationAngles(const std::vector<double>& angles);

    void ResetToDefaults() override;
    // Reads the group from a file, the current values as defaults.
    void ReadFrom(const IniFile& file) override;
    // Writes the group: the radius and percentage when they differ from the file's, the lists
    // as numbered keys, deleting the keys beyond each list.
    void WriteTo(IniFile& file) const;

private:
    int16_t hitRadius_ = 12;
    double percentPoint_ = 0.0;
    std::vector<double> alignAngles_;
    std::vector<double> creationAngles_;
};

// The group of the store; null when no store exists.
qenDraftAsstPrefsGroup* PREFS_GetDraftAsstGroup();
