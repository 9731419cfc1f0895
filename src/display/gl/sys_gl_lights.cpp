// Light entities to OpenGL lights: colour, position, direction, cone and attenuation.
#include <GL/gl.h>

#include "display/light_list.h"
#include "display/gl/sys_gl.h"
#include "display/gl/sys_gl_internal.h"

using sysgl::S;

int32_t SYS_GetMaxLights() {
    if (!SYS_GLReady())
        return 0;
    sysgl::State& s = S();
    if (s.maxLights < 0) {
        GLint n = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &n);
        s.maxLights = n;
    }
    return s.maxLights;
}

void SYS_ResetLights() {
    if (!SYS_GLReady())
        return;
    const int32_t max = SYS_GetMaxLights();
    for (int32_t i = 0; i < max; ++i)
        glDisable(GL_LIGHT0 + i);
    S().lightsUsed = 0;
    const GLfloat black[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
}

int32_t SYS_GetLightsUsed() { return S().lightsUsed; }

void SYS_FalloffToAttenuation(int16_t falloff, float* constant, float* linear, float* quadratic) {
    float c, l, q;
    switch (falloff) {
    case 1: c = 1; l = 0; q = 0; break;
    case 2: case 4: c = 0; l = 1; q = 0; break;
    case 3: case 5: c = 0; l = 0; q = 1; break;
    default: return;
    }
    if (constant) *constant = c;
    if (linear) *linear = l;
    if (quadratic) *quadratic = q;
}

namespace {

void Attenuate(GLenum light, int16_t falloff) {
    // Kinds outside the table light without attenuation.
    float c = 1, l = 0, q = 0;
    SYS_FalloffToAttenuation(falloff, &c, &l, &q);
    glLightf(light, GL_CONSTANT_ATTENUATION, c);
    glLightf(light, GL_LINEAR_ATTENUATION, l);
    glLightf(light, GL_QUADRATIC_ATTENUATION, q);
}

void Position(GLenum light, const Pt3D& p, float w) {
    const GLfloat v[4] = {static_cast<float>(p.x), static_cast<float>(p.y),
                          static_cast<float>(p.z), w};
    glLightfv(light, GL_POSITION, v);
}

void Finish(GLenum light) {
    const GLfloat none[4] = {0, 0, 0, 0};
    glLightfv(light, GL_AMBIENT, none);
    glEnable(light);
    ++S().lightsUsed;
}

}  // namespace

int16_t SYS_SetupLights(const LightClass* light) {
    if (!SYS_GLReady() || !light)
        return 0;
    const LightData& data = light->Data();
    const double i = data.intensity;
    RGB8 pen;
    const_cast<LightClass*>(light)->GetEffectivePen(&pen);
    const GLfloat c[4] = {static_cast<float>(i * pen.red / 255.0),
                          static_cast<float>(i * pen.green / 255.0),
                          static_cast<float>(i * pen.blue / 255.0), 1.0f};
    const int32_t count = light->HasPts() ? light->GetNumPts() : 0;
    const auto point = [&](int32_t k) {
        Pt3D p(0, 0, 0);
        if (count > 0)
            light->GetPts(&p, k < count ? k : 0);
        return p;
    };
    const Pt3D direction = light->GetDirection();
    if (light->Kind() == LIGHT_AMBIENT) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        SYS_EnableState(GL_LIGHTING);
        return 1;
    }
    const int32_t max = SYS_GetMaxLights();
    sysgl::State& s = S();
    if (s.lightsUsed >= max)
        return 0;
    const GLenum L = GL_LIGHT0 + s.lightsUsed;
    auto colour = [&](GLenum l) {
        glLightfv(l, GL_DIFFUSE, c);
        glLightfv(l, GL_SPECULAR, c);
    };
    switch (light->Kind()) {
    case LIGHT_DISTANT: {
        colour(L);
        Position(L, -direction, 0.0f);
        glLightf(L, GL_SPOT_CUTOFF, 180.0f);
        break;
    }
    case LIGHT_POINT:
        colour(L);
        Attenuate(L, data.falloff);
        Position(L, point(0), 1.0f);
        glLightf(L, GL_SPOT_CUTOFF, 180.0f);
        break;
    case LIGHT_SPOT: {
        colour(L);
        Attenuate(L, data.falloff);
        Position(L, point(0), 1.0f);
        const GLfloat d[3] = {static_cast<float>(direction.x),
                              static_cast<float>(direction.y),
                              static_cast<float>(direction.z)};
        glLightfv(L, GL_SPOT_DIRECTION, d);
        glLightf(L, GL_SPOT_CUTOFF, static_cast<float>(data.coneAngle / 2.0));
        glLightf(L, GL_SPOT_EXPONENT, static_cast<float>(data.beamDistribution));
        break;
    }
    case LIGHT_LINE: {
        colour(L);
        Attenuate(L, data.falloff);
        Position(L, point(0), 1.0f);
        glLightf(L, GL_SPOT_CUTOFF, 180.0f);
        Finish(L);
        if (s.lightsUsed >= max) {
            SYS_EnableState(GL_LIGHTING);
            return 1;
        }
        const GLenum L2 = GL_LIGHT0 + s.lightsUsed;
        colour(L2);
        Attenuate(L2, data.falloff);
        Position(L2, point(count > 0 ? count - 1 : 0), 1.0f);
        glLightf(L2, GL_SPOT_CUTOFF, 180.0f);
        Finish(L2);
        SYS_EnableState(GL_LIGHTING);
        return 1;
    }
    case LIGHT_AREA: {
        colour(L);
        Attenuate(L, data.falloff);
        Pt3D centre = point(0) + point(2);
        const double len = centre.Length();
        if (len >= 1e-14)
            centre = centre * 0.5;
        Position(L, centre, 1.0f);
        glLightf(L, GL_SPOT_CUTOFF, 90.0f);
        const GLfloat d[3] = {static_cast<float>(data.areaNormal.x),
                              static_cast<float>(data.areaNormal.y),
                              static_cast<float>(data.areaNormal.z)};
        glLightfv(L, GL_SPOT_DIRECTION, d);
        break;
    }
    default:
        return 0;
    }
    Finish(L);
    SYS_EnableState(GL_LIGHTING);
    return 1;
}
