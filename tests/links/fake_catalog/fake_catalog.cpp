// A stand-in parts-catalog library for the tests: every entry point the program binds, each
// call appended to the log file named by ZD_FAKE_CATALOG_LOG, and a CallUTFunction that puts
// parts into the program's document through its exported functions (looked up with
// dlsym(RTLD_DEFAULT, ...), as a catalog running in the program's process finds them).
//   code 0: a block written as a part file, inserted with InsertPart (id "IJ-1");
//   code 2: the same id changed to a larger block with ChangePart;
//   code 1: the drawing ZD_FAKE_CATALOG_DXF copied and inserted with Insert2dPart, kind 3;
//   code 99: logs how many of the program's exports are found.
// ZD_FAKE_CATALOG_UNITSIZE makes the first GetUnitList answer 0 and leave that size.
// Built three times: whole, without the optional entry points (ZD_FAKE_NO_OPTIONAL) and
// without the required "ShowFormat" (ZD_FAKE_NO_REQUIRED).
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "links/catalog_abi.h"

// C linkage keeps each name unmangled, so a lookup by its plain text finds it, and default
// visibility exports it even when the library is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// With the variable unset or empty nothing is written, so the library also works for a test that
// keeps no log.
void Log(const std::string& line) {
    const char* path = getenv("ZD_FAKE_CATALOG_LOG");
    if (!path || !*path)
        return;
    // The stream is a temporary that ends with this statement, so each line is flushed and the
    // file closed before the entry point goes on. A test can read the log as soon as a call
    // returns, and append mode keeps the earlier lines.
    std::ofstream(path, std::ios::app) << line << "\n";
}

// Gives null when no loaded object exports the name, so callers test the result before calling it.
// Nothing checks that T matches the function's real signature.
template <typename T>
T Program(const char* name) {
    return reinterpret_cast<T>(dlsym(RTLD_DEFAULT, name));
}

// A temporary file of the catalog with the text (the program removes it after reading).
std::string TempFile(const std::string& suffix, const std::string& text) {
    // An empty TMPDIR counts as unset. With the suffix ".c3d" the fallback pattern is
    // "/tmp/fakecatXXXXXX.c3d".
    const char* dir = getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/fakecatXXXXXX" + suffix;
    // mkstemps replaces the six X's in place, so the pattern must be a writable string, and the
    // suffix length tells it where they end. It also creates the file, which makes the name
    // unique.
    const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        return std::string();
    // A short or failed write is answered with an empty path, the same as a file that could not be
    // created.
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        pattern.clear();
    // Closed before the path is handed out, so the reader opens a finished file by name.
    close(fd);
    return pattern;
}

// A file that cannot be opened reads as an empty string; binary mode keeps the bytes as they are.
std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using PartFn = int32_t (*)(const char*, const char*, const char*, int32_t, int32_t, const char*,
                           int32_t, int32_t);
using Part2dFn = int32_t (*)(const char*, const char*, const char*, int32_t,
                             const CatalogNameRecord*, int32_t, int32_t, int32_t, int32_t,
                             int32_t, double);

// The names that code 99 looks up. There are 27, so a program that exports all of them is logged
// as "exports 27".
const char* const kExports[] = {
    "InsertPart",      "ChangePart",        "Insert2dPart",   "Change2dPart",
    "InsertSymbol",    "ChangeSymbol",      "InsertFormat",   "ChangeFormat",
    "InsertShaft",     "ChangeShaft",       "GetPart",        "ConnectProtocol",
    "GetProtocol",     "InsertCalculation", "ChangeCalculation", "GetMainHwnd",
    "InsertAssembly",  "ChangeAssembly",    "GetAssembly",    "GetAllParts",
    "ExportModelFile", "RenamePart",        "InsertFeature",  "ChangeFeature",
    "InsertParamPart", "ChangeParamPart",   "GetParameterList"};

// Each value gets a space in front, so the result can be put straight after a name: Args({3, 4})
// is " 3 4", and an empty list adds nothing.
std::string Args(std::initializer_list<long long> values) {
    std::string s;
    for (long long v : values)
        s += " " + std::to_string(v);
    return s;
}

}  // namespace

// The plain entry points log their name and arguments and answer 1. A call with 5 leaves the line
// "ShowToolbar 5".
FAKE_EXPORT int32_t ShowToolbar(int32_t a) { Log("ShowToolbar" + Args({a})); return 1; }
FAKE_EXPORT int32_t MakePicture(int32_t a, int32_t b) { Log("MakePicture" + Args({a, b})); return 1; }
FAKE_EXPORT int32_t InitSolution(int32_t a) { Log("InitSolution" + Args({a})); return 1; }
FAKE_EXPORT int32_t SolveOneLink(int32_t a, int32_t b) { Log("SolveOneLink" + Args({a, b})); return 1; }
FAKE_EXPORT int32_t EndSolution() { Log("EndSolution"); return 1; }
FAKE_EXPORT int32_t EditOneLink(int32_t a, int32_t b) { Log("EditOneLink" + Args({a, b})); return 1; }
FAKE_EXPORT int32_t EditLinks(int32_t a) { Log("EditLinks" + Args({a})); return 1; }
FAKE_EXPORT int32_t Synchronize(int32_t a, int32_t b) { Log("Synchronize" + Args({a, b})); return 1; }
FAKE_EXPORT int32_t ShowDialogUT(int32_t a) { Log("ShowDialogUT" + Args({a})); return 1; }
// The texts are copied without a length check, so each buffer must hold at least 7 bytes, six
// characters and the NUL.
FAKE_EXPORT int32_t CreateUserProtocol(char* a, char* b, int32_t v) {
    Log("CreateUserProtocol" + Args({v}));
    strcpy(a, "user-1");
    strcpy(b, "user-2");
    return 1;
}
FAKE_EXPORT int32_t CreateAssemblyProtocol(char* a, char* b, int32_t v) {
    Log("CreateAssemblyProtocol" + Args({v}));
    strcpy(a, "asm-1");
    strcpy(b, "asm-2");
    return 1;
}
FAKE_EXPORT int32_t ShowOptionsDialog() { Log("ShowOptionsDialog"); return 1; }
// The text stands in brackets so that an empty one can be seen in the log; a null text is logged
// as "[]" too.
FAKE_EXPORT int32_t SetOptions(int32_t a, int32_t b, const char* text, int32_t c, int32_t d) {
    Log("SetOptions " + std::to_string(a) + " " + std::to_string(b) + " [" + (text ? text : "") +
        "]" + Args({c, d}));
    return 1;
}
FAKE_EXPORT int32_t CorrectProtocol(int32_t a) { Log("CorrectProtocol" + Args({a})); return 1; }
FAKE_EXPORT int32_t ShowAboutDlg(int32_t a, int32_t b) { Log("ShowAboutDlg" + Args({a, b})); return 1; }
FAKE_EXPORT int32_t DataWizard() { Log("DataWizard"); return 1; }
FAKE_EXPORT int32_t CreateUniqueCopy() { Log("CreateUniqueCopy"); return 1; }
FAKE_EXPORT int32_t Set2dFileType(int32_t t) { Log("Set2dFileType" + Args({t})); return 1; }
// The size is read on entry and must not be null.
FAKE_EXPORT int32_t GetUnitList(int32_t a, char* buffer, int32_t* size) {
    Log("GetUnitList" + Args({a, *size}));
    const char* wanted = getenv("ZD_FAKE_CATALOG_UNITSIZE");
    // Only a call offering exactly 32768 bytes takes this path. A caller that tries again with
    // another size, such as the one left here, goes on to the real list.
    if (wanted && *size == 32768) {
        *size = atoi(wanted);
        return 0;
    }
    const std::string units = "mm;cm;inch";
    // The list has 10 characters, so a size of 10 is refused and 11 is the smallest that also
    // holds the NUL. The refusal leaves the size and the buffer as they were.
    if (*size <= static_cast<int32_t>(units.size()))
        return 0;
    memcpy(buffer, units.c_str(), units.size() + 1);
    return 2;
}
FAKE_EXPORT int32_t Set2dAxisOverlap(int32_t a, int32_t b) { Log("Set2dAxisOverlap" + Args({a, b})); return 1; }
#ifndef ZD_FAKE_NO_REQUIRED
FAKE_EXPORT int32_t ShowFormat(int32_t a, int32_t b, int32_t c) { Log("ShowFormat" + Args({a, b, c})); return 1; }
#endif
#ifndef ZD_FAKE_NO_OPTIONAL
// The protocol is joined to the log line and indexed below, so it must not be null. The six
// unnamed numbers are accepted but not logged.
FAKE_EXPORT int32_t Create2dPart(int32_t a, const char* protocol, int32_t b, char* s1, char* s2,
                                 char* s3, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    Log("Create2dPart" + Args({a, b}) + " [" + protocol + "]");
    strcpy(s1, "first");
    if (protocol[0] && protocol[1]) {  // the second buffer holds twice the protocol's length
        // For the protocol "AB" the second text becomes "A". A protocol shorter than two
        // characters leaves this buffer untouched.
        s2[0] = protocol[0];
        s2[1] = '\0';
    }
    strcpy(s3, "third");
    return 1;
}
FAKE_EXPORT int32_t DeleteBomInfo(int32_t a, int32_t b) { Log("DeleteBomInfo" + Args({a, b})); return 1; }
FAKE_EXPORT int32_t ReadConfiguration() { Log("ReadConfiguration"); return 1; }
// The size is only read for the log. The two buffers need 5 and 9 bytes for their texts.
FAKE_EXPORT int32_t CreatePartProtocol(int32_t a, int32_t b, int32_t c, int32_t d, char* first,
                                       char* second, int32_t* size) {
    Log("CreatePartProtocol" + Args({a, b, c, d, *size}));
    strcpy(first, "part");
    strcpy(second, "protocol");
    return 1;
}
FAKE_EXPORT int32_t CallOptim() { Log("CallOptim"); return 1; }
#endif
FAKE_EXPORT int32_t AddUTDXFPart() { Log("AddUTDXFPart"); return 1; }
FAKE_EXPORT int32_t AddUTPart() { Log("AddUTPart"); return 1; }
FAKE_EXPORT int32_t CallFem() { Log("CallFem"); return 1; }
FAKE_EXPORT int32_t SetCadIniFile(int32_t a) { Log("SetCadIniFile" + Args({a})); return 1; }
FAKE_EXPORT int32_t IsPartMetrics(int32_t a, int32_t b) { Log("IsPartMetrics" + Args({a, b})); return 1; }

// The codes that insert or change something pass on the program's own result.
FAKE_EXPORT int32_t CallUTFunction(int32_t code) {
    Log("CallUTFunction" + Args({code}));
    switch (code) {
    case 0: {
        auto insert = Program<PartFn>("InsertPart");
        const std::string path = TempFile(".c3d", "box,7,10,20,30\n");
        // -1 stands for an export that was not found, and is logged like any other result.
        const int32_t r = insert ? insert(path.c_str(), "IJ-1", "proto-1", 0, 0, "Block", 0, 0) : -1;
        Log("InsertPart -> " + std::to_string(r));
        return r;
    }
    case 2: {
        // The id is the one code 0 inserts, so a test runs that code first to have a part to
        // change.
        auto change = Program<PartFn>("ChangePart");
        const std::string path = TempFile(".c3d", "box,7,40,20,30\n");
        const int32_t r = change ? change(path.c_str(), "IJ-1", "proto-2", 0, 0, "Block", 0, 0) : -1;
        Log("ChangePart -> " + std::to_string(r));
        return r;
    }
    case 1: {
        auto insert = Program<Part2dFn>("Insert2dPart");
        const char* fixture = getenv("ZD_FAKE_CATALOG_DXF");
        // Without the export or the fixture no insertion is tried, and the log has only the line
        // of the call itself.
        if (!insert || !fixture)
            return 0;
        const std::string path = TempFile(".dxf", ReadAll(fixture));
        // The braces zero the fields that are not set below.
        CatalogNameRecord names{};
        names.first = "Screw";
        names.second = "DIN 912";
        names.third = "M6x20";
        const int32_t r = insert(path.c_str(), "IJ-2", "proto-2d", 1, &names, 3, 0, 0, 0, 0, 20.7);
        Log("Insert2dPart -> " + std::to_string(r));
        return r;
    }
    case 99: {
        int found = 0;
        // The comparison gives 0 or 1, so each name found adds one.
        for (const char* name : kExports)
            found += dlsym(RTLD_DEFAULT, name) != nullptr;
        Log("exports " + std::to_string(found));
        return found;
    }
    default: return 1;
    }
}
