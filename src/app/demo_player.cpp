// The demo player's movie frame timer. The demos themselves come with the demo player.
#include "app/demo_player.h"

#include <memory>

#include "base/qen_timer.h"

namespace {
constexpr uint32_t kFrameIntervalTicks = 2;  // 30 frames a second
std::unique_ptr<qenTimer> gFrameTimer;
}  // namespace

void Demo_CreateFrameTimer() { gFrameTimer = std::make_unique<qenTimer>(nullptr, kFrameIntervalTicks); }

void Demo_DeleteFrameTimer() { gFrameTimer.reset(); }

qenTimer* Demo_FrameTimer() { return gFrameTimer.get(); }
