// The wrappers of each shader class the renderer fills: the class number fixed, the colour
// shader carrying the entity colour into its arguments, the light shader's shadow settings and
// the texture-space shader's origin, centre, axis and scales by the kind of space.
#pragma once

#include "renderdata/shader.h"

// A wrapper of one class: created and re-created by prototype name alone.
template <int16_t ClassNumber>
class qenShaderOf : public qenShader {
public:
    static constexpr int16_t kClass = ClassNumber;
    explicit qenShaderOf(const char* prototype = nullptr) : qenShader(ClassNumber, prototype) {}
    qenShaderOf(const qenShaderOf&) = default;
    qenShaderOf& operator=(const qenShaderOf& other) {
        CopyFrom(other);
        return *this;
    }
    void CopyFrom(const qenShaderOf& other) { qenShader::CopyFrom(other); }
    int16_t Create(const char* prototype) { return qenShader::Create(ClassNumber, prototype); }
    const char* GetClassName(char* buffer = nullptr, size_t length = 0) const {
        return SHADER_ClassName(ClassNumber, buffer, length);
    }
    // The class's section of a spec file (the class name without one). A reflectance shader's
    // "ambient factor" is 1.0 unless the section gives it.
    int16_t WriteSection(IniFile& ini, const char* section = nullptr) {
        return qenShader::WriteSection(ini, section ? section : SHADER_ClassName(ClassNumber));
    }
    int16_t ReadSection(const IniFile& ini, const char* section = nullptr) {
        if constexpr (ClassNumber == kShaderClassRefl)
            SetArgValue("ambient factor", 1.0);
        return qenShader::ReadSection(ini, section ? section : SHADER_ClassName(ClassNumber));
    }
};

using qenShaderRefl = qenShaderOf<kShaderClassRefl>;
using qenShaderTrans = qenShaderOf<kShaderClassTrans>;
using qenShaderDispl = qenShaderOf<kShaderClassDispl>;
using qenShaderForeground = qenShaderOf<kShaderClassForeground>;
using qenShaderBackground = qenShaderOf<kShaderClassBackground>;

class qenShaderColor : public qenShaderOf<kShaderClassColor> {
public:
    explicit qenShaderColor(const char* prototype = nullptr) : qenShaderOf(prototype) {}
    qenShaderColor(const qenShaderColor& other);
    qenShaderColor& operator=(const qenShaderColor& other) {
        CopyFrom(other);
        return *this;
    }
    void CopyFrom(const qenShaderColor& other);

    int16_t GetUseEntityColor() const { return useEntityColor_; }
    // Stores the flag and answers the previous one.
    int16_t SetUseEntityColor(int16_t value);
    // The argument that takes the entity colour, and its factor (slots 1 and 2).
    void SetObjColorArg(int slot, const char* name, double factor);
    const char* GetObjColorArg(int slot) const { return slot == 2 ? arg2_ : arg1_; }
    double GetObjColorMult(int slot) const { return slot == 2 ? mult2_ : mult1_; }

    // The section with the entity-colour entries (shader_ini.cpp).
    int16_t WriteSection(IniFile& ini, const char* section = nullptr);
    int16_t ReadSection(const IniFile& ini, const char* section = nullptr);

    int16_t SetColor(const RGB8& colour, int16_t force);
    int16_t SetColorReal(double r, double g, double b, int16_t force);

private:
    int16_t useEntityColor_ = 1;
    char arg1_[32] = {};
    double mult1_ = 1.0;
    char arg2_[32] = {};
    double mult2_ = 1.0;
};

// The program-wide shadow edge defaults of the light shader.
struct ShadowEdgeDefaults {
    int32_t resolution = 512;
    double maxSoftness = 4.0;
    int32_t quality = 15;
    double tolerance = 0.0;
};
const ShadowEdgeDefaults& SHADER_ShadowEdgeDefaults();
// For tests: the factory defaults again.
void SHADER_ResetShadowEdgeDefaults();

class qenShaderLight : public qenShaderOf<kShaderClassLight> {
public:
    explicit qenShaderLight(const char* prototype = nullptr);
    qenShaderLight(const qenShaderLight& other);
    qenShaderLight& operator=(const qenShaderLight& other) {
        CopyFrom(other);
        return *this;
    }
    // Destroys the light's shadow first.
    ~qenShaderLight();
    void CopyFrom(const qenShaderLight& other);

    int16_t IsShadowCapable() const { return shadowCapable_; }
    int16_t GetShadows() const { return shadows_; }
    int16_t SetIntensity(double value) { return SetIntensityFloat(static_cast<float>(value)); }
    int16_t SetIntensityFloat(float value) { return SetArgFloat("intensity", value); }
    int16_t SetColour(double r, double g, double b) { return SetArgColourReal("colour", r, g, b); }
    int16_t SetShadows(int16_t flag);
    int16_t SetShadowParams(int32_t resolution, double softness, int32_t quality, double tolerance);
    int16_t ApplyShadowEdge(int16_t level);
    // The arguments, then the shadows flag from "shadows" (shader_ini.cpp).
    int16_t ReadSection(const IniFile& ini, const char* section = nullptr);

private:
    int16_t shadowCapable_ = 1;
    int16_t shadows_ = 0;
};

class qenShaderTxSpace : public qenShaderOf<kShaderClassTxSpace> {
public:
    explicit qenShaderTxSpace(const char* prototype = nullptr) : qenShaderOf(prototype) {}
    int16_t SetOrigin(const Pt3D& p);
    int16_t SetCentre(const Pt3D& p);
    int16_t SetAxis(const Pt3D& v);
    int16_t SetUScale(double u);
    int16_t SetVScale(double v);
};
