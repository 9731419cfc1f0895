// Shared set-up of the render data suites: a started renderer on the portable device, a
// temporary data root whose RenderFix.ini a test writes, and probe prototypes with the argument
// types the built-in prototypes lack.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/win_folders.h"
#include "common/layer_state.h"
#include "common/test_support.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_state.h"
#include "raytrace/li_system.h"
#include "renderdata/shader.h"

namespace zdtest {

class RenderData : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        FILE_SetUserRoot(root_.path().string() + "/user/");
        FILE_SetSharedRoot(root_.path().string() + "/shared/");
        // The fixed settings files lie in the program tree: a tree of the test's own.
        WINF_SetProgramDir(root_.path().string() + "/program/bin/");
        rt::LiSystemTerminate();
        ASSERT_EQ(rt::LiSystemInitialise(), 0u);
        ASSERT_EQ(rt::LiControlSet(rt::kLiControlDeviceConfig, rt::LiValue::Text("isa=sse2")), rt::kLiOk);
        ASSERT_EQ(rt::LiSystemStart(), rt::kLiOk);
        AddProbes();
        WriteFix("");
    }
    void TearDown() override {
        rt::LiSystemTerminate();
        ResetProgramState();
        FILE_SetUserRoot("");
        FILE_SetSharedRoot("");
        WINF_SetProgramDir("");
    }
    // Replaces RenderFix.ini with the text.
    static void WriteFix(const std::string& text) {
        ResetIniFileDocuments();
        const std::string path = SHADER_RenderFixPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::trunc) << text;
    }
    static void RemoveFix() {
        ResetIniFileDocuments();
        std::filesystem::remove(SHADER_RenderFixPath());
    }

    // Probe prototypes: colour "probe" with one argument of each type the wrapper converts, and
    // the texture spaces the wrapper's table names.
    static void AddProbes() {
        using namespace rt;
        using rt::detail::ArgumentSpec;
        detail::EnsurePrototypes();
        const auto arg = [](const char* name, uint32_t type, float a = 0, float b = 0, float c = 0) {
            ArgumentSpec spec{};
            spec.name = name;
            spec.type = type;
            spec.value[0] = a;
            spec.value[1] = b;
            spec.value[2] = c;
            return spec;
        };
        if (!detail::FindPrototype(kLiClassColour, "probe"))
            detail::AddPrototype(kLiClassColour, "probe",
                                 {arg("colour", kLiColour, 1, 1, 1), arg("tint", kLiColour),
                                  arg("count", kLiInt32), arg("small", kShaderTypeInt16),
                                  arg("weight", kLiDouble), arg("label", kLiString),
                                  arg("flag", kLiBoolean), arg("box", kShaderTypeBounds),
                                  arg("inner shader", kLiShader), arg("inner", kLiShader)});
        // One argument of each type a converting setter fills.
        if (!detail::FindPrototype(kLiClassColour, "ranges"))
            detail::AddPrototype(kLiClassColour, "ranges",
                                 {arg("count", kLiInt32), arg("small", kShaderTypeInt16),
                                  arg("unsigned", kLiUInt32), arg("real", kLiFloat),
                                  arg("grey", kLiColour)});
        if (!detail::FindPrototype(kLiClassColour, "tinted"))
            detail::AddPrototype(kLiClassColour, "tinted", {arg("tint", kLiColour)});
        const auto space = [&](const char* name, std::vector<ArgumentSpec> args) {
            if (!detail::FindPrototype(kLiClassTextureSpace, name))
                detail::AddPrototype(kLiClassTextureSpace, name, std::move(args));
        };
        space("cylindrical", {arg("origin", kLiPoint), arg("centre point", kLiPoint),
                              arg("axis direction", kLiVector, 0, 0, 1), arg("scale along axis", kLiFloat, 1),
                              arg("scale around axis", kLiFloat, 1)});
        space("spherical", {arg("origin", kLiPoint), arg("centre point", kLiPoint),
                            arg("axis direction", kLiVector, 0, 0, 1), arg("longitude scale", kLiFloat, 1),
                            arg("latitude scale", kLiFloat, 1)});
        space("arbitrary plane", {arg("origin", kLiPoint), arg("normal vector", kLiVector, 0, 0, 1),
                                  arg("up", kLiVector, 0, 1, 0), arg("scale", kLiFloat, 1),
                                  arg("aspect ratio", kLiFloat, 1)});
        space("mapped", {arg("scale", kLiFloat, 1)});
    }

    TempDir root_;
};

}  // namespace zdtest
