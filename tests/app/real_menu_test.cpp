// The real check of the menu bar: the program under the Qt host on an X server (Xvfb), driven
// from the keyboard. Alt+F shows the File menu below its title; File > Save As opens Qt's file
// dialog, which takes the typed path, and the document written reopens with its entities.
#include "shell_fixture.h"

#include <unistd.h>

#include "curves/line_class.h"
#include "document/ent_list.h"
#include "platform/plat/image.h"
#include "platform/plat/services.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> PrivateEnvironment(const fs::path& root) {
    std::vector<std::string> env;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "ZD_SHARED_DATA_DIR", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        env.push_back(std::string(name) + "=" + folder.string());
    }
    return env;
}

// Pixels that differ between two pictures inside a rectangle.
int Differences(const plat::Image& a, const plat::Image& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1 && y < a.Height() && y < b.Height(); ++y)
        for (int x = x0; x < x1 && x < a.Width() && x < b.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                ++n;
    return n;
}

using RealMenu = ShellTest;

TEST_F(RealMenu, AltFShowsTheFileMenuAndSaveAsWritesTheDocumentUnderXvfb) {
#ifndef ZD_MENU_PROBE
    GTEST_SKIP() << "no X client library to build the menu probe";
#else
    if (!fs::exists("/usr/bin/xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    // The probe types the path: a folder of lower-case letters and digits.
    const fs::path typed = fs::path("/tmp") / ("zdmenu" + std::to_string(getpid()));
    fs::remove_all(typed);
    fs::create_directories(typed);
    const std::string fixture = (typed / "bracket.zd").string();
    const std::string saved = (typed / "saved.zd").string();
    Document_CreateActive();
    for (int i = 0; i < 3; ++i)
        DocEntities()->Add(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 2, 0)));
    ASSERT_TRUE(FILE_SaveDocumentAs(fixture, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    FILE_ClearDocument();

    const std::string before = dir.file("before.png"), menu = dir.file("menu.png");
    std::vector<std::string> args = {"-a", "-s", "-screen 0 1280x800x24", "/usr/bin/env", "-u",
                                     "QT_QPA_PLATFORM"};
    const std::vector<std::string> env = PrivateEnvironment(dir.path() / "real");
    args.insert(args.end(), env.begin(), env.end());
    args.insert(args.end(), {ZD_MENU_PROBE, "Zandor v8", before, menu, saved, ZD_PROGRAM_PATH,
                             fixture});
    plat::ProcessOptions options;
    options.wait = true;
    EXPECT_EQ(plat::StartProcess("/usr/bin/xvfb-run", args, options), 0);

    // The File menu opened below its title: the area under it changed, the rest did not.
    const plat::Image a = plat::Image::Load(before);
    const plat::Image b = plat::Image::Load(menu);
    ASSERT_FALSE(a.IsNull());
    ASSERT_FALSE(b.IsNull());
    EXPECT_GT(Differences(a, b, 0, 40, 170, 260), 2000);
    EXPECT_LT(Differences(a, b, 400, 300, 1200, 700), 50);

    // The document written through Qt's dialog reopens with the fixture's three lines.
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_TRUE(FILE_OpenDocument(saved, false));
    EXPECT_EQ(DocEntities()->Count(), 3);
    fs::remove_all(typed);
#endif
}

}  // namespace
}  // namespace zdtest
