// The shader class wrappers: the entity colour into colour shaders, the light shader's shadow
// capability and edge levels, and the texture-space arguments by the kind of space.
#include "renderdata/shader_classes.h"

#include <gtest/gtest.h>

#include "base/ds_line_font.h"
#include "math/pt3d.h"
#include "raytrace/li_light.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

// Sets values through the colour, light and texture-space wrappers and reads them back with the
// general argument getters, which shows which argument each setter reached. The texture-space
// setters choose their argument by the kind of space, and the colour setter by the names stored in
// the wrapper. The shadow edge defaults outlive a single shader, so the set-up resets them before
// each test.
class ShaderClasses : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        // Once read, the edge defaults are kept. Without this reset a test would work with the
        // settings of whichever test used them first.
        SHADER_ResetShadowEdgeDefaults();
    }
    // Returns -1 with a recorded failure if the argument cannot be read, so the caller's own
    // comparison still runs.
    static double Real(const qenShader& s, const char* name) {
        double v = -1;
        EXPECT_EQ(s.GetArgAsDouble(name, &v), 1) << name;
        return v;
    }
    static void ExpectColour(const qenShader& s, const char* name, double r, double g, double b) {
        double cr = -1, cg = -1, cb = -1;
        // An assertion in a helper leaves only the helper: the calling test goes on after a colour
        // that could not be read.
        ASSERT_EQ(s.GetArgColourReal(name, &cr, &cg, &cb), 1) << name;
        EXPECT_NEAR(cr, r, 1e-6) << name;
        EXPECT_NEAR(cg, g, 1e-6) << name;
        EXPECT_NEAR(cb, b, 1e-6) << name;
    }
};

TEST_F(ShaderClasses, EntityColourGoesWhereTheShaderSays) {
    const RGB8 red(255, 0, 0);
    {
        qenShaderColor c("plain");
        ASSERT_EQ(c.SetArgColourReal("colour", 0.3, 0.3, 0.3), 1);
        EXPECT_EQ(c.SetUseEntityColor(0), 1);
        // With the entity colour switched off, a second argument of 0 is refused and the colour
        // stays. A second argument of 1 applies the colour regardless.
        EXPECT_EQ(c.SetColor(red, 0), 0);
        ExpectColour(c, "colour", 0.3, 0.3, 0.3);
        EXPECT_EQ(c.SetColor(red, 1), 1);
        ExpectColour(c, "colour", 1, 0, 0);
    }
    {
        qenShaderColor c("probe");
        // The number scales the entity colour on its way into the named argument: full red times
        // 0.5 gives 0.5, 0, 0. As a named argument took the colour, "colour" itself is left at
        // white.
        c.SetObjColorArg(1, "tint", 0.5);
        ASSERT_EQ(c.SetColor(red, 0), 1);
        ExpectColour(c, "tint", 0.5, 0, 0);
        ExpectColour(c, "colour", 1, 1, 1);
        // A second name's result stands; a name the shader lacks falls back to "colour".
        c.SetObjColorArg(2, "no such", 2.0);
        // Slot 1 still writes tint as 0, 0.5, 0. Slot 2 names no argument of this shader, so
        // "colour" is written instead and reads 1, not 2, despite the multiplier.
        ASSERT_EQ(c.SetColorReal(0, 1, 0, 0), 1);
        ExpectColour(c, "tint", 0, 0.5, 0);
        ExpectColour(c, "colour", 0, 1, 0);
        qenShaderColor copy(c);
        EXPECT_STREQ(copy.GetObjColorArg(1), "tint");
        EXPECT_EQ(copy.GetObjColorMult(2), 2.0);
    }
    {
        qenShaderColor c("tinted");  // neither names nor a "colour" argument
        // With nowhere to put the colour the call returns 0, even when the second argument asks
        // for it to be applied.
        EXPECT_EQ(c.SetColor(red, 1), 0);
    }
}

TEST_F(ShaderClasses, AmbientLightsCastNoShadows) {
    qenShaderLight ambient("ambient");
    EXPECT_EQ(ambient.IsShadowCapable(), 0);
    EXPECT_EQ(ambient.GetShadows(), 0);
    // The comparison with "ambient" is case-sensitive.
    qenShaderLight capital("Ambient");  // no such prototype, yet shadow-capable by its name
    EXPECT_EQ(capital.IsShadowCapable(), 1);
    qenShaderLight spot("spot");
    EXPECT_EQ(spot.IsShadowCapable(), 1);
    ASSERT_EQ(spot.SetShadows(1), 1);
    qenShaderLight copy(spot);
    EXPECT_EQ(copy.GetShadows(), 1);
    // The copy carries the shadow setting over but has a shader of its own, so changes to one do
    // not reach the other.
    EXPECT_NE(copy.GetHandle(), spot.GetHandle());
    ASSERT_EQ(spot.SetIntensity(2.5), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(Real(spot, "intensity")), 2.5f);
}

TEST_F(ShaderClasses, ShadowEdgeLevels) {
    // Without the file the built-in edge values apply, which are the ones in the table.
    RemoveFix();
    qenShaderLight light("point");
    struct Row { int16_t level; int32_t resolution; int32_t type; double softness; };
    // The softness is the level times 4/3: level 2 gives 8/3 and level 3 gives 4. Levels 0 and 7
    // lie outside 1 to 3 and get resolution 0 and type 2. Their -1 is only a mark for the check
    // that softness and quality keep their earlier values.
    for (const Row& row : {Row{2, 512, 1, 8.0 / 3.0}, Row{3, 512, 1, 4.0}, Row{1, 512, 1, 4.0 / 3.0},
                           Row{0, 0, 2, -1}, Row{7, 0, 2, -1}}) {
        // Unusual values are put in before each row, so a level that fails to write an argument
        // cannot pass on what the previous row left.
        ASSERT_EQ(light.SetShadowParams(100, 9.0, 3, 0.5), 1);
        ASSERT_EQ(light.ApplyShadowEdge(row.level), 1) << row.level;
        uint32_t resolution = 99;
        int32_t type = 0;
        ASSERT_EQ(light.GetArgUnsigned("shadow resolution", &resolution), 1);
        ASSERT_EQ(light.GetArgLong("shadow type", &type), 1);
        EXPECT_EQ(static_cast<int32_t>(resolution), row.resolution) << row.level;
        EXPECT_EQ(type, row.type) << row.level;
        if (row.softness >= 0) {
            EXPECT_NEAR(Real(light, "shadow softness"), row.softness, 1e-6) << row.level;
            EXPECT_EQ(Real(light, "shadow quality"), 15);
            EXPECT_EQ(Real(light, "shadow tolerance"), 0);
        } else {
            EXPECT_NEAR(Real(light, "shadow softness"), 9.0, 1e-6) << "untouched";
            EXPECT_EQ(Real(light, "shadow quality"), 3);
        }
    }
    qenShaderLight empty;
    EXPECT_EQ(empty.ApplyShadowEdge(2), 0);
}

TEST_F(ShaderClasses, IniShadowDefaultsStayForTheRun) {
    WriteFix("[ShadowEdgeDefaults]\nUseIniDefaults=TRUE\nResolution=1024\nQuality=bad\n");
    qenShaderLight light("distant");
    ASSERT_EQ(light.ApplyShadowEdge(1), 1);
    uint32_t resolution = 0;
    ASSERT_EQ(light.GetArgUnsigned("shadow resolution", &resolution), 1);
    EXPECT_EQ(resolution, 1024u);
    EXPECT_EQ(Real(light, "shadow quality"), 15);  // a value that does not parse keeps the default
    // WriteFix drops the cached documents, so the new text would be seen if the file were read
    // again. The answer stays 1024, neither the new 2048 nor the built-in 512, because the first
    // use fixed the defaults.
    WriteFix("[ShadowEdgeDefaults]\nUseIniDefaults=FALSE\nResolution=2048\n");
    ASSERT_EQ(light.ApplyShadowEdge(3), 1);
    ASSERT_EQ(light.GetArgUnsigned("shadow resolution", &resolution), 1);
    EXPECT_EQ(resolution, 1024u);
}

TEST_F(ShaderClasses, TextureSpaceArgumentsByKind) {
    qenShaderTxSpace cylinder("cylindrical");
    // On a cylinder U runs along the axis and V around it. On a sphere U is the longitude.
    ASSERT_EQ(cylinder.SetUScale(2), 1);
    EXPECT_EQ(Real(cylinder, "scale along axis"), 2);
    ASSERT_EQ(cylinder.SetVScale(3), 1);
    EXPECT_EQ(Real(cylinder, "scale around axis"), 3);
    ASSERT_EQ(cylinder.SetCentre(Pt3D(1, 2, 3)), 1);
    Pt3D p;
    ASSERT_EQ(cylinder.GetArgPoint("centre point", &p), 1);
    EXPECT_EQ(p.z, 3);

    qenShaderTxSpace sphere("spherical");
    ASSERT_EQ(sphere.SetAxis(Pt3D(1, 0, 0)), 1);
    ASSERT_EQ(sphere.GetArgVector("axis direction", &p), 1);
    EXPECT_EQ(p.x, 1);
    ASSERT_EQ(sphere.SetUScale(4), 1);
    EXPECT_EQ(Real(sphere, "longitude scale"), 4);

    // This space does have an argument named "scale", but the setters go by the kind of space and
    // not by the argument names. Each returns 0 and the value stays at 1.
    qenShaderTxSpace other("mapped");
    EXPECT_EQ(other.SetOrigin(Pt3D(1, 1, 1)), 0);
    EXPECT_EQ(other.SetCentre(Pt3D(1, 1, 1)), 0);
    EXPECT_EQ(other.SetAxis(Pt3D(1, 1, 1)), 0);
    EXPECT_EQ(other.SetUScale(2), 0);
    EXPECT_EQ(other.SetVScale(2), 0);
    EXPECT_EQ(Real(other, "scale"), 1);
}

TEST_F(ShaderClasses, ArbitraryPlaneKeepsTheUScale) {
    qenShaderTxSpace plane("arbitrary plane");
    ASSERT_EQ(plane.GetTypeChecksum(), 1536);
    ASSERT_EQ(plane.SetArgValue("scale", 2), 1);
    ASSERT_EQ(plane.SetArgValue("aspect ratio", 1.5), 1);
    // The U scale is the scale times the aspect ratio, here 2 × 1.5 = 3. Setting V to 4 replaces
    // the scale, so the ratio has to become 3 / 4 = 0.75 to keep U at 3. Setting U to 6 then
    // changes only the ratio, to 6 / 4 = 1.5.
    ASSERT_EQ(plane.SetVScale(4), 1);
    EXPECT_EQ(Real(plane, "scale"), 4);
    EXPECT_EQ(Real(plane, "aspect ratio"), 0.75);
    ASSERT_EQ(plane.SetUScale(6), 1);
    EXPECT_EQ(Real(plane, "aspect ratio"), 1.5);
    // Zero scales are refused and the values kept.
    EXPECT_EQ(plane.SetVScale(0), 0);
    EXPECT_EQ(plane.SetUScale(0), 0);
    EXPECT_EQ(Real(plane, "scale"), 4);
    EXPECT_EQ(Real(plane, "aspect ratio"), 1.5);

    ASSERT_EQ(plane.SetOrigin(Pt3D(0, 0, 0)), 1);
    // The normal points from the centre to the origin. When both coincide the call still succeeds
    // and stores a zero vector, which a user of the normal has to expect.
    ASSERT_EQ(plane.SetCentre(Pt3D(0, 0, 0)), 1);
    Pt3D n(9, 9, 9);
    ASSERT_EQ(plane.GetArgVector("normal vector", &n), 1);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.z, 0);
    // From 0, -3, 0 to the origin is 0, 3, 0, which is stored at unit length as 0, 1, 0.
    ASSERT_EQ(plane.SetCentre(Pt3D(0, -3, 0)), 1);
    ASSERT_EQ(plane.GetArgVector("normal vector", &n), 1);
    EXPECT_NEAR(n.y, 1.0, 1e-6);
    // A plane has no axis argument, so the axis goes to its "up" vector.
    ASSERT_EQ(plane.SetAxis(Pt3D(0, 0, 1)), 1);
    ASSERT_EQ(plane.GetArgVector("up", &n), 1);
    EXPECT_EQ(n.z, 1);
}

}  // namespace
}  // namespace zdtest
