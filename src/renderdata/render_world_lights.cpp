// The document's light entities in the render world. Light entities do not reach the render
// world yet: a light adds nothing and the render falls back to the world's default lights.
#include "renderdata/render_world.h"

int16_t RenderWorld::AddLightEntity(EntData* /*light*/, double /*intensity*/) { return 0; }
