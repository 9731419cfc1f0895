// The movie writer's availability.
#include "files/movie_writer.h"

namespace {
int16_t gForced = -1;
}  // namespace

int16_t QtMovie_IsAvailable() { return gForced >= 0 ? gForced : 0; }

void QtMovie_ForceAvailable(int16_t answer) { gForced = answer < 0 ? -1 : (answer ? 1 : 0); }
