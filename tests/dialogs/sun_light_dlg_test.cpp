// The sun light settings dialog and its two small dialogs: the current date and zone a record
// without a date opens on (fake calendar clock, pinned zone), the city list and what choosing a
// city does, the checks that keep OK disabled, the colour-temperature presets, and the add-city
// and orientation dialogs' rules.
#include "dialogs/render/sun_light_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "dialogs/render/sun_city_dlgs.h"
#include "display/view_tools_fixture.h"
#include "platform/w32/user.h"
#include "renderdata/sun_location.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

using Sun = qenSunLightSettingsDlgC;

std::time_t gNow = 0;
std::time_t FakeNow() { return gNow; }

void Show(qenDialog* dialog) {
    qenEventDlg shown(kEvDlgShown);
    qenDialog::DispatchEvent(dialog, kIdDialog, &shown);
}

void Type(qenDialog* dialog, int32_t id, const char* text) {
    qenControl* c = dialog->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    w32::SetWindowTextA(c->GetSysObj(), text);
    c->ClearChanged();
    qenEventEdit e(kEvTextChange, c);
    qenDialog::DispatchEvent(dialog, id, &e);
}

void Choose(qenDialog* dialog, int32_t id, int16_t index) {
    auto* c = dynamic_cast<qenBaseListControl*>(dialog->FindControl(id));
    ASSERT_NE(c, nullptr) << id;
    c->SetSelection(index);
    qenEventDropDown e(kEvSelChange, c);
    qenDialog::DispatchEvent(dialog, id, &e);
}

std::string Text(qenDialog* dialog, int32_t id) {
    char text[128] = "";
    dialog->GetItemText(id, text, sizeof text);
    return text;
}

bool Enabled(qenDialog* dialog, int32_t id) {
    qenControl* c = dialog->FindControl(id);
    return c && w32::IsWindowEnabled(c->GetSysObj());
}

int16_t Selected(qenDialog* dialog, int32_t id) {
    auto* c = dynamic_cast<qenBaseListControl*>(dialog->FindControl(id));
    int16_t index = -1;
    if (c)
        c->GetSelectedIndex(&index, nullptr, 0);
    return index;
}

class SunLightDlg : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        SUN_InstallCalendarClock(&FakeNow);
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz)
            tz_ = tz;
        std::remove(SUN_UserCitiesPath().c_str());
    }
    void TearDown() override {
        SUN_InstallCalendarClock(nullptr);
        if (hadTz_)
            setenv("TZ", tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        std::remove(SUN_UserCitiesPath().c_str());
        ViewToolsTest::TearDown();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    bool hadTz_ = false;
    std::string tz_;
};

TEST_F(SunLightDlg, ARecordWithoutADateOpensOnTheLocalDateTimeAndZone) {
    Zone("XXX-1");
    std::tm t{};
    t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 13, t.tm_min = 30, t.tm_sec = 15;
    gNow = timegm(&t);  // 14:30:15 local
    Sun dialog(0, 1, false);
    dialog.work.year = 0;
    Show(&dialog);
    EXPECT_EQ(Text(&dialog, Sun::kYear), "2024");
    EXPECT_EQ(Selected(&dialog, Sun::kMonth), 2);
    EXPECT_EQ(Text(&dialog, Sun::kDay), "5");
    EXPECT_EQ(Text(&dialog, Sun::kHour), "14");
    EXPECT_EQ(Text(&dialog, Sun::kMinute), "30");
    EXPECT_EQ(Text(&dialog, Sun::kSecond), "15");
    EXPECT_EQ(Text(&dialog, Sun::kZone), "1");
    EXPECT_TRUE(Enabled(&dialog, kIdOk));
    // A zone thirteen hours ahead comes from the clock but is not accepted.
    Zone("XXX-13");
    t.tm_hour = 0;  // 13:30 local: 13 - 0
    gNow = timegm(&t);
    qenEventPushBtn now(kEvPushed, dialog.FindControl(Sun::kNowStart));
    qenDialog::DispatchEvent(&dialog, Sun::kNowStart, &now);
    EXPECT_EQ(dialog.work.time_zone, 13);
    EXPECT_FALSE(Enabled(&dialog, kIdOk));
    // A record with a date keeps it.
    Sun dated(0, 1, false);
    dated.work.year = 1999;
    Show(&dated);
    EXPECT_EQ(Text(&dated, Sun::kYear), "1999");
}

TEST_F(SunLightDlg, TheCityListAndChoosingACity) {
    {
        Sun dialog(0, 1, false);
        Show(&dialog);
        auto* list = dynamic_cast<qenDropDownControl*>(dialog.FindControl(Sun::kCity));
        int16_t count = 0;
        ASSERT_TRUE(list && list->GetItemCount(&count));
        EXPECT_EQ(count, 1) << "no cities.ini: only Custom";
        EXPECT_TRUE(Enabled(&dialog, Sun::kLatitude));
    }
    ASSERT_TRUE(SUN_AddCity(SUN_CitiesForChange(), "Zurich", SunCity{47.37, 8.54, 1}));
    ASSERT_TRUE(SUN_AddCity(SUN_CitiesForChange(), "Athens", SunCity{37.98, 23.73, 2}));
    ASSERT_TRUE(SUN_AddCity(SUN_CitiesForChange(), "berlin", SunCity{52.52, 13.405, 1}));
    Sun dialog(0, 1, false);
    dialog.work.latitude = 10;
    Show(&dialog);
    auto* list = dynamic_cast<qenDropDownControl*>(dialog.FindControl(Sun::kCity));
    std::vector<std::string> names;
    for (int16_t i = 0; i < 4; ++i) {
        std::string text;
        list->GetItemText(i, &text);
        names.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Custom", "Athens", "berlin", "Zurich"}));
    EXPECT_EQ(Text(&dialog, Sun::kLatitude), "10");
    Choose(&dialog, Sun::kCity, 1);
    EXPECT_EQ(dialog.work.city, 1);
    EXPECT_EQ(Text(&dialog, Sun::kLatitude), "37.98");
    EXPECT_DOUBLE_EQ(dialog.work.longitude, 23.73);
    EXPECT_EQ(dialog.work.time_zone, 2);
    for (int32_t id : {Sun::kLatitude, Sun::kLongitude, Sun::kZone})
        EXPECT_FALSE(Enabled(&dialog, id)) << id;
    // Custom again: the fields come back with the last city's values.
    Choose(&dialog, Sun::kCity, 0);
    EXPECT_TRUE(Enabled(&dialog, Sun::kLatitude));
    EXPECT_DOUBLE_EQ(dialog.work.latitude, 37.98);
    // A stored city opens with the file's values over the record's.
    Sun stored(0, 1, false);
    stored.work.city = 3;
    stored.work.latitude = 0;
    stored.work.year = 2024, stored.work.month = 6, stored.work.day = 21, stored.work.hour = 12;
    Show(&stored);
    EXPECT_DOUBLE_EQ(stored.work.latitude, 47.37);
    // The automatic colour follows the place and the hour.
    const RGB8 noon = stored.work.custom_sun_color;
    Type(&stored, Sun::kHour, "0");
    EXPECT_TRUE(stored.work.custom_sun_color.Differs(noon));
}

TEST_F(SunLightDlg, OutOfRangeValuesKeepOkDisabled) {
    struct Case {
        const char* what;
        int16_t sky;  // the sky parameter shown, -1: none chosen
        int32_t field;
        const char* typed;
        bool ok;
    } cases[] = {
        {"hour 24", -1, Sun::kHour, "24", false},
        {"hour -7 is 7", -1, Sun::kHour, "-7", true},
        {"hour abc is 0", -1, Sun::kHour, "abc", true},
        {"zone 13", -1, Sun::kZone, "13", false},
        {"zone -13", -1, Sun::kZone, "-13", true},
        {"zone 1e20", -1, Sun::kZone, "1e20", false},
        {"latitude 91", -1, Sun::kLatitude, "91", false},
        {"longitude -180", -1, Sun::kLongitude, "-180", true},
        {"day 32", -1, Sun::kDay, "32", false},
        {"day 0", -1, Sun::kDay, "0", false},
        {"intensity -1", -1, Sun::kIntensity, "-1", false},
        {"cloudiness 1", 0, Sun::kSkyValue, "1", false},
        {"cloudiness 0.999", 0, Sun::kSkyValue, "0.999", true},
        {"pressure 2501", 1, Sun::kSkyValue, "2501", false},
        {"pressure 2500", 1, Sun::kSkyValue, "2500", true},
        {"alpha 2.1", 2, Sun::kSkyValue, "2.1", false},
        {"aod 1", 3, Sun::kSkyValue, "1", true},
    };
    for (const Case& c : cases) {
        Sun dialog(0, 1, false);
        dialog.work.year = 2024;
        Show(&dialog);
        if (c.sky >= 0)
            Choose(&dialog, Sun::kSkyList, c.sky);
        Type(&dialog, c.field, c.typed);
        EXPECT_EQ(Enabled(&dialog, kIdOk), c.ok) << c.what;
    }
    // Sky parameter 1 shows the pressure and its range.
    Sun dialog(0, 1, false);
    Show(&dialog);
    Choose(&dialog, Sun::kSkyList, 1);
    EXPECT_EQ(Text(&dialog, Sun::kSkyValue), "1013");
    double lo = 0, hi = 0;
    dynamic_cast<qenSliderControl*>(dialog.FindControl(Sun::kSkySlider))->GetValueRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2500);
    // The time line's end is not checked.
    Sun timeLine(0, 1, true);
    timeLine.work.year = timeLine.work.year_end = 2024;
    Show(&timeLine);
    Type(&timeLine, Sun::kDayEnd, "0");
    EXPECT_TRUE(Enabled(&timeLine, kIdOk));
}

TEST_F(SunLightDlg, TemperaturePresetsAndTheSlider) {
    Sun dialog(0, 1, false);
    dialog.work.automatic_sun_color = 0;
    dialog.work.by_color = 0;
    Show(&dialog);
    auto* slider = dynamic_cast<qenSliderControl*>(dialog.FindControl(Sun::kTemperatureSlider));
    ASSERT_NE(slider, nullptr);
    slider->MoveTo(4000);
    qenEventSlider moved(2305, slider);
    qenDialog::DispatchEvent(&dialog, Sun::kTemperatureSlider, &moved);
    EXPECT_EQ(dialog.work.temperature, 4000);
    EXPECT_EQ(Selected(&dialog, Sun::kPreset), 0);
    EXPECT_EQ(Text(&dialog, Sun::kTemperatureReadout), "4000K");
    Choose(&dialog, Sun::kPreset, 10);
    EXPECT_EQ(dialog.work.temperature, 6500);
    uint16_t pos = 0;
    slider->GetPos(&pos);
    EXPECT_EQ(pos, 6500);
    EXPECT_EQ(Text(&dialog, Sun::kTemperatureReadout), "4000K");
    // A preset name the list lacks opens on item 0.
    Sun unknown(0, 1, false);
    unknown.work.str_preset = "gone";
    Show(&unknown);
    EXPECT_EQ(Selected(&unknown, Sun::kPreset), 0);
}

TEST_F(SunLightDlg, AddCityChecksTheNameAndTheValues) {
    qenAddCitySunLightSettingsDlgC add(0, 1);
    using A = qenAddCitySunLightSettingsDlgC;
    EXPECT_FALSE(Enabled(&add, kIdOk));
    Type(&add, A::kName, "Paris");
    Type(&add, A::kLatitude, "48.85");
    Type(&add, A::kLongitude, "2.35");
    EXPECT_FALSE(Enabled(&add, kIdOk)) << "no zone typed yet";
    Type(&add, A::kZone, "1");
    EXPECT_TRUE(Enabled(&add, kIdOk));
    Type(&add, A::kLatitude, "91");
    EXPECT_FALSE(Enabled(&add, kIdOk));
    Type(&add, A::kLatitude, "48.85");
    Type(&add, A::kZone, "abc");
    EXPECT_FALSE(Enabled(&add, kIdOk));
    Type(&add, A::kZone, "1");
    for (const char* bad : {"Par[is", "Par]is", ";Paris"}) {
        Type(&add, A::kName, bad);
        EXPECT_FALSE(Enabled(&add, kIdOk)) << bad;
    }
    Type(&add, A::kName, "   ");
    EXPECT_TRUE(Enabled(&add, kIdOk)) << "spaces are a name";
    Type(&add, A::kName, std::string(35, 'n').c_str());
    EXPECT_EQ(add.name, std::string(29, 'n'));
    Type(&add, A::kLongitude, "nan");
    EXPECT_FALSE(Enabled(&add, kIdOk));
}

TEST_F(SunLightDlg, OrientationNeedsTwoPerpendicularVectors) {
    using O = qenOrientationSunLightDlgC;
    O dialog(0, 1);
    dialog.SetNorth(Pt3D(0, 1, 0));
    dialog.SetEastFromUp(Pt3D(0, 0, 1));
    Show(&dialog);
    EXPECT_EQ(Text(&dialog, O::kEastX), "1");
    EXPECT_TRUE(Enabled(&dialog, kIdOk));
    Type(&dialog, O::kNorthY, "2");
    Type(&dialog, O::kEastX, "3");
    EXPECT_TRUE(Enabled(&dialog, kIdOk));
    const Pt3D up = dialog.GetUp();
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, 0);
    EXPECT_EQ(up.z, 6);
    Type(&dialog, O::kNorthY, "1");
    Type(&dialog, O::kEastX, "1");
    Type(&dialog, O::kEastY, "0.5");
    EXPECT_FALSE(Enabled(&dialog, kIdOk));
    Type(&dialog, O::kEastY, "x");
    EXPECT_DOUBLE_EQ(dialog.east.y, 0.5) << "a text that is no number leaves the component";
    // A stored north and up that are not perpendicular open with east 0 and OK disabled.
    O skew(0, 1);
    skew.SetNorth(Pt3D(0, 1, 0));
    skew.SetEastFromUp(Pt3D(0, 1, 1));
    Show(&skew);
    EXPECT_FALSE(Enabled(&skew, kIdOk));
}

}  // namespace
}  // namespace zdtest
