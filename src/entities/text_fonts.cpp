// The font-face table of the texts.
#include "entities/text_fonts.h"

#include <strings.h>

#include <string>
#include <vector>

#include "entities/app_fonts.h"

namespace {
std::vector<std::string>& Faces() {
    static std::vector<std::string> faces{"Arial"};
    return faces;
}
}  // namespace

int16_t FindFontByName(const char* name) {
    if (name) {
        const auto& faces = Faces();
        for (size_t i = 0; i < faces.size(); ++i)
            if (strcasecmp(faces[i].c_str(), name) == 0)
                return static_cast<int16_t>(i);
    }
    return FONT_GetDefaultIndex();
}

const char* GetFontNameById(int16_t fontId) {
    const auto& faces = Faces();
    if (fontId < 0 || static_cast<size_t>(fontId) >= faces.size())
        return "UNDEFINED";
    return faces[static_cast<size_t>(fontId)].c_str();
}

int16_t FONT_AddFace(const char* name) {
    if (!name || !*name)
        return -1;
    auto& faces = Faces();
    for (size_t i = 0; i < faces.size(); ++i)
        if (strcasecmp(faces[i].c_str(), name) == 0)
            return static_cast<int16_t>(i);
    if (faces.size() >= 32767)
        return -1;
    faces.emplace_back(name);
    return static_cast<int16_t>(faces.size() - 1);
}

void FONT_ResetFaces() { Faces().assign(1, "Arial"); }
