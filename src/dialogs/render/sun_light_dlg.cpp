// The sun light settings dialog: its controls, the opening from the working copy, the edits,
// the city list, the colour, intensity and sky groups, the validation, and the entry functions
// that copy the model's sun settings in and back.
#include "dialogs/render/sun_light_dlg.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/log.h"
#include "base/named_color_table.h"
#include "base/product_table.h"
#include "base/text_utils.h"
#include "dialogs/render/sun_city_dlgs.h"
#include "document/document.h"
#include "platform/w32/user.h"
#include "renderdata/sun_location.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u, kGroupStart = 0x20000000u;
constexpr int kTimeLineShift = 170;
constexpr uint32_t kTextTitle = 5396, kTextCitiesNotWritten = 5840;
constexpr int32_t kStripBitmap = 24001;

Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

struct SkyRow {
    double SunSettings::*field;
    double maximum;
    const char* range;
    uint32_t labels[3];
};
constexpr SkyRow kSky[4] = {{&SunSettings::cloudiness, 0.999, " [0 - 0.999]", {5650, 5651, 5652}},
                            {&SunSettings::pressure, 2500, " [0 - 2500]", {5655, 5656, 5657}},
                            {&SunSettings::alpha, 2, " [0 - 2]", {5658, 5659, 5660}},
                            {&SunSettings::aod, 1, " [0 - 1]", {5661, 5662, 5663}}};

template <class T>
T* Find(qenDialog* d, int32_t id) {
    return dynamic_cast<T*>(d->FindControl(id));
}

int32_t Checked(qenDialog* d, int32_t id) {
    auto* c = Find<qenCheckBtnControl>(d, id);
    return c && c->IsChecked() ? 1 : 0;
}

void SetCheck(qenDialog* d, int32_t id, int32_t on) {
    if (auto* c = Find<qenCheckBtnControl>(d, id))
        c->SetCheck(on ? 1 : 0);
}

// The whole-number fields: saturated before the cut so that no typed value overflows.
int32_t Whole(double v, bool magnitude) {
    if (magnitude)
        v = std::fabs(v);
    v = std::fmax(-2147483647.0, std::fmin(2147483647.0, v));
    return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

qenSunLightSettingsDlgC::qenSunLightSettingsDlgC(uint32_t style, uint32_t flags, bool timeLine)
    : qenDialog(kIdDialog, Menu_Text(kTextTitle).c_str(), R(0, 0, 439, 690), style | flags, 0, "SunLightSet"),
      timeLine_(timeLine) {
    LoadPlacement(0x10000000u, nullptr);
    const int d = timeLine ? kTimeLineShift : 0;
    swatch_ = R(135, 324 + d, 155, 344 + d);
    auto label = [&](int32_t id, uint32_t text, Rect16 r) {
        AddControl(new qenTextControl(this, id, 0, Menu_Text(text).c_str(), r));
    };
    auto edit = [&](int32_t id, Rect16 r) {
        AddControl(new qenEditControl(this, id, kTabStop | kGroupStart, "", r));
    };
    auto drop = [&](int32_t id, Rect16 r) {
        auto* c = new qenDropDownControl(this, id, kTabStop | kGroupStart, r, nullptr, 0, 0);
        AddControl(c);
        return c;
    };
    auto check = [&](int32_t id, uint32_t text, Rect16 r) {
        AddControl(new qenCheckBtnControl(this, id, kTabStop | kGroupStart, Menu_Text(text).c_str(), r));
    };
    auto push = [&](int32_t id, const std::string& text, Rect16 r) {
        AddControl(new qenPushBtnControl(this, id, kTabStop | kGroupStart, text.c_str(), r));
    };

    // Location.
    AddControl(new qenGroupControl(this, kLocationGroup, 0, Menu_Text(5397).c_str(), R(8, 4, 431, 132)));
    label(kCityLabel, 5398, R(16, 24, 130, 40));
    drop(kCity, R(134, 20, 290, 220));
    push(kAddCity, Menu_Text(5399), R(296, 19, 360, 42));
    push(kDeleteCity, Menu_Text(5400), R(364, 19, 424, 42));
    label(kLatLonLabel, 5401, R(16, 54, 130, 70));
    edit(kLatitude, R(134, 50, 250, 72));
    AddControl(new qenTextControl(this, kSlash, 0, "/", R(254, 54, 262, 70)));
    edit(kLongitude, R(266, 50, 382, 72));
    label(kZoneLabel, 5402, R(16, 82, 130, 98));
    edit(kZone, R(134, 78, 190, 100));
    check(kCompass, 5594, R(16, 106, 150, 124));
    push(kOrientation, "Orientation", R(154, 104, 250, 127));
    check(kSceneLights, 5507, R(256, 106, 424, 124));

    // Date and time.
    AddControl(new qenGroupControl(this, kDateGroup, 0, Menu_Text(timeLine ? 5404 : 5403).c_str(),
                                   R(8, 136, 431, 300 + d)));
    for (int half = 0; half < (timeLine ? 2 : 1); ++half) {
        const int top = half ? 320 : 152;
        const int32_t o = half ? 19 : 0;  // the end fields are the start ids + 19
        if (half)
            AddControl(new qenGroupControl(this, kEndGroup, 0, Menu_Text(5486).c_str(), R(14, 300, 425, 468)));
        AddControl(new qenGroupControl(this, kStartDateGroup + o, 0, Menu_Text(5405).c_str(),
                                       R(16 + half * 4, top, 214, top + 110)));
        label(115 + o, 5406, R(24 + half * 4, top + 20, 90, top + 36));
        edit(kYear + o, R(94, top + 16, 206, top + 38));
        label(117 + o, 5407, R(24 + half * 4, top + 48, 90, top + 64));
        auto* months = drop(kMonth + o, R(94, top + 44, 206, top + 260));
        for (uint32_t m = 0; m < 12; ++m)
            months->Add(Menu_Text(5408 + m).c_str());
        label(119 + o, 5420, R(24 + half * 4, top + 76, 90, top + 92));
        edit(kDay + o, R(94, top + 72, 206, top + 94));
        AddControl(new qenGroupControl(this, kStartTimeGroup + o, 0, Menu_Text(5421).c_str(),
                                       R(220, top, 420 - half * 4, top + 110)));
        const uint32_t timeTexts[3] = {5422, 5423, 5424};
        for (int i = 0; i < 3; ++i) {
            label(122 + o + 2 * i, timeTexts[i], R(228, top + 20 + 28 * i, 300, top + 36 + 28 * i));
            edit(123 + o + 2 * i, R(304, top + 16 + 28 * i, 360, top + 38 + 28 * i));
        }
        push(half ? kNowEnd : kNowStart, Menu_Text(5425), R(330, top + 114, 424 - half * 4, top + 136));
    }
    if (timeLine)
        check(kTimeLine, 5426, R(16, 290, 300, 306));

    // Colour.
    const int c = 306 + d;
    AddControl(new qenGroupControl(this, kColourGroup, 0, Menu_Text(5627).c_str(), R(8, c, 431, c + 150)));
    auto* modes = drop(kColourMode, R(16, c + 18, 130, c + 120));
    for (uint32_t t : {5628u, 5629u, 5631u})
        modes->Add(Menu_Text(t).c_str());
    AddControl(new qenTextControl(this, kColourName, 0, "", R(162, c + 22, 320, c + 38)));
    push(kChooseColour, Menu_Text(2597), R(324, c + 18, 424, c + 41));
    AddControl(new qenGroupControl(this, kTemperatureGroup, 0, Menu_Text(5632).c_str(), R(14, c + 48, 425, c + 144)));
    label(kPresetLabel, 5633, R(22, c + 68, 120, c + 84));
    auto* presets = drop(kPreset, R(124, c + 64, 300, c + 260));
    for (uint32_t t = 5615; t <= 5626; ++t)
        presets->Add(Menu_Text(t).c_str());
    auto* slider = new qenSliderControl(this, kTemperatureSlider, kTabStop | kGroupStart, R(22, c + 94, 320, c + 116));
    slider->SetPosRange(150, 20000);
    slider->SetPageStep(100);
    AddControl(slider);
    AddControl(new qenTextControl(this, kTemperatureReadout, 0, "", R(326, c + 98, 420, c + 114)));
    AddControl(new qenBitmapControl(this, kStrip, 0, kStripBitmap, R(24, c + 120, 317, c + 134)));

    // Intensity and sky.
    const int n = 462 + d;
    AddControl(new qenGroupControl(this, kIntensityGroup, 0, Menu_Text(5634).c_str(), R(8, n, 431, n + 62)));
    AddControl(new qenRadioBtnControl(this, kAutoIntensity, kTabStop | kGroupStart, Menu_Text(5635).c_str(),
                                      R(16, n + 18, 150, n + 36)));
    AddControl(new qenRadioBtnControl(this, kGivenIntensity, kTabStop, Menu_Text(5636).c_str(),
                                      R(16, n + 40, 150, n + 58)));
    label(kIntensityLabel, 5637, R(156, n + 20, 210, n + 36));
    edit(kIntensity, R(214, n + 16, 290, n + 38));
    label(kUnitLabel, 5638, R(156, n + 42, 210, n + 58));
    auto* units = drop(kUnits, R(214, n + 38, 424, n + 140));
    for (uint32_t t : {5639u, 5640u, 5641u})
        units->Add(Menu_Text(t).c_str());
    const int s = n + 66;
    check(kUseSky, 5642, R(16, s, 200, s + 18));
    AddControl(new qenGroupControl(this, kSkyGroup, 0, Menu_Text(5643).c_str(), R(8, s + 18, 431, s + 118)));
    label(kSkyListLabel, 5644, R(16, s + 34, 150, s + 50));
    auto* sky = new qenListControl(this, kSkyList, kTabStop | kGroupStart, R(16, s + 52, 150, s + 112), 0);
    AddControl(sky);
    for (uint32_t t = 5645; t <= 5648; ++t)
        sky->Add(Menu_Text(t).c_str());
    AddControl(new qenTextControl(this, kSkyCaption, 0, Menu_Text(5649).c_str(), R(160, s + 34, 420, s + 50)));
    edit(kSkyValue, R(160, s + 52, 260, s + 74));
    AddControl(new qenSliderControl(this, kSkySlider, kTabStop | kGroupStart, R(160, s + 76, 420, s + 96)));
    label(kSkyLabel1, 5650, R(160, s + 98, 220, s + 114));
    label(kSkyLabel2, 5651, R(260, s + 98, 320, s + 114));
    label(kSkyLabel3, 5652, R(360, s + 98, 420, s + 114));

    AddControl(new qenPushBtnControl(this, kIdOk, 0x1 | kTabStop | kGroupStart, Menu_Text(128).c_str(),
                                     R(270, 654 + d, 346, 680 + d)));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabStop, Menu_Text(129).c_str(), R(352, 654 + d, 428, 680 + d)));
    if (timeLine)
        SetSize(Size16{445, 891});
}

qenSunLightSettingsDlgC::~qenSunLightSettingsDlgC() { SavePlacement(); }

void qenSunLightSettingsDlgC::Write(int32_t id, const char* text) {
    const bool saved = echo_;
    echo_ = true;
    SetItemText(id, text);
    echo_ = saved;
}

void qenSunLightSettingsDlgC::WriteNumber(int32_t id, double value) {
    Write(id, SunDlg_NumberText(value).c_str());
}

void qenSunLightSettingsDlgC::WriteInt(int32_t id, int32_t value) { Write(id, std::to_string(value).c_str()); }

void qenSunLightSettingsDlgC::FillCityList() {
    auto* list = Find<qenDropDownControl>(this, kCity);
    if (!list)
        return;
    list->ResetList();
    for (const std::string& name : SUN_CityList(SUN_CitiesPath()))
        list->Add(name.c_str());
}

std::string qenSunLightSettingsDlgC::SelectedCityName() {
    auto* list = Find<qenDropDownControl>(this, kCity);
    char name[kSunCityNameBytes + 1] = "";
    int16_t index = -1;
    if (!list || !list->GetSelectedIndex(&index, name, sizeof name) || index < 0)
        return std::string();
    return name;
}

void qenSunLightSettingsDlgC::ApplyCity(const char* name) {
    if (!name || !*name)
        return;
    const SunCity city = SUN_ReadCity(SUN_CitiesPath(), name);
    work.latitude = city.latitude;
    work.longitude = city.longitude;
    work.time_zone = city.time_zone;
    WriteNumber(kLatitude, work.latitude);
    WriteNumber(kLongitude, work.longitude);
    WriteInt(kZone, work.time_zone);
}

void qenSunLightSettingsDlgC::EnableLocation(bool cityChosen) {
    for (int32_t id : {kLatLonLabel, kLatitude, kSlash, kLongitude, kZoneLabel, kZone})
        EnableItem(id, cityChosen ? 0 : 1);
}

void qenSunLightSettingsDlgC::ShowDateTime(bool end) {
    const int32_t o = end ? 19 : 0;
    const int32_t values[6] = {end ? work.year_end : work.year,     end ? work.month_end : work.month,
                               end ? work.day_end : work.day,       end ? work.hour_end : work.hour,
                               end ? work.minute_end : work.minute, end ? work.second_end : work.second};
    WriteInt(kYear + o, values[0]);
    if (auto* m = Find<qenDropDownControl>(this, kMonth + o))
        m->SetSelection(static_cast<int16_t>(values[1] >= 1 && values[1] <= 12 ? values[1] - 1 : -1));
    WriteInt(kDay + o, values[2]);
    WriteInt(kHour + o, values[3]);
    WriteInt(kMinute + o, values[4]);
    WriteInt(kSecond + o, values[5]);
}

void qenSunLightSettingsDlgC::SetNow(bool end) {
    SUN_SetNow(work, end);
    ShowDateTime(end);
    WriteInt(kZone, work.time_zone);
}

void qenSunLightSettingsDlgC::EnableTimeLine(bool on) {
    for (int32_t id = kEndGroup; id <= kNowEnd; ++id)
        EnableItem(id, on ? 1 : 0);
}

RGB8 qenSunLightSettingsDlgC::ComputeSunColor() const {
    return SUN_AutomaticColour(work.latitude, work.longitude, work.year, work.month, work.day, work.hour,
                               work.minute, work.second, work.time_zone);
}

void qenSunLightSettingsDlgC::UpdateColor() {
    const RGB8 automatic = ComputeSunColor();
    if (work.automatic_sun_color)
        work.custom_sun_color = automatic;
    std::string name = gNamedColorTable ? gNamedColorTable->GetColorName(work.custom_sun_color, 0)
                                        : std::to_string(work.custom_sun_color.red) + "," +
                                              std::to_string(work.custom_sun_color.green) + "," +
                                              std::to_string(work.custom_sun_color.blue);
    Write(kColourName, name.c_str());
    if (GetSysObj()) {
        const w32::RECT r{swatch_.left, swatch_.top, static_cast<int32_t>(swatch_.right + 1),
                          static_cast<int32_t>(swatch_.bottom + 1)};
        w32::InvalidateRect(GetSysObj(), &r, 0);
    }
}

void qenSunLightSettingsDlgC::SetCustomTemperature() {
    if (auto* p = Find<qenDropDownControl>(this, kPreset))
        p->SetSelection(0);
    Write(kTemperatureReadout, (std::to_string(work.temperature) + "K").c_str());
}

void qenSunLightSettingsDlgC::EnableColorMode(bool custom) {
    for (int32_t id : {kTemperatureGroup, kPresetLabel, kPreset, kTemperatureSlider})
        EnableItem(id, custom ? 0 : 1);
    EnableItem(kChooseColour, custom ? 1 : 0);
    ShowItem(kColourName, custom ? 1 : 0);
    ShowItem(kTemperatureReadout, custom ? 0 : 1);
}

void qenSunLightSettingsDlgC::EnableColorControls(bool notAutomatic) {
    if (notAutomatic) {
        EnableColorMode(work.by_color != 0);
    } else {
        EnableColorMode(true);
        DisableItem(kChooseColour);
        HideItem(kColourName);
    }
}

void qenSunLightSettingsDlgC::EnableIntensityValue(bool on) {
    for (int32_t id : {kIntensityLabel, kUnitLabel, kIntensity, kUnits})
        EnableItem(id, on ? 1 : 0);
}

void qenSunLightSettingsDlgC::EnableSky(bool on) {
    for (int32_t id : {kSkyGroup, kSkyListLabel, kSkyList, kSkyCaption, kSkyValue, kSkySlider, kSkyLabel1,
                       kSkyLabel2, kSkyLabel3})
        EnableItem(id, on ? 1 : 0);
}

bool qenSunLightSettingsDlgC::Valid() const {
    const SunSettings& w = work;
    auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    return w.latitude >= -90 && w.latitude <= 90 && w.longitude >= -180 && w.longitude <= 180 &&
           u(w.day) >= 1 && u(w.day) <= 31 && u(w.hour) <= 23 && u(w.minute) <= 59 && u(w.second) <= 59 &&
           w.time_zone >= -13 && w.time_zone <= 12 && w.temperature >= 150 && w.temperature <= 20000 &&
           w.intensity >= 0 && w.cloudiness >= 0 && w.cloudiness < 1 && w.pressure >= 0 && w.pressure <= 2500 &&
           w.alpha >= 0 && w.alpha <= 2 && w.aod >= 0 && w.aod <= 1;
}

void qenSunLightSettingsDlgC::UpdateOkButton() { EnableItem(kIdOk, Valid() ? 1 : 0); }

void qenSunLightSettingsDlgC::SelectSky(int16_t index) {
    if (index < 0 || index > 3)
        return;
    sky_ = index;
    const SkyRow& row = kSky[index];
    Write(kSkyCaption, (Menu_Text(5654) + row.range).c_str());
    Write(kSkyLabel1, Menu_Text(row.labels[0]).c_str());
    Write(kSkyLabel2, Menu_Text(row.labels[1]).c_str());
    Write(kSkyLabel3, Menu_Text(row.labels[2]).c_str());
    if (auto* slider = Find<qenSliderControl>(this, kSkySlider)) {
        slider->SetRange(0, row.maximum, 100);
        slider->MoveToValue(work.*row.field);
    }
    WriteNumber(kSkyValue, work.*row.field);
}

void qenSunLightSettingsDlgC::OnOpen() {
    echo_ = true;
    FillCityList();
    auto* cities = Find<qenDropDownControl>(this, kCity);
    int16_t count = 0;
    if (cities)
        cities->GetItemCount(&count);
    const bool known = work.city >= 0 && work.city < count;
    if (cities)
        cities->SetSelection(static_cast<int16_t>(known ? work.city : -1));
    EnableLocation(work.city != 0);
    if (work.city == 0 || !known) {
        // A city no longer in the file: the record's own place is shown.
        WriteNumber(kLatitude, work.latitude);
        WriteNumber(kLongitude, work.longitude);
        WriteInt(kZone, work.time_zone);
    } else {
        ApplyCity(SelectedCityName().c_str());
    }
    SetCheck(this, kCompass, work.draw_compass);
    SetCheck(this, kSceneLights, work.use_scene_lights);
    if (work.year == 0)
        SUN_SetNow(work, false);
    ShowDateTime(false);
    WriteInt(kZone, work.time_zone);
    if (timeLine_) {
        SetCheck(this, kTimeLine, work.use_time_line);
        EnableTimeLine(work.use_time_line != 0);
        if (work.year_end == 0) {
            SUN_SetNow(work, true);
            WriteInt(kZone, work.time_zone);
        }
        ShowDateTime(true);
    }
    if (auto* modes = Find<qenDropDownControl>(this, kColourMode))
        modes->SetSelection(ColourMode());
    if (auto* slider = Find<qenSliderControl>(this, kTemperatureSlider))
        slider->MoveTo(work.temperature);
    auto* presets = Find<qenDropDownControl>(this, kPreset);
    bool presetFound = false;
    for (int16_t i = 0; presets && i < 12 && !presetFound; ++i) {
        std::string text;
        if (presets->GetItemText(i, &text) && StrEqualNoCase(text.c_str(), work.str_preset.c_str(), 32767)) {
            presets->SetSelection(i);
            presetFound = true;
        }
    }
    if (!presetFound)
        SetCustomTemperature();
    EnableColorControls(!work.automatic_sun_color);
    WriteNumber(kIntensity, work.intensity);
    if (auto* units = Find<qenDropDownControl>(this, kUnits))
        units->SetSelection(static_cast<int16_t>(work.intensity_units - 5));
    if (auto* a = Find<qenRadioBtnControl>(this, kAutoIntensity))
        a->SetChecked(work.automatic_intensity ? 1 : 0);
    if (auto* g = Find<qenRadioBtnControl>(this, kGivenIntensity))
        g->SetChecked(work.automatic_intensity ? 0 : 1);
    EnableIntensityValue(!work.automatic_intensity);
    SetCheck(this, kUseSky, work.use_sky_type);
    if (auto* sky = Find<qenListControl>(this, kSkyList))
        sky->SetSelection(0);
    SelectSky(0);
    EnableSky(work.use_sky_type != 0);
    UpdateColor();
    echo_ = false;
}

void qenSunLightSettingsDlgC::OnPaint() {
    const int16_t mode = ColourMode();
    if (mode == 2)
        return;
    const RGB8 colour = mode == 0 ? ComputeSunColor() : work.custom_sun_color;
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&colour);
    W2D_FillRect(2, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
    W2D_SetColor(&black);
    W2D_FillRect(5, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
}

void qenSunLightSettingsDlgC::ReadEdit(int32_t id) {
    double v = 0;
    const bool parsed = SunDlg_ReadNumber(this, id, &v);
    const bool end = id >= kYearEnd && id <= kSecondEnd;
    SunSettings& w = work;
    switch (end ? id - 19 : id) {
    case kLatitude: w.latitude = parsed ? v : 0.0; break;
    case kLongitude: w.longitude = parsed ? v : 0.0; break;
    case kZone: w.time_zone = parsed ? Whole(v, false) : 0; break;
    case kYear: (end ? w.year_end : w.year) = parsed ? Whole(v, false) : 1984; break;
    case kDay: (end ? w.day_end : w.day) = parsed ? Whole(v, true) : 1; break;
    case kHour: (end ? w.hour_end : w.hour) = parsed ? Whole(v, true) : 0; break;
    case kMinute: (end ? w.minute_end : w.minute) = parsed ? Whole(v, true) : 0; break;
    case kSecond: (end ? w.second_end : w.second) = parsed ? Whole(v, true) : 0; break;
    case kIntensity: if (parsed) w.intensity = v; break;
    case kSkyValue:
        if (parsed) {
            w.*kSky[sky_].field = v;
            if (auto* slider = Find<qenSliderControl>(this, kSkySlider))
                slider->MoveToValue(v);
        }
        break;
    default: break;
    }
}

void qenSunLightSettingsDlgC::TellCitiesNotWritten(const std::string& path) {
    const std::string where = path.empty() ? SUN_UserCitiesPath() : path;
    LOGGER_Error(("The city list could not be written: " + where).c_str(), __FILE__, __LINE__);
    // Captioned with the product's name, as the program's other boxes that tell a failure.
    const char* product = ProductTable::Current().GetName(nullptr, 0);
    MessageBox(1, (Menu_Text(kTextCitiesNotWritten) + "\n" + where).c_str(), product ? product : "");
}

void qenSunLightSettingsDlgC::AddCity() {
    qenAddCitySunLightSettingsDlgC add(0, 1);
    if (!add.DoModal())
        return;
    const std::string path = SUN_CitiesForChange();
    SunCity city;
    city.latitude = add.latitude;
    city.longitude = add.longitude;
    city.time_zone = add.time_zone;
    if (path.empty() || !SUN_AddCity(path, add.name, city)) {
        TellCitiesNotWritten(path);
        return;
    }
    FillCityList();
    if (auto* list = Find<qenDropDownControl>(this, kCity)) {
        int16_t count = 0;
        list->GetItemCount(&count);
        for (int16_t i = 1; i < count; ++i) {
            std::string text;
            if (list->GetItemText(i, &text) && StrEqualNoCase(text.c_str(), add.name.c_str(), 32767)) {
                list->SetSelection(i);
                work.city = i;
            }
        }
    }
    ApplyCity(SelectedCityName().c_str());
    EnableLocation(work.city != 0);
}

void qenSunLightSettingsDlgC::DeleteCity() {
    if (work.city == 0)
        return;
    const std::string name = SelectedCityName();
    if (name.empty())
        return;
    const std::string path = SUN_CitiesForChange();
    if (path.empty() || !SUN_DeleteCity(path, name)) {
        TellCitiesNotWritten(path);
        return;
    }
    FillCityList();
    work.city -= 1;
    if (auto* list = Find<qenDropDownControl>(this, kCity))
        list->SetSelection(static_cast<int16_t>(work.city));
    EnableLocation(work.city != 0);
    if (work.city != 0)
        ApplyCity(SelectedCityName().c_str());
}

void qenSunLightSettingsDlgC::RunOrientation() {
    SunSettings* sun = RENU_GetModelSunSettings(1);
    if (!sun)
        return;
    qenOrientationSunLightDlgC orientation(0, 1);
    orientation.SetNorth(sun->north);
    orientation.SetEastFromUp(sun->up);
    if (orientation.DoModal()) {
        sun->SetNorth(orientation.north);
        sun->SetUp(orientation.GetUp());
    }
}

void qenSunLightSettingsDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    bool handled = false;
    if (id == kIdDialog && event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgShown) {
            qenDialog::HandleItem(id, event);
            OnOpen();
            handled = true;
        } else if (event->reason == kEvDlgPaint) {
            OnPaint();
            handled = true;
        }
    } else if (event->group == kEvGroupEdit && event->reason == kEvTextChange) {
        if (!echo_ && id != kColourName && id != kTemperatureReadout && id != kSkyCaption) {
            ReadEdit(id);
            if (id != kIntensity && id != kSkyValue)
                UpdateColor();
        }
        handled = true;
    } else if (event->reason == kEvSelChange && (event->group == kEvGroupList)) {
        int16_t index = -1;
        auto* list = dynamic_cast<qenBaseListControl*>(FindControl(id));
        if (list)
            list->GetSelectedIndex(&index, nullptr, 0);
        handled = true;
        if (echo_) {
        } else if (id == kCity) {
            work.city = index < 0 ? 0 : index;
            EnableLocation(work.city != 0);
            if (work.city != 0)
                ApplyCity(SelectedCityName().c_str());
            UpdateColor();
        } else if (id == kMonth || id == kMonthEnd) {
            if (index >= 0)
                (id == kMonth ? work.month : work.month_end) = index + 1;
            UpdateColor();
        } else if (id == kColourMode) {
            work.automatic_sun_color = index == 0 ? 1 : 0;
            if (index == 1)
                work.by_color = 1;
            else if (index == 2)
                work.by_color = 0;
            UpdateColor();
            EnableColorControls(!work.automatic_sun_color);
        } else if (id == kPreset) {
            if (index == 0)
                SetCustomTemperature();
            else
                work.temperature = index >= 1 && index <= 11 ? kPresetKelvin[index] : 5800;
            std::string text;
            if (auto* p = Find<qenDropDownControl>(this, kPreset); p && p->GetSelectedText(&text))
                work.str_preset = text.substr(0, 63);
            if (auto* slider = Find<qenSliderControl>(this, kTemperatureSlider))
                slider->MoveTo(work.temperature);
        } else if (id == kUnits) {
            if (index >= 0 && index <= 2)
                work.intensity_units = static_cast<int16_t>(index + 5);
        } else if (id == kSkyList) {
            SelectSky(index);
        } else {
            handled = false;
        }
    } else if (event->group == kEvGroupSlider) {
        auto* slider = dynamic_cast<qenSliderControl*>(FindControl(id));
        if (slider && id == kTemperatureSlider) {
            uint16_t pos = 0;
            slider->GetPos(&pos);
            work.temperature = static_cast<int16_t>(pos);
            SetCustomTemperature();
            handled = true;
        } else if (slider && id == kSkySlider) {
            double v = 0;
            slider->GetValue(&v);
            work.*kSky[sky_].field = v;
            WriteNumber(kSkyValue, v);
            handled = true;
        }
    } else if (event->group == kEvGroupCheckBtn && event->reason == kEvCheckClicked) {
        const int32_t on = Checked(this, id);
        handled = true;
        if (id == kCompass)
            work.draw_compass = static_cast<int16_t>(on);
        else if (id == kSceneLights)
            work.use_scene_lights = static_cast<uint8_t>(on);
        else if (id == kTimeLine) {
            work.use_time_line = static_cast<uint8_t>(on);
            EnableTimeLine(on != 0);
        } else if (id == kUseSky) {
            work.use_sky_type = static_cast<uint8_t>(on);
            EnableSky(on != 0);
        } else
            handled = false;
    } else if (event->group == kEvGroupRadioBtn && event->reason == kEvRadioClicked &&
               (id == kAutoIntensity || id == kGivenIntensity)) {
        work.automatic_intensity = id == kAutoIntensity ? 1 : 0;
        if (auto* a = Find<qenRadioBtnControl>(this, kAutoIntensity))
            a->SetChecked(work.automatic_intensity);
        if (auto* g = Find<qenRadioBtnControl>(this, kGivenIntensity))
            g->SetChecked(work.automatic_intensity ? 0 : 1);
        EnableIntensityValue(!work.automatic_intensity);
        handled = true;
    } else if (event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        handled = true;
        switch (id) {
        case kAddCity: AddCity(); UpdateColor(); break;
        case kDeleteCity: DeleteCity(); UpdateColor(); break;
        case kOrientation: RunOrientation(); break;
        case kNowStart: SetNow(false); UpdateColor(); break;
        case kNowEnd: SetNow(true); UpdateColor(); break;
        case kChooseColour: {
            RGB8 colour = work.custom_sun_color;
            if (W2D_ChooseColor(-1, &colour, 0)) {
                work.custom_sun_color = colour;
                UpdateColor();
            }
            break;
        }
        case kIdOk:
            if (Valid())
                End(1);
            break;
        case kIdCancel: End(0); break;
        default: handled = false; break;
        }
    }
    if (handled) {
        event->handled = 1;
        UpdateOkButton();
        return;
    }
    qenDialog::HandleItem(id, event);
}

namespace {

// The fields both forms carry; the model form adds the compass and the scene lights, the
// time-line form the end of the time line.
void CopySun(const SunSettings& from, SunSettings& to, bool timeLine) {
    to.city = from.city;
    to.latitude = from.latitude;
    to.longitude = from.longitude;
    to.time_zone = from.time_zone;
    to.year = from.year, to.month = from.month, to.day = from.day;
    to.hour = from.hour, to.minute = from.minute, to.second = from.second;
    if (timeLine) {
        to.use_time_line = from.use_time_line;
        to.year_end = from.year_end, to.month_end = from.month_end, to.day_end = from.day_end;
        to.hour_end = from.hour_end, to.minute_end = from.minute_end, to.second_end = from.second_end;
    } else {
        to.draw_compass = from.draw_compass ? 1 : 0;
        to.use_scene_lights = from.use_scene_lights;
    }
    to.automatic_sun_color = from.automatic_sun_color;
    to.by_color = from.by_color;
    to.temperature = from.temperature;
    to.str_preset = from.str_preset;
    to.automatic_intensity = from.automatic_intensity;
    to.intensity = from.intensity;
    to.intensity_units = from.intensity_units;
    to.use_sky_type = from.use_sky_type;
    to.cloudiness = from.cloudiness;
    to.pressure = from.pressure;
    to.alpha = from.alpha;
    to.aod = from.aod;
    to.SetCustomColor(from.GetCustomColor());
}

int16_t Run(bool timeLine) {
    SunSettings* sun = RENU_GetModelSunSettings(1);
    if (!sun)
        return 1;
    qenSunLightSettingsDlgC dialog(0, 1, timeLine);
    CopySun(*sun, dialog.work, timeLine);
    if (!timeLine)
        dialog.work.use_time_line = 0;
    if (dialog.DoModal()) {
        CopySun(dialog.work, *sun, timeLine);
        if (!timeLine) {
            SetDocumentModified(true);
            if (gMainView)
                ViewClass::DrawView(gMainView);
        }
    }
    return 1;
}

}  // namespace

int16_t SunLightDlg_RunFromRenderSettings(int16_t, int16_t) { return Run(false); }
int16_t SunLightDlg_RunFromRenderFile() { return Run(true); }
