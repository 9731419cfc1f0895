// Every prototype and argument name the render data sends exists in the renderer's tables;
// the texture spaces and environments the renderer may not have yet are checked where they exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raytrace/li_shader.h"
#include "raytrace/li_system.h"

namespace zdtest {
namespace {

// Starts a renderer, walks a fixed table of class, prototype and argument names, and looks each of
// them up by name. A name that has been changed or dropped on either side then fails with the row
// and argument printed. The test does not use the shared fixture, so it runs the whole sequence of
// initialise, device setting, start and terminate itself. Prototypes are only looked up, and no
// shader is made from them.
struct Names {
    uint32_t classCode;
    const char* prototype;
    std::vector<const char*> arguments;
    bool required;  // false: checked only when the renderer has the prototype
};

TEST(RendererNames, EveryNameTheRenderDataSendsExists) {
    using namespace rt;
    // A renderer left running by an earlier test in the same process is ended first, so that the
    // set-up below begins from a known state.
    LiSystemTerminate();
    ASSERT_EQ(LiSystemInitialise(), 0u);
    ASSERT_EQ(LiControlSet(kLiControlDeviceConfig, LiValue::Text("isa=sse2")), kLiOk);
    ASSERT_EQ(LiSystemStart(), kLiOk);
    const std::vector<const char*> shadowed = {"intensity", "colour", "location", "to", "shadows", "shadow type",
                                               "shadow resolution", "shadow softness", "shadow quality",
                                               "shadow tolerance"};
    // Takes its list by value, so the shared shadow names stay intact for the next row:
    // with({"cone angle"}) gives eleven names, with({}) just the ten shared ones.
    const auto with = [&](std::vector<const char*> own) {
        own.insert(own.end(), shadowed.begin(), shadowed.end());
        return own;
    };
    const std::vector<const char*> style = {"transparency", "reflections", "max ray bounces", "min ray contribution",
                                            "override global bounces", "max reflections", "max refractions",
                                            "anti aliasing", "anti alias edges", "anti alias reflections",
                                            "anti alias shadows", "texture quality", "oversampling level"};
    const Names table[] = {
        {kLiClassColour, "plain", {"colour"}, true},
        {kLiClassTransparency, "plain", {"colour"}, true},
        {kLiClassReflectance, "matte", {"ambient factor"}, true},
        {kLiClassLight, "ambient", {"intensity", "colour"}, true},
        {kLiClassLight, "distant", with({}), true},
        {kLiClassLight, "point", with({}), true},
        {kLiClassLight, "spot", with({"cone angle"}), true},
        {kLiClassLight, "projector", with({"file name", "up", "angle"}), true},
        {kLiClassLight, "goniometric", with({"data"}), true},
        {kLiClassLight, "line goniometric", with({"goniometric shader", "primitive"}), true},
        {kLiClassLight, "area goniometric", with({"area shader", "goniometric shader"}), true},
        {kLiClassLight, "area", with({"primitive"}), true},
        {kLiClassInterface, "photorealistic", style, true},
        {kLiClassInterface, "IIR", style, true},
        {kLiClassInterface, "simple shaded", {"use smoothing", "smoothing effect"}, true},
        {kLiClassTextureSpace, "spherical", {"origin", "centre point", "axis direction", "longitude scale", "latitude scale"}, false},
        {kLiClassTextureSpace, "cylindrical", {"origin", "centre point", "axis direction", "scale along axis", "scale around axis"}, false},
        {kLiClassTextureSpace, "arbitrary plane", {"origin", "normal vector", "up", "scale", "aspect ratio"}, false},
        {kLiClassBackground, "environment", {}, false},
        {kLiClassBackground, "ray cube", {"primary shader", "secondary shader", "reflected shader", "refracted shader"}, false},
    };
    for (const Names& row : table) {
        // A null handle means that the renderer has no such prototype in that class. The same name
        // can stand in several classes, as "plain" does, so the class code is part of the key.
        const LiHandle prototype = LiShaderPrototypeFindFromName(row.classCode, row.prototype);
        if (!prototype) {
            // The loop goes on after a missing prototype, so one run reports every absent required
            // row. The arguments are skipped, as there is no prototype to ask for them.
            EXPECT_FALSE(row.required) << row.prototype;
            continue;
        }
        // Expectations rather than assertions, so that each missing argument of a row is listed
        // and the terminate at the end is still reached.
        for (const char* argument : row.arguments)
            EXPECT_NE(LiShaderArgFindFromName(prototype, argument), 0u) << row.prototype << "." << argument;
    }
    LiSystemTerminate();
}

}  // namespace
}  // namespace zdtest
