// The renderer's sun: solar positions of known places and dates, the clear-sky intensity under
// sky models, and the "sun" light's direction in a picture.
#include "raytrace_shading_fixture.h"

#include "raytrace/li_sun.h"

#include <algorithm>
#include <cmath>

namespace rttest {
namespace {

class Sun : public Shading {
protected:
    static LiHandle When(int y, int mo, int d, int h, int mi, float zone = 0) {
        LiHandle t = LiTimeDateCreate();
        EXPECT_EQ(LiTimeDateSetDate(t, y, mo, d), kLiOk);
        EXPECT_EQ(LiTimeDateSetTime(t, h, mi, 0, zone), kLiOk);
        return t;
    }
};

TEST_F(Sun, PositionsOfKnownPlacesAndTimes) {
    struct Case {
        const char* what;
        float lat, lon;
        int y, mo, d, h, mi;
        float zone;
        double altitude, altTol, azimuth, azTol;
    };
    const std::vector<Case> cases = {
        {"Greenwich midsummer noon", 51.48f, 0, 2000, 6, 21, 12, 0, 0, 62, 1, 180, 2},
        {"Greenwich midwinter noon", 51.48f, 0, 2000, 12, 21, 12, 0, 0, 15, 1, 180, 2},
        // The same moment given in the zone two hours east.
        {"Greenwich noon from UTC+2", 51.48f, 0, 2000, 6, 21, 14, 0, 2, 62, 1, 180, 2},
        // Sydney's winter noon (south: the sun stands in the north).
        {"Sydney noon", -33.87f, 151.21f, 2000, 6, 21, 12, 0, 10, 32.7, 1, 0, 3},
        // On the equator at the equinox, 06:00 local solar time: the sun rises in the east.
        {"equator sunrise", 0, 0, 2000, 3, 20, 6, 7, 0, 0, 1.5, 90, 2},
        {"Greenwich midnight", 51.48f, 0, 2000, 6, 21, 0, 0, 0, -15, 1, 0, 3},
    };
    for (const Case& c : cases) {
        LiHandle t = When(c.y, c.mo, c.d, c.h, c.mi, c.zone);
        float alt = 0, az = 0;
        ASSERT_EQ(LiSunPosition(c.lat, c.lon, t, &alt, &az), kLiOk) << c.what;
        EXPECT_NEAR(alt, c.altitude, c.altTol) << c.what;
        const double daz = std::fmod(std::fabs(az - c.azimuth) + 180.0, 360.0) - 180.0;
        EXPECT_NEAR(daz, 0, c.azTol) << c.what << " azimuth " << az;
    }
}

TEST_F(Sun, IntensityFallsWithCloudsAndIsNothingAtNight) {
    LiHandle noon = When(2000, 6, 21, 12, 0);
    float alt = 0, az = 0;
    ASSERT_EQ(LiSunPosition(51.48f, 0, noon, &alt, &az), kLiOk);
    float clear = 0, cloudy = 0, colour[3] = {0, 0, 0};
    LiHandle sky = LiSkyTypeCreate();
    ASSERT_EQ(LiSunIntensity(alt, noon, sky, kLiUnitsLux, &clear, colour), kLiOk);
    EXPECT_GT(clear, 60000);
    EXPECT_LT(clear, 128000);
    // Warmer than white: blue is scattered out first.
    EXPECT_FLOAT_EQ(std::max({colour[0], colour[1], colour[2]}), 1.0f);
    EXPECT_GT(colour[0], colour[2]);
    ASSERT_EQ(LiSkyTypeSetArg(sky, kLiSkyCloudiness, 1), kLiOk);
    ASSERT_EQ(LiSunIntensity(alt, noon, sky, kLiUnitsLux, &cloudy, colour), kLiOk);
    EXPECT_LT(cloudy, clear);
    // Low sun: longer air mass, less light and a redder colour.
    float low = 0, lowColour[3];
    ASSERT_EQ(LiSunIntensity(5, noon, 0, kLiUnitsLux, &low, lowColour), kLiOk);
    EXPECT_LT(low, clear);
    EXPECT_LT(lowColour[2], colour[2]);

    LiHandle midnight = When(2000, 6, 21, 0, 0);
    ASSERT_EQ(LiSunPosition(51.48f, 0, midnight, &alt, &az), kLiOk);
    float night = 1;
    ASSERT_EQ(LiSunIntensity(alt, midnight, 0, kLiUnitsLux, &night, colour), kLiOk);
    EXPECT_EQ(night, 0);

    // Refusals keep what was set.
    LiHandle t = LiTimeDateCreate();
    EXPECT_EQ(LiTimeDateSetDate(t, 2001, 2, 29), kLiBadArgument);
    EXPECT_EQ(LiTimeDateSetDate(t, 2000, 13, 1), kLiBadArgument);
    EXPECT_EQ(LiTimeDateSetTime(t, 24, 0, 0, 0), kLiBadArgument);
    EXPECT_EQ(LiTimeDateSetTime(t, 12, 0, 0, 15), kLiBadArgument);
    EXPECT_EQ(LiSkyTypeSetArg(sky, kLiSkyCloudiness, 1.5f), kLiBadArgument);
    EXPECT_EQ(LiSkyTypeSetArg(sky, 9, 1), kLiNotFound);
    EXPECT_EQ(LiSunPosition(91, 0, t, &alt, &az), kLiBadArgument);
    EXPECT_EQ(LiSkyTypeDestroy(sky), kLiOk);
    EXPECT_EQ(LiSunIntensity(30, noon, sky, kLiUnitsLux, &clear, colour), kLiBadHandle);
    EXPECT_EQ(LiTimeDateDestroy(t), kLiOk);
    EXPECT_EQ(LiSunPosition(0, 0, t, &alt, &az), kLiBadHandle);
}

TEST_F(Sun, TheSunLightShinesFromItsAltitudeAndAzimuth) {
    // A matte floor with a block on it; the sun in the east (azimuth 90 from north +y about up
    // +z) throws the block's shadow west.
    const auto sun = [](float altitude, float azimuth) {
        LiHandle l = LiShaderCreate(kLiClassLight, "sun");
        EXPECT_NE(l, 0u);
        EXPECT_EQ(LiShaderSetArg(l, "altitude", LiValue::Float(altitude)), kLiOk);
        EXPECT_EQ(LiShaderSetArg(l, "azimuth", LiValue::Float(azimuth)), kLiOk);
        EXPECT_EQ(LiShaderSetArg(l, "shadows", LiValue::Bool(true)), kLiOk);
        return l;
    };
    SetPrimitives({WithMaterial(Floor(2), Surface({1, 1, 1}, "matte", {{"ambient factor", LiValue::Float(0)}})),
                   WithMaterial(Box({-0.25f, -0.25f, 0}, {0.25f, 0.25f, 1}), Material(1, 1, 1))});
    TopView(4, 40, 40);
    struct Case {
        float altitude, azimuth;
        int open, west, east;  // floor far off, just west and just east of the block
    };
    for (const Case& c : std::vector<Case>{{30, 90, 128, 0, 128}, {90, 0, 255, 255, 255}, {30, 270, 128, 128, 0},
                                           {-5, 90, 0, 0, 0}}) {
        SetLights({sun(c.altitude, c.azimuth)});
        const auto px = Photo(40, 40);
        const auto at = [&](int x, int y) { return int(px[(y * 40 + x) * 3]); };
        EXPECT_NEAR(at(20, 3), c.open, 2) << c.altitude << " " << c.azimuth;
        EXPECT_NEAR(at(15, 20), c.west, 2) << c.altitude << " " << c.azimuth;
        EXPECT_NEAR(at(25, 20), c.east, 2) << c.altitude << " " << c.azimuth;
    }
}

}  // namespace
}  // namespace rttest
