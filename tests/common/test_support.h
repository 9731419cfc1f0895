// Helpers shared by every test binary: a private temporary folder per test and file helpers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace zdtest {

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Full path of a file inside the folder, as text.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes the bytes exactly (binary); returns false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// The checkout's root and its tests/fixtures folder (kept off the test sources' command lines,
// so that every clone compiles them alike).
std::string SourceDir();
std::string FixturesDir();
// Path of a file in tests/fixtures.
std::string FixturePath(const std::string& name);

// Whether this build can cap its address space: not under the sanitizers, which reserve their
// shadow memory as address space.
bool CanCapAddressSpace();
// Caps the process's address space at what it maps now plus `extra` bytes, so that asking for
// a larger block fails at once (for the child of a death test that reads damaged input). False
// when the cap could not be set.
bool CapAddressSpace(size_t extra);

} // namespace zdtest
