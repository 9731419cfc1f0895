// The preferences' view link and background-picture files over the drawing layer.
#include "display/prefs_views.h"

#include "base/folder_search.h"
#include "base/qen_folder.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "drafting/pict_class.h"
#include "prefs/prefs_view_link.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

#include <memory>

namespace {

// Connects the preferences to the display through three small services: a view link that repaints
// the current window and passes on the transparency settings, a finder and loader of background
// picture files, and a gradient painter. The two accessors hand out one shared object each,
// reached through its interface.
class Views final : public PrefsViewLink {
public:
    void InvalidateDrawWindow(const RGB8* backColour) override {
        const int16_t window = Win_CurrentDrawWindow();
        if (window < 0)
            return;
        if (backColour)
            W2D_SetWindowBackColor(window, backColour);
        int16_t left = 0, top = 0, right = 0, bottom = 0;
        // The window rectangle serves only for its size, as the area to repaint starts at 0, 0
        // within the window.
        Win_GetWindowRect16(window, &left, &top, &right, &bottom);
        Win_InvalidateAppWindow(window, 0, 0, static_cast<int16_t>(right - left),
                                static_cast<int16_t>(bottom - top));
    }
    void SetSelectedAlpha(float percent) override { SYS_SetAlphaB(percent); }
    uint8_t SelectedAlpha() const override { return SYS_GetAlphaB(); }
    void SetPlaneAlpha(float percent) override { SYS_SetAlphaC(percent); }
    int16_t DrawingMode() const override {
        // Without render options the mode is reported as 1.
        return gRenderOptions ? gRenderOptions->DrawingMode : 1;
    }
};

class LoadedPicture final : public BackgroundPicture {
public:
    // The file is read during construction, and a failure is kept for LoadFailed to report.
    explicit LoadedPicture(const std::string& path) : picture_(path.c_str(), 1) {}
    PictClass* Picture() const override { return &picture_; }
    bool LoadFailed() const override { return picture_.LoadFailed(); }

private:
    // Mutable because Picture is const yet hands out a writable pointer. The pointer is valid only
    // as long as this object lives.
    mutable PictClass picture_;
};

class PictureFiles final : public BackgroundPictureFiles {
public:
    // Only looked up: the picture is loaded while a view is painted, where no question may
    // open (the renderer's start asks about a missing one).
    int16_t FixTextureFileName(const std::string& name, int16_t folderId) override {
        // The name needs at least five characters: "a.bmp" passes, ".bmp" does not. Folder numbers
        // run from 0 to 32.
        if (name.size() <= 4 || folderId < 0 || folderId > 32)
            return 0;
        FolderDesc desc;
        desc.folderId = folderId;
        qenFolder folder(desc);
        folder.Refresh(0);
        std::string path;
        return folder.GetFullName(name, path) ? 1 : 0;
    }
    std::unique_ptr<BackgroundPicture> Load(const std::string& path) override {
        // The result is not null even when the file cannot be read, so the caller has to ask
        // LoadFailed.
        return std::make_unique<LoadedPicture>(path);
    }
};

}  // namespace

PrefsViewLink& Display_PrefsViews() {
    // Created at the first call and kept until the program ends; callers must not delete it.
    static Views views;
    return views;
}

BackgroundPictureFiles& Display_BackgroundPictureFiles() {
    static PictureFiles files;
    return files;
}

void PREFS_DrawGradient(const Rect16& rect, const RGB8& top, const RGB8& bottom) {
    // Top and bottom are both painted, hence the added 1.
    const int h = rect.bottom - rect.top + 1;
    if (h <= 0)
        return;
    for (int i = 0; i < h; ++i) {
        auto mix = [&](uint8_t a, uint8_t b) {
            // The products are computed as int, so they do not overflow a byte. From 200 to 100
            // over 4 rows this gives 200, 175, 150 and 125: the first row has the top colour, the
            // last stops one step short of the bottom one. Each term is rounded down separately,
            // so 255 to 255 can give 254.
            return static_cast<uint8_t>(a * (h - i) / h + b * i / h);
        };
        const RGB8 c(mix(top.red, bottom.red), mix(top.green, bottom.green),
                     mix(top.blue, bottom.blue));
        W2D_SetColor(&c);
        const auto y = static_cast<int16_t>(rect.top + i);
        W2D_LineTo(rect.left, y, rect.right, y);
    }
}
