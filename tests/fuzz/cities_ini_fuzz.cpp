// libFuzzer target for the sun light's city list: any text as cities.ini lists "Custom" first
// and what sections it can, every listed city reads finite values, and neither listing nor
// reading rewrites the file.
#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "renderdata/sun_location.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = zdfuzz::TempFolder("cities") + "/cities.ini";
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::vector<std::string> list = SUN_CityList(path);
    if (list.empty() || list[0] != "Custom")
        __builtin_trap();
    for (size_t i = 1; i < list.size() && i < 64; ++i) {
        const SunCity city = SUN_ReadCity(path, list[i]);
        if (!std::isfinite(city.latitude) || !std::isfinite(city.longitude))
            __builtin_trap();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (after != text)
        __builtin_trap();  // a reader rewrote the file
    return 0;
}
