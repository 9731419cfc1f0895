// The DWG peers of the tests: LibreDWG and libdxfrw (npm's WebAssembly builds in the build
// folder) run by node through tests/peers/read_dwg.mjs, and what each read of a file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/dxf_peer_support.h"

namespace zdtest {

struct DwgPeerRead {
    std::string peer, file, error, thumbnail;
    bool read = false;
    std::set<std::string> flags;
    int groups = 0;
    std::map<std::string, int> entities;  // the model space's, by the drawing's kind names
};

inline bool HasDwgPeers() {
#if defined(ZD_DWG_PEERS_DIR) && defined(ZD_DWG_PEER_SCRIPT)
    return Installed("node") &&
           std::filesystem::exists(std::string(ZD_DWG_PEERS_DIR) + "/node_modules/@mlightcad/libredwg-web/package.json") &&
           std::filesystem::exists(std::string(ZD_DWG_PEERS_DIR) + "/node_modules/@mlightcad/libdxfrw-web/package.json");
#else
    return false;
#endif
}

// The peers' kind names as the drawing's (DXF) names: LibreDWG's POLYLINE_2D and the like,
// libdxfrw's E3DFACE and its dimension kinds.
inline std::string DrawingKind(const std::string& kind) {
    static const std::map<std::string, std::string> names = {
        {"POLYLINE2D", "POLYLINE"}, {"POLYLINE3D", "POLYLINE"}, {"POLYLINE_2D", "POLYLINE"},
        {"POLYLINE_3D", "POLYLINE"}, {"POLYLINE_MESH", "POLYLINE"}, {"POLYLINE_PFACE", "POLYLINE"},
        {"E3DFACE", "3DFACE"}, {"DIMALIGNED", "DIMENSION"}, {"DIMLINEAR", "DIMENSION"},
        {"DIMRADIAL", "DIMENSION"}, {"DIMDIAMETRIC", "DIMENSION"}, {"DIMANGULAR", "DIMENSION"},
        {"DIMANGULAR3P", "DIMENSION"}, {"DIMORDINATE", "DIMENSION"}, {"DIMENSION_LINEAR", "DIMENSION"},
        {"DIMENSION_ALIGNED", "DIMENSION"}, {"DIMENSION_RADIUS", "DIMENSION"}, {"DIMENSION_DIAMETER", "DIMENSION"},
        {"DIMENSION_ANG3PT", "DIMENSION"}, {"DIMENSION_ANG2LN", "DIMENSION"}, {"DIMENSION_ORDINATE", "DIMENSION"}};
    const auto it = names.find(kind);
    return it == names.end() ? kind : it->second;
}

// Each peer's read of each file (two lines a file, LibreDWG's first).
inline std::vector<DwgPeerRead> ReadWithDwgPeers(const std::vector<std::string>& files) {
    std::vector<DwgPeerRead> out;
#if defined(ZD_DWG_PEERS_DIR) && defined(ZD_DWG_PEER_SCRIPT)
    std::string command = std::string("node '") + ZD_DWG_PEER_SCRIPT + "' '" + ZD_DWG_PEERS_DIR + "'";
    for (const std::string& f : files)
        command += " '" + f + "'";
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        if (line.rfind("ZDPEER ", 0) != 0)
            continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        DwgPeerRead r;
        const size_t fileAt = line.find(" file=");
        if (fileAt != std::string::npos)
            r.file = line.substr(fileAt + 6);
        std::istringstream words(line.substr(7, fileAt == std::string::npos ? std::string::npos : fileAt - 7));
        std::string word;
        auto list = [](const std::string& v) {
            std::vector<std::string> items;
            std::string item;
            std::istringstream in(v);
            while (std::getline(in, item, ','))
                if (!item.empty())
                    items.push_back(item);
            return items;
        };
        while (words >> word) {
            const size_t eq = word.find('=');
            const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
            if (key == "peer") r.peer = value;
            else if (key == "read") r.read = value == "1";
            else if (key == "error") r.error = value;
            else if (key == "groups") r.groups = std::atoi(value.c_str());
            else if (key == "thumbnail") r.thumbnail = value;
            else if (key == "flags")
                for (const std::string& f : list(value))
                    r.flags.insert(f);
            else if (key == "entities")
                for (const std::string& kv : list(value)) {
                    const size_t colon = kv.rfind(':');
                    r.entities[DrawingKind(kv.substr(0, colon))] += std::atoi(kv.substr(colon + 1).c_str());
                }
        }
        out.push_back(r);
    }
    ::pclose(pipe);
#else
    (void)files;
#endif
    return out;
}

// The counts without the kinds named (the paper space's viewports, which both peers list among
// the entities they give).
inline std::map<std::string, int> Without(std::map<std::string, int> counts, const std::set<std::string>& kinds) {
    for (const std::string& k : kinds)
        counts.erase(k);
    return counts;
}

inline std::string CountsText(const std::map<std::string, int>& counts) {
    std::string s;
    for (const auto& [k, n] : counts)
        s += k + ":" + std::to_string(n) + " ";
    return s;
}

}  // namespace zdtest
