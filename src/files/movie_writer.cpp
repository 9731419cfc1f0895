// The movie writer on FFmpeg: the "mov" muxer with one video stream of time base 1/600, the
// Motion-JPEG, PNG or raw RGB encoder, frames converted from RGB by swscale, the working file
// renamed to the final ".mov" name when the recording ends. FFmpeg's libraries (and the many
// they load) are opened when a movie is first asked about, not at the program's start.
#include "files/movie_writer.h"

#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/product_table.h"
#include "prefs/prefs_store.h"

namespace {

// The FFmpeg calls the writer makes, each with the library that holds it.
#define ZD_FFMPEG_CALLS(X)                                                                 \
    X(Util, av_dict_free)                                                                  \
    X(Util, av_dict_set)                                                                   \
    X(Util, av_frame_alloc)                                                                \
    X(Util, av_frame_free)                                                                 \
    X(Util, av_frame_get_buffer)                                                           \
    X(Util, av_frame_make_writable)                                                        \
    X(Util, av_log_format_line2)                                                           \
    X(Util, av_log_set_callback)                                                           \
    X(Util, av_strerror)                                                                   \
    X(Codec, av_packet_alloc)                                                              \
    X(Codec, av_packet_free)                                                               \
    X(Codec, av_packet_rescale_ts)                                                         \
    X(Codec, av_packet_unref)                                                              \
    X(Codec, avcodec_alloc_context3)                                                       \
    X(Codec, avcodec_find_encoder)                                                         \
    X(Codec, avcodec_free_context)                                                         \
    X(Codec, avcodec_open2)                                                                \
    X(Codec, avcodec_parameters_from_context)                                              \
    X(Codec, avcodec_receive_packet)                                                       \
    X(Codec, avcodec_send_frame)                                                           \
    X(Format, av_guess_format)                                                             \
    X(Format, av_interleaved_write_frame)                                                  \
    X(Format, av_write_trailer)                                                            \
    X(Format, avformat_alloc_output_context2)                                              \
    X(Format, avformat_free_context)                                                       \
    X(Format, avformat_new_stream)                                                         \
    X(Format, avformat_write_header)                                                       \
    X(Format, avio_closep)                                                                 \
    X(Format, avio_open)                                                                   \
    X(Scale, sws_freeContext)                                                              \
    X(Scale, sws_getContext)                                                               \
    X(Scale, sws_scale)

// Turns its argument into a string as written, without expanding it; ZD_STR is the one to use for
// macros.
#define ZD_STR2(x) #x
// The extra level lets a version macro expand before it becomes text: with a major version of 58,
// ZD_STR gives "58" and the name "libavutil.so.58". ZD_STR2 alone would give the macro's own name.
#define ZD_STR(x) ZD_STR2(x)
// The libraries by the names of the versions the writer was built against, each opened before
// the ones that need it.
enum FfmpegLibrary { Util, Scale, Codec, Format, kFfmpegLibraries };
// Indexed by FfmpegLibrary, so its order must follow the enum's. Av() opens the entries from first
// to last, which makes that order the load order too.
constexpr const char* kFfmpegNames[kFfmpegLibraries] = {
    "libavutil.so." ZD_STR(LIBAVUTIL_VERSION_MAJOR), "libswscale.so." ZD_STR(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." ZD_STR(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." ZD_STR(LIBAVFORMAT_VERSION_MAJOR)};

// FFmpeg opened (once, on the first call that needs it): its entry points, or what failed.
struct Ffmpeg {
    // Set only after every library is open and every call found. The pointers below may be null
    // while it is false, so callers check it before using them.
    bool loaded = false;
    std::string missing;  // the library (or the library and call) that could not be had
#define ZD_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    // Each call becomes a member of the same name, typed from FFmpeg's header. The "::" picks the
    // global declaration, and decltype does not evaluate it, so the program needs no link to the
    // library.
    ZD_FFMPEG_CALLS(ZD_FFMPEG_POINTER)
#undef ZD_FFMPEG_POINTER
};

// Loads FFmpeg on the first call and gives the same result from then on. A failure is kept as
// well: there is no second attempt while the program runs. The libraries are not closed after a
// successful load, so the pointers stay valid.
const Ffmpeg& Av() {
    static const Ffmpeg av = [] {
        Ffmpeg f;
        void* handles[kFfmpegLibraries] = {};
        // RTLD_NOW makes a library with unresolved symbols fail here, where it can be reported,
        // and not at some later call.
        for (int i = 0; i < kFfmpegLibraries; ++i) {
            // Kept to themselves: nothing else of the program binds to their names.
            handles[i] = dlopen(kFfmpegNames[i], RTLD_NOW | RTLD_LOCAL);
            if (!handles[i]) {
                // dlerror() clears its message when read, so it is fetched once and kept; it may
                // also be null, and then the library's name is logged.
                const char* why = dlerror();
                f.missing = kFfmpegNames[i];
                Log::Warning(std::string("Movies: FFmpeg cannot be loaded: ") + (why ? why : kFfmpegNames[i]));
                return f;
            }
        }
// The enum name passed as lib picks the handle. The return leaves the whole lambda at the first
// call not found, with loaded still false and missing naming both library and call, as in
// "libavutil.so.58 (av_dict_set)".
#define ZD_FFMPEG_LOOKUP(lib, name)                                                        \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(handles[lib], #name));               \
    if (!f.name) {                                                                         \
        f.missing = std::string(kFfmpegNames[lib]) + " (" #name ")";                       \
        Log::Warning("Movies: FFmpeg lacks " + f.missing);                                 \
        return f;                                                                          \
    }
        ZD_FFMPEG_CALLS(ZD_FFMPEG_LOOKUP)
#undef ZD_FFMPEG_LOOKUP
        f.loaded = true;
        return f;
    }();
    return av;
}

// Ticks per second of the encoder and stream time base. The "video_track_timescale" option in
// QtMovie_BeginFile repeats the number as text and must change with it.
constexpr int kTimeScale = 600;
constexpr uint32_t kErrorTitle = 5016;
// The program's own text (appended to the language file): "Movies need FFmpeg's %s, which
// this system does not have."
constexpr uint32_t kMissingText = 5838;

MovieHost gDefaultHost;
// The installed host, or null for gDefaultHost. It is not owned here, so it must outlive its
// installation.
MovieHost* gHost = nullptr;
// -1 lets the real checks decide; 0 or 1 is given as the answer in their place.
int16_t gForced = -1;
bool gBitExact = false;
// A status that the next CompressFrame reports in place of encoding; 0 for none. It works once.
int gFrameFault = 0;

// False until the settings are first needed and again after QtMovie_Reset; DefaultSettings then
// fills them in. Otherwise they carry over from one recording to the next.
bool gSettingsSet = false;
MovieSettings gSettings;

// One recording: the muxer, the encoder, the frame in the encoder's format, the RGB frame
// buffer the pictures are copied into, and the names.
struct Recording {
    // Owns the stream below, which is freed along with it and must not be freed on its own.
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // True while format->pb is a file opened by avio_open; Close uses it to decide whether there
    // is one to close.
    bool fileOpen = false;
    bool headerWritten = false;
    int width = 0, height = 0;
    // Ticks of 1/600 second that each frame lasts, fixed when the recording begins: 24 frames a
    // second give 600 / 24 = 25.
    int64_t frameDuration = 60;
    // Frames encoded without error. The next frame's time is this count times frameDuration.
    int64_t frames = 0;
    std::vector<uint8_t> rgb;  // width x height x 3, rows from the top
    // Samples go to the working name; the final name appears only through the rename in
    // QtMovie_Finish.
    std::string working, final;
    int32_t lastStatus = 0;
};
// The one recording in progress, or null. It is created only once FFmpeg has loaded, so code that
// finds it set may call through Av() freely.
std::unique_ptr<Recording> gRec;

// FFmpeg's own messages go to the program's log.
void LogFromFfmpeg(void* avcl, int level, const char* format, va_list args) {
    // FFmpeg's levels rise as messages matter less, so this drops everything milder than a
    // warning.
    if (level > AV_LOG_WARNING)
        return;
    char line[512];
    int prefix = 1;
    Av().av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
    std::string text = line;
    // FFmpeg ends its messages with a line break, which is cut off here; a message of nothing but
    // line breaks is not logged.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!text.empty())
        Log::Warning("FFmpeg: " + text);
}

// Installs the callback once, and only after Av() has finished. LogFromFfmpeg calls Av() itself,
// so it must not run while the libraries are still being loaded.
void RouteFfmpegLog() {
    static bool routed = false;
    if (!routed && Av().loaded) {
        Av().av_log_set_callback(LogFromFfmpeg);
        routed = true;
    }
}

void DefaultSettings() {
    if (!gSettingsSet) {
        gSettings = MovieSettings();
        gSettingsSet = true;
    }
}

// Records a call's status and reports a failure; true when it failed.
bool Failed(int status, const char* call) {
    // A success sets the status back to 0, so lastStatus describes the latest checked call and not
    // the first failure.
    if (gRec)
        gRec->lastStatus = status < 0 ? status : 0;
    if (status >= 0)
        return false;
    // This also shows the user a message box, so a failure passed through here should not be
    // reported again by the caller.
    QtMovie_ReportError(status, call);
    return true;
}

// Frees every context of the recording; the working file is removed unless `keepFile`.
void Close(bool keepFile) {
    if (!gRec)
        return;
    Recording& r = *gRec;
    Av().sws_freeContext(r.scaler);
    Av().av_packet_free(&r.packet);
    Av().av_frame_free(&r.frame);
    Av().avcodec_free_context(&r.encoder);
    if (r.format) {
        if (r.fileOpen)
            Av().avio_closep(&r.format->pb);
        Av().avformat_free_context(r.format);
    }
    if (!keepFile && !r.working.empty())
        std::remove(r.working.c_str());
    gRec.reset();
}

AVCodecID CodecId(MovieCodec codec) {
    switch (codec) {
    case MovieCodec::Png: return AV_CODEC_ID_PNG;
    case MovieCodec::Raw: return AV_CODEC_ID_RAWVIDEO;
    case MovieCodec::MotionJpeg: break;
    }
    return AV_CODEC_ID_MJPEG;
}

// Motion-JPEG gets full-range YUV with colour halved horizontally; PNG and raw keep the RGB bytes.
// The scaler and the frame both take their format from this choice.
AVPixelFormat PixelFormat(MovieCodec codec) {
    return codec == MovieCodec::MotionJpeg ? AV_PIX_FMT_YUVJ422P : AV_PIX_FMT_RGB24;
}

// Sends the frame (null: the end) and writes every packet the encoder gives back.
int Encode(AVFrame* frame) {
    Recording& r = *gRec;
    int status = Av().avcodec_send_frame(r.encoder, frame);
    if (Failed(status, "avcodec_send_frame"))
        return status;
    for (;;) {
        status = Av().avcodec_receive_packet(r.encoder, r.packet);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return 0;
        if (Failed(status, "avcodec_receive_packet"))
            return status;
        // Duration is set in the encoder's time base and must be in place before the rescale,
        // which converts it together with the timestamps. The muxer may have chosen another stream
        // time base when the header was written.
        r.packet->stream_index = r.stream->index;
        r.packet->duration = r.frameDuration;
        Av().av_packet_rescale_ts(r.packet, r.encoder->time_base, r.stream->time_base);
        status = Av().av_interleaved_write_frame(r.format, r.packet);
        Av().av_packet_unref(r.packet);
        if (Failed(status, "av_interleaved_write_frame"))
            return status;
    }
}

// Converts the RGB frame buffer and adds it as the next sample.
bool CompressFrame() {
    Recording& r = *gRec;
    // The encoder may still hold a reference to the previous picture's buffer. This gives the
    // frame a buffer of its own in that case, so the conversion below does not overwrite a picture
    // in use.
    int status = Av().av_frame_make_writable(r.frame);
    if (Failed(status, "av_frame_make_writable"))
        return false;
    const uint8_t* src[1] = {r.rgb.data()};
    const int srcStride[1] = {r.width * 3};
    Av().sws_scale(r.scaler, src, srcStride, 0, r.height, r.frame->data, r.frame->linesize);
    // With 25 ticks a frame, the frame after three good ones gets time 3 x 25 = 75.
    r.frame->pts = r.frames * r.frameDuration;
    // With the QSCALE flag set, the encoder takes its quantiser from each frame, so the value is
    // copied onto every one.
    r.frame->quality = r.encoder->global_quality;
    if (gFrameFault) {
        const int fault = gFrameFault;
        // Cleared before the report, so just one frame fails and the next one is encoded normally.
        gFrameFault = 0;
        Failed(fault, "avcodec_send_frame");
        return false;
    }
    if (Encode(r.frame) < 0)
        return false;
    // Counted only after success: a frame that failed leaves no gap, and the next one takes its
    // time.
    ++r.frames;
    return true;
}

// Empty when no string table is installed; callers then fall back to built-in English.
std::string Text(uint32_t id) { return gIString ? gIString->GetString(id) : ""; }

// The box that names the FFmpeg library movies need and this system could not load.
void ReportMissingFfmpeg() {
    Log::Error("Movie: FFmpeg's " + Av().missing + " could not be loaded");
    std::string text = Text(kMissingText);
    // A text that is empty, starts with '[' or lacks the "%s" is replaced by the English one, so
    // the replace below always finds its place. The name is put in by replace and not by a format
    // call, so other percent signs in a translation do no harm.
    const size_t at = text.find("%s");
    if (text.empty() || text[0] == '[' || at == std::string::npos)
        text = "Movies need FFmpeg's %s, which this system does not have.";
    text.replace(text.find("%s"), 2, Av().missing);
    std::string title = Text(kErrorTitle);
    if (title.empty() || title[0] == '[')
        title = "Movie Recording";
    Alerts().RunBox(text.c_str(), title.c_str(), 0);
}

}  // namespace

MovieHost& Movie_Host() { return gHost ? *gHost : gDefaultHost; }

// Returns the host installed before, null if that was the default, so that a caller can put it
// back later. Passing null brings the default back.
MovieHost* Movie_InstallHost(MovieHost* host) {
    MovieHost* before = gHost;
    gHost = host;
    return before;
}

// Only builds the wording from the two answers; an empty result means nothing is missing, and
// QtMovie_IsAvailable relies on that.
std::string QtMovie_MissingComponent(bool haveMuxer, bool haveEncoder) {
    if (!haveMuxer && !haveEncoder)
        return "QuickTime (mov) muxer in libavformat and Motion-JPEG encoder in libavcodec";
    if (!haveMuxer)
        return "QuickTime (mov) muxer in libavformat";
    if (!haveEncoder)
        return "Motion-JPEG encoder in libavcodec";
    return std::string();
}

std::string QtMovie_MissingComponent() {
    // Forced to 1, this answers without loading FFmpeg. Forced to 0, it still loads FFmpeg but
    // counts the muxer as missing, so there is a component to name.
    if (gForced == 1)
        return std::string();
    if (!Av().loaded)
        return Av().missing;
    RouteFfmpegLog();
    const bool muxer = gForced != 0 && Av().av_guess_format("mov", nullptr, nullptr) != nullptr;
    const bool encoder = Av().avcodec_find_encoder(AV_CODEC_ID_MJPEG) != nullptr;
    return QtMovie_MissingComponent(muxer, encoder);
}

int16_t QtMovie_IsAvailable() {
    if (gForced >= 0)
        return gForced;
    return QtMovie_MissingComponent().empty() ? 1 : 0;
}

// Looks for the library files without loading them, unlike QtMovie_IsAvailable, which opens
// FFmpeg. All four must be found, each in any of the folders.
int16_t QtMovie_IsInstalled() {
    if (gForced >= 0)
        return gForced;
    std::vector<std::string> folders;
    if (const char* paths = std::getenv("LD_LIBRARY_PATH")) {
        std::string list = paths;
        // Splits at the colons and skips empty parts: "a::b" gives "a" and "b". When no colon is
        // left, end is the list's size, and start then moves one past it, which ends the loop.
        for (size_t start = 0; start <= list.size();) {
            const size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
                folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
#ifdef ZD_FFMPEG_LIBDIR
    folders.push_back(ZD_FFMPEG_LIBDIR);
#endif
    for (const char* system : {"/lib", "/usr/lib", "/usr/local/lib"})
        folders.push_back(system);
    for (const char* name : kFfmpegNames) {
        // Loaded already (by the program or a library of its own).
        if (void* loaded = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
            // RTLD_NOLOAD still adds a reference when the library is already present; this gives
            // it back.
            dlclose(loaded);
            continue;
        }
        bool found = false;
        for (const std::string& folder : folders) {
            // stat follows symbolic links, so the usual versioned link to the real library file
            // counts as a regular file.
            struct stat st {};
            if (stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                found = true;
                break;
            }
        }
        if (!found)
            return 0;
    }
    return 1;
}

// Any negative answer returns to the real checks; any other non-zero answer becomes 1.
void QtMovie_ForceAvailable(int16_t answer) { gForced = answer < 0 ? -1 : (answer ? 1 : 0); }

// Returns the live settings, not a copy. Changes reach the next recording; one already running
// keeps the encoder and frame duration it began with.
MovieSettings& QtMovie_Settings() {
    DefaultSettings();
    return gSettings;
}

int QtMovie_QualityToQuantiser(int32_t quality) {
    // Quality steps of 128 from the least to the best, each with its quantiser.
    static constexpr int kTable[9] = {31, 20, 12, 8, 5, 4, 3, 2, 1};
    // The clamp keeps the index inside the table, which needs kMovieQualityMax to stay below 9 x
    // 128 = 1152. A quality of 300 gives index 2 and quantiser 12; a lower quantiser means a
    // better picture.
    const int32_t q = std::clamp<int32_t>(quality, 0, kMovieQualityMax);
    return kTable[q / 128];
}

// Replaces a ".mov" ending in any letter case and leaves other endings in place: "a/Clip.MOV"
// gives "a/Clip.xyz" and "a/Clip.mov", while "a/clip.avi" gives "a/clip.avi.xyz" and
// "a/clip.avi.mov". Either output may be null.
void QtMovie_FileNames(const std::string& chosen, std::string* working, std::string* final) {
    const size_t slash = chosen.find_last_of('/');
    const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    std::string base = chosen;
    // The file name itself must have four characters, so the ending is not taken from the folder
    // part and substr does not start before the string.
    if (base.size() >= fileStart + 4) {
        std::string ext = base.substr(base.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".mov")
            base.erase(base.size() - 4);
    }
    if (working)
        *working = base + ".xyz";
    if (final)
        *final = base + ".mov";
}

bool QtMovie_Begin(int width, int height, double frameRate, int32_t mode) {
    // Checked before the host is asked, so no file name is requested for a recording that cannot
    // start. QtMovie_BeginFile checks again because it can be called directly.
    if (gRec || width <= 0 || height <= 0)
        return false;
    std::string path;
    if (!Movie_Host().AskFileName(&path) || path.empty())
        return false;
    return QtMovie_BeginFile(path, width, height, frameRate, mode);
}

// Settles the settings, then builds muxer, encoder, frame and scaler, and opens the file last. A
// failure on the way frees what exists and leaves no recording, so another attempt can follow.
bool QtMovie_BeginFile(const std::string& path, int width, int height, double frameRate,
                       int32_t mode) {
    if (gRec || width <= 0 || height <= 0 || path.empty())
        return false;
    if (!Av().loaded) {
        ReportMissingFfmpeg();
        return false;
    }
    RouteFfmpegLog();
    DefaultSettings();
    // This writes to the shared settings, so the raw codec stays chosen for later recordings until
    // something changes it.
    if (mode == 2)
        gSettings.codec = MovieCodec::Raw;
    if (frameRate > 0)
        gSettings.frameRate = static_cast<int32_t>(frameRate);
    // The host may change the settings or cancel. No recording exists yet, so a cancel has nothing
    // to free. The limits below are applied afterwards because the host can return values outside
    // them.
    if (!Movie_Host().EditSettings(&gSettings))
        return false;
    if (gSettings.frameRate < 1)
        gSettings.frameRate = 1;
    gSettings.quality = std::clamp<int32_t>(gSettings.quality, 0, kMovieQualityMax);
    gSettings.keyFrameRate = std::max<int32_t>(gSettings.keyFrameRate, 1);

    gRec = std::make_unique<Recording>();
    Recording& r = *gRec;
    r.width = width;
    r.height = height;
    r.frameDuration = kTimeScale / QtMovie_GetFrameRate();
    // swscale reads whole blocks: room past the last row.
    r.rgb.assign(static_cast<size_t>(width) * height * 3 + 64, 0);
    QtMovie_FileNames(path, &r.working, &r.final);

    int status = Av().avformat_alloc_output_context2(&r.format, nullptr, "mov", r.working.c_str());
    if (Failed(status, "avformat_alloc_output_context2")) {
        // The working file has not been opened by this recording yet, so Close is told to keep it:
        // a file already there under that name is not deleted. The same holds for each failure up
        // to avio_open.
        Close(true);
        return false;
    }
    if (gBitExact)
        r.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodecID id = CodecId(gSettings.codec);
    const AVCodec* codec = Av().avcodec_find_encoder(id);
    if (!codec) {
        Failed(AVERROR_ENCODER_NOT_FOUND, "avcodec_find_encoder");
        Close(true);
        return false;
    }
    r.stream = Av().avformat_new_stream(r.format, nullptr);
    r.encoder = Av().avcodec_alloc_context3(codec);
    r.frame = Av().av_frame_alloc();
    r.packet = Av().av_packet_alloc();
    // The four allocations are checked together; Close copes with those that are null.
    if (!r.stream || !r.encoder || !r.frame || !r.packet) {
        Failed(AVERROR(ENOMEM), "avformat_new_stream");
        Close(true);
        return false;
    }
    AVCodecContext* enc = r.encoder;
    enc->width = width;
    enc->height = height;
    enc->pix_fmt = PixelFormat(gSettings.codec);
    enc->time_base = AVRational{1, kTimeScale};
    enc->framerate = AVRational{QtMovie_GetFrameRate(), 1};
    enc->gop_size = gSettings.keyFrameRate;
    if (gSettings.codec == MovieCodec::MotionJpeg) {
        const int q = QtMovie_QualityToQuantiser(gSettings.quality);
        // Fixes the quantiser for the whole movie. FFmpeg expects it in lambda units, hence the
        // factor, and equal limits leave the encoder no room to vary it.
        enc->flags |= AV_CODEC_FLAG_QSCALE;
        enc->global_quality = FF_QP2LAMBDA * q;
        enc->qmin = enc->qmax = q;
        enc->color_range = AVCOL_RANGE_JPEG;
    }
    if (gBitExact)
        enc->flags |= AV_CODEC_FLAG_BITEXACT;
    // The muxer wants the codec's headers once in the file header and not in the packets. The
    // encoder must know this before it is opened.
    if (r.format->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    status = Av().avcodec_open2(enc, codec, nullptr);
    if (Failed(status, "avcodec_open2")) {
        Close(true);
        return false;
    }
    // Copies what the opened encoder settled on into the stream, so it has to come after
    // avcodec_open2 and before the header is written.
    status = Av().avcodec_parameters_from_context(r.stream->codecpar, enc);
    if (Failed(status, "avcodec_parameters_from_context")) {
        Close(true);
        return false;
    }
    r.stream->time_base = AVRational{1, kTimeScale};
    // av_frame_get_buffer works out the buffer's size from these three fields, so they are set
    // first.
    r.frame->format = enc->pix_fmt;
    r.frame->width = width;
    r.frame->height = height;
    status = Av().av_frame_get_buffer(r.frame, 64);
    if (Failed(status, "av_frame_get_buffer")) {
        Close(true);
        return false;
    }
    // Source and target sizes are equal, so only the pixel format changes and point sampling is
    // enough.
    r.scaler = Av().sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, enc->pix_fmt,
                              SWS_POINT | (gBitExact ? SWS_BITEXACT : 0), nullptr, nullptr,
                              nullptr);
    if (!r.scaler) {
        Failed(AVERROR(EINVAL), "sws_getContext");
        Close(true);
        return false;
    }
    status = Av().avio_open(&r.format->pb, r.working.c_str(), AVIO_FLAG_WRITE);
    if (Failed(status, "avio_open")) {
        Close(true);
        return false;
    }
    r.fileOpen = true;
    AVDictionary* options = nullptr;
    // With faststart the muxer moves the index ahead of the picture data when the trailer is
    // written, so a player can start before it has the whole file.
    Av().av_dict_set(&options, "movflags", "+faststart", 0);
    Av().av_dict_set(&options, "video_track_timescale", "600", 0);
    status = Av().avformat_write_header(r.format, &options);
    // The muxer leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike, ahead of the check.
    Av().av_dict_free(&options);
    if (Failed(status, "avformat_write_header")) {
        // From here on the working file is this recording's own and incomplete, so it is removed.
        Close(false);
        return false;
    }
    r.headerWritten = true;
    r.lastStatus = 0;
    return true;
}

// Copies the picture to the top left corner without scaling. In a 640 x 480 recording, a 320 x 500
// picture fills the left 320 columns, loses its last 20 rows and leaves the rest black.
bool QtMovie_AddFrame(const MovieImage& image) {
    if (!gRec || !image.rgb || image.width <= 0 || image.height <= 0)
        return false;
    Recording& r = *gRec;
    // A stride of 0 means rows packed without gaps, three bytes a pixel.
    const size_t stride = image.stride ? image.stride : static_cast<size_t>(image.width) * 3;
    const int w = std::min(image.width, r.width);
    const int h = std::min(image.height, r.height);
    std::fill(r.rgb.begin(), r.rgb.end(), 0);
    for (int y = 0; y < h; ++y)
        std::memcpy(&r.rgb[static_cast<size_t>(y) * r.width * 3], image.rgb + y * stride,
                    static_cast<size_t>(w) * 3);
    return CompressFrame();
}

// As QtMovie_AddFrame, but with a pointer for each row, so the rows need not lie together in
// memory. A null row stays black.
bool QtMovie_AddFrameRows(const uint8_t* const* rows, int width, int height) {
    if (!gRec || !rows || width <= 0 || height <= 0)
        return false;
    Recording& r = *gRec;
    const int w = std::min(width, r.width);
    const int h = std::min(height, r.height);
    std::fill(r.rgb.begin(), r.rgb.end(), 0);
    for (int y = 0; y < h; ++y)
        if (rows[y])
            std::memcpy(&r.rgb[static_cast<size_t>(y) * r.width * 3], rows[y],
                        static_cast<size_t>(w) * 3);
    return CompressFrame();
}

bool QtMovie_AddFrameCompressed(int32_t area) {
    if (!gRec)
        return false;
    Recording& r = *gRec;
    std::fill(r.rgb.begin(), r.rgb.end(), 0);
    // A failed capture is only traced and the frame is added anyway, so the movie keeps its
    // timing. The buffer was cleared first, so the previous picture cannot show through.
    if (!Movie_Host().CaptureArea(area, r.width, r.height, r.rgb.data(),
                                  static_cast<size_t>(r.width) * 3))
        Log::Trace("Movie frame: nothing captured for area " + std::to_string(area));
    return CompressFrame();
}

// Never below 1, so kTimeScale can be divided by it whatever the settings hold.
int32_t QtMovie_GetFrameRate() {
    DefaultSettings();
    const int32_t fps = static_cast<int32_t>(gSettings.frameRate);
    return fps < 1 ? 1 : fps;
}

bool QtMovie_IsRecording() { return gRec != nullptr; }

// The order matters: empty the encoder, add the user data, write the trailer, close the file,
// rename it. After an error the later file steps are skipped and the working file is removed; the
// recording is over either way.
bool QtMovie_Finish() {
    if (!gRec)
        return false;
    Recording& r = *gRec;
    bool ok = r.headerWritten;
    // A null frame tells the encoder that no more will come, and Encode then writes the packets it
    // still held.
    if (ok && Encode(nullptr) < 0)
        ok = false;
    // The user data: the program's name, then the user's name and rights when the
    // preferences store is there.
    char product[128] = "";
    ProductTable::Current().GetName(product, sizeof product);
    const std::string info = std::string("Created by ") + product;
    QTUtils_AddUserDataTextToMovie(nullptr, info.c_str(), kMovieDataInformation);
    if (gPrefsStore) {
        QTUtils_AddUserDataTextToMovie(nullptr, gPrefsStore->userName.c_str(), kMovieDataName);
        // Bit-exact output uses time 0, which makes the year 1970 on every run, so the file does
        // not depend on the date.
        std::time_t now = gBitExact ? 0 : std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        const std::string rights = "Copyright (c) " + std::to_string(tm.tm_year + 1900) + " " +
                                   gPrefsStore->userName + "/" + gPrefsStore->userCompany;
        QTUtils_AddUserDataTextToMovie(nullptr, rights.c_str(), kMovieDataCopyright);
    }
    if (ok) {
        // The mov muxer writes its index and the user data here, which is why the texts are added
        // before this call.
        const int status = Av().av_write_trailer(r.format);
        ok = !Failed(status, "av_write_trailer");
    }
    if (r.fileOpen) {
        Av().avio_closep(&r.format->pb);
        // Keeps Close below from closing the file a second time.
        r.fileOpen = false;
    }
    if (ok && std::rename(r.working.c_str(), r.final.c_str()) != 0) {
        Failed(AVERROR(errno), "rename");
        ok = false;
    }
    // After a successful rename nothing is left under the working name. The reference r is invalid
    // from here on.
    Close(ok);
    return ok;
}

// Logs the error and shows it in a box; status 0 does nothing. It does not touch the recording, so
// the caller still has to close it.
void QtMovie_ReportError(int32_t status, const char* call) {
    if (status == 0)
        return;
    const std::string text = QtMovie_ErrorText(status, call);
    Log::Error("Movie: " + text);
    std::string title = Text(kErrorTitle);
    if (title.empty() || title[0] == '[')
        title = "Movie Recording";
    Alerts().RunBox(text.c_str(), title.c_str(), 0);
}

// Status -2 from "rename" gives "rename  (    -2) No such file or directory". When no description
// is to be had, the result is the call's name alone.
std::string QtMovie_ErrorText(int32_t status, const char* call) {
    char why[AV_ERROR_MAX_STRING_SIZE] = "";
    const char* name = call ? call : "";
    if (!Av().loaded) {
        // Without FFmpeg the codes are the system's own.
        if (status < 0)
            std::snprintf(why, sizeof why, "%s", std::strerror(-status));
    } else if (Av().av_strerror(status, why, sizeof why) < 0) {
        // FFmpeg can leave a generic text behind for a code it does not know; emptying it leads to
        // the short form below.
        why[0] = 0;
    }
    if (!why[0])
        return name;
    char line[512];
    std::snprintf(line, sizeof line, "%s  (%6d) %s", name, static_cast<int>(status), why);
    return line;
}

// A null movie means the current recording. The result is 0 when the text is stored, -50 for a
// missing movie or text, an unknown type or FFmpeg not loaded, and -108 when the dictionary
// refuses the entry.
int32_t QTUtils_AddUserDataTextToMovie(void* movie, const char* text, uint32_t type) {
    AVFormatContext* format = movie ? static_cast<AVFormatContext*>(movie)
                                    : (gRec ? gRec->format : nullptr);
    if (!format || !text || !Av().loaded)
        return -50;
    const char* key = nullptr;
    switch (type) {
    case kMovieDataName: key = "title"; break;
    case kMovieDataCopyright: key = "copyright"; break;
    // Both types share one key, and av_dict_set replaces an existing value, so the later of the
    // two is the one kept.
    case kMovieDataInformation:
    case kMovieDataComment: key = "comment"; break;
    default: return -50;
    }
    // With flags 0 the dictionary copies key and text, so callers may pass temporary strings.
    return Av().av_dict_set(&format->metadata, key, text, 0) < 0 ? -108 : 0;
}

void QtMovie_SetBitExact(bool on) { gBitExact = on; }

void QtMovie_SetFrameFault(int32_t status) { gFrameFault = status; }

// Drops a running recording together with its working file, writing no trailer, and returns the
// settings to their defaults. The installed host, the forced answer and the bit-exact switch stay
// as they are.
void QtMovie_Reset() {
    Close(false);
    gFrameFault = 0;
    gSettingsSet = false;
    gSettings = MovieSettings();
}
