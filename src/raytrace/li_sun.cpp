// Time and date, the solar position, the clear-sky sun and sky models (li_sun.h gives the
// formulas).
#include "raytrace/li_sun.h"

#include "raytrace/li_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt {
using namespace detail;

namespace {

// Computes where the sun stands, how bright it is and what colour it has, from a date and time and
// a sky description kept behind handles. A caller creates and sets the objects, asks LiSunPosition
// for an altitude and passes it to LiSunIntensity. Both object types are filed under Kind::Sun, so
// the kind in a handle can't tell them apart and a dynamic cast settles it. SunDirection stands
// apart: it reads its angles from a shader's arguments and touches no handle.
constexpr double kPi = 3.14159265358979323846;
double Rad(double d) { return d * kPi / 180.0; }
double Deg(double r) { return r * 180.0 / kPi; }

// The defaults form a complete moment, noon UTC on 1 January 2000 (Julian day 2451545.0), so a
// handle is usable before either setter is called.
struct TimeDateObject : Object {
    int32_t year = 2000, month = 1, day = 1;
    int32_t hour = 12, minute = 0, second = 0;
    double zone = 0;
};

struct SkyObject : Object {
    double cloudiness = 0, aod = 0.1, alpha = 1.3, pressure = 1013.25;
};

bool Leap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysIn(int32_t y, int32_t m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

// The Julian day of the moment (UTC).
double JulianDay(const TimeDateObject& t) {
    int64_t y = t.year, m = t.month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. 1 January 2000 becomes month 13 of 1999.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int64_t a = y / 100, b = 2 - a + a / 4;
    // May fall below 0 or pass 24; divided by 24 it moves the day by itself. 01:00 in zone +2
    // gives -1, which is 23:00 UTC the day before.
    const double hours = t.hour + t.minute / 60.0 + t.second / 3600.0 - t.zone;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + t.day + b - 1524.5 + hours / 24.0;
}

int DayOfYear(const TimeDateObject& t) {
    int d = t.day;
    for (int m = 1; m < t.month; ++m)
        d += DaysIn(t.year, m);
    return d;
}

}  // namespace

LiHandle LiTimeDateCreate() { return Sys().handles.Add(Kind::Sun, std::make_shared<TimeDateObject>()); }

LiStatus LiTimeDateSetDate(LiHandle timeDate, int32_t year, int32_t month, int32_t day) {
    auto t = std::dynamic_pointer_cast<TimeDateObject>(Sys().handles.Find(timeDate, Kind::Sun));
    if (!t)
        return kLiBadHandle;
    // The month is tested before DaysIn uses it as an index. Nothing is stored until all three
    // pass, so a refused date leaves the old one whole.
    if (year < -4000 || year > 10000 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return kLiBadArgument;
    t->year = year, t->month = month, t->day = day;
    return kLiOk;
}

LiStatus LiTimeDateSetTime(LiHandle timeDate, int32_t hour, int32_t minute, int32_t second, float timeZone) {
    auto t = std::dynamic_pointer_cast<TimeDateObject>(Sys().handles.Find(timeDate, Kind::Sun));
    if (!t)
        return kLiBadHandle;
    // Second 60 is let through, as in a leap second. The zone test is a negated range so that NaN,
    // which fails both comparisons, is refused too.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 ||
        !(timeZone >= -14 && timeZone <= 14))
        return kLiBadArgument;
    t->hour = hour, t->minute = minute, t->second = second, t->zone = timeZone;
    return kLiOk;
}

LiStatus LiTimeDateDestroy(LiHandle timeDate) {
    // Remove compares only the kind, so without this cast a sky handle would be destroyed here.
    if (!std::dynamic_pointer_cast<TimeDateObject>(Sys().handles.Find(timeDate, Kind::Sun)))
        return kLiBadHandle;
    Sys().handles.Remove(timeDate, Kind::Sun);
    return kLiOk;
}

LiStatus LiSunPosition(float latitude, float longitude, LiHandle timeDate, float* altitude, float* azimuth) {
    auto t = std::dynamic_pointer_cast<TimeDateObject>(Sys().handles.Find(timeDate, Kind::Sun));
    if (!t)
        return kLiBadHandle;
    if (!altitude || !azimuth || !(latitude >= -90 && latitude <= 90) || !std::isfinite(longitude))
        return kLiBadArgument;
    const double jc = (JulianDay(*t) - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + jc * (36000.76983 + jc * 0.0003032), 360.0);
    const double m = 357.52911 + jc * (35999.05029 - 0.0001537 * jc);
    const double e = 0.016708634 - jc * (0.000042037 + 0.0000001267 * jc);
    const double centre = std::sin(Rad(m)) * (1.914602 - jc * (0.004817 + 0.000014 * jc)) +
                          std::sin(Rad(2 * m)) * (0.019993 - 0.000101 * jc) + std::sin(Rad(3 * m)) * 0.000289;
    const double omega = 125.04 - 1934.136 * jc;
    const double apparent = l0 + centre - 0.00569 - 0.00478 * std::sin(Rad(omega));
    const double meanObliquity = 23 + (26 + (21.448 - jc * (46.815 + jc * (0.00059 - jc * 0.001813))) / 60) / 60;
    const double obliquity = meanObliquity + 0.00256 * std::cos(Rad(omega));
    const double declination = std::asin(std::sin(Rad(obliquity)) * std::sin(Rad(apparent)));
    const double y = std::pow(std::tan(Rad(obliquity / 2)), 2);
    const double eqTime = 4 * Deg(y * std::sin(2 * Rad(l0)) - 2 * e * std::sin(Rad(m)) +
                                  4 * e * y * std::sin(Rad(m)) * std::cos(2 * Rad(l0)) -
                                  0.5 * y * y * std::sin(4 * Rad(l0)) - 1.25 * e * e * std::sin(2 * Rad(m)));
    const double minutes = t->hour * 60.0 + t->minute + t->second / 60.0;
    // True solar time in minutes, 4 to a degree of longitude. Leaving out the equation of time,
    // 12:00 in zone 0 at 15 degrees east is 720 + 60 = 780, an hour angle of 15. fmod keeps the
    // sign, so a negative remainder is then moved up by a day.
    double solar = std::fmod(minutes + eqTime + 4 * longitude - 60 * t->zone, 1440.0);
    if (solar < 0)
        solar += 1440.0;
    const double hourAngle = solar / 4 < 0 ? solar / 4 + 180 : solar / 4 - 180;
    const double lat = Rad(latitude);
    const double cosZenith = std::clamp(std::sin(lat) * std::sin(declination) +
                                            std::cos(lat) * std::cos(declination) * std::cos(Rad(hourAngle)),
                                        -1.0, 1.0);
    const double zenith = std::acos(cosZenith);
    double az = 0;
    const double denominator = std::cos(lat) * std::sin(zenith);
    // At a pole, or with the sun straight overhead or underfoot, the azimuth has no meaning and
    // the division would break down, so it stays 0.
    if (std::fabs(denominator) > 1e-12) {
        const double c = std::clamp((std::sin(lat) * cosZenith - std::sin(declination)) / denominator, -1.0, 1.0);
        // acos answers only 0 to 180, so the sign of the hour angle picks the half of the sky.
        // With 60 from acos, the afternoon gives 240 and the morning 480, wrapped to 120.
        az = hourAngle > 0 ? std::fmod(Deg(std::acos(c)) + 180, 360.0) : std::fmod(540 - Deg(std::acos(c)), 360.0);
    }
    *altitude = static_cast<float>(90 - Deg(zenith));
    *azimuth = static_cast<float>(az);
    return kLiOk;
}

LiHandle LiSkyTypeCreate() { return Sys().handles.Add(Kind::Sun, std::make_shared<SkyObject>()); }

LiStatus LiSkyTypeSetArg(LiHandle sky, int32_t argument, float value) {
    auto s = std::dynamic_pointer_cast<SkyObject>(Sys().handles.Find(sky, Kind::Sun));
    if (!s)
        return kLiBadHandle;
    const auto within = [&](double lo, double hi) { return value >= lo && value <= hi; };
    switch (argument) {
    case kLiSkyCloudiness: if (!within(0, 1)) return kLiBadArgument; s->cloudiness = value; return kLiOk;
    case kLiSkyAerosolDepth: if (!within(0, 5)) return kLiBadArgument; s->aod = value; return kLiOk;
    case kLiSkyAlpha: if (!within(0, 4)) return kLiBadArgument; s->alpha = value; return kLiOk;
    case kLiSkyPressure: if (!within(300, 1100)) return kLiBadArgument; s->pressure = value; return kLiOk;
    default: return kLiNotFound;
    }
}

LiStatus LiSkyTypeDestroy(LiHandle sky) {
    if (!std::dynamic_pointer_cast<SkyObject>(Sys().handles.Find(sky, Kind::Sun)))
        return kLiBadHandle;
    Sys().handles.Remove(sky, Kind::Sun);
    return kLiOk;
}

LiStatus LiSunIntensity(float altitude, LiHandle timeDate, LiHandle sky, int32_t units, float* intensity,
                        float colour[3]) {
    auto t = std::dynamic_pointer_cast<TimeDateObject>(Sys().handles.Find(timeDate, Kind::Sun));
    if (!t)
        return kLiBadHandle;
    // Sky handle 0 keeps this default object. Any other handle must resolve to a sky; a stale one
    // is an error and doesn't fall back to the defaults.
    std::shared_ptr<SkyObject> s = std::make_shared<SkyObject>();
    if (sky) {
        s = std::dynamic_pointer_cast<SkyObject>(Sys().handles.Find(sky, Kind::Sun));
        if (!s)
            return kLiBadHandle;
    }
    if (!intensity || !colour || !std::isfinite(altitude))
        return kLiBadArgument;
    if (altitude <= 0) {
        *intensity = 0;
        colour[0] = colour[1] = colour[2] = 0;
        return kLiOk;
    }
    // Altitudes above 90 count as 90. With the zenith angle between 0 and 90, the base of the
    // power below stays above 6 and its result real. At standard pressure the mass runs from about
    // 1 overhead to about 38 near the horizon.
    const double zenith = 90.0 - std::min(altitude, 90.0f);
    const double mass = s->pressure / 1013.25 /
                        (std::cos(Rad(zenith)) + 0.50572 * std::pow(96.07995 - zenith, -1.6364));
    const auto transmittance = [&](double lambda) {
        const double rayleigh = 0.008735 * std::pow(lambda, -4.08);
        const double aerosol = s->aod * std::pow(lambda / 0.55, -s->alpha);
        return std::exp(-mass * (rayleigh + aerosol));
    };
    const double outside = 128000.0 * (1 + 0.033 * std::cos(2 * kPi * DayOfYear(*t) / 365.0));
    // Full cloud leaves a quarter of the light. Cloudiness enters here only, so it dims the sun
    // without changing its colour.
    const double lux = outside * transmittance(0.55) * (1 - 0.75 * std::pow(s->cloudiness, 3.4));
    *intensity = static_cast<float>(units == kLiUnitsLux ? lux : lux / 110.0);
    const double rgb[3] = {transmittance(0.61), transmittance(0.55), transmittance(0.465)};
    const double top = std::max({rgb[0], rgb[1], rgb[2]});
    for (int k = 0; k < 3; ++k)
        colour[k] = static_cast<float>(top > 0 ? rgb[k] / top : 0);
    return kLiOk;
}

namespace detail {

// Turns a shader's altitude and azimuth arguments, in degrees, into a direction towards the sun in
// the frame of its up and north arguments. When it answers false toSun is not written, so the
// caller must test the result.
bool SunDirection(const ShaderObject& sun, double toSun[3]) {
    const auto triple = [&](const char* name, std::array<double, 3> fallback) {
        if (const ArgumentValue* a = ShaderArg(sun, name))
            return std::array<double, 3>{a->value.v[0], a->value.v[1], a->value.v[2]};
        return fallback;
    };
    const auto real = [&](const char* name, double fallback) {
        const ArgumentValue* a = ShaderArg(sun, name);
        return a ? a->value.f : fallback;
    };
    const double altitude = Rad(real("altitude", 45)), azimuth = Rad(real("azimuth", 180));
    if (!(altitude > 0))
        return false;  // below the horizon the sun gives no light
    auto up = triple("up", {0, 0, 1});
    auto north = triple("north", {0, 1, 0});
    const auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const auto unit = [&](std::array<double, 3>& v) {
        const double l = std::sqrt(dot(v, v));
        if (l > 0)
            for (double& c : v)
                c /= l;
        return l > 0;
    };
    if (!unit(up))
        up = {0, 0, 1};
    // Takes out of north the part that lies along up, so that azimuth turns in the horizontal
    // plane. With up (0, 0, 1), a north of (0, 1, 1) becomes (0, 1, 0).
    const double along = dot(north, up);
    for (int k = 0; k < 3; ++k)
        north[k] -= along * up[k];
    if (!unit(north))
        north = std::fabs(up[1]) < 0.9 ? std::array<double, 3>{0, 1, 0} : std::array<double, 3>{1, 0, 0};
    const std::array<double, 3> east = {north[1] * up[2] - north[2] * up[1], north[2] * up[0] - north[0] * up[2],
                                        north[0] * up[1] - north[1] * up[0]};
    for (int k = 0; k < 3; ++k)
        toSun[k] = std::cos(altitude) * (std::cos(azimuth) * north[k] + std::sin(azimuth) * east[k]) +
                   std::sin(altitude) * up[k];
    return true;
}

}  // namespace detail
}  // namespace rt
