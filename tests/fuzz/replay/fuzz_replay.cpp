// Runs one fuzz target over inputs as libFuzzer would run it over files, without the fuzzer:
//   zd_fuzz_replay <target> [file or folder]...
// The target's initialisation runs first, then the empty input, then every file named and every
// file of every folder named (in name order; a folder that does not exist holds none). A fault
// the target does not survive ends the run as it ends the target under libFuzzer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/replay/fuzz_replay.h"

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <target> [file or folder]...\n", argv[0]);
        return 2;
    }
    const zdfuzz::Target* target = nullptr;
    for (size_t i = 0; i < zdfuzz::kTargetCount; ++i)
        if (std::strcmp(zdfuzz::kTargets[i].name, argv[1]) == 0)
            target = &zdfuzz::kTargets[i];
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s; the targets are:\n", argv[1]);
        for (size_t i = 0; i < zdfuzz::kTargetCount; ++i)
            std::fprintf(stderr, "  %s\n", zdfuzz::kTargets[i].name);
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        const fs::path p(argv[i]);
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file(ec))
                    files.push_back(e.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::exists(p, ec)) {
            inputs.push_back(p);
        }
    }
    int argCount = 1;
    char* args[] = {argv[0], nullptr};
    char** argList = args;
    if (target->initialize)
        target->initialize(&argCount, &argList);
    target->testOneInput(reinterpret_cast<const uint8_t*>(""), 0);
    for (const fs::path& p : inputs) {
        std::printf("%s\n", p.filename().c_str());
        std::fflush(stdout);
        const std::string data = Bytes(p);
        target->testOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    }
    std::printf("%s: %zu inputs besides the empty one\n", target->name, inputs.size());
    return 0;
}
