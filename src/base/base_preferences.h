// The preferences the foundation's own services follow: how numbers are shown, the document
// unit, the custom data folder and the skin in use. The program installs the preferences
// store's answers at start-up; until then the defaults below answer, as while there is no
// preferences store.
#pragma once

#include <cstdint>
#include <string>

// The base skin while no preferences say otherwise.
inline constexpr const char kDefaultBaseSkinName[] = "Default";

class BasePreferences {
public:
    virtual ~BasePreferences() = default;
    // Decimal digits of shown lengths ("DisplayDecimalDigits"); 3 by default.
    virtual int DisplayDecimalDigits() const { return 3; }
    // Whether numbers are shown with a decimal comma; false by default.
    virtual bool CommaAsDecimal() const { return false; }
    // The document unit ("UnitType"); 1 (inches) by default.
    virtual int16_t UnitType() const { return 1; }
    // Whether the Pathes preferences exist at all; the custom data folder is looked at only
    // then. False by default.
    virtual bool HavePathPrefs() const { return false; }
    // The custom data folder and whether it is switched on.
    virtual bool CustomFolderChecked() const { return false; }
    virtual std::string CustomFolder() const { return std::string(); }
    // The skin in use ("" or "None" for none) and the base skin.
    virtual std::string SkinName() const { return std::string(); }
    virtual std::string BaseSkinName() const { return kDefaultBaseSkinName; }
};

// The installed preferences (the defaults while none are).
const BasePreferences& BasePrefs();
// Installs the preferences (null restores the defaults); the caller keeps them alive while
// installed. Answers the ones installed before.
const BasePreferences* BasePrefs_Install(const BasePreferences* prefs);
