// What the sun light dialogs compute beside the model's sun settings: the current date, time
// and zone from the calendar clock, the automatic sun colour of a place and moment, the
// orientation frame of north and east, and the named places of cities.ini.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "math/pt3d.h"

class SunSettings;

// The calendar clock the current-time rule reads (seconds since 1970); tests install their
// own, null restores the system's.
using SunCalendarClock = std::time_t (*)();
void SUN_InstallCalendarClock(SunCalendarClock clock);
std::time_t SUN_CalendarNow();

// The zone of one instant from its local and universal hours: local - universal, +24 below
// -12, then -24 above 13.
int32_t SUN_ZoneOfHours(int32_t localHour, int32_t universalHour);
// The current-time rule: the clock read once, the local date and time into the start fields
// (or the end fields with end), the zone into time_zone.
void SUN_SetNow(SunSettings& sun, bool end);

// The automatic sun colour of a place and local moment (zone in whole hours): the renderer's
// sunlight colour at the sun's altitude; values that are not finite count as black.
RGB8 SUN_AutomaticColour(double latitude, double longitude, int32_t year, int32_t month, int32_t day,
                         int32_t hour, int32_t minute, int32_t second, int32_t zone);
// RGB8::Set's rule for one component: above 1 gives 255, below 0 (or not a number) 0, else v x 255
// cut toward zero.
uint8_t SUN_ColourByte(double v);

// The orientation frame: east from north and up (north x up, or zero when they are not
// exactly perpendicular), up from east and north (east x north, or (0, 0, 1)).
Pt3D SUN_EastFromUp(const Pt3D& north, const Pt3D& up);
Pt3D SUN_UpFromEast(const Pt3D& north, const Pt3D& east);
// Whether north and east may be stored: exactly perpendicular and neither of length 0.
bool SUN_OrientationAccepted(const Pt3D& north, const Pt3D& east);

// ---- cities.ini ----
constexpr size_t kSunCityNameBytes = 29;
struct SunCity {
    double latitude = 0.0;
    double longitude = 0.0;
    int32_t time_zone = 0;
};
// The cities.ini the dialogs read (settings file 29 of the Environ folder): the user's own in the
// user's settings folder when there is one, else the list the installation ships.
std::string SUN_CitiesPath();
// The user's own cities.ini, whether or not it exists yet; empty without a user folder.
std::string SUN_UserCitiesPath();
// The file that Add City and Delete City change: the user's own, first made as a copy of the
// shipped list; empty when it cannot be made. The installation is never written.
std::string SUN_CitiesForChange();
// A typed name cut to 29 bytes on a character boundary.
std::string SUN_CutCityName(const std::string& typed);
// Whether a name can be a section of the file: not empty, no '[', ']', line break or other
// control character, no leading ';'.
bool SUN_CityNameAccepted(const std::string& name);
// The list the user sees: "Custom" followed by the sections in file order (the file is only
// read).
std::vector<std::string> SUN_CityList(const std::string& path);
// A city's values (missing or not finite values read as 0).
SunCity SUN_ReadCity(const std::string& path, const std::string& name);
// Writes the city (replacing one of that name) and sorts the sections; false for a name that
// is refused and when the file could not be written.
bool SUN_AddCity(const std::string& path, const std::string& name, const SunCity& city);
// Removes the city; false when the file could not be written.
bool SUN_DeleteCity(const std::string& path, const std::string& name);
