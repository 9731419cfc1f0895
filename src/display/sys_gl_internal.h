// The module state shared by the files of the OpenGL layer (not for use elsewhere).
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "display/sys_gl.h"
#include "math/pt3d.h"

namespace sysgl {

struct ClipPlane {
    double equation[4] = {0, 0, 0, 0};
    bool inUse = false;
};

struct State {
    w32::HWND currentWindow = nullptr;
    GlPixelFormat pixelFormat;
    bool subViewport = false;
    int16_t subLeft = 0, subTop = 0, subRight = 0, subBottom = 0;
    ClipPlane clip[6];

    uint8_t currentAlpha = 255;
    uint8_t alphaA = 128;
    uint8_t alphaB = 128;
    uint8_t alphaC = 128;
    RGB8 savedColour{0, 0, 0};
    int16_t colourDirty = 0;
    int16_t lineWidth = 1;
    int16_t noWait = 0;
    Pt3D viewDirection{0, 0, 0};
    bool inFrame = false;  // between Init3DDraw and SYS_EndFrame

    // glLockArraysEXT / glUnlockArraysEXT when the implementation offers them.
    bool lockLooked = false;
    void (*lockArrays)(int, int) = nullptr;
    void (*unlockArrays)() = nullptr;

    int32_t lightsUsed = 0;
    int32_t maxLights = -1;
    uint8_t callerCulling = 0;
    bool badIndexLogged = false;
};

State& S();
// Looks up the array-lock entry points once per program.
void LookUpArrayLock();
// Installs the OpenGL side of pictures (textures, the background quad).
void InstallPictureOps();
// The alpha written into every texel of a picture's texture (128 at load).
uint8_t& TextureAlphaRef();
uint8_t TextureAlpha();

}  // namespace sysgl
