// libFuzzer target for the drawing view record: any bytes, read as a drawing view's class data
// in both stream forms, never crash and never reach outside the record's block; a binary record
// that is taken writes back to bytes that read again and write back to the same bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "drafting/aux_view_class.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"
#include "views/drawing_view_views.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    // A drawing view reads its own view through the views, as in the program.
    static const bool installed = (DrawingView_InstallViews(&Views_ForDrawingViews()), true);
    (void)installed;
    zdfuzz::RoundTrip<AuxViewClass>(zdfuzz::TempFolder("auxview"), data, size);
    return 0;
}
