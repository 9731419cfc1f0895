// libFuzzer target for the bill-of-materials attribute record: any bytes, read as an attribute's
// class data in both stream forms, never crash and never give a record that does not fit its
// fields; a binary record that is taken writes back to bytes that read again and write back to
// the same bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "drafting/bom_attribute.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    zdfuzz::RoundTrip<AttributeClass>(zdfuzz::TempFolder("bom-record"), data, size,
                                      [](AttributeClass& a, const AttributeClass* read) {
                                          if (!read)
                                              return;
                                          if (read->Name.size() > kBomNameChars ||
                                              read->Count < 0 || read->Count > kBomFieldStorage ||
                                              read->Capacity < 0 ||
                                              read->Capacity > kBomFieldStorage)
                                              __builtin_trap();
                                          for (int32_t i = 0; i < read->Count; ++i)
                                              if (read->Fields[static_cast<size_t>(i)].name.size() >
                                                      kBomTextChars ||
                                                  read->Fields[static_cast<size_t>(i)].text.size() >
                                                      kBomTextChars)
                                                  __builtin_trap();
                                          (void)a;
                                      });
    return 0;
}
