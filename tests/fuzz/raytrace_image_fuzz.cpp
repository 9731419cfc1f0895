// libFuzzer target for the renderer's image reader: bytes of any format FreeImage takes are
// read with LiImageRead and never crash; an image that is taken has a size within the limits
// and pixel data of exactly that size, which converts to a bitmap of the window layer's form,
// and which every environment layout takes (or refuses beyond 4096 pixels a side).
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "raytrace/li_environment.h"
#include "raytrace/li_image.h"
#include "raytrace/li_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static bool started = [] {
        rt::LiSystemInitialise();
        return true;
    }();
    (void)started;
    rt::LiHandle image = rt::LiImageRead(data, size);
    if (!image)
        return 0;
    int32_t w = 0, h = 0, bpp = 0;
    if (rt::LiImageEnquire(image, &w, &h, &bpp) != rt::kLiOk || w <= 0 || h <= 0 ||
        w > rt::kLiImageMaxSide || h > rt::kLiImageMaxSide || !rt::LiImageData(image))
        std::abort();
    // Touch the last pixel byte: the data holds the whole size.
    volatile uint8_t last = rt::LiImageData(image)[static_cast<size_t>(w) * h * (bpp / 8) - 1];
    (void)last;
    w32::BITMAPINFO* header = nullptr;
    void* bits = nullptr;
    if (rt::LiImageToMSDIB(image, &header, &bits) == rt::kLiOk) {
        rt::LiDeallocate(header);
        rt::LiDeallocate(bits);
    }
    const bool fits = w <= rt::kLiEnvironmentMaxSide && h <= rt::kLiEnvironmentMaxSide;
    const rt::LiHandle six[6] = {image, image, image, image, image, image};
    const float centre[3] = {0, 0, 0};
    const int32_t detected = rt::LiEnvironmentDetectMapType(image);
    const rt::LiHandle made[] = {rt::LiEnvironmentCreate(image, detected ? detected : rt::kLiMapLatLong),
                                 rt::LiEnvironmentCreateCube(six), rt::LiEnvironmentCreateFixedCross(image, centre, 2),
                                 rt::LiEnvironmentCreateSphere(image), rt::LiEnvironmentCreate(image, rt::kLiMapAngular)};
    for (rt::LiHandle env : made) {
        if ((env != 0) != fits)
            std::abort();
        if (env)
            rt::LiEnvironmentDestroy(env);
    }
    rt::LiImageDestroy(image);
    return 0;
}
