// The RAW facet file writer: the faceter's triangles of each face written as plain text with
// locale-free numbers, so the file reads the same whatever the process locale.
#include "kernel/exchange/raw_facets.h"

#include <charconv>
#include <vector>

#include "kernel/mesh/kernel_facets.h"

namespace {

// Decimals of every number of the file.
constexpr int kRawDecimals = 6;

// A value too long for the 64 characters, such as 1e60 with its 61 digits before the point, makes
// to_chars report an error and is written as zero, so a corner still has three numbers. 1.5 gives
// "1.500000".
void AppendNumber(std::string& out, double value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 kRawDecimals);
    if (r.ec == std::errc())
        out.append(buffer, r.ptr);
    else
        out += "0.000000";
}

void AppendCorner(std::string& out, const Pt3D& p) {
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, p.y);
    out += ' ';
    AppendNumber(out, p.z);
    out += ' ';
}

void AppendTriangle(std::string& out, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    AppendCorner(out, a);
    AppendCorner(out, b);
    AppendCorner(out, c);
    out += '\n';
}

// Collects one body's faces as RAW text: faces are numbered by their place in the body (every
// face is announced, also an empty one).
class RawSink : public KernelMeshSink {
public:
    explicit RawSink(std::string& out) : out_(out) {}
    // Facet indices count from 0 within one face, so the nodes of the face before must go. The
    // number is raised before it is written, which makes the first face 1. nodeCount only sizes
    // the reservation; a negative one counts as 0.
    bool BeginFace(int32_t, int32_t nodeCount, int32_t) override {
        KernelRawFaceLine(out_, ++faceIndex_);
        nodes_.clear();
        nodes_.reserve(static_cast<size_t>(nodeCount > 0 ? nodeCount : 0));
        return true;
    }
    bool AddNode(const Pt3D& position, const Pt3D&) override {
        nodes_.push_back(position);
        return true;
    }
    bool AddFacet(int32_t a, int32_t b, int32_t c) override {
        const auto n = static_cast<int32_t>(nodes_.size());
        // A facet that names a node not added for this face is left out of both the text and the
        // count.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            return true;
        const Pt3D corners[3] = {nodes_[static_cast<size_t>(a)], nodes_[static_cast<size_t>(b)],
                                 nodes_[static_cast<size_t>(c)]};
        KernelRawPolygon(out_, corners, 3);
        ++polygons_;
        return true;
    }
    int32_t Polygons() const { return polygons_; }

private:
    std::string& out_;
    std::vector<Pt3D> nodes_;
    int32_t faceIndex_ = 0;
    int32_t polygons_ = 0;
};

} // namespace

void KernelRawPolygon(std::string& out, const Pt3D* corners, int32_t count) {
    if (corners == nullptr)
        return;
    if (count == 3) {
        AppendTriangle(out, corners[0], corners[1], corners[2]);
    } else if (count == 4) {
        AppendTriangle(out, corners[0], corners[1], corners[2]);
        AppendTriangle(out, corners[0], corners[2], corners[3]);
    }
}

void KernelRawFaceLine(std::string& out, int32_t faceIndex) {
    // An unsigned 32-bit value has at most 8 hexadecimal digits, so 16 characters suffice and the
    // error code is not needed. Index 26 gives "FACE:1a".
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer,
                                 static_cast<uint32_t>(faceIndex), 16);
    out += "FACE:";
    out.append(buffer, r.ptr);
    out += '\n';
}

KernelResult KernelWriteRawFacets(BodyData* const* bodies, int32_t count, std::FILE* file,
                                  int32_t* polygons) {
    if (polygons)
        *polygons = 0;
    if (file == nullptr || (bodies == nullptr && count > 0))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no file");
    KernelResult first = KernelResult::Success();
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Text and sink are new for each body: face numbers start again at 1, and a body that
        // fails halfway leaves no lines in the file, because its text is written only after the
        // faceting succeeded.
        std::string text;
        RawSink sink(text);
        const KernelResult r = KernelFacetBody(bodies[i], nullptr, 0, sink);
        if (!r.ok()) {
            if (first.ok())
                first = r;
            continue;
        }
        // An empty text passes, since 0 bytes are asked for and 0 written. A short write ends the
        // run at once and its failure replaces one kept in first.
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the file cannot be written");
        total += sink.Polygons();
    }
    if (polygons)
        *polygons = total;
    return first;
}
