// The texts of the interface by number.
#include "shell/ui_text.h"

#include "base/istring.h"

std::string Menu_Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    // Texts the language file does not hold yet read as their placeholder.
    if (text.rfind("[text ", 0) == 0)
        return std::string();
    return text;
}
