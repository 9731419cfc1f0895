// The container of a DWG file of R13 to R2000, written: the file header with its section
// locators and CRC, the objects (each its size, bytes and CRC), the object map in pages, the
// header variables and the classes framed by their sentinels, sizes and CRCs; for R2004 the
// same parts as the sections of the paged container. The reader's counterpart; what goes in
// each object comes from the layout routines (encodeObject).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files/drawing/dwg/objects.h"
#include "files/drawing/header.h"

namespace drawing::dwg {

struct ContainerParts {
    Version version = Version::R2000;
    int codePage = 30;  // the file header's number (30: ANSI_1252)
    std::vector<HeaderVariable> variables;
    std::vector<DwgClass> classes;
    // The objects' bytes (without size and CRC) in increasing handle order.
    std::vector<std::pair<Handle, Bytes>> objects;
};

// The bytes of the file. Error InvalidInput for objects out of handle order, NotImplemented
// for a version after R2004.
std::string writeContainer(ContainerParts& parts);

}  // namespace drawing::dwg
