// The sun settings of the model: the site on the earth, the date and time and an optional time
// line for animations, how the sun's colour and intensity are found, and the directions the
// views' sun glyph is turned by. Stored in documents; the render makes a "sun" light of them.
#pragma once

#include <cstdint>
#include <string>

#include "base/ds_line_font.h"
#include "math/pt3d.h"

class DocumentStream;
class qenShaderLight;

struct SunDateTime {
    int32_t year, month, day, hour, minute, second;
};

class SunSettings {
public:
    SunSettings();

    int16_t is_on = 0;          // the sun takes part in rendering (Render menu item 13)
    int32_t city = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    int16_t draw_compass = 1;   // the views draw the sun glyph while the sun is on
    Pt3D north{0, 1, 0};
    Pt3D up{0, 0, 1};
    int32_t year = 0, month = 1, day = 1, hour = 12, minute = 0, second = 0;
    int32_t time_zone = 0;      // hours
    uint8_t use_scene_lights = 1;
    SunDateTime saved_start{2000, 1, 1, 0, 0, 0};
    uint8_t use_time_line = 0;
    int32_t year_end = 2000, month_end = 1, day_end = 1, hour_end = 0, minute_end = 0, second_end = 0;
    int32_t time_step = 0;      // seconds between two frames of the time line
    uint8_t automatic_sun_color = 1;
    RGB8 custom_sun_color{255, 255, 255};
    uint8_t by_color = 1;
    int16_t temperature = 1700;
    std::string str_preset;
    uint8_t automatic_intensity = 1;
    double intensity = 100.0;
    int16_t intensity_units = 5;
    uint8_t use_sky_type = 0;
    double cloudiness = 0.0;
    double pressure = 1013.0;
    double alpha = 1.14;
    double aod = 0.0;

    void SetCustomColor(const RGB8& colour) { custom_sun_color = colour; }
    RGB8 GetCustomColor() const { return custom_sun_color; }
    // The compass: stored as given, not normalised.
    void SetNorth(const Pt3D& v) { north = v; }
    void SetUp(const Pt3D& v) { up = v; }

    // The document record (version 3). Reading answers the version read when it is below 3,
    // else 0; fields the version lacks keep their values; the Render menu's sun item shows
    // is_on. A damaged record answers 100 and leaves the settings as they were.
    void Write(DocumentStream* s, uint8_t type) const;
    int16_t Read(DocumentStream* s, uint8_t type);

    // A "sun" light of the settings into *out (the caller owns it; null when none was made).
    void MakeSunLight(qenShaderLight** out) const;

    // The time line: the start saved and the step computed for n frames (n below 1 counts as
    // 1); the start moved on by one step; the saved start put back.
    void SaveStart();
    void RestoreStart();
    void PrepareTimeLine(int32_t frames);
    void AdvanceTime();
};

// The settings' date and time as seconds of a calendar without time zones or daylight saving,
// and back (the calendar is normalised: 31 March plus a day is 1 April).
int64_t SUN_Seconds(const SunDateTime& t);
SunDateTime SUN_FromSeconds(int64_t seconds);

// The model's settings: with create 0 only when they exist (null otherwise), with 1 made on
// demand with the defaults above.
SunSettings* RENU_GetModelSunSettings(int16_t create);
// Forgets the settings (a new model, tests).
void RENU_ResetModelSunSettings();
