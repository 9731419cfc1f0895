// libFuzzer target for the hatch record: any bytes, read as a hatch's class data in both stream
// forms, never crash; a binary record that is taken writes back to bytes that read again and
// write back to the same bytes.
#include <cstdint>

#include "fuzz_support.h"
#include "drafting/hatch_class.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    zdfuzz::RoundTrip<HatchClass>(zdfuzz::TempFolder("hatch"), data, size);
    return 0;
}
