// Law expressions: the text of a vector-valued law of one parameter (a law curve) or two (a law
// surface), such as "vec(cos(t), sin(t), t/10)" or "vec(u, v, u*v)". The text is parsed by a
// small bounded grammar into a program for a value stack and evaluated by it; it is never run
// as code, and no number is ever written back into a law text.
//
// Grammar (case-insensitive, blanks anywhere between tokens):
//   law     := "vec" "(" expr "," expr [ "," expr ] ")"        (z = 0 when absent)
//   expr    := term { ("+" | "-") term }
//   term    := unary { ("*" | "/") unary }
//   unary   := "-" unary | "+" unary | power
//   power   := primary [ "^" unary ]                           (right-associative: 2^3^2 = 2^9)
//   primary := number | constant | variable | function "(" expr ")" | "(" expr ")"
// Numbers are read without regard to the locale ("0.5" is one half everywhere). Constants: pi,
// e. Functions: sin cos tan asin acos atan sqrt exp ln (natural) log (base 10) abs. Variables:
// t (or x) in a curve law; u and v (or x and y) in a surface law.
// A text longer than kLawMaxChars or nested deeper than kLawMaxDepth is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kLawMaxChars = 4096;
inline constexpr int kLawMaxDepth = 64;

// How many parameters a law takes: one for a curve, two for a surface.
enum class LawKind { Curve, Surface };

class LawExpr {
public:
    // The parsed law, or nothing with the reason in *error when given (a short English text for
    // the log; the caller decides what a user sees).
    static std::optional<LawExpr> Parse(std::string_view text, LawKind kind,
                                        std::string* error = nullptr);

    LawKind Kind() const { return kind_; }
    // 2 for vec(a,b), 3 for vec(a,b,c).
    int Components() const { return components_; }

    // The point of the law at parameter a (curves) or (a, b) (surfaces; b is ignored by a
    // curve law). False when any coordinate is not finite there (a division by zero, the root
    // of a negative number ...); out is then left unspecified.
    bool Eval(double a, double b, double out[3]) const;

    enum class Op : uint8_t {
        Const, VarA, VarB, Neg, Add, Sub, Mul, Div, Pow,
        Sin, Cos, Tan, Asin, Acos, Atan, Sqrt, Exp, Ln, Log, Abs
    };
    struct Instr {
        Op op;
        double value;  // Const only
    };

private:
    LawKind kind_ = LawKind::Curve;
    int components_ = 0;
    std::vector<Instr> code_[3];  // postfix program of each coordinate
    int stackNeed_[3] = {0, 0, 0};
    friend class LawParser;
};
