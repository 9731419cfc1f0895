// A scan of a STEP file's statements before the file is handed to Open CASCADE: a damaged file
// that defines one entity number twice, or whose parentheses do not match in a statement,
// sends the translator's reference resolution into an endless loop (the second through
// sub-lists it never closes), so such a file is refused first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class StepLabelScan {
public:
    // Feeds the next bytes of the file; false as soon as an entity number is defined twice or
    // a statement's parentheses do not match.
    bool Feed(const char* data, size_t size);
    // After the last bytes: false when the file ends inside an open parenthesis.
    bool Finish();
    // The number defined twice (0 when the damage is another).
    uint64_t Repeated() const { return repeated_; }
    // Whether parentheses did not match, and the label of that statement (0 for a statement
    // without one).
    bool Unbalanced() const { return unbalanced_; }
    uint64_t UnbalancedLabel() const { return unbalancedLabel_; }

private:
    enum class State { Statement, Label, Number, Body, Quote, QuoteEnd, Slash, Comment, CommentStar };
    State state_ = State::Statement;
    State beforeComment_ = State::Statement;
    uint64_t number_ = 0;
    bool overflow_ = false;
    uint64_t repeated_ = 0;
    uint64_t label_ = 0;  // the label of the statement being read
    int64_t depth_ = 0;   // its open parentheses
    bool unbalanced_ = false;
    uint64_t unbalancedLabel_ = 0;
    // The numbers defined so far: a bit each for those of the usual dense range, a set for
    // the others. True when n is new.
    bool Define(uint64_t n);
    std::vector<uint64_t> seenBits_;
    std::unordered_set<uint64_t> seen_;
};

// The first entity number a file (or bytes) defines twice; false when none is.
bool Step_FindRepeatedLabel(const char* data, size_t size, uint64_t* number);
bool Step_FindRepeatedLabelInFile(const std::string& path, uint64_t* number);
// The first damage of either kind; false when none. why: what is wrong, for the message.
bool Step_FindDamage(const char* data, size_t size, std::string* why);
bool Step_FindDamageInFile(const std::string& path, std::string* why);
