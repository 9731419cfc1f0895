// libFuzzer target for the light record: any bytes, read as the class data of a light of each
// kind (the first byte chooses it) in both stream forms, never crash; a binary record that is
// taken writes back to bytes that read again and write back to the same bytes.
#include <cstdint>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"
#include "renderdata/light_class.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const uint8_t kinds[] = {LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT, LIGHT_AMBIENT, LIGHT_LINE, LIGHT_AREA};
    const uint8_t kind = size > 0 ? kinds[data[0] % 6] : LIGHT_DISTANT;
    zdfuzz::RoundTrip<LightClass>(zdfuzz::TempFolder("light"), data, size,
                                  [kind](LightClass& light, const LightClass*) { light.SetSubType(kind); });
    return 0;
}
