// Dictionaries: their keys and values.
#include "files/drawing/dictionary_objects.h"

#include <algorithm>

#include "files/drawing/text_codec.h"

namespace drawing {

Handle Dictionary::getAt(std::string_view key) const {
    for (const Entry& e : entries_)
        if (equalsNoCase(e.key, key))
            return e.value;
    return kNullHandle;
}

std::string Dictionary::keyOf(Handle value) const {
    for (const Entry& e : entries_)
        if (e.value == value)
            return e.key;
    return {};
}

void Dictionary::setAt(std::string key, Handle value) {
    if (key.empty())
        throw Error(ErrorCode::InvalidName, "A dictionary key cannot be empty");
    for (Entry& e : entries_) {
        if (equalsNoCase(e.key, key)) {
            e.value = value;
            return;
        }
    }
    entries_.push_back({std::move(key), value});
}

bool Dictionary::remove(std::string_view key) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return equalsNoCase(e.key, key); });
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

}  // namespace drawing
