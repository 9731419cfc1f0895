// The binary COB reader: chunk by chunk, every field read through a cursor that refuses to
// step past the end of the file, so a cut-short object ends the import with what came before.
#include "files/cob_import.h"
#include "files/filters/import_frame.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/alert_sink.h"
#include "base/ds_line_font.h"
#include "base/file_spec.h"
#include "base/progress_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"

namespace {

constexpr size_t kHeaderBytes = 32;
constexpr size_t kTextLimit = 255;

// A little-endian cursor over the file; every read fails once the bytes run out.
class Cursor {
public:
    explicit Cursor(const std::string &bytes) : bytes_(bytes) {}
    bool Skip(size_t n) {
        if (n > bytes_.size() - at_)
            return false;
        at_ += n;
        return true;
    }
    bool Bytes(void *out, size_t n) {
        if (n > bytes_.size() - at_)
            return false;
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool U8(uint8_t *v) { return Bytes(v, 1); }
    bool U16(uint16_t *v) {
        unsigned char b[2];
        if (!Bytes(b, 2))
            return false;
        *v = uint16_t(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(uint32_t *v) {
        unsigned char b[4];
        if (!Bytes(b, 4))
            return false;
        *v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
             (uint32_t(b[3]) << 24);
        return true;
    }
    bool F32(float *f) {
        uint32_t bits = 0;
        if (!U32(&bits))
            return false;
        std::memcpy(f, &bits, 4);
        return true;
    }
    // A 16-bit length and that many characters; the first 255 are kept.
    bool Text(std::string *out) {
        uint16_t n = 0;
        if (!U16(&n) || n > bytes_.size() - at_)
            return false;
        out->assign(bytes_.data() + at_, std::min<size_t>(n, kTextLimit));
        at_ += n;
        return true;
    }
    void Back(size_t n) { at_ -= std::min(n, at_); }
    size_t Left() const { return bytes_.size() - at_; }
    size_t At() const { return at_; }

private:
    const std::string &bytes_;
    size_t at_ = 0;
};

// Name (an unused word, then the text), local axes and position; the position as the matrix
// whose rows are the file matrix's columns.
bool ReadPlacement(Cursor *c, std::string *name, Matrix3D *position) {
    uint16_t unused = 0;
    if (!c->U16(&unused) || !c->Text(name) || !c->Skip(4 * 3 * 4))
        return false;
    float file[3][4];
    for (auto &row : file)
        for (float &v : row)
            if (!c->F32(&v))
                return false;
    *position = Matrix3D();
    position->type = 0;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 3; ++i)
            position->m[j][i] = file[i][j];
        position->m[j][3] = j == 3 ? 1.0 : 0.0;
    }
    return true;
}

// The polygon object into a new mesh; null when the data end early.
MeshClass *ReadPolygonObject(Cursor *c) {
    std::string name;
    Matrix3D position;
    if (!ReadPlacement(c, &name, &position))
        return nullptr;
    uint32_t vertexCount = 0;
    // Each vertex takes 12 bytes: a count beyond what is left ends the import.
    if (!c->U32(&vertexCount) || vertexCount > c->Left() / 12)
        return nullptr;
    std::vector<Pt3D> vertices(vertexCount);
    for (Pt3D &v : vertices) {
        float x = 0, y = 0, z = 0;
        c->F32(&x);
        c->F32(&y);
        c->F32(&z);
        v = Pt3D(x, y, z);
    }
    uint32_t textureCount = 0;
    if (!c->U32(&textureCount) || textureCount > c->Left() / 8 ||
        !c->Skip(8 * size_t(textureCount)))
        return nullptr;
    uint32_t faceCount = 0;
    if (!c->U32(&faceCount))
        return nullptr;
    auto *mesh = new (std::nothrow) MeshClass();
    if (!mesh)
        return nullptr;
    for (uint32_t f = 0; f < faceCount; ++f) {
        uint8_t flags = 0;
        uint16_t corners = 0, material = 0;
        if (!c->U8(&flags) || !c->U16(&corners) || (!(flags & 8) && !c->U16(&material)) ||
            size_t(corners) * 8 > c->Left()) {
            delete mesh;
            return nullptr;
        }
        Pt3D p[4];
        bool usable = !(flags & 8) && (corners == 3 || corners == 4);
        for (uint16_t k = 0; k < corners; ++k) {
            uint32_t vertex = 0, texture = 0;
            c->U32(&vertex);
            c->U32(&texture);
            if (vertex >= vertexCount)
                usable = false;
            else if (k < 4)
                p[k] = vertices[vertex];
        }
        // AddFace keeps a four-cornered face a quad.
        if (usable)
            mesh->AddFace(corners, p, int32_t(faceCount));
    }
    mesh->SetName(name.c_str());
    mesh->Transform(2, &position);
    mesh->Changed();
    return mesh;
}

// The material's colour; false when its data end early.
bool ReadMaterial(Cursor *c, RGB8 *colour) {
    uint16_t number = 0;
    float values[8];
    if (!c->U16(&number) || !c->Skip(3))
        return false;
    for (float &v : values)
        if (!c->F32(&v))
            return false;
    auto channel = [](float v) {
        const double scaled = double(v) * 255.0;
        // Not a number reads as 0, like a negative channel.
        return uint8_t(!(scaled > 0) ? 0 : scaled >= 255 ? 255 : int(scaled));
    };
    *colour = RGB8(channel(values[0]), channel(values[1]), channel(values[2]));
    // Optional blocks: "e:", "t:", "b:", in this order.
    char tag[2];
    uint8_t flag = 0;
    std::string text;
    if (!c->Bytes(tag, 2))
        return true;
    if (tag[0] == 'e' && tag[1] == ':') {
        if (!c->U8(&flag) || !c->Text(&text) || !c->Bytes(tag, 2))
            return false;
    }
    if (tag[0] == 't' && tag[1] == ':') {
        if (!c->U8(&flag) || !c->Text(&text) || !c->Skip(16) || !c->Bytes(tag, 2))
            return false;
    }
    if (tag[0] == 'b' && tag[1] == ':')
        return c->U8(&flag) && c->Text(&text) && c->Skip(20);
    c->Back(2);
    return true;
}

} // namespace

int16_t Cob_ReadBytes(const std::string &bytes) {
    if (bytes.size() < kHeaderBytes || bytes.compare(0, 8, "Caligari") != 0 || bytes[15] != 'B')
        return 0;
    Cursor c(bytes);
    c.Skip(kHeaderBytes);
    MeshClass *current = nullptr; // the mesh the next material colours
    // Where a chunk could not be read: the rest of the file is not read.
    size_t damagedAt = 0;
    bool damaged = false;
    std::map<std::string, int32_t> skipped;  // chunks passed over, by kind
    char type[4];
    while (!damaged && c.Left() > 0) {
        const size_t chunkAt = c.At();
        damaged = true;
        damagedAt = chunkAt;
        if (!c.Bytes(type, 4))
            break;
        uint16_t major = 0, minor = 0;
        uint32_t id = 0, parent = 0, size = 0;
        if (!c.U16(&major) || !c.U16(&minor) || !c.U32(&id) || !c.U32(&parent) || !c.U32(&size))
            break;
        Progress().Advance(kProgressSpinner);
        Progress().Show(1, "Importing COB...", int32_t(bytes.size()), 1, int32_t(c.At()));
        const std::string kind(type, 4);
        // A chunk's type is four letters (a blank pads a short one): anything else is a
        // damaged chunk, and nothing behind it can be trusted.
        if (!std::all_of(kind.begin(), kind.end(), [](char ch) {
                return std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ' || ch == '_';
            }))
            break;
        if (kind == "Grou") {
            std::string name;
            Matrix3D position;
            if (!ReadPlacement(&c, &name, &position))
                break;
        } else if (kind == "PolH") {
            MeshClass *mesh = ReadPolygonObject(&c);
            if (!mesh)
                break;
            if (DocEntities()) {
                DocEntities()->Add(mesh);
                current = mesh;
            } else {
                delete mesh;
                current = nullptr;
            }
        } else if (kind == "Mat1") {
            RGB8 colour;
            if (!ReadMaterial(&c, &colour))
                break;
            if (current)
                current->SetPenRecord(&colour);
        } else if (kind == "END ") {
            damaged = false;
            break;  // the end chunk: what follows is no part of the scene
        } else if (int32_t(size) >= 0) {
            // A chunk of a kind this reader does not read (a light, a camera) is passed over
            // and named in the import's box; the units chunk says nothing to read.
            if (kind != "Unit")
                ++skipped[kind];
            if (!c.Skip(std::min<size_t>(size, c.Left())))
                break;
        }
        damaged = false;
    }
    Progress().End(1);
    if (damaged)
        FILTER_NoteImportLoss("the file from byte " + std::to_string(damagedAt) +
                              " on (a chunk that cannot be read)");
    if (!skipped.empty()) {
        int32_t n = 0;
        std::string kinds;
        for (const auto &[name, count] : skipped) {
            n += count;
            kinds += (kinds.empty() ? "" : ", ") + name;
        }
        FILTER_NoteImportLoss(std::to_string(n) + (n == 1 ? " chunk" : " chunks") +
                              " of a kind this reader does not read (" + kinds + ")");
    }
    return 1;
}

int16_t CobImport(const FileSpec &spec) {
    char path[kFileSpecTextSize * 2];
    std::string bytes;
    bool opened = false;
    if (FileSpec_JoinPath(&spec, path, sizeof path)) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            bytes = s.str();
            opened = true;
        }
    }
    if (opened && Cob_ReadBytes(bytes))
        return 1;
    const std::string text = std::string(spec.name) + " is not a readable binary COB file.";
    AlertBox(kMessageBoxOk, text.c_str(), "Importing COB");
    return 0;
}
