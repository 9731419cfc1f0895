// What the view drawing asks of the renderer above it: a render of the active view in a render
// choice (display modes 21 to 27). The render commands install it; until then nothing renders.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

class ViewRenderer {
public:
    virtual ~ViewRenderer() = default;
    virtual void Render(int32_t /*code*/, int16_t /*toFile*/, int16_t /*region*/) {}
    // An interactive re-render in a choice of 7 to 12 (the render material dialog's render in
    // the model window): the scene built once, then the style run again over it. Answers 0
    // when nothing rendered, 1 after a new build, 2 after the style ran again. Without a
    // renderer of its own it renders anew.
    virtual int16_t Rerender(int32_t code) {
        Render(code, 0, 0);
        return 1;
    }
    // A paint of the window: true when the renderer drew it (the tiles of a running render,
    // or the rendered picture the window shows), so the view is not drawn over it.
    virtual bool RepaintsWindow(w32::HWND /*window*/) { return false; }
    // The view is drawn again: a rendered picture it showed is gone.
    virtual void ViewRedrawn() {}
};

ViewRenderer& View_Renderer();
// Installs the renderer (null restores the default) and answers the one installed before.
ViewRenderer* View_InstallRenderer(ViewRenderer* renderer);
