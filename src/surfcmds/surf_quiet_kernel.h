// The scope in which the surface commands that tell of no failure run their kernel work: the
// kernel's reports are off inside it and back as they were on every way out.
#pragma once

#include <cstdint>

#include "model/kernel_report.h"

class SurfQuietKernel {
public:
    SurfQuietKernel() : before_(GEI_GetErrorReporting()) { GEI_SetErrorReporting(0); }
    ~SurfQuietKernel() { GEI_SetErrorReporting(before_); }
    SurfQuietKernel(const SurfQuietKernel&) = delete;
    SurfQuietKernel& operator=(const SurfQuietKernel&) = delete;

private:
    int16_t before_;
};
