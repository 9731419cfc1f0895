// libFuzzer target for the picture loader: any bytes, read as a BMP, PNG, JPEG, TIFF or TGA
// picture (and by their content alone), never crash and give either a whole picture within the
// size limit or nothing.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "drafting/pict_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    for (int hint : {-1, 0, 13, 2, 18, 17}) {
        PictRaster image;
        std::string error;
        if (PICT_ReadImageMemory(data, size, hint, &image, &error) &&
            (image.rgba.size() != image.Bytes() || image.width > kPictMaxDecodeSide ||
             image.height > kPictMaxDecodeSide))
            std::abort();
    }
    return 0;
}
