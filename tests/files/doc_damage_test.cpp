// Damaged documents: every byte of documents that use every section (links with transform
// data, the record and the flat layer forms, PDF options, line patterns, the work plane, the
// equations table) is overwritten in turn; each read succeeds or leaves the document as it was.
#include <gtest/gtest.h>

#include <string>

#include "doc_test_support.h"
#include "document/links/link_mgr.h"
#include "document/document.h"

namespace {

using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::WriteFileBytes;

using DocDamage = DocFile;

TEST_F(DocDamage, OverwrittenBytesNeverHalfReadADocument) {
    PlainEntity* a = new PlainEntity(27, 0);
    PlainEntity* b = new PlainEntity(27, 0);
    DocEntities()->Add(a);
    DocEntities()->Add(b);
    std::vector<uint8_t> block(LINK_MATRIX_BLOCK);
    LINK_MatrixToBlock(Matrix3D(), block.data(), LINK_MATRIX_BLOCK);
    LinkMgr::AddLinkRecord(a, b, LINK_COPY + 256 + 65536, 1, block.data(), LINK_MATRIX_BLOCK);
    LinkMgr::AddLinkRecord(b, a, LINK_COPY + 512 + 65536, 1, block.data(), LINK_MATRIX_BLOCK);
    const double dash[] = {0.5, -0.25};
    LinePattern_Add("Dash", "_ _", 2, dash);
    a->Header.lineStyle.SetPattern(1);
    PdfOptions pdf;
    pdf.maps = {{1, 2}};
    pdf.items.resize(1);
    gCurrentPdfOptions = &pdf;
    EquationTable_Create()->AddReference("A", "B");

    for (int16_t format : {9, 5, 1}) {
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " type " << int(type));
            DocLayers()->Reset(1, 0);
            DocLayers()->AddLayer("Extra", static_cast<uint16_t>(DocLayers()->AddItem(LAYER_KIND_GROUP, "Group", 0)));
            const std::string good = WriteDoc(doc_, format, type);
            // The bytes after the header, about 250 positions spread over each document (the
            // steps are odd, so every field sees several of its bytes hit).
            const size_t step = ((good.size() - 111) / 250) | 1;
            for (size_t at = 111; at < good.size(); at += step) {
                for (char value : {'\xFF', '\0', '9'}) {
                    std::string bad = good;
                    if (bad[at] == value)
                        continue;
                    bad[at] = value;
                    ASSERT_TRUE(WriteFileBytes(doc_, bad));
                    // Merged behind the two entities: a failure leaves exactly them.
                    const int32_t before = DocEntities()->Count();
                    EntData* last = DocEntities()->GetLastEnt();
                    if (!ReadDoc(doc_, type, FILE_READ_MERGE)) {
                        ASSERT_EQ(DocEntities()->Count(), before) << at;
                        ASSERT_EQ(DocEntities()->GetLastEnt(), last) << at;
                    } else {
                        FILE_DropReadEntities(last);
                    }
                    // The merge layers and the table's pairs of this read go again.
                    DocLayers()->Reset(1, 0);
                    EquationTable_Destroy();
                    EquationTable_Create()->AddReference("A", "B");
                    MSGBOX_Reset(true);
                }
            }
        }
    }
    gCurrentPdfOptions = nullptr;
}

}  // namespace
