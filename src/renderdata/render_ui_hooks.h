// What the render data and the render world ask of the interface: pumping the queued events,
// and the model's sun, wireframe and environment switches that a preset sets. The interface
// layer installs the implementation; without one, nothing is pumped and the switches stay.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

class RenderUiHooks {
public:
    virtual ~RenderUiHooks() = default;
    // Dispatches the events queued now and answers once they are dispatched.
    virtual void PumpQueued() {}
    // The use flag of the model's sun settings, the on flag of its wireframe settings and the
    // use flag of its environment-map settings (each record made on demand).
    virtual void SetModelRenderSwitches(int16_t /*sun*/, int16_t /*wireframe*/, int16_t /*envmap*/) {}
    // Checks or unchecks an item of the Render menu (13 sun, 14 environment map, 15
    // wireframe) to match a switch a document record brought.
    virtual void CheckRenderMenuItem(int16_t /*item*/, int16_t /*on*/) {}
    // The window a render into the window draws into (the active document window) and its
    // client size; null when there is none.
    virtual w32::HWND RenderWindow(int32_t* /*width*/, int32_t* /*height*/) { return nullptr; }
    // Enables or greys Render > the last image.
    virtual void EnableLastImage(int16_t /*enabled*/) {}
    // A running render's status on the message line (the spinner moves on).
    virtual void ShowRenderStatus(const char* /*text*/) {}
    // Whether Escape waits (the render stops).
    virtual bool CancelRequested() { return false; }
    // Disables (-5) or enables again (-4) the Edit Object palette around a render.
    virtual void EditPaletteCommand(int16_t /*code*/) {}
    // The application's rendering flag, raised while the renderer runs and lowered after.
    virtual void SetRenderBusy(int16_t /*busy*/) {}
};

// The installed hooks (the default when none is installed). Installing answers the hooks
// installed before (null for the default); null restores the default.
RenderUiHooks& RENDER_UiHooks();
RenderUiHooks* RENDER_SetUiHooks(RenderUiHooks* hooks);
