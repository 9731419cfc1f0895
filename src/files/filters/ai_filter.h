// The Illustrator filter of the Import/Export dialogs: imports an Illustrator file through the
// Illustrator reader with the filter's three options (paths grouped, fills as polygons, Bézier
// pieces merged), in the import frame; exports the view through the save dispatcher.
#pragma once

#include <cstdint>

#include "files/ai_import.h"
#include "files/filters/file_filter.h"

class qenAIFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 32;
    static constexpr int32_t kGroupBox = 3201, kPolygonBox = 3202, kBezierBox = 3203;

    // owner and page: the owning dialog and its options page (both may be null);
    // description: the entry of the filter lists, also the settings section.
    qenAIFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);
    qenAIFilterC() : qenAIFilterC(nullptr, nullptr, "*.AI") {}

    // Reads the file (or, without one, the file the open-file question gives) into the open
    // document (merged in one undo step with the merge flag, else into a model window of its
    // own). 0 when the question was cancelled; else the reader's answer.
    int16_t Import(const FileSpec* spec) override;
    // Import: the three check boxes (made once, then shown); export has no options.
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // OK reads the three boxes back.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    const AiImportOptions& Options() const { return options_; }
    void SetOptions(const AiImportOptions& options) { options_ = options; }
    FilterOptionsPage::Control Box(int32_t id) const {
        return id == kGroupBox ? groupBox_ : id == kPolygonBox ? polygonBox_
                                           : id == kBezierBox  ? bezierBox_ : 0;
    }

private:
    AiImportOptions options_;
    FilterOptionsPage::Control groupBox_ = 0, polygonBox_ = 0, bezierBox_ = 0;
};
