// The OpenGL drawing state the rest of the program sets: line width and user clip planes.
#pragma once

#include <cstdint>

// Stores the width and answers the previous one (0 while OpenGL is not available).
int16_t SYS_SetLineWidth(int16_t width);
int16_t SYS_GetLineWidth();
// Number of user clip planes (0 without OpenGL).
int16_t SYS_GetMaxClipPlanes();
bool SYS_IsClipPlaneEnabled(int16_t i);
void SYS_EnableClipPlane(int16_t i);
void SYS_DisableClipPlane(int16_t i);

// Whether OpenGL drawing is available on this system (an EGL context can be made).
bool SYS_DetectPlatform(int16_t flag);
// Makes no OpenGL context current.
void SYS_ReleaseCurrentContext();
