// The string page of the render material dialog: an image file of the textures folder (with an
// entry that brings in a file from elsewhere), one of a list of strings, or a text it does not
// edit, as the argument's sub-type says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/render/sharg_pages.h"

// Argument sub-types of strings.
constexpr int16_t kArgSubStrImageFile = 9;
constexpr int16_t kArgSubStrEnum = 10;
constexpr int16_t kArgSubStrLightFile = 11;
// The textures folder.
constexpr int16_t kTexturesFolderId = 12;

// The picture suffixes the page lists, each after a ".", letter case counting.
constexpr const char* kStringPageSuffixes = "bmp;jpe;jpeg;jpg;lwi;tiff;tga;";
// Whether a file of the textures folder is listed by the page.
bool StringPage_ListsFile(const std::string& name);
// The files of the folder the page lists, in the folder's sorted order.
std::vector<std::string> StringPage_FolderImages(int16_t folderId);
// The full path of the folder's file of exactly that name; "" when it has none.
std::string StringPage_FolderFile(int16_t folderId, const std::string& name);

class StringCtlPage : public ShArgCtlPage {
public:
    enum : int32_t { kList = 150 };
    StringCtlPage(ShArgPageHost* owner, int32_t flags);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    int16_t GetSubType() const { return subType_; }

private:
    void OnSelect(qenEvent* event);
    int16_t subType_ = 0;
};
