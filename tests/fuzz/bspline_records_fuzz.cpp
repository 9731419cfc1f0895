// libFuzzer target for the B-spline and spline records: the first byte picks the class, the
// second the subtype and the point count the record is read against; the rest is read as the
// class data in both stream forms and never crashes. A binary record that is taken writes back
// to bytes that read again and write back to the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/spline_class.h"
#include "fuzz_temp_folder.h"
#include "record_round_trip.h"

namespace {

// The entity as the frame leaves it before the class data: its subtype and points.
template <class T>
void Prepare(T* entity, uint8_t subtype, int32_t count) {
    entity->SetSubType(subtype);
    std::vector<Pt3D> pts;
    for (int32_t i = 0; i < count; ++i)
        pts.emplace_back(i, (i % 3) * 0.5, (i % 2) * 0.25);
    entity->AssignPts(pts.empty() ? nullptr : pts.data(), count);
}

// The read back takes as many points as the first read left.
template <class T>
void RoundTrip(uint8_t subtype, int32_t count, const uint8_t* data, size_t size) {
    zdfuzz::RoundTrip<T>(zdfuzz::TempFolder("splines"), data, size, [&](T& entity, const T* read) {
        Prepare(&entity, subtype, read ? read->NumDefPts : count);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size < 2)
        return 0;
    const uint8_t subtype = static_cast<uint8_t>(1 + (data[1] & 3));
    const int32_t count = (data[1] >> 2) & 0x3F;
    if (data[0] & 1)
        RoundTrip<BSplClass>(subtype, count, data + 2, size - 2);
    else
        RoundTrip<SplineClass>(subtype, count, data + 2, size - 2);
    return 0;
}
