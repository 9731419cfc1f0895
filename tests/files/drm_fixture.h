// Hand-made older Dorrin 3D files for the import tests: the leading data, one model and its
// records written letter by letter in the codec's byte forms (not through the readers' own
// layouts), and the byte surgery that takes a file's end marker or sections away.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/drm/drm_codec.h"
#include "files/drm/drm_file.h"
#include "math/pt3d.h"

namespace zdtest {

// The common part of a drawable record.
struct DrmCommon {
    int16_t pattern = 0;
    int16_t weight = 2;
    uint8_t colour = 0;
    uint8_t flags = 0;
    uint8_t layer = 0;
    int32_t tag1 = 0;
    int32_t tag2 = 0;
    int32_t attrFirst = 0;   // the attribute list's first value; anything but 0 is unknown
};

struct DrmFixtureView {
    std::string name;
    Pt3D eye, reference, up;
};

// A view placed on a sheet: its frame on the sheet, the model (0-based) and view id whose
// entities it shows, and its camera as the eye's offset from the reference point.
struct DrmFixtureSheetView {
    std::string name;
    double frame[4] = {};   // x0, y0, x1, y1
    int32_t model = 0;
    int32_t viewId = 0;
    double scale = 1.0;
    double pan[2] = {};
    Pt3D eyeOffset = Pt3D(0, 0, 10), reference, up = Pt3D(0, 1, 0);
};

class DrmFixtureWriter {
public:
    // A file of content version contentVersion whose common parts have the gobject version.
    explicit DrmFixtureWriter(const std::string& path, uint16_t contentVersion = 12,
                              uint16_t gobjectVersion = 3)
        : path_(path) {
        EXPECT_EQ(DrmFile_Open(&f, path.c_str(), static_cast<int32_t>(path.size()), kDrmModeWrite), 1);
        SetVersion(60, contentVersion);
        SetVersion(25, gobjectVersion);
        // The forms the writers below write.
        for (const auto& [classIndex, version] :
             {std::pair<int16_t, uint16_t>{27, 3}, {28, 4}, {33, 1}, {34, 3}, {35, 1}, {36, 4}})
            SetVersion(classIndex, version);
        content_ = contentVersion;
        gobject_ = gobjectVersion;
    }
    ~DrmFixtureWriter() {
        if (f)
            Close();
    }

    void SetVersion(int16_t classIndex, uint16_t version) {
        const int32_t at = DrmFile_FindClass(f, classIndex, true);
        f->classes[static_cast<size_t>(at)].version = version;
    }
    int32_t Pos(int16_t classIndex) { return DrmFile_FindClass(f, classIndex, true); }

    void Name(const std::string& name) {
        if (content_ < 10) {
            char field[64] = {};
            std::memcpy(field, name.data(), std::min<size_t>(name.size(), 64));
            DrmRecord(f, "64c", field);
        } else {
            char* text = const_cast<char*>(name.c_str());
            DrmRecord(f, "S", &text);
        }
    }

    // The leading data before the models, with the saved views of content version 8.
    void Leading(const std::vector<DrmFixtureView>& views = {}) {
        Name("Document");
        int32_t zero = 0;
        if (content_ >= 4) {
            int32_t four[4] = {};
            DrmRecord(f, "llll", four, four + 1, four + 2, four + 3);
        }
        if (content_ >= 15) {
            int32_t one = 1;
            DrmRecord(f, "i", &one);
        }
        if (content_ >= 5) {
            int32_t size = 3;
            DrmRecord(f, "i", &size);
            uint8_t blob[3] = {1, 2, 3};
            DrmRecord(f, "3c", blob);
        }
        if (content_ >= 1)
            DrmRecord(f, "i", &zero);
        if (content_ == 8) {
            auto count = static_cast<int32_t>(views.size());
            DrmRecord(f, "i", &count);
            for (const DrmFixtureView& v : views) {
                Name(v.name);
                double ref[3] = {v.reference.x, v.reference.y, v.reference.z};
                double eye[3] = {v.eye.x, v.eye.y, v.eye.z};
                double up[3] = {v.up.x, v.up.y, v.up.z};
                DrmRecord(f, "i 3d 3d 3d", &zero, ref, eye, up);
            }
        }
        if (content_ >= 13)
            DrmRecord(f, "l", &zero);
    }

    // The model list of one model holding records records.
    void Model(int32_t records, int32_t models = 1) {
        DrmRecord(f, "i", &models);
        Name("Model 1");
        int32_t zero = 0;
        if (content_ >= 6)
            DrmRecord(f, "i", &zero);
        if (content_ >= 10)
            DrmRecord(f, "ii", &zero, &zero);
        DrmRecord(f, "l", &records);
    }

    // The sheets after the model list, each with its views. The reader takes one view fewer
    // from the last sheet than its count says, so the count written there is one more unless
    // lastCount gives it.
    void Sheets(const std::vector<std::vector<DrmFixtureSheetView>>& sheets, int32_t lastCount = -1) {
        auto count = static_cast<int32_t>(sheets.size());
        DrmRecord(f, "i", &count);
        for (size_t s = 0; s < sheets.size(); ++s) {
            const bool last = s + 1 == sheets.size();
            Name("Sheet " + std::to_string(s + 1));
            uint8_t flag = 0;
            int16_t four[4] = {};
            DrmRecord(f, "cssss", &flag, four, four + 1, four + 2, four + 3);
            auto views = static_cast<int32_t>(sheets[s].size()) + (last ? 1 : 0);
            if (last && lastCount >= 0)
                views = lastCount;
            DrmRecord(f, "i", &views);
            for (const DrmFixtureSheetView& v : sheets[s]) {
                Name(v.name);
                double frame[4] = {v.frame[0], v.frame[1], v.frame[2], v.frame[3]};
                int32_t model = v.model, id = v.viewId;
                DrmRecord(f, "dddd", frame, frame + 1, frame + 2, frame + 3);
                DrmRecord(f, "i", &model);
                if (content_ > 1)
                    DrmRecord(f, "i", &id);
                if (content_ > 11) {
                    int16_t zero = 0;
                    double origin[3] = {}, one = 1.0, fifty = 50.0;
                    DrmRecord(f, "s s 3d s 3d d d", &zero, &zero, origin, &zero, origin, &one, &fifty);
                }
                double scale = v.scale, pan[2] = {v.pan[0], v.pan[1]};
                double eye[3] = {v.eyeOffset.x, v.eyeOffset.y, v.eyeOffset.z};
                double ref[3] = {v.reference.x, v.reference.y, v.reference.z};
                double up[3] = {v.up.x, v.up.y, v.up.z};
                DrmRecord(f, "d 2d 3d 3d 3d", &scale, pan, eye, ref, up);
                double m[4][16] = {};
                for (auto& matrix : m)
                    for (int i = 0; i < 4; ++i)
                        matrix[i * 5] = 1.0;
                m[2][0] = m[2][5] = v.scale;
                m[2][3] = v.pan[0];
                m[2][7] = v.pan[1];
                DrmRecord(f, "16d 16d 16d 16d", m[0], m[1], m[2], m[3]);
            }
            double origin[3] = {}, scale = 72.0, m1[16] = {}, m2[16] = {};
            int32_t zero = 0;
            DrmRecord(f, "3d ll", origin, &zero, &zero);
            DrmRecord(f, "d 16d 16d", &scale, m1, m2);
            if (content_ > 2) {
                double four[4] = {}, one = 0;
                DrmRecord(f, "4d d", four, &one);
            }
            if (content_ > 10) {
                uint8_t bytes[3] = {};
                DrmRecord(f, "ccc", bytes, bytes + 1, bytes + 2);
            }
        }
    }

    void Begin(int16_t classIndex) { DrmBeginRecord(f, Pos(classIndex)); }
    void End() { DrmEndRecord(f, 1); }

    void Common(const DrmCommon& c) {
        int16_t pattern = c.pattern, weight = c.weight;
        uint8_t colour = c.colour, flags = c.flags, layer = c.layer;
        int32_t tag1 = c.tag1, tag2 = c.tag2;
        if (gobject_ == 0)
            DrmRecord(f, "ss", &pattern, &weight);
        else if (gobject_ == 1)
            DrmRecord(f, "ssbbL", &pattern, &weight, &colour, &flags, &layer);
        else if (gobject_ == 2)
            DrmRecord(f, "ssbbLi", &pattern, &weight, &colour, &flags, &layer, &tag1);
        else
            DrmRecord(f, "ssbbLil", &pattern, &weight, &colour, &flags, &layer, &tag1, &tag2);
        if (gobject_ >= 3) {
            int32_t first = c.attrFirst, second = 0;
            int16_t pairs = 0, text = 0;
            DrmRecord(f, "iiss", &first, &second, &pairs, &text);
        }
    }

    // A line of class version 3 (set it before the first line to write another form).
    void Line(const DrmCommon& c, Pt3D a, Pt3D b, uint16_t arrows = 0, uint8_t kind = 0,
              float size = 0.0f) {
        Begin(27);
        Common(c);
        Pt3D* ends[2] = {&a, &b};
        DrmRecord(f, "VV", ends, ends + 1);
        if (c.pattern > 3) {
            uint8_t values[2] = {0, 16};
            DrmRecord(f, "bb", values, values + 1);
        }
        int32_t start = (arrows & 0x4000) ? 1 : 0, end = (arrows & 0x8000) ? 1 : 0;
        DrmRecord(f, "ii", &start, &end);
        if (start || end)
            DrmRecord(f, "bf", &kind, &size);
        double dropped[3] = {0, 0, 1};
        DrmRecord(f, "3d", dropped);
        End();
    }

    // An arc of class 28 in the form of version 0 (centre, radius, start and sweep in turns).
    void ArcByTurns(const DrmCommon& c, Pt3D centre, double radius, double start, double sweep) {
        Begin(28);
        Common(c);
        Pt3D* at[1] = {&centre};
        DrmRecord(f, "V", at);
        DrmRecord(f, "ddd", &radius, &start, &sweep);
        End();
    }

    // An arc of class 28 version 4: centre, the two ends, the tangent at the first, the fifth
    // point, the reversed byte and the arrows.
    void Arc(const DrmCommon& c, Pt3D centre, Pt3D p1, Pt3D p2, Pt3D tangent, uint16_t arrows = 0,
             uint8_t kind = 0, float size = 0.0f) {
        Begin(28);
        Common(c);
        Pt3D q;
        Pt3D* points[5] = {&centre, &p1, &p2, &tangent, &q};
        DrmRecord(f, "VVVVV", points, points + 1, points + 2, points + 3, points + 4);
        uint8_t reversed = 0;
        DrmRecord(f, "b", &reversed);
        int32_t start = (arrows & 0x4000) ? 1 : 0, end = (arrows & 0x8000) ? 1 : 0;
        DrmRecord(f, "ii", &start, &end);
        if (start || end) {
            double dropped[3] = {};
            DrmRecord(f, "bf3d", &kind, &size, dropped);
        }
        End();
    }

    void Point(const DrmCommon& c, Pt3D p) {
        Begin(32);
        Common(c);
        Pt3D* at[1] = {&p};
        DrmRecord(f, "V", at);
        End();
    }

    // An ellipse of semi-axes a and b about the centre; angles in radians.
    void Ellipse(const DrmCommon& c, Pt3D a, Pt3D b, Pt3D centre, double start, double end,
                 int16_t byCentre) {
        Begin(33);
        Common(c);
        double m[9] = {a.x, b.x, centre.x, a.y, b.y, centre.y, a.z, b.z, centre.z};
        int16_t second = 0;
        DrmRecord(f, "9d xx ss", m, &start, &end, &byCentre, &second);
        End();
    }

    // A chain; count is the point count written (the points that follow are the given ones).
    void Chain(const DrmCommon& c, const std::vector<Pt3D>& points, int32_t count = -1) {
        Begin(34);
        Common(c);
        if (count < 0)
            count = static_cast<int32_t>(points.size());
        DrmRecord(f, "i", &count);
        std::vector<double> xyz;
        for (const Pt3D& p : points) {
            xyz.push_back(p.x);
            xyz.push_back(p.y);
            xyz.push_back(p.z);
        }
        if (!xyz.empty())
            DrmRecord(f, "*d", static_cast<int32_t>(xyz.size()), xyz.data());
        End();
    }

    struct Spline {
        DrmCommon common;
        int16_t order = 4;
        int16_t flags = 0;
        std::vector<Pt3D> points;
        std::vector<double> weights;   // with flag bit 0
        std::vector<double> knots;     // count + order
        int32_t count = -1;            // -1: the points' count
    };
    // A spline record holding the splines one chained to the next.
    void Splines(const std::vector<Spline>& splines) {
        Begin(69);
        for (size_t i = 0; i < splines.size(); ++i) {
            const Spline& s = splines[i];
            Common(s.common);
            int16_t order = s.order, dimension = 3, segment = 0, flags = s.flags;
            int32_t count = s.count >= 0 ? s.count : static_cast<int32_t>(s.points.size());
            int32_t capacity = count;
            int32_t next = i + 1 < splines.size() ? 1 : 0;
            DrmRecord(f, "ssi iss l", &order, &dimension, &count, &capacity, &segment, &flags, &next);
            std::vector<double> x, y, z;
            for (const Pt3D& p : s.points) {
                x.push_back(p.x);
                y.push_back(p.y);
                z.push_back(p.z);
            }
            const auto n = static_cast<int32_t>(s.points.size());
            if (n > 0) {
                DrmRecord(f, "*d", n, x.data());
                DrmRecord(f, "*d", n, y.data());
                DrmRecord(f, "*d", n, z.data());
            }
            if ((flags & 1) && !s.weights.empty())
                DrmRecord(f, "*d", static_cast<int32_t>(s.weights.size()),
                          const_cast<double*>(s.weights.data()));
            if (!s.knots.empty())
                DrmRecord(f, "*d", static_cast<int32_t>(s.knots.size()),
                          const_cast<double*>(s.knots.data()));
        }
        End();
    }

    // A style reference: 0 and a nested text (kind 0) or paragraph (kind 2) style record, or the
    // position given.
    void TextStyle(float size, int16_t code = 0, const std::string& font = "") {
        int32_t zero = 0;
        DrmRecord(f, "l", &zero);
        Begin(36);
        int16_t kind = 0, nameLength = 0;
        DrmRecord(f, "ss", &kind, &nameLength);
        float second = 0.0f;
        int16_t value2 = 0;
        auto fontLength = static_cast<int16_t>(font.size());
        DrmRecord(f, "ffsss", &size, &second, &code, &value2, &fontLength);
        std::vector<char> name(font.begin(), font.end());
        name.push_back(0);
        auto length = static_cast<uint16_t>(font.size());
        DrmRecord(f, "C", &length, name.data());
        uint8_t raw = 0;
        DrmRecord(f, "c", &raw);
        End();
    }
    void ParagraphStyle(int16_t alignment) {
        int32_t zero = 0;
        DrmRecord(f, "l", &zero);
        Begin(36);
        int16_t kind = 2, nameLength = 0;
        DrmRecord(f, "ss", &kind, &nameLength);
        double values[5] = {};
        DrmRecord(f, "s5x", &alignment, values);
        End();
    }
    void StyleRef(int32_t n) { DrmRecord(f, "l", &n); }

    struct Paragraph {
        // Writes the paragraph's style reference (nothing: write reference -1, no style).
        std::function<void(DrmFixtureWriter&)> paragraphStyle;
        std::function<void(DrmFixtureWriter&)> runStyle;   // the one run's style reference
        std::string text;
    };
    // A text of class 35: the 4x4 matrix m (row by row), the box width and the paragraphs.
    void Text(const DrmCommon& c, const double m[16], double boxWidth, Pt3D base,
              const std::vector<Paragraph>& paragraphs) {
        Begin(35);
        Common(c);
        double matrix[16];
        std::memcpy(matrix, m, sizeof matrix);
        double second = 0.0;
        int16_t flags = 0;
        double at[3] = {base.x, base.y, base.z};
        int32_t value = 0;
        auto count = static_cast<int32_t>(paragraphs.size());
        DrmRecord(f, "16dxxs3dii", matrix, &boxWidth, &second, &flags, at, &value, &count);
        StyleRef(-1);   // the text's own style: none
        for (const Paragraph& p : paragraphs) {
            if (p.paragraphStyle) p.paragraphStyle(*this); else StyleRef(-1);
            int32_t dropped = -1, runs = 1;
            auto length = static_cast<int32_t>(p.text.size());
            DrmRecord(f, "iiii", &dropped, &dropped, &runs, &length);
            if (p.runStyle) p.runStyle(*this); else StyleRef(-1);
            int32_t runValue = 0;
            DrmRecord(f, "i", &runValue);
            std::vector<char> text(p.text.begin(), p.text.end());
            text.push_back(0);
            auto n = static_cast<uint16_t>(p.text.size());
            DrmRecord(f, "C", &n, text.data());
        }
        End();
    }

    // A record of a class whose body is n bytes of ones.
    void Opaque(int16_t classIndex, int32_t n) {
        Begin(classIndex);
        std::vector<uint8_t> bytes(static_cast<size_t>(n), 1);
        if (n > 0)
            DrmRecord(f, "*c", n, bytes.data());
        End();
    }

    bool Close() {
        const int16_t r = DrmFile_Close(f);
        f = nullptr;
        return r == 1;
    }

    DrmFile* f = nullptr;

private:
    std::string path_;
    uint16_t content_ = 12;
    uint16_t gobject_ = 3;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline uint32_t BigEndianAt(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8) |
           static_cast<uint8_t>(s[at + 3]);
}

inline void PutBigEndianAt(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
}

// The file rebuilt as header, class table and record stream, the stream ending where the
// records end: no end marker and no other section.
inline void StripEndMarkerAndSections(const std::string& path) {
    const std::string a = ReadAll(path);
    const uint32_t dataStart = BigEndianAt(a, 8);
    uint32_t firstSection = static_cast<uint32_t>(a.size());
    for (int id = 1; id <= 6; ++id) {
        const uint32_t at = BigEndianAt(a, 8 + 4 * static_cast<size_t>(id));
        if (at != 0 && at < firstSection)
            firstSection = at;
    }
    const uint32_t classes = BigEndianAt(a, 12);
    ASSERT_GE(firstSection, dataStart + 2);
    ASSERT_EQ(a.substr(firstSection - 2, 2), std::string("\xFF\xFF", 2)) << "the end marker";
    const std::string classTable = a.substr(classes);
    const std::string stream = a.substr(dataStart, firstSection - 2 - dataStart);
    std::string b = a.substr(0, 64);
    for (int id = 1; id <= 6; ++id)
        PutBigEndianAt(b, 8 + 4 * static_cast<size_t>(id), 0);
    PutBigEndianAt(b, 12, 64);
    PutBigEndianAt(b, 8, 64 + static_cast<uint32_t>(classTable.size()));
    b += classTable;
    b += stream;
    WriteAll(path, b);
}

// Marks the file as written in millimetres (the header's sub-version 1).
inline void MarkMillimetres(const std::string& path) {
    std::string a = ReadAll(path);
    PutBigEndianAt(a, 0, (BigEndianAt(a, 0) & ~0xFu) | 1u);
    WriteAll(path, a);
}

}  // namespace zdtest
