// The converters of the text kinds of a drawing: single-line texts, block attributes (for the
// block-reference converter), multi-line texts and arc-aligned texts, with the parser of the
// drawing's text codes. Coordinates stay in drawing units; the import driver scales them.
#include "files/dwgdxf/converters_texts.h"

#include <algorithm>
#include <cmath>

#include "base/current_language.h"
#include "base/qen_list.h"
#include "document/ent_data.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "entities/text_style.h"
#include "files/drawing/entities.h"
#include "files/drawing/text_codec.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/import_losses.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"

namespace {

// The characters of the program's 8-bit set that "%%d", "%%p" and "%%c" stand for.
constexpr char kDegreeSign = static_cast<char>(176);
constexpr char kPlusMinusSign = static_cast<char>(177);
constexpr char kDiameterSign = static_cast<char>(216);
constexpr uint8_t kUnderlined = 4;

// The characters the program's text keeps of the parsed text.
std::string Kept(const std::string& text) {
    return text.size() > static_cast<size_t>(kImportTextChars) ? text.substr(0, kImportTextChars) : text;
}

// A text whose extrusion is not the world Z stands on the plane of its object coordinates: its
// normal is the extrusion and its axes those of the plane, so that its angle turns the baseline
// from the plane's X axis as the drawing's rotation does. A flat text keeps the axes it was made
// with.
void StandOnPlane(const drawing::Vector3& extrusion, EntData* entity) {
    auto* text = dynamic_cast<TextClass*>(entity);
    const drawing::Vector3 n = extrusion.normalized();
    if (!text || !(n.length() > 0.5) || n == drawing::kZAxis)
        return;
    const drawing::Ocs ocs(n);
    const double width = text->xAxis.Length();
    const double factor = std::isfinite(width) && width > 0.0 ? width : 1.0;
    text->normal = Pt3D(n.x, n.y, n.z);
    text->xAxis = Pt3D(ocs.xAxis.x, ocs.xAxis.y, ocs.xAxis.z) * factor;
    text->yAxis = Pt3D(ocs.yAxis.x, ocs.yAxis.y, ocs.yAxis.z);
}

// A text whose characters the program's 8-bit set lacks (they became "?") is counted in the
// import log.
void NoteLostCharacters(const drawing::Entity& entity, const std::string& utf8, const std::string& characters) {
    const auto marks = [](const std::string& s) { return std::count(s.begin(), s.end(), '?'); };
    if (marks(characters) > marks(utf8))
        DwgImport_NoteChanged(DwgImport_KindName(entity), "characters the program's texts cannot hold became \"?\"");
}

bool IsLetterOf(char c, const char* letters) {
    for (const char* l = letters; *l; ++l)
        if (c == *l)
            return true;
    return false;
}

}  // namespace

std::string DwgImport_ProgramText(const std::string& utf8) {
    const int codePage = IString_CurrentLanguage() == "Russian" ? drawing::codepage::kCyrillic
                                                                : drawing::codepage::kWestern;
    return drawing::toProgramText(utf8, codePage);
}

void DwgImport_StripMTextPrefix(std::string& text) {
    if (text.size() < 2 || text[0] != '\\' || !IsLetterOf(text[1], "ACHQWTFfS"))
        return;
    const size_t semicolon = text.find(';');
    if (semicolon != std::string::npos)
        text.erase(0, semicolon + 1);
}

uint8_t DwgImport_ParseTextCodes(std::string& text) {
    uint8_t flags = 0;
    // "%%" codes: a code is looked at while at least three characters are left from it.
    for (size_t i = 0; i + 2 < text.size();) {
        if (text[i] != '%' || text[i + 1] != '%') {
            ++i;
            continue;
        }
        const char c = text[i + 2];
        switch (c) {
        case '%':
            text.replace(i, 3, 1, '%');
            ++i;
            break;
        case 'd':
        case 'D':
            text.replace(i, 3, 1, kDegreeSign);
            ++i;
            break;
        case 'p':
        case 'P':
            text.replace(i, 3, 1, kPlusMinusSign);
            ++i;
            break;
        case 'c':
        case 'C':
            text.replace(i, 3, 1, kDiameterSign);
            ++i;
            break;
        case 'u':
        case 'U':
            text.erase(i, 3);
            flags = kUnderlined;
            break;
        default:
            if (c >= '0' && c <= '9' && i + 4 < text.size()) {
                // Only the first of the three is checked; the others count as digits as they come.
                const int value = (c - '0') * 100 + (text[i + 3] - '0') * 10 + (text[i + 4] - '0');
                text.replace(i, 5, 1, static_cast<char>(((value % 256) + 256) % 256));
            }
            ++i;
            break;
        }
    }
    if (!text.empty() && text.front() == '{') {
        text.erase(0, 1);
        if (!text.empty() && text.back() == '}')
            text.pop_back();
    }
    // Backslash codes; after a removal the same place is looked at again.
    for (size_t i = 0; i + 2 < text.size();) {
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        const char next = text[i + 1];
        if (next == 'C' || next == 'L') {
            text.erase(i, 2);
        } else if (next == 'U') {
            text.erase(i, 2);
            flags = kUnderlined;
        } else if (next == 'F' || next == 'H' || next == 'f') {
            const size_t semicolon = text.find(';', i);
            if (semicolon == std::string::npos)
                break;
            text.erase(i, semicolon - i + 1);
        } else {
            ++i;
        }
    }
    return flags;
}

uint8_t DwgImport_ParseMTextCodes(std::string& text, std::string* font) {
    uint8_t flags = 0;
    std::string out;
    out.reserve(text.size());
    bool fontTaken = false;
    const auto through = [&](size_t from) {  // the index after the ";" that ends a value
        const size_t semicolon = text.find(';', from);
        return semicolon == std::string::npos ? text.size() : semicolon + 1;
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            ++i;
            continue;
        }
        const char code = text[i + 1];
        switch (code) {
        case 'P':
        case 'N':
        case 'X':
            out += "\\P";
            i += 2;
            break;
        case '~':
            out += ' ';
            i += 2;
            break;
        case '\\':
        case '{':
        case '}':
            out += code;
            i += 2;
            break;
        case 'L':
            flags |= kTextUnderline;
            i += 2;
            break;
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            i += 2;
            break;
        case 'S': {
            const size_t end = through(i + 2);
            const std::string stack = text.substr(i + 2, end - (i + 2) - (end <= text.size() && text[end - 1] == ';' ? 1 : 0));
            const size_t split = stack.find_first_of("^/#");
            if (split == std::string::npos) {
                out += stack;
            } else {
                const std::string top = stack.substr(0, split), bottom = stack.substr(split + 1);
                const auto trimmed = [](std::string v) {
                    while (!v.empty() && v.front() == ' ')
                        v.erase(0, 1);
                    return v;
                };
                out += trimmed(top);
                if (!trimmed(bottom).empty())
                    out += "/" + trimmed(bottom);
            }
            i = end;
            break;
        }
        case 'f':
        case 'F': {
            const size_t end = through(i + 2);
            const std::string spec = text.substr(i + 2, end - (i + 2) - (text[end - 1] == ';' ? 1 : 0));
            if (!fontTaken) {
                fontTaken = true;
                const size_t bar = spec.find('|');
                if (font)
                    *font = spec.substr(0, bar);
                if (spec.find("|b1") != std::string::npos)
                    flags |= kTextBold;
                if (spec.find("|i1") != std::string::npos)
                    flags |= kTextItalic;
            }
            i = end;
            break;
        }
        case 'A':
        case 'C':
        case 'c':
        case 'H':
        case 'Q':
        case 'T':
        case 'W':
        case 'p':
            i = through(i + 2);
            break;
        default:
            out += c;
            ++i;
            break;
        }
    }
    text.swap(out);
    // The "%%" codes; no brace or backslash code is left for the single-line pass to find.
    std::string percent = text;
    for (char& ch : percent)
        if (ch == '\\')
            ch = '\x01';
    const uint8_t more = DwgImport_ParseTextCodes(percent);
    for (char& ch : percent)
        if (ch == '\x01')
            ch = '\\';
    text.swap(percent);
    return static_cast<uint8_t>(flags | more);
}

void DwgImport_FillText(const drawing::Text& source, qenList* created, EntData* text) {
    if (!text)
        return;
    std::string characters = DwgImport_ProgramText(source.textString);
    NoteLostCharacters(source, source.textString, characters);
    const uint8_t flags = DwgImport_ParseTextCodes(characters);
    ImpResult r = 0;
    ImpSetTextStyle(&r, flags, text);
    ImpSetText(&r, Kept(characters).c_str(), text);
    ImpSetTextHeightF(&r, static_cast<float>(source.height), text);
    ImpSetTextAngle(&r, static_cast<float>(source.rotation * kDwgRadiansToDegrees), text);
    StandOnPlane(source.extrusion, text);
    text->SetSubType(2);
    DwgImport_MapColorAndLayer(source, created, text);
    text->Changed();
}

void DwgImport_ConvertAttribute(qenList* created, const drawing::Attribute& attribute) {
    // An invisible attribute is not drawn by the drawing's own program either.
    if (attribute.isInvisible())
        return;
    ImpResult r = 0;
    EntData* text = nullptr;
    ImpCreateText(&r, DwgImport_PointToPt3D(drawing::ocsToWcs(attribute.extrusion, attribute.position)),
                  &text);
    if (r != 0 || !text)
        return;
    DwgImport_FillText(attribute, created, text);
    if (ImpAppendToList(&r, created, text) != 0)
        delete text;
}

EntData* OdDbText_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::Text>(entity);
    // Attribute definitions stand for the values of the references' attributes, which make
    // their own texts; the definitions are not drawn.
    if (drawing::tryCast<drawing::AttributeDefinition>(&entity))
        return nullptr;
    ImpResult r = 0;
    EntData* text = nullptr;
    ImpCreateText(&r, DwgImport_PointToPt3D(drawing::ocsToWcs(source.extrusion, source.position)), &text);
    if (r != 0 || !text)
        return nullptr;
    DwgImport_FillText(source, created, text);
    return text;
}

EntData* OdDbMText_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& source = drawing::cast<drawing::MText>(entity);
    ImpResult r = 0;
    EntData* text = nullptr;
    ImpCreateText(&r, DwgImport_PointToPt3D(source.location), &text);
    if (r != 0 || !text)
        return nullptr;
    std::string characters = DwgImport_ProgramText(source.contents);
    NoteLostCharacters(entity, source.contents, characters);
    std::string font;
    const uint8_t flags = DwgImport_ParseMTextCodes(characters, &font);
    ImpSetTextStyle(&r, flags, text);
    ImpSetText(&r, Kept(characters).c_str(), text);
    ImpSetTextHeight(&r, static_cast<float>(source.textHeight), text);
    ImpSetTextAngle(&r, static_cast<float>(source.rotation() * kDwgRadiansToDegrees), text);
    // The font its first font switch names where the program has that face, else the default.
    const FontRecord* face = font.empty() ? nullptr : FONT_GetTable().FindByName(font.c_str(), 1);
    ImpSetTextFont(&r, face ? face->id : kFontPlotterId, text);
    text->SetSubType(2);
    // The location is the text's top; the program's text stands on its first point.
    text->RefPts(0).y -= source.textHeight;
    DwgImport_MapColorAndLayer(entity, created, text);
    text->Changed();
    return text;
}

EntData* OdDbArcAlignedText_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    // The text's font is read and nothing is made of it.
    drawing::cast<drawing::ArcAlignedText>(entity);
    return nullptr;
}
