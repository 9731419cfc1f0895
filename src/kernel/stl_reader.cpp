// STL parsing through Open CASCADE's RWStl_Reader: nodes and triangles collected into plain
// float arrays, one set per ASCII solid block or per binary file.
#include "kernel/stl_reader.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <Message_ProgressRange.hxx>
#include <RWStl_Reader.hxx>
#include <Standard_ReadLineBuffer.hxx>
#include <gp_XYZ.hxx>

namespace {

// Collects the reader's nodes, and the triangles as corner triples into the current target.
class Collector : public RWStl_Reader {
public:
    Standard_Integer AddNode(const gp_XYZ& p) override {
        nodes_.push_back(p);
        return static_cast<Standard_Integer>(nodes_.size() - 1);
    }
    void AddTriangle(Standard_Integer a, Standard_Integer b, Standard_Integer c) override {
        if (!target_)
            return;
        for (Standard_Integer i : {a, b, c}) {
            const gp_XYZ p = i >= 0 && static_cast<size_t>(i) < nodes_.size() ? nodes_[size_t(i)]
                                                                              : gp_XYZ();
            target_->corners.push_back(static_cast<float>(p.X()));
            target_->corners.push_back(static_cast<float>(p.Y()));
            target_->corners.push_back(static_cast<float>(p.Z()));
        }
    }
    // A new target; the node numbers of the block before are forgotten.
    void Target(StlTriangles* target) {
        target_ = target;
        nodes_.clear();
    }

private:
    std::vector<gp_XYZ> nodes_;
    StlTriangles* target_ = nullptr;
};

} // namespace

bool KernelStl_ReadAsciiBlocks(const std::string& path, std::vector<StlTriangles>* blocks,
                               bool* cut) {
    if (cut)
        *cut = false;
    if (!blocks)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream whole;
    whole << file.rdbuf();
    std::string text = whole.str();
    // The line reader hands out a last line without a line end unterminated, and the parser
    // compares it as a C string: every line gets its end.
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::istringstream in(text, std::ios::binary);
    const std::streampos end = static_cast<std::streamoff>(text.size());
    Handle(Collector) reader = new Collector();
    // One buffer for every block: it holds what was read ahead of the block just parsed.
    Standard_ReadLineBuffer buffer(1 << 16);
    while (true) {
        blocks->emplace_back();
        reader->Target(&blocks->back());
        const bool ok = reader->ReadAscii(in, buffer, end, Message_ProgressRange());
        reader->Target(nullptr);
        if (!ok && !blocks->back().corners.empty() && cut)
            *cut = true;  // a block that ended before its end
        if (!ok || blocks->back().corners.empty())
            break;
    }
    // A last block that gave nothing (trailing text) is no mesh.
    while (!blocks->empty() && blocks->back().corners.empty())
        blocks->pop_back();
    // The text names every solid and every facet on a line of its own: fewer of them read than
    // it names is a file read in part.
    if (cut) {
        size_t solids = 0, facets = 0, triangles = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            solids += first == "solid";
            facets += first == "facet";
        }
        for (const StlTriangles& b : *blocks)
            triangles += b.Count();
        if (blocks->size() < solids || triangles < facets)
            *cut = true;
    }
    return true;
}

bool KernelStl_ReadBinary(const std::string& data, uint32_t count, StlTriangles* out) {
    if (!out || data.size() < 84 + size_t(count) * 50)
        return false;
    // The parser stops after the header's count: it is given the count the size allows.
    std::string copy = data.substr(0, 84 + size_t(count) * 50);
    const unsigned char le[4] = {static_cast<unsigned char>(count & 0xFF),
                                 static_cast<unsigned char>((count >> 8) & 0xFF),
                                 static_cast<unsigned char>((count >> 16) & 0xFF),
                                 static_cast<unsigned char>((count >> 24) & 0xFF)};
    std::memcpy(&copy[80], le, 4);
    std::istringstream in(copy, std::ios::binary);
    Handle(Collector) reader = new Collector();
    out->corners.reserve(size_t(count) * 9);
    reader->Target(out);
    const bool ok = reader->ReadBinary(in, Message_ProgressRange());
    reader->Target(nullptr);
    return ok;
}
