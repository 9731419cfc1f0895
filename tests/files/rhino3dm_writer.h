// A small writer of 3DM files for the tests: chunks with their lengths (4 or 8 bytes by
// version) and CRCs over the bytes each holds directly, the start section, the tables and the
// objects of the classes the import reads, so that each test builds exactly the file it needs.
#pragma once

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <cstring>
#include <string>
#include <vector>

#include "files/rhino3dm/rhino_archive.h"
#include "files/rhino3dm/rhino_model.h"

namespace zdtest {

class Rhino3dmWriter {
public:
    explicit Rhino3dmWriter(int32_t version = 50) : version_(version) { frames_.push_back({}); }

    int32_t Version() const { return version_; }

    // ---- values into the innermost chunk ----
    void Raw(const void* p, size_t n) {
        Frame& f = frames_.back();
        f.data.append(static_cast<const char*>(p), n);
        f.crc = static_cast<uint32_t>(crc32(f.crc, static_cast<const Bytef*>(p), static_cast<uInt>(n)));
    }
    void U8(uint8_t v) { Raw(&v, 1); }
    void I16(int16_t v) { Raw(&v, 2); }
    void I32(int32_t v) { Raw(&v, 4); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void I64(int64_t v) { Raw(&v, 8); }
    void F64(double v) { Raw(&v, 8); }
    void Version(int major, int minor) { U8(static_cast<uint8_t>((major << 4) | minor)); }
    void Id(const char* text) { Raw(rhino3dm::Uuid::FromText(text).bytes, 16); }
    // A wide string: UTF-16 units with the closing zero, their count first (0 for "").
    void WString(const std::u16string& s) {
        if (s.empty()) {
            I32(0);
            return;
        }
        I32(static_cast<int32_t>(s.size() + 1));
        Raw(s.data(), s.size() * 2);
        I16(0);
    }

    // ---- chunks ----
    void Begin(uint32_t typecode) { frames_.push_back({typecode, {}, 0}); }
    void End() {
        Frame f = frames_.back();
        frames_.pop_back();
        std::string body = f.data;
        if (f.typecode & rhino3dm::kCrcBit)
            body.append(reinterpret_cast<const char*>(&f.crc), 4);
        Header(f.typecode, static_cast<int64_t>(body.size()));
        frames_.back().data += body;
    }
    void Short(uint32_t typecode, int64_t value) { Header(typecode | rhino3dm::kShortBit, value); }
    void EndOfTable() { Short(rhino3dm::kEndOfTable, 0); }

    // ---- sections ----
    void StartSection(const std::string& comment = "made by the tests") {
        char start[33];
        std::snprintf(start, sizeof start, "3D Geometry File Format %8d", version_);
        frames_.back().data.append(start, 32);
        Begin(rhino3dm::kCommentBlock);
        Raw(comment.data(), comment.size());
        End();
    }
    void Properties() {
        Begin(rhino3dm::kPropertiesTable);
        Short(rhino3dm::kPropertiesOpenNurbsVersion, 200712190);
        EndOfTable();
        End();
    }
    // The settings with the units chunk of the unit system.
    void Settings(int32_t unitSystem, double metersPerCustomUnit = 1.0) {
        Begin(rhino3dm::kSettingsTable);
        Begin(rhino3dm::kSettingsUnits);
        I32(102);
        I32(unitSystem);
        F64(0.001);
        F64(0.0174);
        F64(0.01);
        I32(0);
        I32(3);
        F64(metersPerCustomUnit);
        WString(u"");
        End();
        EndOfTable();
        End();
    }
    void EmptyTable(uint32_t typecode) {
        Begin(typecode);
        EndOfTable();
        End();
    }
    // A layer record: visible and locked as the two flags of the layer, red in the low byte.
    void Layer(const std::u16string& name, uint32_t colour, bool visible = true,
               bool locked = false) {
        Begin(rhino3dm::kLayerRecord);
        Class("95809813-E985-11D3-BFE5-0010830122F0", [&] {
            Version(1, 4);
            I32(locked ? 2 : visible ? 0 : 1);
            I32(0);
            I32(0);
            I32(-1);
            I32(0);
            U32(colour);
            I16(0);
            I16(0);
            F64(0.0);
            F64(1.0);
            WString(name);
            U8(visible ? 1 : 0);
            I32(-1);
            U32(0);
            F64(0.0);
            U8(locked ? 1 : 0);
        });
        End();
    }

    // An object of a class: the class chunk with its UUID, data and end.
    template <class Body>
    void Class(const char* uuid, const Body& body) {
        Begin(rhino3dm::kClass);
        Begin(rhino3dm::kClassUuid);
        Id(uuid);
        End();
        Begin(rhino3dm::kClassData);
        body();
        End();
        Short(rhino3dm::kClassEnd & ~rhino3dm::kShortBit, 0);
        End();
    }

    struct Attributes {
        int32_t layer = 0;
        int32_t colourSource = 0;
        uint32_t colour = 0;
        int32_t mode = 0;
        bool renderingChunk = false;  // item 5, a chunk of its own, before the colour
    };
    // An object record: its type, the object the body writes, the attributes (the older form
    // before version 50, the item-coded one from 50 on) and the end.
    template <class Body>
    void Object(uint32_t type, const Attributes& a, const Body& body) {
        Begin(rhino3dm::kObjectRecord);
        Short(rhino3dm::kObjectRecordType & ~rhino3dm::kShortBit, type);
        body();
        Begin(rhino3dm::kObjectRecordAttributes);
        if (version_ < 50) {
            Version(1, 7);
            Id("11111111-2222-3333-4444-555555555555");
            I32(a.layer);
            I32(-1);
            U32(a.colour);
            I16(0);
            I16(0);
            F64(0.0);
            F64(1.0);
            I32(1);
            U8(static_cast<uint8_t>(a.mode));
            U8(static_cast<uint8_t>(a.colourSource));
            U8(0);
            U8(0);
            WString(u"");
            WString(u"");
        } else {
            Version(2, 0);
            Id("11111111-2222-3333-4444-555555555555");
            I32(a.layer);
            if (a.renderingChunk) {
                U8(5);
                Begin(rhino3dm::kAnonymousChunk);
                Version(1, 0);
                I32(0);
                End();
            }
            if (a.colour) {
                U8(6);
                U32(a.colour);
            }
            if (a.mode) {
                U8(12);
                U8(static_cast<uint8_t>(a.mode));
            }
            if (a.colourSource) {
                U8(13);
                U8(static_cast<uint8_t>(a.colourSource));
            }
            U8(0);
        }
        End();
        Short(rhino3dm::kObjectRecordEnd & ~rhino3dm::kShortBit, 0);
        End();
    }

    // ---- class data ----
    // A NURBS curve: 3-D, cvs of 3 (or 4, homogeneous, when rational) values each.
    void NurbsCurve(int32_t order, bool rational, const std::vector<double>& knots,
                    const std::vector<double>& cvs) {
        const int32_t size = rational ? 4 : 3;
        Class("4ED7D4DD-E947-11D3-BFE5-0010830122F0", [&] {
            Version(1, 0);
            I32(3);
            I32(rational ? 1 : 0);
            I32(order);
            I32(static_cast<int32_t>(cvs.size()) / size);
            I32(0);
            I32(0);
            for (double v : {1.0, 0.0, 0.0, -1.0, 0.0, 0.0})
                F64(v);
            I32(static_cast<int32_t>(knots.size()));
            for (double k : knots)
                F64(k);
            I32(static_cast<int32_t>(cvs.size()) / size);
            for (double v : cvs)
                F64(v);
        });
    }
    void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
        Class("4ED7D4DB-E947-11D3-BFE5-0010830122F0", [&] {
            Version(1, 0);
            for (double v : {x0, y0, z0, x1, y1, z1})
                F64(v);
            F64(0.0);
            F64(1.0);
            I32(3);
        });
    }
    void Point(double x, double y, double z) {
        Class("C3101A1D-F157-11D3-BFE7-0010830122F0", [&] {
            Version(1, 0);
            F64(x);
            F64(y);
            F64(z);
        });
    }
    // An arc whose data stops after twelve zeros: not understood by the reader, so the import
    // leaves it as an arc it does not convert.
    void Arc() {
        Class("CF33BE2A-09B4-11D4-BFFB-0010830122F0", [&] {
            Version(1, 0);
            for (int i = 0; i < 12; ++i)
                F64(0.0);
        });
    }
    // A plane: origin, x, y and z axes (z = x cross y) and the plane equation.
    void Plane(const std::array<double, 3>& o, const std::array<double, 3>& x,
               const std::array<double, 3>& y) {
        const std::array<double, 3> z = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                                         x[0] * y[1] - x[1] * y[0]};
        for (const auto& v : {o, x, y, z})
            for (double c : v)
                F64(c);
        for (double c : z)
            F64(c);
        F64(-(z[0] * o[0] + z[1] * o[1] + z[2] * o[2]));
    }
    // An arc curve: the circle of the plane's origin and axes, the angles a0..a1 (radians) over
    // the parameters t0..t1, in dim coordinates.
    void ArcCurve(const std::array<double, 3>& o, const std::array<double, 3>& x,
                  const std::array<double, 3>& y, double radius, double a0, double a1, double t0,
                  double t1, int32_t dim = 3) {
        Class("CF33BE2A-09B4-11D4-BFFB-0010830122F0", [&] {
            Version(1, 0);
            Plane(o, x, y);
            F64(radius);
            for (double a : {0.0, 1.5707963267948966, 3.141592653589793})
                for (int k = 0; k < 3; ++k)
                    F64(o[k] + radius * (std::cos(a) * x[k] + std::sin(a) * y[k]));
            F64(a0);
            F64(a1);
            F64(t0);
            F64(t1);
            I32(dim);
        });
    }
    // A plane surface: the parameters du x dv over the plane's extents ex x ey (version 1.1;
    // version 1.0 has no extents).
    void PlaneSurface(const std::array<double, 3>& o, const std::array<double, 3>& x,
                      const std::array<double, 3>& y, std::array<double, 2> du,
                      std::array<double, 2> dv, std::array<double, 2> ex, std::array<double, 2> ey,
                      bool withExtents = true) {
        Class("4ED7D4DF-E947-11D3-BFE5-0010830122F0", [&] {
            Version(1, withExtents ? 1 : 0);
            Plane(o, x, y);
            for (const auto& interval : {du, dv})
                for (double v : interval)
                    F64(v);
            if (withExtents)
                for (const auto& interval : {ex, ey})
                    for (double v : interval)
                        F64(v);
        });
    }
    // A revolution surface of the profile the body writes, about the axis from..to over the
    // angles (radians) with their parameters t (version 2).
    template <class Body>
    void RevSurface(const std::array<double, 3>& from, const std::array<double, 3>& to,
                    std::array<double, 2> angle, std::array<double, 2> t, bool transposed,
                    const Body& profile) {
        Class("A16220D3-163B-11D4-8000-0010830122F0", [&] {
            Version(2, 0);
            for (const auto& p : {from, to})
                for (double c : p)
                    F64(c);
            for (const auto& interval : {angle, t})
                for (double v : interval)
                    F64(v);
            for (double v : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
                F64(v);
            I32(transposed ? 1 : 0);
            U8(1);
            profile();
        });
    }
    // A sum surface a(s) + b(t) + base of the two curves the bodies write.
    template <class A, class B>
    void SumSurface(const std::array<double, 3>& base, const A& a, const B& b) {
        Class("C4CD5359-446D-4690-9FF5-29059732472B", [&] {
            Version(1, 0);
            for (double c : base)
                F64(c);
            for (double v : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
                F64(v);
            a();
            b();
        });
    }
    // The text annotation of version 2 at the point, in the plane parallel to x-y.
    void TextV2(const std::u16string& text, double height, const std::u16string& face, double x,
                double y, double z) {
        Class("5DE6B210-486B-11D4-8014-0010830122F0", [&] {
            Version(1, 0);
            I32(6);   // a text block
            Plane({x, y, z}, {1, 0, 0}, {0, 1, 0});
            I32(1);
            F64(0.0);
            F64(0.0);
            WString(text);
            WString(u"");
            I32(0);
            WString(face);
            I32(400);
            F64(height);
        });
    }
    // A poly curve of the segments the body writes (count of them).
    template <class Body>
    void PolyCurve(int32_t count, const Body& segments) {
        Class("4ED7D4E0-E947-11D3-BFE5-0010830122F0", [&] {
            Version(1, 0);
            I32(count);
            I32(0);
            I32(0);
            for (double v : {1.0, 0.0, 0.0, -1.0, 0.0, 0.0})
                F64(v);
            I32(count + 1);
            for (int32_t i = 0; i <= count; ++i)
                F64(i);
            segments();
        });
    }
    void NurbsSurface(int32_t orderU, int32_t orderV, int32_t nu, int32_t nv, bool rational,
                      const std::vector<double>& knotsU, const std::vector<double>& knotsV,
                      const std::vector<double>& cvs) {
        Class("4ED7D4DE-E947-11D3-BFE5-0010830122F0", [&] {
            Version(1, 0);
            I32(3);
            I32(rational ? 1 : 0);
            I32(orderU);
            I32(orderV);
            I32(nu);
            I32(nv);
            I32(0);
            I32(0);
            for (double v : {1.0, 0.0, 0.0, -1.0, 0.0, 0.0})
                F64(v);
            I32(static_cast<int32_t>(knotsU.size()));
            for (double k : knotsU)
                F64(k);
            I32(static_cast<int32_t>(knotsV.size()));
            for (double k : knotsV)
                F64(k);
            I32(nu * nv);
            for (double v : cvs)
                F64(v);
        });
    }

    // A compressed buffer of the bytes: its 4-byte size (alone when it is 0), the CRC, and
    // zlib in an anonymous chunk; declared replaces the size written in front of it when not
    // negative.
    void Compressed(const std::string& bytes, int64_t declared = -1) {
        const int64_t size = declared >= 0 ? declared : static_cast<int64_t>(bytes.size());
        I32(static_cast<int32_t>(size));
        if (size == 0)
            return;
        U32(static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()))));
        U8(1);
        std::vector<uint8_t> packed(compressBound(bytes.size()));
        uLongf packedSize = packed.size();
        compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()),
                 bytes.size());
        Begin(rhino3dm::kAnonymousChunk);
        Raw(packed.data(), packedSize);
        End();
    }

    struct MeshSpec {
        std::vector<float> vertices;              // 3 a vertex
        std::vector<float> normals;               // 3 a vertex, or none
        std::vector<std::array<int32_t, 4>> faces;   // a triangle repeats its third corner
        int64_t declaredVertexBytes = -1;         // a wrong size in front of the positions
    };
    void Mesh(const MeshSpec& m) {
        Class("4ED7D4E4-E947-11D3-BFE5-0010830122F0", [&] {
            Version(3, 3);
            const int32_t vc = static_cast<int32_t>(m.vertices.size() / 3);
            const int32_t fc = static_cast<int32_t>(m.faces.size());
            I32(vc);
            I32(fc);
            for (int i = 0; i < 10; ++i)
                F64(0.0);
            for (int i = 0; i < 16; ++i) {
                const float f = 0.0f;
                Raw(&f, 4);
            }
            I32(0);
            for (int i = 0; i < 5; ++i)
                U8(0);
            I32(4);
            for (const auto& f : m.faces)
                for (int32_t v : f)
                    I32(v);
            auto bytesOf = [](const std::vector<float>& v) {
                return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 4);
            };
            Compressed(bytesOf(m.vertices), m.declaredVertexBytes);
            Compressed(bytesOf(m.normals));
            Compressed("");
            Compressed("");
            Compressed("");
            // Minor versions 2 and 3: the packed-texture rotation, the texture mapping's id
            // and the surface parameters.
            I32(0);
            for (int i = 0; i < 16; ++i)
                U8(0);
            if (vc > 0)
                Compressed("");
        });
    }

    // A brep: the three geometry arrays written by their writers (a null writer is a missing
    // item), then the topology.
    struct BrepSpec {
        struct Edge {
            int32_t curve3d, v0, v1;
            std::vector<int32_t> trims;
        };
        struct Trim {
            int32_t curve2d, edge, loop, iso;
        };
        struct Loop {
            std::vector<int32_t> trims;
            int32_t type, face;
        };
        struct Face {
            int32_t surface, reversed;
            std::vector<int32_t> loops;
        };
        std::vector<std::function<void()>> curves2d, curves3d, surfaces;
        std::vector<std::array<double, 3>> vertices;
        std::vector<Edge> edges;
        std::vector<Trim> trims;
        std::vector<Loop> loops;
        std::vector<Face> faces;
    };
    void Brep(const BrepSpec& b) {
        auto array = [&](const std::vector<std::function<void()>>& items) {
            Begin(rhino3dm::kAnonymousChunk);
            Version(1, 0);
            I32(static_cast<int32_t>(items.size()));
            for (const auto& item : items) {
                I32(item ? 1 : 0);
                if (item)
                    item();
            }
            End();
        };
        auto indices = [&](const std::vector<int32_t>& list) {
            I32(static_cast<int32_t>(list.size()));
            for (int32_t i : list)
                I32(i);
        };
        // A topology table: an anonymous chunk of version 1 with the count and the records.
        auto table = [&](size_t count, const std::function<void(int32_t)>& record) {
            Begin(rhino3dm::kAnonymousChunk);
            Version(1, 1);
            I32(static_cast<int32_t>(count));
            for (size_t i = 0; i < count; ++i)
                record(static_cast<int32_t>(i));
            End();
        };
        auto interval = [&] {
            F64(0.0);
            F64(1.0);
        };
        Class("60B5DBC5-E660-11D3-BFE4-0010830122F0", [&] {
            Version(3, 2);
            array(b.curves2d);
            array(b.curves3d);
            array(b.surfaces);
            table(b.vertices.size(), [&](int32_t i) {
                I32(i);
                for (double c : b.vertices[static_cast<size_t>(i)])
                    F64(c);
                std::vector<int32_t> edges;
                for (size_t e = 0; e < b.edges.size(); ++e)
                    if (b.edges[e].v0 == i || b.edges[e].v1 == i)
                        edges.push_back(static_cast<int32_t>(e));
                indices(edges);
                F64(0.0);  // tolerance
            });
            table(b.edges.size(), [&](int32_t i) {
                const auto& e = b.edges[static_cast<size_t>(i)];
                I32(i);
                I32(e.curve3d);
                I32(0);  // the curve not reversed
                interval();
                I32(e.v0);
                I32(e.v1);
                indices(e.trims);
                F64(0.0);
                if (version_ >= 3)
                    interval();
            });
            table(b.trims.size(), [&](int32_t i) {
                const auto& t = b.trims[static_cast<size_t>(i)];
                I32(i);
                I32(t.curve2d);
                interval();
                I32(t.edge);
                I32(-1);
                I32(-1);
                I32(0);                   // along its edge
                I32(t.edge < 0 ? 4 : 2);  // singular or mated
                I32(t.iso);
                I32(t.loop);
                F64(0.0);
                F64(0.0);
                if (version_ >= 3) {
                    interval();
                    for (int k = 0; k < 32; ++k)
                        U8(0);
                } else {
                    for (int k = 0; k < 6; ++k)
                        F64(0.0);
                }
                F64(0.0);
                F64(0.0);
            });
            table(b.loops.size(), [&](int32_t i) {
                const auto& l = b.loops[static_cast<size_t>(i)];
                I32(i);
                indices(l.trims);
                I32(l.type);
                I32(l.face);
            });
            table(b.faces.size(), [&](int32_t i) {
                const auto& f = b.faces[static_cast<size_t>(i)];
                I32(i);
                indices(f.loops);
                I32(f.surface);
                I32(f.reversed);
                I32(0);  // material channel
            });
            for (int k = 0; k < 6; ++k)
                F64(0.0);  // the box
        });
    }

    // The text of versions 5 and before, or the newer text with its rich string, in the plane
    // through the origin parallel to x-y.
    void Text(bool older, const std::u16string& text, double height, const std::u16string& face,
              double x, double y, double z) {
        Class(older ? "46F75541-F46B-48BE-AA7E-B353BBE068A7" : "57376349-62A9-4A16-B411-A46BCD544790",
              [&] {
                  Version(1, 0);
                  for (double v : {x, y, z, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                                   1.0, -z})
                      F64(v);
                  if (older) {
                      I32(6);
                      I32(1);
                      F64(0.0);
                      F64(0.0);
                      WString(text);
                      F64(height);
                      WString(face);
                  } else {
                      F64(height);
                      WString(face);
                      WString(text);
                  }
              });
    }
    // An annotation of a class the import only recognises (its data is not looked at).
    void Recognised(const char* uuid) {
        Class(uuid, [&] {
            Version(1, 0);
            I32(0);
        });
    }

    void EndMark() {
        const size_t length = frames_.front().data.size() + (version_ >= 50 ? 20 : 12);
        Begin(rhino3dm::kEndOfFile);
        if (version_ >= 50)
            I64(static_cast<int64_t>(length));
        else
            I32(static_cast<int32_t>(length));
        End();
    }

    const std::string& Bytes() const { return frames_.front().data; }

private:
    struct Frame {
        uint32_t typecode = 0;
        std::string data;
        uint32_t crc = 0;
    };
    void Header(uint32_t typecode, int64_t value) {
        std::string& d = frames_.back().data;
        d.append(reinterpret_cast<const char*>(&typecode), 4);
        if (version_ >= 50) {
            d.append(reinterpret_cast<const char*>(&value), 8);
        } else {
            const int32_t v = static_cast<int32_t>(value);
            d.append(reinterpret_cast<const char*>(&v), 4);
        }
    }

    int32_t version_;
    std::vector<Frame> frames_;
};

}  // namespace zdtest

namespace zdtest {

// The model of the File > Import roads (tests/fixtures/rhino3dm/road.3dm), in millimetres: on
// "Curves" (red) a line from (0, 0, 0) to 2 inches along x and a quadratic NURBS curve from
// (0, 1) over (1, 2) to (2, 1) inches; on "Skin" (blue) a flat NURBS surface over x 2.5 to 3.5
// and y 0 to 1 inch; an arc the import does not convert.
inline std::string Rhino3dmRoadModel() {
    Rhino3dmWriter w(50);
    w.StartSection("the File > Import road");
    w.Properties();
    w.Settings(2);
    w.Begin(rhino3dm::kLayerTable);
    w.Layer(u"Curves", 0x0000FF);
    w.Layer(u"Skin", 0xFF0000);
    w.EndOfTable();
    w.End();
    w.Begin(rhino3dm::kObjectTable);
    const Rhino3dmWriter::Attributes curves{0, 0, 0, 0}, skin{1, 0, 0, 0};
    w.Object(rhino3dm::kTypeCurve, curves, [&] { w.Line(0, 0, 0, 50.8, 0, 0); });
    w.Object(rhino3dm::kTypeCurve, curves, [&] {
        w.NurbsCurve(3, false, {0, 0, 1, 1}, {0, 25.4, 0, 25.4, 50.8, 0, 50.8, 25.4, 0});
    });
    w.Object(rhino3dm::kTypeSurface, skin, [&] {
        w.NurbsSurface(2, 2, 2, 2, false, {0, 1}, {0, 1},
                       {63.5, 0, 0, 63.5, 25.4, 0, 88.9, 0, 0, 88.9, 25.4, 0});
    });
    w.Object(rhino3dm::kTypeCurve, curves, [&] { w.Arc(); });
    w.EndOfTable();
    w.End();
    w.EmptyTable(rhino3dm::kUserTable);
    w.EndMark();
    return w.Bytes();
}

using P3 = std::array<double, 3>;
using P2 = std::array<double, 2>;

// A brep of planar faces: each face a bilinear surface over [0, 1] x [0, 1], each loop a run
// of straight trims in the face's parameters over straight edges shared by their end points.
class BrepBuilder {
public:
    explicit BrepBuilder(Rhino3dmWriter& w) : w_(w) {}

    // The face of the four corners in the order (0, 0), (1, 0), (1, 1), (0, 1) of its surface,
    // with its outer loop along the parameter rectangle; lift moves the surface (not its
    // edges) up in z.
    int32_t Face(const std::array<P3, 4>& c, double lift = 0.0) {
        const auto [p00, p10, p11, p01] = c;
        Rhino3dmWriter& w = w_;
        const std::vector<double> cvs = {p00[0], p00[1], p00[2] + lift, p01[0], p01[1], p01[2] + lift,
                                         p10[0], p10[1], p10[2] + lift, p11[0], p11[1], p11[2] + lift};
        spec.surfaces.push_back([&w, cvs] { w.NurbsSurface(2, 2, 2, 2, false, {0, 1}, {0, 1}, cvs); });
        spec.faces.push_back({static_cast<int32_t>(spec.surfaces.size()) - 1, 0, {}});
        const int32_t face = static_cast<int32_t>(spec.faces.size()) - 1;
        Loop(face, 1, {P2{0, 0}, P2{1, 0}, P2{1, 1}, P2{0, 1}}, {p00, p10, p11, p01}, 0);
        return face;
    }
    // A loop of the face through the parameter points, its edges through the model points.
    void Loop(int32_t face, int32_t type, const std::vector<P2>& uv, const std::vector<P3>& xyz,
              int32_t iso) {
        Rhino3dmWriter& w = w_;
        spec.loops.push_back({{}, type, face});
        const int32_t loop = static_cast<int32_t>(spec.loops.size()) - 1;
        spec.faces[static_cast<size_t>(face)].loops.push_back(loop);
        for (size_t k = 0; k < uv.size(); ++k) {
            const P2 a = uv[k], b = uv[(k + 1) % uv.size()];
            spec.curves2d.push_back([&w, a, b] { w.Line(a[0], a[1], 0, b[0], b[1], 0); });
            const int32_t edge = Edge(Vertex(xyz[k]), Vertex(xyz[(k + 1) % xyz.size()]));
            spec.trims.push_back({static_cast<int32_t>(spec.curves2d.size()) - 1, edge, loop, iso});
            const int32_t trim = static_cast<int32_t>(spec.trims.size()) - 1;
            spec.loops.back().trims.push_back(trim);
            spec.edges[static_cast<size_t>(edge)].trims.push_back(trim);
        }
    }

    Rhino3dmWriter::BrepSpec spec;

private:
    int32_t Vertex(const P3& p) {
        for (size_t i = 0; i < spec.vertices.size(); ++i)
            if (spec.vertices[i] == p)
                return static_cast<int32_t>(i);
        spec.vertices.push_back(p);
        return static_cast<int32_t>(spec.vertices.size()) - 1;
    }
    int32_t Edge(int32_t v0, int32_t v1) {
        const auto key = std::minmax(v0, v1);
        if (auto it = edges_.find(key); it != edges_.end())
            return it->second;
        Rhino3dmWriter& w = w_;
        const P3 a = spec.vertices[static_cast<size_t>(v0)], b = spec.vertices[static_cast<size_t>(v1)];
        spec.curves3d.push_back([&w, a, b] { w.Line(a[0], a[1], a[2], b[0], b[1], b[2]); });
        spec.edges.push_back({static_cast<int32_t>(spec.curves3d.size()) - 1, v0, v1, {}});
        edges_[key] = static_cast<int32_t>(spec.edges.size()) - 1;
        return edges_[key];
    }

    Rhino3dmWriter& w_;
    std::map<std::pair<int32_t, int32_t>, int32_t> edges_;
};

// The six faces of the box [0, a] x [0, b] x [0, c]; topShift lifts the top face's surface
// while its edges stay where the box is.
inline void Box(BrepBuilder& bb, double a, double b, double c, double topShift = 0.0) {
    const P3 p000{0, 0, 0}, p100{a, 0, 0}, p110{a, b, 0}, p010{0, b, 0};
    const P3 p001{0, 0, c}, p101{a, 0, c}, p111{a, b, c}, p011{0, b, c};
    bb.Face({p000, p010, p110, p100});
    bb.Face({p001, p101, p111, p011}, topShift);
    bb.Face({p000, p100, p101, p001});
    bb.Face({p100, p110, p111, p101});
    bb.Face({p110, p010, p011, p111});
    bb.Face({p010, p000, p001, p011});
}


// The File > Import road's second model (inches): a closed box brep [0, 1] x [0, 1] x [0, 1],
// a mesh of one quad over [2, 3] x [0, 1] and a linear dimension that is only counted.
inline std::string Rhino3dmBoxMeshModel() {
    Rhino3dmWriter w(50);
    w.StartSection("the File > Import road of a brep and a mesh");
    w.Properties();
    w.Settings(8);
    w.Begin(rhino3dm::kLayerTable);
    w.Layer(u"Default", 0);
    w.EndOfTable();
    w.End();
    w.Begin(rhino3dm::kObjectTable);
    const Rhino3dmWriter::Attributes plain{0, 0, 0, 0};
    BrepBuilder bb(w);
    Box(bb, 1, 1, 1);
    w.Object(rhino3dm::kTypeBrep, plain, [&] { w.Brep(bb.spec); });
    Rhino3dmWriter::MeshSpec mesh;
    mesh.vertices = {2, 0, 0, 3, 0, 0, 3, 1, 0, 2, 1, 0};
    mesh.faces = {{0, 1, 2, 3}};
    w.Object(rhino3dm::kTypeMesh, plain, [&] { w.Mesh(mesh); });
    w.Object(rhino3dm::kTypeAnnotation, plain,
             [&] { w.Recognised("E550882B-F44D-4154-A1EF-6E50CBBBF543"); });
    w.EndOfTable();
    w.End();
    w.EmptyTable(rhino3dm::kUserTable);
    w.EndMark();
    return w.Bytes();
}

}  // namespace zdtest
