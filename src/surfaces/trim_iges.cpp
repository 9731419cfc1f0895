// Trimmed spline surfaces through a temporary IGES file: the file's text, its private file and
// the read-back.
#include "surfaces/trim_iges.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_chains.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "document/ent_data.h"
#include "surfaces/asurf_class.h"
#include "surfaces/iges_read_file.h"

namespace {

// With the section letter and a 7-digit number this makes the 80 columns of an IGES line.
constexpr size_t kDataColumns = 72;

// Only adds spaces: text already wider than the field comes back whole and would push what follows
// out of its columns.
std::string Padded(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// A value with more digits than the width is printed whole, not cut, so the caller picks a width
// that holds it: 42 in width 8 gives six spaces and 42.
std::string RightAligned(long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%*lld", width, value);
    return buffer;
}

// One finished line: data in columns 1-72, the section letter and the sequence number.
std::string Line(const std::string& data, char section, int32_t sequence) {
    return Padded(data, kDataColumns) + section + RightAligned(sequence, 7) + "\n";
}

// The delimiter travels with the item: a comma between items, a semicolon on the last one of a
// record. Pack joins the items without adding any.
std::string Int(long long value, char delimiter = ',') {
    return std::to_string(value) + delimiter;
}

// One entity of the file: its type, directory templates and parameter items.
struct Entity {
    int type = 0;
    int32_t directory = 0;  // sequence number of its first directory line
    std::vector<std::string> items;
    int32_t firstParamLine = 0;
    int32_t paramLines = 0;
    bool written = false;  // its parameters are in the file
};

// Entities refer to each other by directory number, while the directory lines hold parameter line
// numbers. So the numbers are given out first, the parameters are packed into memory next, and the
// text goes out last. One Writer serves one Write, since a second would lay out the directory
// again, and the surface and loops it refers to must outlive it.
class Writer {
public:
    Writer(const SplineSurfData& surface, const std::vector<TrimIgesLoop>& param,
           const std::vector<TrimIgesLoop>& model, bool preferParam)
        : surface_(surface), param_(param), model_(model), preferParam_(preferParam) {}

    // Whatever can be refused is refused before the first line goes out, so a value too wide
    // leaves the stream untouched.
    bool Write(std::ostream& out) {
        LayOutDirectory();
        if (!WriteParameters())
            return false;
        out << Line("trim data in IGES format", 'S', 1);
        // A string stands as its length, H and its characters, so a changed text needs its count
        // changed too: 7HUnknown has 7. The first two items name the comma and semicolon that the
        // parameter items end with.
        out << Line("1H,,1H;,22HDorrin Solids 2000 SP1,7HUnknown,4HACIS,17H*IGES writer V5.2,",
                    'G', 1);
        out << Line("32,308,15,308,15,7HUnknown,1.,1,4HINCH,1,1.,15H20010605.132048,0.002,   ",
                    'G', 2);
        out << Line("2886.7513459481,9Hanonymous,8Hbrannock,10,0,15H20010605.132048;", 'G', 3);
        for (const Entity* e : directoryOrder_)
            out << DirectoryLines(*e);
        out << params_.str();
        // The totals of the four sections. S and G are fixed and must match the one and three
        // lines written above; D and P are the next free numbers less one, so a lone entity leaves
        // nextDirectory_ at 3 and gives 2.
        out << Line("S      1G      3D" + RightAligned(nextDirectory_ - 1, 7) + "P" +
                        RightAligned(nextParam_ - 1, 7),
                    'T', 1);
        return static_cast<bool>(out);
    }

private:
    Entity* Add(int type) {
        // Held by pointer, so the Entity addresses kept in the loops and in directoryOrder_ stay
        // valid while this vector grows.
        entities_.push_back(std::make_unique<Entity>());
        Entity* e = entities_.back().get();
        e->type = type;
        e->directory = nextDirectory_;
        // An entity takes two directory lines, so the numbers run 1, 3, 5 and so on.
        nextDirectory_ += 2;
        directoryOrder_.push_back(e);
        return e;
    }

    // The directory entries in file order: the surface, each parameter-space loop's curves and
    // composite, each model-space loop's with its curve on the surface, the trimmed surface.
    void LayOutDirectory() {
        surfaceEntity_ = Add(128);
        for (const TrimIgesLoop& loop : param_)
            paramLoops_.push_back(AddLoop(loop));
        for (const TrimIgesLoop& loop : model_) {
            modelLoops_.push_back(AddLoop(loop));
            onSurface_.push_back(Add(142));
        }
        // Made last, after the curves on the surface it lists. WriteParameters reaches it only
        // with parameter loops present, so it is not null there.
        if (!param_.empty())
            trimmed_ = Add(144);
    }

    struct LoopEntities {
        std::vector<Entity*> curves;
        Entity* composite = nullptr;
        // The number by which a curve on the surface names the loop: the composite's when there is
        // one, a single curve's own otherwise, 0 for an empty loop.
        int32_t Number() const {
            return composite ? composite->directory : curves.empty() ? 0 : curves[0]->directory;
        }
    };

    LoopEntities AddLoop(const TrimIgesLoop& loop) {
        LoopEntities out;
        for (size_t i = 0; i < loop.size(); ++i)
            out.curves.push_back(Add(126));
        // A single curve stands for its loop by itself. With three curves numbered 3, 5 and 7 the
        // composite gets 9.
        if (loop.size() >= 2)
            out.composite = Add(102);
        return out;
    }

    static void Reals(std::vector<std::string>* items, const std::vector<double>& values) {
        for (double v : values)
            items->push_back(TrimIges_FormatReal(v));
    }
    static void Point(std::vector<std::string>* items, const Pt3D& p) {
        items->push_back(TrimIges_FormatReal(p.x));
        items->push_back(TrimIges_FormatReal(p.y));
        items->push_back(TrimIges_FormatReal(p.z));
    }

    void SurfaceItems(std::vector<std::string>* items) const {
        const SplineSurfData& s = surface_;
        const int32_t nu = s.nu, nv = s.nv;
        items->push_back("128,");
        // The point counts go out less one, as the highest index: 4 points give 3. The seventh
        // item is 1 for a polynomial surface, so it is 0 as soon as either direction is rational.
        for (int v : {nu - 1, nv - 1, int(s.degreeU), int(s.degreeV), int(s.formU), int(s.formV),
                      (s.rationalU || s.rationalV) ? 0 : 1, int(s.poleU), int(s.poleV)})
            items->push_back(Int(v));
        Reals(items, s.knotsU);
        Reals(items, s.knotsV);
        // The record runs v fastest; the file wants u fastest.
        const size_t count = static_cast<size_t>(nu) * static_cast<size_t>(nv);
        std::vector<size_t> order(count);
        // Puts at each file position the record index to write there. With nu 2 and nv 3, k 4 is
        // row 1 in u and 1 in v, so its position is 1 + 2 * 1 = 3 and order[3] is 4.
        for (size_t k = 0; k < count; ++k)
            order[k / static_cast<size_t>(nv) + static_cast<size_t>(nu) * (k % static_cast<size_t>(nv))] = k;
        // Missing weights count as 1.0. The points below are read without such a fallback, so the
        // surface must hold nu * nv of them.
        for (size_t k : order)
            items->push_back(TrimIges_FormatReal(k < s.weights.size() ? s.weights[k] : 1.0));
        for (size_t k : order)
            Point(items, s.points[k]);
        // The parameter range closes the record, taken from the end knots, or 0 to 1 without
        // knots. The semicolon on the last item ends the entity.
        items->push_back(TrimIges_FormatReal(s.knotsU.empty() ? 0.0 : s.knotsU.front()));
        items->push_back(TrimIges_FormatReal(s.knotsU.empty() ? 1.0 : s.knotsU.back()));
        items->push_back(TrimIges_FormatReal(s.knotsV.empty() ? 0.0 : s.knotsV.front()));
        items->push_back(TrimIges_FormatReal(s.knotsV.empty() ? 1.0 : s.knotsV.back(), ';'));
    }

    static void CurveItems(const TrimIgesCurve& c, std::vector<std::string>* items) {
        items->push_back("126,");
        // As for the surface, the highest point index rather than the count, and 0 for rational, 1
        // for polynomial.
        for (int v : {int(c.points.size()) - 1, int(c.degree), 0, 0, c.rational ? 0 : 1, 0})
            items->push_back(Int(v));
        Reals(items, c.knots);
        for (size_t i = 0; i < c.points.size(); ++i)
            items->push_back(TrimIges_FormatReal(i < c.weights.size() ? c.weights[i] : 1.0));
        for (const Pt3D& p : c.points)
            Point(items, p);
        items->push_back(TrimIges_FormatReal(c.knots.empty() ? 0.0 : c.knots.front()));
        items->push_back(TrimIges_FormatReal(c.knots.empty() ? 1.0 : c.knots.back(), ';'));
    }

    // Lists the curves' directory numbers in loop order. AddLoop makes a composite only for two or
    // more curves, so there is a last one to carry the semicolon.
    static void CompositeItems(const LoopEntities& loop, std::vector<std::string>* items) {
        items->push_back("102,");
        items->push_back(Int(static_cast<long long>(loop.curves.size())));
        for (size_t i = 0; i < loop.curves.size(); ++i)
            items->push_back(Int(loop.curves[i]->directory, i + 1 < loop.curves.size() ? ',' : ';'));
    }

    // Packs an entity's items into lines of at most 62 characters, each line carrying the
    // entity's directory number and the next parameter sequence number.
    bool Pack(Entity* e) {
        e->firstParamLine = nextParam_;
        std::string line;
        // Ends the current line: the text padded to its field, then the entity's directory number,
        // the letter P and the sequence number, which runs on across entities.
        auto close = [&] {
            params_ << Padded(line, kTrimIgesParamColumns) << RightAligned(e->directory, 8) << 'P'
                    << RightAligned(nextParam_++, 7) << "\n";
            line.clear();
        };
        for (const std::string& item : e->items) {
            // An item is not split over lines, so one wider than the whole text field fails the
            // file.
            if (item.size() > kTrimIgesParamColumns)
                return false;
            // The line is closed before the item that would overflow it. Reals of 15 characters
            // and a comma take 16, so three fill 48 and the fourth, reaching 64, starts the next
            // line.
            if (!line.empty() && line.size() + item.size() > kTrimIgesParamWidth)
                close();
            line += item;
            if (line.size() > kTrimIgesParamWidth)
                close();  // an item wider than a line's run stands alone
        }
        if (!line.empty())
            close();
        // The directory lines need the first line and the count; three lines from number 5 leave
        // nextParam_ at 8 and give 3.
        e->paramLines = nextParam_ - e->firstParamLine;
        e->written = true;
        return true;
    }

    bool WriteParameters() {
        if (!surface_.points.empty()) {
            SurfaceItems(&surfaceEntity_->items);
            if (!Pack(surfaceEntity_))
                return false;
        }
        // Trimming needs the loops in pairs, one in parameter space and one in model space.
        // Without loops or with unequal counts only the surface's parameters are written, and the
        // other entities keep their directory lines with written false.
        if (param_.size() != model_.size() || param_.empty())
            return true;
        auto loops = [&](const std::vector<TrimIgesLoop>& source,
                         const std::vector<LoopEntities>& entities) {
            for (size_t l = 0; l < source.size(); ++l) {
                for (size_t c = 0; c < source[l].size(); ++c) {
                    // Source curves and entities match by index, because AddLoop added one entity
                    // per curve in the same order.
                    CurveItems(source[l][c], &entities[l].curves[c]->items);
                    if (!Pack(entities[l].curves[c]))
                        return false;
                }
                if (entities[l].composite) {
                    CompositeItems(entities[l], &entities[l].composite->items);
                    if (!Pack(entities[l].composite))
                        return false;
                }
            }
            return true;
        };
        if (!loops(param_, paramLoops_) || !loops(model_, modelLoops_))
            return false;
        // Pairs the loops by position: loop l of one set must be the same boundary as loop l of
        // the other. The equal counts checked above keep both indexes in range.
        for (size_t l = 0; l < onSurface_.size(); ++l) {
            Entity* e = onSurface_[l];
            // The last item names the preferred curve: 1 for the one in parameter space, 2 for the
            // one in model space.
            e->items = {"142,", Int(1), Int(surfaceEntity_->directory),
                        Int(paramLoops_[l].Number()), Int(modelLoops_[l].Number()),
                        Int(preferParam_ ? 1 : 2, ';')};
            if (!Pack(e))
                return false;
        }
        // The first loop is the outer boundary and the rest are holes, so the count is one less
        // than the loops: three loops give 2, followed by three directory numbers.
        trimmed_->items = {"144,", Int(surfaceEntity_->directory), Int(1),
                           Int(static_cast<long long>(onSurface_.size()) - 1)};
        for (size_t l = 0; l < onSurface_.size(); ++l)
            trimmed_->items.push_back(
                Int(onSurface_[l]->directory, l + 1 < onSurface_.size() ? ',' : ';'));
        return Pack(trimmed_);
    }

    // The two directory lines of an entity: its parameter pointer in columns 9-16 and its
    // parameter line count in columns 25-32 once its parameters are written.
    static std::string DirectoryLines(const Entity& e) {
        const std::string type = RightAligned(e.type, 8);
        const bool curveish = e.type == 102 || e.type == 142;
        // An entity without parameters still prints both of its lines, since leaving them out
        // would shift the directory numbers of those after it. The count field is filled to its
        // eight columns either way.
        const std::string pointer = e.written ? RightAligned(e.firstParamLine, 8)
                                              : RightAligned(curveish ? 0 : 1, 8);
        const std::string lines = e.written ? RightAligned(e.paramLines, 8) : "xxxxxxxx";
        // Both lines are made of 8-column fields that come to exactly 72 characters, so a changed
        // field must keep its width or the section letter moves.
        const std::string first = type + pointer + "       0" + (curveish ? "       0" : "       1") +
                                  "       0       0       0       0" + "00000001";
        const std::string second = type + "       0" + (curveish ? "       0" : "       4") + lines +
                                   "       0" + std::string(24, ' ') + "       0";
        return Line(first, 'D', e.directory) + Line(second, 'D', e.directory + 1);
    }

    const SplineSurfData& surface_;
    const std::vector<TrimIgesLoop>& param_;
    const std::vector<TrimIgesLoop>& model_;
    bool preferParam_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> directoryOrder_;
    Entity* surfaceEntity_ = nullptr;
    std::vector<LoopEntities> paramLoops_, modelLoops_;
    std::vector<Entity*> onSurface_;
    Entity* trimmed_ = nullptr;
    int32_t nextDirectory_ = 1;
    int32_t nextParam_ = 1;
    // The parameter lines wait here because the directory section comes before them in the file
    // but needs their numbers.
    std::ostringstream params_;
};

// The curves of a list grouped into closed loops, each curve as its NURBS data; curves without
// spline data are left out.
std::vector<TrimIgesLoop> LoopsOf(qenList* curves) {
    std::vector<TrimIgesLoop> out;
    if (curves == nullptr || curves->GetCount() == 0)
        return out;
    qenList lists;
    int32_t count = 0;
    ChainIntoLoops(curves, &lists, &count, false);
    for (int32_t l = 0; l < lists.GetCount(); ++l) {
        auto* loop = static_cast<qenList*>(lists.GetItem(l));
        // Only the first count lists are taken as loops; the others are skipped but still deleted
        // below.
        if (l < count && loop != nullptr) {
            TrimIgesLoop made;
            for (int32_t i = 0; i < loop->GetCount(); ++i) {
                TrimIgesCurve c;
                if (TrimIges_CurveData(static_cast<EntData*>(loop->GetItem(i)), &c))
                    made.push_back(std::move(c));
            }
            // A loop left with no curves is dropped, which lowers the count that WriteParameters
            // compares between the two sets.
            if (!made.empty())
                out.push_back(std::move(made));
        }
        delete loop;
    }
    return out;
}

// A new file of its own in the folder, removed when the holder goes.
class PrivateFile {
public:
    // The folder must end in a slash, as the name is appended directly. On failure the descriptor
    // stays -1 and the path empty, so Ok is false and the destructor has nothing to do.
    explicit PrivateFile(const std::string& folder) {
        if (folder.empty())
            return;
        std::string name = folder + "trim-XXXXXX";
        // mkstemp replaces the six X in place and creates the file, so name holds the real path
        // only after the call.
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return;
        ::fchmod(fd, 0600);
        fd_ = fd;
        path_ = name;
    }
    // The file goes even when WriteAll has already closed it, so the holder must live until the
    // file has been read back.
    ~PrivateFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    // A copy would close the same descriptor and remove the same file a second time.
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // Writes the text whole and closes the file.
    bool WriteAll(const std::string& text) {
        size_t done = 0;
        // write may take only part of the text, so the loop goes on from what was done. An
        // interrupted call is repeated; any other error, or no progress, fails.
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        // A write error may show only on closing, so its result counts. The descriptor is then
        // forgotten, which keeps the destructor from closing it again and makes Ok false from here
        // on.
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace

// The result may be used only on true: a wrong knot count is found after the points and weights
// are already filled in.
bool TrimIges_CurveData(EntData* curve, TrimIgesCurve* out) {
    NurbDataClass record;
    if (curve == nullptr || out == nullptr || !GEI_GetCurveSplineData(curve, &record, true))
        return false;
    const int32_t n = record.numCtrlPts;
    if (n < 2 || record.degree < 1)
        return false;
    *out = TrimIgesCurve{};
    out->degree = record.degree;
    out->rational = record.rational;
    out->points.assign(record.ctrlPts, record.ctrlPts + n);
    // There is one weight per point in the result, all 1.0 when the record has none.
    out->weights.assign(n, 1.0);
    if (record.weights)
        out->weights.assign(record.weights, record.weights + n);
    std::vector<double> knots(record.knots, record.knots + record.numKnots);
    // The stored form leaves out the first and last knot of the full vector.
    if (record.numKnots == n + record.degree - 1 && !knots.empty()) {
        // Four points of degree 3 stored with 4 + 3 - 1 = 6 knots, 0 0 0 1 1 1, become the full 8,
        // 0 0 0 0 1 1 1 1, by doubling the end values.
        knots.insert(knots.begin(), knots.front());
        knots.push_back(knots.back());
    }
    if (static_cast<int32_t>(knots.size()) != n + record.degree + 1)
        return false;
    out->knots = std::move(knots);
    return true;
}

// The short forms serve only items followed by a comma; a closing 1.0 is written in full as
// 1.00000000 after five spaces. Values are rounded to 8 decimals, so 0.000000001 comes out as
// zero.
std::string TrimIges_FormatReal(double value, char delimiter) {
    if (delimiter == ',' && value == 1.0)
        return "1.0,";
    if (delimiter == ',' && value == 0.0)
        return "0.0,";
    char buffer[400];
    // to_chars ignores the locale. A decimal comma would be read as the end of the item. The
    // buffer holds even the largest double, with its 309 digits before the point.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0.0");
    // Pads short numbers to 15 characters; longer ones stay as they are and may be refused by
    // Pack.
    if (text.size() < 15)
        text.insert(0, 15 - text.size(), ' ');
    return text + delimiter;
}

bool TrimIges_WriteFile(std::ostream& out, const SplineSurfData& surface,
                        const std::vector<TrimIgesLoop>& parameterLoops,
                        const std::vector<TrimIgesLoop>& modelLoops, bool preferParameterSpace) {
    Writer writer(surface, parameterLoops, modelLoops, preferParameterSpace);
    return writer.Write(out);
}

// An empty string means no usable folder, which PrivateFile turns into a failed file. A relative
// path is refused.
std::string TrimIges_PrivateTempFolder() {
    std::string folder = FILE_GetTempFolder();
    if (folder.empty() || folder.front() != '/')
        return std::string();
    // Trailing slashes go first: with one, the last part of the path would be resolved through a
    // link despite O_NOFOLLOW, and rfind would not find the parent.
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    const size_t slash = bare.rfind('/');
    // mkdir makes only the last level, so the parents come first: for /a/b/c that is /a/b. A
    // folder directly under the root has none to make.
    if (slash != std::string::npos && slash > 0)
        FILE_CreateFolderPath(bare.substr(0, slash));
    // An existing folder is accepted here and judged by the checks below.
    if (::mkdir(bare.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    // The owner check and the change of mode go through this one descriptor, so both concern the
    // same folder even if the path is changed meanwhile.
    const int fd = ::open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // Rights of group and others are taken away, as with 0755, where the masked bits are 055. If
    // that fails the folder is not used.
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok ? bare + "/" : std::string();
}

// Gives back the trimmed surface as read from the file, not a log: *result is null on every
// failure, and on success the entity is left to the caller to delete.
bool TrimData_WriteIgesLog(const SplineSurfData* surface, qenList* paramCurves,
                           qenList* modelCurves, EntData** result,
                           int16_t preferParameterSpace) {
    if (result == nullptr)
        return false;
    *result = nullptr;
    if (surface == nullptr)
        return false;
    const std::vector<TrimIgesLoop> param = LoopsOf(paramCurves);
    const std::vector<TrimIgesLoop> model = LoopsOf(modelCurves);
    std::ostringstream text;
    // The text is made in memory first, so a refused value creates no file.
    if (!TrimIges_WriteFile(text, *surface, param, model, preferParameterSpace != 0)) {
        LOGGER_Error("The trimmed surface holds a value too wide for its IGES file.", __FILE__,
                     __LINE__);
        return false;
    }
    // Lives to the end of the function, past the read below, and then removes the file on every
    // way out.
    PrivateFile file(TrimIges_PrivateTempFolder());
    if (!file.Ok() || !file.WriteAll(text.str())) {
        LOGGER_Error("The trimmed surface's temporary IGES file cannot be written.", __FILE__,
                     __LINE__);
        return false;
    }
    FileSpec spec(file.Path().c_str());
    qenList read;
    const int16_t ok = Surf_IgesFileReader().ReadInto(spec, &read);
    for (int32_t i = 0; i < read.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(read.GetItem(i));
        // Keeps the first surface of a successful read. Everything else is deleted, including what
        // a failed read left in the list.
        if (*result == nullptr && ok && e != nullptr && e->IsType(QEN_ASURFACE))
            *result = e;
        else
            delete e;
    }
    return *result != nullptr;
}
