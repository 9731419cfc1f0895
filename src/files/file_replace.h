// Writing an exported file safely: the text goes to a temporary file of its own beside the
// target, which replaces the target only once it is whole, so a failed export leaves a file of
// the same name as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Runs write on a fresh temporary file in the target's folder; when it answers true and the
// file is flushed and synced, renames it over path (keeping an existing file's permissions).
// Otherwise the temporary file goes and path is untouched. True when path was written.
bool FILE_WriteReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write);

// The RAW facet export (file type 31): the bodies of the entities marked for writing, faceted,
// as text. True when the file was written.
bool FILE_WriteRawFacetFile(const std::string& path);
