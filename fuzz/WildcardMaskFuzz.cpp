// Wildcard masks against a plain matcher written from the mask's documented rules.
// The input is a mask, a NUL and a text, both ASCII; any difference between the two
// answers is a finding.

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "calculation/filter/WildcardMask.h"
#include "fuzz/FuzzCheck.h"

namespace {

// One step of a mask: a character class (a literal is a class of one) or a star.
struct TStep {
    bool star = false;
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;  // empty and not negated: matches nothing
};

// "[" at mask[at]: the set it opens, and where the mask goes on after it; absent
// when no "]" closes it.
std::optional<std::pair<TStep, std::size_t>> readSet(std::string_view mask, std::size_t at) {
    TStep set;
    std::size_t i = at + 1;
    if (i < mask.size() && mask[i] == '!') {
        set.negated = true;
        ++i;
    }
    const std::size_t first = i;
    while (i < mask.size() && (mask[i] != ']' || i == first)) {
        if (i + 2 < mask.size() && mask[i + 1] == '-' && mask[i + 2] != ']') {
            set.ranges.emplace_back(mask[i], mask[i + 2]);  // backwards: empty
            i += 3;
        } else {
            set.ranges.emplace_back(mask[i], mask[i]);
            ++i;
        }
    }
    if (i >= mask.size()) return std::nullopt;
    return std::make_pair(set, i + 1);
}

std::vector<TStep> steps(std::string_view mask) {
    std::vector<TStep> result;
    for (std::size_t i = 0; i < mask.size();) {
        TStep step;
        if (mask[i] == '*') {
            step.star = true;
            ++i;
        } else if (mask[i] == '?') {
            step.negated = true;  // a negated empty set: any one character
            ++i;
        } else if (const auto set = mask[i] == '[' ? readSet(mask, i) : std::nullopt) {
            step = set->first;
            i = set->second;
        } else {
            step.ranges.emplace_back(mask[i], mask[i]);
            ++i;
        }
        result.push_back(step);
    }
    return result;
}

bool inClass(const TStep& step, char c) {
    const auto holds = [&](char x) {
        return std::any_of(step.ranges.begin(), step.ranges.end(),
                           [x](const auto& r) { return r.first <= x && x <= r.second; });
    };
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (holds(c) || holds(upper) || holds(lower)) != step.negated;
}

bool referenceMatch(std::string_view mask, std::string_view text) {
    if (mask == "*.*") return true;
    const std::vector<TStep> program = steps(mask);
    // matches[j]: the steps so far can consume exactly text[0, j).
    std::vector<bool> matches(text.size() + 1, false);
    matches[0] = true;
    for (const TStep& step : program) {
        std::vector<bool> next(text.size() + 1, false);
        for (std::size_t j = 0; j <= text.size(); ++j) {
            if (step.star) {
                next[j] = matches[j] || (j > 0 && next[j - 1]);
            } else {
                next[j] = j > 0 && matches[j - 1] && inClass(step, text[j - 1]);
            }
        }
        matches = std::move(next);
    }
    return matches[text.size()];
}

bool ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [mask, text] = Quendo::Fuzzing::splitAtNul(Quendo::Fuzzing::asText(data, size));
    if (!ascii(mask) || !ascii(text) || text.find('\0') != std::string_view::npos) return 0;
    using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::WildcardMask::TWildcardMask;
    FUZZ_CHECK(TWildcardMask(mask).isMatch(text) == referenceMatch(mask, text));
    return 0;
}
