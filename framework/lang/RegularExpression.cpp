/*
 * Compiles a pattern once with PCRE2 and then answers matches, replacements and splits from the
 * compiled code. The constructor turns a compile failure into an exception, so a finished object
 * holds usable code, JIT-compiled when that step succeeded. isMatch and split go through matchAt
 * with the calling thread's one-pair match block, whose contents last only until that thread's
 * next such match. replace allocates its own block with room for the pattern's groups. All of them
 * run under the one bounded match context and report PCRE2 errors through errorText.
 */
#include "framework/lang/RegularExpression.h"

// Must come before pcre2.h is included: it maps the generic names such as pcre2_match to the 8-bit
// library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/PerThread.h"

namespace Quendo::System::RegularExpressions {

struct TRegularExpression::TCode {
    pcre2_code* code = nullptr;
    bool jit = false;
    // Also runs when the constructor throws on a bad pattern; code is then still null, which
    // pcre2_code_free ignores.
    ~TCode() { pcre2_code_free(code); }
};

namespace {

// One match-data block per thread serves every expression: isMatch needs no
// captures, and a block with one pair is valid for any pattern.
pcre2_match_data* threadMatchData() {
    struct THolder {
        pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
        ~THolder() { pcre2_match_data_free(data); }
    };
    THolder& holder = Platform::perThreadObject<THolder>();
    if (holder.data == nullptr) throw std::bad_alloc();
    return holder.data;
}

// Patterns come from documents that users edit, and some (such as "(a+)+$") take
// exponential time on a long subject. These bounds end such a match with an error
// in well under a second, far above what any reasonable pattern needs on a path.
constexpr std::uint32_t MATCH_LIMIT = 10'000'000;
constexpr std::uint32_t DEPTH_LIMIT = 250'000;
constexpr PCRE2_SIZE HEAP_LIMIT_KIB = 20 * 1024;

// The static is built by the first caller under C++'s thread-safe initialization and shared from
// then on, which works because matches only read it. If creation throws, the next call tries
// again.
pcre2_match_context* boundedMatchContext() {
    static pcre2_match_context* const context = [] {
        pcre2_match_context* made = pcre2_match_context_create(nullptr);
        if (made == nullptr) throw std::bad_alloc();
        pcre2_set_match_limit(made, MATCH_LIMIT);
        pcre2_set_depth_limit(made, DEPTH_LIMIT);
        pcre2_set_heap_limit(made, HEAP_LIMIT_KIB);
        return made;
    }();
    return context;
}

// Takes the whole subject plus an offset rather than a cut-off tail, so that "^" and lookbehinds
// at a later offset still see the text before it.
int matchAt(const pcre2_code* code, bool jit, std::string_view subject, std::size_t offset,
            pcre2_match_data* data) {
    const auto* s = reinterpret_cast<PCRE2_SPTR>(subject.data());
    return jit ? pcre2_jit_match(code, s, subject.size(), offset, 0, data, boundedMatchContext())
               : pcre2_match(code, s, subject.size(), offset, 0, data, boundedMatchContext());
}

// Serves positive compile codes and negative match codes alike; a code PCRE2 has no text for is
// reported by its number.
std::string errorText(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) {
        return "regular expression error " + std::to_string(code);
    }
    return reinterpret_cast<const char*>(buffer);
}

}  // namespace

TRegularExpression::TRegularExpression(std::string_view pattern, eRegExOption options)
    : FPattern(pattern), FCode(std::make_unique<TCode>()) {
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (options == eRegExOption::IGNORE_CASE) flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    FCode->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(FPattern.data()), FPattern.size(),
                                flags, &error, &offset, nullptr);
    if (FCode->code == nullptr) {
        throw ERegularExpressionError(errorText(error) + " at offset " + std::to_string(offset));
    }
    // A failed JIT step is no error: matchAt then uses the interpreter. The flag has to be kept,
    // because pcre2_jit_match refuses code that was not JIT-compiled.
    FCode->jit = pcre2_jit_compile(FCode->code, PCRE2_JIT_COMPLETE) == 0;
}

// Defined here because the unique_ptr can delete TCode only where that type is complete.
TRegularExpression::~TRegularExpression() = default;

bool TRegularExpression::isMatch(std::string_view subject) const {
    const int rc = matchAt(FCode->code, FCode->jit, subject, 0, threadMatchData());
    // Zero is a match too: PCRE2 returns it when the groups do not fit the block, as with "(a)(b)"
    // and its single pair.
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    throw ERegularExpressionError("matching failed: " + errorText(rc));
}

bool TRegularExpression::isMatch(std::string_view subject, std::string_view& mark) const {
    pcre2_match_data* data = threadMatchData();
    const int rc = matchAt(FCode->code, FCode->jit, subject, 0, data);
    // Cleared before the result is checked, so no view from an earlier call survives. PCRE2 can
    // report a mark after a failed match as well, hence the return before it is read.
    mark = {};
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) throw ERegularExpressionError("matching failed: " + errorText(rc));
    // The name is zero-terminated and preceded by its length in one code unit.
    if (const PCRE2_SPTR name = pcre2_get_mark(data); name != nullptr) {
        mark = std::string_view(reinterpret_cast<const char*>(name), name[-1]);
    }
    return true;
}

std::string TRegularExpression::replace(std::string_view subject,
                                        std::string_view replacement) const {
    // Matching needs room for the groups the replacement may name.
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(FCode->code, nullptr), &pcre2_match_data_free);
    if (!data) throw std::bad_alloc();
    // A first guess at the size. With pattern "a", subject "aaa" and a 12-byte replacement it is 3
    // + 12 + 16 = 31 bytes; PCRE2 asks for 37 (36 and a terminating zero), and the second pass
    // succeeds.
    std::string result(subject.size() + replacement.size() + 16, '\0');
    for (;;) {
        PCRE2_SIZE length = result.size();
        const int rc = pcre2_substitute(
            FCode->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
            PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, data.get(),
            boundedMatchContext(), reinterpret_cast<PCRE2_SPTR>(replacement.data()),
            replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(result.data()), &length);
        if (rc == PCRE2_ERROR_NOMEMORY && length > result.size()) {
            result.assign(length, '\0');
            continue;
        }
        if (rc < 0) throw ERegularExpressionError("replacing failed: " + errorText(rc));
        // On success length leaves out the terminating zero, so this trims the buffer to the text
        // alone.
        result.resize(length);
        return result;
    }
}

std::vector<std::string> TRegularExpression::split(std::string_view subject) const {
    pcre2_match_data* data = threadMatchData();
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    std::size_t offset = 0;
    while (offset <= subject.size()) {
        const int rc = matchAt(FCode->code, FCode->jit, subject, offset, data);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) throw ERegularExpressionError("matching failed: " + errorText(rc));
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(data);
        if (range[1] == range[0]) {
            // An empty match: look again one character further on.
            offset = range[1] + 1;
            continue;
        }
        pieces.emplace_back(subject.substr(pieceStart, range[0] - pieceStart));
        // Splitting "a,b,," at "," gives "a", "b" and "" here; the piece after the last match,
        // again "", is added below the loop.
        pieceStart = offset = range[1];
    }
    pieces.emplace_back(subject.substr(pieceStart));
    return pieces;
}

}  // namespace Quendo::System::RegularExpressions
