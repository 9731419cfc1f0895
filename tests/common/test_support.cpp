// Helpers shared by every test binary.
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace zdtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string SourceDir() { return ZD_SOURCE_DIR; }

std::string FixturesDir() { return ZD_FIXTURES_DIR; }

std::string FixturePath(const std::string& name) { return FixturesDir() + "/" + name; }

bool CanCapAddressSpace() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

bool CapAddressSpace(size_t extra) {
    if (!CanCapAddressSpace())
        return false;
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    if (!(statm >> pages))
        return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    const unsigned long long now = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    limit.rlim_cur = static_cast<rlim_t>(now + extra);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace zdtest
