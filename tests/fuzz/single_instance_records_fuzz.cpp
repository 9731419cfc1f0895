// libFuzzer target for the records a second start hands over: any bytes, fed to a connection's
// record reader whole and in the chunks the first byte picks, never crash; both give the same
// records, every record taken is sound, and no connection hands over more than its bound.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/plat/single_instance.h"

namespace {

std::vector<plat::InstanceRecord> Feed(const uint8_t* data, size_t size, size_t chunk,
                                       plat::InstanceRecordReader* reader) {
    std::vector<plat::InstanceRecord> out;
    for (size_t at = 0; at < size; at += chunk)
        reader->Feed(reinterpret_cast<const char*>(data) + at, std::min(chunk, size - at), &out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0] % 16;
    plat::InstanceRecordReader whole, pieces;
    const std::vector<plat::InstanceRecord> a = Feed(data + 1, size - 1, size, &whole);
    const std::vector<plat::InstanceRecord> b = Feed(data + 1, size - 1, chunk, &pieces);
    if (a.size() != b.size() || whole.Dropped() != pieces.Dropped())
        std::abort();
    if (a.size() > size_t(plat::kInstanceRecordsPerConnection))
        std::abort();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].path != b[i].path ||
            !plat::CheckInstanceRecord(a[i]).empty())
            std::abort();
    return 0;
}
