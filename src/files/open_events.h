// What the interface does around an open or an import: the open dispatcher and the reader tell
// it where the document stands (an open begins, the model read is to be shown, the document
// was bound to its file, it asks for a spin, the open ended) and ask it whether the display
// shows facets. The interface installs its
// implementation at start-up; the default does nothing and shows no facets.
#pragma once

#include <cstdint>

// How the model read is to be shown.
enum class ReadView : uint8_t {
    AsStored,    // the view as the document keeps it
    FitToModel,  // the view fitted to the whole model
};

class OpenEvents {
public:
    virtual ~OpenEvents() = default;
    // A file is about to be opened into the active window (not merged): the interface gives
    // the document a window of its own first when the active one shows entities.
    virtual void OpenStarting() {}
    // The open (not a merge) read nothing or was cancelled: a window OpenStarting gave the file
    // goes again and the window active before comes back, so the windows are as they were.
    virtual void OpenFailed() {}
    // A picture is about to be imported: the view is made ready for it.
    virtual void PictureImportStarting() {}
    // The model is to be shown as the file read asks (a native document as it keeps its
    // view unless it asks to be fitted) or, after the imports that fit it, fitted.
    virtual void ShowModel(ReadView /*view*/) {}
    // The open bound the document to the file it read (the window remembers its view).
    virtual void DocumentOpened() {}
    // The document read asks, in its start-up settings, for the view to spin once it is shown:
    // the interface starts the spin when the open ends.
    virtual void SpinAsked() {}
    // An open or import ended, whether it read anything or not (merged: into the open
    // document): the windows, the menus, the entry bar and the palettes are brought up to date.
    virtual void OpenFinished(bool /*merged*/) {}
    // Whether the display shows facets (not in the wireframe display modes): the reader facets
    // the solids it read only then; they are faceted when drawn otherwise.
    virtual bool ShowsFacets() const { return false; }
    // Whether the model is shown in a window at all (in any display mode): a STEP import makes
    // its solids' facets with it then, as the window asks for them at once (its moving frames
    // even in a wireframe mode); without a window they come when first asked.
    virtual bool HasWindow() const { return false; }
};

// The installed listener (the default while none is).
OpenEvents& OpenEvts();
// Installs a listener (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
OpenEvents* OpenEvts_Install(OpenEvents* events);
