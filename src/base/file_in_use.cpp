// The advisory in-use locks of shared documents.
#include "base/file_in_use.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <string>

namespace {

std::string LockPath(const FileSpec& spec) {
    return std::string(spec.folder) + "." + spec.name + ".lock";
}

std::map<std::string, int>& HeldLocks() {
    static std::map<std::string, int> locks;
    return locks;
}

void Drop(const std::string& path, int fd) {
    ::unlink(path.c_str());
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

}  // namespace

bool FILE_MarkInUse(const FileSpec& spec) {
    if (!spec.name[0])
        return false;
    const std::string path = LockPath(spec);
    if (HeldLocks().count(path))
        return true;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    HeldLocks()[path] = fd;
    return true;
}

void FILE_ReleaseInUse(const FileSpec& spec) {
    if (!spec.name[0])
        return;
    auto it = HeldLocks().find(LockPath(spec));
    if (it == HeldLocks().end())
        return;
    Drop(it->first, it->second);
    HeldLocks().erase(it);
}

bool FILE_HoldsInUse(const FileSpec& spec) {
    return spec.name[0] && HeldLocks().count(LockPath(spec)) != 0;
}

bool FILE_IsInUse(const FileSpec& spec) {
    if (!spec.name[0])
        return false;
    const std::string path = LockPath(spec);
    if (HeldLocks().count(path))
        return false;  // held by this program: that is the document itself
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

void FILE_ReleaseAllInUse() {
    for (auto& [path, fd] : HeldLocks())
        Drop(path, fd);
    HeldLocks().clear();
}
