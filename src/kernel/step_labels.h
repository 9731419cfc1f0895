// A scan of a STEP file's entity labels ("#12=") before the file is handed to Open CASCADE:
// a damaged file that defines one entity number twice sends the translator's reference
// resolution into an endless loop, so such a file is refused first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

class StepLabelScan {
public:
    // Feeds the next bytes of the file; false as soon as an entity number is defined twice.
    bool Feed(const char* data, size_t size);
    // The number defined twice (valid after Feed answered false).
    uint64_t Repeated() const { return repeated_; }

private:
    enum class State { Statement, Label, Number, Body, Quote, QuoteEnd, Slash, Comment, CommentStar };
    State state_ = State::Statement;
    State beforeComment_ = State::Statement;
    uint64_t number_ = 0;
    bool overflow_ = false;
    uint64_t repeated_ = 0;
    std::unordered_set<uint64_t> seen_;
};

// The first entity number a file (or bytes) defines twice; false when none is.
bool Step_FindRepeatedLabel(const char* data, size_t size, uint64_t* number);
bool Step_FindRepeatedLabelInFile(const std::string& path, uint64_t* number);
