// What every fuzz target shares with the program: the program's crash handler, so that a fault
// the program survives (one inside a kernel call, which the kernel's recovery turns into that
// call's failure) is no crash of the target either, while any other fault still ends the run
// through the fuzzer's own handlers; and a document that lives as long as the run.
#pragma once

#include <string>

#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "fuzz_temp_folder.h"
#include "platform/plat/crash_handler.h"

namespace zdfuzz {

// Installs the crash handler once, on the first input: by then the fuzzer has installed its
// handlers, which the crash handler hands a fault on to when nothing recovers it. Its reports
// go to the run's temporary folder.
inline void InstallFaultHandling() {
    static const bool installed = plat::InstallCrashHandler(TempFolder("run"), "fuzz target");
    (void)installed;
}

// The document of the run, with a layer tree (the default layers) and an entity list of its
// own when asked; made on first use and never destroyed, so that nothing of it is freed at exit
// while other statics may still reach it.
inline Document& RunDocument(bool withLayers = true) {
    static Document* document = [withLayers] {
        auto* d = new Document();
        d->entities = new EntListClass();
        if (withLayers)
            d->layers = new LayerClass(1, 0);
        return d;
    }();
    return *document;
}

}  // namespace zdfuzz
