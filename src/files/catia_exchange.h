// CATIA V4 exchange: no CATIA V4 translator exists on this system, so these files are neither
// read nor written; the user is told so once per attempt and nothing changes.
#pragma once

#include <cstdint>
#include <string>

class FileSpec;

// The open dispatcher's reader of CATIA V4 files: says that they cannot be read here; 0.
int16_t CatiaImport(const FileSpec& spec);
// The save dispatcher's writer of CATIA V4 files: says that they cannot be written here and
// makes no file; 0.
int16_t CatiaExport(const std::string& path, int16_t mode);
