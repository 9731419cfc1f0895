// libFuzzer target: arbitrary bytes as a display point list (floats, any list kind) and as the
// facets of a solid's facet cache, run through the hit tests with a pick box from the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "document/ent_data.h"
#include "document/hit_tests.h"
#include "document/selection/select_set.h"
#include "facets/facet_cache.h"
#include "model/hit_test_facets.h"
#include "solids/solid_class.h"

namespace {

template <class T> T Take(const uint8_t*& p, const uint8_t* end) {
    T v{};
    if (end - p >= static_cast<ptrdiff_t>(sizeof(T))) {
        std::memcpy(&v, p, sizeof(T));
        p += sizeof(T);
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    double box[4];
    for (double& b : box)
        b = static_cast<double>(Take<float>(p, end));
    const int16_t mode = static_cast<int16_t>(Take<uint8_t>(p, end) % 8);
    const uint8_t count = Take<uint8_t>(p, end);
    std::vector<Pt3D> pts;
    for (uint8_t i = 0; i < count && p < end; ++i) {
        const float x = Take<float>(p, end), y = Take<float>(p, end), z = Take<float>(p, end);
        pts.emplace_back(x, y, z);
    }
    SelFilter filter;
    filter.multiHit = static_cast<uint8_t>(count & 1);
    EntData entity;
    entity.SetType(QEN_LINE);
    if (!pts.empty()) {
        entity.AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        entity.AssignDPts(pts.data(), mode, static_cast<int32_t>(pts.size()));
    }
    SelHit hit;
    HitTest_PolyParts(&entity, &filter, box, &hit);
    SelHit_Reset(&hit);
    HitTest_Segments(&entity, &filter, box, &hit);
    SelHit_Reset(&hit);
    HitList_PointsInBox(&entity, &filter, box, &hit);

    // The same points as the vertices of one face, facets from the remaining bytes.
    SolidClass solid;
    // The solid comes with an empty facet list.
    solid.FaceList->BeginFace(1, 0, 0, 0);
    for (const Pt3D& v : pts)
        solid.FaceList->AddVertexXYZ(1, v.x, v.y, v.z);
    while (end - p >= 16) {
        const int32_t a = Take<int32_t>(p, end), b = Take<int32_t>(p, end);
        const int32_t c = Take<int32_t>(p, end), d = Take<int32_t>(p, end);
        solid.FaceList->AddFacet(1, a, b, c, d);
    }
    SelHit_Reset(&hit);
    HitTest_Facets(&solid, &filter, box, &hit);
    return 0;
}
