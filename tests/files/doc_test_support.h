// Shared fixture of the native document suites: a document with a fixed header date and user
// name, written and read back through the document writer and reader.
#pragma once

#include <ctime>
#include <string>

#include "base/app_folders.h"
#include "base/product_table.h"
#include "common/scripted_alerts.h"
#include "constraints/equation_record.h"
#include "constraints/equation_table.h"
#include "document/stream/byte_scrambler.h"
#include "document/stream/doc_container.h"
#include "document/document.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "drafting/line_pattern_table.h"
#include "drafting/page_setup_record.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "files/doc_sections.h"
#include "files/doc_writer.h"
#include "files/link_storage.h"
#include "views/saved_view_record.h"
#include "views/view_record.h"
#include "workplane/cp_class.h"

namespace zdtest {

// 16 January 2008, 09:37:39 local time.
inline std::time_t FixedTime() {
    std::tm t{};
    t.tm_year = 108;
    t.tm_mon = 0;
    t.tm_mday = 16;
    t.tm_hour = 9;
    t.tm_min = 37;
    t.tm_sec = 39;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// A test entity whose class data is a block of its own, as every class writes it.
class BlockEntity : public PlainEntity {
public:
    using PlainEntity::PlainEntity;
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) override {
        const int64_t start = STRM_BeginBlock(s, type);
        STRM_WriteShort(s, type, 1);
        STRM_WriteDouble(s, type, 1.5);
        STRM_WriteString(s, type, "class data");
        STRM_EndBlock(s, type, start);
        return ENT_RECORD_DONE;
    }
};

// The document of EntityTest with a fixed header date and user name; the fixture's resets
// take every layer back (ResetProgramState).
class DocFile : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        STRM_SetHeaderTime(FixedTime());
        STRM_SetHeaderName("Tester");
    }
    // Writes the current document with the format version; answers the bytes.
    std::string WriteDoc(const std::string& path, int16_t format, uint8_t type = STRM_BINARY_DOCUMENT) {
        SetFileFormatVersion(format);
        STRM_SetHeaderVersion(FILE_VersionNumberForFormat(format));
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 1);
        EXPECT_NE(s, nullptr);
        if (!s)
            return {};
        const int16_t ok = FILE_WriteDocument(nullptr, 0, s, type);
        EXPECT_EQ(ok, 1);
        SetFileFormatVersion(9);
        return ReadFileBytes(path);
    }
    // Reads keep the document's history, as in a product edition with feature history (bit 2
    // of the current product, which is added to the table first when it is still empty); the
    // fixture's resets empty the table again.
    static void KeepHistoryOnRead(bool keep) {
        if (ProductTable::IsEmpty())
            ProductTable::Add(gThisProduct);
        ProductTable::SetFeatureBit2(keep);
    }
    bool ReadDoc(const std::string& path, uint8_t type = STRM_BINARY_DOCUMENT,
                 int16_t mode = FILE_READ_OPEN, DocumentSettings* settings = nullptr) {
        double version = 8.24;
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), &version, 1);
        if (!s)
            return false;
        return FILE_ReadDocument(s, type, settings, version, mode, 1);
    }
    // A fresh layer tree (with or without the default layers); the old one stays in place
    // while the new one is built, since building it notifies the document.
    static void ReplaceLayers(int16_t createDefaults) {
        auto* fresh = new LayerClass(createDefaults, 0);
        delete DocLayers();
        gDocument->layers = fresh;
    }
    // Empties the document; its layer tree becomes a fresh one with the default layers.
    void ClearDoc() {
        DocEntities()->Clear(true);
        ReplaceLayers(1);
    }
    // A record of the type: a line's record is its frame alone; other types get a class
    // block of their own (use a type without a class here to have the record kept as it is).
    PlainEntity* AddLine(int32_t type = QEN_LINE, uint8_t subtype = 1) {
        auto* e = type == QEN_LINE ? new PlainEntity(type, subtype) : new BlockEntity(type, subtype);
        Pt3D pts[2] = {Pt3D(1.5, 2, 3), Pt3D(-4, 5.25, 6)};
        e->AssignPts(pts, 2);
        DocEntities()->Add(e);
        return e;
    }

    std::string doc_ = dir_.file("doc.zd");
};


}  // namespace zdtest
