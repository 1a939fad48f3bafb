#pragma once
// Tells of most names at a glance that no rule of a filter's lists can match them, so
// that only the few others ask the lists. The rules describe what a matching name
// must begin with, end with or contain; the screen keeps one bit per (hashed) first
// and last three characters those literals allow, the first and last characters of
// one-character literals, and a skip table for the contained ones. Characters
// compare folded (c | 0x20, which joins the cases of the ASCII letters and a few
// other pairs): a screen may let a name through that no rule matches, never the
// other way round.
//
// Immutable after finish(); mayMatch may run on any number of threads and allocates
// nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::NameScreen {

class TNameScreen {
public:
    // A rule may match names that begin with literal (or are it).
    void addBeginning(std::string_view literal);
    // A rule may match names that end with literal; asciiOnly: and any name whose last
    // characters are beyond ASCII (an expression's ending, where caseless matching
    // joins a letter with characters beyond ASCII).
    void addEnding(std::string_view literal, bool asciiOnly);
    // A rule may match names that contain literal.
    void addInfix(std::string_view literal);
    // A rule may match any name.
    void addAnyName() noexcept { FAnyName = true; }
    void finish();

    // False when no rule described can match name.
    bool mayMatch(std::string_view name) const {
        if (FAnyName || name.size() < 3) return true;
        const auto* p = reinterpret_cast<const unsigned char*>(name.data());
        const std::size_t n = name.size();
        if (FBeginnings.mayHold(p[0], p[1], p[2])) return true;
        if (FEndings.mayHold(p[n - 1], p[n - 2], p[n - 3])) return true;
        if (FAsciiEndings && ((p[n - 1] | p[n - 2] | p[n - 3]) & 0x80) != 0) return true;
        return FShortest != 0 && holdsInfix(name);
    }

private:
    static constexpr unsigned char fold(unsigned char c) noexcept { return c | 0x20; }

    // The first (or last) three characters that literals allow, as bits of a table
    // hashed from the folded characters; a literal of two allows every third one.
    // One-character literals are kept apart.
    class TEdges {
    public:
        void add(std::string_view literal, bool fromEnd);
        // c0 the first character (from the end: the last), c1 and c2 the next ones.
        bool mayHold(unsigned char c0, unsigned char c1, unsigned char c2) const {
            if (FHasSingles && FSingles[fold(c0)]) return true;
            const std::uint32_t key = (c0 | c1 << 8 | c2 << 16) | 0x202020u;
            const std::uint32_t slot = slotOf(key);
            return (FBits[slot / 64] >> (slot % 64) & 1) != 0;
        }

    private:
        static constexpr unsigned BITS = 16;
        static std::uint32_t slotOf(std::uint32_t key) noexcept {
            return (key * 0x9E3779B1u) >> (32 - BITS);
        }
        void set(std::uint32_t key);

        bool FHasSingles = false;
        std::array<bool, 256> FSingles{};
        std::array<std::uint64_t, (1u << BITS) / 64> FBits{};
    };

    bool holdsInfix(std::string_view name) const;

    bool FAnyName = false;
    bool FAsciiEndings = false;
    TEdges FBeginnings;
    TEdges FEndings;
    // The contained literals, folded, found by a skip search over their first
    // FShortest characters: FSkip tells how far the window may move on after a
    // character.
    std::vector<std::string> FInfixes;
    std::size_t FShortest = 0;
    std::array<unsigned char, 256> FSkip{};
};

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::NameScreen
