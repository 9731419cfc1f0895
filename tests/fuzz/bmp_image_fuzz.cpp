// libFuzzer target for the bitmap reader: any bytes are decoded without a crash or a read
// past the input.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "base/bmp_image.h"
#include "base/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    int16_t bpp = 0;
    if (BmpReadPixels(data, size, &pixels, &w, &h, &bpp))
        MemFree(pixels);
    return 0;
}
