// libFuzzer target for the picture header probe: any bytes are measured or refused without a
// crash; a refusal leaves no size behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "raytrace/picture_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    int32_t w = -1, h = -1;
    if (rt::PictureProbeSize(data, size, &w, &h)) {
        if (w <= 0 || h <= 0)
            std::abort();
    } else if (w != 0 || h != 0) {
        std::abort();
    }
    return 0;
}
