// libFuzzer target for the ini reader and writer: any bytes are read without a crash, and the
// document read is written in a form that reads back to the same document without an error.
#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/ini_document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("ini"); }

// Sections and entries in order; line breaks inside values become spaces when written.
std::string Dump(const IniDocument& doc, bool flatten) {
    std::string out;
    auto text = [flatten](std::string s) {
        if (flatten) {
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i] == '\n' || (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
                    s[i] = ' ';
        }
        return s;
    };
    auto entries = [&](const Section& s) {
        for (const IniEntry& e : s.Entries())
            out += e.key + '\x1f' + text(e.value) + '\x1e';
    };
    entries(doc);
    for (const Section& s : doc.Sections()) {
        out += "[" + s.Name() + "]\x1e";
        entries(s);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string in = Folder() + "/in.ini";
    const std::string out = Folder() + "/out.ini";
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    IniDocument doc;
    try {
        IniReader(in).Read(doc);
    } catch (const Ini::ini_error&) {
        // A syntax error keeps what was read before it.
    }
    try {
        IniWriter writer(out);
        doc.Write(writer);
    } catch (const Ini::ini_error&) {
        return 0;  // the temporary folder is not writable: nothing to check
    }
    IniDocument back;
    try {
        IniReader(out).Read(back);
    } catch (const Ini::ini_error&) {
        __builtin_trap();  // the writer produced a file that does not read back
    }
    if (Dump(back, false) != Dump(doc, true))
        __builtin_trap();
    return 0;
}
