// Texture file names as the renderer is given them: a name is found in the textures folder,
// a path is taken when its file exists.
#pragma once

#include <cstddef>

// The full path of a texture file into the buffer (a shared buffer of 256 characters without
// one), answered. '/' and '\' both separate folders. A path whose file exists is taken as it
// is; otherwise its last component is searched in the textures folder (letter case counts
// last, as the folder search does). A null or empty name, a name not found, and a full path
// that does not fit the buffer give an empty buffer (nothing is cut to fit).
const char* RENDER_FixFileName(const char* name, char* buffer, size_t size);
