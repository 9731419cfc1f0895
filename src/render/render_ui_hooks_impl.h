// The interface's side of the render data's hooks: the pump of queued events and the model's
// sun, wireframe and environment-map switches that a preset sets.
#pragma once

class RenderUiHooks;

// The hooks the program installs at start-up.
RenderUiHooks& Render_UiHooks();
