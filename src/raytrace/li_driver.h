// The renderer's output drivers: "lidrvimg" renders into a given image, "lidrvwin" into a
// window of the window layer, "lidrvbmp", "lidrvtga", "lidrvtif" and "lidrvjpg" write image
// files through FreeImage, "lidrvps" writes level-2 PostScript. The drivers exist from the
// first LiSystemStart to LiSystemTerminate.
#pragma once

#include "raytrace/li_types.h"

namespace rt {

// Finds a driver by name. kLiNotFound (driver 0) for a name that is no driver, among them
// "lidrvlwi", whose format the renderer does not write; kLiNotStarted before the start.
LiStatus LiDriverFindFromName(const char* name, LiHandle* driver);
// Makes a driver current; the render and LiDriverCopyImage go to it.
LiStatus LiDriverSet(LiHandle driver);
// The current driver, 0 when none was set.
LiHandle LiDriverGet();
// A driver's own control (0 = the current driver). Driver controls come before the system
// controls of the same number: 0x1A0012 window (POINTER to a w32 window), 0x1A000D output file
// (a file of LiFileOpen), 0x1A000E target image, 0x1A000C clear before a render (BOOLEAN),
// 0x1A002D keep the image (BOOLEAN), 0x4F0001 JPEG quality (UINT32, 1 to 100, default 95).
LiStatus LiDriverSetControl(LiHandle driver, uint32_t id, const LiValue& value);
// Shows the driver's last image again: the window driver draws it into its window; the memory
// driver's image is already in place. kLiNoScene when nothing was rendered yet.
LiStatus LiDriverRefresh(LiHandle driver);
// Forgets the current driver's image (the next render starts from a cleared image).
LiStatus LiDriverReset();
// Hands an image to the current driver: the file drivers write it to their output file, the
// window driver keeps and draws it, the memory driver copies it into its target image.
// kLiFileError when a file driver has no open output file or the write fails.
LiStatus LiDriverCopyImage(LiHandle image);
// The line weight of vector output in pixels (0 = the current driver); above 0.
LiStatus LiDriverLineThickness(LiHandle driver, float weight);

}  // namespace rt
