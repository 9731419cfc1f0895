// The movie writer read back with FFmpeg: sample timing, the working and final names, the
// settings kept between recordings, the user data and the movie index before the data, byte-
// identical runs, frame sizes and colours, and the failures it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/movie_probe.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "base/log.h"
#include "base/product_table.h"
#include "files/movie_writer.h"
#include "prefs/prefs_store.h"

namespace fs = std::filesystem;

namespace zdtest {
namespace {

// Answers the save question with a path (none: cancelled), the settings dialog with OK or
// Cancel after an optional change, and captures a grey picture.
class ScriptedMovieHost : public MovieHost {
public:
    // An empty name plays the user cancelling; the question is counted either way.
    bool AskFileName(std::string* path) override {
        ++asked;
        if (name.empty())
            return false;
        *path = name;
        return true;
    }
    // The settings are stored before the change is applied, so `shown` holds what the writer
    // offered and not what the test made of it. The change is applied even when the answer is
    // Cancel.
    bool EditSettings(MovieSettings* settings) override {
        shown.push_back(*settings);
        if (change)
            change(settings);
        return ok;
    }
    // Fills width * 3 bytes in each row and steps by the stride, so padding at the end of a row
    // stays untouched.
    bool CaptureArea(int32_t area, int width, int height, uint8_t* rgb, size_t stride) override {
        areas.push_back(area);
        for (int y = 0; y < height; ++y)
            std::fill(rgb + y * stride, rgb + y * stride + width * 3, uint8_t(128));
        return true;
    }
    std::string name;
    bool ok = true;
    // Stands for the user's edits in the dialog; when empty, the settings go back as they were
    // offered.
    std::function<void(MovieSettings*)> change;
    std::vector<MovieSettings> shown;
    std::vector<int32_t> areas;
    int asked = 0;
};

class MovieWriter : public ::testing::Test {
protected:
    // The writer's state outlives a single test, so each one starts from a reset. Bit-exact output
    // is what the byte comparison of two recordings relies on, and the cleared message box ensures
    // that a text read later was raised by this test.
    void SetUp() override {
        QtMovie_Reset();
        QtMovie_SetBitExact(true);
        before_ = Movie_InstallHost(&host);
        MessageBox_Reset();
    }
    // The host is a member of the fixture and dies with it, so the previous one is put back here.
    void TearDown() override {
        QtMovie_Reset();
        QtMovie_SetBitExact(false);
        Movie_InstallHost(before_);
    }
    // A recording of `frames` solid frames of the colour.
    bool Record(const std::string& path, int w, int h, double fps, int frames,
                uint8_t r = 200, uint8_t g = 40, uint8_t b = 20) {
        if (!QtMovie_BeginFile(path, w, h, fps, 1))
            return false;
        // Three bytes for each pixel, with no padding between rows.
        std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = r;
            rgb[i + 1] = g;
            rgb[i + 2] = b;
        }
        // A refused frame fails the test but does not end the loop, so the recording is still
        // finished and the writer is not left busy.
        for (int i = 0; i < frames; ++i)
            EXPECT_TRUE(QtMovie_AddFrame(MovieImage{w, h, 0, rgb.data()})) << i;
        return QtMovie_Finish();
    }
    // Directory iteration has no fixed order, so the names are sorted to be comparable with a
    // literal list. Subfolders are listed as well as files.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScriptedMovieHost host;
    TempDir dir;

private:
    MovieHost* before_ = nullptr;
};

TEST_F(MovieWriter, IsAvailableWithTheMovMuxerAndAMotionJpegEncoder) {
    EXPECT_EQ(QtMovie_IsAvailable(), 1);
}

// The menus built at start-up ask whether FFmpeg is installed without loading it; the answer
// agrees with the full one here and follows a forced one.
TEST_F(MovieWriter, IsInstalledFollowsTheLibrariesAndTheForcedAnswer) {
    EXPECT_EQ(QtMovie_IsInstalled(), 1);
    for (int16_t forced : {0, 1}) {
        QtMovie_ForceAvailable(forced);
        EXPECT_EQ(QtMovie_IsInstalled(), forced);
        EXPECT_EQ(QtMovie_IsAvailable(), forced);
    }
    // The forced answer would otherwise hold for later calls; -1 returns to the real detection.
    QtMovie_ForceAvailable(-1);
}

TEST_F(MovieWriter, WhatIsMissingIsNamedByItsFfmpegComponent) {
    struct Case {
        bool muxer, encoder;
        const char* named;
    };
    const Case cases[] = {
        {true, true, ""},
        {false, true, "QuickTime (mov) muxer in libavformat"},
        {true, false, "Motion-JPEG encoder in libavcodec"},
        {false, false, "QuickTime (mov) muxer in libavformat and Motion-JPEG encoder in libavcodec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtMovie_MissingComponent(c.muxer, c.encoder), c.named) << c.muxer << c.encoder;
    // This system has both; forced off, the muxer is what is missing.
    EXPECT_EQ(QtMovie_MissingComponent(), "");
    QtMovie_ForceAvailable(0);
    EXPECT_EQ(QtMovie_MissingComponent(), "QuickTime (mov) muxer in libavformat");
    QtMovie_ForceAvailable(-1);
}

TEST_F(MovieWriter, EverySampleLastsSixHundredDividedByTheWholeFrameRate) {
    struct Case {
        double fps;
        int64_t units;
        int32_t rate;
    };
    // The rate is cut to a whole number, at least 1, and 600 is then divided by it without
    // rounding up: 7.9 becomes 7 and 600 / 7 gives 85, while 0.5 becomes 1 and gives 600. The
    // cases 7 and 7.9 share the name t85.mov, so the second also records over an existing file.
    for (const Case& c : {Case{10, 60, 10}, Case{30, 20, 30}, Case{7, 85, 7}, Case{7.9, 85, 7},
                          Case{0.5, 600, 1}}) {
        const std::string path = dir.file("t" + std::to_string(c.units) + ".mov");
        ASSERT_TRUE(Record(path, 32, 24, c.fps, 5)) << c.fps;
        EXPECT_EQ(QtMovie_GetFrameRate(), c.rate) << c.fps;
        const MovieProbe p = ProbeMovie(path);
        ASSERT_TRUE(p.opened) << c.fps;
        EXPECT_EQ(p.timeScale, 600) << c.fps;
        // The last sample has no successor to mark its end, yet it must last as long as the
        // others.
        EXPECT_EQ(p.durations, std::vector<int64_t>(5, c.units)) << c.fps;
    }
}

TEST_F(MovieWriter, TheWorkingFileTakesXyzAndTheResultEndsInLowerCaseMov) {
    EXPECT_TRUE(QtMovie_BeginFile(dir.file("a.MOV"), 16, 16, 10, 1));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.xyz"}) << "recording";
    std::vector<uint8_t> rgb(16 * 16 * 3, 90);
    EXPECT_TRUE(QtMovie_AddFrame(MovieImage{16, 16, 0, rgb.data()}));
    EXPECT_TRUE(QtMovie_Finish());
    EXPECT_FALSE(QtMovie_IsRecording());
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.mov"});

    // ".mov" in a folder name stays there; a name without ".mov" gets it.
    fs::create_directory(dir.path() / "x.mov");
    ASSERT_TRUE(Record(dir.file("x.mov/b.MOV"), 16, 16, 10, 2));
    EXPECT_EQ(Names(dir.path() / "x.mov"), std::vector<std::string>{"b.mov"});
    ASSERT_TRUE(Record(dir.file("plain"), 16, 16, 10, 2));
    ASSERT_TRUE(Record(dir.file("take.avi"), 16, 16, 10, 2));
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{"a.mov", "plain.mov", "take.avi.mov", "x.mov"}));
}

TEST_F(MovieWriter, CancellingTheSaveQuestionOrTheSettingsMakesNoFile) {
    // The host's name is still empty, so the save question counts as cancelled.
    EXPECT_FALSE(QtMovie_Begin(16, 16, 10, 1));
    EXPECT_EQ(host.asked, 1);
    EXPECT_TRUE(host.shown.empty()) << "no settings without a file";
    host.name = dir.file("c.mov");
    host.ok = false;
    EXPECT_FALSE(QtMovie_Begin(16, 16, 10, 1));
    // One entry after two attempts: the first never got as far as the settings.
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_FALSE(QtMovie_IsRecording());
    EXPECT_TRUE(Names(dir.path()).empty());
    // With nothing being recorded, finishing reports failure.
    EXPECT_FALSE(QtMovie_Finish());
}

TEST_F(MovieWriter, TheSettingsOfOneRecordingAreShownByTheNextAndTheScreenStartsRaw) {
    host.name = dir.file("first.mov");
    host.change = [](MovieSettings* s) {
        s->codec = MovieCodec::Png;
        s->quality = 900;
        s->frameRate = 15;
    };
    // A frame rate of 0 leaves the rate to the settings, so the dialog shows the default of 10 and
    // the host's 15 is accepted.
    ASSERT_TRUE(QtMovie_Begin(16, 16, 0, 1));
    // Finishing succeeds even though no frame was added.
    ASSERT_TRUE(QtMovie_Finish());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].codec, MovieCodec::MotionJpeg) << "the defaults first";
    EXPECT_EQ(host.shown[0].quality, 512);
    EXPECT_EQ(host.shown[0].frameRate, 10.0);
    EXPECT_EQ(host.shown[0].keyFrameRate, 100);
    EXPECT_EQ(host.shown[0].depth, 24);

    // Without a change from the host, whatever differs from the defaults in the next dialog was
    // kept from the first recording.
    host.change = nullptr;
    host.name = dir.file("second.mov");
    ASSERT_TRUE(QtMovie_Begin(16, 16, 0, 1));
    std::vector<uint8_t> rgb(16 * 16 * 3, 60);
    EXPECT_TRUE(QtMovie_AddFrame(MovieImage{16, 16, 0, rgb.data()}));
    ASSERT_TRUE(QtMovie_Finish());
    EXPECT_EQ(host.shown[1].codec, MovieCodec::Png);
    EXPECT_EQ(host.shown[1].quality, 900);
    EXPECT_EQ(host.shown[1].frameRate, 15.0);
    EXPECT_EQ(ProbeMovie(dir.file("second.mov")).codec, "png");

    // The screen recorder starts from raw frames at its own rate.
    host.name = dir.file("screen.mov");
    // The last argument is 2 here and was 1 before: this kind of recording does not take over the
    // PNG codec or the rate of 15 just kept, but starts from raw frames and the rate passed in.
    ASSERT_TRUE(QtMovie_Begin(20, 10, 4, 2));
    EXPECT_EQ(host.shown[2].codec, MovieCodec::Raw);
    EXPECT_EQ(host.shown[2].frameRate, 4.0);
    EXPECT_EQ(QtMovie_GetFrameRate(), 4);
    EXPECT_TRUE(QtMovie_AddFrameCompressed(2));
    ASSERT_TRUE(QtMovie_Finish());
    // The area number given with the frame reaches the host unchanged.
    EXPECT_EQ(host.areas, std::vector<int32_t>{2});
    const MovieProbe p = ProbeMovie(dir.file("screen.mov"));
    EXPECT_EQ(p.codec, "rawvideo");
    // At 4 frames a second a sample lasts 600 / 4 = 150 units.
    EXPECT_EQ(p.durations, std::vector<int64_t>{150});
    ASSERT_EQ(p.firstFrameRgb.size(), 20u * 10 * 3);
    EXPECT_EQ(p.firstFrameRgb[0], 128) << "the captured grey, losslessly";
}

TEST_F(MovieWriter, TheIndexComesFirstWithTheUsersDataAndRunsAreByteIdentical) {
    if (ProductTable::IsEmpty())
        ProductTable::Add(gThisProduct);
    // Remembers whether this test created the store, so that it destroys only its own and leaves
    // one that was already there.
    const bool made = !gPrefsStore && PREFS_CreateStore();
    ASSERT_NE(gPrefsStore, nullptr);
    const std::string name = gPrefsStore->userName, company = gPrefsStore->userCompany;
    gPrefsStore->userName = "Ada Lovelace";
    gPrefsStore->userCompany = "Analytical";
    ASSERT_TRUE(Record(dir.file("one.mov"), 40, 30, 10, 3));
    ASSERT_TRUE(Record(dir.file("two.mov"), 40, 30, 10, 3));
    // The store may be shared with other tests, so the names go back as soon as both recordings
    // are done.
    gPrefsStore->userName = name;
    gPrefsStore->userCompany = company;
    if (made)
        PREFS_DestroyStore();
    const MovieProbe p = ProbeMovie(dir.file("one.mov"));
    // Gives the position of an atom, or the size of the list when it is absent. That is why mdat
    // is checked to exist first: a missing mdat would count as last and let the order check below
    // pass.
    auto at = [&](const char* atom) {
        return std::find(p.atoms.begin(), p.atoms.end(), atom) - p.atoms.begin();
    };
    ASSERT_LT(at("mdat"), static_cast<long>(p.atoms.size()));
    EXPECT_LT(at("moov"), at("mdat")) << "the movie index before the data";
    EXPECT_EQ(p.tags.at("title"), "Ada Lovelace");
    EXPECT_NE(p.tags.at("copyright").find("Ada Lovelace/Analytical"), std::string::npos);
    EXPECT_EQ(p.tags.at("comment"), "Created by Zandor");
    // The two files differ only in name, so nothing in the content may depend on the path or the
    // time of recording.
    EXPECT_EQ(ReadFileBytes(dir.file("one.mov")), ReadFileBytes(dir.file("two.mov")));
    EXPECT_EQ(QTUtils_AddUserDataTextToMovie(nullptr, "late", kMovieDataName), -50)
        << "no movie after the recording";
}

TEST_F(MovieWriter, FramesOfOddSizeAndColourReadBackAsWritten) {
    // Both sides are odd, and the size read back must not be rounded to an even one.
    ASSERT_TRUE(Record(dir.file("odd.mov"), 33, 17, 10, 2));
    MovieProbe p = ProbeMovie(dir.file("odd.mov"));
    EXPECT_EQ(p.width, 33);
    EXPECT_EQ(p.height, 17);
    EXPECT_EQ(p.durations.size(), 2u);

    ASSERT_TRUE(Record(dir.file("red.mov"), 64, 48, 10, 1, 255, 0, 0));
    p = ProbeMovie(dir.file("red.mov"));
    EXPECT_EQ(p.codec, "mjpeg");
    ASSERT_EQ(p.firstFrameRgb.size(), 64u * 48 * 3);
    // Looks at the first, the middle and the last pixel. Dividing by 3 and multiplying again
    // brings the middle offset down to the start of a pixel. Motion-JPEG is lossy, so the channels
    // are held to limits instead of exact values.
    for (size_t i : {size_t(0), p.firstFrameRgb.size() / 2 / 3 * 3, p.firstFrameRgb.size() - 3}) {
        EXPECT_GE(p.firstFrameRgb[i], 235) << i;
        EXPECT_LE(p.firstFrameRgb[i + 1], 20) << i;
        EXPECT_LE(p.firstFrameRgb[i + 2], 20) << i;
    }

    // The renderer's rows, a picture smaller than the frame padded with black.
    ASSERT_TRUE(QtMovie_BeginFile(dir.file("rows.mov"), 8, 4, 10, 1));
    std::vector<uint8_t> row(4 * 3, 255);
    // The picture comes as one pointer for each row, so rows need not lie together in memory; here
    // both point to the same white row.
    const uint8_t* rows[2] = {row.data(), row.data()};
    EXPECT_TRUE(QtMovie_AddFrameRows(rows, 4, 2));
    ASSERT_TRUE(QtMovie_Finish());
    EXPECT_EQ(ProbeMovie(dir.file("rows.mov")).durations.size(), 1u);
}

TEST_F(MovieWriter, AnUnwritableFolderIsReportedWithFfmpegsCodeAndLeavesNothing) {
    // Nobody, root included, creates files in /sys.
    EXPECT_FALSE(QtMovie_BeginFile("/sys/denied.mov", 16, 16, 10, 1));
    EXPECT_FALSE(QtMovie_IsRecording());
    EXPECT_FALSE(fs::exists("/sys/denied.xyz"));
    // The code is the negated errno, EACCES being 13, set right-aligned in six places.
    EXPECT_EQ(MessageBox_LastText(), "avio_open  (   -13) Permission denied");
    EXPECT_EQ(MessageBox_LastTitle(), "Movie Recording");
    // The writer is idle again: the next recording works.
    EXPECT_TRUE(Record(dir.file("after.mov"), 16, 16, 10, 1));
}

TEST_F(MovieWriter, AFrameTheEncoderRefusesIsReportedAndTheNextFrameGoesOn) {
    ASSERT_TRUE(QtMovie_BeginFile(dir.file("gap.mov"), 16, 16, 10, 1));
    std::vector<uint8_t> rgb(16 * 16 * 3, 70);
    const MovieImage image{16, 16, 0, rgb.data()};
    EXPECT_TRUE(QtMovie_AddFrame(image));
    // The fault hits one frame only: the next call but one succeeds without anything being
    // cleared.
    QtMovie_SetFrameFault(AVERROR(EIO));
    EXPECT_FALSE(QtMovie_AddFrame(image));
    EXPECT_EQ(MessageBox_LastText(), "avcodec_send_frame  (    -5) Input/output error");
    EXPECT_TRUE(QtMovie_AddFrame(image));
    EXPECT_TRUE(QtMovie_Finish());
    // The refused frame leaves no sample and no gap in time: two samples of 600 / 10 = 60 units,
    // not one stretched to 120.
    EXPECT_EQ(ProbeMovie(dir.file("gap.mov")).durations, (std::vector<int64_t>{60, 60}));
}

// Keeps the records at or above a level; stays installed for the rest of the run.
class KeptRecords : public Log::IAppender {
public:
    // A record below this level is dropped in Append, so a high level silences the appender while
    // it stays installed.
    void SetLevel(int32_t level) override { level_ = level; }
    void Append(Log::IFormatter&, const LogRecord& record) override {
        if (record.level >= level_)
            texts.push_back(record.text);
    }
    std::vector<std::string> texts;

private:
    int32_t level_ = 3;
};

TEST_F(MovieWriter, FfmpegsOwnMessagesGoToTheProgramsLog) {
    auto* kept = new KeptRecords;
    LogManager::Instance().AddSink(new Log::Sink(kept, new Log::LineFormatter));
    ASSERT_EQ(QtMovie_IsAvailable(), 1);
    av_log(nullptr, AV_LOG_ERROR, "broken packet %d\n", 7);
    av_log(nullptr, AV_LOG_DEBUG, "chatter\n");
    // The sink is not removed, so the level is raised above what messages use, to stop it
    // collecting during later tests.
    kept->SetLevel(99);
    // The text gains the prefix and loses its line break, and the debug message does not appear.
    EXPECT_EQ(kept->texts, std::vector<std::string>{"FFmpeg: broken packet 7"});
}

TEST_F(MovieWriter, TheErrorTextNamesTheCallTheCodeAndFfmpegsText) {
    // A short code is padded to six places; the longer one below shows that the width is a minimum
    // and cuts nothing off.
    EXPECT_EQ(QtMovie_ErrorText(AVERROR(ENOENT), "avio_open"),
              "avio_open  (    -2) No such file or directory");
    EXPECT_EQ(QtMovie_ErrorText(AVERROR_INVALIDDATA, "avcodec_send_frame"),
              "avcodec_send_frame  (-1094995529) Invalid data found when processing input");
    MessageBox_Reset();
    QtMovie_ReportError(0, "avio_open");
    EXPECT_EQ(MessageBox_Count(), 0) << "nothing for status 0";
}

TEST_F(MovieWriter, QualityMapsToTheQuantiserByTheFixedTable) {
    struct Case {
        int32_t quality;
        int quantiser;
    };
    // Quality and quantiser run in opposite directions. Values outside 0 to 1024 are treated as
    // the nearest end, so -5 gives 31 like 0 and 5000 gives 1 like 1024. The finest quantiser
    // needs the full 1024, as 1023 still gives 2; the default quality of 512 gives 5.
    for (const Case& c : {Case{-5, 31}, Case{0, 31}, Case{512, 5}, Case{640, 4}, Case{1023, 2},
                          Case{1024, 1}, Case{5000, 1}})
        EXPECT_EQ(QtMovie_QualityToQuantiser(c.quality), c.quantiser) << c.quality;
}

}  // namespace
}  // namespace zdtest
