// The installed reader of IGES files into entities outside the document.
#include "surfaces/iges_read_file.h"

namespace {

IgesFileReader gDefault;
IgesFileReader* gInstalled = nullptr;

}  // namespace

IgesFileReader& Surf_IgesFileReader() {
    return gInstalled ? *gInstalled : gDefault;
}

IgesFileReader* Surf_InstallIgesFileReader(IgesFileReader* reader) {
    IgesFileReader* before = gInstalled;
    gInstalled = reader;
    return before;
}
