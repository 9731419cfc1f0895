// The render world's environment: the renderer's environment of the model's (or a preview's)
// environment-map settings and the ray-cube background through which rays see it.
#include "renderdata/render_world.h"

#include "raytrace/li_environment.h"
#include "raytrace/li_render.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/shader.h"

using namespace rt;

int16_t RenderWorld::SetEnvironment(const EnvMapSettings* settings, const qenShader* background) {
    // The previous environment goes first, whatever follows, and the zeroed handle keeps a failed
    // creation from leaving a destroyed one behind.
    if (environment_) {
        LiEnvironmentDestroy(environment_);
        environment_ = 0;
    }
    // Null settings switch the environment off and count as success; the background shader isn't
    // touched.
    if (!settings) {
        LiEnvironmentSet(0);
        return 1;
    }
    environment_ = settings->CreateEnvironment();
    if (!environment_) {
        LiEnvironmentSet(0);
        return 0;
    }
    if (!background) {
        if (!plainBackground_)
            plainBackground_ = std::make_unique<qenShader>(kShaderClassBackground, "plain");
        background = plainBackground_.get();
    }
    auto environmentShader = std::make_unique<qenShader>(kShaderClassBackground, "environment");
    auto rayCube = std::make_unique<qenShader>(kShaderClassBackground, "ray cube");
    // Primary and refracted rays see the given background, while secondary and reflected rays see
    // the environment, so it shows in mirrors but not behind the scene.
    rayCube->SetArgShader("primary shader", *background);
    rayCube->SetArgShader("refracted shader", *background);
    rayCube->SetArgShader("secondary shader", *environmentShader);
    rayCube->SetArgShader("reflected shader", *environmentShader);
    // Kept as members so that the shaders outlive this call.
    environmentShader_ = std::move(environmentShader);
    rayCubeShader_ = std::move(rayCube);
    // Evaluated first, so the environment is still set when the background fails.
    const bool set = LiBackgroundSet(rayCubeShader_->GetHandle()) == kLiOk;
    return LiEnvironmentSet(environment_) == kLiOk && set ? 1 : 0;
}
