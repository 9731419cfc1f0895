// Numeric expression evaluator: numbers, + - * /, parentheses and unary signs, read from a
// copy of the text in which every comma is a decimal point.
#include "calc/eval_expression.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Nesting deeper than this (parentheses, unary signs) is refused rather than risking the stack.
constexpr int kMaxDepth = 256;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
public:
    Parser(const char* begin, const char* end) : pos_(begin), end_(end) {}

    bool Expression(double& out) {
        if (!Term(out))
            return false;
        for (;;) {
            SkipBlanks();
            char op = Peek();
            if (op != '+' && op != '-')
                return true;
            ++pos_;
            double rhs;
            if (!Term(rhs))
                return false;
            out = op == '+' ? out + rhs : out - rhs;
        }
    }

    const char* Position() const { return pos_; }
    void SkipBlanks() {
        while (pos_ < end_ && IsBlank(*pos_))
            ++pos_;
    }

private:
    char Peek() const { return pos_ < end_ ? *pos_ : '\0'; }

    bool Term(double& out) {
        if (!Unary(out))
            return false;
        for (;;) {
            SkipBlanks();
            char op = Peek();
            if (op != '*' && op != '/')
                return true;
            ++pos_;
            double rhs;
            if (!Unary(rhs))
                return false;
            if (op == '*') {
                out *= rhs;
            } else {
                if (rhs == 0.0)
                    return false;
                out /= rhs;
            }
        }
    }

    bool Unary(double& out) {
        if (++depth_ > kMaxDepth)
            return false;
        SkipBlanks();
        bool ok;
        char c = Peek();
        if (c == '-' || c == '+') {
            ++pos_;
            ok = Unary(out);
            if (ok && c == '-')
                out = -out;
        } else {
            ok = Primary(out);
        }
        --depth_;
        return ok;
    }

    bool Primary(double& out) {
        SkipBlanks();
        char c = Peek();
        if (c == '(') {
            ++pos_;
            if (!Expression(out))
                return false;
            SkipBlanks();
            if (Peek() != ')')
                return false;
            ++pos_;
            return true;
        }
        if (!IsDigit(c) && !(c == '.' && pos_ + 1 < end_ && IsDigit(pos_[1])))
            return false;
        auto [next, ec] = std::from_chars(pos_, end_, out, std::chars_format::general);
        if (ec != std::errc() || next == pos_)
            return false;
        pos_ = next;
        return true;
    }

    const char* pos_;
    const char* end_;
    int depth_ = 0;
};

} // namespace

int EvalExpression(const char* text, const char** end, double* value) {
    if (!text)
        return 0;
    std::string copy(text);
    for (char& c : copy)
        if (c == ',')
            c = '.';
    const char* begin = copy.data();
    Parser parser(begin, begin + copy.size());
    double result = 0.0;
    bool ok = parser.Expression(result);
    parser.SkipBlanks();
    if (end)
        *end = text + (parser.Position() - begin);
    if (!ok || parser.Position() != begin + copy.size() || !std::isfinite(result))
        return 0;
    if (value)
        *value = result;
    return 1;
}
