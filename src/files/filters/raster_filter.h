// The raster image import filter of the Import/Export and Convert dialogs: reads a picture file
// of one of many formats into a picture entity lying on the work plane, its lower left corner or
// its centre where the view shows the model origin, or at the work plane's origin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/filters/file_filter.h"
#include "math/pt3d.h"

class ViewClass;

// Where an image of pixelW x pixelH pixels lies on the plane (origin, normal) in a view that
// faces it: scaled by the view's screen scale, its lower left corner on the model origin's
// screen point; centred there with centre; moved by planeOrigin minus that point with
// atPlaneOrigin. The corners in the picture entity's order (lower left, upper right, upper
// left, lower right). False when the view has no scale or the image no pixels.
bool FILTER_RasterCorners(const ViewClass& view, int32_t pixelW, int32_t pixelH, bool centre,
                          bool atPlaneOrigin, const Pt3D& planeOrigin, const Pt3D& planeNormal,
                          Pt3D out[4]);

class qenBMPFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 73;
    static constexpr int32_t kFormatList = 1;
    // The type of every image format at once (text 5556).
    static constexpr int16_t kAnyImageType = 66;

    // description: the list entry and the settings section (null: text 5545).
    qenBMPFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description = nullptr);

    // The open dialog's file type of the chosen format; a name outside the table is logged and
    // answers every image type.
    int16_t GetTypeId() const override;
    // Places the file's picture (or, without one, the file the open dialog gives) on the work
    // plane: one undo step with the merge flag, else into a model window. 0 when the question
    // was cancelled, the break flag is raised or the image cannot be read (a LightWorks image
    // never can: the format says so before any question); else 1.
    int16_t Import(const FileSpec* spec) override;
    // Import: the format list, its note and the two placement boxes with their explanations
    // (made once, loaded from the settings on every call, then shown); export has no options.
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // A choice in the format list sets the format and its note.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    // "WorkPlaneStartPoint" and "ImageCenter", import direction only.
    void SaveSettings() override;
    void LoadSettings() override;

    // The list's names in order, text 5556 last.
    static std::vector<std::string> FormatItems();
    // The type of a format name; -1 for a name outside the table.
    static int16_t TypeIdOf(const std::string& format);

    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& format) { format_ = format; }
    // The note under the list: text 5604 for the lossless formats, else "".
    const std::string& Note() const { return note_; }
    // The two placement options: the check boxes when they exist, else the settings.
    bool ImageCenter() const;
    bool WorkPlaneStartPoint() const;
    FilterOptionsPage::Control CenterBox() const { return centerBox_; }
    FilterOptionsPage::Control StartPointBox() const { return startBox_; }
    FilterOptionsPage::Control FormatList() const { return formatList_; }

private:
    std::vector<FilterOptionsPage::Control> Controls() const;
    void SetNote();
    bool ReadOption(const char* key) const;

    std::string format_ = "BMP";
    std::string note_;
    FilterOptionsPage::Control startBox_ = 0, centerBox_ = 0, centerText_ = 0, startText_ = 0;
    FilterOptionsPage::Control formatList_ = 0, formatLabel_ = 0, formatNote_ = 0;
};
