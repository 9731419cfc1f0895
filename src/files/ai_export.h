// The Illustrator export: the visible model as the current view shows it, written as an
// Illustrator 5 file (EPSF-3.0 text with Illustrator comments), one layer block per shown layer
// holding the paths, fills and point texts of its objects.
#pragma once

#include <cstdint>
#include <string>

class EntData;
class FileSpec;

// Writes the document (only its selected objects in mode 3) to the file: 1 when the file was
// written and stands under the target's name, 0 when it could not be made (said on the
// message line; an earlier file of that name is left as it was).
int16_t AiExport_Write(const FileSpec& spec, int16_t mode);

// The whole file as AiExport_Write writes it.
std::string AiExport_Text(int16_t mode);

// An object the export writes: selected in mode 3, displayable, no drawing-view member, and a
// line, a curve, a group, dimension, polygon, kernel surface, mesh, solid, text, hatch or
// drawing view.
bool AiExport_IsExportable(EntData* entity, int16_t mode);

// A layer path as the layer name of a layer block: a backslash before every backslash, "("
// and ")".
std::string AiExport_EscapeName(const std::string& name);
// The PostScript name a text's font is written with.
std::string AiExport_FontName(const std::string& fontName);
// The ctime form of a time ("Sun Dec 20 12:56:13 2026"), formatted without the C library's
// shared buffer and independent of the locale.
std::string AiExport_CtimeText(int64_t seconds);
