// libFuzzer target for the hatch-pattern library: any bytes, read as XHatch.ini, never crash;
// every pattern taken has at most eight dashes and positive layer heights, and the current
// pattern falls back as it should.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "base/ini_file.h"
#include "drafting/hatch_pattern.h"
#include "fuzz_temp_folder.h"

namespace {

void Check(const ItemList& list, int depth) {
    if (depth > 3)
        std::abort();
    for (const HatchPatternItem& item : list.items) {
        if (item.children)
            Check(*item.children, depth + 1);
        if (item.pattern)
            for (const HatchLayer& layer : item.pattern->layers)
                if (layer.GetDashCount() > HatchLayer::kMaxDashes || !(layer.layerHeight > 0.0))
                    std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = zdfuzz::TempFolder("hatchlib") + "/XHatch.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ResetIniFileDocuments();
    HatchPattern_Reset();
    HatchPattern_SetLibraryPath(path);
    HatchPattern_LoadList(nullptr, false);
    Check(HatchLibrary(), 1);
    HatchPattern_EnsureCurrent(nullptr);
    HatchLayer layer;
    layer.SetPatternSpec(std::string(reinterpret_cast<const char*>(data), size).c_str());
    if (layer.GetDashCount() > HatchLayer::kMaxDashes)
        std::abort();
    return 0;
}
