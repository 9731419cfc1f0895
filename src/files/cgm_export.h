// File > Export "*.CGM": the displayed model as the active view shows it, written as a binary
// CGM metafile whose units are the view's pixels (scaled down when the picture would not fit
// 16-bit coordinates).
#pragma once

#include <cstdint>
#include <ctime>

class EntData;
class FileSpec;
struct CgmPicture;

// Writes the file (mode 3: only the selected objects; else all) through a temporary file
// renamed at the end; 1 when written, 0 when it could not be (nothing is left at the target).
int16_t CgmExport_Write(const FileSpec& spec, int16_t mode);
// An object goes into the file: selected (for mode 3), displayable, not a drawing view's
// member, and a curve, group, dimension, polygon, surface, solid, text, hatch or drawing view.
bool CgmExport_IsExportable(EntData* entity, int16_t mode);
// Writes one object by type (members of groups go through here as well).
void CgmExport_DrawEntity(CgmPicture* picture, EntData* entity);
// The picture's font index (1..12, Times, Helvetica, Courier in fours) for a font name, and the
// share of the text height its characters are written at (0.75, Courier 0.6).
int32_t CgmExport_FontIndex(const char* fontName);
double CgmExport_HeightFactor(int32_t fontIndex);
// The clock the description's date is taken from: a fixed time (0 the real clock).
void CgmExport_SetClock(std::time_t fixed);
