// libFuzzer target for render-properties records: any bytes, read as the entity and as the model
// render properties in both document stream forms, never crash and never read past the
// record's block; a record that is taken writes back and reads again.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "document/stream/document_stream.h"
#include "fuzz_temp_folder.h"
#include "raytrace/li_system.h"
#include "renderdata/render_props.h"

namespace {

template <typename Props>
void ReadOne(const std::string& in, const std::string& out, uint8_t type) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, in.c_str(), nullptr, 0);
    if (!s)
        return;
    Props props;
    const int16_t result = props.ReadData(s, type);
    STRM_CloseFile(s, type);
    if (result != 101)
        return;
    for (int16_t version : {7, 8, 9}) {
        DocumentStream* w = STRM_OpenFile(type, STRM_MODE_WRITE, out.c_str(), nullptr, 0);
        if (!w)
            return;
        props.WriteData(w, type, version);
        STRM_CloseFile(w, type);
        DocumentStream* r = STRM_OpenFile(type, STRM_MODE_READ, out.c_str(), nullptr, 0);
        if (!r)
            return;
        Props again;
        if (again.ReadData(r, type) != 101)
            __builtin_trap();
        STRM_CloseFile(r, type);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static bool started = [] {
        rt::LiSystemInitialise();
        rt::LiControlSet(rt::kLiControlDeviceConfig, rt::LiValue::Text("isa=sse2"));
        rt::LiSystemStart();
        return true;
    }();
    (void)started;
    const std::string folder = zdfuzz::TempFolder("render_props_record");
    const std::string in = folder + "/in.bin";
    const std::string out = folder + "/out.bin";
    if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        ReadOne<qenRenderProps>(in, out, type);
        ReadOne<qenModelRenderProps>(in, out, type);
    }
    return 0;
}
