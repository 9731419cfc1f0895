// The 3D Studio filter of the Import/Export dialogs: imports a .3ds file through the 3DS reader
// in the import frame, with the options of grouping faces into meshes and smoothing them.
#pragma once

#include <cstdint>

#include "files/filters/file_filter.h"

class qen3DSFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 33;
    static constexpr int32_t kGroupBox = 3301, kSmoothBox = 3302;
    static constexpr int32_t kCheckReason = 1536;

    // owner and page: the owning dialog and its options page (both may be null);
    // description: the entry of the filter lists, also the settings section.
    qen3DSFilterC(FilterOwner *owner, FilterOptionsPage *page, const char *description);
    qen3DSFilterC() : qen3DSFilterC(nullptr, nullptr, "*.3DS") {}

    // Reads the file (or, without one, the file the open-file question gives) into the open
    // document in one undo step. 0 when the question was cancelled or the reader failed.
    int16_t Import(const FileSpec *spec) override;
    // Import only: writes nothing.
    int16_t Export(const FileSpec &spec) override;
    // Import: the two check boxes (made once, then shown; smoothing enabled with grouping).
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // OK reads both boxes back; a click on the grouping box enables the smoothing box.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    int16_t GroupMesh() const { return groupMesh_; }
    int16_t SmoothNormals() const { return smoothNormals_; }
    void SetOptions(int16_t group, int16_t smooth) {
        groupMesh_ = group ? 1 : 0;
        smoothNormals_ = smooth ? 1 : 0;
    }
    FilterOptionsPage::Control Box(int32_t id) const {
        return id == kGroupBox ? groupBox_ : id == kSmoothBox ? smoothBox_ : 0;
    }

private:
    int16_t groupMesh_ = 1;
    int16_t smoothNormals_ = 1;
    FilterOptionsPage::Control groupBox_ = 0, smoothBox_ = 0;
};
