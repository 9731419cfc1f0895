// A temporary folder of one fuzz run, made on first use and removed with everything in it when
// the run ends, so that fuzz runs leave nothing behind in /tmp.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zdfuzz {

inline std::string& MadeTempFolder() {
    static std::string made;
    return made;
}

// "/tmp/zdfuzz-<name>-XXXXXX"; "/tmp" itself (never removed) when none can be made.
inline const std::string& TempFolder(const char* name) {
    static const std::string folder = [name] {
        std::string pattern = std::string("/tmp/zdfuzz-") + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return std::string("/tmp");
        MadeTempFolder() = pattern;
        std::atexit([] {
            std::error_code ec;
            if (!MadeTempFolder().empty())
                std::filesystem::remove_all(MadeTempFolder(), ec);
        });
        return pattern;
    }();
    return folder;
}

}  // namespace zdfuzz
