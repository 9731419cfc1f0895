// The host in use, the choice between the real and the headless host, and the names of the
// message loops that are running.
#include "platform/plat/host.h"

#include "platform/plat/headless_host.h"
#include "platform/plat/qt_host.h"

#include <cstdlib>

namespace plat {
namespace {

// Keeps one process-wide host and one process-wide stack of loop names, both heap objects that are
// never deleted, so code running during static destruction can still reach them. CurrentHost fills
// an empty slot on demand, while HasHost only looks at it and so never creates a host.
std::unique_ptr<Host>& Installed() {
    static auto* host = new std::unique_ptr<Host>();
    return *host;
}

std::vector<std::string>& Loops() {
    static auto* loops = new std::vector<std::string>();
    return *loops;
}

}  // namespace

LoopScope::LoopScope(std::string name) { Loops().push_back(std::move(name)); }

LoopScope::~LoopScope() {
    if (!Loops().empty())
        Loops().pop_back();
}

std::vector<std::string> OpenLoops() { return Loops(); }

Host& CurrentHost() {
    std::unique_ptr<Host>& h = Installed();
    if (!h)
        h = std::make_unique<HeadlessHost>();
    return *h;
}

bool HasHost() { return Installed() != nullptr; }

void InstallHost(std::unique_ptr<Host> host) { Installed() = std::move(host); }

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Qt's offscreen platform shows no real windows, so this setting wins even when DISPLAY is
    // set.
    if (platform && std::string(platform) == "offscreen")
        return false;
    // A variable set to an empty string counts as unset.
    return (x && *x) || (wl && *wl);
}

std::unique_ptr<Host> MakeDefaultHost() {
    if (DisplayAvailable())
        return std::make_unique<QtHost>();
    return std::make_unique<HeadlessHost>();
}

}  // namespace plat
