// The IGES exchange of the kernel: an IGES file read into a list of exchange items (shells and
// solids as bodies, faces as one-face sheets, edges and points, with their names, colours and
// levels as layers "IGES_n"), lengths in inches; such a list written as an IGES file with the
// chosen solid form, trim curves, units and header; the entity counts of the file's model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/exchange/exchange_step.h"
#include "kernel/kernel_types.h"

// The classes of IGES entities the statistics count, in the order of their rows.
enum class IgesEntityClass : int16_t { Solid = 0, Surface = 1, Curve = 2, Point = 3, Other = 4 };
constexpr size_t kIgesEntityClasses = 5;
// The class of an IGES entity type number (186 and 514 solids; 108, 114, 118, 120, 122, 128,
// 140, 143, 144 and 510 surfaces; 100 to 112, 126, 130, 141 and 142 curves; 116 points).
IgesEntityClass IgesClassOfType(int type);

// Per class: the entities of the file's model and those the transfer converted (after a read)
// or the entities of the written model (after a write, converted = found).
struct IgesStatistics {
    std::array<int32_t, kIgesEntityClasses> found{};
    std::array<int32_t, kIgesEntityClasses> converted{};
    // After a read: the entities the parser could not read whole (a damaged record).
    int32_t unreadable = 0;
};

struct IgesReadOptions {
    int surfaceCurveMode = 0;  // "read.surfacecurve.mode": 0 as the file says, 2 2D, 3 3D
};

// Reads the file through OCCT's XDE IGES reader with colour, name and layer modes, every root
// transferred, compounds split into their parts and wires into their edges; a layer named by a
// level number n becomes "IGES_n". The reader's diagnostics go to logPath (nothing to the
// terminal). stats (may be null) gets the file's counts. On failure the list is empty and the
// result says why.
KernelResult IgesReadFile(const std::string& path, const std::string& logPath,
                          std::vector<ExchangeItem>* items);
KernelResult IgesReadFile(const std::string& path, const std::string& logPath,
                          const IgesReadOptions& options, std::vector<ExchangeItem>* items,
                          IgesStatistics* stats);
// The same for IGES text held in memory.
KernelResult IgesReadBytes(const char* data, size_t size, const std::string& logPath,
                           const IgesReadOptions& options, std::vector<ExchangeItem>* items,
                           IgesStatistics* stats);

struct IgesWriteOptions {
    int brepMode = -1;         // "write.iges.brep.mode": 0 faces (144), 1 MSBO (186), -1 as it is
    int surfaceCurveMode = 1;  // "write.surfacecurve.mode": 0 no 2D curves, 1 with them
    int convertSurface = 1;    // "write.convertsurface.mode": 1 trimmed surfaces as NURBS
    std::string unit = "INCH"; // "write.iges.unit": "INCH", "FT", "MM", "CM", "M"
    std::string author;
    std::string company;
    std::string product;
};

// Writes the items (bodies in inches; the caller keeps them) as an IGES file: names become
// entity names, colours IGES colours, layers levels (a layer "IGES_n" or "n" level n). The file
// is written beside the target under a temporary name and renamed over it only when whole.
// stats (may be null) gets the written model's counts.
KernelResult IgesWriteFile(const std::string& path, const std::string& logPath,
                           const std::vector<ExchangeItem>& items, const IgesWriteOptions& options,
                           IgesStatistics* stats);
