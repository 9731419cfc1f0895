// The model windows' display as the 2D drawing wrappers see it.
#include "display/drawing_device.h"

#include "display/render_options.h"
#include "display/sys_gl.h"
#include "shell/win2d.h"

namespace {

class ModelWindowDisplay : public DrawingDevice {
public:
    void ColourSet(const RGB8& colour) override { SYS_SetColor(&colour); }
    int16_t BlackAndWhite() const override {
        return gRenderOptions ? (gRenderOptions->BlackAndWhite ? 1 : 0) : -1;
    }
    int16_t ColourBits() const override { return gRenderOptions ? gRenderOptions->ColorBits : 8; }
};

} // namespace

DrawingDevice& Display_DrawingDevice() {
    static ModelWindowDisplay device;
    return device;
}
