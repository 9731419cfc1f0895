// Glyph outlines through FreeType: faces opened once per file for the run, outlines
// decomposed unhinted at the face's own units and scaled to thousandths of the em.
#include "platform/plat/glyph_paths.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <mutex>

namespace plat {
namespace {

struct Faces {
    std::mutex lock;
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> byFile;
};

Faces& TheFaces() {
    static Faces* faces = [] {
        auto* f = new Faces();
        if (FT_Init_FreeType(&f->library) != 0)
            f->library = nullptr;
        return f;
    }();
    return *faces;
}

struct Builder {
    GlyphPath* path;
    double scale;
    double lastX = 0.0, lastY = 0.0;
    bool open = false;
    void Add(char op, std::initializer_list<double> values) {
        GlyphPathPiece p;
        p.op = op;
        int i = 0;
        for (double v : values)
            p.pts[i++] = v;
        path->pieces.push_back(p);
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<Builder*>(user);
    if (b->open)
        b->Add('h', {});
    b->lastX = to->x * b->scale;
    b->lastY = to->y * b->scale;
    b->Add('m', {b->lastX, b->lastY});
    b->open = true;
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<Builder*>(user);
    b->lastX = to->x * b->scale;
    b->lastY = to->y * b->scale;
    b->Add('l', {b->lastX, b->lastY});
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* b = static_cast<Builder*>(user);
    const double cx = control->x * b->scale, cy = control->y * b->scale;
    const double x = to->x * b->scale, y = to->y * b->scale;
    b->Add('c', {b->lastX + 2.0 / 3.0 * (cx - b->lastX), b->lastY + 2.0 / 3.0 * (cy - b->lastY),
                 x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), x, y});
    b->lastX = x;
    b->lastY = y;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* b = static_cast<Builder*>(user);
    b->lastX = to->x * b->scale;
    b->lastY = to->y * b->scale;
    b->Add('c', {c1->x * b->scale, c1->y * b->scale, c2->x * b->scale, c2->y * b->scale,
                 b->lastX, b->lastY});
    return 0;
}

}  // namespace

bool GlyphPathOf(const std::string& fontFile, uint32_t codepoint, GlyphPath* path) {
    if (path == nullptr)
        return false;
    *path = GlyphPath{};
    Faces& faces = TheFaces();
    std::lock_guard<std::mutex> guard(faces.lock);
    if (faces.library == nullptr || fontFile.empty())
        return false;
    auto it = faces.byFile.find(fontFile);
    if (it == faces.byFile.end()) {
        FT_Face face = nullptr;
        if (FT_New_Face(faces.library, fontFile.c_str(), 0, &face) != 0)
            face = nullptr;
        it = faces.byFile.emplace(fontFile, face).first;
    }
    FT_Face face = it->second;
    if (face == nullptr || face->units_per_EM == 0)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0)
        return false;
    const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    Builder b{path, 1000.0 / face->units_per_EM};
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &b) != 0) {
        *path = GlyphPath{};
        return false;
    }
    if (b.open)
        b.Add('h', {});
    path->advance = face->glyph->metrics.horiAdvance * b.scale;
    if (!path->pieces.empty()) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        path->box[0] = box.xMin * b.scale;
        path->box[1] = box.yMin * b.scale;
        path->box[2] = box.xMax * b.scale;
        path->box[3] = box.yMax * b.scale;
    }
    return true;
}

}  // namespace plat
