// The Illustrator import: a bounds-checked reader of the file's lines of any length, the path,
// colour, layer, group and text operators of the body, and the finishing of painted paths as
// polygons, groups or single pieces.
#include "files/ai_import.h"
#include "files/filters/import_frame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/curve_convert.h"
#include "curves/curve_kernel.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"
#include "entities/font_table.h"
#include "files/file_progress.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "math/point_geometry.h"

namespace {

// Turns the text of an Illustrator file into document objects, one line at a time. ReadBytes feeds
// the lines to one AiReader, whose fields carry position, colours, layer, font and open groups
// from line to line. Everything up to %%EndSetup is skipped; after it Line cleans and checks a
// line and Body acts on the operator at its end. Drawing operators collect owned pieces in path_,
// and a painting operator passes them through Paint and FinishPath to the document. Finish has to
// run after the last line, because it reports and drops whatever is still open.
constexpr uint32_t kTextCannotOpen = 3991;
constexpr uint32_t kTextReading = 3992;
constexpr int16_t kProgressKind = 1;
constexpr size_t kLayerNameLimit = 80;
constexpr size_t kFontNameLimit = 75;
// File coordinates and font sizes are divided by this, so a coordinate of 144 becomes 2.0 in the
// document.
constexpr double kPoints = 72.0;

using Piece = std::unique_ptr<EntData>;

// Leading blanks removed and every run of blanks made one (tabs stay).
std::string CollapseSpaces(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    bool blank = true;  // drops the leading ones
    for (const char c : line) {
        if (c == ' ') {
            if (!blank)
                out += ' ';
            blank = true;
        } else {
            out += c;
            blank = false;
        }
    }
    return out;
}

// The blank-separated tokens of a line.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ')
            ++at;
        if (at > start)
            out.push_back(line.substr(start, at - start));
    }
    return out;
}

// A number token; text that is no number reads as 0.
double Number(std::string_view token) {
    double v = 0.0;
    const char* first = token.data();
    if (!token.empty() && token[0] == '+')
        ++first;
    const auto r = std::from_chars(first, token.data() + token.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return v;
}

// The first n tokens of the line as numbers, the line's last token being the operator; false
// when fewer are there.
bool Operands(std::string_view line, size_t n, double* out) {
    const std::vector<std::string_view> t = Tokens(line);
    // One token more than n is required, for the operator itself. Surplus tokens are allowed and
    // ignored. Only a shortage fails: a token that is no number still passes, as 0.
    if (t.size() < n + 1)
        return false;
    for (size_t i = 0; i < n; ++i)
        out[i] = Number(t[i]);
    return true;
}

// Ink to light: 0 gives 255 and 1 gives 0. Clamping comes first because converting a double
// outside the range of uint8_t is undefined. Fractions are cut off, so 0.75 gives 63.75 and then
// 63.
uint8_t ColourByte(double component) {
    return static_cast<uint8_t>(255.0 - std::clamp(component, 0.0, 1.0) * 255.0);
}

RGB8 FromCmyk(double c, double m, double y, double k) {
    return RGB8(ColourByte(std::min(c + k, 1.0)), ColourByte(std::min(m + k, 1.0)),
                ColourByte(std::min(y + k, 1.0)));
}

// One import's reading state.
class AiReader {
public:
    explicit AiReader(const AiImportOptions& options) : options_(options) {}
    ~AiReader() = default;

    void Line(std::string_view raw);
    // Pieces not painted and groups not closed are dropped (deleted, not added). What the file
    // held but did not come in is noted for the import's box: lines of drawing operators whose
    // numbers cannot be read, a path left unpainted, groups left open, and a file that ends
    // before its end.
    void Finish() {
        // Builds the counted phrase with the right number, such as "1 group that is never closed"
        // or "3 groups that are never closed".
        const auto count = [](size_t n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        if (malformed_ > 0)
            FILTER_NoteImportLoss(count(malformed_, "line that cannot be read",
                                        "lines that cannot be read"));
        if (!path_.empty())
            FILTER_NoteImportLoss(count(path_.size(), "piece of a path that is never painted",
                                        "pieces of a path that is never painted"));
        if (!groups_.empty())
            FILTER_NoteImportLoss(count(groups_.size(), "group that is never closed",
                                        "groups that are never closed"));
        // A file that never reached %%EndSetup is not reported as cut short. The layer and text
        // count is looked at only when this case does not apply, since a file that breaks off
        // usually leaves layers open too and would be reported twice.
        if (body_ && !ended_)
            FILTER_NoteImportLoss("the end of the file (it is cut short)");
        else if (opened_ != 0)
            FILTER_NoteImportLoss("lines of a layer or text whose beginning or end is missing");
        path_.clear();
        // Deletes the group objects only. Their members are plain pointers to objects that the
        // document already owns, so those stay in the drawing without a group.
        groups_.clear();
    }
    int32_t Added() const { return added_; }

private:
    struct OpenGroup {
        // Owned here until CloseGroup releases it to the document, so an unclosed group is freed
        // with the reader.
        Piece group;
        std::vector<EntData*> members;  // in the document; linked when the group is closed
    };

    void Body(const std::string& line);
    void Paint(char op);
    void FinishPath();
    void MakePolygon();
    void CloseGroup();
    void Text(const std::string& line);
    void LayerName(const std::string& line);

    // The stroke colour and the layer on a new piece.
    void Dress(EntData* e) {
        ImpResult r = 0;
        ImpSetPen(&r, e, stroke_);
        OnLayer(e);
    }
    void OnLayer(EntData* e) {
        // With no layer name read yet, or an empty one, the object keeps the layer it was created
        // with.
        if (layer_.empty())
            return;
        ImpResult r = 0;
        ImpSetLayer(&r, e, layer_.c_str());
        ImpSetLayerVisible(&r, layer_.c_str(), 1);
    }
    // Takes over ownership of e in either case: the entity list gets it, or it is deleted when
    // there is no list. Only objects that reached the list are counted, and that count includes
    // groups and polygons as well as their pieces.
    void Add(EntData* e) {
        if (EntListClass* entities = DocEntities()) {
            entities->Add(e);
            ++added_;
        } else {
            delete e;
        }
    }
    // Into the innermost open group, when one is open (the link is made when it closes).
    void JoinOpenGroup(EntData* e) {
        if (!groups_.empty())
            groups_.back().members.push_back(e);
    }
    void AppendLine(const Pt3D& to);

    AiImportOptions options_;
    bool body_ = false;
    // current_ is where the next segment starts, start_ the point of the last "m", lastEnd_ the
    // end of the last segment. An "m" sets the first two and leaves lastEnd_ alone; a segment sets
    // current_ and lastEnd_ together.
    Pt3D current_, start_, lastEnd_;
    RGB8 stroke_ = RGB8(0, 0, 0);
    RGB8 fill_ = RGB8(0, 0, 0);
    std::string layer_;
    std::string font_;
    double textSize_ = 12.0;
    Pt3D textAt_;
    double textAngle_ = 0.0;
    // Pieces since the last painting operator, in drawing order. They belong to the reader until
    // FinishPath or MakePolygon releases them, and each of those leaves the vector empty for the
    // next path.
    std::vector<Piece> path_;
    // Used as a stack: the back is the innermost open group, the one JoinOpenGroup fills and
    // CloseGroup ends.
    std::vector<OpenGroup> groups_;
    // The last painting operator. FinishPath reads it to tell filled from stroked paths,
    // MakePolygon to decide on the outline, so Paint sets it before calling them.
    char paint_ = 0;
    int32_t added_ = 0;
    size_t malformed_ = 0;  // drawing lines whose operands do not read, lines that are no text
    bool ended_ = false;    // the trailer or the end-of-file comment was read
    int32_t opened_ = 0;    // layers and texts begun and not ended
};

void AiReader::Line(std::string_view raw) {
    const std::string line = CollapseSpaces(raw);
    if (!body_) {
        // The marker line itself is consumed here; the body begins with the line after it.
        body_ = line == "%%EndSetup";
        return;
    }
    std::string trimmed = line;
    // Body looks at the last two characters, so "10 20 m " would not be recognised with its
    // trailing blank.
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    if (trimmed == "%%Trailer" || trimmed == "%%PageTrailer" || trimmed == "%%EOF")
        ended_ = true;
    // Layers and texts open and close on lines of their own: a file whose counts differ has
    // lost some of its lines.
    if (trimmed.rfind("%AI5_BeginLayer", 0) == 0)
        ++opened_;
    else if (trimmed.rfind("%AI5_EndLayer", 0) == 0)
        --opened_;
    else if (trimmed == "0 To" || trimmed == "1 To" || trimmed == "2 To")
        ++opened_;
    else if (trimmed == "TO")
        --opened_;
    // The file is text: a line with other bytes in it is damaged and read as nothing.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](char c) {
            // The cast matters where char is signed: bytes from 0x80 up would otherwise be
            // negative, compare below 0x20 and get every line with an accented letter rejected.
            return static_cast<unsigned char>(c) < 0x20 && c != '\t';
        })) {
        ++malformed_;
        return;
    }
    Body(trimmed);
}

void AiReader::AppendLine(const Pt3D& to) {
    // The piece is kept only when creation succeeded and Changed() accepts it; otherwise its
    // unique_ptr deletes it. The position moves to the target in any case, so that the next
    // segment starts where the file says.
    ImpResult r = 0;
    EntData* line = nullptr;
    ImpCreateLine(&r, current_, to, &line);
    if (r == 0 && line) {
        Piece piece(line);
        if (piece->Changed()) {
            Dress(piece.get());
            path_.push_back(std::move(piece));
        }
    }
    current_ = lastEnd_ = to;
}

// Lines of two characters are compared whole, and single characters go to Paint. For longer ones
// the last two characters decide, where the blank in " m" ensures that the operator is a token of
// one letter. Operators not listed, and comments, are passed over without being counted as
// malformed. For the colour operators lower case sets the fill and upper case the stroke.
void AiReader::Body(const std::string& line) {
    const size_t n = line.size();
    if (n == 2) {
        if (line == "*u") {
            ImpResult r = 0;
            EntData* group = nullptr;
            ImpCreateGroup(&r, "AI Group", &group);
            if (group)
                groups_.push_back(OpenGroup{Piece(group), {}});
        } else if (line == "*U") {
            CloseGroup();
        } else if (line == "Bb") {
            fill_ = RGB8(128, 128, 128);
        }
        return;
    }
    if (n == 1) {
        Paint(line[0]);
        return;
    }
    if (n < 3)
        return;
    const std::string_view end(line.data() + n - 2, 2);
    double v[6] = {};
    if (end == "Ln") {
        LayerName(line);
    } else if (end == " m") {
        if (Operands(line, 2, v))
            current_ = start_ = Pt3D(v[0] / kPoints, v[1] / kPoints, 0.0);
        else
            ++malformed_;
    } else if (end == " l" || end == " L") {
        if (Operands(line, 2, v))
            AppendLine(Pt3D(v[0] / kPoints, v[1] / kPoints, 0.0));
        else
            ++malformed_;
    } else if (end == " c" || end == " C") {
        if (!Operands(line, 6, v)) {
            ++malformed_;
            return;
        }
        // The curve's first control point is the current point; the line supplies the other three.
        const Pt3D points[4] = {current_, Pt3D(v[0] / kPoints, v[1] / kPoints, 0.0),
                                Pt3D(v[2] / kPoints, v[3] / kPoints, 0.0),
                                Pt3D(v[4] / kPoints, v[5] / kPoints, 0.0)};
        ImpResult r = 0;
        EntData* spline = nullptr;
        ImpCreateBSpline(&r, points, 4, &spline);
        // Ownership is taken before the result is checked, so an object returned together with an
        // error is still freed.
        Piece piece(spline);
        if (r == 0 && piece) {
            Dress(piece.get());
            path_.push_back(std::move(piece));
        }
        current_ = lastEnd_ = points[3];
    } else if (end == " v" || end == " V" || end == " y" || end == " Y") {
        if (!Operands(line, 4, v)) {
            ++malformed_;
            return;
        }
        const Pt3D p(v[0] / kPoints, v[1] / kPoints, 0.0);
        const Pt3D q(v[2] / kPoints, v[3] / kPoints, 0.0);
        // Three points on one line need no curve, so the segment becomes a line piece. That also
        // lets MakePolygon use its plain vertex form, which requires every piece to be a line.
        if (ArePointsCollinear(&current_, &p, &q)) {
            AppendLine(q);
            return;
        }
        // Clamped knots for a single span of degree 2: three control points plus the degree plus
        // one make the six values, which must stay in step with the counts passed below.
        static const double kKnots[6] = {0, 0, 0, 1, 1, 1};
        const Pt3D controls[3] = {current_, p, q};
        auto curve = std::make_unique<ACurveClass>();
        if (GEI_MakeInterpolatedWire(2, 0, 3, 6, kKnots, controls, nullptr, curve.get()) &&
            curve->Changed() && ACurveClass::ConvertToSubtype20(curve.get())) {
            Dress(curve.get());
            path_.push_back(std::move(curve));
        }
        current_ = lastEnd_ = q;
    } else if (end == " k" || end == " K") {
        if (Operands(line, 4, v))
            (end[1] == 'k' ? fill_ : stroke_) = FromCmyk(v[0], v[1], v[2], v[3]);
    } else if (end == " x" || end == " X") {
        // c m y k (name) t: the name may hold blanks, the tint follows its closing parenthesis.
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            return;
        const std::vector<std::string_view> before = Tokens(std::string_view(line).substr(0, open));
        const std::vector<std::string_view> after = Tokens(std::string_view(line).substr(close + 1));
        if (before.size() < 4 || after.size() < 2)
            return;
        // The tint takes ink away: 0 leaves the full colour and 1 leaves white. "0 1 1 0 (Red)
        // 0.25 x" keeps 0.75 of each ink, which gives (255, 63, 63).
        const double keep = 1.0 - Number(after[0]);
        const RGB8 c = FromCmyk(Number(before[0]) * keep, Number(before[1]) * keep,
                                Number(before[2]) * keep, Number(before[3]) * keep);
        (end[1] == 'x' ? fill_ : stroke_) = c;
    } else if (end == " g" || end == " G") {
        if (Operands(line, 1, v)) {
            const auto grey = static_cast<uint8_t>(std::clamp(v[0], 0.0, 1.0) * 255.0);
            (end[1] == 'g' ? fill_ : stroke_) = RGB8(grey, grey, grey);
        }
    } else if (end == " p") {
        fill_ = RGB8(192, 192, 192);
    } else if (end == " P") {
        stroke_ = RGB8(192, 192, 192);
    } else if (end == "Tf") {
        const std::vector<std::string_view> t = Tokens(line);
        if (t.size() < 3)
            return;
        std::string_view name = t[0];
        // The slash and then one underscore are removed, so "/_Helvetica 12 Tf" yields
        // "Helvetica", which is then replaced by Arial, with a size of 12 / 72, about 0.167.
        if (!name.empty() && name[0] == '/')
            name.remove_prefix(1);
        if (!name.empty() && name[0] == '_')
            name.remove_prefix(1);
        font_ = std::string(name.substr(0, kFontNameLimit));
        if (font_ == "Helvetica")
            font_ = "Arial";
        textSize_ = Number(t[1]) / kPoints;
    } else if (end == "Tp" || end == "Tm") {
        if (!Operands(line, 6, v)) {
            ++malformed_;
            return;
        }
        textAt_ = Pt3D(v[4] / kPoints, v[5] / kPoints, 0.0);
        // The first two numbers are the direction of the baseline, the fifth and sixth its
        // position. The angle is in degrees from 0 up to 360: 0 and 1 give 90, while 0 and -1 give
        // -90 and so 270. A zero direction counts as 0.
        double angle = (v[0] == 0.0 && v[1] == 0.0) ? 0.0 : std::atan2(v[1], v[0]) * 180.0 / M_PI;
        if (angle < 0.0)
            angle += 360.0;
        textAngle_ = angle;
    } else if (end == "Tx") {
        Text(line);
    }
}

void AiReader::LayerName(const std::string& line) {
    // Without an opening parenthesis the previous layer stays in force. An empty name "()" does
    // replace it, and following objects are then given no layer.
    const size_t open = line.find('(');
    if (open == std::string::npos)
        return;
    std::string name;
    for (size_t i = open + 1; i < line.size() && name.size() < kLayerNameLimit; ++i) {
        const char c = line[i];
        if (c == ')')
            break;
        // An unescaped closing parenthesis ends the name. After a backslash, three octal digits
        // make one byte, so "\101" is 64 + 1 = 65, the letter A; any other character stands for
        // itself, which undoes the escaping of parentheses and backslashes.
        if (c != '\\') {
            name += c;
            continue;
        }
        if (i + 1 >= line.size())
            break;
        const auto octal = [&](size_t k) { return k < line.size() && line[k] >= '0' && line[k] <= '7'; };
        if (octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            name += static_cast<char>(((line[i + 1] - '0') << 6) | ((line[i + 2] - '0') << 3) |
                                      (line[i + 3] - '0'));
            // Skips the three digits; the loop's own step then passes the last of them.
            i += 3;
        } else {
            name += line[++i];
        }
    }
    layer_ = name;
}

void AiReader::Text(const std::string& line) {
    // "(" + string + ") Tx": a line too short to hold the frame makes nothing.
    if (line.size() < 5)
        return;
    std::string text;
    // Index of the closing parenthesis, as ") Tx" takes four characters. "(Hello) Tx" has 10, so
    // last is 6 and the loop copies 1 to 5. The length check above keeps this subtraction from
    // wrapping round.
    const size_t last = line.size() - 4;
    for (size_t i = 1; i < last; ++i) {
        if (line[i] == '\\') {
            if (++i >= last)
                break;
        }
        text += line[i];
    }
    if (text.empty())
        return;
    ImpResult r = 0;
    EntData* made = nullptr;
    ImpCreateText(&r, textAt_, &made);
    if (r != 0 || !made)
        return;
    // From here a return would free the text; release() in the last step passes it on to Add.
    Piece entity(made);
    Dress(made);
    ImpSetText(&r, text.c_str(), made);
    ImpSetTextHeightF(&r, static_cast<float>(textSize_), made);
    ImpSetTextAngle(&r, static_cast<float>(textAngle_), made);
    // When the lookup yields the id at table position 1, it is repeated with Helvetica. The setter
    // takes a table index, not an id, hence the conversion.
    int16_t id = FindFontByName(font_.c_str());
    if (id == FONT_GetIdAt(1))
        id = FindFontByName("Helvetica");
    ImpSetTextFont(&r, FONT_FindIndexById(id), made);
    made->Changed();
    Add(entity.release());
}

void AiReader::Paint(char op) {
    switch (op) {
    case 'F':
    case 'f':
    case 'S':
    case 's':
    case 'B':
    case 'b':
        paint_ = op;
        // A painting operator with nothing collected makes no object, but paint_ has already been
        // set.
        if (path_.empty())
            return;
        if (op == 'F' || op == 'B') {
            ImpResult r = 0;
            EntData* line = nullptr;
            ImpCreateLine(&r, lastEnd_, start_, &line);
            Piece piece(line);
            if (r == 0 && piece && piece->Changed()) {
                Dress(piece.get());
                path_.push_back(std::move(piece));
            }
        }
        FinishPath();
        return;
    case 'N':
    case 'n':
        // These operators end a path without painting it. The pieces are deleted here, so they
        // neither run into the next path nor count as unpainted in Finish.
        path_.clear();
        return;
    default:
        return;
    }
}

void AiReader::MakePolygon() {
    // Two forms: a path of lines only becomes a polygon of vertices and its pieces are deleted,
    // while one with a curve in it becomes a polygon linked to its pieces, which then live on in
    // the document.
    const bool allLines = std::all_of(path_.begin(), path_.end(),
                                      [](const Piece& p) { return p->IsType(QEN_LINE) != 0; });
    std::unique_ptr<PolyClass> polygon;
    if (allLines) {
        // One vertex more than there are pieces. Piece i writes vertices i and i + 1, so each
        // start overwrites the end before it: three lines fill vertices 0 to 3.
        std::vector<Pt3D> vertices(path_.size() + 1);
        for (size_t i = 0; i < path_.size(); ++i) {
            ImpResult r = 0;
            ImpGetEndPoints(&r, &vertices[i], &vertices[i + 1], path_[i].get());
        }
        polygon = std::make_unique<PolyClass>(vertices.data(), static_cast<int32_t>(vertices.size()),
                                              Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        polygon->SetSubType(kPolyPoints);
        path_.clear();
    } else {
        polygon = std::make_unique<PolyClass>(nullptr, 0, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        polygon->SetSubType(kPolyFromCurves);
        for (Piece& piece : path_) {
            // Released first, because Add hands the piece to the document and the vector must not
            // delete it as well.
            EntData* p = piece.release();
            LinkMgr::AddLink(p, polygon.get(), LINK_POLYGON, 0, 1);
            JoinOpenGroup(p);
            Add(p);
        }
        path_.clear();
    }
    OnLayer(polygon.get());
    ImpResult r = 0;
    ImpSetPen(&r, polygon.get(), stroke_);
    polygon->FillColor = fill_;
    polygon->FillPattern = 1;
    polygon->ShowOutline = (paint_ == 'B' || paint_ == 'b') ? 1 : 0;
    polygon->Changed();
    JoinOpenGroup(polygon.get());
    Add(polygon.release());
}

void AiReader::FinishPath() {
    // Only the fill operators count here. Apart from choosing the polygon or merging branch, this
    // decides about grouping: filled results join the innermost open group, stroked ones are added
    // on their own.
    const bool filled = paint_ == 'F' || paint_ == 'f' || paint_ == 'B' || paint_ == 'b';
    if (filled && options_.createPolyFromFills) {
        MakePolygon();
        return;
    }
    // Adjoining segments are merged before grouping, so the tests below see the merged number. If
    // a single curve remains, no group is made for it.
    if (filled && options_.keepBezier && path_.size() > 1) {
        qenList in, out;
        for (Piece& p : path_)
            in.Append(p.release());
        path_.clear();
        MergeCurveList(&in, &out);
        for (int32_t i = 0; i < out.GetCount(); ++i)
            if (auto* e = static_cast<EntData*>(out.GetItem(i)))
                path_.emplace_back(e);
    }
    if (path_.size() > 1 && options_.groupCurveSegs) {
        ImpResult r = 0;
        EntData* made = nullptr;
        ImpCreateGroup(&r, nullptr, &made);
        // If no group could be created, control falls through and the pieces are added one by one
        // instead of being lost.
        if (made) {
            Piece group(made);
            for (Piece& p : path_) {
                EntData* piece = p.release();
                Add(piece);
                ImpAddToGroup(&r, piece, group.get());
            }
            path_.clear();
            OnLayer(group.get());
            if (filled)
                JoinOpenGroup(group.get());
            Add(group.release());
            return;
        }
    }
    for (Piece& p : path_) {
        EntData* piece = p.release();
        if (filled)
            JoinOpenGroup(piece);
        Add(piece);
    }
    path_.clear();
}

void AiReader::CloseGroup() {
    // A closing mark without an open group is ignored.
    if (groups_.empty())
        return;
    // Moved out before the pop, which would otherwise delete the group object. From then on an
    // enclosing group is the innermost again.
    OpenGroup open = std::move(groups_.back());
    groups_.pop_back();
    if (!layer_.empty()) {
        ImpResult r = 0;
        ImpSetLayer(&r, open.group.get(), layer_.c_str());
        ImpSetLayerVisible(&r, layer_.c_str(), 1);
    }
    EntData* group = open.group.release();
    // Members were added to the document when they were painted; only the links are made now,
    // before the group itself is added.
    for (EntData* member : open.members) {
        ImpResult r = 0;
        ImpAddToGroup(&r, member, group);
    }
    Add(group);
}

// The lines of the bytes: CR, LF or CR LF end a line.
template <typename F>
void ForEachLine(const std::string& bytes, F&& f) {
    // For "a\r\nb" the first line ends at 1, the line feed at 2 is skipped and the second line
    // starts at 3. Empty lines are passed on, but a line end at the very end of the bytes starts
    // no further line. The callback also gets the end offset, which drives the progress display.
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        f(std::string_view(bytes.data() + at, end - at), end);
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
}

int32_t ReadBytes(const std::string& bytes, const AiImportOptions& options, bool progress) {
    AiReader reader(options);
    const std::string text = progress ? FILE_MessageText(kTextReading) : std::string();
    const int32_t total = static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
    int32_t shownPercent = -1;
    ForEachLine(bytes, [&](std::string_view line, size_t end) {
        reader.Line(line);
        if (progress && total > 0) {
            const int32_t percent = static_cast<int32_t>(std::min<size_t>(end, bytes.size()) * 100 /
                                                         bytes.size());
            // Shown only when the whole percentage changes, so a file with very many short lines
            // does not redraw the display for each of them.
            if (percent != shownPercent) {
                shownPercent = percent;
                Progress().Show(kProgressKind, text.c_str(), total, 100,
                                static_cast<int32_t>(std::min<size_t>(end, INT32_MAX)));
            }
        }
    });
    reader.Finish();
    if (progress)
        Progress().End(kProgressKind);
    return reader.Added();
}

}  // namespace

int32_t AiImport_Bytes(const std::string& bytes, const AiImportOptions* options) {
    // Null options mean the defaults. This entry shows no progress and returns the number of
    // objects added, which may be 0.
    return ReadBytes(bytes, options ? *options : AiImportOptions{}, false);
}

int16_t AiImport(const FileSpec* spec, const AiImportOptions* options) {
    if (!spec)
        return 0;
    char path[kFileSpecTextSize * 2] = {};
    std::ifstream in;
    // Binary mode keeps line ends untranslated, as ForEachLine handles all three forms itself.
    if (FileSpec_JoinPath(spec, path, sizeof path) && path[0])
        in.open(path, std::ios::binary);
    if (!in) {
        Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextCannotOpen).c_str());
        return 0;
    }
    std::ostringstream all;
    all << in.rdbuf();
    // The number of added objects is not used here: a result of 1 does not mean that anything came
    // in.
    ReadBytes(all.str(), options ? *options : AiImportOptions{}, true);
    return 1;
}
