// The 3D Studio reader: the file is loaded whole, its chunks walked with every length checked
// against its parent and the buffer, and the faces turned into meshes coloured by material.
#include <algorithm>
#include "files/three_ds_import.h"
#include "files/filters/import_frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

#include "base/alert_sink.h"
#include "base/ds_line_font.h"
#include "base/file_spec.h"
#include "base/progress_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "model/mesh_class.h"

namespace {

// Chunk identifiers in the order the reader descends: kMain must open the file, kData is looked
// for right after its six-byte header, and the scale, material and named-object chunks are looked
// for from the start of kData's contents.
constexpr uint16_t kMain = 0x4D4D, kData = 0x3D3D, kMasterScale = 0x0100;
constexpr uint16_t kMaterial = 0xAFFF, kMaterialName = 0xA000, kAmbient = 0xA010,
                   kDiffuse = 0xA020;
constexpr uint16_t kColourFloat = 0x0010, kColourBytes = 0x0011;
constexpr uint16_t kNamedObject = 0x4000, kTriangleMesh = 0x4100, kPoints = 0x4110;
constexpr uint16_t kFaces = 0x4120, kMaterialGroup = 0x4130;
constexpr size_t kObjectNameLimit = 512;
constexpr int32_t kSmoothingFaceLimit = 500;
constexpr const char *kBoxTitle = "Importing 3DS";

// These flags outlive a run. ThreeDsImport overwrites them when it is given a filter choice;
// otherwise the last settings, or those set through ThreeDs_Flags, still apply.
ThreeDsImportFlags g_flags;
std::string g_messages;
std::string g_failure; // the first failure of the run

// A material's display colour is its diffuse colour (its ambient one where it has none), as
// readers of the format take it; the ambient colour is kept beside it.
struct Material {
    std::string name;
    int32_t red = 0, green = 0, blue = 0;
    int32_t ambientRed = 0, ambientGreen = 0, ambientBlue = 0;
};

// The tables of one run of the converter.
struct Tables {
    // A face's material is an index into this table, so its order must not change once faces have
    // been read.
    std::vector<Material> materials;
    // The points of all objects share this one table; face corners are indexes into it, not into
    // the object's own points.
    std::vector<Pt3D> vertices;
    std::vector<ThreeDsFace> faces;
    std::vector<char> bad; // per face: a corner outside its object's points
    double masterScale = 1.0;
    // Factor from "-scale". It divides the file's master scale, and points are then divided by the
    // result, so a larger factor makes a larger model.
    double scale = 1.0;
    bool merge = true;
    bool verbose = false;
    double colour[3] = {0, 0, 0}; // the colour read last
};

void Note(const char *format, const std::string &text = std::string(), long number = 0) {
    // A longer message is cut to 1023 characters, which can take its final line end with it.
    char line[1024];
    if (std::strstr(format, "%s"))
        std::snprintf(line, sizeof line, format, text.c_str());
    else
        std::snprintf(line, sizeof line, format, number);
    g_messages += line;
}

void Fail(const char *format, const std::string &text = std::string()) {
    const size_t before = g_messages.size();
    Note(format, text);
    // Later failures still reach the message log, but the box shows just the first. Its text is
    // cut out of the log from the length noted before the message was added, without the trailing
    // line ends.
    if (g_failure.empty()) {
        g_failure = g_messages.substr(before);
        while (!g_failure.empty() && g_failure.back() == '\n')
            g_failure.pop_back();
    }
}

// The little-endian buffer of the whole file.
struct Bytes {
    const unsigned char *data;
    size_t size;
    // Put together from single bytes, so the result does not depend on the byte order of the
    // machine: 0x34 0x12 gives 0x1234. Nothing is checked here; the caller must already know that
    // both bytes lie inside the buffer.
    uint16_t U16(size_t at) const { return uint16_t(data[at] | (data[at + 1] << 8)); }
    uint32_t U32(size_t at) const {
        return uint32_t(data[at]) | (uint32_t(data[at + 1]) << 8) | (uint32_t(data[at + 2]) << 16) |
               (uint32_t(data[at + 3]) << 24);
    }
    float F32(size_t at) const {
        const uint32_t bits = U32(at);
        float f;
        // The bits are copied rather than read through a cast pointer, which would break the
        // language's aliasing and alignment rules.
        std::memcpy(&f, &bits, 4);
        return f;
    }
};

// A chunk's contents: [begin, end) of the buffer.
struct Chunk {
    size_t begin = 0, end = 0;
    size_t Length() const { return end - begin; }
};

// The first chunk of the identifier among the siblings from start to end. A chunk whose
// length is below its header or that runs past end ends the walk.
// Set when a search meets a chunk whose length does not fit inside its parent: what follows it
// there cannot be read.
bool g_damagedChunk = false;

// Steps from sibling to sibling by the stored length, which counts the six header bytes; the range
// found excludes them. With end at 30, a chunk of length 10 at 0 leads to 10, and a length of 25
// there exceeds the 20 bytes left, so the walk stops and the damage flag is set. To find the next
// match, callers start again at the end of the last one.
bool FindChunk(const Bytes &b, size_t start, size_t end, uint16_t id, Chunk *found) {
    size_t at = start;
    // Testing at against end first keeps the unsigned subtraction from wrapping round. A tail
    // shorter than a header ends the walk without counting as damage.
    while (at <= end && end - at >= 6) {
        const uint16_t kind = b.U16(at);
        const uint32_t length = b.U32(at + 2);
        // The lower bound also guarantees progress: a length of 0 would otherwise keep the walk on
        // the same chunk forever.
        if (length < 6 || length > end - at) {
            g_damagedChunk = true;
            return false;
        }
        if (kind == id) {
            found->begin = at + 6;
            found->end = at + length;
            return true;
        }
        at += length;
    }
    return false;
}

// A zero-terminated text inside [at, end); without a terminator, the bytes up to end. *next is
// the position after the terminator.
std::string ZText(const Bytes &b, size_t at, size_t end, size_t limit, size_t *next) {
    size_t stop = at;
    while (stop < end && b.data[stop] != 0 && stop - at < limit)
        ++stop;
    std::string text(reinterpret_cast<const char *>(b.data) + at, stop - at);
    // The limit shortens the returned text but not the search for the terminator, so the position
    // handed back is right even after an overlong name.
    while (stop < end && b.data[stop] != 0)
        ++stop;
    *next = stop < end ? stop + 1 : end;
    return text;
}

// The colour of a colour chunk: its first sub-chunk, floats or bytes; unchanged without one.
void ReadColour(const Bytes &b, const Chunk &chunk, double *colour) {
    if (chunk.Length() < 6)
        return;
    const uint16_t kind = b.U16(chunk.begin);
    const uint32_t length = b.U32(chunk.begin + 2);
    // Once this test has passed, the length checks below are enough to keep the component reads
    // inside the chunk: 6 + 3 * 4 = 18 bytes for floats, 6 + 3 = 9 for bytes.
    if (length < 6 || length > chunk.Length())
        return;
    const size_t c = chunk.begin + 6;
    if (kind == kColourFloat && length >= 18) {
        for (int i = 0; i < 3; ++i)
            colour[i] = b.F32(c + 4 * size_t(i));
    } else if (kind == kColourBytes && length >= 9) {
        for (int i = 0; i < 3; ++i)
            colour[i] = b.data[c + size_t(i)] / 256.0;
    }
}

void ReadMaterials(const Bytes &b, size_t from, Tables *t) {
    size_t at = from;
    Chunk m;
    // The search runs to the end of the buffer, not to the end of the data chunk, so a data chunk
    // with too small a length does not cut the list short. ReadObjects does the same.
    while (FindChunk(b, at, b.size, kMaterial, &m)) {
        at = m.end;
        Chunk name, ambient, diffuse;
        const bool hasAmbient = FindChunk(b, m.begin, m.end, kAmbient, &ambient);
        const bool hasDiffuse = FindChunk(b, m.begin, m.end, kDiffuse, &diffuse);
        if (!FindChunk(b, m.begin, m.end, kMaterialName, &name) || (!hasAmbient && !hasDiffuse))
            return;
        size_t next = 0;
        const std::string text = ZText(b, name.begin, name.end, name.Length(), &next);
        // Starts from the colour read last, so an ambient chunk without a readable colour takes
        // over that of the material before it. The diffuse branch below inherits in the same way,
        // through the colour kept in the tables.
        double ambientColour[3] = {t->colour[0], t->colour[1], t->colour[2]};
        if (hasAmbient)
            ReadColour(b, ambient, ambientColour);
        if (hasDiffuse)
            ReadColour(b, diffuse, t->colour);
        else
            std::copy(ambientColour, ambientColour + 3, t->colour);
        Progress().Advance(kProgressSpinner);
        bool known = false;
        for (const Material &have : t->materials)
            known = known || have.name == text;
        // The first material of a name wins, since the groups look materials up by name. The
        // colours of the duplicate have been read by now, so they can still be inherited by the
        // next material.
        if (known) {
            Note("Error: duplicate material name (%s)\n", text);
            continue;
        }
        Material added;
        added.name = text;
        // The fraction is cut off, not rounded: 1.0 gives 255, where a factor of 256 would give
        // 256 and not fit a byte, and 0.5 gives 127.
        added.red = int32_t(t->colour[0] * 255.9);
        added.green = int32_t(t->colour[1] * 255.9);
        added.blue = int32_t(t->colour[2] * 255.9);
        added.ambientRed = int32_t(ambientColour[0] * 255.9);
        added.ambientGreen = int32_t(ambientColour[1] * 255.9);
        added.ambientBlue = int32_t(ambientColour[2] * 255.9);
        t->materials.push_back(added);
    }
}

// One triangle mesh: false when its point or face array is missing or shorter than its count.
bool ReadTriangleMesh(const Bytes &b, const Chunk &mesh, const std::string &path, Tables *t) {
    Chunk points, faces;
    if (!FindChunk(b, mesh.begin, mesh.end, kPoints, &points) || points.Length() < 2) {
        Fail("%s: points array not found\n", path);
        return false;
    }
    const uint32_t pointCount = b.U16(points.begin);
    // Each point takes three four-byte floats after the two-byte count, so 3 points need 2 + 36 =
    // 38 bytes. This check is what allows the loop below to read without testing each position.
    if (size_t(pointCount) * 12 > points.Length() - 2) {
        Fail("%s: points array is shorter than its count\n", path);
        return false;
    }
    if (!FindChunk(b, mesh.begin, mesh.end, kFaces, &faces) || faces.Length() < 2) {
        Fail("%s: face array not found\n", path);
        return false;
    }
    const uint32_t faceCount = b.U16(faces.begin);
    // A face record is four two-byte words, of which the first three are the corners; the fourth
    // is skipped.
    if (size_t(faceCount) * 8 > faces.Length() - 2) {
        Fail("%s: face array is shorter than its count\n", path);
        return false;
    }
    // Both bases are taken before anything is added: they turn the object's own point and face
    // numbers, which start at 0, into indexes of the shared tables.
    const int32_t vertexBase = int32_t(t->vertices.size());
    const size_t faceBase = t->faces.size();
    for (uint32_t i = 0; i < pointCount; ++i) {
        const size_t at = points.begin + 2 + 12 * size_t(i);
        const double x = b.F32(at) / t->masterScale, y = b.F32(at + 4) / t->masterScale,
                     z = b.F32(at + 8) / t->masterScale;
        // Turns the model a quarter turn about the x axis: the point (1, 2, 3) becomes (1, -3, 2).
        // It is a pure rotation, so the winding of the faces is not mirrored.
        t->vertices.push_back(Pt3D(x, -z, y));
    }
    for (uint32_t i = 0; i < faceCount; ++i) {
        const size_t at = faces.begin + 2 + 8 * size_t(i);
        const uint32_t a = b.U16(at), bb = b.U16(at + 2), c = b.U16(at + 4);
        ThreeDsFace face;
        face.corners[0] = vertexBase + int32_t(a);
        // The second and third corners are stored swapped, which reverses the winding.
        // ThreeDs_FaceNormal and MakeEntities both count on this order; MakeEntities reverses it
        // again when it hands the corners to the mesh.
        face.corners[1] = vertexBase + int32_t(c);
        face.corners[2] = vertexBase + int32_t(bb);
        // Tested against the object's own count, not the shared table: in an object of 4 points
        // based at 10, corner 5 would give index 15, which may be a point of the next object. Such
        // a face gets no normal, as that would read the wrong point or none, and stays in the
        // table until Convert drops it, so that the group numbers below still match.
        const bool outside = a >= pointCount || bb >= pointCount || c >= pointCount;
        if (!outside)
            face.normal = ThreeDs_FaceNormal(face, t->vertices);
        t->faces.push_back(face);
        t->bad.push_back(outside ? 1 : 0);
    }
    // The material groups follow the faces inside the face array.
    size_t at = faces.begin + 2 + 8 * size_t(faceCount);
    Chunk group;
    while (FindChunk(b, at, faces.end, kMaterialGroup, &group)) {
        at = group.end;
        size_t next = 0;
        const std::string name = ZText(b, group.begin, group.end, group.Length(), &next);
        int32_t index = -1;
        for (size_t m = 0; m < t->materials.size() && index < 0; ++m)
            if (t->materials[m].name == name)
                index = int32_t(m);
        if (index < 0) {
            Note("Warning: material (%s) not found\n", name);
            // An unknown name falls back to the first material. If the file has no materials at
            // all, index 0 is out of range too, and Convert then gives the face the default one.
            index = 0;
        }
        if (group.end - next >= 2) {
            const uint32_t count = b.U16(next);
            // The loop also stops at the end of the group, so a count larger than the chunk
            // assigns just the faces that are there.
            for (uint32_t k = 0; k < count && next + 2 + 2 * size_t(k) + 2 <= group.end; ++k) {
                const uint32_t number = b.U16(next + 2 + 2 * size_t(k));
                if (number < faceCount)
                    t->faces[faceBase + number].material = index;
            }
        }
        Progress().Advance(kProgressSpinner);
    }
    return true;
}

// 0 when every object was read, -1 when one could not be.
int32_t ReadObjects(const Bytes &b, size_t from, const std::string &path, Tables *t) {
    size_t at = from;
    Chunk object;
    while (FindChunk(b, at, b.size, kNamedObject, &object)) {
        at = object.end;
        size_t rest = 0;
        // The name itself is not used; the call is made for the position behind it, where the
        // object's sub-chunks begin.
        ZText(b, object.begin, object.end, kObjectNameLimit, &rest);
        Chunk mesh;
        if (!FindChunk(b, rest, object.end, kTriangleMesh, &mesh))
            continue; // a light or a camera
        // One unreadable mesh fails the whole import. Nothing has reached the document yet,
        // because entities are made after all objects have been read.
        if (!ReadTriangleMesh(b, mesh, path, t))
            return -1;
    }
    return 0;
}

Pt3D Sub(const Pt3D &a, const Pt3D &b) {
    return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}
Pt3D Cross(const Pt3D &a, const Pt3D &b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Dot(const Pt3D &a, const Pt3D &b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The merged polygon of the pair, or false when they share no edge in opposite directions.
bool MergedCorners(const ThreeDsFace &f, const ThreeDsFace &g, std::vector<int32_t> *out) {
    const int32_t n = f.count, m = g.count;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = f.corners[(i + n - 1) % n], e = f.corners[i];
        for (int32_t j = 0; j < m; ++j) {
            const int32_t gp = g.corners[(j + m - 1) % m], gq = g.corners[j];
            if (gp != e || gq != d)
                continue;
            out->clear();
            for (int32_t k = 0; k < n; ++k) {
                out->push_back(f.corners[k]);
                if (f.corners[k] != d)
                    continue;
                // The second face's corners after d, up to e.
                for (int32_t s = 1; s < m; ++s) {
                    const int32_t c = g.corners[(j + s) % m];
                    if (c == e)
                        break;
                    out->push_back(c);
                }
            }
            return true;
        }
    }
    return false;
}

bool ConvexEnough(const std::vector<int32_t> &corners, const Pt3D &n,
                  const std::vector<Pt3D> &vertices) {
    const size_t count = corners.size();
    for (size_t k = 0; k < count; ++k) {
        const Pt3D &o = vertices[size_t(corners[(k + count - 1) % count])];
        const Pt3D &p = vertices[size_t(corners[k])];
        const Pt3D &q = vertices[size_t(corners[(k + 1) % count])];
        // The product is the area spanned by the two edges, signed by the normal, so a reflex
        // corner is negative and a straight one zero. The threshold is absolute and depends on the
        // model's size: with a unit normal, a square of side 1 gives 1 and passes, one of side 0.3
        // gives 0.09 and is refused.
        if (Dot(Cross(Sub(o, p), Sub(q, p)), n) < 0.1)
            return false;
    }
    return true;
}

// The faces of the file that made no face of a mesh (two corners the same, no area): told.
int32_t g_facesMade = 0;

// Takes the mesh over and clears the caller's pointer: afterwards it belongs to the document's
// list or has been deleted.
void FinishMesh(MeshClass **mesh, const Material &material) {
    if (!*mesh)
        return;
    MeshClass *done = *mesh;
    *mesh = nullptr;
    done->SetPen(RGB8(uint8_t(material.red), uint8_t(material.green), uint8_t(material.blue)));
    if (!done->Changed()) {
        delete done;
        return;
    }
    g_facesMade += done->FaceCount;
    if (g_flags.smoothing && done->FaceCount < kSmoothingFaceLimit)
        done->ComputeNormals(20.0);
    if (DocEntities())
        DocEntities()->Add(done);
    else
        delete done;
}

// Gathers consecutive faces into a mesh for as long as the material or its colour stays the same,
// and without grouping makes one mesh per face. Faces are not sorted, so a colour that returns
// later starts a new mesh. Corners and materials are used as indexes unchecked; Convert has to put
// them in range first.
void MakeEntities(const Tables &t) {
    MeshClass *mesh = nullptr;
    int32_t previous = -1;
    g_facesMade = 0;
    const auto faces = static_cast<int32_t>(t.faces.size());  // each makes one face of a mesh
    for (const ThreeDsFace &face : t.faces) {
        const int32_t a = face.corners[0], b = face.corners[1], c = face.corners[2];
        if (a == b || b == c || a == c)
            continue;
        const Pt3D &p0 = t.vertices[size_t(a)];
        const Pt3D &p1 = t.vertices[size_t(b)];
        const Pt3D &p2 = t.vertices[size_t(c)];
        // A triangle is passed as a quad whose last corner repeats p2, the first one handed over.
        const Pt3D &p3 = face.count == 4 ? t.vertices[size_t(face.corners[3])] : p2;
        const Material &mine = t.materials[size_t(face.material)];
        bool joins = false;
        if (mesh && g_flags.grouping && previous >= 0) {
            const Material &before = t.materials[size_t(previous)];
            joins =
                face.material == previous ||
                (mine.red == before.red && mine.green == before.green && mine.blue == before.blue);
        }
        if (joins) {
            mesh->AddQuad(p2, p1, p0, p3);
        } else {
            if (mesh)
                FinishMesh(&mesh, t.materials[size_t(previous)]);
            const Pt3D corners[4] = {p2, p1, p0, p3};
            mesh = ImpCreateMeshFace(corners);
        }
        previous = face.material;
    }
    if (mesh)
        FinishMesh(&mesh, t.materials[size_t(previous)]);
    // Counts both the faces skipped above for repeated corners and those the finished meshes do
    // not contain. A merged pair counts as one face, since the list was merged before it came
    // here.
    if (g_facesMade < faces && DocEntities()) {
        const int32_t lost = faces - g_facesMade;
        FILTER_NoteImportLoss(std::to_string(lost) + (lost == 1 ? " face without an area" : " faces without an area"));
    }
}

// Reads the buffer into the tables and, when every object was read, into meshes. 0 when
// converted; 1 when the file is not a 3DS file or one of its objects could not be read.
int16_t Convert(const std::string &content, const std::string &path, Tables *t) {
    const Bytes b{reinterpret_cast<const unsigned char *>(content.data()), content.size()};
    g_damagedChunk = false;
    if (b.size < 2 || b.U16(0) != kMain) {
        Fail("%s is not a valid 3DS file.\n", path);
        return 2;
    }
    Chunk data;
    if (!FindChunk(b, 6, b.size, kData, &data)) {
        Fail("%s has no MDATA chunk.\n", path);
        return 2;
    }
    Chunk scale;
    t->masterScale = 1.0;
    if (FindChunk(b, data.begin, b.size, kMasterScale, &scale) && scale.Length() >= 4) {
        t->masterScale = b.F32(scale.begin) / t->scale;
        // Written as a negated comparison so that a NaN is caught as well as a zero.
        if (!(std::fabs(t->masterScale) > 0.0) || !std::isfinite(t->masterScale))
            t->masterScale = 1.0; // a zero or broken scale would divide every point away
    }
    ReadMaterials(b, data.begin, t);
    if (ReadObjects(b, data.begin, path, t) != 0)
        return 1;
    // Faces with a corner outside their object's points are dropped, and the import says so.
    std::vector<ThreeDsFace> kept;
    // Has to come before the merge, which looks corners up in the point table. The bad marks run
    // parallel to the faces and no longer match them after the swap.
    for (size_t i = 0; i < t->faces.size(); ++i)
        if (!t->bad[i])
            kept.push_back(t->faces[i]);
    if (const size_t dropped = t->faces.size() - kept.size(); dropped > 0)
        FILTER_NoteImportLoss(std::to_string(dropped) +
                              (dropped == 1 ? " face whose corners lie outside its object"
                                            : " faces whose corners lie outside their objects"));
    t->faces.swap(kept);
    if (t->merge)
        ThreeDs_MergeTriangles(&t->faces, t->vertices);
    int32_t uncoloured = 0;
    const int32_t materialCount = int32_t(t->materials.size());
    for (ThreeDsFace &face : t->faces)
        if (face.material < 0 || face.material >= materialCount) {
            // The index points one past the last material, where the grey default is added below,
            // so every face has a valid material by the time MakeEntities runs.
            face.material = materialCount;
            ++uncoloured;
        }
    if (uncoloured) {
        Note("Warning: %d uncolored faces\n", std::string(), uncoloured);
        t->materials.push_back(Material{"Default Material", 128, 128, 128});
    }
    MakeEntities(*t);
    if (g_damagedChunk)
        FILTER_NoteImportLoss("the part of the file behind a chunk whose length does not fit");
    return 0;
}

bool LoadFile(const std::string &path, std::string *content) {
    // Binary mode matters: text mode may translate line-end bytes on some platforms and shift the
    // chunk positions. An empty file loads successfully and is turned down by Convert.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("Unable to open 3DS file: %s\n", path);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *content = s.str();
    return true;
}

} // namespace

ThreeDsImportFlags &ThreeDs_Flags() {
    return g_flags;
}

// Refers to the live log, which the next run clears; copy it to keep it.
const std::string &ThreeDs_Messages() {
    return g_messages;
}

// Sums a term for each edge, so it serves triangles and quads alike. Corners that run
// counter-clockwise seen from +z give a normal towards -z; with the swapped corners of
// ReadTriangleMesh it therefore follows the right-hand rule for the file's own order. A face
// without area keeps the zero vector, as dividing by its length would give NaN.
Pt3D ThreeDs_FaceNormal(const ThreeDsFace &face, const std::vector<Pt3D> &vertices) {
    Pt3D n(0, 0, 0);
    const int32_t count = face.count;
    for (int32_t k = 0; k < count; ++k) {
        const Pt3D &p = vertices[size_t(face.corners[(k + count - 1) % count])];
        const Pt3D &q = vertices[size_t(face.corners[k])];
        n.x += (q.y - p.y) * (q.z + p.z);
        n.y += (q.z - p.z) * (q.x + p.x);
        n.z += (q.x - p.x) * (q.y + p.y);
    }
    const double length = std::sqrt(Dot(n, n));
    if (length > 0)
        n = Pt3D(n.x / length, n.y / length, n.z / length);
    return n;
}

// Tries just neighbours in the list, in one pass. If A and B do not fit but B and C do, the result
// is A and the quad BC; a merged pair is stepped over whole, so a quad does not grow further.
int32_t ThreeDs_MergeTriangles(std::vector<ThreeDsFace> *faces, const std::vector<Pt3D> &vertices,
                               double tolerance) {
    int32_t merged = 0;
    std::vector<int32_t> corners;
    for (size_t i = 0; i + 1 < faces->size();) {
        ThreeDsFace &f = (*faces)[i];
        ThreeDsFace &g = (*faces)[i + 1];
        const bool can =
            f.count == 3 && g.count == 3 && f.material == g.material &&
            std::fabs(f.normal.x - g.normal.x) + std::fabs(f.normal.y - g.normal.y) +
                    std::fabs(f.normal.z - g.normal.z) <=
                tolerance &&
            MergedCorners(f, g, &corners) && corners.size() == 4 &&
            ConvexEnough(corners,
                         Pt3D((f.normal.x + g.normal.x) / 2, (f.normal.y + g.normal.y) / 2,
                              (f.normal.z + g.normal.z) / 2),
                         vertices);
        if (!can) {
            ++i;
            continue;
        }
        f.count = 4;
        for (int k = 0; k < 4; ++k)
            f.corners[k] = corners[size_t(k)];
        // A count of 0 marks the face for removal after the loop; erasing it here would shift the
        // list under the index and the references.
        g.count = 0;
        ++merged;
        i += 2;
    }
    if (merged) {
        std::vector<ThreeDsFace> kept;
        for (const ThreeDsFace &face : *faces)
            if (face.count)
                kept.push_back(face);
        faces->swap(kept);
    }
    return merged;
}

// Takes a command line: argv[0] is skipped, options come first and exactly one file name must
// follow. Returns -1 without arguments, 1 on failure and 0 when converted. Unknown or incomplete
// options are noted in the log and do not stop the run.
int16_t ThreeDs_ParseOptions(int argc, const char *const *argv) {
    g_messages.clear();
    g_failure.clear();
    if (argc < 2 || !argv)
        return -1;
    Tables t;
    int i = 1;
    for (; i < argc && argv[i] && argv[i][0] == '-'; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc && argv[i + 1];
        if (word == "-o" || word == "-l" || word == "-f" || word == "-scale") {
            if (!hasValue) {
                Note(word == "-o"   ? "No output file name given with '-o'\n"
                     : word == "-l" ? "No label name given with '-l'\n"
                     : word == "-f" ? "No format type given with '-f'\n"
                                    : "No scale factor given with '-scale'\n");
                continue;
            }
            const std::string value = argv[++i];
            if (word == "-f" && value != "new" && value != "old")
                Note("Unknown format type\n");
            if (word == "-scale") {
                std::istringstream in(value);
                // The classic locale makes "2.5" read as 2.5 even where the decimal sign is a
                // comma. A factor of zero is refused because the master scale is divided by it.
                in.imbue(std::locale::classic());
                double factor = 0;
                if (in >> factor && factor != 0.0 && std::isfinite(factor))
                    t.scale = factor;
            }
        } else if (word.rfind("-tri", 0) == 0) {
            t.merge = false;
        } else if (word == "-textseg") {
        } else if (word.rfind("-v", 0) == 0) {
            t.verbose = true;
        } else {
            Note("Illegal option given: '%s'\n", word);
        }
    }
    if (argc - i != 1 || !argv[i]) {
        Fail("Exactly one input file must be specified\n");
        return 1;
    }
    const std::string path = argv[i];
    std::string content;
    if (!LoadFile(path, &content))
        return 1;
    return Convert(content, path, &t) == 0 ? 0 : 1;
}

// Converts a file already in memory, with merging on and a scale factor of 1; the name serves for
// messages alone. Grouping and smoothing follow the current flags.
int16_t ThreeDs_ReadBytes(const std::string &bytes, const std::string &name) {
    g_messages.clear();
    g_failure.clear();
    Tables t;
    return Convert(bytes, name, &t) == 0 ? 0 : 1;
}

int16_t ThreeDsImport(const FileSpec *spec, const ThreeDsFilterChoice *filter) {
    if (!spec)
        return 0;
    if (filter) {
        g_flags.grouping = filter->groupMesh ? 1 : 0;
        // Smoothing takes effect together with grouping only.
        g_flags.smoothing = filter->groupMesh && filter->smoothNormals ? 1 : 0;
    }
    char joined[kFileSpecTextSize * 2];
    // A path that cannot be joined becomes an empty name, which then fails to open and is reported
    // like any other file.
    const std::string path = FileSpec_JoinPath(spec, joined, sizeof joined) ? joined : "";
    const char *argv[] = {"3dsRead", path.c_str()};
    Progress().Advance(kProgressSpinner);
    const int16_t result = ThreeDs_ParseOptions(2, argv);
    Progress().End(kProgressSpinner);
    if (result != 0) {
        // The first failure of the run names what is wrong with the file.
        AlertBox(kMessageBoxOk, g_failure.c_str(), kBoxTitle);
        return 0;
    }
    return 1;
}

// Nothing is written, and the result is 0 whatever is passed.
int16_t ThreeDsExport(const FileSpec * /*spec*/, const ThreeDsFilterChoice * /*filter*/) {
    return 0;
}
