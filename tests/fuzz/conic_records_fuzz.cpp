// libFuzzer target for the ellipse and conic records: the first byte picks the class, the rest
// is read as its class data in both stream forms and never crashes; a binary record that is
// taken writes back to bytes that read again and write back to the same bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "curves/conic_class.h"
#include "curves/ellipse_class.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size < 1)
        return 0;
    const std::string& folder = zdfuzz::TempFolder("conics");
    if (data[0] & 1)
        zdfuzz::RoundTrip<ConicClass>(folder, data + 1, size - 1);
    else
        zdfuzz::RoundTrip<EllipseClass>(folder, data + 1, size - 1);
    return 0;
}
