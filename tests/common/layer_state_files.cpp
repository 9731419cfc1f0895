// The reset of the files layer's single instances.
#include "common/layer_state.h"

#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "files/doc_sections.h"
#include "files/link_storage.h"
#include "files/open_dispatcher.h"
#include "files/open_events.h"

namespace zdtest {

void ResetFilesState() {
    DOC_ResetSections();
    FILE_ResetBackupCounter();
    FILE_SetMaxBackups(3);
    FILE_SetSaveFault(SaveFault::None);
    FILE_ReleaseAllInUse();
    LinkMgr::ResetUnresolvedReports();
    OpenEvts_Install(nullptr);
}

}  // namespace zdtest
