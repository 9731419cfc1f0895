// STL parsing through Open CASCADE's RWStl_Reader: nodes and triangles collected into plain
// float arrays, one set per ASCII solid block or per binary file.
#include "kernel/exchange/stl_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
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

namespace {

// The ASCII form line by line: "solid", then facets of "facet normal x y z", "outer loop",
// three or more "vertex x y z" (a polygon is laid out as a fan), "endloop" and "endfacet",
// then "endsolid"; keywords in any letter case.
class AsciiParser {
public:
    AsciiParser(std::istream& in, bool skipDamaged) : in_(in), skip_(skipDamaged) {}

    bool Run(std::vector<StlTriangles>* blocks, StlAsciiDamage* damage) {
        enum class At { Outside, InSolid, FacetStart, InLoop, LoopEnded } at = At::Outside;
        std::vector<float> polygon;
        StlTriangles* block = nullptr;
        bool dropping = false;  // skipping the rest of a damaged facet
        std::string line;
        while (std::getline(in_, line)) {
            ++number_;
            Tokens(line);
            if (words_.empty())
                continue;
            const std::string& key = words_[0];
            if (dropping) {
                // A damaged facet ends at its "endfacet", or where the next one begins.
                if (key == "endfacet") {
                    dropping = false;
                    at = At::InSolid;
                    continue;
                }
                if (key != "facet" && key != "endsolid" && key != "solid")
                    continue;
                dropping = false;
                at = At::InSolid;
            }
            const bool inFacet = at == At::FacetStart || at == At::InLoop || at == At::LoopEnded;
            if (inFacet && (key == "facet" || key == "endsolid" || key == "solid")) {
                // The facet before ends short; the line is read in its own right.
                if (!Damage(damage, "the facet ends before its \"endfacet\""))
                    return false;
                ++damage_.skippedFacets;
                at = At::InSolid;
            }
            const char* wrong = nullptr;
            switch (at) {
            case At::Outside:
                if (key == "solid") {
                    blocks->emplace_back();
                    block = &blocks->back();
                    at = At::InSolid;
                } else {
                    wrong = "\"solid\" was expected";
                }
                break;
            case At::InSolid:
                if (key == "facet") {
                    if (words_.size() != 1 && !(words_.size() == 5 && words_[1] == "normal" && Numbers(2, 3)))
                        wrong = "the facet's normal is not three numbers";
                    else
                        at = At::FacetStart;
                } else if (key == "endsolid") {
                    at = At::Outside;
                    block = nullptr;
                } else if (key == "solid") {
                    // A block without its end: the next begins.
                    blocks->emplace_back();
                    block = &blocks->back();
                } else {
                    wrong = "\"facet\" or \"endsolid\" was expected";
                }
                break;
            case At::FacetStart:
                if (key == "outer" && words_.size() == 2 && words_[1] == "loop") {
                    polygon.clear();
                    at = At::InLoop;
                } else {
                    wrong = "\"outer loop\" was expected";
                }
                break;
            case At::InLoop:
                if (key == "vertex") {
                    if (words_.size() != 4 || !Numbers(1, 3))
                        wrong = "the vertex is not three numbers";
                    else
                        polygon.insert(polygon.end(), values_, values_ + 3);
                } else if (key == "endloop") {
                    if (polygon.size() < 9)
                        wrong = "the facet has fewer than three vertices";
                    else
                        at = At::LoopEnded;
                } else {
                    wrong = "\"vertex\" or \"endloop\" was expected";
                }
                break;
            case At::LoopEnded:
                if (key == "endfacet") {
                    for (size_t k = 3; k + 3 < polygon.size(); k += 3) {
                        block->corners.insert(block->corners.end(), polygon.begin(), polygon.begin() + 3);
                        block->corners.insert(block->corners.end(), polygon.begin() + k,
                                              polygon.begin() + k + 6);
                    }
                    at = At::InSolid;
                } else {
                    wrong = "\"endfacet\" was expected";
                }
                break;
            }
            if (!wrong)
                continue;
            if (!Damage(damage, wrong))
                return false;
            // Skipping: outside a facet nothing is lost but the line (a bad "facet" line
            // begins a facet that goes); inside one, the facet goes.
            if (at == At::Outside || (at == At::InSolid && key != "facet"))
                continue;
            ++damage_.skippedFacets;
            dropping = true;
        }
        if (!dropping && at != At::Outside && at != At::InSolid) {
            if (!Damage(damage, "the file ends inside a facet"))
                return false;
            ++damage_.skippedFacets;
        }
        if (damage)
            *damage = damage_;
        return true;
    }

private:
    // The first damage is kept; false when the read stops at it.
    bool Damage(StlAsciiDamage* out, const char* what) {
        if (damage_.line == 0) {
            damage_.line = number_;
            damage_.what = what;
        }
        if (skip_)
            return true;
        if (out)
            *out = damage_;
        return false;
    }

    // The line's words, keywords in lower case (numbers are unchanged by it).
    void Tokens(const std::string& line) {
        words_.clear();
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
                ++j;
            if (j > i) {
                std::string w = line.substr(i, j - i);
                for (char& c : w)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                words_.push_back(std::move(w));
                // The solid's name may hold anything.
                if (words_.size() == 1 && (words_[0] == "solid" || words_[0] == "endsolid"))
                    return;
            }
            i = j;
        }
    }

    // Words from..from+count-1 as finite numbers into values_.
    bool Numbers(size_t from, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            const std::string& w = words_[from + k];
            char* end = nullptr;
            const double v = std::strtod(w.c_str(), &end);
            if (end == w.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 3.4e38)
                return false;
            values_[k] = static_cast<float>(v);
        }
        return true;
    }

    std::istream& in_;
    bool skip_;
    size_t number_ = 0;
    std::vector<std::string> words_;
    float values_[3] = {};
    StlAsciiDamage damage_;
};

}  // namespace

bool KernelStl_ReadAsciiBlocks(const std::string& path, std::vector<StlTriangles>* blocks,
                               bool skipDamaged, StlAsciiDamage* damage) {
    if (damage)
        *damage = StlAsciiDamage();
    if (!blocks)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<StlTriangles> read;
    if (!AsciiParser(file, skipDamaged).Run(&read, damage))
        return false;
    // Blocks that gave nothing are no meshes.
    for (StlTriangles& b : read)
        if (!b.corners.empty())
            blocks->push_back(std::move(b));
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
