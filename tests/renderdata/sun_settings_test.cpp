// Sun and wireframe settings: their document records of every version in both stream forms,
// the Render menu items they check, the time line of animated renders, and the "sun" light.
#include "renderdata/sun_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/doc_read_flags.h"
#include "render_record_stream.h"
#include "renderdata/shader_classes.h"
#include "renderdata/wireframe_settings.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

// Writes sun and wireframe settings to a record file, reads them back through the document stream
// and checks the fields, the returned version and the menu marks. Read answers 0 for a current
// record, the version number for an older one and 100 for a damaged one. Older records are made
// either by patching the version byte of a current record or by writing the old layout item by
// item. The last two tests use no stream: they step the time line and build a light from the
// settings.
class SunRecords : public RenderData {
protected:
    void TearDown() override {
        // The flag is a global and the wireframe test leaves it true, which would change how later
        // tests read old records.
        gDocIsVersion805or806 = false;
        RenderData::TearDown();
    }
    std::string Path() const { return root_.path().string() + "/record.bin"; }
    // The values checked after reading differ from those of a fresh SunSettings, for example
    // temperature 4200 against 1700 and by_color 0 against 1, so an item that was not read shows
    // up.
    static SunSettings Changed() {
        SunSettings s;
        s.is_on = 1;
        s.city = 7;
        s.latitude = 51.5;
        s.longitude = -0.12;
        s.draw_compass = 0;
        s.north = Pt3D(1, 0, 0);
        s.year = 2024;
        s.month = 6;
        s.hour = 15;
        s.time_zone = 1;
        s.use_time_line = 1;
        s.year_end = 2025;
        s.automatic_sun_color = 0;
        s.custom_sun_color = RGB8(10, 20, 30);
        s.by_color = 0;
        s.temperature = 4200;
        s.str_preset = "Dusk";
        s.intensity = 55;
        s.intensity_units = 3;
        s.use_sky_type = 1;
        s.aod = 0.4;
        return s;
    }
};

TEST_F(SunRecords, EveryVersionReadsWhatItCarriesAndLeavesTheRest) {
    // The same record must survive as binary and as text.
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const SunSettings written = Changed();
        const std::string bytes = WriteRecordBytes(Path(), type, [&](DocumentStream* s) { written.Write(s, type); });
        // Set up before the read, because the menu item is marked while the record is being read.
        MenuMarks marks;
        SunSettings read;
        ReadRecordBytes(Path(), type, bytes, [&](DocumentStream* s) { EXPECT_EQ(read.Read(s, type), 0); });
        EXPECT_EQ(read.latitude, 51.5);
        EXPECT_EQ(read.north.x, 1);
        EXPECT_EQ(read.hour, 15);
        EXPECT_EQ(read.year_end, 2025);
        EXPECT_EQ(read.custom_sun_color.blue, 30);
        EXPECT_EQ(read.temperature, 4200);
        EXPECT_EQ(read.str_preset, "Dusk");
        // Exact equality, in the text form too: writing 0.4 as text and reading it back must lose
        // no digits.
        EXPECT_EQ(read.aod, 0.4);
        EXPECT_EQ(read.use_sky_type, 1);
        ASSERT_EQ(marks.marks.size(), 1u);
        // The pair is the menu item and its check state: item 13 belongs to the sun, item 15 to
        // the wireframe.
        EXPECT_EQ(marks.marks[0], std::make_pair(int16_t(13), int16_t(1)));

        // Damaged: answered 100, nothing taken, the menu left alone.
        SunSettings kept;
        // Only the first 40 bytes remain, so the stream ends in the middle of the record.
        ReadRecordBytes(Path(), type, bytes.substr(0, 40), [&](DocumentStream* s) { EXPECT_EQ(kept.Read(s, type), 100); });
        // Still the initial value, so items read before the break must not reach the settings one
        // by one.
        EXPECT_EQ(kept.latitude, 0);
        // The single mark is the one from the good read above.
        EXPECT_EQ(marks.marks.size(), 1u);
    }
    // Older versions: the version word patched, the items they lack never read.
    SunSettings off = Changed();
    // Switched off so that the expected mark is 0; a reader that marked the item without looking
    // at is_on would fail.
    off.is_on = 0;
    std::string bytes = WriteRecordBytes(Path(), STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { off.Write(s, STRM_BINARY_DOCUMENT); });
    for (int16_t version : {1, 2}) {
        // The version is a two-byte word with its high byte first, so a small version number sits
        // in bytes[1] alone. The later items stay in the record as unread bytes.
        bytes[1] = static_cast<char>(version);
        MenuMarks marks;
        SunSettings read;
        // The record holds 3 and neither old version carries this item, so 9 must survive. A seed
        // unlike both the default and the record shows that the field was not touched.
        read.intensity_units = 9;
        ReadRecordBytes(Path(), STRM_BINARY_DOCUMENT, bytes,
                        [&](DocumentStream* s) { EXPECT_EQ(read.Read(s, STRM_BINARY_DOCUMENT), version); });
        EXPECT_EQ(read.year_end, 2025) << version;
        // The colour choice came with version 2. Version 1 leaves the initial automatic colour and
        // red 255, while version 2 takes 0 and red 10 from the record.
        EXPECT_EQ(read.automatic_sun_color, version == 1 ? 1 : 0) << version;
        EXPECT_EQ(read.custom_sun_color.red, version == 1 ? 255 : 10) << version;
        // From here on the items are newer than version 2: the record says by_color 0 and
        // temperature 4200, yet the initial 1 and 1700 remain.
        EXPECT_EQ(read.by_color, 1) << version;
        EXPECT_EQ(read.temperature, 1700) << version;
        EXPECT_EQ(read.intensity_units, 9) << version;
        EXPECT_EQ(read.aod, 0.0) << version;
        ASSERT_EQ(marks.marks.size(), 1u);
        EXPECT_EQ(marks.marks[0], std::make_pair(int16_t(13), int16_t(0))) << "is_on 0 unchecks";
    }
}

TEST_F(SunRecords, WireframeVersionsAndTheOnFlagOfOldDocuments) {
    WireframeSettings w;
    w._is_on = 1;
    // 2.5 and 4.0 are exact in binary floating point, so the reads below can be compared for
    // equality.
    w.common_line_weight = 2.5f;
    w.edges_colour = RGB8(1, 2, 3);
    w.hidden_edges = 1;
    w.edges_line_weight = 4.0f;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const std::string bytes = WriteRecordBytes(Path(), type, [&](DocumentStream* s) { w.Write(s, type); });
        MenuMarks marks;
        WireframeSettings read;
        ReadRecordBytes(Path(), type, bytes, [&](DocumentStream* s) { EXPECT_EQ(read.Read(s, type), 0); });
        EXPECT_EQ(read._is_on, 1);
        EXPECT_EQ(read.common_line_weight, 2.5f);
        EXPECT_EQ(read.edges_colour.blue, 3);
        EXPECT_EQ(read.hidden_edges, 1);
        EXPECT_EQ(read.edges_line_weight, 4.0f);
        ASSERT_EQ(marks.marks.size(), 1u);
        EXPECT_EQ(marks.marks[0], std::make_pair(int16_t(15), int16_t(1)));
    }
    // Version 3 ends before the edge line weight.
    std::string v3 = WriteRecordBytes(Path(), STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { w.Write(s, STRM_BINARY_DOCUMENT); });
    // Patches the low byte of the version word, as for the sun record.
    v3[1] = 3;
    WireframeSettings keeps;
    // The record holds 4.0, so a remaining 7.0 proves that the weight was not read. hidden_edges
    // lies before it and still arrives.
    keeps.edges_line_weight = 7.0f;
    ReadRecordBytes(Path(), STRM_BINARY_DOCUMENT, v3, [&](DocumentStream* s) { EXPECT_EQ(keeps.Read(s, STRM_BINARY_DOCUMENT), 3); });
    EXPECT_EQ(keeps.edges_line_weight, 7.0f);
    EXPECT_EQ(keeps.hidden_edges, 1);

    // Versions 1 and 2 carry the on flag only in documents of 8.05 and 8.06.
    const auto old = [&](int16_t version, bool withOn) {
        // Written item by item because Write produces only the current layout, and these versions
        // differ from it near the start, where patching the version would not help.
        return WriteRecordBytes(Path(), STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            const uint8_t t = STRM_BINARY_DOCUMENT;
            STRM_WriteShort(s, t, version);
            // This byte comes ahead of the others, so a reader that expects it when it is absent,
            // or the reverse, takes each later item from the wrong place.
            if (withOn)
                STRM_WriteByte(s, t, 1);
            STRM_WriteByte(s, t, 0);  // wireframe_is_on
            STRM_WriteByte(s, t, 1);
            STRM_WriteFloat(s, t, 3.0f);
            STRM_WriteByte(s, t, 0);
            RGB8(9, 9, 9).Write(s, t);
            STRM_WriteByte(s, t, 1);
            STRM_WriteByte(s, t, 1);
            // Version 2 adds the edge items. Among its single bytes only one is 1, the one
            // expected in silhouette_edges.
            if (version >= 2) {
                STRM_WriteByte(s, t, 0);
                RGB8(5, 5, 5).Write(s, t);
                STRM_WriteByte(s, t, 0);
                STRM_WriteByte(s, t, 1);
                STRM_WriteByte(s, t, 0);
            }
        });
    };
    for (int16_t version : {1, 2})
        for (bool compatible : {false, true}) {
            // Set before the read and equal to the withOn argument, so the flag and the layout
            // agree.
            gDocIsVersion805or806 = compatible;
            MenuMarks marks;
            WireframeSettings read;
            ReadRecordBytes(Path(), STRM_BINARY_DOCUMENT, old(version, compatible),
                            [&](DocumentStream* s) { EXPECT_EQ(read.Read(s, STRM_BINARY_DOCUMENT), version); });
            // Without the byte _is_on keeps its initial 0. wireframe_is_on is written as 0 in both
            // layouts, so a shifted read would show in the next check or in the line weight.
            EXPECT_EQ(read._is_on, compatible ? 1 : 0) << version;
            EXPECT_EQ(read.wireframe_is_on, 0) << version;
            EXPECT_EQ(read.common_line_weight, 3.0f) << version;
            EXPECT_EQ(read.shadow_receive, 1) << version;
            // Version 1 has no edge items, so the initial values stay: edges on, silhouettes off.
            // Version 2 carries the opposite of both.
            EXPECT_EQ(read.edges_is_on, version >= 2 ? 0 : 1) << version;
            EXPECT_EQ(read.silhouette_edges, version >= 2 ? 1 : 0) << version;
            EXPECT_EQ(marks.marks.size(), compatible ? 1u : 0u) << "no on flag leaves the menu item";
        }
}

TEST_F(SunRecords, TheTimeLineStepsWholeSecondsOverANormalisedCalendar) {
    struct Row {
        SunDateTime start, end;
        int32_t frames, step;
        SunDateTime second;  // after one step
    };
    // The step is the span in seconds divided by the frame count, cut toward zero: 9 / 10 gives 0,
    // and -10 / 4 gives -2, not -3. The fourth row crosses 29 February 2020, so its span is 26
    // hours, 93600 seconds, and 0 frames divide by 1.
    const Row rows[] = {
        {{2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 9}, 10, 0, {2000, 1, 1, 0, 0, 0}},
        {{2000, 1, 1, 0, 0, 10}, {2000, 1, 1, 0, 0, 0}, 4, -2, {2000, 1, 1, 0, 0, 8}},  // backwards
        {{2021, 3, 31, 12, 0, 0}, {2021, 4, 10, 12, 0, 0}, 10, 86400, {2021, 4, 1, 12, 0, 0}},
        {{2020, 2, 28, 23, 0, 0}, {2020, 3, 1, 1, 0, 0}, 0, 93600, {2020, 3, 1, 1, 0, 0}},  // n < 1 counts as 1
        {{1999, 12, 31, 23, 59, 59}, {2000, 1, 1, 0, 0, 1}, 2, 1, {2000, 1, 1, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SunSettings s;
        s.year = r.start.year, s.month = r.start.month, s.day = r.start.day;
        s.hour = r.start.hour, s.minute = r.start.minute, s.second = r.start.second;
        s.year_end = r.end.year, s.month_end = r.end.month, s.day_end = r.end.day;
        s.hour_end = r.end.hour, s.minute_end = r.end.minute, s.second_end = r.end.second;
        // Must come before AdvanceTime, which uses the step computed here, and before
        // RestoreStart, which returns to the start as it was at this point.
        s.PrepareTimeLine(r.frames);
        EXPECT_EQ(s.time_step, r.step) << r.start.day << " " << r.frames;
        s.AdvanceTime();
        // Comparing all six parts at once checks the carry, as in 1999-12-31 23:59:59 plus one
        // second.
        EXPECT_EQ((std::vector<int32_t>{s.year, s.month, s.day, s.hour, s.minute, s.second}),
                  (std::vector<int32_t>{r.second.year, r.second.month, r.second.day, r.second.hour, r.second.minute,
                                        r.second.second}));
        // A second step before the restore, so that merely undoing the last step would not be
        // enough to pass.
        s.AdvanceTime();
        s.RestoreStart();
        EXPECT_EQ((std::vector<int32_t>{s.year, s.month, s.day, s.hour, s.minute, s.second}),
                  (std::vector<int32_t>{r.start.year, r.start.month, r.start.day, r.start.hour, r.start.minute,
                                        r.start.second}));
    }
}

TEST_F(SunRecords, TheSunLightTakesUnitsAndColourFromTheSettings) {
    struct Row {
        uint8_t automaticIntensity, automaticColour, byColour;
        int32_t units, temperature;
        bool custom;
    };
    // Automatic intensity gives units 6, otherwise the 3 set below is kept. Temperature 4200 is
    // used only in the last row, where both automatic colour and by_color are off; the others give
    // 5800. The custom colour appears only with automatic colour off and by_color on.
    for (const Row& r : {Row{1, 1, 1, 6, 5800, false}, Row{0, 1, 1, 3, 5800, false}, Row{0, 0, 1, 3, 5800, true},
                         Row{1, 0, 0, 6, 4200, false}}) {
        SunSettings s;
        s.latitude = 45;
        s.year = 2021;
        s.month = 6;
        s.day = 21;
        s.intensity_units = 3;
        s.intensity = 55;
        s.automatic_intensity = r.automaticIntensity;
        s.automatic_sun_color = r.automaticColour;
        s.by_color = r.byColour;
        s.temperature = 4200;
        // Each component is divided by 255, so 51 becomes the 0.2 expected below.
        s.custom_sun_color = RGB8(255, 0, 51);
        qenShaderLight* made = nullptr;
        s.MakeSunLight(&made);
        ASSERT_NE(made, nullptr);
        // The light comes back through the pointer and belongs to the caller; it is wrapped only
        // after the null check.
        std::unique_ptr<qenShaderLight> light(made);
        uint32_t units = 0, temperature = 0;
        EXPECT_TRUE(light->GetArgUnsigned("intensity units", &units));
        EXPECT_EQ(units, uint32_t(r.units));
        EXPECT_TRUE(light->GetArgUnsigned("colour temperature", &temperature));
        EXPECT_EQ(temperature, uint32_t(r.temperature));
        double red = 0, green = 0, blue = 0;
        EXPECT_TRUE(light->GetArgColourReal("colour", &red, &green, &blue));
        if (r.custom) {
            EXPECT_NEAR(red, 1.0, 1e-6);
            EXPECT_NEAR(green, 0.0, 1e-6);
            EXPECT_NEAR(blue, 0.2, 1e-6);
        } else {
            // A computed colour has no exact value to compare, so the test asks only that it is
            // clearly not black.
            EXPECT_GT(red + green + blue, 0.5) << "the computed colour of a midday sun";
        }
        double intensity = 0;
        EXPECT_TRUE(light->GetArgAsDouble("intensity", &intensity));
        // A chosen intensity must pass through unchanged; a computed one need only be positive.
        if (!r.automaticIntensity)
            EXPECT_DOUBLE_EQ(intensity, 55);
        else
            EXPECT_GT(intensity, 0);
        float altitude = 0;
        EXPECT_TRUE(light->GetArgReal("altitude", &altitude));
        // The highest sun at this latitude and date stands at about 90 - 45 + 23.4 = 68.4 degrees,
        // so the bound leaves a wide margin.
        EXPECT_GT(altitude, 30) << "midsummer noon at 45 degrees north";
    }
}

}  // namespace
}  // namespace zdtest
