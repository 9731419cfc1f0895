// Missing texture pictures under scripted answers: which names are asked about, once per read,
// Skip All, letter case, and the confined copy of a located file.
#include "renderdata/texture_files.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

class Answers : public TextureFileFixer {
public:
    int16_t AskMissingTexture(const std::string& question) override {
        questions.push_back(question);
        if (buttons.empty())
            return -1;
        const int16_t b = buttons.front();
        buttons.pop_front();
        return b;
    }
    std::string PickTextureFile(const std::string& name) override {
        picked.push_back(name);
        return pick;
    }
    void ShowMessage(const std::string& text, const std::string& title) override { messages.push_back({text, title}); }

    std::deque<int16_t> buttons;
    std::string pick;
    std::vector<std::string> questions, picked;
    std::vector<std::pair<std::string, std::string>> messages;
};

class MissingTextures : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        folder_ = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
        std::filesystem::create_directories(folder_);
        before_ = RENDER_SetTextureFileFixer(&answers_);
    }
    void TearDown() override {
        RENDER_SetTextureFileFixer(before_);
        RENDER_ResetTextureQuestions();
        RenderData::TearDown();
    }
    void Touch(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }
    Answers answers_;
    TextureFileFixer* before_ = nullptr;
    std::string folder_;
};

TEST_F(MissingTextures, EachNameIsAskedOncePerReadAndSkipAllSilencesTheRest) {
    Touch(folder_ + "Wood.png");
    struct Row {
        const char* name;
        int16_t result;
        size_t questions;  // asked so far
    };
    answers_.buttons = {kTextureSkip, kTextureSkipAll};
    for (const Row& r : {Row{"Wood.png", 1, 0}, Row{"a.pn", 0, 0},  // four characters: never asked
                         Row{"wood.png", 0, 1},                     // another case is not the file
                         Row{"WOOD.PNG", 0, 1},                     // but the same question
                         Row{"stone.png", 0, 2},                    // Skip All
                         Row{"marble.png", 0, 2}, Row{"Wood.png", 1, 2}}) {
        EXPECT_EQ(RENDER_FixTextureFileName(r.name, 12), r.result) << r.name;
        EXPECT_EQ(answers_.questions.size(), r.questions) << r.name;
    }
    EXPECT_NE(answers_.questions[0].find("wood.png"), std::string::npos);
    EXPECT_FALSE(RENDER_NotYetAsked("STONE.png", 12));
    EXPECT_TRUE(RENDER_NotYetAsked("stone.png", 13)) << "pairs are per folder";
    EXPECT_TRUE(RENDER_FolderHasFile("Wood.png", 12));
    EXPECT_FALSE(RENDER_FolderHasFile("wood.png", 12));

    // The next document read asks again, from empty lists.
    RENDER_TextureQuestionsNewRead();
    EXPECT_EQ(RENDER_FixTextureFileName("marble.png", 12), 0);
    EXPECT_EQ(RENDER_FixTextureFileName("stone.png", 12), 0);
    EXPECT_EQ(answers_.questions.size(), 4u);
}

TEST_F(MissingTextures, LocatingCopiesUnderTheRequestedNameInsideTheFolderOnly) {
    const std::string source = root_.path().string() + "/picked/Chosen.png";
    std::filesystem::create_directories(root_.path() / "picked");
    Touch(source, "picture");
    answers_.pick = source;
    struct Row {
        const char* requested;
        std::string stored;  // "" for refused
    };
    for (const Row& r : {Row{"Oak.png", folder_ + "Oak.png"}, Row{"../evil.png", folder_ + "evil.png"},
                         Row{"..\\..\\worse.png", folder_ + "worse.png"}, Row{"sub/..", ""}}) {
        answers_.buttons = {kTextureLocate};
        answers_.messages.clear();
        EXPECT_EQ(RENDER_FixTextureFileName(r.requested, 12), 0) << r.requested;
        ASSERT_EQ(answers_.messages.size(), 1u) << r.requested;
        if (r.stored.empty()) {
            EXPECT_EQ(answers_.messages[0].second, "Error") << r.requested;
            continue;
        }
        EXPECT_EQ(answers_.messages[0].second, "") << r.requested;
        std::ifstream in(r.stored);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "picture") << r.requested;
        EXPECT_NE(answers_.messages[0].first.find(r.stored), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_).parent_path().parent_path() / "evil.png"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_) / ".." / "evil.png"));
    EXPECT_EQ(RENDER_FixTextureFileName("Oak.png", 12), 1) << "the copy is found now";

    // A copy that fails is reported as an error and leaves the name missing.
    RENDER_TextureQuestionsNewRead();
    answers_.pick = root_.path().string() + "/picked/gone.png";
    answers_.buttons = {kTextureLocate};
    answers_.messages.clear();
    EXPECT_EQ(RENDER_FixTextureFileName("Birch.png", 12), 0);
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages[0].second, "Error");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Birch.png"));
    answers_.messages.clear();
    // A cancelled pick changes nothing.
    answers_.pick.clear();
    answers_.buttons = {kTextureLocate};
    EXPECT_EQ(RENDER_FixTextureFileName("Elm.png", 12), 0);
    EXPECT_TRUE(answers_.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Elm.png"));
}

TEST_F(MissingTextures, WithoutAQuestionTheFileIsSkipped) {
    RENDER_SetTextureFileFixer(nullptr);
    EXPECT_EQ(RENDER_FixTextureFileName("absent.png", 12), 0);
    EXPECT_FALSE(RENDER_NotYetAsked("absent.png", 12));
}

}  // namespace
}  // namespace zdtest
