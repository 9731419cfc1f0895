// The renderer's start and release with the application's render world, and the checkerboard
// texture.
#include "render/render_driver.h"

#include <array>

#include "menus/menu_bar.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"

namespace {
constexpr int kCheckerSize = 64;
constexpr int kCheckerSquare = 8;
constexpr uint32_t kWhite = 0xFFFFFF;
std::array<uint32_t, kCheckerSize * kCheckerSize> gChecker{};
}  // namespace

int16_t RENDER_Initialise(int16_t start) {
    if (start) {
        qenMenuBar::EnableItem(139, 11, 0);  // no last image yet
        RENDER_InitChoices();
        RENDER_CreateAppWorld();
    } else {
        RENDER_DestroyAppWorld();  // the last world writes Render.ini and stops the renderer
        RENDER_ClearChoices();
    }
    return 1;
}

bool RENDER_IsStarted() { return RENDER_AppWorld() != nullptr; }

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
