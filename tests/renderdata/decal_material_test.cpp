// Decals drawn over a render material: the material lends its colour shader to each decal in
// turn, so decals on one carrier stack, and the material's own colour comes back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "decal_fixture.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"
#include "renderdata/shader.h"

namespace zdtest {
namespace {

rt::LiHandle BaseOf(const qenShader& s) {
    qenShader held(kShaderClassColor, nullptr);
    held.SetOwned(0);
    return s.GetArgShader("base colour", &held) ? held.GetHandle() : 0;
}

class DecalMaterial : public DecalTest {
protected:
    void SetUp() override {
        DecalTest::SetUp();
        const std::string path = pictures_.file("red.dsm");
        std::ofstream(path) << "[Material]\nCategory=Plastic\nName=Red\n[Color]\nType=plain\ncolour=255,0,0\n";
        material_ = std::make_unique<qenRenderMaterial>(path.c_str());
        ASSERT_NE(material_->GetColorHandle(), 0u);
        own_ = material_->GetColorHandle();
    }
    rt::LiHandle Installed() const {
        return rt::LiMaterialGetShader(material_->GetMaterialHandle(), kShaderClassCodeBase + kShaderClassColor);
    }
    std::unique_ptr<qenRenderMaterial> material_;
    rt::LiHandle own_ = 0;
};

TEST_F(DecalMaterial, DecalsStackOverTheMaterialColourAndComeOff) {
    qenRenderDecal first, second;
    ASSERT_EQ(material_->ApplyColourShader(&first), 1);
    ASSERT_EQ(material_->ApplyColourShader(&second), 1);
    EXPECT_EQ(BaseOf(first.OuterShader()), own_);
    EXPECT_EQ(BaseOf(first.InnerShader()), own_);
    EXPECT_EQ(BaseOf(second.OuterShader()), first.OuterShader().GetHandle());
    EXPECT_EQ(BaseOf(second.InnerShader()), first.OuterShader().GetHandle());
    EXPECT_EQ(Installed(), second.OuterShader().GetHandle());
    EXPECT_EQ(material_->GetColorHandle(), own_) << "the colour slot keeps the material's own shader";

    // The same decal once more must not be wired onto itself.
    EXPECT_EQ(material_->ApplyColourShader(&second), 1);
    EXPECT_EQ(BaseOf(second.OuterShader()), first.OuterShader().GetHandle());

    // Without the first decal: the own colour back, the second drawn straight over it.
    ASSERT_EQ(material_->ApplyColourShader(nullptr), 1);
    EXPECT_EQ(Installed(), own_);
    ASSERT_EQ(material_->ApplyColourShader(&second), 1);
    EXPECT_EQ(BaseOf(second.OuterShader()), own_);
    EXPECT_EQ(Installed(), second.OuterShader().GetHandle());
}

TEST_F(DecalMaterial, MaterialWithoutColourShaderRefusesTheDecal) {
    qenRenderMaterial bare(nullptr);
    qenRenderDecal decal;
    EXPECT_EQ(bare.ApplyColourShader(&decal), 0);
    EXPECT_EQ(BaseOf(decal.OuterShader()), 0u) << "nothing wired";
}

// The carrier's displayable decals in link order; hidden, deleted and other children are passed
// over.
TEST_F(DecalMaterial, ApplyDecalsTakesTheCarriersDisplayableDecalsInLinkOrder) {
    EntData* carrier = AddCarrier();
    EXPECT_EQ(RENU_ApplyDecals(carrier, material_.get()), 0) << "no decals";
    EXPECT_EQ(Installed(), own_);

    qenRenderDecal* first = AddDecal(carrier);
    qenRenderDecal* hidden = AddDecal(carrier);
    hidden->Header.shown = 0;
    qenRenderDecal* deleted = AddDecal(carrier);
    deleted->SetDeleted(1);
    qenRenderDecal* last = AddDecal(carrier);
    auto* plain = new EntData();  // a type-36 record that is no drawable decal
    plain->SetType(QEN_DECAL);
    DocEntities()->Add(plain);
    LinkMgr::AddLink(carrier, plain, LINK_RENDER_DECAL, 0, 1);

    ASSERT_EQ(RENU_ApplyDecals(carrier, material_.get()), 1);
    EXPECT_EQ(BaseOf(first->OuterShader()), own_);
    EXPECT_EQ(BaseOf(last->OuterShader()), first->OuterShader().GetHandle());
    EXPECT_EQ(Installed(), last->OuterShader().GetHandle());
    EXPECT_EQ(BaseOf(hidden->OuterShader()), 0u);
    EXPECT_EQ(BaseOf(deleted->OuterShader()), 0u);
    EXPECT_EQ(RENU_ApplyDecals(nullptr, material_.get()), 0);
    EXPECT_EQ(RENU_ApplyDecals(carrier, nullptr), 0);
}

}  // namespace
}  // namespace zdtest
