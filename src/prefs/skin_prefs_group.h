// The skin preferences: the skin in use (an ini file of the skins folder), the icon set and
// the press effect, with the style record of each of the nine skinned elements that the
// palettes, the message line, the view-rotation panel and the design explorer draw with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prefs/prefs_store.h"

class IniFile;

// What the skin preferences ask of the skin pictures: the program installs the palettes'
// (the picture cache and the prebuilt palette buttons); without one nothing is cached.
class PrefsSkinPictures {
public:
    virtual ~PrefsSkinPictures() = default;
    // Forgets every cached skin picture.
    virtual void ClearCache() = 0;
    // Builds the released face of every palette button of the current skin.
    virtual void PrebuildPaletteButtons() = 0;
};
// Installs it (null: none); answers the one installed before.
PrefsSkinPictures* PREFS_InstallSkinPictures(PrefsSkinPictures* pictures);

// The style of one skinned element, as read from its skin file section.
struct SkinTypeRecord {
    // 0 the element's own picture, 1 a solid colour, 2 a bitmap resource, 3 a bitmap file,
    // 4 a built-in picture.
    int32_t skinType = 0;
    // Type 1: red + green * 256 + blue * 65536; types 2 and 4: a resource number.
    int32_t value = 0;
    // Type 3: the picture's file name as the skin file writes it.
    std::string bitmapFile;
    int32_t keyRed = 217, keyGreen = 217, keyBlue = 243;
    int64_t reserved = 0;
    bool vertSeparate = false;
    bool horzSeparate = false;
    double bg[3] = {1.0, 1.0, 1.0};
    double fg[3] = {1.0, 1.0, 1.0};
    double fg3D[3] = {1.0, 1.0, 1.0};
    double fg2D[3] = {1.0, 1.0, 1.0};
    double fgLight[3] = {1.0, 1.0, 1.0};
};

// The skin's toolbar options: the palettes' border colour and the skin's press effect.
struct SkinToolbarOptions {
    int32_t red = 120, green = 120, blue = 120;
    int32_t pressEffect = 0;
};

class qenSkinPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Skins";
    static constexpr uint16_t kId = 23;
    static constexpr const char* kNoSkinName = "None";
    // The folder of the skin files.
    static constexpr int16_t kSkinsFolder = 27;
    static constexpr int kNumSkinTypes = 9;
    // The element sections in element order.
    static const char* const kElementNames[kNumSkinTypes];

    qenSkinPrefsGroup();

    // "IconsName" first, then the skin ("SkinName" of the user file over "DefWinSkinName" of
    // the factory file, falling back to the latter when no skin file matches it), then
    // "PressEffect".
    void LoadOther(const IniFile& own, const IniFile& factory) override;
    // The names when they differ from those last written (both at the first save).
    int SaveOther(IniFile& own) override;

    // Loads the skin file of the name ("None": no skin). A skin that cannot be loaded turns
    // the name into "None". With apply, the skin pictures are rebuilt unless no skin was in
    // use before.
    void SetSkinName(std::string& name, bool apply);
    // With apply and a new name, the next SetSkinName reloads the skin (the icon folder is
    // chosen while a skin file is read).
    void SetIconsName(const std::string& name, bool apply);
    // The program's own look of the palettes; nothing calls it yet.
    void ApplyBuiltInSkin();
    // Reads the skin file of the name; false (nothing changed) when the skins folder has none.
    bool LoadSkinFile(const std::string& name);

    // n 0..8: element n is drawn skinned; n 9: a skin is in use.
    int16_t IsElementEnabled(int n) const;
    // The record of element n (0..8); a larger n is reported and answers element 0's.
    const SkinTypeRecord& GetSkinType(int n) const;
    const SkinToolbarOptions& GetToolbarOptions() const { return toolbar_; }

    const std::string& GetSkinName() const { return skinName_; }
    const std::string& GetIconsName() const { return iconsName_; }
    // "Default" or "Classic" once a skin file was read, empty before.
    const std::string& GetIconFolderName() const { return iconFolder_; }
    bool GetPressEffect() const { return Flag(pressEffect_); }
    void SetPressEffect(bool on) { SetFlag(pressEffect_, on); }
    // The skin files found at construction, by name, in the folder's order.
    const std::vector<std::string>& SkinNames() const { return skinNames_; }
    const std::string& BuiltInSkinName() const { return builtInName_; }

private:
    void DisableAll();

    size_t pressEffect_ = 0;
    std::string iconFolder_;
    std::vector<std::string> skinNames_;
    std::string skinName_;
    std::string builtInName_ = kNoSkinName;
    std::string iconsName_;
    SkinTypeRecord records_[kNumSkinTypes];
    int16_t enabled_[kNumSkinTypes] = {};
    SkinToolbarOptions toolbar_;
    std::string savedSkinName_;
    std::string savedIconsName_;
};
