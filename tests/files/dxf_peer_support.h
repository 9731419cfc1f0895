// The peers of the drawing exchange's tests: whether one is installed, the skip that CI turns
// into a failure, and the result line of tools/dxf_peer_check.py.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zdtest {

inline bool Installed(const char* command) {
    return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}
inline bool HasEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

// The JSON after "ZDRESULT " of the last such line the command prints; empty when none.
inline std::string PeerLine(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string found;
    char buffer[1 << 14];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        const std::string line = buffer;
        if (const size_t at = line.find("ZDRESULT "); at != std::string::npos)
            found = line.substr(at + 9);
    }
    ::pclose(pipe);
    return found;
}

}  // namespace zdtest

// A peer that is missing skips the test, except in CI, where every peer is installed.
#define REQUIRE_PEER(present, what)                                                               \
    {                                                                                             \
        if (!(present)) {                                                                         \
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")              \
                FAIL() << what << " is not installed (CI needs every peer)";                     \
            GTEST_SKIP() << what << " is not installed: the peer check is skipped";              \
        }                                                                                         \
    }
