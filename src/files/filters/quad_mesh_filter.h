// The quad-mesh filter (offered only under the product's option B): exports the document's
// quadrilateral meshes as a text file, a plain listing of their points or a panel-code input
// deck, optionally wrapped in the deck's fixed header and footer. It writes the file itself.
#pragma once

#include <cstdint>
#include <string>

#include "files/filters/file_filter.h"

class EntData;
class MeshClass;

class qenMeshFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 17;
    static constexpr int32_t kListingButton = 1700, kDeckButton = 1701, kThirdButton = 1702,
                             kHeaderBox = 1703;
    static constexpr int32_t kClickReason = 1792;

    // owner and page: the owning dialog and its options page (both may be null).
    qenMeshFilterC(FilterOwner* owner, FilterOptionsPage* page);
    qenMeshFilterC() : qenMeshFilterC(nullptr, nullptr) {}

    // Export only: reads nothing.
    int16_t Import(const FileSpec* spec) override;
    // Writes the qualifying meshes (with the selection flag only the marked ones) in the
    // output format: 1 when written, 0 without a document or when the file cannot be made.
    int16_t Export(const FileSpec& spec) override;
    // Export: the group box, the three format buttons (the third always disabled) and the
    // header box (enabled with the deck format); made once, then shown.
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // OK reads the buttons and the box back; a click on a format button enables the box for
    // the deck format.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    int16_t Format() const { return format_; }
    bool HeaderAndFooter() const { return header_; }
    void SetFormat(int16_t format, bool header) {
        format_ = format;
        header_ = header;
    }
    FilterOptionsPage::Control Control(int32_t id) const;

    // The text of the file for the meshes of the document as the options ask (the entities
    // marked as for the export).
    std::string Text(int16_t mode) const;

    // Rows and columns of a mesh: 2 x 2 for a plain mesh of four points, the curves of a mesh
    // from curves and its vertices divided among them, the stored sizes of a grid mesh. false
    // when the mesh gives no row.
    static bool RowsAndColumns(MeshClass* mesh, int32_t* rows, int32_t* columns);

private:
    int16_t format_ = 0;
    bool header_ = false;
    FilterOptionsPage::Control group_ = 0, listing_ = 0, deck_ = 0, third_ = 0, headerBox_ = 0;
};
