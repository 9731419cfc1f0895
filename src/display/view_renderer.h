// What the view drawing asks of the renderer above it: a render of the active view in a render
// choice (display modes 21 to 27). The render commands install it; until then nothing renders.
#pragma once

#include <cstdint>

class ViewRenderer {
public:
    virtual ~ViewRenderer() = default;
    virtual void Render(int32_t /*code*/, int16_t /*toFile*/, int16_t /*region*/) {}
};

ViewRenderer& View_Renderer();
// Installs the renderer (null restores the default) and answers the one installed before.
ViewRenderer* View_InstallRenderer(ViewRenderer* renderer);
