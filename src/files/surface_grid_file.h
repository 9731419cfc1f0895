// The surface grid file ("Surface Grid", extension "dat") imported into the open document as
// one spline surface fitted through its points.
#pragma once

#include <cstdint>

class FileSpec;

// Message-line texts of the import.
constexpr uint32_t kSurfaceGridTextReading = 4381;
constexpr uint32_t kSurfaceGridTextCannotOpen = 4382;
constexpr uint32_t kSurfaceGridTextDone = 4383;

// Reads the file (folder then name), fits a kind-225 surface through its n x m points within
// 0.1 and adds it to the document in one undo step of its own (inside the caller's when one is
// open). A file that cannot be opened shows text 4382; a damaged one (bad counts, a wrong number
// of points, an overlong line) makes nothing and ends with text 4383 followed by what is wrong.
// 1 when the surface was added, else 0; the document is unchanged on every failure.
int16_t SurfaceGrid_Import(const FileSpec& spec);
