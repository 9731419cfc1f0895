// The class wrappers' own behaviour: the entity colour into a colour shader, the light
// shader's shadow parameters and edge levels (with RenderFix.ini's "ShadowEdgeDefaults"), and
// the texture-space arguments chosen by the character sum of the prototype name.
#include "renderdata/shader_classes.h"

#include <cstdio>
#include <cstring>

#include "base/ds_line_font.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "math/pt3d.h"
#include "raytrace/li_light.h"

namespace {

// Shared by all light shaders. ApplyShadowEdge updates it from the ini, and the values stay for
// later calls until SHADER_ResetShadowEdgeDefaults restores the initial ones.
ShadowEdgeDefaults g_edge;

// Cuts at 31 characters, always terminates, and turns null into the empty name that SetColorReal
// takes as an unused slot.
void CopyName(char (&into)[32], const char* text) { std::snprintf(into, sizeof into, "%s", text ? text : ""); }

}  // namespace

// ---- colour --------------------------------------------------------------------------------

qenShaderColor::qenShaderColor(const qenShaderColor& other)
    : qenShaderOf(other), useEntityColor_(other.useEntityColor_), mult1_(other.mult1_), mult2_(other.mult2_) {
    std::memcpy(arg1_, other.arg1_, sizeof arg1_);
    std::memcpy(arg2_, other.arg2_, sizeof arg2_);
}

void qenShaderColor::CopyFrom(const qenShaderColor& other) {
    // Assigning to itself must stop here, before the base copy would work on a shader that is
    // source and target at once.
    if (this == &other)
        return;
    useEntityColor_ = other.useEntityColor_;
    std::memcpy(arg1_, other.arg1_, sizeof arg1_);
    std::memcpy(arg2_, other.arg2_, sizeof arg2_);
    mult1_ = other.mult1_;
    mult2_ = other.mult2_;
    qenShader::CopyFrom(other);
}

int16_t qenShaderColor::SetUseEntityColor(int16_t value) {
    // The old value is returned so that a caller can switch the setting for a while and put it
    // back.
    const int16_t previous = useEntityColor_;
    useEntityColor_ = value;
    return previous;
}

void qenShaderColor::SetObjColorArg(int slot, const char* name, double factor) {
    // Every slot number other than 2 means the first slot. A null name clears the slot, and its
    // factor then has no effect.
    if (slot == 2) {
        CopyName(arg2_, name);
        mult2_ = factor;
    } else {
        CopyName(arg1_, name);
        mult1_ = factor;
    }
}

int16_t qenShaderColor::SetColor(const RGB8& c, int16_t force) {
    return SetColorReal(c.red / 255.0, c.green / 255.0, c.blue / 255.0, force);
}

int16_t qenShaderColor::SetColorReal(double r, double g, double b, int16_t force) {
    // With force set the colour is applied even when the entity colour is switched off.
    if (!useEntityColor_ && !force)
        return 0;
    int16_t result = 0;
    // Sends one slot's share of the colour and leaves its outcome in result. With a factor of 0.5
    // a red of 1.0 is sent as 0.5 and traced as 127, since the trace truncates.
    const auto scaled = [&](const char* arg, double mult) {
        const double sr = r * mult, sg = g * mult, sb = b * mult;
        result = SetArgColourReal(arg, sr, sg, sb);
        if (result) {
            char line[128];
            std::snprintf(line, sizeof line, "'%s' * %lf ==> RGB(%d,%d,%d)", arg, mult,
                          static_cast<int>(sr * 255), static_cast<int>(sg * 255), static_cast<int>(sb * 255));
            LOGGER_Trace(line, __FILE__, __LINE__);
        }
    };
    if (arg1_[0])
        scaled(arg1_, mult1_);
    if (arg2_[0])
        scaled(arg2_, mult2_);
    // Reached when no slot names an argument or the last slot tried was refused. The plain
    // "colour" argument then gets the colour without either factor, after a check that it exists
    // with the colour type.
    if (result == 0) {
        if (IsArgType("colour", rt::kLiColour)) {
            result = SetArgColourReal("colour", r, g, b);
            if (!result)
                LOGGER_Error("SetColor.SetArg() failed", __FILE__, __LINE__);
        } else {
            LOGGER_Message("Shader Color Arg Not Found", __FILE__, __LINE__);
        }
    }
    return result;
}

// ---- light ---------------------------------------------------------------------------------

const ShadowEdgeDefaults& SHADER_ShadowEdgeDefaults() { return g_edge; }
void SHADER_ResetShadowEdgeDefaults() { g_edge = ShadowEdgeDefaults(); }

qenShaderLight::qenShaderLight(const char* prototype) : qenShaderOf(prototype) {
    // Only the exact, case-sensitive name "ambient" rules shadows out; a null prototype counts as
    // capable.
    shadowCapable_ = prototype && std::strcmp(prototype, "ambient") == 0 ? 0 : 1;
    if (shadowCapable_) {
        // Level 0 starts the light with zero shadow resolution. The "shadows" flag is read back
        // from the shader afterwards, so the member starts with the shader's own setting, or 0 if
        // it has none.
        ApplyShadowEdge(0);
        if (!GetArgFlag("shadows", &shadows_))
            shadows_ = 0;
    }
}

qenShaderLight::qenShaderLight(const qenShaderLight& other) : qenShaderOf(other), shadowCapable_(other.shadowCapable_) {
    // The flag is read from the shader this copy now holds, not taken from the other wrapper's
    // member.
    if (!GetArgFlag("shadows", &shadows_))
        shadows_ = 0;
}

qenShaderLight::~qenShaderLight() {
    // A light that another object owns keeps its shadow as well as its shader.
    if (GetHandle() && GetOwned())
        rt::LiLightDestroyShadow(GetHandle());
}

void qenShaderLight::CopyFrom(const qenShaderLight& other) {
    if (this == &other)
        return;
    shadowCapable_ = other.shadowCapable_;
    shadows_ = other.shadows_;
    qenShader::CopyFrom(other);
}

int16_t qenShaderLight::SetShadows(int16_t flag) {
    shadows_ = flag;
    return SetArgFlag("shadows", flag);
}

int16_t qenShaderLight::SetShadowParams(int32_t resolution, double softness, int32_t quality, double tolerance) {
    if (!GetHandle())
        return 0;
    // The arguments are set one after another and the first refusal ends the call, leaving those
    // already set in place.
    if (!SetArgInt("shadow resolution", resolution))
        return 0;
    // Zero resolution selects shadow type 2 and any other resolution type 1. Softness, quality and
    // tolerance are skipped for type 2 and keep their earlier values.
    if (!SetArgLong("shadow type", resolution == 0 ? 2 : 1))
        return 0;
    if (resolution == 0)
        return 1;
    if (!SetArgValue("shadow softness", softness) || !SetArgInt("shadow quality", quality))
        return 0;
    return SetArgValue("shadow tolerance", tolerance);
}

int16_t qenShaderLight::ApplyShadowEdge(int16_t level) {
    if (!GetHandle())
        return 0;
    {
        IniFile ini(SHADER_RenderFixPath(), false);
        const char* section = "ShadowEdgeDefaults";
        // The current record serves as the default for each key, so an ini that lists only some
        // keys changes only those. This happens before the level is looked at, so even a call with
        // level 0 refreshes the shared record.
        if (ini.GetBOOL(section, "UseIniDefaults", false)) {
            g_edge.resolution = ini.GetINT32(section, "Resolution", g_edge.resolution);
            g_edge.maxSoftness = ini.GetDFLOAT(section, "MaxSoftness", g_edge.maxSoftness);
            g_edge.quality = ini.GetINT32(section, "Quality", g_edge.quality);
            g_edge.tolerance = ini.GetDFLOAT(section, "Tolerance", g_edge.tolerance);
        }
    }
    if (level < 1 || level > 3)
        return SetShadowParams(0, 0.0, 0, 0.0);
    // The level takes thirds of the largest softness: with a maximum of 6.0, level 2 gives 4.0 and
    // level 3 the full 6.0.
    return SetShadowParams(g_edge.resolution, g_edge.maxSoftness * level / 3.0, g_edge.quality, g_edge.tolerance);
}

// ---- texture space -------------------------------------------------------------------------

namespace {

// The kinds of texture space by the character sum of the prototype name.
enum class Space { Other, UV, Plane, Spherical, Cylindrical, Arbitrary };

// A sum ignores the order of characters, so it tells apart only the prototypes listed here. A
// prototype with a new sum is Space::Other, and every setter below then returns 0 without touching
// the shader.
Space KindOf(int32_t sum) {
    switch (sum) {
    case 235: return Space::UV;
    case 680:
    case 681:
    case 682:
    case 910: return Space::Plane;
    case 955: return Space::Spherical;
    case 1166: return Space::Cylindrical;
    case 1536: return Space::Arbitrary;
    default: return Space::Other;
    }
}

}  // namespace

int16_t qenShaderTxSpace::SetOrigin(const Pt3D& p) {
    const Space k = KindOf(GetTypeChecksum());
    if (k != Space::Spherical && k != Space::Cylindrical && k != Space::Arbitrary)
        return 0;
    return SetArgPoint("origin", p);
}

int16_t qenShaderTxSpace::SetCentre(const Pt3D& p) {
    const Space k = KindOf(GetTypeChecksum());
    if (k == Space::Spherical || k == Space::Cylindrical)
        return SetArgPoint("centre point", p);
    // An arbitrary space has no centre argument, so the centre is turned into a normal: the
    // difference between origin and centre, brought to unit length. The origin must therefore be
    // set first, and a later SetOrigin doesn't update the normal.
    if (k != Space::Arbitrary)
        return 0;
    Pt3D origin;
    if (!GetArgPoint("origin", &origin))
        return 0;
    Pt3D normal = Pt3DSubtract(origin, p);
    normal.Normalize();
    return SetArgVector("normal vector", normal);
}

// The same direction goes to "axis direction" or to "up", depending on the kind; UV and plane
// spaces have neither and return 0.
int16_t qenShaderTxSpace::SetAxis(const Pt3D& v) {
    const Space k = KindOf(GetTypeChecksum());
    if (k == Space::Spherical || k == Space::Cylindrical)
        return SetArgVector("axis direction", v);
    if (k == Space::Arbitrary)
        return SetArgVector("up", v);
    return 0;
}

int16_t qenShaderTxSpace::SetUScale(double u) {
    switch (KindOf(GetTypeChecksum())) {
    case Space::UV: return SetArgValue("u scale", u);
    // A plane has a single scale for both directions, so this and SetVScale write the same
    // argument and the later call wins.
    case Space::Plane: return SetArgValue("scale", u);
    case Space::Spherical: return SetArgValue("longitude scale", u);
    case Space::Cylindrical: return SetArgValue("scale along axis", u);
    case Space::Arbitrary: {
        // The u scale is "scale" times "aspect ratio"; a zero u or scale would make the ratio
        // zero or infinite, so it is refused and the values are kept.
        double scale = 0.0;
        if (u == 0.0 || !GetArgAsDouble("scale", &scale) || scale == 0.0)
            return 0;
        // With a scale of 2, asking for a u scale of 6 sets the ratio to 3.
        return SetArgValue("aspect ratio", u / scale);
    }
    default: return 0;
    }
}

int16_t qenShaderTxSpace::SetVScale(double v) {
    switch (KindOf(GetTypeChecksum())) {
    case Space::UV: return SetArgValue("v scale", v);
    case Space::Plane: return SetArgValue("scale", v);
    case Space::Spherical: return SetArgValue("latitude scale", v);
    case Space::Cylindrical: return SetArgValue("scale around axis", v);
    case Space::Arbitrary: {
        // "scale" is the v scale; the u scale (scale times aspect ratio) is kept.
        double scale = 0.0, aspect = 0.0;
        // Both old values have to be read before "scale" is overwritten, or the u scale they make
        // up would be lost.
        if (v == 0.0 || !GetArgAsDouble("scale", &scale) || !GetArgAsDouble("aspect ratio", &aspect))
            return 0;
        if (!SetArgValue("scale", v))
            return 0;
        // Scale 2 and ratio 3 make a u scale of 6; a new v of 4 needs the ratio 1.5, and 4 times
        // 1.5 is 6 again.
        return SetArgValue("aspect ratio", scale * aspect / v);
    }
    default: return 0;
    }
}
