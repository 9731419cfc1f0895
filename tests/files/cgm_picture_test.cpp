// The CGM picture writer: the header and picture bytes, the element forms and fillers, the
// colour table's limits, the attribute rule, the bounds checks and the refusals that leave the
// buffer as it was; the finished file walks cleanly in the test reader.
#include "files/cgm_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/cgm_reader.h"
#include "common/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Compares what the picture writer puts into its buffer with bytes written out by hand. An element
// begins with a 16-bit word holding the class in four bits, the id in seven and the parameter
// length in five; a length of 31 means that the real one follows in two more bytes. Creating a
// picture already writes everything up to the opened picture body, drawing calls append to that,
// and the closing elements are checked in the written file. The tests hold pictures in a unique
// pointer whose deleter passes them to CgmPicture_Destroy.
struct PictureDeleter {
    void operator()(CgmPicture* p) const { CgmPicture_Destroy(p); }
};
using Picture = std::unique_ptr<CgmPicture, PictureDeleter>;

// The description is set before creation because CgmPicture_Create takes it into the header.
// Setting it here also keeps a text left by another test out of the bytes.
Picture Make(int32_t w = 400, int32_t h = 300) {
    CgmPicture_SetDescription("test");
    return Picture(CgmPicture_Create(w, h));
}

// The bytes an operation appended.
template <typename F>
Bytes Appended(CgmPicture* p, F op) {
    // An offset is kept instead of an iterator, since appending may move the buffer's storage. If
    // the operation writes nothing the result is empty, which the refusal checks rely on.
    const size_t before = p->buffer.size();
    op();
    return Bytes(p->buffer.begin() + static_cast<long>(before), p->buffer.end());
}

Bytes Of(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v)
        b.push_back(static_cast<uint8_t>(x));
    return b;
}

// Neither a count byte nor the closing zero is included, so callers put the count in front
// themselves.
Bytes Str(const char* s) { return Bytes(s, s + std::strlen(s)); }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Point i is (i, 2i) with 77 as its third value, which must not reach the output: point 1 is
// written as 0 1 0 2, four bytes.
std::vector<CgmPoint> Points(int n) {
    std::vector<CgmPoint> p;
    for (int i = 0; i < n; ++i)
        p.push_back(CgmPoint{i, 2 * i, 77});
    return p;
}

} // namespace

TEST(CgmPicture, TheHeaderAndThePictureOpeningAreTheFixedBytes) {
    Picture p = Make(400, 300);
    ASSERT_TRUE(p);
    const Bytes& b = p->buffer;
    // 0x0034 is class 0, id 1, length 20: the count byte 0x13 = 19 and 19 characters. The two zero
    // bytes after it are an empty element of class 0, id 0, a filler that brings 22 bytes to 24.
    const Bytes begin = Cat({Of({0x00, 0x34, 0x13}), Str("cgmw: Korvane, Inc."), Of({0, 0}),
                             Of({0x10, 0x22, 0x00, 0x01})});
    // Guards the iterator arithmetic below, which would be undefined on a shorter buffer.
    ASSERT_GE(b.size(), begin.size());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<long>(begin.size())), begin);
    // The picture opening ends the buffer.
    const Bytes opening = Cat({Of({0x00, 0x6A, 0x09}), Str("picture 1"),
                               Of({0x20, 0x42, 0x00, 0x00, 0x20, 0xC8, 0, 0, 0, 0, 0x01, 0x90,
                                   0x01, 0x2C, 0x00, 0x80})});
    // The eight parameter bytes after 0x20C8 are the corners (0, 0) and (400, 300), as 0x0190 =
    // 400 and 0x012C = 300. 0x0080 then opens the body and has no parameters.
    EXPECT_EQ(Bytes(b.end() - static_cast<long>(opening.size()), b.end()), opening);

    std::vector<cgmtest::Element> elements;
    std::string why;
    zdtest::TempDir dir;
    const std::string path = dir.file("p.cgm");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    EXPECT_EQ(CgmPicture_WriteFile(p.get(), f), 1);
    // Closed before the file is read back, since bytes still held by the stream would be missing
    // from it.
    std::fclose(f);
    const std::string file = zdtest::ReadFileBytes(path);
    ASSERT_GE(file.size(), 4u);
    // The length 4 is given because the literal starts with a zero byte and would otherwise make
    // an empty string. 0x00A0 ends the picture and 0x0040 the metafile.
    EXPECT_EQ(file.substr(file.size() - 4), std::string("\x00\xA0\x00\x40", 4));
    ASSERT_TRUE(cgmtest::Read(file, &elements, &why)) << why;
    // Class and id in file order. The filler after the first element has no pair here, so the
    // reader has to pass over it.
    const std::vector<std::pair<int, int>> order = {{0, 1}, {1, 1}, {1, 2},  {1, 7}, {1, 8},
                                                    {1, 9}, {1, 11}, {1, 13}, {0, 3}, {2, 2},
                                                    {2, 6}, {0, 4}, {0, 5},  {0, 2}};
    ASSERT_EQ(elements.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(elements[i].Is(order[i].first, order[i].second)) << i;
    // The font list: twelve strings, 174 parameter bytes.
    EXPECT_EQ(elements[7].params.size(), 174u);
    EXPECT_EQ(elements[7].params[0], 11);  // "TIMES_ROMAN"
    // The element list: 1, then -1 and 1.
    EXPECT_EQ(elements[6].Int16(0), 1);
    EXPECT_EQ(elements[6].Int16(2), -1);
    EXPECT_EQ(elements[6].Int16(4), 1);
}

TEST(CgmPicture, ADescriptionIsCutTo250Characters) {
    CgmPicture_SetDescription(std::string(300, 'd'));
    Picture p(CgmPicture_Create(10, 10));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->description.size(), 250u);
    // Long form: 10 3F (class 1, id 2, 31), then the length 251 and the string.
    const Bytes& b = p->buffer;
    // The element starts at byte 28, after 24 bytes for the first element with its filler and 4
    // for the version. Its length 0xFB = 251 is the count byte 0xFA = 250 plus the 250 characters.
    EXPECT_EQ(Bytes(b.begin() + 28, b.begin() + 33), Of({0x10, 0x5F, 0x00, 0xFB, 0xFA}));
}

TEST(CgmPicture, PicturesOutsideTheSixteenBitRangeAreRefused) {
    // Zero, negative sizes and 32768, one more than a signed 16-bit number holds, give null; 32767
    // below is still taken.
    for (auto size : {std::pair{0, 10}, std::pair{10, 0}, std::pair{32768, 10}, std::pair{-5, 5}})
        EXPECT_EQ(CgmPicture_Create(size.first, size.second), nullptr);
    Picture p(CgmPicture_Create(32767, 1));
    EXPECT_TRUE(p);
}

TEST(CgmPicture, ElementFormsAndFillers) {
    Picture p = Make();
    ASSERT_TRUE(p);
    // Indices are handed out in order from 0, so the first case below gets index 3, the 3 in its
    // expected bytes. The cases share this picture and depend on these three entries.
    ASSERT_EQ(cdImageColorAllocate(p.get(), 1, 2, 3), 0);
    ASSERT_EQ(cdImageColorAllocate(p.get(), 4, 5, 6), 1);
    ASSERT_EQ(cdImageColorAllocate(p.get(), 7, 8, 9), 2);
    // Seven points take 28 bytes, which the five-bit length can hold, so the element has 2 + 28 =
    // 30 bytes. Eight take 32, more than the 30 the short form allows, and give 4 + 32 = 36.
    const std::vector<CgmPoint> seven = Points(7), eight = Points(8);
    struct Case {
        const char* what;
        std::function<void()> op;
        Bytes head;  // the first bytes
        // Counts padding and filler too. The empty text has 4 bytes of header, 9 of parameters, 1
        // to make them even and 2 of filler, 16 in all; "ab" needs 4 + 11 + 1 and reaches 16
        // without filler.
        size_t total;
    } cases[] = {
        {"colour table entry", [&] { cdImageColorAllocate(p.get(), 10, 20, 30); },
         Of({0x54, 0x44, 3, 10, 20, 30, 0, 0}), 8},
        {"line colour 2", [&] { cdSetLineColor(p.get(), 2); }, Of({0x50, 0x81, 0x02, 0x00}), 4},
        {"polyline of 7: short form", [&] { cdPolyLine(p.get(), seven.data(), 7); },
         Of({0x40, 0x3C, 0, 0, 0, 0, 0, 1, 0, 2}), 30},
        {"polyline of 8: long form", [&] { cdPolyLine(p.get(), eight.data(), 8); },
         Of({0x40, 0x3F, 0x00, 0x20, 0, 0, 0, 0}), 36},
        {"polygon of 8", [&] { cdPolygon(p.get(), eight.data(), 8); },
         Of({0x40, 0xFF, 0x00, 0x20}), 36},
        {"empty text", [&] { cdText(p.get(), 5, 6, ""); },
         Of({0x40, 0x9F, 0x00, 0x09, 0, 5, 0, 6, 0, 1, 0xFF, 0, 0, 0, 0, 0}), 16},
        {"text", [&] { cdText(p.get(), 5, 6, "ab"); },
         Of({0x40, 0x9F, 0x00, 0x0B, 0, 5, 0, 6, 0, 1, 0xFF, 0, 2, 'a', 'b', 0}), 16},
        {"circle", [&] { cdCircle(p.get(), 10, 20, 5); },
         Of({0x41, 0x86, 0, 10, 0, 20, 0, 5}), 8},
        {"arc", [&] { cdArc3Pt(p.get(), 1, 2, 3, 4, 5, 6); }, Of({0x41, 0xAC, 0, 1}), 14},
        {"ellipse", [&] { cdEllipse(p.get(), 1, 2, 3, 4, 5, 6); }, Of({0x42, 0x2C, 0, 1}), 14},
        {"edge attributes", [&] { cdSetShapeEdgeAttrib(p.get(), 2, 3, 2, 1); },
         Of({0x53, 0x62, 0, 2, 0x53, 0x84, 0, 3, 0, 0, 0x53, 0xA1, 2, 0, 0x53, 0xC2, 0, 1}), 18},
        {"interior style", [&] { CgmPicture_SetInteriorStyle(p.get(), 1); },
         Of({0x52, 0xC2, 0, 1}), 4},
        {"text font", [&] { cdSetTextFont(p.get(), 9); }, Of({0x51, 0x42, 0, 9}), 4},
        {"character height", [&] { cdSetTextHeight(p.get(), 12); }, Of({0x51, 0xE2, 0, 12}), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes b = Appended(p.get(), c.op);
        // Checked first so that the head can be cut from the result, and to catch stray bytes
        // behind the head.
        ASSERT_EQ(b.size(), c.total);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<long>(c.head.size())), c.head);
    }
}

TEST(CgmPicture, AttributesAreWrittenOnlyWhenTheyChangeAndOutOfRangeValuesAreRefused) {
    Picture p = Make();
    ASSERT_TRUE(p);
    ASSERT_EQ(cdImageColorAllocate(p.get(), 1, 1, 1), 0);
    ASSERT_EQ(cdImageColorAllocate(p.get(), 2, 2, 2), 1);
    ASSERT_EQ(cdImageColorAllocate(p.get(), 3, 3, 3), 2);
    EXPECT_EQ(Appended(p.get(), [&] { EXPECT_EQ(cdSetLineColor(p.get(), 2), 1); }).size(), 4u);
    EXPECT_TRUE(Appended(p.get(), [&] { EXPECT_EQ(cdSetLineColor(p.get(), 2), 1); }).empty());
    // -1 counts as success but changes nothing: the current colour is still 2 at the end of the
    // test.
    EXPECT_TRUE(Appended(p.get(), [&] { EXPECT_EQ(cdSetLineColor(p.get(), -1), 1); }).empty());
    // Refusals write nothing and keep the current value.
    const struct {
        const char* what;
        // Returns 0 for a refusal. Temporaries such as Points(8191) live until the end of the full
        // expression, so the pointer stays valid during the call.
        std::function<int16_t()> op;
    } refused[] = {
        {"colour not allocated", [&] { return cdSetLineColor(p.get(), 3); }},
        {"fill colour below 0", [&] { return cdSetFillColor(p.get(), -2); }},
        {"interior style 2", [&] { return CgmPicture_SetInteriorStyle(p.get(), 2); }},
        {"edge type 6", [&] { return cdSetShapeEdgeAttrib(p.get(), 6, 4, 2, 1); }},
        {"edge colour 9 after a good type", [&] { return cdSetShapeEdgeAttrib(p.get(), 3, 4, 9, 1); }},
        {"font 13", [&] { return cdSetTextFont(p.get(), 13); }},
        {"font 0", [&] { return cdSetTextFont(p.get(), 0); }},
        {"line at x = width", [&] { return cdLine(p.get(), 0, 0, 400, 10); }},
        {"line below 0", [&] { return cdLine(p.get(), 0, -1, 10, 10); }},
        {"circle centre at y = height", [&] { return cdCircle(p.get(), 5, 300, 2); }},
        {"text outside", [&] { return cdText(p.get(), 400, 0, "x"); }},
        {"arc end outside", [&] { return cdArc3Pt(p.get(), 1, 1, 2, 2, 3, 301); }},
        {"polyline of one point", [&] { return cdPolyLine(p.get(), Points(1).data(), 1); }},
        {"polygon of two", [&] { return cdPolygon(p.get(), Points(2).data(), 2); }},
        {"polyline of 8191", [&] { return cdPolyLine(p.get(), Points(8191).data(), 8191); }},
        {"text too long", [&] { return cdText(p.get(), 1, 1, std::string(32701, 'x').c_str()); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        // The call runs inside Appended, so one run checks both the return value and that the
        // buffer did not grow.
        const Bytes b = Appended(p.get(), [&] { EXPECT_EQ(r.op(), 0); });
        EXPECT_TRUE(b.empty());
    }
    EXPECT_EQ(p->lineColour, 2);
    // Type 3 was valid but came with colour 9, which is not allocated. That the type is still 1
    // shows that the colour is checked before the type is stored.
    EXPECT_EQ(p->edgeType, 1);
    EXPECT_EQ(p->textFont, 1);
    // The last point inside is taken; polylines are not checked against the picture.
    EXPECT_EQ(cdLine(p.get(), 0, 0, 399, 299), 1);
    // The points run up to (8189, 16378), far beyond 400 x 300. 8190 points, 32760 parameter
    // bytes, are the most taken, as 8191 are refused above.
    EXPECT_EQ(cdPolyLine(p.get(), Points(8190).data(), 8190), 1);
}

TEST(CgmPicture, TheColourTableHolds256Entries) {
    Picture p = Make();
    ASSERT_TRUE(p);
    // The reds differ, so entry i is (i, 0, 0) and the returned index can be compared with i.
    // Indices 0 to 254 are filled, which leaves one free.
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(cdImageColorAllocate(p.get(), i, 0, 0), i);
    EXPECT_EQ(cdImageColorAllocate(p.get(), 1, 2, 3), 255);
    // A full table gives -1 and writes no element, and the refused colour is not found afterwards
    // either.
    EXPECT_TRUE(Appended(p.get(), [&] { EXPECT_EQ(cdImageColorAllocate(p.get(), 9, 9, 9), -1); })
                    .empty());
    EXPECT_EQ(CgmPicture_FindColor(p.get(), 1, 2, 3), 255);
    EXPECT_EQ(CgmPicture_FindColor(p.get(), 9, 9, 9), -1);
    EXPECT_EQ(CgmPicture_FindColor(p.get(), 7, 0, 0), 7);
}
