// The current-time rule, the automatic sun colour, the orientation frame and the city file of
// the sun light dialogs.
#include "renderdata/sun_location.h"

#include <cmath>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/win_folders.h"
#include "raytrace/li_sun.h"
#include "renderdata/sun_settings.h"

namespace {

// Supplies the sun dialogs with values worked out from the clock, a place or a pair of directions,
// and keeps the city file behind them. The clock pointer is the one piece of shared state; the
// rest depends on its arguments, the process time zone and the files on disk. City reads start
// from the path SUN_CitiesPath picks. Changes go to the path from SUN_CitiesForChange, which has
// to be asked for first because it seeds the user's copy. Names are cut, then checked, before they
// become section names.
SunCalendarClock gClock = nullptr;

double Dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Stops NaN and infinity from a damaged file or field before they reach the renderer or a dialog.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

constexpr int16_t kCitiesFolder = 2;  // Environ
constexpr int16_t kCitiesFile = 29;   // cities.ini

}  // namespace

void SUN_InstallCalendarClock(SunCalendarClock clock) { gClock = clock; }
std::time_t SUN_CalendarNow() { return gClock ? gClock() : std::time(nullptr); }

// The two hours may fall on different dates, so the raw difference can be a day off. Local 1 and
// universal 23 give -22, then 2; local 23 and universal 4 give 19, then -5. Both -12 and 13 pass
// unchanged.
int32_t SUN_ZoneOfHours(int32_t localHour, int32_t universalHour) {
    int32_t zone = localHour - universalHour;
    if (zone < -12)
        zone += 24;
    if (zone > 13)
        zone -= 24;
    return zone;
}

void SUN_SetNow(SunSettings& sun, bool end) {
    const std::time_t now = SUN_CalendarNow();
    std::tm local{}, universal{};
    // Returns before any field is written, so a failed conversion leaves the settings whole.
    if (!localtime_r(&now, &local) || !gmtime_r(&now, &universal))
        return;
    int32_t* fields[6] = {&sun.year, &sun.month, &sun.day, &sun.hour, &sun.minute, &sun.second};
    if (end) {
        int32_t* e[6] = {&sun.year_end, &sun.month_end, &sun.day_end, &sun.hour_end, &sun.minute_end,
                         &sun.second_end};
        // Redirects the six targets to the end fields; the assignments below then serve both
        // cases.
        for (int i = 0; i < 6; ++i)
            fields[i] = e[i];
    }
    *fields[0] = local.tm_year + 1900;
    *fields[1] = local.tm_mon + 1;
    *fields[2] = local.tm_mday;
    *fields[3] = local.tm_hour;
    *fields[4] = local.tm_min;
    *fields[5] = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
    // Taken from the local hour, so daylight saving is included: a UTC+1 place in summer time
    // gives 2. Start and end share this one zone.
    sun.time_zone = SUN_ZoneOfHours(local.tm_hour, universal.tm_hour);
}

uint8_t SUN_ColourByte(double v) {
    // Written as a negated test so that NaN, which fails every comparison, also lands here. In
    // range, 0.5 gives 127.5 and so 127.
    if (!(v >= 0))
        return 0;
    if (v > 1)
        return 255;
    return static_cast<uint8_t>(v * 255);
}

RGB8 SUN_AutomaticColour(double latitude, double longitude, int32_t year, int32_t month, int32_t day,
                         int32_t hour, int32_t minute, int32_t second, int32_t zone) {
    // Stays black when no time handle can be made.
    float colour[3] = {0, 0, 0};
    const rt::LiHandle when = rt::LiTimeDateCreate();
    if (when) {
        rt::LiTimeDateSetDate(when, year, month, day);
        rt::LiTimeDateSetTime(when, hour, minute, second, static_cast<float>(zone));
        float altitude = 0, azimuth = 0, intensity = 0;
        rt::LiSunPosition(static_cast<float>(Finite(latitude)), static_cast<float>(Finite(longitude)), when,
                          &altitude, &azimuth);
        rt::LiSunIntensity(altitude, when, 0, rt::kLiUnitsLux, &intensity, colour);
        rt::LiTimeDateDestroy(when);  // one handle per computation, released
    }
    return RGB8(SUN_ColourByte(colour[0]), SUN_ColourByte(colour[1]), SUN_ColourByte(colour[2]));
}

// With north (0, 1, 0) and up (0, 0, 1) the result is (1, 0, 0). A zero result then fails
// SUN_OrientationAccepted.
Pt3D SUN_EastFromUp(const Pt3D& north, const Pt3D& up) {
    return Dot(north, up) == 0.0 ? Cross(north, up) : Pt3D(0, 0, 0);
}

Pt3D SUN_UpFromEast(const Pt3D& north, const Pt3D& east) {
    return Dot(north, east) == 0.0 ? Cross(east, north) : Pt3D(0, 0, 1);
}

// Works on squared lengths, so a component large enough to overflow the square is refused along
// with infinity and NaN.
bool SUN_OrientationAccepted(const Pt3D& north, const Pt3D& east) {
    return Dot(north, east) == 0.0 && Dot(north, north) > 0 && Dot(east, east) > 0 &&
           std::isfinite(Dot(north, north)) && std::isfinite(Dot(east, east));
}

std::string SUN_UserCitiesPath() {
    const std::string root = FILE_GetUserRoot();
    if (root.empty())
        return std::string();
    return FILE_RootFolderPath(root, kCitiesFolder) + FILE_GetIniFileName(kCitiesFile);
}

std::string SUN_CitiesPath() {
    const std::string mine = SUN_UserCitiesPath();
    // An existing user file hides the shipped list entirely; the two are not merged.
    if (!mine.empty() && Win_FileExists(mine.c_str()))
        return mine;
    // The list the installation ships (the program tree's, else a data root's).
    std::string shipped;
    FILE_ResolvePath(shipped, kCitiesFolder, FILE_GetIniFileName(kCitiesFile), false, false);
    return shipped;
}

std::string SUN_CitiesForChange() {
    const std::string mine = SUN_UserCitiesPath();
    if (mine.empty())
        return std::string();
    if (!Win_FileExists(mine.c_str())) {
        // The folder must exist before the copy. As the user's file is missing here,
        // SUN_CitiesPath answers the shipped list. When that is missing too, the path is still
        // returned and the file starts out empty.
        FILE_EnsureFolder(FILE_RootFolderPath(FILE_GetUserRoot(), kCitiesFolder));
        const std::string shipped = SUN_CitiesPath();
        if (shipped != mine && Win_FileExists(shipped.c_str()) &&
            !Win_CopyFile(shipped.c_str(), mine.c_str(), true))
            return std::string();
    }
    return mine;
}

std::string SUN_CutCityName(const std::string& typed) {
    if (typed.size() <= kSunCityNameBytes)
        return typed;
    // Looks at the first byte to be dropped. If a two-byte UTF-8 character fills bytes 28 and 29,
    // byte 29 is a continuation, so the cut moves to 28 and the whole character goes.
    size_t cut = kSunCityNameBytes;
    // Back off continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(typed[cut]) & 0xC0) == 0x80)
        --cut;
    return typed.substr(0, cut);
}

bool SUN_CityNameAccepted(const std::string& name) {
    if (name.empty() || name[0] == ';')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '[' || c == ']')
            return false;
    return true;
}

std::vector<std::string> SUN_CityList(const std::string& path) {
    // Entry 0 is not a section of the file, so the first city is entry 1.
    std::vector<std::string> list{"Custom"};
    const IniFile ini(path, false);
    std::vector<std::string> names;
    ini.GetSectionNames(names);
    for (std::string& n : names)
        if (!n.empty())
            list.push_back(std::move(n));
    return list;
}

SunCity SUN_ReadCity(const std::string& path, const std::string& name) {
    const IniFile ini(path, false);
    SunCity city;
    city.latitude = Finite(ini.GetDFLOAT(name.c_str(), "Latitude", 0.0));
    city.longitude = Finite(ini.GetDFLOAT(name.c_str(), "Longitude", 0.0));
    city.time_zone = ini.GetINT32(name.c_str(), "TimeZone", 0);
    return city;
}

bool SUN_AddCity(const std::string& path, const std::string& name, const SunCity& city) {
    // Checked before the file is opened, so a refused city changes nothing. A name that is too
    // long is refused here, not cut.
    if (!SUN_CityNameAccepted(name) || name.size() > kSunCityNameBytes || !std::isfinite(city.latitude) ||
        !std::isfinite(city.longitude))
        return false;
    IniFile ini(path, true);
    ini.SetDFLOAT(name.c_str(), "Latitude", city.latitude);
    ini.SetDFLOAT(name.c_str(), "Longitude", city.longitude);
    ini.SetINT32(name.c_str(), "TimeZone", city.time_zone);
    ini.SortSections(true);
    return ini.WriteNow();
}

bool SUN_DeleteCity(const std::string& path, const std::string& name) {
    // Nothing to remove counts as success, and the file is not touched.
    if (name.empty())
        return true;
    IniFile ini(path, true);
    ini.DeleteSection(name.c_str());
    return ini.WriteNow();
}
