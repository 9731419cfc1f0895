// libFuzzer target for the symbol record: any bytes, read as a symbol's class data (an instance
// and a definition) in both stream forms, never crash; a binary record that is taken writes back
// to bytes that read again and write back to the same bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "drafting/symbol_class.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    for (uint8_t subtype : {SYMBOL_INSTANCE, SYMBOL_DEFINITION})
        zdfuzz::RoundTrip<SymbolClass>(zdfuzz::TempFolder("symbol"), data, size,
                                       [subtype](SymbolClass& s, const SymbolClass*) {
                                           s.SetSubType(subtype);
                                       });
    return 0;
}
