// libFuzzer target for the line-end rewrite: random bytes are rewritten with "\n" and again with
// "\r\n"; no line is lost or split (the lines of the result are the lines of the input, split at
// CR, LF or CR LF), and a rewrite of the result changes it no further.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz_support.h"
#include "files/filters/file_filter.h"

namespace {

const std::string& Path() {
    static const std::string path = [] {
        char pattern[] = "/tmp/zdfuzz-lineends-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp") + "/text.txt";
    }();
    return path;
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t stop = bytes.find_first_of("\r\n", start);
        lines.push_back(bytes.substr(start, (stop == std::string::npos ? bytes.size() : stop) - start));
        if (stop == std::string::npos)
            break;
        start = stop + (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string Read(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0)
            out.append(b, n);
        std::fclose(f);
    }
    return out;
}

void Write(const std::string& path, const std::string& bytes) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const char* end : {"\n", "\r\n"}) {
        Write(Path(), input);
        if (!FILTER_RewriteLineEnds(Path(), end, true, false))
            std::abort();
        const std::string once = Read(Path());
        if (Lines(once) != Lines(input))
            std::abort();
        if (!FILTER_RewriteLineEnds(Path(), end, true, false) || Read(Path()) != once)
            std::abort();
    }
    return 0;
}
