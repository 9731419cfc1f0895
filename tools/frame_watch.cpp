// The screen side of the orbit check (tools/orbit_real_check.sh): watches a rectangle of the X
// server's screen for the seconds given and writes the monotonic clock (microseconds) of every
// change of its picture, one a line, to OUT; the first line is "watch START END". A change is
// seen when the answer to a look arrives, and it happened after the X server answered the look
// before, so each line holds the answer's time and the time the look before was asked for (the
// change cannot be earlier; between the two the watcher may have waited for the processor). With
// "hashes" last, each line holds the answer's time and the picture's hash after the change
// instead (tools/open_real_check.sh finds when the final picture first appeared). SECONDS is the
// longest watch: SIGTERM or SIGINT ends it sooner, with everything seen so far written.
//   zd_frame_watch OUT SECONDS X Y WIDTH HEIGHT [hashes]
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>
#include <vector>

namespace {

volatile std::sig_atomic_t gStop = 0;

void Stop(int) { gStop = 1; }

long long NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

uint64_t Hash(const uint8_t* data, int length) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < length; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const bool hashes = argc == 8 && std::string(argv[7]) == "hashes";
    if (argc != 7 && !hashes) {
        std::fprintf(stderr, "usage: zd_frame_watch OUT SECONDS X Y WIDTH HEIGHT [hashes]\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    const double seconds = std::atof(argv[2]);
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const int w = std::atoi(argv[5]), h = std::atoi(argv[6]);
    if (!out || seconds <= 0 || w <= 0 || h <= 0)
        return 2;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (!c || xcb_connection_has_error(c))
        return 3;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const long long begin = NowUs();
    const long long end = begin + static_cast<long long>(seconds * 1e6);
    std::fprintf(out, "watch %lld %lld\n", begin, end);
    uint64_t last = 0;
    bool first = true;
    long long looks = 0, asked = 0, askedBefore = 0, longest = 0;
    while (NowUs() < end && !gStop) {
        askedBefore = asked;
        asked = NowUs();
        xcb_get_image_reply_t* img = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), static_cast<uint16_t>(w),
                          static_cast<uint16_t>(h), ~0u),
            nullptr);
        const long long at = NowUs();
        ++looks;
        if (askedBefore > 0)
            longest = std::max(longest, at - askedBefore);
        if (!img)
            continue;
        const uint64_t now = Hash(xcb_get_image_data(img), xcb_get_image_data_length(img));
        std::free(img);
        if (!first && now != last) {
            if (hashes) {
                // Written at once: the open check reads when the picture last changed.
                std::fprintf(out, "%lld %llu\n", at, static_cast<unsigned long long>(now));
                std::fflush(out);
            } else
                std::fprintf(out, "%lld %lld\n", at, askedBefore);
        }
        first = false;
        last = now;
    }
    const double watched = (NowUs() - begin) / 1e6;
    std::fclose(out);
    std::fprintf(stderr, "frame watch: %lld looks in %.1f s, at most %.1f ms from one look's "
                 "asking to the next one's answer\n", looks, watched, longest / 1000.0);
    xcb_disconnect(c);
    return 0;
}
