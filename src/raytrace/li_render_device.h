// Inside the renderer: the ray-casting device and the drivers as the render sees them.
#pragma once

#include "raytrace/li_state.h"

#include <string>

namespace rt::detail {

// The one device of the process; false when the library refuses the configuration.
bool CreateDevice(const std::string& config);
void ReleaseDevice();
void* Device();

// A driver as the render sees it: Begin gives the image the tiles are written into; each
// finished tile is handed over on the calling thread; End closes the frame.
struct Driver {
    std::string name;
    LiHandle handle = 0;
    std::map<uint32_t, ControlEntry> controls;
    std::shared_ptr<ImageObject> image;  // the frame (the target image or the driver's own)
    float lineThickness = 1.0f;

    virtual ~Driver() = default;
    // The image of a frame of that size, allocated and, when asked, cleared; null when the
    // driver cannot take a frame.
    virtual std::shared_ptr<ImageObject> Begin(int32_t width, int32_t height);
    virtual void Tile(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { (void)x0, (void)y0, (void)x1, (void)y1; }
    virtual LiStatus End() { return kLiOk; }
    virtual LiStatus Refresh() { return image ? kLiOk : kLiNoScene; }
    virtual LiStatus Copy(const std::shared_ptr<ImageObject>& from);

    const ControlEntry* FindControl(uint32_t id) const;
    int32_t Int(uint32_t id, int32_t fallback) const;
    LiHandle Handle(uint32_t id) const;
    void* Pointer(uint32_t id) const;
};

void CreateDrivers();
Driver* FindDriver(LiHandle handle);

}  // namespace rt::detail
