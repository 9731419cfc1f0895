// libFuzzer target for entity records: any bytes, read as a material record, a text record
// (written back and read again when taken), a group record (its extra texts never longer than
// the bytes given, written back and read again), a mesh record (every face index below its
// count, written back and read again to the same arrays), a calculation record and a
// constraint record (each written back and read again when taken), a dimension record (written
// back and read again when taken), a tolerance frame and a record kept raw, in both stream
// forms, never crash; a record kept raw writes back to bytes that read again to the same
// entity, a calculation to the same texts, and a dimension taken in the binary form writes
// back bytes that read again and write the same bytes. Hot-button records keep terminated
// texts and read back to the same fields; sound records keep terminated file texts, a
// picture whose pixels match its size, and read back to the same picture.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "document/stream/document_stream.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_frame.h"
#include "document/ent_data.h"
#include "constraints/constraint_record.h"
#include "entities/calculation_class.h"
#include "entities/generic_class.h"
#include "entities/group_class.h"
#include "entities/hot_button.h"
#include "entities/material_class.h"
#include "entities/sound_class.h"
#include "entities/text_class.h"
#include "model/mesh_class.h"

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("entity"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

template <class E>
int16_t ReadOne(const std::string& path, uint8_t type, E* entity) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return 0;
    const int16_t result = entity->ReadBinary(s, type);
    STRM_CloseFile(s, type);
    return result;
}

std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// The dimension's own record (with the frame when the kind is the tolerance frame); when taken,
// it is written and read again, and the second writing equals the first.
void DimensionRecord(const std::string& path, const std::string& again, uint8_t type,
                     uint8_t kind) {
    DimenClass d;
    d.Header.subtype = kind;
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return;
    const int16_t result = d.ReadData(s, type);
    STRM_CloseFile(s, type);
    if (result != ENT_RECORD_DONE)
        return;
    for (int32_t i = 0; i < kDimParts; ++i)
        if (TextClass* part = d.GetPart(i); part && part->Header.typeCode != QEN_TEXT)
            std::abort();
    auto writeOut = [&](DimenClass& from) {
        DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0);
        if (!out)
            return std::string();
        from.WriteData(out, type, 9);
        STRM_CloseFile(out, type);
        return FileBytes(again);
    };
    const std::string first = writeOut(d);
    DimenClass back;
    back.Header.subtype = kind;
    DocumentStream* in = STRM_OpenFile(type, STRM_MODE_READ, again.c_str(), nullptr, 0);
    if (!in)
        return;
    const int16_t r = back.ReadData(in, type);
    STRM_CloseFile(in, type);
    // The text form may spell odd numbers (not finite ones) in ways that read differently; the
    // binary form keeps every bit.
    if (type != STRM_BINARY_DOCUMENT)
        return;
    if (r != ENT_RECORD_DONE)
        std::abort();
    const std::string second = writeOut(back);
    if (first != second)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = Folder() + "/record.zd";
    const std::string again = Folder() + "/again.zd";
    if (!WriteBytes(path, data, size))
        return 0;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        MaterialClass material;
        ReadOne(path, type, &material);
        TextClass text;
        if (ReadOne(path, type, &text) == ENT_RECORD_DONE) {
            if (strnlen(text.text, sizeof text.text) >= sizeof text.text)
                std::abort();
            if (DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0)) {
                text.WriteBinary(out, type, 9);
                STRM_CloseFile(out, type);
                TextClass back;
                ReadOne(again, type, &back);
            }
        }
        DimensionRecord(path, again, type, kDimLinear);
        DimensionRecord(path, again, type, kDimGdt);
        {
            DimenClass whole;
            ReadOne(path, type, &whole);
            GDTFrame frame;
            DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
            if (s) {
                if (GDT_ReadFrame(s, type, &frame) == ENT_RECORD_DONE)
                    for (const GDTFrameRow& row : frame.Rows)
                        for (const GDTDatumRef& datum : row.Datums)
                            if (strnlen(datum.Letters1, 4) > 3 || strnlen(datum.Letters2, 4) > 3)
                                std::abort();
                STRM_CloseFile(s, type);
            }
        }
        HotButtonClass button;
        if (ReadOne(path, type, &button) == ENT_RECORD_DONE) {
            if (strnlen(button.Label, sizeof button.Label) >= sizeof button.Label ||
                strnlen(button.Target, sizeof button.Target) >= sizeof button.Target)
                std::abort();
            if (DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0)) {
                button.WriteBinary(out, type, 9);
                STRM_CloseFile(out, type);
                HotButtonClass back;
                if (ReadOne(again, type, &back) != ENT_RECORD_DONE ||
                    std::strcmp(back.Label, button.Label) != 0 || back.Flags != button.Flags ||
                    back.Width != button.Width || back.View != button.View ||
                    std::strcmp(back.Target, button.Target) != 0)
                    std::abort();
            }
        }
        SoundClass sound;
        if (ReadOne(path, type, &sound) == ENT_RECORD_DONE) {
            if (strnlen(sound.File.name, kFileSpecTextSize) >= kFileSpecTextSize ||
                strnlen(sound.File.folder, kFileSpecTextSize) >= kFileSpecTextSize)
                std::abort();
            if (const SoundPicture* p = sound.Picture.get();
                p && p->pixels.size() != static_cast<size_t>(p->width) *
                                             static_cast<size_t>(p->height) *
                                             static_cast<size_t>(p->bytesPerPixel))
                std::abort();
            if (DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0)) {
                sound.WriteBinary(out, type, 9);
                STRM_CloseFile(out, type);
                SoundClass back;
                if (ReadOne(again, type, &back) != ENT_RECORD_DONE ||
                    (back.Picture == nullptr) != (sound.Picture == nullptr) ||
                    (back.Picture && (back.Picture->width != sound.Picture->width ||
                                      back.Picture->height != sound.Picture->height)))
                    std::abort();
            }
        }
        CalculationClass calculation;
        if (ReadOne(path, type, &calculation) == ENT_RECORD_DONE) {
            if (DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0)) {
                calculation.WriteBinary(out, type, 9);
                STRM_CloseFile(out, type);
                CalculationClass back;
                const bool same = ReadOne(again, type, &back) == ENT_RECORD_DONE &&
                                  back.key == calculation.key && back.data == calculation.data;
                if (type == STRM_BINARY_DOCUMENT && !same)
                    std::abort();
            }
        }
        DCMClass record;
        if (ReadOne(path, type, &record) == ENT_RECORD_DONE) {
            if (DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0)) {
                record.WriteBinary(out, type, 9);
                STRM_CloseFile(out, type);
                DCMClass back;
                const bool same = ReadOne(again, type, &back) == ENT_RECORD_DONE && back.kind == record.kind &&
                                  (back.featureRefs[0] != nullptr) == (record.featureRefs[0] != nullptr) &&
                                  (back.featureRefs[1] != nullptr) == (record.featureRefs[1] != nullptr);
                if (type == STRM_BINARY_DOCUMENT && !same)
                    std::abort();
            }
        }
        GroupClass group;
        if (ReadOne(path, type, &group) == ENT_RECORD_DONE) {
            // A text is read into a buffer of its stored length: never more than the input.
            for (const char* t : {group.extraText1, group.extraText2})
                if (t && std::strlen(t) > size)
                    std::abort();
            if (DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0)) {
                group.WriteBinary(out, type, 9);
                STRM_CloseFile(out, type);
                GroupClass back;
                if (ReadOne(again, type, &back) != ENT_RECORD_DONE ||
                    std::strcmp(back.groupName, group.groupName) != 0 ||
                    back.checkLayers != group.checkLayers || back.extraValue != group.extraValue)
                    std::abort();
            }
        }
        MeshClass mesh;
        if (ReadOne(path, type, &mesh) == ENT_RECORD_DONE) {
            if (!mesh.IndicesValid())
                std::abort();
            if (DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0)) {
                mesh.WriteBinary(out, type, 9);
                STRM_CloseFile(out, type);
                MeshClass back;
                if (ReadOne(again, type, &back) != ENT_RECORD_DONE ||
                    back.FaceCount != mesh.FaceCount || back.VertexCount != mesh.VertexCount ||
                    (mesh.FaceCount > 0 &&
                     std::memcmp(back.Faces, mesh.Faces, sizeof(MeshFace) * mesh.FaceCount) != 0))
                    std::abort();
            }
        }
        GenericClass generic;
        if (ReadOne(path, type, &generic) != ENT_RECORD_DONE)
            continue;
        DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0);
        if (!out)
            continue;
        generic.WriteBinary(out, type, 9);
        STRM_CloseFile(out, type);
        GenericClass back;
        if (ReadOne(again, type, &back) != ENT_RECORD_DONE || back.length != generic.length ||
            back.storedType != generic.storedType ||
            (generic.length > 0 && std::memcmp(back.data, generic.data, generic.length) != 0))
            std::abort();
    }
    return 0;
}
