// The display settings of the model windows.
#include "display/render_options.h"

RenderOptions* gRenderOptions = nullptr;
