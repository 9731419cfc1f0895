// The file association preferences: the five types and their files, the Exec argument of the
// program's path, and the registration's package, desktop entry and defaults written only into
// the folders given, with the user's other defaults kept and every failure answered.
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "prefs/file_assoc.h"
#include "prefs/prefs_store.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using zdtest::AppTreeTest;
using zdtest::ReadFileBytes;

namespace {

namespace fs = std::filesystem;

class FileAssocTest : public AppTreeTest {
protected:
    // Both folders lie below the test's root, so the desktop settings of whoever runs the tests
    // are left alone. With runTools off no desktop tool is started. The program path is only
    // written into the entry, so nothing has to exist there.
    FileAssocTargets Targets() const {
        FileAssocTargets t;
        t.dataHome = root + "data/";
        t.configHome = root + "config/";
        t.program = "/opt/zandor/bin/zandor";
        t.runTools = false;
        return t;
    }
    // The last field is the magic text, which the package carries as a match value beside the file
    // pattern.
    static FileAssocType Zd() {
        return {"zd", "*.zd", "application/x-zandor-document", "Zandor document", "Modeling"};
    }
    // Differs from Zd in having no magic text, so its files are known by their name pattern alone.
    static FileAssocType Tv() {
        return {"tv", "*.tv", "application/x-trevan-document", "Trevan document", ""};
    }
    std::string Package() const {
        return ReadFileBytes(root + "data/mime/packages/" + kFileAssocPackageName);
    }
    std::string Entry() const {
        return ReadFileBytes(root + "data/applications/" + kFileAssocDesktopName);
    }
    std::string Defaults() const { return ReadFileBytes(root + "config/mimeapps.list"); }
};

// Every file below the folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    // The error_code forms do not throw, so a folder that is missing gives an empty list. The
    // result is sorted because directory order is unspecified and the caller compares the whole
    // list.
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            out.push_back(fs::relative(it->path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(FileAssocTest, FiveTypesAreOnUntilSetAndOnlyChangedOnesAreWritten) {
    // One type is switched off in the file and the rest have no key, which separates a stored
    // FALSE from the default of on.
    Put(User("Environ/zdPrefs.ini"), "[Associations]\ntv=FALSE\n");
    PREFS_CreateStore();
    qenFileAssocPrefsGroup* assoc = gPrefsStore->FileAssocGroup();
    ASSERT_NE(assoc, nullptr);
    EXPECT_FALSE(assoc->GetType("tv"));
    for (const char* key : {"zd", "px", "ds", "dr6"})
        EXPECT_TRUE(assoc->GetType(key)) << key;
    // The default of on holds for the known types only; an unknown key answers false.
    EXPECT_FALSE(assoc->GetType("xyz"));
    // The one change made before Save. The tv key is still FALSE afterwards because it was in the
    // file from the start, while zd, on by default and never touched, stays absent.
    assoc->SetType("ds", false);
    assoc->Save();
    IniFile ini(User("Environ/zdPrefs.ini"), false);
    EXPECT_EQ(ini.GetString("Associations", "ds", std::string()), "FALSE");
    EXPECT_EQ(ini.GetString("Associations", "tv", std::string()), "FALSE");
    EXPECT_EQ(ini.GetString("Associations", "zd", std::string("none")), "none")
        << "unchanged keys are not written";
}

TEST_F(FileAssocTest, AProgramPathBecomesOneExecArgument) {
    struct Case {
        const char* path;
        const char* arg;
    };
    const Case cases[] = {
        {"/usr/bin/zandor", "/usr/bin/zandor"},
        {"/opt/my apps/zandor", "\"/opt/my apps/zandor\""},
        // Inside the quotes '"' is escaped; the key's string rule then doubles the backslash.
        {"/opt/say \"hi\"/zandor", "\"/opt/say \\\\\"hi\\\\\"/zandor\""},
        {"/opt/a\\b/zandor", "\"/opt/a\\\\\\\\b/zandor\""},
        {"/opt/$HOME/zandor", "\"/opt/\\\\$HOME/zandor\""},
    };
    // A plain path stays bare, and a space puts it in quotes. Inside them the quote, the backslash
    // and the dollar sign each get a backslash, and then every backslash is doubled. So one
    // backslash in a path first becomes two and ends as four, and a dollar sign ends with two in
    // front of it.
    for (const Case& c : cases)
        EXPECT_EQ(FileAssoc_ExecArgument(c.path), c.arg) << c.path;
}

TEST_F(FileAssocTest, OnlyTheGivenTypesAreRegisteredAndTheUsersOtherDefaultsStay) {
    // The list holds a default of another program, one of ours for a type that is not registered
    // below, and a second section. Only the middle one may go.
    Put(root + "config/mimeapps.list",
        "[Default Applications]\ntext/plain=editor.desktop\n"
        "application/x-trevan-document=zandor-documents.desktop\n\n"
        "[Added Associations]\nimage/png=viewer.desktop;\n");
    FileAssocTargets t = Targets();
    // A path with a space, so the entry's Exec line has to show the quoted form.
    t.program = "/opt/my apps/zandor";
    ASSERT_EQ(FileAssoc_Register({Zd()}, t), "");
    const std::string package = Package();
    EXPECT_NE(package.find("<glob pattern=\"*.zd\"/>"), std::string::npos);
    EXPECT_NE(package.find("value=\"Modeling\""), std::string::npos);
    // The package is made from the types given and from no others.
    EXPECT_EQ(package.find("*.tv"), std::string::npos);
    const std::string entry = Entry();
    // The %f stands outside the quotes as its own argument; the desktop puts the path of the
    // opened file there.
    EXPECT_NE(entry.find("Exec=\"/opt/my apps/zandor\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-zandor-document;\n"), std::string::npos);
    // Keeps the entry out of the application menus while it can still open files.
    EXPECT_NE(entry.find("NoDisplay=true\n"), std::string::npos);
    // The validator runs only where it is installed. The path is in single quotes so that the
    // shell passes it as one word, and a result of 0 means that the entry was accepted.
    if (fs::exists("/usr/bin/desktop-file-validate")) {
        EXPECT_EQ(std::system(("/usr/bin/desktop-file-validate '" + root + "data/applications/" +
                               kFileAssocDesktopName + "'").c_str()),
                  0);
    }
    // The user's own defaults kept; ours for the type no longer given taken out.
    EXPECT_EQ(Defaults(),
              "[Default Applications]\ntext/plain=editor.desktop\n"
              "application/x-zandor-document=zandor-documents.desktop\n\n"
              "[Added Associations]\nimage/png=viewer.desktop;\n");
    // Nothing outside the two folders.
    EXPECT_EQ(FilesBelow(root + "data"),
              (std::vector<std::string>{"applications/zandor-documents.desktop",
                                        "mime/packages/zandor-documents.xml"}));
    // Again with both: the defaults gain the second, the package both.
    ASSERT_EQ(FileAssoc_Register({Tv(), Zd()}, t), "");
    // Each registration replaces the one before with the types it is given, so the types to keep
    // must be passed again. Here zd is repeated beside tv.
    EXPECT_NE(Package().find("*.tv"), std::string::npos);
    EXPECT_NE(Defaults().find("application/x-trevan-document=zandor-documents.desktop\n"),
              std::string::npos);
    // No type: package and entry go, the user's defaults stay.
    ASSERT_EQ(FileAssoc_Register({}, t), "");
    // An empty list works as removal: the files are deleted, not left without types.
    EXPECT_FALSE(fs::exists(root + "data/applications/zandor-documents.desktop"));
    EXPECT_FALSE(fs::exists(root + "data/mime/packages/zandor-documents.xml"));
    // Our two lines are gone from the section, while its heading, the other default and the second
    // section are as the test first put them.
    EXPECT_EQ(Defaults(),
              "[Default Applications]\ntext/plain=editor.desktop\n\n"
              "[Added Associations]\nimage/png=viewer.desktop;\n");
}

TEST_F(FileAssocTest, AFirstMimeappsListGetsItsSection) {
    // The test puts no mimeapps.list, so the section heading must be written along with the first
    // default.
    ASSERT_EQ(FileAssoc_Register({Zd()}, Targets()), "");
    EXPECT_EQ(Defaults(),
              "[Default Applications]\napplication/x-zandor-document=zandor-documents.desktop\n");
}

TEST_F(FileAssocTest, FailuresAreAnsweredAndLeaveNothingHalfWritten) {
    // A file where the data folder's sub-folder must be.
    Put(root + "data/mime", "not a folder");
    // The package belongs in data/mime/packages, which cannot be created while a plain file is
    // named mime. The reason comes back as text and is not thrown.
    const std::string why = FileAssoc_Register({Zd()}, Targets());
    EXPECT_NE(why.find("cannot be made"), std::string::npos) << why;
    // The defaults are not written once an earlier step has failed, so they never name a desktop
    // entry that was not made.
    EXPECT_FALSE(fs::exists(root + "config/mimeapps.list"));
    FileAssocTargets relative = Targets();
    // Only the data folder is made relative; a relative path would depend on the folder the
    // program was started in.
    relative.dataHome = "data/";
    EXPECT_NE(FileAssoc_Register({Zd()}, relative), "");
    FileAssocTargets noProgram = Targets();
    noProgram.program.clear();
    EXPECT_NE(FileAssoc_Register({Zd()}, noProgram), "");
}

TEST_F(FileAssocTest, TheShippedListNamesEveryTypeAndABadListIsRefused) {
    std::vector<FileAssocType> types;
    std::string why;
    // Reads the list from the source tree, so a mistake in the shipped data fails here.
    const std::string shipped = zdtest::SourceDir() + "/data/Environ/FileAssoc.ini";
    ASSERT_TRUE(FileAssoc_ReadTypes(shipped, {"tv", "zd", "px", "ds", "dr6"}, &types, &why)) << why;
    ASSERT_EQ(types.size(), 5u);
    // The types come back in the order in which the keys were asked for: tv was first, so zd is at
    // index 1.
    EXPECT_EQ(types[1].glob, "*.zd");
    EXPECT_EQ(types[1].mimeType, "application/x-zandor-document");
    EXPECT_EQ(types[1].magic, "Modeling");
    EXPECT_FALSE(FileAssoc_ReadTypes(root + "missing.ini", {"zd"}, &types, &why));
    EXPECT_NE(why.find("missing"), std::string::npos);
    // The quote and the angle brackets have a meaning of their own in XML, and the type name goes
    // into the XML package, so a name with them is refused.
    Put(root + "bad.ini", "[zd]\nGlob=*.zd\nMimeType=application/x\"<evil>\n");
    EXPECT_FALSE(FileAssoc_ReadTypes(root + "bad.ini", {"zd"}, &types, &why));
    // The reason names the type at fault, so that its entry can be found in the list.
    EXPECT_NE(why.find(".zd"), std::string::npos);
    // The first read had filled the vector with five types; after a refusal it is empty, so a
    // caller cannot carry on with old ones.
    EXPECT_TRUE(types.empty());
}

TEST_F(FileAssocTest, TheDesktopsTypeDatabaseIsBuiltWhereItsToolIsInstalled) {
    if (!fs::exists("/usr/bin/update-mime-database"))
        GTEST_SKIP() << "update-mime-database is not installed (shared-mime-info)";
    FileAssocTargets t = Targets();
    // Targets() leaves the tools off, so this test has to turn them on for itself.
    t.runTools = true;
    ASSERT_EQ(FileAssoc_Register({Zd()}, t), "");
    // The tool runs on its own; its cache appears soon after.
    const std::string cache = root + "data/mime/mime.cache";
    // Looks every 100 ms, up to 100 times, so it waits about ten seconds at most and goes on as
    // soon as the cache is there.
    for (int i = 0; i < 100 && !fs::exists(cache); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(cache));
    // A line in globs2 starts with a weight, followed by the type and the pattern. The search
    // leaves the weight out, so it does not depend on that number.
    const std::string globs = ReadFileBytes(root + "data/mime/globs2");
    EXPECT_NE(globs.find("application/x-zandor-document:*.zd"), std::string::npos) << globs;
}
