// libFuzzer target for the STL reader: any bytes, written to a file, go through the form test,
// Open CASCADE's STL parser (ASCII blocks or binary records) and the conversion into meshes of
// an empty document; nothing may crash or hang, and a refused file adds no entity. The first
// byte picks a units index; a "solid" prefix is put before the rest for every other input so
// that both forms get the fuzzer's time.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/stl_files.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    static Document document;
    static const std::string path = zdfuzz::TempFolder("stlread") + "/in.stl";
    if (size == 0)
        return 0;
    gDocument = &document;
    Alerts_Install(&quiet);
    std::string bytes = (data[0] & 0x80) ? "solid " : "";
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EntListClass list;
    gDocument->entities = &list;
    const int16_t read = StlRead(FileSpec(path.c_str()), static_cast<int16_t>(data[0] & 0x0F));
    if (!read && list.GetFirst())
        std::abort();
    list.Clear(true);
    gDocument->entities = nullptr;
    return 0;
}
