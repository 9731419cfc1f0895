// The renderer's sun: a time and date, the solar position of a place and time, the clear-sky
// intensity and colour of the sun under a sky model, and the direction of a "sun" light.
//
// The position is the NOAA solar calculation: from the Julian day of the local time less the
// time zone (hours east of UTC), the sun's declination and the equation of time give the hour
// angle at the longitude (degrees east positive) and so the altitude above the horizon and the
// azimuth from north through east, at the latitude (degrees north positive); no refraction.
// The intensity is the extraterrestrial illuminance 128000 lux (1 + 0.033 cos(2 pi day / 365))
// through the atmosphere along the Kasten-Young air mass m = 1 / (cos z + 0.50572 (96.07995 -
// z)^-1.6364) (z the zenith angle in degrees, m scaled by the pressure / 1013.25 mbar): the
// transmittance exp(-m (tR + tA)) at 550 nm with the Rayleigh depth tR = 0.008735 L^-4.08 and
// the aerosol depth tA = aod (L / 0.55)^-alpha (L in micrometres), times 1 - 0.75 c^3.4 for a
// cloudiness c. The colour is that transmittance at 610, 550 and 465 nm, scaled to a largest
// component of 1.
#pragma once

#include "raytrace/li_types.h"

namespace rt {

LiHandle LiTimeDateCreate();
// The calendar date (month 1 to 12, a day of that month); kLiBadArgument otherwise.
LiStatus LiTimeDateSetDate(LiHandle timeDate, int32_t year, int32_t month, int32_t day);
// The local time of day and its zone in hours east of UTC (-14 to 14); kLiBadArgument otherwise.
LiStatus LiTimeDateSetTime(LiHandle timeDate, int32_t hour, int32_t minute, int32_t second, float timeZone);
LiStatus LiTimeDateDestroy(LiHandle timeDate);

// The sun's altitude and azimuth in degrees at a place (latitude -90 to 90) and time.
LiStatus LiSunPosition(float latitude, float longitude, LiHandle timeDate, float* altitude, float* azimuth);

// Sky models: arguments 1 cloudiness (0 to 1, default 0), 2 aerosol optical depth at 550 nm
// (0 to 5, default 0.1), 3 the Angstrom exponent alpha (0 to 4, default 1.3), 4 the pressure
// in mbar (300 to 1100, default 1013.25).
constexpr int32_t kLiSkyCloudiness = 1;
constexpr int32_t kLiSkyAerosolDepth = 2;
constexpr int32_t kLiSkyAlpha = 3;
constexpr int32_t kLiSkyPressure = 4;
LiHandle LiSkyTypeCreate();
LiStatus LiSkyTypeSetArg(LiHandle sky, int32_t argument, float value);
LiStatus LiSkyTypeDestroy(LiHandle sky);

// The sun's intensity and colour at an altitude (degrees) on a date under a sky (0: the
// defaults above). Units 6 answer lux; other units the irradiance in W/m2 (lux / 110). An
// altitude of 0 or below gives intensity 0 and a black colour.
constexpr int32_t kLiUnitsLux = 6;
LiStatus LiSunIntensity(float altitude, LiHandle timeDate, LiHandle sky, int32_t units, float* intensity,
                        float colour[3]);

}  // namespace rt
