// The record of the start-up and shut-down steps.
#include "shell/run_trace.h"

namespace {
std::vector<std::string> gTrace;
}  // namespace

void RunTrace_Add(const char* step) { gTrace.emplace_back(step ? step : ""); }
const std::vector<std::string>& RunTrace() { return gTrace; }
void RunTrace_Clear() { gTrace.clear(); }
