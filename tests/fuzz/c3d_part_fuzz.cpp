// libFuzzer target for the catalog part geometry file: any bytes run as a part script against a
// document; never a crash, and a read that leaves no single solid leaves nothing behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "fuzz_support.h"
#include "base/alert_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "links/c3d_part_file.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    Document& document = zdfuzz::RunDocument();
    EntListClass& entities = *document.entities;
    gDocument = &document;
    Alerts_Install(&quiet);
    char path[] = "/tmp/zd_c3d_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);
    const int32_t before = entities.Count();
    CatalogPart_BeginLists();
    ReadC3dPartFile(path);
    if (CatalogPart_BuildObject("fuzz", nullptr, 0) == -1 && entities.Count() != before)
        std::abort();
    unlink(path);
    entities.Clear(true);
    return 0;
}
