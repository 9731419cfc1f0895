// The host services of the drawing readers and writers: the import's password (upper-cased by
// the fixed table under every locale, untouched on Cancel), the export's answer without a
// question, the error texts, and the secret text that holds a password.
#include "files/drawing/host_services.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>
#include <type_traits>

namespace drawing {
namespace {

// Answers as scripted and counts the questions.
struct ScriptedAsker : PasswordAsker {
    bool ok = true;
    std::string typed;
    int asked = 0;
    bool askPassword(SecretString& out) override {
        ++asked;
        if (!ok)
            return false;
        out.assign(typed);
        return true;
    }
};

class DrawingServices : public ::testing::Test {
protected:
    void SetUp() override { before_ = installPasswordAsker(&asker); }
    void TearDown() override { installPasswordAsker(before_); }
    ScriptedAsker asker;

private:
    PasswordAsker* before_ = nullptr;
};

TEST_F(DrawingServices, TheImportAsksAndUpperCasesTheExportAnswersAtOnce) {
    struct Row {
        const char* what;
        bool import;
        bool ok;
        std::string typed;
        bool answer;
        std::string password;  // what the password holds afterwards; it held "kept" before
        int asked;
    };
    const Row rows[] = {
        {"letters, digits and punctuation", true, true, "abc1!", true, "ABC1!", 1},
        {"empty with OK", true, true, "", true, "", 1},
        {"accented letters of the program's text", true, true, "\xE4\xE9\xFF", true, "\xC4\xC9\x9F", 1},
        {"cancel", true, false, "abc", false, "kept", 1},
        {"export", false, true, "abc", true, "kept", 0},
    };
    for (const Row& row : rows) {
        asker.ok = row.ok;
        asker.typed = row.typed;
        asker.asked = 0;
        MyServices import;
        MyServices1 exportServices;
        HostServices& services = row.import ? static_cast<HostServices&>(import) : exportServices;
        SecretString password("kept");
        EXPECT_EQ(services.getPassword("drawing.dwg", false, password), row.answer) << row.what;
        EXPECT_EQ(password.view(), row.password) << row.what;
        EXPECT_EQ(asker.asked, row.asked) << row.what;
    }
}

TEST_F(DrawingServices, UpperCaseIsTheSameUnderEveryLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // 'i' is the letter a Turkish locale upper-cases otherwise, and the accented letters are
    // those a German locale's 8-bit tables change or leave alone.
    asker.typed = "istanbul-\xE4\xF6\xFC";
    int tried = 0;
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.ISO-8859-1", "tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        ++tried;
        MyServices services;
        SecretString password;
        ASSERT_TRUE(services.getPassword("x.dwg", false, password));
        EXPECT_EQ(password.view(), "ISTANBUL-\xC4\xD6\xDC") << locale;
    }
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_GE(tried, 1);
}

TEST_F(DrawingServices, WithoutAQuestionInstalledThePasswordIsCancelled) {
    installPasswordAsker(nullptr);
    MyServices services;
    SecretString password("kept");
    EXPECT_FALSE(services.getPassword("x.dwg", true, password));
    EXPECT_EQ(password.view(), "kept");
    installPasswordAsker(&asker);
}

TEST_F(DrawingServices, EveryErrorCodeHasItsOwnTextAndUnknownCodesGetOne) {
    MyServices services;
    std::set<std::string> texts;
    const int last = static_cast<int>(ErrorCode::NotImplemented);
    for (int code = 0; code <= last; ++code) {
        const std::string text = services.getErrorDescription(code);
        EXPECT_FALSE(text.empty()) << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(last + 1));
    for (int unknown : {last + 1, 4711, -5}) {
        const std::string text = services.getErrorDescription(unknown);
        EXPECT_NE(text.find(std::to_string(unknown)), std::string::npos) << text;
    }
    // An error without its own description takes the code's text.
    EXPECT_EQ(Error(ErrorCode::WrongPassword, "").description(), errorDescription(ErrorCode::WrongPassword));
    // The services make drawings with or without their default records.
    EXPECT_NE(services.createDatabase()->modelSpaceId(), kNullHandle);
    EXPECT_EQ(services.createDatabase(false)->objectCount(), 0u);
}

TEST(DrawingSecretString, APasswordNeverTurnsIntoAPlainText) {
    static_assert(!std::is_convertible_v<SecretString, std::string>);
    static_assert(!std::is_convertible_v<SecretString, std::string_view>);
    static_assert(!std::is_constructible_v<std::string, SecretString>);
    SecretString a("secret");
    SecretString b = a;
    SecretString c = std::move(a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.view(), "secret");
    EXPECT_EQ(c.view(), "secret");
    // A part of itself can be assigned.
    c.assign(c.view().substr(2));
    EXPECT_EQ(c.view(), "cret");
    c.clear();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.view(), "");
    // Wiping zeroes the bytes in place.
    char bytes[4] = {'a', 'b', 'c', 'd'};
    wipeBytes(bytes, sizeof bytes);
    for (char ch : bytes)
        EXPECT_EQ(ch, '\0');
}

}  // namespace
}  // namespace drawing
