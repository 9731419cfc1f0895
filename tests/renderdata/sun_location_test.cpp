// What the sun light dialogs compute: the current-time rule under pinned time zones and a fake
// calendar clock, the sun's position at Greenwich against the published solar position, the
// automatic colour's bytes, the orientation frame, and the city file (order, names refused or
// cut, damaged and absent files).
#include "renderdata/sun_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "common/test_support.h"
#include "raytrace/li_sun.h"
#include "renderdata/sun_settings.h"

namespace zdtest {
namespace {

std::time_t gNow = 0;
std::time_t FakeNow() { return gNow; }

// Pins TZ for one case and puts the previous zone back.
class PinnedZone {
public:
    explicit PinnedZone(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~PinnedZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

std::time_t Utc(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
    return timegm(&t);
}

class SunNow : public ::testing::Test {
protected:
    void SetUp() override { SUN_InstallCalendarClock(&FakeNow); }
    void TearDown() override { SUN_InstallCalendarClock(nullptr); }
};

TEST_F(SunNow, TheZoneComesFromTheLocalAndUniversalHoursOfOneInstant) {
    const struct {
        const char* tz;  // POSIX: the sign is west of UTC
        std::time_t utc;
        int32_t zone, localHour;
    } cases[] = {
        {"XXX-10", Utc(2024, 3, 4, 16, 0, 0), 10, 2},     // 02:00 local, the day before in UTC
        {"XXX+10", Utc(2024, 3, 5, 6, 0, 0), -10, 20},    // 20:00 local, the next day in UTC
        {"XXX-5:30", Utc(2024, 3, 5, 4, 45, 0), 6, 10},   // 10:15 local
        {"XXX-5:30", Utc(2024, 3, 5, 5, 15, 0), 5, 10},   // 10:45 local
        {"XXX-13", Utc(2024, 3, 5, 0, 0, 0), 13, 13},     // outside what the dialog accepts
        {"UTC0", Utc(2024, 6, 21, 12, 0, 0), 0, 12},
    };
    for (const auto& c : cases) {
        PinnedZone zone(c.tz);
        gNow = c.utc;
        SunSettings sun;
        SUN_SetNow(sun, false);
        EXPECT_EQ(sun.time_zone, c.zone) << c.tz;
        EXPECT_EQ(sun.hour, c.localHour) << c.tz;
        EXPECT_EQ(sun.year_end, 2000) << "the end is untouched";
    }
    EXPECT_EQ(SUN_ZoneOfHours(2, 16), 10);
    EXPECT_EQ(SUN_ZoneOfHours(20, 6), -10);
    EXPECT_EQ(SUN_ZoneOfHours(23, 0), -1) << "23 is above 13: 23 - 24";
}

TEST_F(SunNow, TheStartOrTheEndTakesTheLocalDateAndTime) {
    PinnedZone zone("XXX-1");
    gNow = Utc(2024, 3, 5, 13, 30, 15);
    SunSettings sun;
    SUN_SetNow(sun, true);
    EXPECT_EQ(sun.year_end, 2024);
    EXPECT_EQ(sun.month_end, 3);
    EXPECT_EQ(sun.day_end, 5);
    EXPECT_EQ(sun.hour_end, 14);
    EXPECT_EQ(sun.minute_end, 30);
    EXPECT_EQ(sun.second_end, 15);
    EXPECT_EQ(sun.time_zone, 1);
    EXPECT_EQ(sun.year, 0) << "the start is untouched";
}

// The published solar position (NOAA solar calculator) at the Royal Observatory, Greenwich,
// 51.48 N 0.0 E, at 12:00 UTC: 21 June 2024 altitude 61.95, azimuth 178.6; 21 December 2024
// altitude 15.07, azimuth 180.5 (degrees, no refraction).
TEST(SunPosition, GreenwichAtNoonAgainstThePublishedPosition) {
    const struct {
        int month, day;
        double altitude, azimuth;
    } cases[] = {{6, 21, 61.95, 178.6}, {12, 21, 15.07, 180.5}};
    for (const auto& c : cases) {
        const rt::LiHandle when = rt::LiTimeDateCreate();
        ASSERT_NE(when, 0u);
        rt::LiTimeDateSetDate(when, 2024, c.month, c.day);
        rt::LiTimeDateSetTime(when, 12, 0, 0, 0.0f);
        float altitude = 0, azimuth = 0;
        ASSERT_EQ(rt::LiSunPosition(51.48f, 0.0f, when, &altitude, &azimuth), rt::kLiOk);
        rt::LiTimeDateDestroy(when);
        EXPECT_NEAR(altitude, c.altitude, 0.2) << c.month;
        EXPECT_NEAR(azimuth, c.azimuth, 1.0) << c.month;
    }
    // The same moment in a local zone: 13:00 at UTC+1.
    const RGB8 noon = SUN_AutomaticColour(51.48, 0.0, 2024, 6, 21, 12, 0, 0, 0);
    const RGB8 shifted = SUN_AutomaticColour(51.48, 0.0, 2024, 6, 21, 13, 0, 0, 1);
    EXPECT_TRUE(noon.Equals(shifted));
    // High summer sun is near white; the sun below the horizon is black; a place that is not
    // a number counts as 0, 0 and gives no garbage.
    EXPECT_GE(noon.red, 250);
    EXPECT_GE(noon.blue, 150);
    const RGB8 night = SUN_AutomaticColour(51.48, 0.0, 2024, 12, 21, 0, 0, 0, 0);
    EXPECT_EQ(night.red + night.green + night.blue, 0);
    const RGB8 nan = SUN_AutomaticColour(std::nan(""), std::nan(""), 2024, 3, 20, 12, 0, 0, 0);
    const RGB8 equator = SUN_AutomaticColour(0, 0, 2024, 3, 20, 12, 0, 0, 0);
    EXPECT_TRUE(nan.Equals(equator));
}

TEST(SunColour, ComponentsBecomeBytes) {
    EXPECT_EQ(SUN_ColourByte(1.3), 255);
    EXPECT_EQ(SUN_ColourByte(-0.2), 0);
    EXPECT_EQ(SUN_ColourByte(0.5), 127);
    EXPECT_EQ(SUN_ColourByte(std::nan("")), 0);
    EXPECT_EQ(SUN_ColourByte(INFINITY), 255);
}

TEST(SunOrientation, EastAndUpFollowTheCrossProductsUnnormalised) {
    const auto same = [](const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    EXPECT_TRUE(same(SUN_EastFromUp(Pt3D(0, 1, 0), Pt3D(0, 0, 1)), Pt3D(1, 0, 0)));
    EXPECT_TRUE(same(SUN_EastFromUp(Pt3D(0, 1, 0), Pt3D(0, 1, 1)), Pt3D(0, 0, 0)));
    EXPECT_TRUE(same(SUN_UpFromEast(Pt3D(0, 2, 0), Pt3D(3, 0, 0)), Pt3D(0, 0, 6)));
    EXPECT_TRUE(same(SUN_UpFromEast(Pt3D(1, 1, 0), Pt3D(1, -1, 0)), Pt3D(0, 0, 2)));
    EXPECT_TRUE(same(SUN_UpFromEast(Pt3D(0, 1, 0), Pt3D(1, 0.5, 0)), Pt3D(0, 0, 1)));
    EXPECT_TRUE(SUN_OrientationAccepted(Pt3D(0, 2, 0), Pt3D(3, 0, 0)));
    EXPECT_FALSE(SUN_OrientationAccepted(Pt3D(0, 1, 0), Pt3D(1, 0.5, 0)));
    EXPECT_FALSE(SUN_OrientationAccepted(Pt3D(0, 1, 0), Pt3D(0, 0, 0)));
    EXPECT_FALSE(SUN_OrientationAccepted(Pt3D(0, 1, 0), Pt3D(INFINITY, 0, 0)));
}

class SunCities : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        const std::string path = dir_.file("cities.ini");
        std::ofstream(path) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempDir dir_;
};

TEST_F(SunCities, AddingSortsWithoutRegardToCaseAndReplacesAnExistingCity) {
    const std::string path = Write("[Athens]\nLatitude=37.98\nLongitude=23.73\nTimeZone=2\n"
                                   "[Zurich]\nLatitude=47.37\nLongitude=8.54\nTimeZone=1\n");
    SunCity berlin{52.52, 13.405, 1};
    ASSERT_TRUE(SUN_AddCity(path, "berlin", berlin));
    EXPECT_EQ(SUN_CityList(path), (std::vector<std::string>{"Custom", "Athens", "berlin", "Zurich"}));
    const SunCity back = SUN_ReadCity(path, "berlin");
    EXPECT_DOUBLE_EQ(back.latitude, 52.52);
    EXPECT_DOUBLE_EQ(back.longitude, 13.405);
    EXPECT_EQ(back.time_zone, 1);
    berlin.latitude = 52.0;
    ASSERT_TRUE(SUN_AddCity(path, "berlin", berlin));
    EXPECT_EQ(SUN_CityList(path).size(), 4u);
    EXPECT_DOUBLE_EQ(SUN_ReadCity(path, "berlin").latitude, 52.0);
    SUN_DeleteCity(path, "Athens");
    EXPECT_EQ(SUN_CityList(path), (std::vector<std::string>{"Custom", "berlin", "Zurich"}));
}

TEST_F(SunCities, NamesThatWouldBreakTheFileAreRefusedAndLongNamesCut) {
    const std::string path = Write("[Athens]\nLatitude=37.98\n");
    for (const char* bad : {"", "Bad[name", "Bad]name", "two\nlines", "tab\there", ";comment", "cr\rhere"}) {
        EXPECT_FALSE(SUN_CityNameAccepted(bad)) << bad;
        EXPECT_FALSE(SUN_AddCity(path, bad, SunCity{})) << bad;
    }
    EXPECT_TRUE(SUN_CityNameAccepted("   "));
    EXPECT_TRUE(SUN_CityNameAccepted("São Paulo; Brazil"));
    EXPECT_EQ(Read(path), "[Athens]\nLatitude=37.98\n") << "a refused name leaves the file alone";
    EXPECT_FALSE(SUN_AddCity(path, "Nowhere", SunCity{std::nan(""), 0, 0}));
    const std::string typed(35, 'a');
    EXPECT_EQ(SUN_CutCityName(typed), std::string(29, 'a'));
    // 28 ASCII bytes and a two-byte character: the character does not fit and goes whole.
    const std::string accented = std::string(28, 'b') + "\xC3\xA9" + "cc";
    EXPECT_EQ(SUN_CutCityName(accented), std::string(28, 'b'));
}

TEST_F(SunCities, AbsentOrDamagedFilesListWhatTheyCan) {
    EXPECT_EQ(SUN_CityList(dir_.file("none.ini")), std::vector<std::string>{"Custom"});
    EXPECT_FALSE(std::filesystem::exists(dir_.file("none.ini"))) << "reading creates nothing";
    const std::string damaged = "[Oslo]\nLatitude=nan\nLongitude=1e999\nTimeZone=abc\n[\n=3\n[Rome\nLatitude=41.9\n"
                                "garbage line\n[Lima]\nLatitude=-12.05\n";
    const std::string path = Write(damaged);
    const std::vector<std::string> list = SUN_CityList(path);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "Custom");
    EXPECT_NE(std::find(list.begin(), list.end(), "Oslo"), list.end());
    const SunCity oslo = SUN_ReadCity(path, "Oslo");
    EXPECT_EQ(oslo.latitude, 0.0);
    EXPECT_EQ(oslo.longitude, 0.0);
    EXPECT_EQ(oslo.time_zone, 0);
    EXPECT_EQ(Read(path), damaged) << "listing and reading never rewrite the file";
}

// The cities the program ships: capitals and large cities, in order, each a place on the
// earth whose standard time zone's meridian lies near it (a whole number of hours east).
TEST(ShippedCities, TheListHoldsTheWorldsCapitalsWithTheirPlacesAndZones) {
    const std::string path = SourceDir() + "/data/Environ/cities.ini";
    const std::vector<std::string> list = SUN_CityList(path);
    ASSERT_GT(list.size(), 150u);
    EXPECT_EQ(list[0], "Custom");
    EXPECT_TRUE(std::is_sorted(list.begin() + 1, list.end(), [](const std::string& a, const std::string& b) {
        return Ini::LessNoCase(a, b);
    }));
    for (size_t i = 1; i < list.size(); ++i) {
        const SunCity c = SUN_ReadCity(path, list[i]);
        EXPECT_TRUE(SUN_CityNameAccepted(list[i]) && list[i].size() <= kSunCityNameBytes) << list[i];
        EXPECT_TRUE(c.latitude >= -90 && c.latitude <= 90 && c.latitude != 0) << list[i];
        EXPECT_TRUE(c.longitude >= -180 && c.longitude <= 180 && c.longitude != 0) << list[i];
        EXPECT_LT(std::fabs(c.longitude - 15.0 * c.time_zone), 33.0) << list[i];
    }
    struct Known {
        const char* name;
        double latitude, longitude;
        int32_t zone;
    };
    for (const Known& k : {Known{"London", 51.51, -0.13, 0}, Known{"Tokyo", 35.69, 139.69, 9},
                           Known{"Buenos Aires", -34.60, -58.38, -3}, Known{"Nairobi", -1.29, 36.82, 3},
                           Known{"Sydney", -33.87, 151.21, 10}, Known{"Washington", 38.91, -77.04, -5}}) {
        const SunCity c = SUN_ReadCity(path, k.name);
        EXPECT_NEAR(c.latitude, k.latitude, 0.01) << k.name;
        EXPECT_NEAR(c.longitude, k.longitude, 0.01) << k.name;
        EXPECT_EQ(c.time_zone, k.zone) << k.name;
    }
}

// The user's cities: read from the user's settings folder first and from the installation
// second; a change goes to the user's own copy (made from the shipped list), never to the
// installation; a write that fails answers false and changes nothing.
class UserCities : public AppTreeTest {};

TEST_F(UserCities, ChangesGoToTheUsersCopyAndAFailedWriteIsTold) {
    const std::string shipped = "[Oslo]\nLatitude=59.914\nLongitude=10.752\nTimeZone=1\n";
    Put(Tree("Environ/cities.ini"), shipped);
    EXPECT_TRUE(std::filesystem::equivalent(SUN_CitiesPath(), Tree("Environ/cities.ini")))
        << "no copy of the user's yet";
    EXPECT_EQ(SUN_CityList(SUN_CitiesPath()), (std::vector<std::string>{"Custom", "Oslo"}));
    const std::string mine = SUN_CitiesForChange();
    EXPECT_EQ(mine, User("Environ/cities.ini"));
    ASSERT_TRUE(SUN_AddCity(mine, "Bergen", SunCity{60.39, 5.32, 1}));
    EXPECT_EQ(SUN_CitiesPath(), mine) << "the user's copy is read first";
    EXPECT_EQ(SUN_CityList(SUN_CitiesPath()), (std::vector<std::string>{"Custom", "Bergen", "Oslo"}));
    ASSERT_TRUE(SUN_DeleteCity(SUN_CitiesForChange(), "Oslo"));
    EXPECT_EQ(SUN_CityList(SUN_CitiesPath()), (std::vector<std::string>{"Custom", "Bergen"}));
    EXPECT_EQ(ReadFileBytes(Tree("Environ/cities.ini")), shipped) << "the installation is never written";

    // A user copy that cannot be written (a folder stands in its place): told, nothing changed.
    std::filesystem::remove(mine);
    std::filesystem::create_directories(mine);
    EXPECT_FALSE(SUN_AddCity(SUN_CitiesForChange(), "Trondheim", SunCity{63.43, 10.40, 1}));
    EXPECT_FALSE(SUN_DeleteCity(SUN_CitiesForChange(), "Oslo"));
    EXPECT_TRUE(std::filesystem::is_directory(mine));
    EXPECT_EQ(ReadFileBytes(Tree("Environ/cities.ini")), shipped);
}

}  // namespace
}  // namespace zdtest
