// The localised string table.
#include "base/istring.h"

IString* gIString = nullptr;

const char* IString::GetString(uint32_t id) {
    if (id == 0 || id > entries_.size()) {
        ++unknownRequests_;
        return "";
    }
    LngEntry& e = entries_[id - 1];
    ++e.usesNow;
    ++e.usesInAll;
    return e.text.c_str();
}

void IString::ReleaseString(uint32_t id) {
    if (id >= 1 && id <= entries_.size())
        --entries_[id - 1].usesNow;
}

uint32_t IString::AppendEntry(const char* text) {
    LngEntry e;
    e.text = text ? text : "";
    entries_.push_back(std::move(e));
    return static_cast<uint32_t>(entries_.size());
}

IStringRef::IStringRef(uint32_t textId) : id(textId) {
    if (gIString)
        text = gIString->GetString(id);
}

IStringRef::~IStringRef() {
    if (gIString && text)
        gIString->ReleaseString(id);
}
