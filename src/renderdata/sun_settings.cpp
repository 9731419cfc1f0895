// The sun settings: the document record, the "sun" light they make, and the time line of
// animated renders over a calendar of our own (no process time zone, no daylight saving).
#include "renderdata/sun_settings.h"
#include "document/document.h"
#include "renderdata/render_props_records.h"
#include "renderdata/render_utils.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "base/istring.h"
#include "document/stream/document_stream.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_sun.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/shader_classes.h"

using namespace rt;

namespace {

// Keeps the sun settings, stores them in documents and turns them into a light for the renderer.
// Write and Read share one field order, with later versions adding fields at the end. The time
// line converts dates to seconds and back through the day-count helpers: PrepareTimeLine saves the
// start and sets the step, AdvanceTime moves the start, and RestoreStart puts it back.
// MakeSunLight reads the current start fields, so each advance changes the next light made. The
// model's settings live either with the document or in a global here.
constexpr int16_t kRecordVersion = 3;
constexpr int16_t kSunMenuItem = 13;

std::unique_ptr<SunSettings> gModelSun;

// Rounds toward minus infinity, where plain division rounds toward zero: -1 by 12 gives -1, not 0.
// Dates before 1970 and months below 1 depend on this.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to a proleptic Gregorian date; the month may lie outside 1 to 12.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Carries extra months into the year: month 14 of 2023 becomes month 2 of 2024, and month 0
    // becomes December of the year before.
    y += FloorDiv(m - 1, 12);
    m = m - 12 * FloorDiv(m - 1, 12);
    // Counts years from March, which puts a leap day at the end of its year and keeps it out of
    // the month lengths.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Days since 1 March: 0 for 1 March, 31 for 1 April, 306 for 1 January.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year cycle has 146097 days. For 1970-01-01 the era is 4 and the day in it 135080,
    // which sum to 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, by the same March-based years. Day 0 gives era 4, year 369 of it,
// day 306 and month index 10, which is 1 January; the year then goes up by one to 1970.
void CivilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the right year even on
    // the last day of a cycle.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp + (mp < 10 ? 3 : -9);
    *y = yoe + era * 400 + (*m <= 2);
}

SunDateTime Start(const SunSettings& s) { return {s.year, s.month, s.day, s.hour, s.minute, s.second}; }
SunDateTime End(const SunSettings& s) {
    return {s.year_end, s.month_end, s.day_end, s.hour_end, s.minute_end, s.second_end};
}
void SetStart(SunSettings& s, const SunDateTime& t) {
    s.year = t.year;
    s.month = t.month;
    s.day = t.day;
    s.hour = t.hour;
    s.minute = t.minute;
    s.second = t.second;
}

// These six values and their order are part of the record; ReadTime must match.
void WriteTime(DocumentStream* s, uint8_t type, const SunDateTime& t) {
    for (int32_t v : {t.year, t.month, t.day, t.hour, t.minute, t.second})
        STRM_WriteLong(s, type, v);
}
SunDateTime ReadTime(DocumentStream* s, uint8_t type) {
    SunDateTime t;
    for (int32_t* v : {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second})
        *v = STRM_ReadLong(s, type);
    return t;
}

}  // namespace

// Fields beyond their range simply carry over: hour 25 counts as 1 o'clock the next day. The hour
// and minute are widened before multiplying so the products can't overflow 32 bits.
int64_t SUN_Seconds(const SunDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + int64_t(t.hour) * 3600 + int64_t(t.minute) * 60 + t.second;
}

SunDateTime SUN_FromSeconds(int64_t seconds) {
    // Floor division keeps the rest between 0 and 86399 for negative times too: -1 gives day -1
    // and rest 86399, which is 1969-12-31 23:59:59.
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t rest = seconds - days * 86400;
    int64_t y, m, d;
    CivilFromDays(days, &y, &m, &d);
    return {static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d), static_cast<int32_t>(rest / 3600),
            static_cast<int32_t>(rest % 3600 / 60), static_cast<int32_t>(rest % 60)};
}

SunSettings::SunSettings() {
    IStringRef preset(5616);
    str_preset = preset.Text();
}

// A field added, dropped or moved here needs the same change in Read, and a new field a higher
// version with its own test there. The time step is not stored; PrepareTimeLine works it out
// again.
void SunSettings::Write(DocumentStream* s, uint8_t t) const {
    STRM_WriteShort(s, t, kRecordVersion);
    STRM_WriteByte(s, t, is_on ? 1 : 0);
    STRM_WriteLong(s, t, city);
    STRM_WriteDouble(s, t, latitude);
    STRM_WriteDouble(s, t, longitude);
    STRM_WriteByte(s, t, draw_compass ? 1 : 0);
    north.Write(s, t);
    up.Write(s, t);
    WriteTime(s, t, Start(*this));
    STRM_WriteLong(s, t, time_zone);
    STRM_WriteByte(s, t, use_scene_lights ? 1 : 0);
    WriteTime(s, t, saved_start);
    STRM_WriteByte(s, t, use_time_line ? 1 : 0);
    WriteTime(s, t, End(*this));
    STRM_WriteByte(s, t, automatic_sun_color ? 1 : 0);
    custom_sun_color.Write(s, t);
    STRM_WriteByte(s, t, by_color ? 1 : 0);
    STRM_WriteShort(s, t, temperature);
    STRM_WriteStdString(s, t, str_preset);
    STRM_WriteByte(s, t, automatic_intensity ? 1 : 0);
    STRM_WriteDouble(s, t, intensity);
    STRM_WriteShort(s, t, intensity_units);
    STRM_WriteByte(s, t, use_sky_type ? 1 : 0);
    for (double v : {cloudiness, pressure, alpha, aod})
        STRM_WriteDouble(s, t, v);
}

int16_t SunSettings::Read(DocumentStream* s, uint8_t t) {
    if (!s)
        return 100;
    // Reads into a copy of the current values: fields an older record lacks keep them, and a
    // failed read can be dropped whole.
    SunSettings r = *this;
    const int16_t version = STRM_ReadShort(s, t);
    r.is_on = STRM_ReadByte(s, t) ? 1 : 0;
    r.city = STRM_ReadLong(s, t);
    r.latitude = STRM_ReadDouble(s, t);
    r.longitude = STRM_ReadDouble(s, t);
    r.draw_compass = STRM_ReadByte(s, t) ? 1 : 0;
    r.north.Read(s, t);
    r.up.Read(s, t);
    SetStart(r, ReadTime(s, t));
    r.time_zone = STRM_ReadLong(s, t);
    r.use_scene_lights = STRM_ReadByte(s, t) ? 1 : 0;
    r.saved_start = ReadTime(s, t);
    r.use_time_line = STRM_ReadByte(s, t) ? 1 : 0;
    const SunDateTime end = ReadTime(s, t);
    r.year_end = end.year;
    r.month_end = end.month;
    r.day_end = end.day;
    r.hour_end = end.hour;
    r.minute_end = end.minute;
    r.second_end = end.second;
    // A version 1 record ends with the end time. Reading on without this test would take bytes
    // that belong to whatever follows in the stream.
    if (version >= 2) {
        r.automatic_sun_color = STRM_ReadByte(s, t) ? 1 : 0;
        r.custom_sun_color.Read(s, t);
    }
    if (version >= 3) {
        r.by_color = STRM_ReadByte(s, t) ? 1 : 0;
        r.temperature = STRM_ReadShort(s, t);
        r.str_preset = STRM_ReadStdString(s, t);
        r.automatic_intensity = STRM_ReadByte(s, t) ? 1 : 0;
        r.intensity = STRM_ReadDouble(s, t);
        r.intensity_units = STRM_ReadShort(s, t);
        r.use_sky_type = STRM_ReadByte(s, t) ? 1 : 0;
        for (double* v : {&r.cloudiness, &r.pressure, &r.alpha, &r.aod})
            *v = STRM_ReadDouble(s, t);
    }
    // One check after the last read covers them all, and it has to come before the copy is taken
    // over.
    if (s->LastReadFailed())
        return 100;
    *this = r;
    // Runs after the assignment so that the menu shows the newly read state.
    RENDER_UiHooks().CheckRenderMenuItem(kSunMenuItem, is_on);
    return version < kRecordVersion ? version : 0;
}

void SunSettings::MakeSunLight(qenShaderLight** out) const {
    if (!out)
        return;
    // Held by a unique_ptr until the end, so the early return below frees a light that has no
    // handle.
    auto light = std::make_unique<qenShaderLight>("sun");
    if (!light->GetHandle()) {
        *out = nullptr;
        return;
    }
    light->SetArgValue("longitude", longitude);
    light->SetArgValue("latitude", latitude);
    light->SetArgVector("north", north);
    light->SetArgVector("up", up);
    // The time and date stays alive for the shader.
    const LiHandle when = LiTimeDateCreate();
    LiTimeDateSetDate(when, year, month, day);
    LiTimeDateSetTime(when, hour, minute, second, static_cast<float>(time_zone));
    // The argument carries the handle's own value in pointer form, not the address of the local
    // variable.
    light->SetArgPointer("time", reinterpret_cast<void*>(static_cast<uintptr_t>(when)));
    float altitude = 0, azimuth = 0;
    // The altitude found here is also an input to LiSunIntensity below, so the position comes
    // first.
    LiSunPosition(static_cast<float>(latitude), static_cast<float>(longitude), when, &altitude, &azimuth);
    // The automatic intensity is worked out from lux, so the stored unit applies just to a typed
    // intensity.
    const int32_t units = automatic_intensity ? kLiUnitsLux : intensity_units;
    light->SetArgLong("intensity units", units);
    float computed = 0;
    float colour[3] = {0, 0, 0};
    // Stays 0 when no sky type is used, and LiSunIntensity is then called without one.
    LiHandle sky = 0;
    if (use_sky_type) {
        sky = LiSkyTypeCreate();
        LiSkyTypeSetArg(sky, kLiSkyCloudiness, static_cast<float>(cloudiness));
        LiSkyTypeSetArg(sky, kLiSkyPressure, static_cast<float>(pressure));
        LiSkyTypeSetArg(sky, kLiSkyAlpha, static_cast<float>(alpha));
        LiSkyTypeSetArg(sky, kLiSkyAerosolDepth, static_cast<float>(aod));
    }
    LiSunIntensity(altitude, when, sky, units, &computed, colour);
    if (sky)
        LiSkyTypeDestroy(sky);
    light->SetArgFloat("altitude", altitude);
    light->SetArgFloat("azimuth", azimuth);
    // The automatic value is the square root of the lux over 100: 10000 lux gives 1, 40000 gives
    // 2. fmax turns a negative or NaN result into 0 before the root.
    light->SetArgFloat("intensity",
                       automatic_intensity ? std::sqrt(std::fmax(computed, 0.0f)) / 100.0f : static_cast<float>(intensity));
    light->SetArgInt("colour temperature", 5800);
    // With the automatic colour, the one LiSunIntensity filled in stands. Otherwise either the
    // custom colour replaces it, 255 becoming 1.0, or the stored temperature replaces the 5800 set
    // above.
    if (!automatic_sun_color) {
        if (by_color) {
            colour[0] = custom_sun_color.red / 255.0f;
            colour[1] = custom_sun_color.green / 255.0f;
            colour[2] = custom_sun_color.blue / 255.0f;
        } else {
            light->SetArgUShort("colour temperature", static_cast<uint16_t>(temperature));
        }
    }
    light->SetArgColourReal("colour", colour[0], colour[1], colour[2]);
    light->SetArgFlag("shadows", 1);
    light->SetArgLong("shadow type", 1);
    light->SetArgFlag("scattering", 1);
    light->SetArgInt("shadow quality", 9);
    light->SetArgValue("shadow softness", 4.0);
    *out = light.release();
}

void SunSettings::SaveStart() { saved_start = Start(*this); }

void SunSettings::RestoreStart() { SetStart(*this, saved_start); }

// Call once before the first frame, then AdvanceTime between frames and RestoreStart at the end.
// The start is saved first because advancing overwrites it.
void SunSettings::PrepareTimeLine(int32_t frames) {
    SaveStart();
    const int64_t n = frames < 1 ? 1 : frames;
    // Whole seconds, cut toward zero: 100 seconds over 3 frames gives 33, so three steps reach 99.
    // An end before the start gives a negative step, and time runs backwards.
    time_step = static_cast<int32_t>((SUN_Seconds(End(*this)) - SUN_Seconds(Start(*this))) / n);
}

// Going through seconds carries minutes, days, months and leap years: 23:59:50 plus 20 becomes
// 00:00:10 the next day.
void SunSettings::AdvanceTime() { SetStart(*this, SUN_FromSeconds(SUN_Seconds(Start(*this)) + time_step)); }



SunSettings* RENU_GetModelSunSettings(int16_t create) {
    // When the document holds the settings, the global below is neither read nor made.
    if (RENU_DocumentHoldsModelSettings())
        return RENDERPROPS_SunOf(RENU_GetModelSettings(ModelSettingsKind::Sun, create));
    if (!gModelSun && create)
        gModelSun = std::make_unique<SunSettings>();
    // Null when nothing exists and create is 0. The global keeps ownership, so the pointer is
    // invalid after RENU_ResetModelSunSettings.
    return gModelSun.get();
}

// Clears both the global and the document's settings, whichever is in use, and unsets the model's
// sun light so none made from the old values remains set.
void RENU_ResetModelSunSettings() {
    RENU_SetModelSunLight(nullptr);
    gModelSun.reset();
    RENU_ForgetModelSettings(ModelSettingsKind::Sun);
}
