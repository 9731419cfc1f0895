// The sun light settings dialog: the place (a city of cities.ini or latitude, longitude and
// zone), the local date and time (and in the time-line form an end date and time), the
// compass, the sun colour, the intensity and the sky; with its two entry functions.
#pragma once

#include <cstdint>
#include <string>

#include "renderdata/sun_settings.h"
#include "toolkit/qen_dialog.h"

class qenSunLightSettingsDlgC : public qenDialog {
public:
    enum : int32_t {
        kLocationGroup = 101, kCityLabel = 102, kCity = 103, kLatLonLabel = 104, kLatitude = 105,
        kSlash = 106, kLongitude = 107, kCompass = 108, kOrientation = 109, kAddCity = 110,
        kDeleteCity = 111, kSceneLights = 112, kDateGroup = 113, kStartDateGroup = 114,
        kYear = 116, kMonth = 118, kDay = 120, kStartTimeGroup = 121, kHour = 123, kMinute = 125,
        kSecond = 127, kZoneLabel = 128, kZone = 129, kNowStart = 130, kTimeLine = 131,
        kEndGroup = 132, kYearEnd = 135, kMonthEnd = 137, kDayEnd = 139, kHourEnd = 142,
        kMinuteEnd = 144, kSecondEnd = 146, kNowEnd = 147, kColourGroup = 148, kColourName = 152,
        kChooseColour = 153, kIntensityGroup = 154, kAutoIntensity = 155, kGivenIntensity = 156,
        kIntensityLabel = 157, kIntensity = 158, kUnitLabel = 159, kUnits = 160, kUseSky = 161,
        kSkyGroup = 162, kSkyListLabel = 163, kSkyList = 164, kSkyCaption = 165, kSkyValue = 166,
        kSkySlider = 167, kSkyLabel1 = 168, kSkyLabel2 = 169, kSkyLabel3 = 170,
        kTemperatureGroup = 171, kPresetLabel = 172, kPreset = 173, kTemperatureSlider = 174,
        kColourMode = 179, kTemperatureReadout = 180, kStrip = 181
    };
    // The colour-temperature presets (index 0 keeps the temperature).
    static constexpr int16_t kPresetKelvin[12] = {0, 1700, 1850, 2800, 3350, 3400, 4100, 5000, 5500, 6420, 6500, 9300};

    qenSunLightSettingsDlgC(uint32_t style, uint32_t flags, bool timeLine);
    ~qenSunLightSettingsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    RGB8 GetCustomColor() const { return work.custom_sun_color; }
    void SetCustomColor(const RGB8& colour) { work.custom_sun_color = colour; }
    bool IsTimeLine() const { return timeLine_; }

    void FillCityList();
    void ApplyCity(const char* name);
    void EnableLocation(bool cityChosen);
    void SetNow(bool end);
    void EnableTimeLine(bool on);
    RGB8 ComputeSunColor() const;
    void UpdateColor();
    void SetCustomTemperature();
    void EnableColorMode(bool custom);
    void EnableColorControls(bool notAutomatic);
    void EnableIntensityValue(bool on);
    void EnableSky(bool on);
    bool Valid() const;
    void UpdateOkButton();
    int16_t ColourMode() const { return work.automatic_sun_color ? 0 : work.by_color ? 1 : 2; }
    Rect16 Swatch() const { return swatch_; }

    // The working copy (only the fields the dialog edits are used).
    SunSettings work;

private:
    void OnOpen();
    void OnPaint();
    void ShowDateTime(bool end);
    void ReadEdit(int32_t id);
    void SelectSky(int16_t index);
    void AddCity();
    void DeleteCity();
    // Tells the user that the city list could not be written (the list is unchanged).
    void TellCitiesNotWritten(const std::string& path);
    void RunOrientation();
    std::string SelectedCityName();
    void Write(int32_t id, const char* text);
    void WriteNumber(int32_t id, double value);
    void WriteInt(int32_t id, int32_t value);

    bool timeLine_;
    bool echo_ = false;
    int16_t sky_ = 0;
    Rect16 swatch_;
};

// Render > Sun Light Settings and the render settings' sun button: the model's sun settings
// edited in place of the record; both arguments are ignored. Answers 1.
int16_t SunLightDlg_RunFromRenderSettings(int16_t, int16_t);
// The Render to File dialog's sun button: the time-line form. Answers 1.
int16_t SunLightDlg_RunFromRenderFile();
