// The material preview of the render material dialog: the countdown that renders the preview
// one second after the last change, the preview shapes, the flag of a preview rendering, and
// what the preview asks of the render commands above it (the edited entity put into the
// preview's scene). The dialog's preview operations themselves are the dialog's own
// (render_material_dlg_preview.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "base/qen_timer.h"
#include "raytrace/li_types.h"

class EntData;
class RenderWorld;

// What the countdown asks of the dialog whose preview it counts down.
class MaterialPreviewHost {
public:
    virtual ~MaterialPreviewHost() = default;
    // The Preview button's text at a number of ticks left (0: the Preview text alone).
    virtual void ShowCountdown(int32_t ticks) = 0;
    // The last tick: the preview renders.
    virtual void CountdownRanOut() = 0;
};

// The preview's countdown: ten ticks of a tenth of a second, shown on the Preview button; the
// last renders the preview (or the model window). Ticked by the timer manager.
class UpdateTimer : public qenTimer {
public:
    explicit UpdateTimer(MaterialPreviewHost* owner);
    // Ten ticks from now.
    void StartCountdown();
    // The button reads the Preview text alone again and the timer stops.
    void StopCountdown();
    void Notify(int32_t code) override;
    int32_t Count() const { return count_; }

private:
    MaterialPreviewHost* owner_;
    int32_t count_ = 0;
};

// The keyword a preview shape is stored by ("Cone", "Cube", "Cylinder", "Sphere", "Torus",
// "Flat"); the entity's own item (any other text) is answered unchanged.
std::string MaterialDlg_PreviewShapeKeyword(const std::string& text);
// The Preview button's text at a number of ticks left: "Preview 1.0" down to "Preview 0.1",
// the Preview text alone at 0 (numbers written the same in every locale).
std::string MaterialDlg_CountdownText(int32_t ticks);

// What the preview asks of the render commands: the edited entity as renderer primitives in
// the preview's world, wearing the given renderer material. The render commands install it at
// start-up; until then the entity adds nothing to the preview.
class MaterialPreviewObjects {
public:
    virtual ~MaterialPreviewObjects() = default;
    // Non-zero when the entity was added.
    virtual int16_t AddObject(RenderWorld& /*world*/, EntData* /*entity*/, rt::LiHandle /*material*/) { return 0; }
};
// Installs the objects (null restores the default) and answers the ones installed before.
MaterialPreviewObjects* MaterialDlg_InstallObjects(MaterialPreviewObjects* objects);
MaterialPreviewObjects& MaterialDlg_Objects();

// Whether a preview renders now (one flag of every material dialog, the nested ones too).
bool MaterialDlg_PreviewRendering();
// Raises that flag while it lives: one preview render.
class MaterialPreviewRendering {
public:
    MaterialPreviewRendering();
    ~MaterialPreviewRendering();
    MaterialPreviewRendering(const MaterialPreviewRendering&) = delete;
    MaterialPreviewRendering& operator=(const MaterialPreviewRendering&) = delete;
};
