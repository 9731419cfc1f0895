// The flat layer table of old native documents: its bytes, the overflow rule past 253 drawing
// layers, the entities' own layer numbers after the write (also after a failed one), and the
// read of a hand-made table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/named_color_table.h"
#include "doc_test_support.h"
#include "document/document.h"

namespace {

using zdtest::Bytes;
using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

using DocLayerTree = DocFile;

// After the preamble, the end tag and the saved-view group of an empty document (count 1, the
// main view's 75-byte entity frame of format 5 and its 712-byte block).
constexpr size_t kTableAt = 134 + 2 + 75 + 712;
constexpr size_t kNamesAt = kTableAt + 8 + 256 + 256 + 4 * 256 + 256 + 256;

// Where the flat table of a document written with an empty entity list ends.
size_t TableEnd(const std::string& bytes) {
    size_t at = kNamesAt;
    for (int i = 0; i < 256 && at + 2 <= bytes.size(); ++i) {
        const int16_t length = static_cast<int16_t>((uint8_t(bytes[at]) << 8) | uint8_t(bytes[at + 1]));
        at += 2 + static_cast<size_t>(length > 0 ? length : 0);
    }
    return at;
}

std::string Short(int v) { return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }

TEST_F(DocLayerTree, EveryWrittenItemHasAParent) {
    // A new document's three default layers sit below the root, which is not written: their
    // has-parent word is 1 in both forms (it was written as 0).
    struct Layer {
        const char* name;
        int number;
    } const layers[] = {{"Construction", 1}, {"Dimension", 2}, {"1", 3}};
    const std::string bytes = WriteDoc(doc_, 9);
    for (const Layer& l : layers) {
        SCOPED_TRACE(l.name);
        // Name (length, characters, a zero byte), number, then the four link words.
        const std::string name = Short(int(std::strlen(l.name))) + l.name + std::string(1, '\0');
        const size_t at = bytes.find(name + Bytes("0000000") + char(l.number));
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.substr(at + name.size() + 4, 4), Bytes("00000001"));
    }
    const std::string text = WriteDoc(doc_ + "a", 9, STRM_ASCII_DOCUMENT);
    for (const Layer& l : layers) {
        SCOPED_TRACE(l.name);
        const std::string item = "# LayerItem\n  4 " + std::to_string(std::strlen(l.name)) + " " + l.name +
                                 "\n" + std::to_string(l.number) + " 00000001 ";
        EXPECT_NE(text.find(item), std::string::npos);
    }
    // Both read back with their three layers (the reader never needed the word, so documents
    // written before read as they did).
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        ReplaceLayers(0);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(type == STRM_BINARY_DOCUMENT ? doc_ : doc_ + "a", type));
        for (const Layer& l : layers)
            EXPECT_GT(DocLayers()->FindLayer(l.name), 0) << l.name;
    }
    // Bytes as written before: the word 0 under the root.
    std::string old = bytes;
    for (const Layer& l : layers) {
        const std::string name = Short(int(std::strlen(l.name))) + l.name + std::string(1, '\0');
        const size_t at = old.find(name + Bytes("0000000") + char(l.number));
        old.replace(at + name.size() + 4, 4, Bytes("00000000"));
    }
    ASSERT_TRUE(WriteFileBytes(doc_, old));
    ReplaceLayers(0);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    for (const Layer& l : layers)
        EXPECT_GT(DocLayers()->FindLayer(l.name), 0) << l.name;
}

TEST_F(DocLayerTree, FlatTableBytesOfFormat5) {
    // The default layers 1 to 3 (3 current), then a group holding one layer.
    const int32_t group = DocLayers()->AddItem(LAYER_KIND_GROUP, "G", 0);
    const int32_t sub = DocLayers()->AddLayer("Sub", static_cast<uint16_t>(group));
    DocLayers()->SetLocked(static_cast<uint16_t>(group), true);
    DocLayers()->SetVisible(2, false);
    const std::string bytes = WriteDoc(doc_, 5);
    ASSERT_GT(bytes.size(), kNamesAt);
    EXPECT_EQ(bytes.substr(132, 2), Bytes("FFFF"));
    // Reserved bytes, the current layer's index (2), two reserved shorts.
    EXPECT_EQ(bytes.substr(kTableAt, 8), Bytes("00 00 0002 0000 0000"));
    const std::string shown = bytes.substr(kTableAt + 8, 256);
    const std::string freeSlot = bytes.substr(kTableAt + 8 + 256, 256);
    const std::string named = bytes.substr(kTableAt + 8 + 512, 4 * 256);
    const std::string locked = bytes.substr(kTableAt + 8 + 512 + 1024, 256);
    const std::string colour = bytes.substr(kTableAt + 8 + 512 + 1024 + 256, 256);
    // Indexes: the three default layers, then "G\Sub"; the group has none.
    EXPECT_EQ(shown.substr(0, 5), Bytes("01 00 01 01 00"));
    EXPECT_EQ(freeSlot.substr(0, 5), Bytes("00 00 00 00 01"));
    EXPECT_EQ(named.substr(0, 20), Bytes("00000001 00000001 00000001 00000001 00000000"));
    EXPECT_EQ(locked.substr(0, 5), Bytes("00 00 00 01 00"));
    EXPECT_EQ(colour.substr(0, 5), Bytes("FF FF FF FF FF"));
    // Names: the length with the terminator, then the bytes.
    size_t at = kNamesAt;
    for (int i = 0; i < 3; ++i) {
        const int length = (uint8_t(bytes[at]) << 8) | uint8_t(bytes[at + 1]);
        ASSERT_GT(length, 1);
        at += 2 + static_cast<size_t>(length);
    }
    EXPECT_EQ(bytes.substr(at, 8), Short(6) + std::string("G\\Sub\0", 6));
    EXPECT_EQ(bytes.substr(at + 8, 2), Short(0));
    (void)sub;
}

TEST_F(DocLayerTree, ThreeHundredLayersKeepTheFirst253AndEveryEntityItsNumber) {
    ReplaceLayers(0);
    std::vector<PlainEntity*> entities;
    for (int i = 0; i < 300; ++i) {
        const int32_t n = DocLayers()->AddLayer(("L" + std::to_string(i)).c_str(), 0);
        ASSERT_GT(n, 0);
        auto* e = new PlainEntity(27, 0);
        e->Header.layer = static_cast<int16_t>(n);
        DocEntities()->Add(e);
        entities.push_back(e);
    }
    DocLayers()->SetCurrentLayer(static_cast<uint16_t>(entities[0]->Header.layer));
    std::vector<int16_t> own;
    for (auto* e : entities)
        own.push_back(e->Header.layer);

    WriteDoc(doc_, 5);
    for (size_t i = 0; i < entities.size(); ++i)
        ASSERT_EQ(entities[i]->Header.layer, own[i]) << i;

    // A write that fails half-way (a full disk) gives the numbers back as well.
    if (std::filesystem::exists("/dev/full")) {
        SetFileFormatVersion(5);
        DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, "/dev/full", nullptr, 1);
        if (s) {
            EXPECT_EQ(FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT), 0);
        }
        SetFileFormatVersion(9);
        for (size_t i = 0; i < entities.size(); ++i)
            ASSERT_EQ(entities[i]->Header.layer, own[i]) << i;
    }

    DocEntities()->Clear(true);
    ReplaceLayers(0);
    ASSERT_TRUE(ReadDoc(doc_));
    ASSERT_EQ(DocEntities()->Count(), 300);
    // Indexes 0 to 252 come back as their layers; the rest shared index 253, which names no
    // layer, and go to the current layer.
    int i = 0;
    const uint16_t current = DocLayers()->GetCurrentLayer();
    EXPECT_EQ(DocLayers()->FindLayer("L0"), current);
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext(), ++i) {
        const int16_t layer = n->GetEnt()->Header.layer;
        if (i < 253)
            EXPECT_EQ(DocLayers()->FindLayer(("L" + std::to_string(i)).c_str()), layer) << i;
        else
            EXPECT_EQ(layer, current) << i;
    }
    EXPECT_LT(DocLayers()->FindLayer("L253"), 0);
}

TEST_F(DocLayerTree, HandMadeFlatTableIsRead) {
    const std::string empty = WriteDoc(doc_, 5);
    ASSERT_GT(empty.size(), kNamesAt + 512);
    std::string shown(256, '\0'), freeSlot(256, '\1'), named, locked(256, '\0'), colour(256, '\xFF');
    std::string names;
    const char* layerNames[3] = {"Walls", "Hidden", "Sys"};
    const int at[3] = {0, 1, 255};
    for (int i = 0; i < 256; ++i) {
        int k = -1;
        for (int j = 0; j < 3; ++j)
            if (at[j] == i)
                k = j;
        named += k >= 0 ? Bytes("0000ABCD") : Bytes("00000000");
        if (k < 0) {
            names += Short(i == 7 ? -3 : 0);  // a negative length is no name
            continue;
        }
        const std::string text = layerNames[k];
        names += Short(static_cast<int>(text.size()) + 1) + text + std::string(1, '\0');
        freeSlot[static_cast<size_t>(i)] = 0;
    }
    shown[0] = 1;
    locked[1] = 1;
    colour[0] = 2;
    const std::string table = Bytes("00 00 0000 0000 0000") + shown + freeSlot + named + locked + colour + names;
    // The empty document's table is replaced; the later sections follow it as they were.
    std::string doc = empty.substr(0, kTableAt) + table + empty.substr(TableEnd(empty));
    ASSERT_TRUE(WriteFileBytes(doc_, doc));
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    const int32_t walls = DocLayers()->FindLayer("Walls");
    const int32_t hidden = DocLayers()->FindLayer("Hidden");
    const int32_t sys = DocLayers()->FindSystemLayer("Sys");
    ASSERT_GT(walls, 0);
    ASSERT_GT(hidden, 0);
    ASSERT_GT(sys, 0);
    EXPECT_TRUE(DocLayers()->IsVisible(static_cast<uint16_t>(walls)));
    EXPECT_FALSE(DocLayers()->TestItemFlag(static_cast<uint16_t>(hidden), LAYER_SHOWN));
    EXPECT_TRUE(DocLayers()->IsLocked(static_cast<uint16_t>(hidden)));
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), walls);
    if (gNamedColorTable) {
        RGB8 rgb;
        ASSERT_TRUE(DocLayers()->GetLayerRGB(static_cast<uint16_t>(walls), &rgb));
        EXPECT_EQ(rgb.red, gNamedColorTable->GetColor(2).red);
        EXPECT_TRUE(DocLayers()->UsesLayerPen(static_cast<uint16_t>(walls)));
    }
    EXPECT_FALSE(DocLayers()->UsesLayerPen(static_cast<uint16_t>(hidden)));

    // Reading it again finds the layers by name instead of making new ones.
    const size_t before = static_cast<size_t>(DocLayers()->FindLayer("Walls"));
    ASSERT_TRUE(ReadDoc(doc_));
    EXPECT_EQ(static_cast<size_t>(DocLayers()->FindLayer("Walls")), before);

    // Every cut of the table fails the read cleanly.
    for (size_t cut = kTableAt + 1; cut < doc.size(); cut += 97) {
        ASSERT_TRUE(WriteFileBytes(doc_, doc.substr(0, cut)));
        ClearDoc();
        EXPECT_FALSE(ReadDoc(doc_)) << cut;
    }
}

}  // namespace
