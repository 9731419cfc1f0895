// Writing and reading render records through a document stream of either form in the suite's
// temporary folder, and render hooks that record which Render menu items were checked.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/stream/document_stream.h"
#include "renderdata/render_ui_hooks.h"

namespace zdtest {

// Bytes written by body through a fresh stream of the type.
inline std::string WriteRecordBytes(const std::string& path, uint8_t type,
                                    const std::function<void(DocumentStream*)>& body) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (!f)
        return {};
    {
        DocumentStream s(f, type);
        body(&s);
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads bytes through a fresh stream of the type.
inline void ReadRecordBytes(const std::string& path, uint8_t type, const std::string& bytes,
                            const std::function<void(DocumentStream*)>& body) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    DocumentStream s(f, type);
    body(&s);
}

// The Render menu items checked or unchecked by what was read, in order.
class MenuMarks : public RenderUiHooks {
public:
    MenuMarks() { before_ = RENDER_SetUiHooks(this); }
    ~MenuMarks() override { RENDER_SetUiHooks(before_); }
    void CheckRenderMenuItem(int16_t item, int16_t on) override { marks.emplace_back(item, on); }
    std::vector<std::pair<int16_t, int16_t>> marks;

private:
    RenderUiHooks* before_;
};

}  // namespace zdtest
