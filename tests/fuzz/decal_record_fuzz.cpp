// libFuzzer target for the decal's document record and its specification file: the first byte
// picks which; a record is read in both stream forms and a binary record that is taken writes
// back to bytes that read again and write back to the same bytes; a spec file is read into a
// new decal. Neither crashes, whatever the bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "base/app_folders.h"
#include "fuzz_temp_folder.h"
#include "raytrace/li_system.h"
#include "renderdata/render_decal.h"
#include "record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size < 1)
        return 0;
    const std::string& folder = zdfuzz::TempFolder("decals");
    static const bool started = [&] {
        // The decal's picture copies go to the run's own temporary folder.
        FILE_SetUserRoot(folder + "/");
        rt::LiSystemInitialise();
        return rt::LiSystemStart() == rt::kLiOk;
    }();
    if (!started)
        return 0;
    if (data[0] & 1) {
        zdfuzz::RoundTrip<qenRenderDecal>(folder, data + 1, size - 1);
    } else {
        const std::string path = folder + "/decal.ini";
        if (!zdfuzz::WriteBytes(path, data + 1, size - 1))
            return 0;
        qenRenderDecal decal(path.c_str());
        (void)decal.GetWrapMode();
    }
    return 0;
}
