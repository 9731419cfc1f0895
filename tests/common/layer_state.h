// The single instances of each layer, put back as a fresh program has them: one reset per
// layer, and the one every fixture calls before and after each test. Instances the tests make
// with new (document, lists, layer tree, texts, display settings) are deleted.
#pragma once

namespace zdtest {

// Foundation: the text table, the preferences store and the filing preferences, the run state,
// the memory failure point and watch, the folder roots, and the scripted alert sink's record.
void ResetFoundationState();
// Document: the document, its entity list, selection, undo history and layer tree, the
// defaults and ids of new entities, the container and scrambler settings of the stream, the
// document listener, and the recording draw target (installed again) with its drawing.
void ResetDocumentState();
// Model: the pen style and line pattern tables, the equations table, the work plane (and one
// pending from a read), the page setup, PDF options, analysis settings and saved views, and the
// document's access to the current view (installed again).
void ResetModelState();
// Files: the document sections, backups, save faults, in-use locks, the unresolved-link reports,
// the open listener and the drawing readers' password question.
void ResetFilesState();
// Interface: the display settings, the context pointer (its owner deletes it), the recorded
// view drawing and view commands, the menu states, the window table, the entry bar and the
// palettes' refresh counts.
void ResetInterfaceState();

// Every layer, the interface first and the foundation last. Each reset is built into every
// suite and keeps only the lines of the folders the suite links (ZD_TEST_HAS_<FOLDER>).
inline void ResetProgramState() {
    ResetInterfaceState();
    ResetFilesState();
    ResetModelState();
    ResetDocumentState();
    ResetFoundationState();
}

}  // namespace zdtest
