// Pictures in whole documents: saved and opened again in both forms and in the old format that
// carries only colour planes, and a damaged picture record that makes no picture while the rest
// is read.
#include <gtest/gtest.h>

#include <string>

#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/ent_list.h"
#include "drafting/pict_class.h"

namespace {

using zdtest::DocFile;

PictRaster Pattern(int32_t w, int32_t h) {
    PictRaster r;
    r.width = w;
    r.height = h;
    r.rgba.resize(r.Bytes());
    for (size_t i = 0; i < r.rgba.size(); ++i)
        r.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 13 + 1);
    return r;
}

class PictureDocument : public DocFile {
protected:
    PictClass* AddPicture() {
        auto* p = new PictClass(Pattern(7, 5), uint8_t{1});
        const Pt3D corners[4] = {Pt3D(1, 1, 0), Pt3D(8, 6, 0), Pt3D(1, 6, 0), Pt3D(8, 1, 0)};
        p->AssignPts(corners, 4);
        DocEntities()->Add(p);
        return p;
    }
    static std::vector<PictClass*> Pictures() {
        std::vector<PictClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* p = dynamic_cast<PictClass*>(n->GetEnt()))
                out.push_back(p);
        return out;
    }
};

TEST_F(PictureDocument, APictureComesBackWithItsPixelsAndCorners) {
    const struct {
        uint8_t type;
        int16_t format;
        int corners;
    } cases[] = {{STRM_BINARY_DOCUMENT, 9, 4}, {STRM_ASCII_DOCUMENT, 9, 4},
                 {STRM_BINARY_DOCUMENT, 8, 4}, {STRM_BINARY_DOCUMENT, 7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " format " << c.format);
        ClearDoc();
        const std::vector<uint8_t> pixels = AddPicture()->Pixels();
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
        WriteDoc(doc_, c.format, c.type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, c.type));
        const auto pictures = Pictures();
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->Pixels(), pixels);
        EXPECT_EQ(pictures[0]->Width(), 7);
        ASSERT_EQ(pictures[0]->GetNumPts(), c.corners);
        EXPECT_EQ(pictures[0]->Pts[1].x, 8);
        EXPECT_EQ(DocEntities()->Count(), 2) << "the line after it is read too";
    }
}

TEST_F(PictureDocument, ADamagedPictureIsLeftOutAndTheRestIsRead) {
    ClearDoc();
    AddPicture();
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 4, 0)));
    std::string bytes = WriteDoc(doc_, 9);
    // The pixel record's bits per pixel (32) made 24.
    const std::string head("\x00\x00\x00\x07\x00\x00\x00\x05\x00\x00\x00\x8C\x00\x00\x00\x20", 16);
    const size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 15] = 24;
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    ClearDoc();
    ReadDoc(doc_);
    // No picture is made of it; its bytes are kept as they came (to be written back) and the
    // line after it is read.
    EXPECT_TRUE(Pictures().empty());
    ASSERT_EQ(DocEntities()->Count(), 2);
    EXPECT_EQ(dynamic_cast<PictClass*>(DocEntities()->GetFirstEnt()), nullptr);
    EXPECT_TRUE(DocEntities()->GetLastEnt()->IsType(QEN_LINE));
}

}  // namespace
