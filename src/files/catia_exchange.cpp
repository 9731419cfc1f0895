// CATIA V4 exchange on a system without its translator.
#include "files/catia_exchange.h"

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "files/file_progress.h"

// Both functions only show an alert with an OK button and return 0; neither touches the document
// or the disk.
int16_t CatiaImport(const FileSpec& spec) {
    std::string text = "CATIA V4 files cannot be read on this system: no CATIA V4 translator is "
                       "installed. Nothing was read.";
    // The file name goes on a second line of the message, and is left out when the specification
    // has none.
    if (spec.name[0])
        text += std::string("\n") + spec.name;
    AlertBox(kMessageBoxOk, text.c_str(), "Open");
    return 0;
}

int16_t CatiaExport(const std::string& /*path*/, int16_t /*mode*/) {
    AlertBox(kMessageBoxOk,
             "CATIA V4 files cannot be written on this system: no CATIA V4 translator is "
             "installed. Nothing was written.",
             FILE_MessageText(3760).c_str());
    return 0;
}
