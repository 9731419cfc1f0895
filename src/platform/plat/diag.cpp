// The platform's diagnostics hook: one installed sink, or none.
#include "platform/plat/diag.h"

namespace plat {
namespace {
DiagSink* gSink = nullptr;
}  // namespace

DiagSink* InstallDiagSink(DiagSink* sink) {
    DiagSink* before = gSink;
    gSink = sink;
    return before;
}

void Diag(DiagLevel level, const std::string& text) {
    if (gSink)
        gSink->Post(level, text);
}

}  // namespace plat
