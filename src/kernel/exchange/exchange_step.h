// The STEP exchange of the kernel: a STEP file read into a list of items (bodies, faces, edges
// and points with their names, colours and layers, in inches) and such a list written as a
// STEP file in millimetres with a filled header. The list form is shared with the other
// exchange formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/kernel_types.h"

// What an item of an exchange list holds at its top level.
enum class ExchangeKind : int16_t {
    Body = 1,    // a solid, compound solid or shell: the body path
    Face = 2,    // a single face: a sheet body of one face
    Edge = 3,    // a single edge: a wire body of one edge
    Vertex = 4,  // a single vertex: a point body
};

// One item of an exchange list. A read list owns its bodies (ExchangeItems_Free deletes what
// the caller did not take); a list to write only points at bodies the caller keeps.
struct ExchangeItem {
    ExchangeKind kind = ExchangeKind::Body;
    BodyData* body = nullptr;
    std::string name;      // instance or product name; empty when the file gives none
    bool hasColour = false;
    KernelRgb colour;      // 0..1 per channel, sRGB as the file's colours and the pens are
    std::string layer;     // empty when on no layer
};

// Deletes the bodies still held by the items and empties the list.
void ExchangeItems_Free(std::vector<ExchangeItem>& items);

// Progress of a read or a write: the phase and the fraction of it done (0..1). Called on the
// calling thread only.
enum class ExchangePhase : int16_t { Parse = 0, Transfer = 1 };
class ExchangeProgress {
public:
    virtual ~ExchangeProgress() = default;
    virtual void Advance(ExchangePhase phase, double fraction) = 0;
};

// Reads a STEP file: OCCT's XDE reader with names, colours and layers, lengths in inches,
// assemblies flattened into placed leaf items, compounds split into their parts and top-level
// wires into their edges. The translator works in the file's own length unit and the shapes
// are scaled once into inches. The reader's diagnostics go to logPath (nothing to the
// terminal). A damaged entity that no shape uses is skipped with a note in *notes (when
// given); one that a shape uses refuses the file, naming it. On failure the list is empty and
// the result says why.
KernelResult StepReadFile(const std::string& path, const std::string& logPath,
                          std::vector<ExchangeItem>* items, ExchangeProgress* progress,
                          std::vector<std::string>* notes = nullptr);
// The same for STEP text held in memory (the name is only for messages).
KernelResult StepReadBytes(const char* data, size_t size, const std::string& logPath,
                           std::vector<ExchangeItem>* items, ExchangeProgress* progress,
                           std::vector<std::string>* notes = nullptr);

// The header values of a written file.
struct StepHeaderValues {
    std::string fileName;             // without folder
    std::string author = "unknown author";
    std::string organization = "unknown organization";
    std::string preprocessorVersion;
    std::string originatingSystem;
    std::string authorization;
    std::string description;
    std::string implementationLevel;
};

// Writes the items (bodies in inches; the caller keeps them) as a STEP AP214 file in
// millimetres: names become product names, colours XDE colours, layers XDE layers. The file
// is written beside the target under a temporary name and renamed over it only when whole, so
// a failed write leaves no partial file and the target as it was. An empty list writes a valid
// empty model.
KernelResult StepWriteFile(const std::string& path, const std::string& logPath,
                           const std::vector<ExchangeItem>& items, const StepHeaderValues& header);

// Starts the STEP translator (OCCT's STEP controller) once for the process; called by the
// kernel's start-up.
KernelResult StepTranslator_Initialize();
bool StepTranslator_IsStarted();
// A read lets go of its parsed file and its XDE document on a thread of its own once it has
// its items; this waits until the last read's are gone (the next read and the kernel's stop
// call it). Its memory goes back to the system when it ends.
void StepTranslator_WaitForTeardown();
// Whether the last read's teardown has ended; true at once after a small file, whose memory
// is not worth a wait.
bool StepTranslator_TeardownDone();
