// Shared fixture of the entity suites: the single instances of every layer are reset before
// and after each test, the document's own state (layer tree, entity list, selection, undo,
// texts, preferences) is made on request, and entities are written to and read from a
// temporary document stream.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/istring.h"
#include "common/layer_state.h"
#include "common/recording_draw.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "display/render_options.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "prefs/prefs_store.h"

namespace zdtest {

// An entity of the base class with a given type and subtype (the base behaviour of every
// operation).
class PlainEntity : public EntData {
public:
    explicit PlainEntity(int32_t type = QEN_LINE, uint8_t subtype = 1) {
        SetType(type);
        SetSubType(subtype);
    }
    int16_t changedCalls = 0;
    int16_t Changed() override {
        ++changedCalls;
        return EntData::Changed();
    }
};

// The kind-name texts used by the tests: id -> "Kind<id>", and a few real-looking ones.
inline void LoadTestStrings(IString* table) {
    for (uint32_t id = 1; id <= 6000; ++id) {
        std::string text = "Kind" + std::to_string(id);
        if (id == 3617)
            text = "Line";
        else if (id == 5699)
            text = "Construction Line";
        else if (id == 3609)
            text = "Object";
        else if (id == 696)
            text = "Select something first";
        table->AppendEntry(text.c_str());
    }
}

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }

    // The usual state of a document: the document, its layer tree, entity list, selection and
    // undo history, the texts and the preferences.
    void MakeDocument() {
        gDocument = new Document();
        gDocument->layers = new LayerClass(1, 0);
        gDocument->entities = new EntListClass();
        gSelect = new SelectSet();
        gDocument->undo = new UndoList();
        gIString = new IString();
        LoadTestStrings(gIString);
        PREFS_CreateStore();
    }

    // Writes through a fresh stream of the type and answers the bytes.
    std::string Write(uint8_t type, const std::function<void(DocumentStream*)>& body) {
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        if (!s)
            return {};
        body(s);
        EXPECT_EQ(STRM_CloseFile(s, type), 0);
        return ReadFileBytes(path_);
    }
    // Reads the bytes through a fresh stream of the type.
    void Read(uint8_t type, const std::string& bytes, const std::function<void(DocumentStream*)>& body) {
        ASSERT_TRUE(WriteFileBytes(path_, bytes));
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path_.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        body(s);
        STRM_CloseFile(s, type);
    }

    TempDir dir_;
    std::string path_ = dir_.file("entities.zd");
};

// Big-endian bytes of a hex text ("00 05 3F80...").
inline std::string Bytes(const std::string& hex) {
    std::string out;
    int hi = -1;
    for (char c : hex) {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        if (v < 0)
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(static_cast<char>(hi << 4 | v));
            hi = -1;
        }
    }
    return out;
}

} // namespace zdtest
