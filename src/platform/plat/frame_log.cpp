// The frame log of the speed checks (ZD_FRAME_LOG).
#include "platform/plat/frame_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

const char* Name(FrameEvent event) {
    switch (event) {
    case FrameEvent::Frame: return "frame";
    case FrameEvent::Present: return "present";
    case FrameEvent::Input: return "input";
    }
    return "?";
}

// The triangles and line segments drawn since the last "frame" line.
uint64_t gFrameTriangles = 0;
uint64_t gFrameSegments = 0;

long long NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

void CountFrameTriangles(uint64_t triangles) {
    if (LogFile())
        gFrameTriangles += triangles;
}

void CountFrameSegments(uint64_t segments) {
    if (LogFile())
        gFrameSegments += segments;
}

void LogFrameValues(const char* name, double first, double second) {
    std::FILE* f = LogFile();
    if (!f || !name)
        return;
    std::fprintf(f, "%s %lld %.9g %.9g\n", name, NowUs(), first, second);
    std::fflush(f);
}

bool FrameLogOn() { return LogFile() != nullptr; }

// Four lanes of eight bytes each a step, each on its own chain of multiplications, so that the
// log costs the frames it times little.
uint64_t FrameHash(const uint8_t* first, int rows, size_t rowBytes, size_t stride) {
    uint64_t lane[4] = {1469598103934665603ull, 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                        0x165667B19E3779F9ull};
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = first + static_cast<size_t>(y) * stride;
        size_t i = 0;
        for (; i + 32 <= rowBytes; i += 32)
            for (int k = 0; k < 4; ++k) {
                uint64_t word;
                std::memcpy(&word, row + i + 8 * k, 8);
                lane[k] = (lane[k] ^ word) * 1099511628211ull;
                lane[k] ^= lane[k] >> 29;
            }
        for (; i < rowBytes; ++i)
            lane[0] = (lane[0] ^ row[i]) * 1099511628211ull;
    }
    uint64_t h = lane[0];
    for (int k = 1; k < 4; ++k) {
        h = (h ^ lane[k]) * 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

void LogFrameEvent(FrameEvent event, uint64_t hash) {
    std::FILE* f = LogFile();
    if (!f)
        return;
    const long long us = NowUs();
    if (event == FrameEvent::Frame) {
        std::fprintf(f, "frame %lld %016llx %llu %llu\n", us, static_cast<unsigned long long>(hash),
                     static_cast<unsigned long long>(gFrameTriangles),
                     static_cast<unsigned long long>(gFrameSegments));
        gFrameTriangles = 0;
        gFrameSegments = 0;
    } else {
        std::fprintf(f, "%s %lld\n", Name(event), us);
    }
    std::fflush(f);
}

}  // namespace plat
