// The renderer's start and release and the checkerboard texture.
#include "render/render_driver.h"

#include <array>

namespace {
constexpr int kCheckerSize = 64;
constexpr int kCheckerSquare = 8;
constexpr uint32_t kWhite = 0xFFFFFF;
bool gStarted = false;
std::array<uint32_t, kCheckerSize * kCheckerSize> gChecker{};
}  // namespace

int16_t RENDER_Initialise(int16_t start) {
    gStarted = start != 0;
    return 1;
}

bool RENDER_IsStarted() { return gStarted; }

void RENDER_InitCheckerTexture() {
    for (int y = 0; y < kCheckerSize; ++y)
        for (int x = 0; x < kCheckerSize; ++x)
            gChecker[y * kCheckerSize + x] =
                ((x / kCheckerSquare + y / kCheckerSquare) % 2 == 0) ? kWhite : 0;
}

uint32_t RENDER_CheckerTexel(int x, int y) {
    if (x < 0 || y < 0 || x >= kCheckerSize || y >= kCheckerSize)
        return 0;
    return gChecker[y * kCheckerSize + x];
}
