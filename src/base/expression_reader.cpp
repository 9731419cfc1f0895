// The installed expression reader, and the plain-number reader used until then.
#include "base/expression_reader.h"

#include <charconv>
#include <string>

namespace {
const ExpressionReader gDefaultReader;
const ExpressionReader* gReader = nullptr;
} // namespace

int ExpressionReader::Evaluate(const char* text, const char** end, double* value) const {
    if (!text || !value)
        return 0;
    std::string number(text);
    for (char& c : number)
        if (c == ',')
            c = '.';
    const size_t first = number.find_first_not_of(" \t");
    const size_t last = number.find_last_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const char* begin = number.data() + first;
    const char* stop = number.data() + last + 1;
    if (*begin == '+')
        ++begin;
    double result = 0.0;
    const std::from_chars_result r = std::from_chars(begin, stop, result);
    if (r.ec != std::errc() || r.ptr != stop)
        return 0;
    *value = result;
    if (end)
        *end = text + (r.ptr - number.data());
    return 1;
}

const ExpressionReader& Expressions() { return gReader ? *gReader : gDefaultReader; }

const ExpressionReader* Expressions_Install(const ExpressionReader* reader) {
    const ExpressionReader* before = gReader;
    gReader = reader;
    return before;
}
