// Build-time compiler of language files: turns a master text file (line k is the text of id
// k) into the binary language file the program loads, with the program's own compiler.
//   compile_strings <master file> <language file> <error report>
#include "base/istring.h"
#include "base/log.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <master file> <language file> <error report>\n",
                     argc > 0 ? argv[0] : "compile_strings");
        return 2;
    }
    IStringCompileResult result = IString_CompileFile(argv[1], argv[2], argv[3]);
    LogManager::Reset();
    if (!result.compiled) {
        std::fprintf(stderr, "compile_strings: unable to compile '%s' into '%s'\n", argv[1],
                     argv[2]);
        return 1;
    }
    if (result.errors > 0) {
        std::fprintf(stderr, "compile_strings: %d blank line(s) in '%s'; see %s\n",
                     static_cast<int>(result.errors), argv[1], argv[3]);
        return 1;
    }
    return 0;
}
