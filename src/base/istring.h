// IString: the localised string table; texts are fetched by numeric id (ids count from 1) and
// released after use. gIString is null while no language file is loaded; callers then use an
// empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IString {
public:
    IString() = default;

    // The text of an id; the empty text for an unknown id.
    const char* GetString(uint32_t id);
    // Ends one use of the text.
    void ReleaseString(uint32_t id);
    // Appends a text as the next id and answers the id (the loader fills the table this way).
    uint32_t AppendEntry(const char* text);
    uint32_t GetCount() const { return static_cast<uint32_t>(entries_.size()); }

private:
    struct LngEntry {
        std::string text;
        int32_t usesNow = 0;
        int32_t usesInAll = 0;
    };
    std::vector<LngEntry> entries_;
    int32_t unknownRequests_ = 0;
};

extern IString* gIString;

// Fetches a text on construction (when a table exists) and releases it on destruction.
class IStringRef {
public:
    explicit IStringRef(uint32_t textId);
    ~IStringRef();
    IStringRef(const IStringRef&) = delete;
    IStringRef& operator=(const IStringRef&) = delete;
    // The text, or the empty text when none is held.
    const char* Text() const { return text ? text : ""; }

    const char* text = nullptr;
    uint32_t id = 0;
};
