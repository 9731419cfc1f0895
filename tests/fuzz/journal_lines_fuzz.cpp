// libFuzzer target for the event journal's line reader: every line of the input is read as a
// journal line without crashing; an event line that is taken writes back to a line that reads
// as the same event, and refused lines always say why.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "shell/journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos)
            stop = text.size();
        const JournalLine line = Journal_ParseLine(text.substr(start, stop - start));
        if (line.kind == JournalLineKind::Refused && line.error.empty())
            std::abort();
        if (line.kind == JournalLineKind::Command && !Journal_CommandWord(line.command))
            std::abort();
        if (line.kind == JournalLineKind::Event) {
            std::string again = Journal_FormatEvent(line.record);
            again.pop_back();
            const JournalLine back = Journal_ParseLine(again);
            if (back.kind != JournalLineKind::Event || !back.record.SameEvent(line.record) ||
                back.record.time != line.record.time)
                std::abort();
        }
        start = stop + 1;
    }
    return 0;
}
