// Shared set-up of the spec-file and material suites: the render data set-up with the log
// collected, and the program's data folders (materials, textures) of the test's own tree.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/folder_search.h"
#include "base/log.h"
#include "renderdata_fixture.h"

namespace zdtest {

class CollectedLog : public Log::IAppender {
public:
    explicit CollectedLog(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

class SpecData : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        LogManager::Instance().AddSink(new Log::Sink(new CollectedLog(&log_), new Log::LineFormatter));
    }
    void TearDown() override {
        // The collector writes into this test's lines: it goes before they do.
        LogManager::Reset();
        RenderData::TearDown();
    }
    // The first directory of an application folder (created).
    static std::string FolderDir(int16_t id) {
        FolderDesc desc;
        desc.folderId = id;
        const std::vector<std::string> dirs = FILE_FolderSearchList(desc);
        EXPECT_FALSE(dirs.empty());
        std::filesystem::create_directories(dirs.front());
        return dirs.front();
    }
    static void Write(const std::string& path, const std::string& text) {
        ResetIniFileDocuments();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::trunc | std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        ResetIniFileDocuments();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : log_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string File(const std::string& name) const { return root_.path().string() + "/" + name; }
    std::vector<std::string> log_;
};

}  // namespace zdtest
