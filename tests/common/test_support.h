// Helpers shared by every test binary: a private temporary folder per test and file helpers.
#pragma once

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

} // namespace zdtest
