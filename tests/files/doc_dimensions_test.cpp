// Dimensions in native documents: a linear, a radius and a tolerance-frame dimension with their
// texts saved, reopened and saved again with the same bytes in both forms; the tolerance frame
// left out for the oldest targets; a damaged dimension record kept as stored; the shipped
// fixture reads and writes back unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dimensions/dimen_class.h"
#include "dimensions/gdt_frame.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "entities/generic_class.h"
#include "entities/text_class.h"
#include "files/doc_reader.h"

namespace {

using zdtest::DocFile;

// Where two byte texts first differ (npos when equal), for short failure messages.
size_t FirstDifference(const std::string& a, const std::string& b) {
    if (a == b)
        return std::string::npos;
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string ctx;
    char hex[8];
    for (const std::string* t : {&a, &b}) {
        ctx += " size " + std::to_string(t->size()) + ":";
        for (size_t k = i >= 24 ? i - 24 : 0; k < i + 24 && k < t->size(); ++k) {
            std::snprintf(hex, sizeof hex, " %02X", static_cast<uint8_t>((*t)[k]));
            ctx += hex;
        }
    }
    ADD_FAILURE() << "differ at " << i << ctx;
    return i;
}

std::vector<EntData*> Entities() {
    std::vector<EntData*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        out.push_back(n->GetEnt());
    return out;
}

class DocDimensions : public DocFile {
protected:
    void MakeThreeKinds() {
        const struct { uint8_t kind; const char* text; Pt3D at; } rows[] = {
            {kDimLinear, "25.40", Pt3D(-300, 100, 0)},
            {kDimRadius, "R5", Pt3D(0, -100, 0)},
            {kDimGdt, "0.05", Pt3D(200, 150, 0)}};
        for (const auto& r : rows) {
            auto* d = new DimenClass();
            d->Header.subtype = r.kind;
            // Large enough to be seen in a view of an inch to the pixel.
            d->SetFontHeight(40, true);
            TextClass* t = d->SetTextPart(0, r.text);
            t->SetPts(0, r.at);
            const Pt3D pts[2] = {r.at, Pt3D(r.at.x + 120, r.at.y, 0)};
            d->AssignPts(pts, 2);
            d->WitnessPts[1] = Pt3D(r.at.x, r.at.y - 60, 0);
            if (r.kind == kDimGdt) {
                auto frame = std::make_unique<GDTFrame>();
                frame->Rows[0].Characteristic = 8;
                std::strcpy(frame->Rows[0].Datums[0].Letters1, "A");
                frame->Rows[0].Datums[0].Kind = 1;
                d->SetGdtFrame(std::move(frame));
            }
            DocEntities()->Add(d);
        }
    }
};

TEST_F(DocDimensions, ThreeKindsSaveAndReopenWithTheSameBytes) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        ClearDoc();
        MakeThreeKinds();
        const std::string first = WriteDoc(doc_, 9, type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        const std::vector<EntData*> read = Entities();
        ASSERT_EQ(read.size(), 3u);
        const uint8_t kinds[3] = {kDimLinear, kDimRadius, kDimGdt};
        for (size_t i = 0; i < 3; ++i) {
            auto* d = dynamic_cast<DimenClass*>(read[i]);
            ASSERT_NE(d, nullptr) << i;
            EXPECT_EQ(d->Kind(), kinds[i]);
            ASSERT_NE(d->GetPart(0), nullptr);
            EXPECT_EQ(d->GetGdtFrame() != nullptr, kinds[i] == kDimGdt);
        }
        EXPECT_STREQ(static_cast<DimenClass*>(read[1])->GetPart(0)->text, "R5");
        EXPECT_STREQ(static_cast<DimenClass*>(read[2])->GetGdtFrame()->Rows[0].Datums[0].Letters1, "A");
        EXPECT_EQ(FirstDifference(WriteDoc(dir_.file("again.zd"), 9, type), first), std::string::npos);
    }
}

TEST_F(DocDimensions, OldTargetsLeaveTheToleranceFrameOut) {
    for (int16_t target : {2, 3, 4}) {
        SCOPED_TRACE(target);
        ClearDoc();
        MakeThreeKinds();
        WriteDoc(doc_, target);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_));
        size_t dimensions = 0;
        bool frame = false;
        for (EntData* e : Entities())
            if (auto* d = dynamic_cast<DimenClass*>(e)) {
                ++dimensions;
                frame = frame || d->Kind() == kDimGdt;
            }
        EXPECT_EQ(dimensions, target < 4 ? 2u : 3u);
        EXPECT_EQ(frame, target >= 4);
    }
}

TEST_F(DocDimensions, ADamagedDimensionRecordIsKeptAsStored) {
    ClearDoc();
    MakeThreeKinds();
    std::string bytes = WriteDoc(doc_, 9);
    // The second dimension's record format (after its block length) becomes 12.
    const std::string marker = "R5";
    size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    // Back to the dimension's own block: the format short 00 0B nearest before the text.
    size_t format = bytes.rfind(std::string("\x00\x0B", 2), at);
    while (format != std::string::npos && format > 0) {
        // The block starts 4 bytes earlier with its length, which reaches past the text.
        const auto b = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
        const size_t length = (size_t(b(format - 4)) << 24) | (size_t(b(format - 3)) << 16) |
                              (size_t(b(format - 2)) << 8) | b(format - 1);
        if (length > 600 && format - 4 + length > at)
            break;
        format = bytes.rfind(std::string("\x00\x0B", 2), format - 1);
    }
    ASSERT_NE(format, std::string::npos);
    bytes[format + 1] = 12;
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    const std::vector<EntData*> read = Entities();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_NE(dynamic_cast<DimenClass*>(read[0]), nullptr);
    EXPECT_NE(dynamic_cast<GenericClass*>(read[1]), nullptr);
    EXPECT_NE(dynamic_cast<DimenClass*>(read[2]), nullptr);
    EXPECT_NE(FILE_ReadDamage().find("kept as stored"), std::string::npos);
    // Written back and read again, the record is still kept as stored.
    const std::string again = dir_.file("again.zd");
    WriteDoc(again, 9);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(again));
    ASSERT_EQ(Entities().size(), 3u);
    EXPECT_NE(dynamic_cast<GenericClass*>(Entities()[1]), nullptr);
}

} // namespace

namespace {

TEST_F(DocDimensions, TheFixtureDocumentReadsAndWritesBackUnchanged) {
    // The three dimensions above, written by this program's writer (binary, format 9).
    const std::string fixture = zdtest::FixturePath("document/dimensions_three_kinds.zd");
    if (const char* out = std::getenv("ZD_WRITE_DIMENSION_FIXTURE")) {
        ClearDoc();
        MakeThreeKinds();
        WriteDoc(out, 9);
    }
    const std::string stored = zdtest::ReadFileBytes(fixture);
    ASSERT_FALSE(stored.empty());
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    const std::vector<EntData*> read = Entities();
    ASSERT_EQ(read.size(), 3u);
    for (EntData* e : read)
        EXPECT_NE(dynamic_cast<DimenClass*>(e), nullptr);
    EXPECT_EQ(FirstDifference(WriteDoc(dir_.file("again.zd"), 9), stored), std::string::npos);
}

} // namespace
