// The frame log of the speed checks (ZD_FRAME_LOG).
#include "platform/plat/frame_log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace plat {

namespace {

std::FILE* LogFile() {
    static std::FILE* file = [] {
        const char* path = std::getenv("ZD_FRAME_LOG");
        return path && path[0] ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

}  // namespace

void LogFrameEvent(FrameEvent event) {
    std::FILE* f = LogFile();
    if (!f)
        return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long us = static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    std::fprintf(f, "%s %lld\n", event == FrameEvent::Frame ? "frame" : "present", us);
    std::fflush(f);
}

}  // namespace plat
