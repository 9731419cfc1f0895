// Tests of the file specifications (splitting, joining, bounds) and the file-type table.
#include "base/file_spec.h"

#include "base/app_tree_fixture.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

using zdtest::AppTreeTest;
using zdtest::BuildLanguageFile;
using zdtest::LanguageTexts;

TEST(FileKinds, ExtensionsAndIds) {
    struct Case {
        const char* extension;
        int32_t id;
    };
    // "prt*" is found while "prt" is not, so the star is part of the stored text and not a
    // wildcard. Null, empty and unknown extensions all give -1.
    const Case cases[] = {{"BMP", 19}, {"MOV", 10}, {"lwi", 23}, {"dwg", 18}, {"x_t", 42},
                          {"jpeg", 22}, {"Zd", 1},  {"*", 0},    {"prt*", 37}, {"prt", -1},
                          {"xyz", -1},  {"", -1},   {"png", 69}, {"dsd", 27}};
    for (const Case& c : cases)
        EXPECT_EQ(FILE_GetKindByExtension(c.extension), c.id) << c.extension;
    EXPECT_EQ(FILE_GetKindByExtension(nullptr), -1);

    EXPECT_STREQ(FILE_GetKindExtension(22, nullptr, 0), "jpeg");
    // Ids 23 and 74 share the extension "lwi", and the lookup by extension answers 23. Going from
    // id to extension and back can therefore end at another id, which is why the loop below
    // compares extensions and not ids.
    EXPECT_STREQ(FILE_GetKindExtension(74, nullptr, 0), "lwi");
    EXPECT_EQ(FILE_GetKindExtension(99, nullptr, 0), nullptr);
    EXPECT_EQ(FILE_GetKindExtension(-1, nullptr, 0), nullptr);
    EXPECT_STREQ(FILE_GetKindText(24, nullptr, 0), "DS Material Definition");
    EXPECT_STREQ(FILE_GetKindText(78, nullptr, 0), "Targa");
    EXPECT_STREQ(FILE_GetKindText(35, nullptr, 0), "Aircraft Geometry");
    char buffer[5] = "keep";
    // An unknown id returns null and leaves the caller's buffer as it was. A known id with too
    // small a buffer is cut: four letters and the terminator.
    EXPECT_EQ(FILE_GetKindText(99, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(FILE_GetKindText(1, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Dorr");
    // Every id's first row answers for it; its extension leads back to a row with it.
    int known = 0;
    for (int32_t id = -1; id <= 100; ++id) {
        const char* extension = FILE_GetKindExtension(id, nullptr, 0);
        if (!extension)
            continue;
        ++known;
        EXPECT_NE(FILE_GetKindText(id, nullptr, 0), nullptr) << id;
        const int32_t back = FILE_GetKindByExtension(extension);
        ASSERT_NE(back, -1) << id;
        EXPECT_STREQ(FILE_GetKindExtension(back, nullptr, 0), extension) << id;
    }
    EXPECT_EQ(known, 96);  // 98 rows, ids 22 and 69 twice
}

TEST(FileSpecs, SplitClearAndCopy) {
    // A cleared spec has -255 in both ids, and a spec set from a path has 0, so the ids tell the
    // two states apart.
    FileSpec cleared;
    EXPECT_EQ(cleared.volumeId, -255);
    EXPECT_EQ(cleared.directoryId, -255);
    EXPECT_EQ(cleared.spare16b, 1);

    FileSpec spec("/d/a/b.zd");
    EXPECT_STREQ(spec.folder, "/d/a/");
    EXPECT_STREQ(spec.name, "b.zd");
    EXPECT_EQ(spec.volumeId, 0);
    EXPECT_EQ(spec.directoryId, 0);
    EXPECT_EQ(spec.SetFullPath("b.zd"), 1);
    EXPECT_STREQ(spec.folder, "");
    EXPECT_STREQ(spec.name, "b.zd");
    EXPECT_EQ(spec.SetFullPath("D:\\a\\b.zd"), 1);  // stored data with backslashes
    EXPECT_STREQ(spec.folder, "D:/a/");
    EXPECT_STREQ(spec.name, "b.zd");
    // A refused call does not keep the previous path; the spec is cleared and its ids return to
    // -255.
    EXPECT_EQ(spec.SetFullPath(nullptr), 0);
    EXPECT_STREQ(spec.name, "");
    EXPECT_EQ(spec.volumeId, -255);

    // A missing slash is added to the folder, but an empty folder stays empty. Otherwise the
    // relative name "b.zd" would turn into "/b.zd" in the root.
    EXPECT_EQ(spec.SetFolderAndName("/d/a", "b.zd"), 1);
    EXPECT_STREQ(spec.folder, "/d/a/");
    EXPECT_EQ(spec.SetFolderAndName("", "b.zd"), 1);
    EXPECT_STREQ(spec.folder, "");
    // The name must be a single component, so both kinds of separator are refused and the spec is
    // left cleared.
    for (const char* bad : {"x/b.zd", "x\\b.zd"}) {
        EXPECT_EQ(spec.SetFolderAndName("/d/", bad), 0) << bad;
        EXPECT_STREQ(spec.name, "");
        EXPECT_EQ(spec.directoryId, -255);
    }
    EXPECT_EQ(spec.SetFolderAndName(nullptr, "b"), 0);
    EXPECT_EQ(spec.SetFolderAndName("/d/", nullptr), 0);

    FileSpec source("/x/y.zd");
    std::strcpy(source.displayName, "Shown");
    source.openReadOnly = 1;
    source.stream = 7;
    FileSpec copy(source);
    EXPECT_STREQ(copy.folder, "/x/");
    EXPECT_STREQ(copy.displayName, "Shown");
    EXPECT_EQ(copy.openReadOnly, 1);
    EXPECT_EQ(copy.stream, 7);
    // Clearing resets the stream but keeps the display name, so code that reuses a spec for
    // another file has to replace that name itself.
    copy.Clear();
    EXPECT_STREQ(copy.displayName, "Shown");  // not touched by clearing
    EXPECT_EQ(copy.stream, 0);
}

TEST(FileSpecs, OverLongTextsAreRefusedNotCut) {
    const std::string folder200 = "/" + std::string(198, 'f') + "/";
    FileSpec spec;
    // A full path may have 254 characters: 200 + 54 passes and 200 + 55 is refused, leaving both
    // parts empty.
    EXPECT_EQ(spec.SetFullPath((folder200 + std::string(54, 'n')).c_str()), 1);
    EXPECT_EQ(spec.SetFullPath((folder200 + std::string(55, 'n')).c_str()), 0);
    EXPECT_STREQ(spec.name, "");
    EXPECT_STREQ(spec.folder, "");
    // The slash that would be added counts: 254 + 1 = 255 is too long, while 253 characters with
    // their own slash make 254 and pass. Folder and name are limited separately here, so the two
    // together may exceed what SetFullPath accepts.
    EXPECT_EQ(spec.SetFolderAndName(std::string(254, 'f').c_str(), "n"), 0);  // no room for '/'
    EXPECT_EQ(spec.SetFolderAndName((std::string(253, 'f') + "/").c_str(), "n"), 1);
    EXPECT_EQ(spec.SetFolderAndName("/", std::string(255, 'n').c_str()), 0);
}

TEST(FileSpecs, JoinPath) {
    FileSpec spec;
    ASSERT_EQ(spec.SetFolderAndName(("/" + std::string(198, 'f') + "/").c_str(),
                                    std::string(55, 'n').c_str()),
              1);
    char buffer[255] = "old";
    // The spec holds 200 + 55 = 255 characters, which need 256 bytes with the terminator. Joining
    // refuses and empties the buffer, so the old content cannot be mistaken for a path.
    EXPECT_EQ(FileSpec_JoinPath(&spec, buffer, sizeof buffer), nullptr);  // 255 is not below 255
    EXPECT_STREQ(buffer, "");
    ASSERT_EQ(spec.SetFolderAndName(("/" + std::string(198, 'f') + "/").c_str(),
                                    std::string(54, 'n').c_str()),
              1);
    EXPECT_EQ(FileSpec_JoinPath(&spec, buffer, sizeof buffer), buffer);
    EXPECT_EQ(std::strlen(buffer), 254u);
    // Without a buffer: the shared internal one.
    spec.SetFullPath("/a/b.zd");
    EXPECT_STREQ(FileSpec_JoinPath(&spec, nullptr, 0), "/a/b.zd");
    // The size is ignored when no buffer is given. Since the internal buffer is shared, a result
    // has to be used or copied before the next such call.
    EXPECT_STREQ(spec.GetFullPath(nullptr, 1), "/a/b.zd");
    char small[6];
    // "/a/b.zd" needs eight bytes and is refused as a whole, whereas GetFolder below cuts its text
    // to fit and reports nothing.
    EXPECT_EQ(spec.GetFullPath(small, sizeof small), nullptr);
    EXPECT_STREQ(spec.GetFolder(nullptr, 0), "/a/");
    char two[2];
    EXPECT_STREQ(spec.GetFolder(two, sizeof two), "/");

    char path[32];
    // Only the folder is taken from the spec; its own name is replaced by the one given.
    EXPECT_STREQ(FileSpecToPath(spec, "c.txt", path, sizeof path), "/a/c.txt");
    EXPECT_EQ(FileSpecToPath(spec, "a-much-longer-name-than-fits.txt", path, sizeof path), nullptr);
}

TEST(FileSpecs, FolderOfPath) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // A trailing slash is skipped before the last component is removed, so "/a/b/" gives its
    // parent "/a/". A path without any separator loses its extension instead, giving "c".
    // Backslashes are recognised and kept.
    const Case cases[] = {{"/a/b/c.zd", "/a/b/"}, {"/a/b/", "/a/"}, {"c.zd", "c"},
                          {"D:\\a\\b.zd", "D:\\a\\"}, {"", ""},      {"/", "/"}};
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_STREQ(FolderOfPath(c.path, buffer, sizeof buffer), c.folder) << c.path;
    }
    char tiny[3];
    EXPECT_EQ(FolderOfPath("/abc/d", tiny, sizeof tiny), nullptr);
}

class FileSpecDiskTest : public AppTreeTest {};

TEST_F(FileSpecDiskTest, ExistsAndReadOnly) {
    Put(root + "doc.zd", "x");
    FileSpec spec((root + "doc.zd").c_str());
    // Preset to the opposite of the expected answer, so the check fails if Exists does not write
    // it.
    bool readOnly = true;
    EXPECT_TRUE(spec.Exists(&readOnly));
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(spec.SetReadOnly(true));
    EXPECT_TRUE(spec.Exists(&readOnly));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(spec.SetReadOnly(false));
    EXPECT_TRUE(spec.Exists(&readOnly));
    EXPECT_FALSE(readOnly);
    FileSpec folderSpec(root.c_str());  // a folder is not a file
    EXPECT_FALSE(folderSpec.Exists());
    FileSpec missing((root + "none.zd").c_str());
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(missing.SetReadOnly(true));
}

TEST_F(FileSpecDiskTest, NameOrUntitled) {
    FileSpec spec;
    // Without a string table there is no word for an unnamed document, and only the extension is
    // left.
    EXPECT_STREQ(spec.GetNameOrUntitled(nullptr, 0), ".zd");  // no string table
    gIString = new IString();
    ASSERT_TRUE(gIString->LoadFromBytes(BuildLanguageFile(LanguageTexts(605, {{605, "Untitled"}}))));
    EXPECT_STREQ(spec.GetNameOrUntitled(nullptr, 0), "Untitled.zd");
    char buffer[6];
    EXPECT_STREQ(spec.GetNameOrUntitled(buffer, sizeof buffer), "Untit");
    spec.SetFullPath("/a/model.zd");
    EXPECT_STREQ(spec.GetNameOrUntitled(nullptr, 0), "model.zd");
}
