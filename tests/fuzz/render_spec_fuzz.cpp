// libFuzzer target for material spec files: any bytes, read as a .dsm file (its sections,
// nested shader sections, redirections and cycles, texture names, preview keys), never crash
// nor recurse without end; names from the file never make a path outside the kind's folder;
// a material that is read writes itself back and reads again.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "fuzz_temp_folder.h"
#include "raytrace/li_system.h"
#include "renderdata/render_material.h"
#include "renderdata/render_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static const std::string folder = [] {
        const std::string root = zdfuzz::TempFolder("render_spec") + "/";
        FILE_SetUserRoot(root);
        return root;
    }();
    static RenderWorld* world = [] {
        rt::LiSystemInitialise();
        rt::LiControlSet(rt::kLiControlDeviceConfig, rt::LiValue::Text("isa=sse2"));
        return new RenderWorld();
    }();
    (void)world;
    const std::string materials = FILE_RootFolderPath(FILE_GetUserRoot(), kSpecKindMaterial);
    std::string made;
    ResetIniFileDocuments();
    const std::string path = folder + "in.dsm";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    qenRenderMaterial material(path.c_str());
    if (const char* picture = material.FindFileName("bmp", "dsi")) {
        const std::string p = picture;
        if (p.find("..") != std::string::npos || (p != "<None>.bmp" && p.rfind(materials, 0) != 0 &&
                                                  p.find("/ZidudErarez/Materials/dsi/") == std::string::npos))
            __builtin_trap();
    }
    if (material.GetMaterialHandle()) {
        const std::string out = folder + "out.dsm";
        if (material.WriteSpecFile(out.c_str())) {
            qenRenderMaterial again(out.c_str());
            if (!again.GetMaterialHandle())
                __builtin_trap();
        }
    }
    ResetIniFileDocuments();
    return 0;
}
