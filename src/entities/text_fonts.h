// The font faces texts refer to by id: lookup by name and name by id.
#pragma once

#include <cstdint>

// Index of the face with the name (ignoring case); unknown names are served by the default
// face. The table starts with "Arial".
int16_t FindFontByName(const char* name);
// The face's name, "UNDEFINED" for an unknown id.
const char* GetFontNameById(int16_t fontId);
// Adds a face (the platform fills the table from the system's fonts); answers its id, or the
// id it already has.
int16_t FONT_AddFace(const char* name);
// Back to the table of one face, "Arial" (tests).
void FONT_ResetFaces();
