// Light entities to OpenGL lights: colour, position, direction, cone and attenuation.
#include <GL/gl.h>

#include "display/light_list.h"
#include "display/sys_gl.h"
#include "display/sys_gl_internal.h"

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
    const double i = light->intensity;
    const GLfloat c[4] = {static_cast<float>(i * light->colour.red / 255.0),
                          static_cast<float>(i * light->colour.green / 255.0),
                          static_cast<float>(i * light->colour.blue / 255.0), 1.0f};
    if (light->kind == LIGHT_AMBIENT) {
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
    switch (light->kind) {
    case LIGHT_DISTANT: {
        colour(L);
        Position(L, -light->direction, 0.0f);
        glLightf(L, GL_SPOT_CUTOFF, 180.0f);
        break;
    }
    case LIGHT_POINT:
        colour(L);
        Attenuate(L, light->falloff);
        Position(L, light->points[0], 1.0f);
        glLightf(L, GL_SPOT_CUTOFF, 180.0f);
        break;
    case LIGHT_SPOT: {
        colour(L);
        Attenuate(L, light->falloff);
        Position(L, light->points[0], 1.0f);
        const GLfloat d[3] = {static_cast<float>(light->direction.x),
                              static_cast<float>(light->direction.y),
                              static_cast<float>(light->direction.z)};
        glLightfv(L, GL_SPOT_DIRECTION, d);
        glLightf(L, GL_SPOT_CUTOFF, static_cast<float>(light->coneAngle / 2.0));
        glLightf(L, GL_SPOT_EXPONENT, static_cast<float>(light->spotExponent));
        break;
    }
    case LIGHT_LINE: {
        colour(L);
        Attenuate(L, light->falloff);
        Position(L, light->points[0], 1.0f);
        glLightf(L, GL_SPOT_CUTOFF, 180.0f);
        Finish(L);
        if (s.lightsUsed >= max) {
            SYS_EnableState(GL_LIGHTING);
            return 1;
        }
        const GLenum L2 = GL_LIGHT0 + s.lightsUsed;
        colour(L2);
        Attenuate(L2, light->falloff);
        const int32_t last = light->pointCount > 0 ? light->pointCount - 1 : 0;
        Position(L2, light->points[last < 4 ? last : 3], 1.0f);
        glLightf(L2, GL_SPOT_CUTOFF, 180.0f);
        Finish(L2);
        SYS_EnableState(GL_LIGHTING);
        return 1;
    }
    case LIGHT_AREA: {
        colour(L);
        Attenuate(L, light->falloff);
        Pt3D centre = light->points[0] + light->points[2];
        const double len = centre.Length();
        if (len >= 1e-14)
            centre = centre * 0.5;
        Position(L, centre, 1.0f);
        glLightf(L, GL_SPOT_CUTOFF, 90.0f);
        const GLfloat d[3] = {static_cast<float>(light->areaNormal.x),
                              static_cast<float>(light->areaNormal.y),
                              static_cast<float>(light->areaNormal.z)};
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
