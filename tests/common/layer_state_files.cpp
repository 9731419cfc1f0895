// The reset of the files layer's single instances.
#include "common/layer_state.h"

#ifdef ZD_TEST_HAS_FILES
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "files/doc_sections.h"
#include "files/drawing/host_services.h"
#include "files/drm/drm_file.h"
#include "files/link_storage.h"
#include "files/movie_writer.h"
#include "files/open_dispatcher.h"
#include "files/open_events.h"
#include "files/rhino3dm/rhino_import.h"
#include "files/text_file.h"
#include "files/three_ds_import.h"
#endif

namespace zdtest {

void ResetFilesState() {
#ifdef ZD_TEST_HAS_FILES
    DOC_ResetSections();
    FILE_ResetBackupCounter();
    FILE_SetSaveFault(SaveFault::None);
    FILE_ReleaseAllInUse();
    LinkMgr::ResetUnresolvedReports();
    OpenEvts_Install(nullptr);
    DrmImport().Reset();
    Rhino3dm_ResetLastImport();
    ThreeDs_Flags().Reset();
    TextFile_State().Reset();
    QtMovie_Reset();
    drawing::installPasswordAsker(nullptr);
#endif
}

}  // namespace zdtest
