/*
 * Turns the text of a law into three postfix programs, one for each coordinate, and runs them on a
 * stack of doubles. Parse hands the text to a LawParser, whose Run calls the recursive rules from
 * Expr down to Primary; they advance the shared pos_ and append instructions through code_. A rule
 * that fails returns false with its reason in message_, which Run passes on to the caller. Eval
 * pops operands without checking, relying on the rules to emit operands before their operator.
 */
#include "kernel/curves/law_expr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kE = 2.71828182845904523536;

// Plain ASCII ranges keep the locale out of name matching. The underscore counts as a letter, so
// it can start a name.
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct NamedFunction {
    std::string_view name;
    LawExpr::Op op;
};
// Names are stored in lower case because Identifier lowers what it reads before Primary searches
// here.
constexpr std::array<NamedFunction, 11> kFunctions = {{
    {"sin", LawExpr::Op::Sin},   {"cos", LawExpr::Op::Cos},   {"tan", LawExpr::Op::Tan},
    {"asin", LawExpr::Op::Asin}, {"acos", LawExpr::Op::Acos}, {"atan", LawExpr::Op::Atan},
    {"sqrt", LawExpr::Op::Sqrt}, {"exp", LawExpr::Op::Exp},   {"ln", LawExpr::Op::Ln},
    {"log", LawExpr::Op::Log},   {"abs", LawExpr::Op::Abs},
}};

// How an instruction changes the height of the value stack.
int StackEffect(LawExpr::Op op) {
    // A binary operator pops two values and pushes one, a net change of -1. Functions and Neg
    // replace the top value, so the default is 0. A new operator that takes two operands must be
    // listed here, or Run's height check refuses the laws that use it.
    switch (op) {
    case LawExpr::Op::Const:
    case LawExpr::Op::VarA:
    case LawExpr::Op::VarB:
        return 1;
    case LawExpr::Op::Add:
    case LawExpr::Op::Sub:
    case LawExpr::Op::Mul:
    case LawExpr::Op::Div:
    case LawExpr::Op::Pow:
        return -1;
    default:
        return 0;
    }
}

}  // namespace

// Recursive-descent parser for one text. The position, depth and message are not reset, so an
// object serves for a single Run.
class LawParser {
public:
    LawParser(std::string_view text, LawKind kind) : text_(text), kind_(kind) {}

    std::optional<LawExpr> Run(std::string* error) {
        LawExpr law;
        law.kind_ = kind_;
        if (text_.size() > kLawMaxChars)
            return Fail(error, "law text too long");
        std::string name;
        if (!Identifier(&name) || name != "vec")
            return Fail(error, "a law must be vec(...)");
        if (!Accept('('))
            return Fail(error, "'(' expected after vec");
        int n = 0;
        for (;;) {
            // Tested before the coordinate is parsed, so that a fourth one never indexes past
            // code_[2].
            if (n == 3)
                return Fail(error, "vec takes two or three coordinates");
            code_ = &law.code_[n];
            if (!Expr())
                return Fail(error, message_);
            ++n;
            if (Accept(','))
                continue;
            if (Accept(')'))
                break;
            return Fail(error, "',' or ')' expected");
        }
        if (n < 2)
            return Fail(error, "vec takes two or three coordinates");
        SkipBlanks();
        if (pos_ != text_.size())
            return Fail(error, "text after the end of the law");
        law.components_ = n;
        // Eval runs three programs whatever the number of coordinates, so a missing z gets one
        // that pushes 0.
        if (n == 2)
            law.code_[2] = {{LawExpr::Op::Const, 0.0}};
        // Replays the stack heights to find the room Eval needs. For t/10 the instructions VarA,
        // Const, Div give heights 1, 2, 1, so the need is 2 and the final height is 1.
        for (int i = 0; i < 3; ++i) {
            int height = 0, most = 0;
            for (const LawExpr::Instr& in : law.code_[i]) {
                height += StackEffect(in.op);
                most = std::max(most, height);
            }
            if (height != 1)  // cannot happen for a program the grammar made
                return Fail(error, "internal law error");
            law.stackNeed_[i] = most;
        }
        return law;
    }

private:
    // The reported position is one-based and is where reading stopped, which can lie past the
    // faulty token. At the end of the text it is the size plus one.
    std::optional<LawExpr> Fail(std::string* error, const std::string& why) {
        if (error) {
            *error = why.empty() ? std::string("bad law") : why;
            *error += " (at character " + std::to_string(std::min(pos_, text_.size()) + 1) + ")";
        }
        return std::nullopt;
    }
    // Keeps the first reason and returns false, so that a rule can fail in one statement.
    bool Error(const char* why) {
        if (message_.empty())
            message_ = why;
        return false;
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
    }
    // Blanks are skipped even when the character does not match; otherwise nothing is consumed, so
    // callers can try one character after another.
    bool Accept(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Digits may follow the first letter, so "x2" is read as one name and refused as unknown, not
    // taken as x times 2.
    bool Identifier(std::string* out) {
        SkipBlanks();
        if (pos_ >= text_.size() || !IsAlpha(text_[pos_]))
            return false;
        out->clear();
        while (pos_ < text_.size() && (IsAlpha(text_[pos_]) || IsDigit(text_[pos_])))
            out->push_back(Lower(text_[pos_++]));
        return true;
    }
    void Emit(LawExpr::Op op, double value = 0.0) { code_->push_back({op, value}); }

    // Depth guard: every rule that can recurse goes through it.
    struct Nest {
        // The destructor gives the level back on every return path, so only open nesting counts,
        // not the number of terms.
        explicit Nest(int& d) : depth(d) { ++depth; }
        ~Nest() { --depth; }
        int& depth;
    };

    // Emitting the operator right after its second operand makes the loop left-associative: 7-3-2
    // becomes 7 3 Sub 2 Sub, which is 2. A bracket costs two depth levels, one here and one in
    // Unary, so 31 nested pairs around a variable reach 64 and still pass.
    bool Expr() {
        Nest nest(depth_);
        if (depth_ > kLawMaxDepth)
            return Error("law nested too deeply");
        if (!Term())
            return false;
        for (;;) {
            if (Accept('+')) {
                if (!Term())
                    return false;
                Emit(LawExpr::Op::Add);
            } else if (Accept('-')) {
                if (!Term())
                    return false;
                Emit(LawExpr::Op::Sub);
            } else {
                return true;
            }
        }
    }
    bool Term() {
        if (!Unary())
            return false;
        for (;;) {
            if (Accept('*')) {
                if (!Unary())
                    return false;
                Emit(LawExpr::Op::Mul);
            } else if (Accept('/')) {
                if (!Unary())
                    return false;
                Emit(LawExpr::Op::Div);
            } else {
                return true;
            }
        }
    }
    // The sign is applied after the whole power, so -2^2 is -(2^2) = -4. Repeated signs recurse,
    // which is why this rule counts depth as well.
    bool Unary() {
        Nest nest(depth_);
        if (depth_ > kLawMaxDepth)
            return Error("law nested too deeply");
        if (Accept('-')) {
            if (!Unary())
                return false;
            Emit(LawExpr::Op::Neg);
            return true;
        }
        if (Accept('+'))
            return Unary();
        return Power();
    }
    bool Power() {
        if (!Primary())
            return false;
        if (Accept('^')) {
            // Reading the exponent through Unary admits 2^-1 and groups to the right: 2^3^2 emits
            // 2 3 2 Pow Pow.
            if (!Unary())
                return false;
            Emit(LawExpr::Op::Pow);
        }
        return true;
    }
    bool Primary() {
        SkipBlanks();
        if (pos_ >= text_.size())
            return Error("law ends too early");
        const char c = text_[pos_];
        if (IsDigit(c) || c == '.') {
            double value = 0.0;
            const char* first = text_.data() + pos_;
            const char* last = text_.data() + text_.size();
            // Takes the longest number it can, exponent included, so "1e3" is 1000 and the e in it
            // is not the constant. A lone "." or a value outside the range of double is refused as
            // a bad number.
            auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
            if (ec != std::errc() || !std::isfinite(value))
                return Error("bad number");
            pos_ += static_cast<std::size_t>(ptr - first);
            Emit(LawExpr::Op::Const, value);
            return true;
        }
        if (c == '(') {
            ++pos_;
            if (!Expr())
                return false;
            if (!Accept(')'))
                return Error("')' expected");
            return true;
        }
        std::string name;
        if (!Identifier(&name))
            return Error("number, name or '(' expected");
        if (name == "pi") {
            Emit(LawExpr::Op::Const, kPi);
            return true;
        }
        if (name == "e") {
            Emit(LawExpr::Op::Const, kE);
            return true;
        }
        // Variable names depend on the kind: t in a surface law, or y in a curve law, falls
        // through to the unknown name error.
        if (kind_ == LawKind::Curve && (name == "t" || name == "x")) {
            Emit(LawExpr::Op::VarA);
            return true;
        }
        if (kind_ == LawKind::Surface && (name == "u" || name == "x")) {
            Emit(LawExpr::Op::VarA);
            return true;
        }
        if (kind_ == LawKind::Surface && (name == "v" || name == "y")) {
            Emit(LawExpr::Op::VarB);
            return true;
        }
        for (const NamedFunction& f : kFunctions) {
            if (f.name != name)
                continue;
            if (!Accept('('))
                return Error("'(' expected after a function name");
            if (!Expr())
                return false;
            if (!Accept(')'))
                return Error("')' expected");
            // Emitted after the argument's code, so the function finds its argument on top of the
            // stack.
            Emit(f.op);
            return true;
        }
        return Error("unknown name in law");
    }

    std::string_view text_;
    LawKind kind_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    // Program of the coordinate being parsed. It points into Run's local law, so it must be set
    // before a rule emits and not be used after Run.
    std::vector<LawExpr::Instr>* code_ = nullptr;
    std::string message_;
};

std::optional<LawExpr> LawExpr::Parse(std::string_view text, LawKind kind, std::string* error) {
    return LawParser(text, kind).Run(error);
}

bool LawExpr::Eval(double a, double b, double out[3]) const {
    // A default-constructed law has no programs, so it is refused here.
    if (components_ == 0)
        return false;
    std::vector<double> stack;
    for (int i = 0; i < 3; ++i) {
        stack.clear();
        // Room for the deepest point of this program, so that the pushes below do not reallocate.
        stack.reserve(static_cast<std::size_t>(stackNeed_[i]));
        for (const Instr& in : code_[i]) {
            switch (in.op) {
            case Op::Const: stack.push_back(in.value); continue;
            case Op::VarA: stack.push_back(a); continue;
            case Op::VarB: stack.push_back(b); continue;
            default: break;
            }
            double& top = stack.back();
            switch (in.op) {
            case Op::Neg: top = -top; continue;
            case Op::Sin: top = std::sin(top); continue;
            case Op::Cos: top = std::cos(top); continue;
            case Op::Tan: top = std::tan(top); continue;
            case Op::Asin: top = std::asin(top); continue;
            case Op::Acos: top = std::acos(top); continue;
            case Op::Atan: top = std::atan(top); continue;
            case Op::Sqrt: top = std::sqrt(top); continue;
            case Op::Exp: top = std::exp(top); continue;
            case Op::Ln: top = std::log(top); continue;
            case Op::Log: top = std::log10(top); continue;
            case Op::Abs: top = std::fabs(top); continue;
            default: break;
            }
            // The right operand was pushed last, so it comes off first; for 6/2 rhs is 2 and lhs
            // is 6. The reference to lhs is taken after the pop and receives the result in place.
            const double rhs = stack.back();
            stack.pop_back();
            double& lhs = stack.back();
            switch (in.op) {
            case Op::Add: lhs += rhs; break;
            case Op::Sub: lhs -= rhs; break;
            case Op::Mul: lhs *= rhs; break;
            case Op::Div: lhs /= rhs; break;
            case Op::Pow: lhs = std::pow(lhs, rhs); break;
            default: return false;
            }
        }
        // Only the final value is tested, so an infinity on the way may still give a finite
        // result: atan(1/t) at t = 0 takes the arctangent of infinity and yields pi/2.
        if (stack.size() != 1 || !std::isfinite(stack.back()))
            return false;
        out[i] = stack.back();
    }
    return true;
}
