// libFuzzer target for the "ACurve" and "NurbDataClass" records: the first byte picks the
// record, the rest is read in both stream forms and never crashes (counts beyond the data are
// refused before anything is allocated for them); a binary record that is taken writes back to
// bytes that read again and write back to the same bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "curves/acurve_class.h"
#include "curves/splines/nurb_data_class.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"

// The NURBS data record reads and writes under names of its own (found beside its type).
int16_t ReadClassData(NurbDataClass* record, DocumentStream* s, uint8_t type) {
    return record->Read(s, type);
}
void WriteClassData(NurbDataClass* record, DocumentStream* s, uint8_t type) {
    record->Write(s, type, 9);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size < 1)
        return 0;
    const std::string& folder = zdfuzz::TempFolder("acurves");
    if (data[0] & 1)
        zdfuzz::RoundTrip<ACurveClass>(folder, data + 1, size - 1);
    else
        zdfuzz::RoundTrip<NurbDataClass>(folder, data + 1, size - 1);
    return 0;
}
