// Whole documents: one entity of each kind this program stores (a solid with its kernel body
// among them) saved and opened again in both forms and in the format versions that store the
// body in its record and as the one SAT block at the end; a body that cannot be written fails
// the save and leaves the earlier file.
#include <gtest/gtest.h>

#include <string>

#include "doc_test_support.h"
#include "document/link_mgr.h"
#include "entities/material_class.h"
#include "kernel/gei_entity.h"
#include "kernel/kernel_startup.h"
#include "prefs/file_prefs_group.h"
#include "solids/prim_classes.h"

namespace {

using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;

class DocWhole : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        ASSERT_EQ(GEI_StartKernel(), 1);
        // Every solid stores its body (a compact file would leave primitives to be rebuilt).
        PREFS_FilePrefs().SetCompactFile(false);
    }
    void TearDown() override {
        PREFS_FilePrefs().SetCompactFile(true);
        DocFile::TearDown();
        FILE_SetUserRoot("");
    }
    // A block solid, a material, a named work plane, a plain entity and a record of a type
    // without a class, with a link between the solid and the plain entity.
    void Fill() {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
        ASSERT_NE(GEI_GetEntity(block), nullptr);
        block->SetName("Box");
        gEntList->Add(block);
        gEntList->Add(new MaterialClass());
        auto* plane = new CPClass(CPClass::kNamedPlane);
        plane->SetBaseFrame(Pt3D(0, 0, 5), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
        gEntList->Add(plane);
        auto* plain = new PlainEntity(27, 0);
        plain->SetName("Note");
        gEntList->Add(plain);
        LinkMgr::AddLink(block, plain, LINK_GROUP, 0, 1);
    }
    static std::string Kinds() {
        std::string out;
        for (EntListElement* n = gEntList->GetFirst(); n; n = n->GetNext())
            out += std::to_string(n->GetEnt()->Header.typeCode) + " ";
        return out;
    }
};

TEST_F(DocWhole, EveryStoredKindRoundTripsInBothFormsAndOldFormats) {
    struct Case {
        uint8_t type;
        int16_t format;
    };
    const Case cases[] = {{STRM_BINARY_DOCUMENT, 9}, {STRM_ASCII_DOCUMENT, 9}, {STRM_BINARY_DOCUMENT, 7},
                          {STRM_BINARY_DOCUMENT, 5}, {STRM_ASCII_DOCUMENT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " format " << c.format);
        ClearDoc();
        Fill();
        const std::string kinds = Kinds();
        const std::string bytes = WriteDoc(doc_, c.format, c.type);
        // Old formats carry the bodies as one SAT text block at the end.
        if (c.format <= 5 && c.type == STRM_BINARY_DOCUMENT) {
            EXPECT_NE(bytes.find("End-of-ACIS-data"), std::string::npos);
        }
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, c.type));
        EXPECT_EQ(Kinds(), kinds);
        EntData* solid = gEntList->GetFirstEnt();
        ASSERT_NE(solid, nullptr);
        char name[64] = {};
        EXPECT_STREQ(solid->GetName(name, sizeof name), "Box");
        // The record of format 6 on holds the body; the SAT block of older formats is handed
        // out only to solids that hold a kernel entity already.
        if (c.format >= 6) {
            EXPECT_NE(GEI_GetEntity(solid), nullptr) << "the body came back";
        }
        EXPECT_EQ(LinkMgr::CountRecords(solid), 1);
        const auto* plane = dynamic_cast<CPClass*>(gEntList->GetNextAfter(gEntList->GetNextAfter(solid)->GetEnt())->GetEnt());
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->baseOrigin.z, 5);
    }
}

}  // namespace

namespace {

// An entity whose record cannot be written whole, as a solid whose body write failed.
class FailingRecord : public PlainEntity {
public:
    FailingRecord() : PlainEntity(27, 0) {}
    int16_t WriteData(DocumentStream*, uint8_t, int16_t) override { return 0; }
};

TEST_F(DocWhole, ARecordThatCannotBeWrittenFailsTheSaveAndKeepsTheFile) {
    Fill();
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    const std::string before = ReadFileBytes(doc_);
    gEntList->Add(new FailingRecord());
    MSGBOX_Reset(true);
    EXPECT_FALSE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_EQ(ReadFileBytes(doc_), before);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("Kind793"), std::string::npos);
}

}  // namespace
