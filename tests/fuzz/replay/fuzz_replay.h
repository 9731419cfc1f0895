// The fuzz targets built into one program with their entry points renamed (the table is
// generated from tests/fuzz/*.cpp by tests/fuzz/fuzz_targets.cmake).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zdfuzz {

struct Target {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv);  // null for a target without one
};

extern const Target kTargets[];
extern const size_t kTargetCount;

}  // namespace zdfuzz
