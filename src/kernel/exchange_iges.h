// The IGES reading of the kernel: an IGES file read into a list of exchange items (shells and
// solids as bodies, faces as one-face sheets, edges and points), lengths in inches.
#pragma once

#include <string>
#include <vector>

#include "kernel/exchange_step.h"
#include "kernel/kernel_types.h"

// Reads the file through OCCT's IGES reader, every root transferred, compounds split into
// their parts and wires into their edges. The reader's diagnostics go to logPath (nothing to
// the terminal). On failure the list is empty and the result says why.
KernelResult IgesReadFile(const std::string& path, const std::string& logPath,
                          std::vector<ExchangeItem>* items);
