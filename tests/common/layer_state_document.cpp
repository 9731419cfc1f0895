// The reset of the document layer's single instances.
#include "common/layer_state.h"

#include "common/recording_draw.h"
#ifdef ZD_TEST_HAS_DOCUMENT
#include "document/stream/byte_scrambler.h"
#include "document/stream/doc_container.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/entity_drag.h"
#include "document/flag_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/selection/selection_commands.h"
#include "document/undo/undo_list.h"
#endif

namespace zdtest {

void ResetDocumentState() {
#ifdef ZD_TEST_HAS_DOCUMENT
    Select_Destroy();
    // Show Points' default (Ctrl+D with nothing selected) and the eyedropper's filter are
    // the run's, off and all on at start.
    ShowPoints_Default() = 0;
    Eyedropper_ResetFilter();
    // The document takes its entities, undo history and layer tree with it.
    delete gDocument;
    gDocument = nullptr;
    EntityDefaults_Reset();
    Doc_EndEntityDrag();
    ResetEntityIdCounter();
    STRM_ResetContainer();
    PcsResetSettings();
    DocEvents_Install(nullptr);
    // Drawing goes to the recording target, as test_main installs it (the program's shut-down
    // takes its own target away and leaves the default in place).
    DrawOut_Install(&TestDraw());
    TestDraw_Clear();
    Select_RedrawBracket(3);
#endif
}

}  // namespace zdtest
