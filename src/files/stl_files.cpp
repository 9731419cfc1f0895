// STL files: the writers (ASCII blocks per entity, binary records behind one head), the
// faceting question of an export, and the reader that builds mesh entities from the triangles
// the kernel's STL parser gives.
#include "files/stl_files.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/file_spec.h"
#include "base/product_table.h"
#include "base/progress_sink.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "facets/facet_cache.h"
#include "files/file_progress.h"
#include "files/file_replace.h"
#include "kernel/exchange/stl_reader.h"
#include "math/point_geometry.h"
#include "math/point_units.h"
#include "model/entity_facets.h"
#include "model/mesh_arrays.h"
#include "model/mesh_class.h"
#include "solids/solid_utils.h"

namespace {

// Moves STL triangles between files and document entities in both directions. Both writers go
// through Write, which gathers the qualifying entities, has solids and kernel surfaces faceted,
// turns the facets into triangles in the document's unit and hands the finished bytes to a
// replacing file write. StlRead loads the bytes, lets StlIsBinary choose the format and feeds the
// parsed triangles through AddTriangles and then CloseMesh, which passes the mesh to the document.
// Two variables outlive a call: the installed mesh question and the last unit factor.
constexpr int16_t kCounted = 1;  // the counted progress display
constexpr size_t kNameLimit = 48;

// Not owned: installing another question hands this pointer back to the caller and deletes
// nothing. While it is null, an export takes the entity's own facet parameters.
StlMeshQuestion* g_question = nullptr;
float g_unitFactor = 1.0f;

std::string Text(uint32_t id) {
    return FILE_MessageText(id);
}

// An empty result means the path did not fit the buffer; Write and StlRead both answer 0 on it.
std::string PathOf(const FileSpec& spec) {
    char path[kFileSpecTextSize * 2];
    return FileSpec_JoinPath(&spec, path, sizeof path) ? std::string(path) : std::string();
}

// "%9.6f" without the locale's decimal comma.
void AppendNumber(std::string& out, double v) {
    char digits[64];
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 6);
    const size_t n = r.ec == std::errc() ? size_t(r.ptr - digits) : 0;
    // Pads on the left to nine characters: 1.5 gives "1.500000", eight characters, so one space
    // goes in front, while -12.25 gives ten and gets none.
    if (n < 9)
        out.append(9 - n, ' ');
    out.append(digits, n);
}

struct Triangle {
    Pt3D normal, v[3];
};

// The writable triangles of an entity's facets in the document's unit: quads split into
// (0, 1, 2) and (2, 3, 0); degenerate ones left out.
std::vector<Triangle> TrianglesOf(EntData* entity, int16_t unit) {
    std::vector<Triangle> out;
    MeshFace* facets = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    DPt3D *vertices = nullptr, *normals = nullptr;
    GetMeshArrays(entity, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 2);
    if (!facets || !vertices)
        return out;
    // An index outside the vertex array makes the lambda fail, and the triangle that uses it is
    // left out instead of reading past the array.
    const auto vertexAt = [&](int32_t i, Pt3D* p) {
        if (i < 0 || i >= vertexCount)
            return false;
        *p = Pt3D(vertices[i].x, vertices[i].y, vertices[i].z);
        return true;
    };
    // A missing normal counts as the zero vector, so it adds nothing to the sum that decides the
    // facing below.
    const auto normalAt = [&](int32_t i) {
        return normals && i >= 0 && i < normalCount ? normals[i] : DPt3D(0.0f, 0.0f, 0.0f);
    };
    const auto add = [&](const MeshFace& f, int a, int b, int c) {
        Pt3D p[3];
        if (!vertexAt(f.vertex[a], &p[0]) || !vertexAt(f.vertex[b], &p[1]) ||
            !vertexAt(f.vertex[c], &p[2]))
            return;
        // Tested on the stored coordinates, before the unit conversion, so the 1e-6 limit is in
        // inches whatever the document's unit is.
        if (Pt3DDistance(p[0], p[1]) < 1e-6 || Pt3DDistance(p[1], p[2]) < 1e-6 ||
            Pt3DDistance(p[0], p[2]) < 1e-6 || ArePointsCollinear(&p[0], &p[1], &p[2]))
            return;
        Triangle t;
        NormalOfThreePoints(&t.normal, &p[2], &p[1], &p[0]);
        const DPt3D n0 = normalAt(f.normal[a]), n1 = normalAt(f.normal[b]), n2 = normalAt(f.normal[c]);
        const float sx = n0.x + n1.x + n2.x, sy = n0.y + n1.y + n2.y, sz = n0.z + n1.z + n2.z;
        // The written normal comes from the corners; the facet's own normals only settle its sign.
        // If their sum points against it, the normal is flipped, but the corner order stays as
        // stored. With no usable normals the length is about zero and the computed direction
        // stands.
        const double dot = double(sx) * t.normal.x + double(sy) * t.normal.y + double(sz) * t.normal.z;
        const double length = std::sqrt(double(sx) * sx + double(sy) * sy + double(sz) * sz);
        if (length >= 1e-14 && dot < 0.0)
            t.normal = Pt3D(-t.normal.x, -t.normal.y, -t.normal.z);
        for (int i = 0; i < 3; ++i)
            InchesToUnitsPt3D(&t.v[i], &p[i], unit);
        out.push_back(t);
    };
    for (int32_t i = 0; i < facetCount; ++i) {
        // Quad corners 0, 1, 2, 3 give triangles 0-1-2 and 2-3-0, which share the diagonal 0-2 and
        // run in the same direction. Each half is tested alone, so one may be dropped and the
        // other kept.
        add(facets[i], 0, 1, 2);
        if (!facets[i].IsTriangle())
            add(facets[i], 2, 3, 0);
    }
    return out;
}

// The block name: the entity's own name cut to 48 bytes at a character boundary, or "ascii".
std::string BlockName(EntData* entity) {
    if (!entity->Name || !entity->Name[0])
        return "ascii";
    std::string name(entity->Name);
    if (name.size() > kNameLimit) {
        size_t cut = kNameLimit;
        // name[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
        // moves back, so a two-byte character at bytes 47 and 48 is dropped whole and 47 bytes
        // remain.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

void PutFloat(std::string& out, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

std::string AsciiBlock(EntData* entity, const std::vector<Triangle>& triangles) {
    std::string s = "solid " + BlockName(entity) + "\r\n";
    for (const Triangle& t : triangles) {
        s += " facet normal ";
        AppendNumber(s, t.normal.x);
        s += ' ';
        AppendNumber(s, t.normal.y);
        s += ' ';
        AppendNumber(s, t.normal.z);
        s += "\r\n  outer loop\r\n";
        for (const Pt3D& v : t.v) {
            s += "   vertex  ";
            AppendNumber(s, v.x);
            s += ' ';
            AppendNumber(s, v.y);
            s += ' ';
            AppendNumber(s, v.z);
            s += "\r\n";
        }
        s += "  endloop\r\n endfacet\r\n";
    }
    s += "endsolid\r\n";
    return s;
}

// Builds the 84 bytes before the records: 80 of text, padded with spaces or cut to fit, then the
// triangle count with its lowest byte first. The text must stay exactly 80 bytes long, because
// HeaderCount looks for the count at offset 80.
std::string BinaryHead(uint32_t count) {
    std::string head(80, ' ');
    std::string text = "Created by ";
    if (!ProductTable::IsEmpty()) {
        char name[80] = {};
        if (const char* n = ProductTable::Current().GetName(name, sizeof name))
            text += n;
    }
    std::memcpy(&head[0], text.data(), std::min<size_t>(text.size(), 80));
    for (int i = 0; i < 4; ++i)
        head.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
    return head;
}

void BinaryRecords(std::string& out, const std::vector<Triangle>& triangles) {
    for (const Triangle& t : triangles) {
        PutFloat(out, float(t.normal.x));
        PutFloat(out, float(t.normal.y));
        PutFloat(out, float(t.normal.z));
        for (const Pt3D& v : t.v) {
            PutFloat(out, float(v.x));
            PutFloat(out, float(v.y));
            PutFloat(out, float(v.z));
        }
        // The two attribute bytes complete the record: twelve floats take 48 bytes, so a record is
        // 50. StlIsBinary and StlRead both rely on that size.
        out += "  ";
    }
}

int16_t Write(const FileSpec& spec, int16_t mode, bool binary) {
    const std::string path = PathOf(spec);
    if (path.empty())
        return 0;
    std::vector<EntData*> chosen;
    EntData* lastBody = nullptr;
    if (DocEntities())
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (StlIsExportable(e->entity, mode)) {
                chosen.push_back(e->entity);
                if (e->entity->IsType(0) != QEN_MESH)
                    lastBody = e->entity;
            }
    if (chosen.empty()) {
        Alerts().Ask(kMessageBoxOk, Text(mode == 3 ? 836 : 837).c_str(), Text(838).c_str());
        return 0;
    }
    // Meshes already have their facets, so a choice of meshes alone asks no question. Otherwise
    // one question, started from the last solid or surface, serves all of them, and it must be
    // answered before TrianglesOf reads any facets.
    if (lastBody && !StlExport_GetMeshParams(lastBody, mode))
        return 0;
    const int16_t unit = GetCurrentUnit();
    // One step more than there are entities, since the preparing stage counts as step 1: three
    // entities run from 1 to 4 of 4.
    const int32_t total = static_cast<int32_t>(chosen.size()) + 1;
    const std::string preparing = Text(839), writing = Text(840);
    Progress().Show(kCounted, preparing.c_str(), total, 1, 1);
    Alerts().ShowMessage(kMessageProgress, writing.c_str());
    std::string body;
    uint32_t count = 0;
    int32_t position = 1;
    for (EntData* entity : chosen) {
        Progress().Show(kCounted, writing.c_str(), total, 1, ++position);
        const std::vector<Triangle> triangles = TrianglesOf(entity, unit);
        if (binary) {
            BinaryRecords(body, triangles);
            count += static_cast<uint32_t>(triangles.size());
        } else {
            body += AsciiBlock(entity, triangles);
        }
    }
    // The head can be built only now, as its count covers the triangles that survived TrianglesOf
    // in all entities.
    const std::string data = binary ? BinaryHead(count) + body : body;
    const bool written = FILE_WriteReplacing(path, [&](std::FILE* f) {
        // A short write returns false, which makes Write answer 0.
        return std::fwrite(data.data(), 1, data.size(), f) == data.size();
    });
    Alerts().ShowMessage(kMessageProgress, Text(841).c_str());
    Progress().End(kCounted);
    return written ? 1 : 0;
}

bool ReadWhole(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *bytes = s.str();
    return true;
}

// Needs at least 84 bytes; both callers check the size first.
uint32_t HeaderCount(const std::string& bytes) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[80 + size_t(i)]);
    return n;
}

// Adds the triangles to the current mesh (made from the first one that is not degenerate).
void AddTriangles(const StlTriangles& t, float factor, bool scale, MeshClass** mesh,
                  const std::string& progressText, int64_t size, int64_t start, int64_t span) {
    const size_t n = t.Count();
    for (size_t i = 0; i < n; ++i) {
        if ((i & 1023) == 0 && size > 0)
            Progress().Show(kCounted, progressText.c_str(), int32_t(size > INT32_MAX ? INT32_MAX : size),
                            100, int32_t(start + (n ? span * int64_t(i) / int64_t(n) : 0)));
        Pt3D p[4];
        for (int c = 0; c < 3; ++c) {
            const float* v = &t.corners[i * 9 + size_t(c) * 3];
            p[c] = scale ? Pt3D(v[0] * factor, v[1] * factor, v[2] * factor)
                         : Pt3D(v[0], v[1], v[2]);
        }
        // AddQuad and ImpCreateMeshFace take four corners, so a triangle is passed as a quad whose
        // last corner repeats the first.
        p[3] = p[0];
        if (*mesh)
            (*mesh)->AddQuad(p[0], p[1], p[2], p[3]);
        else
            *mesh = ImpCreateMeshFace(p);
    }
}

// Ends the current mesh: the document takes it over, or it is deleted when there is no entity
// list. The pointer is cleared so that the next block starts a new mesh; a block that made no mesh
// adds nothing.
void CloseMesh(MeshClass** mesh) {
    if (!*mesh)
        return;
    (*mesh)->Changed();
    if (DocEntities())
        DocEntities()->Add(*mesh);
    else
        delete *mesh;
    *mesh = nullptr;
}

} // namespace

StlMeshQuestion* STL_InstallMeshQuestion(StlMeshQuestion* question) {
    StlMeshQuestion* before = g_question;
    g_question = question;
    return before;
}

bool StlIsExportable(EntData* entity, int16_t mode) {
    if (!entity || (mode == 3 && !entity->IsHighlighted(255)) || !entity->IsDisplayable())
        return false;
    const int32_t type = entity->IsType(0);
    return type == QEN_MESH || type == QEN_ASURFACE || type == QEN_SOLID;
}

int16_t StlExport_GetMeshParams(EntData* entity, int16_t mode) {
    if (!entity)
        return 0;
    FacetParams params;
    if (g_question) {
        // A cancelled question returns before any entity is faceted again.
        if (!g_question->Ask(entity, mode, &params))
            return 0;
    } else {
        int16_t flag = 0;
        GetFacetParams(entity, &params, &flag);
        params.spare = 0.0;
    }
    if (DocEntities())
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (StlIsExportable(e->entity, mode) && e->entity->IsType(0) != QEN_MESH)
                Solid_FacetForExport(e->entity, &params, 0, 1);
    return 1;
}

int16_t StlWriteAscii(const FileSpec& spec, int16_t mode) {
    return Write(spec, mode, false);
}

int16_t StlWriteBinary(const FileSpec& spec, int16_t mode) {
    return Write(spec, mode, true);
}

float StlUnitFactor(int16_t unitsIndex) {
    // Inches per file unit: 25.4 millimetres times 0.03937008 gives about 1 inch.
    static const float kFactors[] = {1.0f, 12.0f, 0.03937008f, 0.39370078f, 39.37008f};
    if (unitsIndex >= 0 && unitsIndex <= 4)
        g_unitFactor = kFactors[unitsIndex];
    return g_unitFactor;
}

bool StlIsBinary(const std::string& bytes) {
    // The size is tested first, because a binary head may itself begin with "solid". Two triangles
    // must give 84 + 100 = 184 bytes. The 64-bit product keeps a huge count from wrapping round to
    // a matching size.
    if (bytes.size() >= 84 && bytes.size() == 84 + 50 * uint64_t(HeaderCount(bytes)))
        return true;
    size_t i = 0;
    while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i])))
        ++i;
    // The word "solid" alone is not enough; "facet" must follow somewhere after it. An ASCII solid
    // without facets goes on to the byte test.
    if (bytes.compare(i, 5, "solid") == 0 && bytes.find("facet", i + 5) != std::string::npos)
        return false;
    for (size_t k = 84; k < bytes.size() && k < 212; ++k)
        if (static_cast<unsigned char>(bytes[k]) > 127)
            return true;
    return false;
}

int16_t StlRead(const FileSpec& spec, int16_t unitsIndex, bool skipDamaged) {
    const float factor = StlUnitFactor(unitsIndex);
    const std::string path = PathOf(spec);
    std::string bytes;
    if (path.empty() || !ReadWhole(path, &bytes))
        return 0;
    const bool binary = StlIsBinary(bytes);
    Alerts().ShowMessage(kMessageProgress, Text(binary ? 3725 : 3726).c_str());
    const std::string reading = Text(4007);
    const int64_t size = static_cast<int64_t>(bytes.size());
    MeshClass* mesh = nullptr;
    if (binary) {
        // 134 is the 84-byte head plus one record, so a file without triangles is refused as well.
        if (size < 134 || (size - 84) % 50 != 0) {
            const std::string text = std::string(spec.name) + " " + Text(3728);
            Alerts().Ask(kMessageBoxOk, text.c_str(), Text(3727).c_str());
            Alerts().ShowMessage(kMessagePromptAgain, "");
            return 0;
        }
        // The count comes from the file's size, not from the head. A 284-byte file is read as four
        // triangles even if its head says otherwise; the user is then told and the read goes on.
        const uint32_t count = static_cast<uint32_t>((size - 84) / 50);
        if (HeaderCount(bytes) != count)
            Alerts().Ask(kMessageBoxOk, Text(3729).c_str(), Text(3727).c_str());
        StlTriangles triangles;
        KernelStl_ReadBinary(bytes, count, &triangles);
        bytes.clear();
        AddTriangles(triangles, factor, true, &mesh, reading, size, 84, size - 84);
        CloseMesh(&mesh);
    } else {
        // The ASCII parser opens the file by its path, so the loaded bytes are released first;
        // size was taken earlier and still serves the progress display.
        bytes.clear();
        std::vector<StlTriangles> blocks;
        StlAsciiDamage damage;
        if (!KernelStl_ReadAsciiBlocks(path, &blocks, skipDamaged, &damage)) {
            // A damaged file is refused whole: the open document stays as it was.
            if (damage.line > 0) {
                const std::string text = std::string(spec.name) + " " + Text(5789) + " " +
                                         std::to_string(damage.line) + " (" + damage.what + ")";
                Alerts().Ask(kMessageBoxOk, text.c_str(), Text(3727).c_str());
            }
            Alerts().ShowMessage(kMessagePromptAgain, "");
            return 0;
        }
        if (damage.skippedFacets > 0) {
            const std::string text = std::string(spec.name) + ": " + std::to_string(damage.skippedFacets) +
                                     " " + Text(5790) + " " + std::to_string(damage.line);
            Alerts().Ask(kMessageBoxOk, text.c_str(), Text(3727).c_str());
        }
        for (size_t b = 0; b < blocks.size(); ++b) {
            // Progress gives each block an equal share of the file's size, whatever its real
            // length: with three blocks in 3000 bytes, the second runs from 1000 to 2000.
            AddTriangles(blocks[b], factor, false, &mesh, reading, size,
                         size * int64_t(b) / int64_t(blocks.size()), size / int64_t(blocks.size()));
            CloseMesh(&mesh);
        }
    }
    Progress().End(kCounted);
    Alerts().ShowMessage(kMessagePromptAgain, "");
    return 1;
}
