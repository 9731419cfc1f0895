// IGES files and the document: the reader that turns a file's items into solids, surfaces,
// curves and points (coloured, on layers "IGES_n", healed into one body when asked), and the
// writer that collects the exportable entities into an IGES file shaped by the filter's
// options. The translator itself is the kernel's (kernel/exchange/exchange_iges.h).
#pragma once

#include <cstdint>

#include "kernel/exchange/exchange_iges.h"
#include "surfaces/iges_read_file.h"

class EntData;
class FileSpec;
class qenIGSFilterC;
class qenList;

// The direction of the last IGES transfer: 1 after a read started (IgesRead, IgesRead_File),
// 0 after a write started. The results dialog labels itself by it.
extern int16_t gIgesReading;

// The translator's options of a read or a write with the filter's choices (the filter's
// constructor values without one).
IgesReadOptions IgesReadOptionsFor(const qenIGSFilterC* filter);
IgesWriteOptions IgesWriteOptionsFor(const qenIGSFilterC* filter);

// Reads the IGES file into the current document (no undo group of its own; the filter opens
// one when it merges). With AutoHeal the bodies and faces are first joined and healed: one
// closed body becomes one solid; otherwise the user is asked (text 5113, title 833) and Yes
// imports the unhealed bodies and faces, No none of them (curves and points stay). Then the
// active view is fitted to the model and the results dialog is shown. 1 when the translator
// read the file; 0 when it failed: the kernel's message has then been shown once, the
// document and the view are unchanged and no dialog is shown. The translator's log goes to
// "IGSRead.LOG" in the temporary folder.
int16_t IgesRead(FileSpec spec, const qenIGSFilterC* filter);

// Reads the IGES file into new entities appended to out, for the program's own use: the
// solids, surfaces, curves and points IgesRead would make, through the same conversions, with
// their names and colours (no layers: those belong to a document). Nothing is healed and
// nothing is added to the document; the view, the progress display and the results dialog are
// not touched. 1 when the translator read the file; 0 when it failed (the kernel's message has
// then been shown once; out unchanged). The log goes to "IGSRead.LOG" as IgesRead's.
int16_t IgesRead_File(const FileSpec& spec, qenList* out);
// The reader the surfaces read their IGES files through (IgesRead_File); the program
// installs it with Surf_InstallIgesFileReader.
IgesFileReader& Files_IgesFileReader();

// Writes the entities that pass the export test under the mode (3 the selection, 2
// everything) as an IGES file. 1 when the file was written; 0 after the kernel's message when
// it was not (a partly written file is never left behind). The document is not changed. The
// translator's log goes to "IGSWrite.LOG" in the temporary folder.
int16_t IgesWrite(FileSpec spec, int16_t mode, const qenIGSFilterC* filter);

// Name, colour and layer of the file's item on the entity: a colour equal to the background
// becomes the foreground; the layer is made when missing and shown.
void IgesApplyAttributes(EntData* entity, const ExchangeItem& item);

// The counts of the last read or write (for the results dialog) and whether it was a read
// (gIgesReading).
const IgesStatistics& IgesLastStatistics();
bool IgesLastWasRead();

// The results dialog a successful IgesRead shows at its end, over IgesLastStatistics. The
// interface installs it; while none is installed nothing is shown.
class IgesResultsDialog {
public:
    virtual ~IgesResultsDialog() = default;
    virtual void Show() = 0;
};
// Installs a dialog (null: none); answers the one installed before.
IgesResultsDialog* IGES_InstallResultsDialog(IgesResultsDialog* dialog);
