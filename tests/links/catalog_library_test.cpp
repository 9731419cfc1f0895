// The parts catalog's library binding and the program's exported callbacks, driven through
// stand-in catalog libraries (tests/links/fake_catalog) copied into a temporary catalog folder
// named by the settings: the start's calls, the refused libraries, the wrappers' buffers, and
// the catalog putting parts into the document through the exported functions.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "common/test_support.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "entities/group_class.h"
#include "links/catalog_abi.h"
#include "links/catalog_library.h"
#include "links/catalog_parts_2d.h"
#include "links/catalog_protocols.h"
#include "model/model_test_support.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"

namespace {

namespace fs = std::filesystem;

// Collects the texts the log receives.
class Collect : public Log::IAppender {
public:
    // The vector belongs to the caller and has to outlive the sink, which is why the tests call
    // LogManager::Reset() before their lines go out of scope.
    explicit Collect(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    // Stores the bare text of the record and leaves the formatter aside, so a search for a
    // condition does not depend on the line layout.
    void Append(Log::IFormatter&, const LogRecord& record) override {
        lines_->push_back(record.text);
    }

private:
    std::vector<std::string>* lines_;
};

class CatalogLibraryTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // GetPart goes through the selected parts with a cursor that lasts from call to call, so
        // each test has to begin with it reset.
        Catalog_ResetPartCursor();
        Catalog_SetDrawingReader(nullptr);  // the program's own reader of the drawings
        folder = Temp().path() / "catalog";
        fs::create_directories(folder);
        // Catalog_Start refuses a folder that others can write to, and a new folder's mode depends
        // on the umask, so the mode is set outright.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        log = (Temp().path() / "calls.log").string();
        setenv("ZD_FAKE_CATALOG_LOG", log.c_str(), 1);
        // Temporary files go to the test's own folder, where a test can look for any that were
        // left behind.
        setenv("TMPDIR", Temp().path().c_str(), 1);
        WritePrefs("");
    }
    void TearDown() override {
        // The library is stopped first, while the variables, the settings and the document of the
        // base fixture are still there.
        Catalog_Stop();
        unsetenv("ZD_FAKE_CATALOG_LOG");
        unsetenv("ZD_FAKE_CATALOG_UNITSIZE");
        unsetenv("ZD_FAKE_CATALOG_DXF");
        unsetenv("TMPDIR");
        Catalog_SetDrawingReader(nullptr);
        ResetIniFileDocuments();
        GeiTest::TearDown();
    }
    // Replaces the whole settings file, so a test can call it again after SetUp, which writes an
    // empty host code. It has to run before Catalog_Start to have an effect on that start.
    void WritePrefs(const std::string& hostCode) {
        std::string path;
        ASSERT_TRUE(FILE_GetIniFilePath(path, 2, 0));
        fs::create_directories(fs::path(path).parent_path());
        ResetIniFileDocuments();
        std::ofstream(path) << "[Catalog]\nFolder=" << folder.string() << "\nHostCode=" << hostCode
                            << "\n";
    }
    std::string Install(const char* library) {
        const fs::path target = folder / "libInterJet.so";
        fs::copy_file(library, target, fs::copy_options::overwrite_existing);
        // The copy takes over the mode of the built library, which may let the group write to it,
        // and Catalog_Start would refuse that. Only the owner's rights are kept.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::owner_exec, fs::perm_options::replace);
        return target.string();
    }
    // A log that does not exist reads as no calls, so the answer is the same after ClearCalls()
    // and when no library was ever called.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    void ClearCalls() const { fs::remove(log); }
    // Leaves out entities marked deleted, because those can stay in the document's list after a
    // part has been changed.
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (n->GetEnt()->IsType(type) && n->GetEnt()->IsDeleted(255) == 0)
                out.push_back(n->GetEnt());
        return out;
    }
    // Gives a new path on each call, so no two inserts share a file and the fixture itself is
    // never handed to the program. The counter is shared with PartFile and is mutable because both
    // are const.
    std::string Drawing() const {
        const fs::path path = Temp().path() / ("part" + std::to_string(++drawings_) + ".dxf");
        fs::copy_file(zdtest::FixturePath("dxf/catalog_2d_part_r2000.dxf"), path);
        return path.string();
    }
    std::string PartFile(const std::string& text) const {
        const fs::path path = Temp().path() / ("part" + std::to_string(++drawings_) + ".c3d");
        std::ofstream(path) << text;
        return path.string();
    }
    // Looks at the lines of the group alone, so other members such as texts cannot widen the
    // result. A group without lines gives -1e9.
    static double OutlineMaxX(GroupClass* group) {
        double maxX = -1e9;
        for (EntData* m : group->Members())
            if (m->IsType(QEN_LINE)) {
                Pt3D low, high;
                m->GetExtents(0, &low, &high);
                maxX = std::max(maxX, high.x);
            }
        return maxX;
    }
    fs::path folder;
    std::string log;
    mutable int drawings_ = 0;
};

TEST_F(CatalogLibraryTest, StartCallsTheLibraryInOrderAndASecondStartReusesIt) {
    WritePrefs("hostq");
    Install(ZD_FAKE_CATALOG);
    ASSERT_EQ(Catalog_Start(), 1) << Catalog_LastError();
    EXPECT_TRUE(Catalog_IsRunning());
    // The file type is set before the configuration is read, and the options come last. The
    // brackets hold the host code from the settings.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Set2dFileType 2", "ReadConfiguration",
                                                 "SetOptions 0 0 [hostq] 0 0"}));
    CInterJetLibrary* first = CatalogLibrary;
    // A second start keeps the loaded library but makes the three opening calls again, hence six
    // lines in the log.
    EXPECT_EQ(Catalog_Start(), 1);
    EXPECT_EQ(CatalogLibrary, first);
    EXPECT_EQ(Calls().size(), 6u);
    Catalog_Stop();
    EXPECT_EQ(CatalogLibrary, nullptr);
    EXPECT_FALSE(Catalog_IsRunning());
}

TEST_F(CatalogLibraryTest, TheHostCodeIsEmptyByDefault) {
    Install(ZD_FAKE_CATALOG);
    ASSERT_EQ(Catalog_Start(), 1);
    // SetUp wrote the settings with nothing after "HostCode=", and that reaches the library as an
    // empty text, not as a missing argument.
    EXPECT_EQ(Calls().back(), "SetOptions 0 0 [] 0 0");
}

TEST_F(CatalogLibraryTest, ALibraryWithoutOptionalEntryPointsLoadsAndTheirWrappersAnswerZero) {
    Install(ZD_FAKE_CATALOG_NOOPTIONAL);
    ASSERT_EQ(Catalog_Start(), 1) << Catalog_LastError();
    // ReadConfiguration is one of the optional entry points, so its line is absent here although
    // the start still succeeds.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Set2dFileType 2", "SetOptions 0 0 [] 0 0"}));
    std::string a, b, c;
    // The wrappers are called without any check by the caller: for an entry point the library
    // lacks they answer 0 themselves. The log therefore stays at the two lines of the start.
    EXPECT_EQ(CatalogLibrary->ReadConfiguration(), 0);
    EXPECT_EQ(CatalogLibrary->DeleteBomInfo(1, 2), 0);
    EXPECT_EQ(CatalogLibrary->CallOptim(), 0);
    EXPECT_EQ(CatalogLibrary->CreatePartProtocol(1, 2, 3, 4, a, b), 0);
    EXPECT_EQ(CatalogLibrary->Create2dPart(1, "proto", 2, a, b, c, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Calls().size(), 2u) << "nothing reached the library";
}

TEST_F(CatalogLibraryTest, RefusedLibrariesStartNothing) {
    struct Case {
        const char* what;
        const char* library;  // null: no file
        fs::perms file, dir;
        const char* reason;
    };
    const fs::perms own = fs::perms::owner_all;
    const Case cases[] = {
        {"no file", nullptr, own, own, "no catalog library"},
        {"a required entry point missing", ZD_FAKE_CATALOG_NOREQUIRED, own, own, "ShowFormat"},
        {"library writable by others", ZD_FAKE_CATALOG, own | fs::perms::others_write, own,
         "writable"},
        {"library writable by the group", ZD_FAKE_CATALOG, own | fs::perms::group_write, own,
         "writable"},
        {"folder writable by others", ZD_FAKE_CATALOG, own, own | fs::perms::others_all,
         "folder is writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The library and the log of the case before are removed, so a row without a file really
        // has none and old calls are not counted.
        fs::remove(folder / "libInterJet.so");
        ClearCalls();
        if (c.library) {
            Install(c.library);
            // Has to follow Install, which sets the owner's rights only and would undo the mode of
            // this case.
            fs::permissions(folder / "libInterJet.so", c.file, fs::perm_options::replace);
        }
        fs::permissions(folder, c.dir, fs::perm_options::replace);
        EXPECT_EQ(Catalog_Start(), 0);
        EXPECT_EQ(CatalogLibrary, nullptr);
        // Looks for a part of the message, so each refusal is tied to its own cause and not just
        // to some failure.
        EXPECT_NE(Catalog_LastError().find(c.reason), std::string::npos) << Catalog_LastError();
        // Even the library that lacks ShowFormat sees no call: the required entry points are
        // checked before the first one is used.
        EXPECT_TRUE(Calls().empty());
        // The menu item is offered by the file's checks alone (nothing is loaded for it).
        EXPECT_EQ(Catalog_Available(), c.library == ZD_FAKE_CATALOG_NOREQUIRED);
        // The next case has to fail for its own reason, and so does the directory check after the
        // loop, not because of a folder mode left over from here.
        fs::permissions(folder, own, fs::perm_options::replace);
    }
    // A directory where the library should be is no library either.
    fs::remove(folder / "libInterJet.so");
    fs::create_directory(folder / "libInterJet.so");
    EXPECT_EQ(Catalog_Start(), 0);
    EXPECT_NE(Catalog_LastError().find("not a regular file"), std::string::npos);
}

TEST_F(CatalogLibraryTest, WrappersOfAnUnloadedLibraryLogTheConditionAndAnswerZero) {
    std::vector<std::string> lines;
    LogManager::Reset();
    LogManager::Instance().AddSink(new Log::Sink(new Collect(&lines), new Log::LineFormatter));
    // Nothing is loaded into this object, so each wrapper meets the missing library handle, logs
    // the condition and answers 0. Four wrappers give four log lines.
    CInterJetLibrary library;
    std::string text;
    EXPECT_EQ(library.CallUTFunction(0), 0);
    EXPECT_EQ(library.ShowOptionsDialog(), 0);
    EXPECT_EQ(library.GetUnitList(0, text), 0);
    EXPECT_EQ(library.ReadConfiguration(), 0);
    int asserts = 0;
    for (const std::string& l : lines)
        asserts += l.find("mhInst != NULL") != std::string::npos;
    EXPECT_EQ(asserts, 4);
    LogManager::Reset();
}

TEST_F(CatalogLibraryTest, BuffersOfTheWrappers) {
    Install(ZD_FAKE_CATALOG);
    ASSERT_EQ(Catalog_Start(), 1);
    CInterJetLibrary& lib = *CatalogLibrary;
    std::string list;
    // A size the catalog asks for is given on one second call.
    setenv("ZD_FAKE_CATALOG_UNITSIZE", "50000", 1);
    ClearCalls();
    // The first try offers 32768 bytes. The library asks for 50000, and the wrapper calls once
    // more with exactly that size.
    EXPECT_EQ(lib.GetUnitList(7, list), 2);
    EXPECT_EQ(list, "mm;cm;inch");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetUnitList 7 32768", "GetUnitList 7 50000"}));
    // One beyond the cap is not.
    setenv("ZD_FAKE_CATALOG_UNITSIZE", "1073741824", 1);
    ClearCalls();
    // 1073741824 bytes is more than the wrapper is willing to allocate, so it gives up after the
    // first call and answers 0.
    EXPECT_EQ(lib.GetUnitList(7, list), 0);
    EXPECT_EQ(Calls().size(), 1u);
    unsetenv("ZD_FAKE_CATALOG_UNITSIZE");

    std::string first, second;
    EXPECT_EQ(lib.CreateUserProtocol(first, second, 3), 1);
    EXPECT_EQ(first, "user-1");
    EXPECT_EQ(second, "user-2");
    // The same two strings are used again on purpose: the new answers must replace the old ones
    // completely.
    EXPECT_EQ(lib.CreatePartProtocol(1, 2, 3, 4, first, second), 1);
    EXPECT_EQ(first, "part");
    EXPECT_EQ(second, "protocol");

    std::vector<std::string> lines;
    LogManager::Reset();
    LogManager::Instance().AddSink(new Log::Sink(new Collect(&lines), new Log::LineFormatter));
    std::string a, b, c;
    ClearCalls();
    EXPECT_EQ(lib.Create2dPart(1, "", 2, a, b, c, 0, 0, 0, 0, 0, 0), 1) << "empty: logged, sent";
    EXPECT_EQ(lib.Create2dPart(1, nullptr, 2, a, b, c, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(lib.Create2dPart(1, "xy", 2, a, b, c, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(a, "first");
    EXPECT_EQ(b, "x");
    EXPECT_EQ(c, "third");
    // The empty protocol and "xy" reached the library, while the null one was stopped in the
    // wrapper.
    EXPECT_EQ(Calls().size(), 2u);
    int asserts = 0;
    for (const std::string& l : lines)
        asserts += l.find("szProtocol != NULL") != std::string::npos;
    // The condition is logged for the empty and for the null protocol, though only the null one is
    // refused.
    EXPECT_EQ(asserts, 2);
    LogManager::Reset();
}

TEST_F(CatalogLibraryTest, TheCatalogFindsTheExportsAndInsertsAndChangesA3dPart) {
    Install(ZD_FAKE_CATALOG);
    ASSERT_EQ(Catalog_Start(), 1);
    ClearCalls();
    EXPECT_EQ(CatalogLibrary->CallUTFunction(99), 27);
    EXPECT_EQ(Calls().back(), "exports 27");

    // The library inserts the part by calling back into the program, so the solid is already in
    // the document when this call returns.
    EXPECT_EQ(CatalogLibrary->CallUTFunction(0), 1);
    SolidClass* part = Catalog_FindSolidPart("IJ-1");
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(Catalog_ProtocolOf(part), "proto-1");
    EXPECT_EQ(Live(QEN_SOLID).size(), 1u);

    EXPECT_EQ(CatalogLibrary->CallUTFunction(2), 1);
    // The part is looked up again instead of using the earlier pointer, since a change may put
    // another solid in its place. The count of live solids shows that the old one does not stay
    // beside it.
    SolidClass* changed = Catalog_FindSolidPart("IJ-1");
    ASSERT_NE(changed, nullptr);
    EXPECT_STREQ(Catalog_ProtocolOf(changed), "proto-2");
    EXPECT_EQ(Live(QEN_SOLID).size(), 1u);
    EXPECT_EQ(Calls().back(), "ChangePart -> 1");
    // The catalog's temporary part files are gone.
    for (const auto& e : fs::directory_iterator(Temp().path()))
        EXPECT_EQ(e.path().string().find("fakecat"), std::string::npos) << e.path();
}

TEST_F(CatalogLibraryTest, TheCatalogInsertsANamed2dPart) {
    const std::string fixture = zdtest::FixturePath("dxf/catalog_2d_part_r2000.dxf");
    setenv("ZD_FAKE_CATALOG_DXF", fixture.c_str(), 1);
    Install(ZD_FAKE_CATALOG);
    ASSERT_EQ(Catalog_Start(), 1);
    EXPECT_EQ(CatalogLibrary->CallUTFunction(1), 1);
    auto* group = static_cast<GroupClass*>(Catalog_FindGroupPart("IJ-2"));
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->Name, "Screw M6x20 DIN 912");
    EXPECT_EQ(group->extraValue, 20);
}

TEST_F(CatalogLibraryTest, ShaftsSwapTheirFirstArgumentsAndAChangedShaftHasNoPartFile) {
    // InsertShaft takes the id first and the file second, InsertPart further down the other way
    // round. Both are plain character pointers, so the compiler does not notice a mix-up.
    EXPECT_EQ(InsertShaft("SH-1", PartFile("box,7,10,20,30\n").c_str(), 0, "shaft-p", 0, "Shaft",
                          0, 0), 1);
    SolidClass* shaft = Catalog_FindSolidPart("SH-1");
    ASSERT_NE(shaft, nullptr);
    EXPECT_STREQ(Catalog_ProtocolOf(shaft), "shaft-p");
    char name[64] = {};
    EXPECT_STREQ(shaft->GetName(name, sizeof name), "Shaft");
    // ChangeShaft has no argument for a part file, so there is nothing to build from. It answers 0
    // and the shaft keeps its old protocol.
    EXPECT_EQ(ChangeShaft("SH-1", 0, "other", 0, "Shaft", 0, 0), 0);
    EXPECT_STREQ(Catalog_ProtocolOf(Catalog_FindSolidPart("SH-1")), "shaft-p");
    EXPECT_EQ(InsertPart(PartFile("box,7,10,20,30\n").c_str(), "P-2", "p2", 0, 0, "Two", 0, 0), 1);
    EXPECT_NE(Catalog_FindSolidPart("P-2"), nullptr);
}

TEST_F(CatalogLibraryTest, TwoDPartNamesDrawOrdersAndSymbolUnits) {
    CatalogNameRecord names{};
    names.first = "a";
    names.second = "b";
    names.third = "c";
    struct Case {
        const char* id;
        const CatalogNameRecord* names;
        int32_t kind;
        double order;
        const char* name;  // null: the group's own
        int32_t stored;
    };
    CatalogNameRecord empty{};
    // Kind 3 joins the names as first, third, second with blanks between, so an empty record gives
    // two blanks. A null record or kind 5 leaves the group's own name. The order is cut toward
    // zero, 20.7 to 20 and -3.9 to -3, and 1e300 is held at INT32_MAX.
    const Case cases[] = {
        {"K3", &names, 3, 20.7, "a c b", 20},
        {"K0", nullptr, 0, -3.9, nullptr, -3},
        {"K5", &names, 5, 1e300, nullptr, INT32_MAX},
        {"KN", &empty, 3, 0, "  ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(Insert2dPart(Drawing().c_str(), c.id, "p", 1, c.names, c.kind, 9, 9, 9, 9,
                               c.order), 1);
        auto* group = static_cast<GroupClass*>(Catalog_FindGroupPart(c.id));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(std::string(group->Name), c.name ? c.name : Menu_Text(3652));
        EXPECT_EQ(group->extraValue, c.stored);
    }
    // The last argument is the unit, 0 for millimetres and 1 for inches.
    ASSERT_EQ(InsertSymbol(Drawing().c_str(), "SYM-MM", "p", 0), 1);
    ASSERT_EQ(InsertFormat(Drawing().c_str(), "FMT-IN", "p", 1), 1);
    auto* mm = static_cast<GroupClass*>(Catalog_FindGroupPart("SYM-MM"));
    auto* in = static_cast<GroupClass*>(Catalog_FindGroupPart("FMT-IN"));
    ASSERT_TRUE(mm && in);
    EXPECT_EQ(mm->extraValue, 10);
    EXPECT_EQ(in->extraValue, 10);
    // Both groups come from copies of one drawing, so the unit alone makes the difference: the
    // outline read as inches reaches 25.4 times as far.
    EXPECT_NEAR(OutlineMaxX(in), 25.4 * OutlineMaxX(mm), 1e-6) << "inches against millimetres";
    EXPECT_EQ(ChangeSymbol(Drawing().c_str(), "SYM-MM", "changed", 0), 1);
    EXPECT_STREQ(Catalog_ProtocolOf(Catalog_FindGroupPart("SYM-MM")), "changed");
    // No part has this id. A change does not insert what it cannot find and answers 0.
    EXPECT_EQ(Change2dPart(Drawing().c_str(), "NONE", "x", 1, nullptr, 0, 0, 0, 0, 0, 1), 0);
}

TEST_F(CatalogLibraryTest, ProtocolsCalculationsAndTheBoundedIdOfGetPart) {
    ASSERT_EQ(InsertPart(PartFile("box,7,10,20,30\n").c_str(), "A-LONG-PART-ID", "pr", 0, 0, "A",
                         0, 0), 1);
    EXPECT_EQ(ConnectProtocol("A-LONG-PART-ID", "new"), 1);
    char buffer[64] = {};
    // The size goes both ways: the caller passes the room in the buffer, and GetPart below also
    // uses it to report the room it needs.
    int32_t size = sizeof buffer;
    EXPECT_EQ(GetProtocol("A-LONG-PART-ID", buffer, &size), 1);
    EXPECT_STREQ(buffer, "new");
    EXPECT_EQ(InsertCalculation("C1", "calc", "Calc"), 1);
    EXPECT_EQ(ChangeCalculation("C1", "calc2", "Calc"), 1);
    // C9 was never inserted, so there is nothing to change.
    EXPECT_EQ(ChangeCalculation("C9", "calc2", "Calc"), 0);

    // GetPart walks the selection, so the part has to be selected before it can be found.
    gSelect->SelectEntity(Catalog_FindSolidPart("A-LONG-PART-ID"));
    char id[8] = {}, protocol[8] = {};
    size = sizeof protocol;  // the id buffer holds as much
    EXPECT_EQ(GetPart(id, protocol, &size), 0) << "the id does not fit";
    // The id has 14 characters and needs 15 bytes with its end mark, against the 8 offered. The
    // needed size is reported and the id buffer stays empty.
    EXPECT_EQ(size, 15);
    EXPECT_EQ(id[0], '\0');
    char id2[32] = {}, protocol2[32] = {};
    size = sizeof protocol2;
    // The refused call did not move the cursor on, so the same part is given again once the
    // buffers are large enough.
    EXPECT_EQ(GetPart(id2, protocol2, &size), 1);
    EXPECT_STREQ(id2, "A-LONG-PART-ID");
    EXPECT_STREQ(protocol2, "new");
    EXPECT_EQ(GetPart(id2, protocol2, &size), 0) << "the end of the enumeration";
    // A size of 0 tells the end of the parts from a buffer that is too small, since both answer 0.
    EXPECT_EQ(size, 0);
}

TEST_F(CatalogLibraryTest, StubsAnswerTheirFixedValuesAndTheMainWindowIsNoneHeadless) {
    using Stub = int32_t (*)(int32_t, int32_t, int32_t);
    struct Case {
        const char* name;
        int32_t answer;
    };
    const Case cases[] = {{"InsertAssembly", 0}, {"ChangeAssembly", 0}, {"GetAssembly", 0},
                          {"GetAllParts", 0},    {"ExportModelFile", 0}, {"RenamePart", 0},
                          {"InsertFeature", 0},  {"ChangeFeature", 0},  {"InsertParamPart", 0},
                          {"ChangeParamPart", 0}, {"GetParameterList", 1}};
    for (const Case& c : cases) {
        // Looks the name up among the symbols of the running program, as a loaded library would.
        // It finds a stub only if the program exports it under its plain C name.
        auto stub = reinterpret_cast<Stub>(dlsym(RTLD_DEFAULT, c.name));
        ASSERT_NE(stub, nullptr) << c.name;
        EXPECT_EQ(stub(1, 2, 3), c.answer) << c.name;
        // Quite different arguments give the same answer, so the stubs do not depend on what they
        // are passed.
        EXPECT_EQ(stub(0, -1, 77), c.answer) << c.name;
    }
    // Starts at a value other than zero, so the check shows that the function really writes the
    // empty handle.
    uint64_t window = 12345;
    EXPECT_EQ(GetMainHwnd(&window), 1);
    EXPECT_EQ(window, 0u);
    EXPECT_EQ(GetMainHwnd(nullptr), 1);
}

}  // namespace
