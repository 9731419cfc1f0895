// The container of a DWG file of R13 to R2000, written: the file header with its section
// locators and CRC, the objects (each its size, bytes and CRC), the object map in pages, the
// header variables and the classes framed by their sentinels, sizes and CRCs, and the preview
// after the classes, where the file header's address leads. For R2004 and later the same parts
// as the sections of the paged container (paged_writer.h; R2007's coded one, container_r2007.h),
// with the sections beside them: the drawing's properties, the auxiliary header, the
// application's name, the objects' free space, the template (the measurement), the preview and,
// from R2013 on, the data store. The reader's counterpart; what goes in each object comes from
// the layout routines (encodeObject).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files/drawing/dwg/objects.h"
#include "files/drawing/dwg/paged_writer.h"
#include "files/drawing/header.h"

namespace drawing::dwg {

struct ContainerParts {
    Version version = Version::R2000;
    int codePage = 30;  // the file header's number (30: ANSI_1252)
    std::vector<HeaderVariable> variables;
    std::vector<DwgClass> classes;
    // The objects' bytes (without size and CRC) in increasing handle order.
    std::vector<std::pair<Handle, Bytes>> objects;
    // R2004: the drawing's properties with their texts in the drawing's code page (their bytes),
    // $MEASUREMENT, and how the data pages are compressed. The dates and the handle seed of the
    // sections beside the drawing's come from the variables ($TDCREATE, $TDUPDATE, $TDINDWG,
    // $HANDSEED).
    SummaryInfo summary;
    int measurement = 0;
    PageCompression compression = PageCompression::Matches;
    // R2013 and later: the modeler data (SAB) of the entities of the handles, for the data store.
    std::vector<std::pair<Handle, Bytes>> dataStore;
    // The preview picture (a BMP, or from R2013 on a PNG; none when empty).
    Bytes preview;
};

// The bytes of the file. Error InvalidInput for objects out of handle order, NotImplemented
// for a version after R2018 (R2010 and later in R2004's paged container).
std::string writeContainer(ContainerParts& parts);

}  // namespace drawing::dwg
