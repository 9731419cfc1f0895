// The round trip the record fuzz targets share: the bytes are written to a file and read as an
// entity's class data in both stream forms (never crashing); a record taken from the binary form
// writes back to bytes that read again and write back to the same bytes, else the run traps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "document/stream/document_stream.h"
#include "document/ent_data.h"

namespace zdfuzz {

inline bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

inline std::string FileBytes(const std::string& path) {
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

// An entity's class data read and written; a record class with other names overloads these
// beside its type.
template <class T>
int16_t ReadClassData(T* entity, DocumentStream* s, uint8_t type) {
    return entity->ReadData(s, type);
}
template <class T>
void WriteClassData(T* entity, DocumentStream* s, uint8_t type) {
    entity->WriteData(s, type, 9);
}

template <class T>
int16_t ReadInto(const std::string& path, uint8_t type, T* entity) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return 0;
    const int16_t result = ReadClassData(entity, s, type);
    STRM_CloseFile(s, type);
    return result;
}

template <class T>
bool WriteRecord(const std::string& path, uint8_t type, T* entity) {
    DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    if (!out)
        return false;
    WriteClassData(entity, out, type);
    return STRM_CloseFile(out, type) == 0;
}

// prepare(entity, source) sets an entity up as the frame leaves it before its class data: source
// is null for the first read and the entity that was read for the read back.
template <class T, class Prepare>
void RoundTrip(const std::string& folder, const uint8_t* data, size_t size, Prepare prepare) {
    const std::string path = folder + "/record.zd";
    const std::string again = folder + "/again.zd";
    const std::string third = folder + "/third.zd";
    if (!WriteBytes(path, data, size))
        return;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        T entity;
        prepare(entity, static_cast<const T*>(nullptr));
        if (ReadInto(path, type, &entity) != ENT_RECORD_DONE || type != STRM_BINARY_DOCUMENT)
            continue;
        if (!WriteRecord(again, type, &entity))
            continue;
        T back;
        prepare(back, &entity);
        if (ReadInto(again, type, &back) != ENT_RECORD_DONE)
            __builtin_trap();
        if (!WriteRecord(third, type, &back))
            continue;
        if (FileBytes(again) != FileBytes(third))
            __builtin_trap();
    }
}

template <class T>
void RoundTrip(const std::string& folder, const uint8_t* data, size_t size) {
    RoundTrip<T>(folder, data, size, [](T&, const T*) {});
}

}  // namespace zdfuzz
