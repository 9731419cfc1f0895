// The platform's diagnostics hook: one installed sink, or none.
#include "platform/plat/diag.h"

#include <cstdio>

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

std::string LogSafeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if ((u < 0x20 && c != '\t') || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace plat
