// libFuzzer target for the B-spline and spline records: the first byte picks the class, the
// second the subtype and the point count the record is read against; the rest is read as the
// class data in both stream forms and never crashes. A binary record that is taken writes back
// to bytes that read again and write back to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz_temp_folder.h"
#include "curves/bspline_class.h"
#include "curves/spline_class.h"
#include "document/document_stream.h"

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("splines"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::string FileBytes(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

// The entity as the frame leaves it before the class data: its subtype and points.
template <class T>
void Prepare(T* entity, uint8_t subtype, int32_t count) {
    entity->SetSubType(subtype);
    std::vector<Pt3D> pts;
    for (int32_t i = 0; i < count; ++i)
        pts.emplace_back(i, (i % 3) * 0.5, (i % 2) * 0.25);
    entity->AssignPts(pts.empty() ? nullptr : pts.data(), count);
}

template <class T>
int16_t ReadInto(const std::string& path, uint8_t type, T* entity) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return 0;
    const int16_t result = entity->ReadData(s, type);
    STRM_CloseFile(s, type);
    return result;
}

template <class T>
bool WriteRecord(const std::string& path, uint8_t type, T* entity) {
    DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    if (!out)
        return false;
    entity->WriteData(out, type, 9);
    return STRM_CloseFile(out, type) == 0;
}

template <class T>
void RoundTrip(uint8_t subtype, int32_t count, const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/record.zd";
    const std::string again = Folder() + "/again.zd";
    const std::string third = Folder() + "/third.zd";
    if (!WriteBytes(path, data, size))
        return;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        T entity;
        Prepare(&entity, subtype, count);
        if (ReadInto(path, type, &entity) != ENT_RECORD_DONE || type != STRM_BINARY_DOCUMENT)
            continue;
        if (!WriteRecord(again, type, &entity))
            continue;
        T back;
        Prepare(&back, subtype, entity.NumDefPts);
        if (ReadInto(again, type, &back) != ENT_RECORD_DONE)
            __builtin_trap();
        if (!WriteRecord(third, type, &back))
            continue;
        if (FileBytes(again) != FileBytes(third))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
