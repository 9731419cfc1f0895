// Where a render world renders to: the window, an image holder or an image file; the output
// settings (file name, type, crop insets) and the render timer.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <vector>

#include "base/ini_file.h"
#include "base/win_ticks.h"
#include "platform/w32/gdi.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_image.h"
#include "raytrace/li_system.h"
#include "renderdata/lw_image.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"

using namespace rt;

namespace {

// Sends a render to the window, to an image holder or to an image file, and keeps the file name,
// type, crop insets, image texts and timer that go with it. The three render methods share one
// pattern: make a driver current, set its controls, call Render with the height before the width,
// and answer 0 when a step fails. Window and image renders run with outputType at 0, while a file
// render picks its driver by outputType. RestartTimer begins a new measurement, which the elapsed
// and remaining times are then worked out from.
constexpr uint32_t kControlClear = 0x1A000C;
constexpr uint32_t kControlOffsetX = 0x1A000F;
constexpr uint32_t kControlOffsetY = 0x1A0010;
constexpr uint32_t kControlKeepImage = 0x1A002D;

struct DriverRow {
    int16_t code;
    const char* name;
};
// Codes 22, 28 and 29 share the jpg driver; RenderToFile treats 28 and 29 as movies and does not
// write them. SetOutputType takes over a code just when it has a row here.
constexpr DriverRow kDrivers[] = {{12, "lidrvps"},  {19, "lidrvbmp"}, {20, "lidrvtga"}, {21, "lidrvtif"},
                                  {22, "lidrvjpg"}, {23, "lidrvlwi"}, {28, "lidrvjpg"}, {29, "lidrvjpg"}};

// Finds the driver and makes it current; 0 when either fails.
LiHandle SetDriver(const char* name) {
    LiHandle driver = 0;
    if (LiDriverFindFromName(name, &driver) != kLiOk || !driver || LiDriverSet(driver) != kLiOk)
        return 0;
    return driver;
}

void Split(double secondsIn, uint32_t* hours, uint32_t* minutes, uint32_t* seconds) {
    // Rounds to whole seconds before splitting, so the three parts agree: 3725.4 becomes 3725,
    // which gives 1 hour, 2 minutes and 5 seconds. A negative time counts as 0, and a null pointer
    // skips that part.
    const uint32_t total = static_cast<uint32_t>(std::lround(secondsIn < 0 ? 0.0 : secondsIn));
    if (hours)
        *hours = total / 3600;
    if (minutes)
        *minutes = total / 60 % 60;
    if (seconds)
        *seconds = total % 60;
}

// The output type is 0 while a render runs for the window or an image.
class OutputTypeDuringRender {
public:
    // Saves the type before clearing it. Keep the guard in the same block as the Render call,
    // since its destructor puts the type back as soon as the block ends.
    explicit OutputTypeDuringRender(RenderWorld& world) : world_(world), saved_(world.outputType) {
        world.outputType = 0;
    }
    ~OutputTypeDuringRender() { world_.outputType = saved_; }

private:
    RenderWorld& world_;
    int16_t saved_;
};

// The window's picture as a renderer image: a render of a crop window keeps the rest of what
// the window shows. 0 when it cannot be read.
LiHandle WindowPicture(w32::HWND window, int32_t width, int32_t height) {
    w32::HDC dc = w32::GetDC(window);
    if (!dc)
        return 0;
    w32::HDC memory = w32::CreateCompatibleDC(dc);
    w32::HBITMAP bitmap = w32::CreateCompatibleBitmap(dc, width, height);
    LiHandle image = 0;
    if (memory && bitmap) {
        w32::HGDIOBJ before = w32::SelectObject(memory, bitmap);
        w32::BitBlt(memory, 0, 0, width, height, dc, 0, 0, w32::SRCCOPY);
        // GetDIBits requires that the bitmap is not selected into a device context, so the former
        // one goes back in before the pixels are read.
        w32::SelectObject(memory, before);
        w32::BITMAPINFO info;
        info.bmiHeader.biWidth = width;
        // The negative height asks for rows from top to bottom, so row 0 of the buffer is the top
        // row of the window.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biBitCount = 24;
        // DIB rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15
        // + 3) & ~3 = 16.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        std::vector<uint8_t> bits(stride * static_cast<size_t>(height));
        if (w32::GetDIBits(memory, bitmap, 0, height, bits.data(), &info, w32::DIB_RGB_COLORS) == height) {
            image = LiImageCreate(width, height, 24);
            if (image && LiImageAllocateData(image) == kLiOk) {
                uint8_t* to = LiImageData(image);
                for (int32_t y = 0; y < height; ++y)
                    for (int32_t x = 0; x < width; ++x) {
                        // The source offset steps by the padded stride, the target by width * 3
                        // without padding. Windows stores blue first, so bytes 0 and 2 change
                        // places.
                        const uint8_t* bgr = bits.data() + stride * y + 3 * x;
                        uint8_t* rgb = to + (static_cast<size_t>(y) * width + x) * 3;
                        rgb[0] = bgr[2];
                        rgb[1] = bgr[1];
                        rgb[2] = bgr[0];
                    }
            }
        }
    }
    if (bitmap)
        w32::DeleteObject(bitmap);
    if (memory)
        w32::DeleteDC(memory);
    w32::ReleaseDC(window, dc);
    return image;
}

}  // namespace

const char* RENDER_DriverNameForType(int16_t code, char* buffer, size_t size) {
    // A code without a row keeps this bmp driver.
    const char* name = "lidrvbmp";
    for (const DriverRow& row : kDrivers)
        if (row.code == code)
            name = row.name;
    if (buffer && size > 0) {
        std::strncpy(buffer, name, size - 1);
        // strncpy leaves a cut name without a terminator, so the last byte is set here. The
        // returned pointer gives the full name even when the buffer was too short.
        buffer[size - 1] = '\0';
    }
    return name;
}

int16_t RenderWorld::SetOutputFileName(const char* name) {
    if (!name)
        return 0;
    // Keeps at most 255 characters. A null name answers 0 and leaves the former name in place.
    outputFileName.assign(name, strnlen(name, 255));
    return 1;
}

namespace {

constexpr size_t kImageTextChars = 64;
constexpr uint32_t kImageTextControls[2] = {kLiControlImageText1, kLiControlImageText2};

const char* ImageText(const std::string& kept, uint32_t control, char* buffer, int32_t size) {
    // Used when the caller gives no buffer. Both image texts share it, so a second such call
    // overwrites the first result.
    static char shared[kImageTextChars + 1];
    char* out = buffer && size > 0 ? buffer : shared;
    const size_t room = buffer && size > 0 ? static_cast<size_t>(size) : sizeof shared;
    // The renderer's own value wins; the text kept in the world stands in when the control can't
    // be read or holds no string.
    LiValue v;
    const char* text = LiControlGet(control, &v) == kLiOk && v.type == kLiString && v.s ? v.s
                                                                                      : kept.c_str();
    std::snprintf(out, room, "%s", text);
    return out;
}

}  // namespace

void RenderWorld::SetImageText1(const char* text) {
    // Cuts the text at 64 characters, and null clears it. The kept copy lets RenderToFile send the
    // text again before it renders.
    imageText_[0].assign(text ? text : "", text ? strnlen(text, kImageTextChars) : 0);
    LiControlSet(kImageTextControls[0], LiValue::Text(imageText_[0].c_str()));
}

void RenderWorld::SetImageText2(const char* text) {
    imageText_[1].assign(text ? text : "", text ? strnlen(text, kImageTextChars) : 0);
    LiControlSet(kImageTextControls[1], LiValue::Text(imageText_[1].c_str()));
}

const char* RenderWorld::GetImageText1(char* buffer, int32_t size) const {
    return ImageText(imageText_[0], kImageTextControls[0], buffer, size);
}

const char* RenderWorld::GetImageText2(char* buffer, int32_t size) const {
    return ImageText(imageText_[1], kImageTextControls[1], buffer, size);
}

int16_t RenderWorld::SetOutputType(int16_t code) {
    // An unlisted code leaves the type as it was, and the answer is still 1.
    for (const DriverRow& row : kDrivers)
        if (row.code == code)
            outputType = code;
    return 1;
}

void RenderWorld::SetCropInsets(const uint32_t* insets) {
    // Null turns cropping off but leaves the four insets as they were.
    cropOn = insets ? 1 : 0;
    if (insets)
        for (int i = 0; i < 4; ++i)
            crop[i] = static_cast<int32_t>(insets[i]);
}

int16_t RenderWorld::LoadFileCrop() {
    const IniFile ini(RENDER_IniPath(), false);
    // Without the DoCrop switch the world's present crop stays as it is, so 0 does not mean that
    // cropping was turned off.
    if (!ini.GetBOOL("ToFile", "DoCrop", false))
        return 0;
    uint32_t insets[4] = {};
    // This order (left, right, top, bottom) is the order of the crop array.
    const char* keys[4] = {"LeftInset", "RightInset", "TopInset", "BottomInset"};
    for (int i = 0; i < 4; ++i)
        insets[i] = ini.GetUINT32("ToFile", keys[i], 0);
    SetCropInsets(insets);
    return 1;
}

int16_t RenderWorld::RefreshDriver() { return LiDriverRefresh(0) == kLiOk ? 1 : 0; }

double RenderWorld::RestartTimer(uint32_t* hours, uint32_t* minutes, uint32_t* seconds) {
    // Read before the start moves, so the caller gets the time of the measurement that ends here.
    const double elapsed = GetElapsedTime(hours, minutes, seconds);
    timerEnd = 0;
    timerStart = Win_Ticks();
    return elapsed;
}

double RenderWorld::GetElapsedTime(uint32_t* hours, uint32_t* minutes, uint32_t* seconds) const {
    // A timerEnd of 0 means the timer still runs, and the present tick count serves as its end.
    const uint32_t end = timerEnd ? timerEnd : Win_Ticks();
    // Ticks count as sixtieths of a second: 150 ticks are 2.5 seconds, which the rounded parts
    // show as 3.
    const double elapsed = static_cast<double>(end - timerStart) / 60.0;
    Split(elapsed, hours, minutes, seconds);
    return elapsed;
}

double RenderWorld::GetRemainingTime(double percent, uint32_t* hours, uint32_t* minutes, uint32_t* seconds) const {
    // With nothing done yet there is no rate to work from; 100 makes the remaining time 0 and
    // avoids a division by zero.
    if (percent <= 0.0)
        percent = 100.0;
    // Assumes a steady pace: 25 percent after 30 seconds gives 30 * (4 - 1) = 90 seconds. A
    // percent above 100 would turn negative and is raised to 0 below.
    double remaining = GetElapsedTime(nullptr, nullptr, nullptr) * (100.0 / percent - 1.0);
    if (remaining < 0.0)
        remaining = 0.0;
    Split(remaining, hours, minutes, seconds);
    return remaining;
}

int16_t RenderWorld::RenderToWin() {
    RENDER_JournalMarker("# BEGIN: RenderToWin()");
    int16_t result = 0;
    int32_t width = 0, height = 0;
    w32::HWND window = RENDER_UiHooks().RenderWindow(&width, &height);
    // A missing window or an empty size leaves the driver at 0, so nothing is rendered but the
    // closing journal marker is still written.
    const LiHandle driver = window && width > 0 && height > 0 ? SetDriver("lidrvwin") : 0;
    if (driver) {
        LiDriverSetControl(driver, kLiControlWindow, LiValue::Pointer(window));
        LiDriverReset();
        LiDriverSetControl(driver, kControlClear, LiValue::Bool(false));
        LiControlSet(kControlClear, LiValue::Bool(false));
        LiControlSet(kControlOffsetX, LiValue::Int(0));
        LiControlSet(kControlOffsetY, LiValue::Int(0));
        if (cropOn) {
            // With a crop, the picture on the window is handed to the driver before the render, so
            // the part outside the crop is kept. If it can't be read, the render goes on without
            // it.
            if (const LiHandle shown = WindowPicture(window, width, height)) {
                LiDriverCopyImage(shown);
                LiImageDestroy(shown);
            }
        }
        OutputTypeDuringRender zero(*this);
        RENDER_UiHooks().EnableLastImage(1);
        result = Render(nullptr, height, width, 1, 1);
    }
    RENDER_JournalMarker("# END: RenderToWin()");
    return result;
}

int16_t RenderWorld::RenderToImage(LwImage& image) {
    RENDER_JournalMarker("# BEGIN: RenderToImage()");
    int16_t result = 0;
    if (!image.GetImage()) {
        RENDER_JournalMarker("# ERROR: NIL == GetSysImagePtr()");
    } else if (const LiHandle driver = SetDriver("lidrvimg")) {
        LiControlSet(kLiControlTargetImage, LiValue::Handle(image.GetImage()));
        // Set on both the renderer and the driver, before Render starts.
        LiControlSet(kControlKeepImage, LiValue::Bool(true));
        LiDriverSetControl(driver, kControlKeepImage, LiValue::Bool(true));
        LiControlSet(kControlOffsetX, LiValue::Int(0));
        LiControlSet(kControlOffsetY, LiValue::Int(0));
        RENDER_UiHooks().EnableLastImage(0);
        OutputTypeDuringRender zero(*this);
        LiHandle target = image.GetImage();
        result = Render(&target, image.GetHeight(), image.GetWidth(), 1, 0);
        // Makes the image driver current again after Render.
        LiDriverSet(driver);
    }
    RENDER_JournalMarker("# END: RenderToImage()");
    return result;
}

int16_t RenderWorld::RenderToFile() {
    if (outputFileName.empty())
        return 0;
    const char* name = RENDER_DriverNameForType(outputType, nullptr, 0);
    const LiHandle driver = SetDriver(name);
    if (!driver)
        return 0;
    RENDER_UiHooks().EnableLastImage(0);
    // By now the jpg driver is current and the last image is switched off, although the answer is
    // 0.
    if (outputType == 28 || outputType == 29)
        return 0;  // the movies are written by the animated renders
    const LiHandle file = LiFileOpen(outputFileName.c_str(), 2);
    if (!file)
        return 0;
    // Sends the kept texts to the renderer again right before the file is rendered.
    for (int i = 0; i < 2; ++i)
        LiControlSet(kImageTextControls[i], LiValue::Text(imageText_[i].c_str()));
    LiDriverSetControl(driver, kLiControlOutputFile, LiValue::Handle(file));
    int16_t result = 0;
    LiHandle image = LiImageCreate(outputWidth, outputHeight, 24);
    // The picture is rendered into memory first and goes to the file driver just when the render
    // succeeded.
    if (image && LiImageAllocateData(image) == kLiOk) {
        result = Render(&image, outputHeight, outputWidth, 1, 0);
        // LiDriverCopyImage names no driver, so the file driver is made current again first.
        LiDriverSet(driver);
        if (result && LiDriverCopyImage(image) != kLiOk)
            result = 0;
    }
    if (image) {
        LiImageDeallocateData(image);
        LiImageDestroy(image);
    }
    // Closed after the copy, because the driver writes through this handle. Failed renders reach
    // this line too.
    LiFileClose(file);
    return result;
}
