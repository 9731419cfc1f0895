// Expression evaluator: precedence levels, conditionals, functions, store variables, numbers
// with unit words and feet-and-inches notation, and the definitions of store variables.
#include "calc/eval_expression.h"

#include "base/alert_sink.h"
#include "base/expression_reader.h"

#include "base/document_units.h"
#include "base/istring.h"
#include "base/numeric_helpers.h"
#include "calc/equation_names.h"
#include "calc/expr_var_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <random>

namespace {

constexpr double kTruthTol = 1e-14;
// Nesting of whole expressions, prefix operators and macro texts beyond this is refused with
// an error rather than risking the stack (a macro that names itself ends here).
constexpr int kMaxDepth = 200;
constexpr const char* kTooDeep = "Expression nested too deeply";
constexpr const char* kDivisionByZero = "Division by zero";
constexpr int kFunctionNameMax = 31;
constexpr int kVariableNameMax = 32;

UnitWord gUnitWords[] = {
    {"i", 1, -1},           {"in", 1, -1},          {"inch", 1, -1},       {"inchs", 1, -1},
    {"inches", 1, -1},      {"\"", 1, -1},          {"f", 2, -1},          {"ft", 2, -1},
    {"feet", 2, -1},        {"'", 2, -1},           {"y", 8, -1},          {"yd", 8, -1},
    {"yds", 8, -1},         {"yards", 8, -1},       {"millimeters", 4, -1}, {"millimeter", 4, -1},
    {"mm", 4, -1},          {"centimeters", 5, -1}, {"centimeter", 5, -1}, {"cm", 5, -1},
    {"decimeters", 9, -1},  {"decimeter", 9, -1},   {"dm", 9, -1},         {"meters", 6, -1},
    {"meter", 6, -1},       {"m", 6, -1},           {"pts", 10, -1},       {"pt", 10, -1},
    {"p", 10, -1},
};
constexpr size_t kUnitWordCount = sizeof(gUnitWords) / sizeof(gUnitWords[0]);
bool gUnitWordsSorted = false;

bool gSetUpDone = false;
std::string gWorkingCopy;   // the text of the last call, rewritten in place by conditionals
bool gEvaluating = false;   // an EvalExpression call is running
int gDepth = 0;

bool gRandomSeeded = false;
std::minstd_rand gRandom;

class DepthGuard {
public:
    DepthGuard() {
        if (++gDepth > kMaxDepth) {
            --gDepth;
            throw ExprEvalError{kTooDeep};
        }
    }
    ~DepthGuard() { --gDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char* SkipSpaces(char* p) {
    while (*p == ' ')
        ++p;
    return p;
}
char* SkipWhite(char* p) {
    while (IsWhite(*p))
        ++p;
    return p;
}
// True when the text holds more than n characters.
bool LongerThan(const char* p, size_t n) {
    for (size_t i = 0; i <= n; ++i)
        if (p[i] == '\0')
            return false;
    return true;
}
// Case-insensitive match of a lower-case keyword at p.
bool MatchWord(const char* p, const char* word) {
    for (; *word; ++p, ++word)
        if (Lower(*p) != *word)
            return false;
    return true;
}
bool IsTrue(double v) { return std::fabs(v) > kTruthTol; }

// Converts a number written in a unit into the current document unit, through inches.
double UnitToDocument(double value, int16_t unit) {
    return InchesToUnits(UnitsToInches(value, unit), kUnitCurrent);
}

// Shows a raised error text in the program's message box.
void ShowEvalError(const std::string& text) {
    constexpr uint32_t kErrorTitle = 5393;
    const char* title = gIString ? gIString->GetString(kErrorTitle) : "";
    Alerts().Ask(1, text.c_str(), title);
    if (gIString)
        gIString->ReleaseString(kErrorTitle);
}

void SortUnitWords() {
    if (gUnitWordsSorted)
        return;
    for (UnitWord& w : gUnitWords)
        w.length = static_cast<int32_t>(std::strlen(w.word));
    std::stable_sort(std::begin(gUnitWords), std::end(gUnitWords),
                     [](const UnitWord& a, const UnitWord& b) { return UnitWord_Compare(&a, &b) < 0; });
    gUnitWordsSorted = true;
}

bool IsUnitFollower(char c) {
    return c == '\0' || (c != '\0' && std::strchr(" )+-*^/!%1234567890.", c) != nullptr);
}

// Whether an out-of-range decimal literal [from, to) is too large (rather than too small) for a
// double: the decimal exponent of its first non-zero digit decides.
bool LiteralOverflows(const char* from, const char* to) {
    const char* p = from;
    if (p < to && (*p == '+' || *p == '-'))
        ++p;
    long long point = 0;  // the exponent of the first non-zero digit, before the written exponent
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; p < to && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (!seenNonZero) {
            if (*p != '0') {
                seenNonZero = true;
                if (afterPoint)
                    --point;
            } else if (afterPoint) {
                --point;
            }
        } else if (!afterPoint) {
            ++point;
        }
    }
    if (!seenNonZero)
        return false;
    long long exponent = 0;
    if (p < to) {
        ++p;
        bool negative = p < to && *p == '-';
        if (p < to && (*p == '+' || *p == '-'))
            ++p;
        for (; p < to; ++p)
            exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return point + exponent > 0;
}

// A run of decimal digits at p as a value; null when p holds no digit.
char* ReadWhole(char* p, double* value) {
    char* q = p;
    while (IsDigit(*q))
        ++q;
    if (q == p)
        return nullptr;
    double v = 0.0;
    auto result = std::from_chars(p, q, v, std::chars_format::fixed);
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return nullptr;
    if (result.ec == std::errc::result_out_of_range)
        v = HUGE_VAL;
    *value = v;
    return q;
}

// Converts by the unit word directly at *p, moving *p past it.
double ApplyUnitWord(char** p, double value) {
    if (const UnitWord* w = UnitWord_Find(*p)) {
        *p += w->length;
        return UnitToDocument(value, w->unit);
    }
    return value;
}

// Fractions of a measurement: "W/D", "W N/D" (each with an optional unit word after D), or a
// whole number W standing before an operator. p is where W may start.
bool ReadFraction(char* p, char** end, double* value) {
    double w = 0.0;
    char* q = ReadWhole(p, &w);
    if (!q)
        return false;
    // W / D  and  W N / D
    auto tryDenominator = [&](char* at, double numerator, double whole) -> int {
        char* s = SkipWhite(at);
        if (*s != '/')
            return 0;
        s = SkipWhite(s + 1);
        double d = 0.0;
        char* after = ReadWhole(s, &d);
        if (!after)
            return 0;
        if (*SkipWhite(after) == '.' || d == 0.0)
            return -1;  // the whole fraction fails
        double v = whole + numerator / d;
        v = ApplyUnitWord(&after, v);
        *value = v;
        *end = after;
        return 1;
    };
    int r = tryDenominator(q, w, 0.0);
    if (r != 0)
        return r > 0;
    if (IsWhite(*q)) {
        char* s = SkipWhite(q);
        double n = 0.0;
        char* afterN = ReadWhole(s, &n);
        if (afterN) {
            r = tryDenominator(afterN, n, w);
            if (r != 0)
                return r > 0;
        }
    }
    char* s = SkipWhite(q);
    if (*s != '\0' && std::strchr("+-*/^%)", *s) != nullptr) {
        *value = w;
        *end = q;
        return true;
    }
    return false;
}

struct FunctionRow {
    const char* name;  // lower case
    int id;
};
const FunctionRow kFunctions[] = {
    {"abs", 1},      {"atan", 2},     {"asin", 3},     {"acos", 4},   {"tan", 5},
    {"sin", 6},      {"cos", 7},      {"atanr", 8},    {"asinr", 9},  {"acosr", 10},
    {"tanr", 11},    {"sinr", 12},    {"cosr", 13},    {"ceiling", 14}, {"ceil", 14},
    {"dtor", 15},    {"exp", 16},     {"floor", 17},   {"factorial", 18}, {"fact", 18},
    {"log", 19},     {"ln", 20},      {"neg", 21},     {"round", 22}, {"rtod", 23},
    {"rnd", 24},     {"sqrt", 25},    {"truncate", 26}, {"trunc", 26}, {"sqr", 27},
    {"cube", 28},    {"odd", 29},     {"even", 30},    {"sign", 31},
};

double Factorial(double x) {
    double n = std::trunc(x);
    if (!(n >= 2.0))  // below 2, and NaN
        return 1.0;
    if (n > 100.0)
        n = 100.0;
    double f = 1.0;
    for (int i = 2; i <= static_cast<int>(n); ++i)
        f *= i;
    return f;
}

double ApplyFunction(int id, double x) {
    switch (id) {
    case 1: return x >= 0 ? x : -x;
    case 2: return MATH_Atan(x) * MATH_RAD_TO_DEG;
    case 3: return MATH_Asin(x) * MATH_RAD_TO_DEG;
    case 4: return SafeAcos(x) * MATH_RAD_TO_DEG;
    case 5: return MATH_SafeTan(x * MATH_DEG_TO_RAD);
    case 6: return SafeSin(x * MATH_DEG_TO_RAD);
    case 7: return SafeCos(x * MATH_DEG_TO_RAD);
    case 8: return MATH_Atan(x);
    case 9: return MATH_Asin(x);
    case 10: return SafeAcos(x);
    case 11: return MATH_SafeTan(x);
    case 12: return SafeSin(x);
    case 13: return SafeCos(x);
    case 14: return std::ceil(x);
    case 15: return x * MATH_DEG_TO_RAD;
    case 16: return std::exp(x);
    case 17: return std::floor(x);
    case 18: return Factorial(x);
    case 19: return std::log10(x);
    case 20: return std::log(x);
    case 21: return -x;
    case 22: return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    case 23: return x * MATH_RAD_TO_DEG;
    case 24: {
        if (!gRandomSeeded) {
            gRandom.seed(static_cast<std::minstd_rand::result_type>(
                std::chrono::system_clock::now().time_since_epoch().count()));
            gRandomSeeded = true;
        }
        double scale = std::fabs(x) <= 1e-8 ? 1.0 : x;
        double r = static_cast<double>(gRandom() % 32768u);
        return r * scale / 32767.0;
    }
    case 25: return SafeSqrt(x);
    case 26: return std::trunc(x);
    case 27: return x * x;
    case 28: return x * x * x;
    case 29: return std::fmod(std::trunc(x), 2.0) != 0.0 ? 1.0 : 0.0;
    case 30: return std::fmod(std::trunc(x), 2.0) == 0.0 ? 1.0 : 0.0;
    case 31: return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
    default: return x;
    }
}

// Truncates toward zero into the 32-bit signed range (values beyond it are held at its ends).
int64_t TruncateToInt32(double v) {
    if (std::isnan(v))
        return 0;
    double t = std::trunc(v);
    if (t > 2147483647.0)
        return 2147483647;
    if (t < -2147483648.0)
        return -2147483648LL;
    return static_cast<int64_t>(t);
}

// Operators of one level at p; answers the operator's length (0 when none) and its id.
size_t MatchOperator(const char* levelStart, const char* p, int level, int* op) {
    switch (level) {
    case 7:
        if (MatchWord(p, "or") && LongerThan(levelStart, 2)) {
            *op = 'o';
            return 2;
        }
        return 0;
    case 6:
        if (MatchWord(p, "and") && LongerThan(levelStart, 3)) {
            *op = 'a';
            return 3;
        }
        return 0;
    case 5:
        if (*p == '=') {
            *op = '=';
            return 1;
        }
        return 0;
    case 4:
        if (p[0] == '<' && p[1] == '=') {
            *op = 'l';
            return 2;
        }
        if (p[0] == '>' && p[1] == '=') {
            *op = 'g';
            return 2;
        }
        if (*p == '<' || *p == '>') {
            *op = *p;
            return 1;
        }
        return 0;
    case 3:
        if (*p == '+' || *p == '-') {
            *op = *p;
            return 1;
        }
        return 0;
    case 2:
        if (*p == '*' || *p == '/' || *p == '%') {
            *op = *p;
            return 1;
        }
        return 0;
    case 1:
        if (*p == '^') {
            *op = '^';
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

double Combine(int op, double l, double r) {
    switch (op) {
    case 'o': return (IsTrue(l) || IsTrue(r)) ? 1.0 : 0.0;
    case 'a': return (IsTrue(l) && IsTrue(r)) ? 1.0 : 0.0;
    case '=': return std::fabs(l - r) < kTruthTol ? 1.0 : 0.0;
    case '<': return l < r - kTruthTol ? 1.0 : 0.0;
    case '>': return l > r + kTruthTol ? 1.0 : 0.0;
    case 'l': return (l < r || std::fabs(l - r) < kTruthTol) ? 1.0 : 0.0;
    case 'g': return (l > r || std::fabs(l - r) < kTruthTol) ? 1.0 : 0.0;
    case '+': return l + r;
    case '-': return l - r;
    case '*': return l * r;
    case '/':
        if (r == 0.0)
            throw ExprEvalError{kDivisionByZero};
        return l / r;
    case '%': {
        int64_t a = TruncateToInt32(l);
        int64_t b = TruncateToInt32(r);
        if (b == 0)
            throw ExprEvalError{kDivisionByZero};
        return static_cast<double>(a % b);
    }
    case '^': return std::pow(l, r);
    default: return l;
    }
}

// Levels that take at most one operator in a row.
bool SingleOperator(int level, int op) { return level == 7 || level == 4 || level == 1 || op == '%'; }

// Rewrites leading conditionals at text in place while there are any.
void RewriteConditionals(char* text) {
    std::string out;
    while (ExprEval_IfRewrite(text, &out)) {
        char* at = SkipSpaces(text);
        // The branch and the rest are never longer than the conditional they replace.
        std::memmove(at, out.c_str(), out.size() + 1);
    }
}

int Definition(char* at, const char** end, double* value) {
    char* eq = std::strchr(at + 1, '=');
    if (!eq)
        return 0;
    std::string name(at + 1, eq);
    char* body = eq + 1;
    char* stop = nullptr;
    double v = 0.0;
    int ok = 0;
    if (*body == '@') {
        gExprVarStore.SetMacro(name.c_str(), body + 1, 1);
        ok = ExprEval_Full(body + 1, &stop, &v);
    } else if (*body == '#') {
        ok = ExprEval_Full(body + 1, &stop, &v);
        if (ok && end)
            *end = stop;
        if (ok && std::isfinite(v))
            gExprVarStore.SetConst(name.c_str(), v);
    } else {
        ok = ExprEval_Full(body, &stop, &v);
        if (ok && end)
            *end = stop;
        if (ok && std::isfinite(v))
            gExprVarStore.SetParam(name.c_str(), v, 1);
    }
    if (!ok || !std::isfinite(v))
        return 0;
    if (value)
        *value = v;
    return 1;
}

// One evaluation of a text (steps after the set-up): copy, definition or whole expression.
int Evaluate(const char* text, const char** end, double* value) {
    gWorkingCopy = text;
    std::replace(gWorkingCopy.begin(), gWorkingCopy.end(), ',', '.');
    char* start = SkipWhite(gWorkingCopy.data());
    if (end)
        *end = start;
    if (*start == '@')
        return Definition(start, end, value);
    if (!end || !value)
        return 0;
    char* stop = start;
    double v = 0.0;
    int ok = ExprEval_Full(start, &stop, &v);
    *end = stop;
    if (!ok || !std::isfinite(v))
        return 0;
    *value = v;
    return 1;
}

class EvaluatingFlag {
public:
    EvaluatingFlag() { gEvaluating = true; }
    ~EvaluatingFlag() {
        gEvaluating = false;
        gDepth = 0;
    }
    EvaluatingFlag(const EvaluatingFlag&) = delete;
    EvaluatingFlag& operator=(const EvaluatingFlag&) = delete;
};

} // namespace

int UnitWord_Compare(const UnitWord* a, const UnitWord* b) { return b->length - a->length; }

const UnitWord* UnitWord_Find(const char* text) {
    if (!text)
        return nullptr;
    SortUnitWords();
    for (const UnitWord& w : gUnitWords) {
        size_t n = static_cast<size_t>(w.length);
        size_t i = 0;
        while (i < n && text[i] != '\0' && Lower(text[i]) == Lower(w.word[i]))
            ++i;
        if (i == n && IsUnitFollower(text[n]))
            return &w;
    }
    return nullptr;
}

bool ExprEval_IfRewrite(const char* text, std::string* out) {
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (!LongerThan(p, 8) || Lower(p[0]) != 'i' || Lower(p[1]) != 'f')
        return false;
    const char* q = p + 2;
    while (*q == ' ')
        ++q;
    if (*q != '(')
        return false;
    const char* parts[3];
    const char* partEnds[3];
    parts[0] = q + 1;
    int part = 0;
    int depth = 0;
    const char* c = q + 1;
    for (;; ++c) {
        if (*c == '\0')
            return false;
        if (*c == '(') {
            ++depth;
        } else if (*c == ')') {
            if (depth == 0) {
                if (part != 2)
                    return false;
                partEnds[2] = c;
                break;
            }
            --depth;
        } else if (*c == ';' && depth == 0 && part < 2) {
            partEnds[part] = c;
            parts[++part] = c + 1;
        }
    }
    std::string condition(parts[0], partEnds[0]);
    char* stop = nullptr;
    double v = 0.0;
    if (!ExprEval_Full(condition.data(), &stop, &v))
        return false;
    int chosen = IsTrue(v) ? 1 : 2;
    if (out) {
        out->assign(parts[chosen], partEnds[chosen]);
        out->append(partEnds[2] + 1);
    }
    return true;
}

int ExprEval_Full(char* text, char** end, double* value) {
    DepthGuard guard;
    char* stop = text;
    double v = 0.0;
    if (!ExprEval_Level(text, &stop, &v, 7))
        return 0;
    *end = stop;
    char* p = SkipSpaces(stop);
    if (*p != '\0' && *p != ')')
        return 0;
    *value = v;
    return 1;
}

int ExprEval_Level(char* text, char** end, double* value, int level) {
    RewriteConditionals(text);
    if (level <= 0) {
        char* p = SkipSpaces(text);
        if (*p == '+' || *p == '-') {
            DepthGuard guard;
            double v = 0.0;
            if (!ExprEval_Level(p + 1, end, &v, 0))
                return 0;
            *value = *p == '-' ? -v : v;
            return 1;
        }
        if (LongerThan(p, 3) && MatchWord(p, "not")) {
            DepthGuard guard;
            double v = 0.0;
            if (!ExprEval_Level(p + 3, end, &v, 0))
                return 0;
            *value = IsTrue(v) ? 0.0 : 1.0;
            return 1;
        }
        return ExprEval_Primary(p, end, value);
    }
    char* pos = text;
    double left = 0.0;
    if (!ExprEval_Level(text, &pos, &left, level - 1))
        return 0;
    for (;;) {
        char* p = SkipSpaces(pos);
        int op = 0;
        size_t length = MatchOperator(text, p, level, &op);
        if (length == 0)
            break;
        char* rightEnd = nullptr;
        double right = 0.0;
        if (!ExprEval_Level(p + length, &rightEnd, &right, level - 1))
            throw ExprEvalError{std::string(p + 1)};
        left = Combine(op, left, right);
        pos = rightEnd;
        if (SingleOperator(level, op))
            break;
    }
    *end = pos;
    *value = left;
    return 1;
}

int ExprEval_Primary(char* text, char** end, double* value) {
    if (ExprEval_TableName(text, end, value))
        return 1;
    if (ExprEval_Function(text, end, value))
        return 1;
    if (ExprEval_Variable(text, end, value))
        return 1;
    if (*text == '(') {
        char* stop = nullptr;
        double v = 0.0;
        if (!ExprEval_Full(text + 1, &stop, &v))
            return 0;
        stop = SkipSpaces(stop);
        if (*stop != ')')
            return 0;
        *end = stop + 1;
        *value = v;
        return 1;
    }
    return ExprEval_Number(text, end, value);
}

int ExprEval_TableName(char* text, char** end, double* value) {
    // A name of the document's equation list: the record's value, kept in inches, in the
    // current document unit.
    if (!IsLetter(*text) && *text != '$')
        return 0;
    char* p = text;
    int n = 1;
    ++p;
    while (n < kVariableNameMax && (IsLetter(*p) || IsDigit(*p))) {
        ++p;
        ++n;
    }
    double inches = 0.0;
    if (!ExprEval_EquationNames().Use(std::string(text, p), &inches))
        return 0;
    *value = InchesToUnits(inches, kUnitCurrent);
    *end = p;
    return 1;
}

int ExprEval_Function(char* text, char** end, double* value) {
    if (!IsLetter(*text))
        return 0;
    char name[kFunctionNameMax + 1];
    int n = 0;
    char* p = text;
    while (n < kFunctionNameMax && (IsLetter(*p) || IsDigit(*p)))
        name[n++] = Lower(*p++);
    name[n] = '\0';
    p = SkipWhite(p);
    if (*p != '(')
        return 0;
    for (const FunctionRow& row : kFunctions) {
        if (std::strcmp(row.name, name) != 0)
            continue;
        char* stop = nullptr;
        double x = 0.0;
        if (!ExprEval_Primary(p, &stop, &x))
            return 0;
        *value = ApplyFunction(row.id, x);
        *end = stop;
        return 1;
    }
    return 0;
}

int ExprEval_Variable(char* text, char** end, double* value) {
    if (!IsLetter(*text) && *text != '$')
        return 0;
    char name[kVariableNameMax + 1];
    int n = 0;
    char* p = text;
    name[n++] = *p++;
    while (n < kVariableNameMax && (IsLetter(*p) || IsDigit(*p)))
        name[n++] = *p++;
    name[n] = '\0';
    double v = 0.0;
    if (!gExprVarStore.Find(name, &v))
        return 0;
    *value = v;
    *end = p;
    return 1;
}

int ExprEval_Number(char* text, char** end, double* value) {
    if (ExprEval_Measurement(text, end, value))
        return 1;
    char* p = SkipWhite(text);
    char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    char* digits = p;
    while (IsDigit(*p))
        ++p;
    bool any = p != digits;
    if (*p == '.') {
        char* fraction = ++p;
        while (IsDigit(*p))
            ++p;
        any = any || p != fraction;
    }
    if (!any)
        return 0;
    if (*p == 'e' || *p == 'E') {
        char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e))
                ++e;
            p = e;
        }
    }
    // from_chars takes no leading '+'.
    const char* from = *start == '+' ? start + 1 : start;
    double v = 0.0;
    auto result = std::from_chars(from, p, v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        v = (LiteralOverflows(from, p) ? HUGE_VAL : 0.0) * (*start == '-' ? -1.0 : 1.0);
    else if (result.ec != std::errc() || result.ptr != p)
        return 0;
    v = ApplyUnitWord(&p, v);
    *value = v;
    *end = p;
    return 1;
}

int ExprEval_Measurement(char* text, char** end, double* value) {
    double sum = 0.0;
    bool read = false;
    char* pos = text;
    // Terms: a whole number directly followed by a unit word; later ones after white space.
    for (;;) {
        char* at = read ? SkipWhite(pos) : pos;
        if (read && at == pos)
            break;
        double w = 0.0;
        char* after = ReadWhole(at, &w);
        if (!after)
            break;
        const UnitWord* unit = UnitWord_Find(after);
        if (!unit)
            break;
        sum += UnitToDocument(w, unit->unit);
        pos = after + unit->length;
        read = true;
    }
    char* fractionEnd = nullptr;
    double fraction = 0.0;
    if (ReadFraction(read ? SkipWhite(pos) : pos, &fractionEnd, &fraction)) {
        sum += fraction;
        pos = fractionEnd;
        read = true;
    }
    if (!read)
        return 0;
    *value = sum;
    *end = pos;
    return 1;
}

void EvalExpression_Reset() {
    gSetUpDone = false;
    gWorkingCopy.clear();
    gWorkingCopy.shrink_to_fit();
    gRandomSeeded = false;
}

int EvalExpression(const char* text, const char** end, double* value) {
    if (gEvaluating)
        return 0;  // an evaluation is running: its working copy must stay
    gWorkingCopy.clear();
    if (!gSetUpDone) {
        gSetUpDone = true;
        SortUnitWords();
        gExprVarStore.Load(nullptr, nullptr, nullptr, nullptr);
        if (!text && !end && !value)
            return 0;
    } else if (!text && !end && !value) {
        gExprVarStore.Save();
        return 1;
    }
    if (!text)
        return 0;
    std::string error;
    bool raised = false;
    int result = 0;
    {
        EvaluatingFlag evaluating;
        try {
            result = Evaluate(text, end, value);
        } catch (const ExprEvalError& e) {
            error = e.text;
            raised = true;
        } catch (const std::bad_alloc&) {
            result = 0;
        }
    }
    // Shown once the evaluation is over, so that the message box may evaluate texts itself.
    if (raised) {
        ShowEvalError(error);
        return 0;
    }
    return result;
}

namespace {

// The evaluator behind the foundation's expression reader.
class EvaluatorReader : public ExpressionReader {
public:
    int Evaluate(const char* text, const char** end, double* value) const override {
        return EvalExpression(text, end, value);
    }
};

} // namespace

const ExpressionReader& EvalExpression_Reader() {
    static const EvaluatorReader reader;
    return reader;
}
