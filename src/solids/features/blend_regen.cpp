// The blend and chamfer features on solids: which operation serves a blend by its option code,
// the gathering of its edges from its records, the refusal of values the kernel must not see,
// the build on a copy of the blank with one retry on a healed copy, and the registration of the
// blend kinds.
#include "solids/features/blend_regen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>

#include "base/istring.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_blend_sections.h"
#include "kernel/ops/body_heal.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/features/feature_classes.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// The gate for every length and angle handed to the kernel. The comparison alone turns away zero,
// negatives and NaN; isfinite is there for infinity, which would pass it.
bool Positive(double v) {
    return std::isfinite(v) && v > 0.0;
}

// The plan that comes back has no edges, so a caller that returns it at the first bad value also
// drops the edges it had gathered.
BlendPlan Refused(const char* what) {
    BlendPlan plan;
    plan.refusal = KernelResult::Failure(KERR_BAD_ARGUMENT, what);
    return plan;
}

// A plan without an edge refuses too: the kernel would be handed an empty builder.
BlendPlan Checked(BlendPlan plan) {
    // A refused plan has an empty edge list as well, so refusal is tested first; otherwise the
    // reason "blend radius" would be overwritten by the one about missing edges.
    if (plan.refusal.ok() && plan.edges.empty())
        plan.refusal = KernelResult::Failure(KERR_NOT_FOUND, "no edge of the blend is on the body");
    return plan;
}

// Ids start at 1 here: the -1 that BlendEdgeEntry starts with, or a 0, gives a null reference
// without a search.
KernelRef FaceById(BodyData* body, int32_t id) {
    return id > 0 ? GEI_FindFace(body, id, 0) : KernelRef();
}

KernelRef EdgeById(BodyData* body, int32_t id) {
    return id > 0 ? GEI_FindEdge(body, id, 0) : KernelRef();
}

// Drops the count GEI_BlendEdgeList answers, which is capped, and works from the list itself. A
// null solid or body gives an empty list.
std::vector<BlendEdgeEntry> ListOf(SolidClass* solid, BodyData* body) {
    std::vector<BlendEdgeEntry> entries;
    GEI_BlendEdgeList(solid, body, &entries);
    return entries;
}

// ---- which operation serves the blend -----------------------------------------------------

enum class BlendOp {
    // Rebuild stops at this value and reports it before it looks for the blank.
    Unavailable,
    Chamfers,
    Rounds,
    OneRadius,
    TwoEnds,
    Variable,
    CurveDriven,
    // This and the two four-distance operations go through SectionEdgesOf and have no BlendPlan.
    Elliptic,
    FourDistances,
    FourDistancesAngles,
    Setback,
};

// The option code is compared as a whole, not bit by bit, so a known code with one more bit set
// lands in the default. The kind of the solid matters only for code 0.
BlendOp OperationOf(const SolidClass* solid) {
    switch (BlendSolidClass::GetOptionBits(solid)) {
    case 0xf00004:
    case 0xe00100:
        return BlendOp::Chamfers;
    case 0xf00001:
    case 0x601000:
    case 0xd00001:
    case 0x400800:
        return BlendOp::Rounds;
    case 0xf00002:
        return BlendOp::TwoEnds;
    case 0x300008:
    case 0x100004:
    case 0x100040:
    case 0x100008:
    case 0x100010:
    case 0x100020:
        return BlendOp::OneRadius;
    case 0x600800:
    case 0x400200:
        return BlendOp::CurveDriven;
    case 0x100:
        return BlendOp::Variable;
    case 0x500002:
        return BlendOp::Elliptic;
    case 0xe00200:
        return BlendOp::FourDistances;
    case 0xe00400:
        return BlendOp::FourDistancesAngles;
    case 0x400:
        return BlendOp::Setback;
    // Without a code only two kinds have an operation of their own: SOLID_KIND_ROUND reads a
    // radius per edge, SOLID_KIND_ROUND_CHAINS puts Dim[0] on every edge. Other kinds with code 0
    // are unavailable.
    case 0:
        if (solid->GetKind() == SOLID_KIND_ROUND)
            return BlendOp::Rounds;
        if (solid->GetKind() == SOLID_KIND_ROUND_CHAINS)
            return BlendOp::OneRadius;
        return BlendOp::Unavailable;
    default:
        // The kind-235 variant of S4 21, which names no values.
        return BlendOp::Unavailable;
    }
}

// Serves the operations that end in KernelBlendEdges. Setback, elliptic and four-distance blends
// are branched off earlier in TryOn and Unavailable is stopped in Rebuild, so a new BlendOp needs
// a case here or a branch there.
BlendPlan PlanFor(BlendOp op, SolidClass* solid, BodyData* body) {
    switch (op) {
    case BlendOp::Chamfers:
        return GEI_ConstChamfers(solid, body);
    case BlendOp::Rounds:
        return GEI_ConstRounds(solid, body);
    case BlendOp::OneRadius:
        // The radius is scaled here because GEI_ConstRadiusChains takes it ready for the body; the
        // other planners scale their own values.
        return GEI_ConstRadiusChains(solid, body, solid->Dim[0] * KernelBodyScale(body));
    case BlendOp::TwoEnds:
        return GEI_TwoEndsRound(solid, body);
    case BlendOp::Variable:
        return GEI_VariableRoundChains(solid, body);
    case BlendOp::CurveDriven:
        return GEI_CurveDrivenRound(solid, body);
    default:
        return Refused("blend type");
    }
}

// When the language text is missing the report goes out with a null text and only the
// KERR_NOT_DONE result.
void ReportUnavailable(SolidClass* solid) {
    IStringRef text(BLEND_TEXT_UNAVAILABLE);
    GEI_ReportError(KernelResult::Failure(KERR_NOT_DONE), solid,
                    text.HasText() ? text.Text() : nullptr);
}

// The section blends: per edge of the list its two values (elliptic rounds: value 0 on face A,
// value 1 on the other) or its four (chamfers: at the start on face A and on the other face
// or at an angle, then at the end), lengths times the scale of the body transform.
KernelResult SectionEdgesOf(BlendOp op, SolidClass* solid, BodyData* body,
                            std::vector<KernelSectionEdge>* out) {
    const double scale = KernelBodyScale(body);
    for (const BlendEdgeEntry& e : ListOf(solid, body)) {
        KernelSectionEdge edge;
        edge.edge = e.edge;
        edge.face = FaceById(body, e.faceA);
        if (op == BlendOp::Elliptic) {
            edge.startFirst = e.value0;
            // value0 was already scaled by GEI_BlendEdgeList and value1 was not, so only the
            // second is multiplied. With a scale of 2, stored radii 3 and 5 become 6 and 10.
            edge.startSecond = e.value1 * scale;
            if (!Positive(edge.startFirst) || !Positive(edge.startSecond))
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "blend radius");
        } else {
            // The list entry carries only two values, so all four are read again by record id,
            // unscaled; edges of one tangent chain share a record and so get the same four. They
            // start at 0 so that a value the query leaves unset is refused below.
            double v[4] = {0.0, 0.0, 0.0, 0.0};
            BlendSolidClass::GetEdgeParam4(solid, e.recordId, &v[0], &v[1], &v[2], &v[3]);
            const bool angles = op == BlendOp::FourDistancesAngles;
            for (int i = 0; i < 4; ++i) {
                // With angles, the odd places hold degrees. At scale 10 the values 2, 30, 4, 45
                // become 20, 0.5236, 40, 0.7854. The limit of 90 is tested before the conversion,
                // while the value is still in degrees.
                const bool angle = angles && (i % 2 == 1);
                if (!Positive(v[i]) || (angle && v[i] >= 90.0))
                    return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                                 angle ? "chamfer angle" : "chamfer distance");
                v[i] *= angle ? kDegreesToRadians : scale;
            }
            edge.startFirst = v[0];
            edge.startSecond = v[1];
            edge.endFirst = v[2];
            edge.endSecond = v[3];
            edge.secondIsAngle = angles;
        }
        out->push_back(edge);
    }
    // The section edges do not pass through Checked, so the empty list is refused here with the
    // same code and text.
    if (out->empty())
        return KernelResult::Failure(KERR_NOT_FOUND, "no edge of the blend is on the body");
    return KernelResult::Success();
}

// One try on a body: the plan, then the kernel. A refusal is final (*refused set).
KernelResult TryOn(BlendOp op, SolidClass* solid, BodyData* body, BodyData** out,
                   bool* refused) {
    if (op == BlendOp::Setback) {
        // Dimension 0 the radius of every listed edge, dimension 1 the setback of the corners
        // where three or more of them meet.
        const double scale = KernelBodyScale(body);
        const double radius = solid->Dim[0] * scale, setback = solid->Dim[1] * scale;
        std::vector<KernelRef> edges;
        for (const BlendEdgeEntry& e : ListOf(solid, body))
            edges.push_back(e.edge);
        // An empty edge list is reported ahead of a bad value, and a bad radius ahead of a bad
        // setback, so one message comes out even when several things are wrong.
        if (!Positive(radius) || !Positive(setback) || edges.empty()) {
            *refused = true;
            return edges.empty()
                       ? KernelResult::Failure(KERR_NOT_FOUND, "no edge of the blend is on the body")
                       : KernelResult::Failure(KERR_BAD_ARGUMENT,
                                               Positive(radius) ? "setback distance" : "blend radius");
        }
        return KernelSetbackRounds(body, edges, radius, setback, out);
    }
    if (op == BlendOp::Elliptic || op == BlendOp::FourDistances ||
        op == BlendOp::FourDistancesAngles) {
        std::vector<KernelSectionEdge> edges;
        // The face and edge references are looked up on the body of this try. They belong to that
        // body, which is why a second try plans again instead of reusing the first list.
        const KernelResult planned = SectionEdgesOf(op, solid, body, &edges);
        if (!planned.ok()) {
            *refused = true;
            return planned;
        }
        return op == BlendOp::Elliptic ? KernelEllipticRounds(body, edges, out)
                                       : KernelVariableChamfers(body, edges, out);
    }
    // All remaining operations share this path. Only a refusal sets *refused; a failure of
    // KernelBlendEdges leaves it false, and that is what lets Rebuild try again.
    const BlendPlan plan = Checked(PlanFor(op, solid, body));
    if (!plan.refusal.ok()) {
        *refused = true;
        return plan.refusal;
    }
    return KernelBlendEdges(body, plan.form, plan.edges, out);
}

// Runs one rebuild from option code to stored body. The kernel works on copies, so the blank stays
// as it is, and the solid's own body is replaced only at the end.
int16_t Rebuild(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    const BlendOp op = OperationOf(solid);
    if (op == BlendOp::Unavailable) {
        ReportUnavailable(solid);
        return 0;
    }
    EntData* blank = nullptr;
    // Parent 1 of the link is the body before blending. Each rebuild starts from it and not from
    // the solid's present body, which already carries the previous blend.
    if (!LINK_GetPLink(solid->Links, LINK_SOLID_FILLET, 1, &blank) || blank == nullptr)
        return 0;
    BodyData* first = nullptr;
    if (!GEI_CopyBody(blank, &first))
        return 0;
    BodyHolder firstCopy(first);
    BodyData* result = nullptr;
    bool refused = false;
    KernelResult r = TryOn(op, solid, first, &result, &refused);
    // Only a failure inside the kernel earns a second try; a refusal goes straight to the report
    // with its own reason.
    if (!r.ok() && !refused) {
        // Once more on a fresh copy of the blank, healed when healing gives a valid body.
        BodyData* fresh = nullptr;
        if (!GEI_CopyBody(blank, &fresh))
            return 0;
        BodyHolder freshCopy(fresh);
        BodyData* healed = nullptr;
        BodyHolder healedCopy(GEI_HealBody(fresh, &healed) ? healed : nullptr);
        // When healing yields nothing, the second try still runs, on the unhealed fresh copy. The
        // first copy is not used again, since the failed operation has already worked with it.
        BodyData* second = healedCopy.body != nullptr ? healedCopy.body : fresh;
        r = TryOn(op, solid, second, &result, &refused);
    }
    // Reached after one or two tries; r is the result of the last one, so a failure gives a single
    // report that names the second error when there were two tries.
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    // The only place that changes the solid. Every earlier return leaves it with the body it had.
    GEI_SetEntity(solid, result, 0);
    return 1;
}

bool KindIn(const SolidClass* solid, std::initializer_list<int32_t> kinds) {
    return solid != nullptr &&
           std::find(kinds.begin(), kinds.end(), solid->GetKind()) != kinds.end();
}

// Guard shared by the public rebuilds: a solid of a kind outside the list is reported as
// unavailable and not built, and a null solid just answers 0.
int16_t RebuildKinds(SolidClass* solid, std::initializer_list<int32_t> kinds) {
    if (!KindIn(solid, kinds)) {
        if (solid != nullptr)
            ReportUnavailable(solid);
        return 0;
    }
    return Rebuild(solid);
}

}  // namespace

// ---- the rebuilds of the blend kinds ----------------------------------------------------------

int16_t GEI_BlendFeature(SolidClass* solid) {
    return RebuildKinds(solid, {SOLID_KIND_CHAMFER_ANGLE, SOLID_KIND_CHAMFER, SOLID_KIND_ROUND,
                                SOLID_KIND_BLEND});
}

// OperationOf has no fallback for this kind, so a solid with option code 0 ends in the report of
// an unavailable variant.
int16_t GEI_EdgeBlendFeature(SolidClass* solid) {
    return RebuildKinds(solid, {SOLID_KIND_EDGE_BLEND});
}

int16_t GEI_BlendEdgesById(SolidClass* solid) {
    return RebuildKinds(solid, {SOLID_KIND_ROUND_BY_ID});
}

int16_t GEI_RoundEdges(SolidClass* solid) {
    return RebuildKinds(solid, {SOLID_KIND_ROUND_GRAPH});
}

int16_t GEI_RoundEdgeChains(SolidClass* solid) {
    return RebuildKinds(solid, {SOLID_KIND_ROUND_CHAINS});
}

// The kind alone does not select the setback operation: OperationOf answers Setback only for
// option code 0x400.
int16_t GEI_SetbackBlend(SolidClass* solid) {
    return RebuildKinds(solid, {SOLID_KIND_SETBACK_BLEND});
}

// ---- the edges of a blend -----------------------------------------------------------------------

int16_t GEI_BlendEdgeList(SolidClass* solid, BodyData* body, std::vector<BlendEdgeEntry>* edges) {
    if (edges == nullptr)
        return 0;
    // Cleared ahead of the null checks, so a caller that reuses its vector finds no edges of an
    // earlier body in it after a 0.
    edges->clear();
    if (solid == nullptr || body == nullptr)
        return 0;
    const double scale = KernelBodyScale(body);
    // In this mode a record's param id is a face id; otherwise it is an edge id. Looking it up as
    // the wrong one could hit an unrelated edge that has the same number.
    const bool facesNamed = solid->GetKind() == SOLID_KIND_BLEND && solid->S1 != 0;
    for (int32_t i = 0; i < solid->GetParamCount(); ++i) {
        const SolidParam* record = solid->GetParamAt(i);
        if (record == nullptr)
            continue;
        BlendEdgeEntry entry;
        entry.recordId = record->paramId;
        BlendSolidClass::GetEdgeParamsEx(solid, record->paramId, &entry.faceA, &entry.faceB,
                                         &entry.value0, &entry.value1, &entry.chain);
        // Value 0 is a length in the blends that use it and is scaled once, here. Value 1 may be
        // an angle, so it stays as stored and each planner scales or converts it.
        entry.value0 *= scale;
        std::vector<KernelRef> seeds;
        if (facesNamed) {
            const KernelRef face = FaceById(body, record->paramId);
            if (!face.IsNull())
                seeds = KernelEdgesOfFace(face);
        } else {
            KernelRef edge = EdgeById(body, record->paramId);
            // The second way to the edge, for a record whose id is no longer found on the body:
            // the two faces it names still locate it.
            if (edge.IsNull())
                edge = KernelCommonEdge(FaceById(body, entry.faceA), FaceById(body, entry.faceB));
            if (!edge.IsNull())
                seeds.push_back(edge);
        }
        for (const KernelRef& seed : seeds) {
            // The chain flag is applied to each seed by itself, so with a named face the chain is
            // followed from every edge of that face.
            const std::vector<KernelRef> group =
                entry.chain != 0 ? KernelTangentChain(seed, kBlendChainAngle)
                                 : std::vector<KernelRef>{seed};
            for (const KernelRef& e : group) {
                // Keeps an edge from reaching the kernel twice when chains overlap. If record 7
                // reaches edges A and B by its chain and record 9 names B with another radius, B
                // keeps the values of record 7; the order of the records decides.
                const bool listed = std::any_of(edges->begin(), edges->end(),
                                                [&](const BlendEdgeEntry& x) { return x.edge == e; });
                if (listed)
                    continue;
                // The entry is reused for the whole group, so each edge of a chain carries the
                // record id, values and faces of the record that began it.
                entry.edge = e;
                edges->push_back(entry);
            }
        }
    }
    // The answer stops at 32767 so that it fits the return type, while the vector keeps all
    // entries: 40000 edges would answer 32767. Use edges->size() where the true count matters.
    return static_cast<int16_t>(std::min<size_t>(edges->size(), INT16_MAX));
}

// ---- the blend operations on one body ---------------------------------------------------------

BlendPlan GEI_ConstChamfers(SolidClass* solid, BodyData* body) {
    BlendPlan plan;
    // Only this kind reads value 1 as an angle. Any other kind that arrives with a chamfer code is
    // built from two distances.
    const bool angled = solid->GetKind() == SOLID_KIND_CHAMFER_ANGLE;
    plan.form = angled ? KernelBlendForm::ChamferAngle : KernelBlendForm::ChamferDistances;
    const double scale = KernelBodyScale(body);
    for (const BlendEdgeEntry& e : ListOf(solid, body)) {
        if (!Positive(e.value0))
            return Refused("chamfer distance");
        KernelBlendEdge edge;
        edge.edge = e.edge;
        // Names the side that value1 is measured on. It stays null when the record's face id is
        // not on the body.
        edge.face = FaceById(body, e.faceA);
        edge.value1 = e.value0;
        if (angled) {
            if (!Positive(e.value1) || e.value1 >= 90.0)
                return Refused("chamfer angle");
            // Checked in degrees, stored in radians: 45 becomes 0.7854, while 90 has already been
            // refused.
            edge.value2 = e.value1 * kDegreesToRadians;
        } else {
            if (!Positive(e.value1))
                return Refused("chamfer distance");
            // Scaled here for the first time. value0 must not be multiplied again, as the list
            // already did so; at scale 2 a distance of 3 would otherwise become 12 instead of 6.
            edge.value2 = e.value1 * scale;
        }
        plan.edges.push_back(edge);
    }
    return plan;
}

// One bad radius refuses the whole blend; the edges before it are not built alone.
BlendPlan GEI_ConstRounds(SolidClass* solid, BodyData* body) {
    BlendPlan plan;
    plan.form = KernelBlendForm::Round;
    for (const BlendEdgeEntry& e : ListOf(solid, body)) {
        if (!Positive(e.value0))
            return Refused("blend radius");
        KernelBlendEdge edge;
        edge.edge = e.edge;
        edge.value1 = e.value0;
        plan.edges.push_back(edge);
    }
    return plan;
}

BlendPlan GEI_ConstRadiusChains(SolidClass* solid, BodyData* body, double radius) {
    // Expects a radius already scaled to the body and tests it once, ahead of the search for
    // edges.
    if (!Positive(radius))
        return Refused("blend radius");
    BlendPlan plan;
    plan.form = KernelBlendForm::Round;
    for (const BlendEdgeEntry& e : ListOf(solid, body)) {
        KernelBlendEdge edge;
        edge.edge = e.edge;
        // The values of the records are not looked at; they serve only to name the edges.
        edge.value1 = radius;
        plan.edges.push_back(edge);
    }
    return plan;
}

BlendPlan GEI_TwoEndsRound(SolidClass* solid, BodyData* body) {
    BlendPlan plan;
    plan.form = KernelBlendForm::RoundTwoEnds;
    const double scale = KernelBodyScale(body);
    for (const BlendEdgeEntry& e : ListOf(solid, body)) {
        // The end radius comes from value 1, which the list leaves unscaled, and the start radius
        // from value 0, which it has scaled.
        const double end = e.value1 * scale;
        if (!Positive(e.value0) || !Positive(end))
            return Refused("blend radius");
        KernelBlendEdge edge;
        edge.edge = e.edge;
        edge.value1 = e.value0;
        edge.value2 = end;
        plan.edges.push_back(edge);
    }
    return plan;
}

BlendPlan GEI_VariableRoundChains(SolidClass* solid, BodyData* body) {
    const double scale = KernelBodyScale(body);
    // Both radii belong to the solid and apply to every edge anew. With dimensions 1 and 3, two
    // edges of a tangent chain each run from 1 to 3; the radius does not run once along the whole
    // chain.
    const double start = solid->Dim[0] * scale, end = solid->Dim[1] * scale;
    if (!Positive(start) || !Positive(end))
        return Refused("blend radius");
    BlendPlan plan;
    plan.form = KernelBlendForm::RoundTwoEnds;
    for (const BlendEdgeEntry& e : ListOf(solid, body)) {
        KernelBlendEdge edge;
        edge.edge = e.edge;
        edge.value1 = start;
        edge.value2 = end;
        plan.edges.push_back(edge);
    }
    return plan;
}

BlendPlan GEI_CurveDrivenRound(SolidClass* solid, BodyData* body) {
    BlendPlan plan;
    plan.form = KernelBlendForm::RoundLaw;
    const double scale = KernelBodyScale(body);
    // Points by edge, in the order the edges first appear.
    std::vector<int32_t> order;
    std::map<int32_t, KernelBlendEdge> byEdge;
    // Records are numbered from 1 without gaps: the first number that is not found ends the loop,
    // so records after a gap are not read.
    for (int32_t number = 1;; ++number) {
        int32_t edgeId = -1;
        double radius = 0.0, position = 0.0;
        if (!BlendSolidClass::GetEdgeValues(solid, number, &edgeId, &radius, &position))
            break;
        // The radius is a length and is scaled; the position is a fraction of the edge and is not.
        // Both are tested before the edge is looked up, so a bad value refuses the blend even when
        // its edge is not on the body.
        radius *= scale;
        if (!Positive(radius))
            return Refused("blend radius");
        if (!std::isfinite(position) || position < 0.0 || position > 1.0)
            return Refused("position along the edge");
        const KernelRef edge = EdgeById(body, edgeId);
        // A point whose edge is not on the body is passed over. The blend is refused only when no
        // edge at all remains, by Checked in TryOn.
        if (edge.IsNull())
            continue;
        // The first record of an edge creates its entry and later ones only add points. Records
        // (edge 8, position 0), (edge 5, position 0.5), (edge 8, position 1) give edge 8 two
        // points and edge 5 one. Points keep record order and are not sorted by position.
        auto [it, added] = byEdge.try_emplace(edgeId);
        if (added) {
            it->second.edge = edge;
            order.push_back(edgeId);
        }
        it->second.law.push_back({position, radius});
    }
    // The map runs by id, so the separate list is what keeps the order of first appearance: in the
    // example above edge 8 comes before edge 5.
    for (int32_t id : order)
        plan.edges.push_back(byEdge[id]);
    return plan;
}

// ---- registration ---------------------------------------------------------------------------

namespace {

// One handler with all the kinds it serves.
struct BlendRow {
    std::vector<int32_t> kinds;
    SolidRegenHandler handler;
};

void RegisterRows() {
    // The kinds of each row must match the list in its handler. A kind added only here would reach
    // the handler and be turned away by RebuildKinds as unavailable.
    const BlendRow rows[] = {
        {{SOLID_KIND_CHAMFER_ANGLE, SOLID_KIND_CHAMFER, SOLID_KIND_ROUND, SOLID_KIND_BLEND},
         GEI_BlendFeature},
        {{SOLID_KIND_EDGE_BLEND}, GEI_EdgeBlendFeature},
        {{SOLID_KIND_ROUND_BY_ID}, GEI_BlendEdgesById},
        {{SOLID_KIND_ROUND_GRAPH}, GEI_RoundEdges},
        {{SOLID_KIND_ROUND_CHAINS}, GEI_RoundEdgeChains},
        {{SOLID_KIND_SETBACK_BLEND}, GEI_SetbackBlend},
    };
    // A kind that already has a handler keeps it, so this can run again without displacing what
    // was registered in between.
    for (const BlendRow& row : rows)
        for (int32_t kind : row.kinds)
            if (SolidRegen_GetHandler(kind) == nullptr)
                SolidRegen_RegisterHandler(kind, row.handler);
}


}  // namespace

void BlendRegen_EnsureRegistered() {
    RegisterRows();
}
