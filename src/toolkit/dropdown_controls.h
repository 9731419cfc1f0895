// Drop-down lists of the toolkit: the eight list operations mapped onto the native combo box,
// with the item data, selection by data value and bound variables of the list-control base;
// and the drop-down of the picture files of a program folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/qen_control.h"

class qenDropDownControl : public qenBaseListControl {
public:
    // Gives the combo box the font of that face, size and style when the face is given and the
    // box exists.
    qenDropDownControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                       const char* face, int16_t size, uint16_t style);
    ~qenDropDownControl() override;

    int16_t Add(const char* text) override;
    int16_t Insert(int16_t index, const char* text) override;
    // A null text clears the selection.
    int16_t SelectByText(const char* text) override;
    // -1 clears the selection.
    int16_t SetSelection(int16_t index) override;
    int16_t GetSelectedText(char* buffer, int16_t length) override;
    int16_t GetSelectedIndex(int16_t* index, char* buffer, int16_t length) override;
    int16_t Delete(int16_t index) override;
    int16_t ResetList() override;

    int16_t GetItemText(int16_t index, char* buffer, int16_t length);
    int16_t GetItemCount(int16_t* count);
    // The whole text of an entry; false for an index outside the list.
    bool GetItemText(int16_t index, std::string* text);
    // The whole selected text; false without a selection.
    bool GetSelectedText(std::string* text);
};

// Texts of the two fixed entries of a files drop-down.
constexpr uint32_t kTextNoPicture = 3691;
constexpr uint32_t kTextChoosePicture = 5332;

// The picture files of one program folder: entry 0 "no picture", entry 1 "choose another file",
// then the folder's pictures. Choosing entry 1 runs the picture chooser; a chosen file is
// brought into the folder and every files drop-down of that folder lists it. All files
// drop-downs are entered in one registry while they live.
class qenFilesDropDownControl : public qenDropDownControl {
public:
    // Copies the entries of an earlier files drop-down of the same folder and filter (and
    // selects entry 0); otherwise lists the folder's pictures.
    qenFilesDropDownControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                            const char* face, int16_t size, uint16_t style, int16_t folderId,
                            const char* filter);
    ~qenFilesDropDownControl() override;

    // The fixed entries, then with imagesOnly the folder's pictures (.bmp, .jpg, .jpeg, .lwi,
    // .tga, .tif, matched with case), else every file of the folder; entry 0 selected.
    void Fill(int16_t imagesOnly);
    // The selected file name; false for entry 0 and without a selection.
    int16_t GetSelectedFileName(char* buffer, int16_t length);
    bool GetSelectedFileName(std::string* name);
    int16_t GetFolderId() const { return folderId_; }
    const std::string& GetFilter() const { return filter_; }

    // Remembers the selection before a click and runs the chooser when entry 1 is chosen.
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;

    // Every files drop-down of the folder lists it again and keeps its selected file.
    static void RefreshAllForFolder(int16_t folderId);
    // The drop-downs alive, in the order they were made.
    static const std::vector<qenFilesDropDownControl*>& Registry();
    // For tests: forgets every entry (the drop-downs themselves are left alone).
    static void ResetRegistry();

private:
    // The fixed texts.
    static std::string FixedText(uint32_t id);
    int16_t folderId_ = 0;
    std::string filter_;
    int16_t lastSelection_ = 0;
};
