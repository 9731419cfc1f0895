// Render properties in native documents: an entity's material and flags, and the model render
// properties, read back as their own classes and still tied to their entities.
#include <gtest/gtest.h>

#include "doc_test_support.h"
#include "document/links/link_mgr.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"

namespace {

using zdtest::DocFile;
using zdtest::PlainEntity;

constexpr int32_t kPlain = 27;  // entities of the base class: read back as they were written

TEST_F(DocFile, EntityMaterialsAndModelPropertiesSurviveSaveAndOpen) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        for (int16_t format : {7, 8, 9}) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " format " << format);
            ClearDoc();
            auto* plain = new PlainEntity(kPlain, 0);
            DocEntities()->Add(plain);
            qenRenderProps* props = nullptr;
            ASSERT_EQ(RENU_SetEntityMaterial(plain, new qenRenderMaterial(), &props), 1);
            props->SetTag(41);
            props->shadowReceive = 0;
            ASSERT_NE(RENU_GetModelRenderProps(1), nullptr);
            WriteDoc(doc_, format, type);
            ClearDoc();
            ASSERT_TRUE(ReadDoc(doc_, type));
            EntData* read = nullptr;
            int models = 0;
            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
                if (n->GetEnt()->IsType(kPlain))
                    read = n->GetEnt();
                if (n->GetEnt()->IsType(QEN_MODELRENDERPROPS))
                    ++models;
            }
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(models, 1);
            EXPECT_NE(dynamic_cast<qenModelRenderProps*>(RENU_GetModelRenderProps(0)), nullptr);
            qenRenderProps* back = RENU_FindRenderProps(read);
            ASSERT_NE(back, nullptr) << "the link to the properties was lost";
            EXPECT_EQ(back->GetTag(), 41);
            EXPECT_EQ(back->Header.shown, 0);
            ASSERT_NE(back->GetMaterial(), nullptr);
            // Format 2 (version 7) keeps the flags too.
            EXPECT_EQ(back->shadowReceive, 0);
            EXPECT_EQ(back->shadowCast, 1);
        }
    }
}

}  // namespace
