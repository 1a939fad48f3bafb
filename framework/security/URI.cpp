#include "framework/security/URI.h"

#include <charconv>
#include <cstddef>
#include <string_view>

namespace Quendo::System::Net::URLClient {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// A strict reader of RFC 3986's URI-reference: each step consumes what its rule
// allows and stops at the first character that no rule takes.
class TReader {
public:
    explicit TReader(std::string_view text) : FText(text) {}

    std::size_t at() const { return FAt; }
    void reset(std::size_t to) { FAt = to; }
    bool atEnd() const { return FAt == FText.size(); }
    char peek(std::size_t ahead = 0) const {
        return FAt + ahead < FText.size() ? FText[FAt + ahead] : '\0';
    }
    bool take(char c) {
        if (atEnd() || FText[FAt] != c) return false;
        ++FAt;
        return true;
    }

    // unreserved / pct-encoded / sub-delims / one of extra. A "%" that is not
    // followed by two hexadecimal digits is taken by no rule.
    bool takeCharacter(std::string_view extra) {
        const char c = peek();
        if (atEnd()) return false;
        if (c == '%') {
            if (!isHex(peek(1)) || !isHex(peek(2))) return false;
            FAt += 3;
            return true;
        }
        if (isUnreserved(c) || isSubDelim(c) || extra.find(c) != std::string_view::npos) {
            ++FAt;
            return true;
        }
        return false;
    }
    void takeCharacters(std::string_view extra) {
        while (takeCharacter(extra)) {
        }
    }

    // The scheme and its ":", when the text starts with one; else nothing is taken.
    bool takeScheme() {
        if (!isAlpha(peek())) return false;
        std::size_t end = FAt + 1;
        while (end < FText.size() && (isAlpha(FText[end]) || isDigit(FText[end]) ||
                                      FText[end] == '+' || FText[end] == '-' || FText[end] == '.'))
            ++end;
        if (end == FText.size() || FText[end] != ':') return false;
        FAt = end + 1;
        return true;
    }

    // IPv6address: eight 16-bit groups, the last two may be an IPv4 address, one "::"
    // stands for one or more zero groups.
    bool takeIPv6() {
        int groups = 0;
        bool elided = false;
        if (peek() == ':' && peek(1) == ':') {
            FAt += 2;
            elided = true;
        }
        while (groups < 8) {
            const std::size_t start = FAt;
            if (groups <= 6 && takeIPv4()) {
                groups += 2;
                break;
            }
            FAt = start;
            int digits = 0;
            while (digits < 4 && isHex(peek())) {
                ++FAt;
                ++digits;
            }
            if (digits == 0) break;
            ++groups;
            if (peek() == ':' && peek(1) == ':' && !elided) {
                FAt += 2;
                elided = true;
            } else if (peek() == ':' && isHex(peek(1))) {
                ++FAt;
            } else {
                break;
            }
        }
        return elided ? groups <= 7 : groups == 8;
    }

    bool takeIPv4() {
        for (int part = 0; part < 4; ++part) {
            if (part > 0 && !take('.')) return false;
            const std::size_t start = FAt;
            while (FAt - start < 3 && isDigit(peek())) ++FAt;
            const std::string_view digits = FText.substr(start, FAt - start);
            if (digits.empty() || (digits.size() > 1 && digits[0] == '0') ||
                (digits.size() == 3 && digits > "255"))
                return false;
        }
        return true;
    }

private:
    std::string_view FText;
    std::size_t FAt = 0;
};

}  // namespace

TURI::TURI(std::string text) : FText(std::move(text)) {
    const std::string_view all(FText);
    TReader reader(all);
    const auto malformed = [&] {
        return EURIException("Malformed URI: " + FText + " (at character " +
                             std::to_string(reader.at() + 1) + ")");
    };
    const auto slice = [&](std::size_t from, std::size_t to) {
        return std::string(all.substr(from, to - from));
    };

    const bool hasScheme = reader.takeScheme();
    if (hasScheme) FScheme = slice(0, reader.at() - 1);

    std::size_t pathBegin = reader.at();
    if (reader.peek() == '/' && reader.peek(1) == '/') {
        reader.reset(reader.at() + 2);
        const std::size_t authority = reader.at();
        reader.takeCharacters(":");
        if (reader.take('@')) {
            FUserInfo = slice(authority, reader.at() - 1);
        } else {
            reader.reset(authority);
        }
        const std::size_t host = reader.at();
        if (reader.take('[')) {
            if (reader.take('v') || reader.take('V')) {
                const std::size_t digits = reader.at();
                while (isHex(reader.peek())) reader.reset(reader.at() + 1);
                if (reader.at() == digits || !reader.take('.')) throw malformed();
                const std::size_t rest = reader.at();
                reader.takeCharacters(":");
                if (reader.at() == rest) throw malformed();
            } else if (!reader.takeIPv6()) {
                throw malformed();
            }
            if (!reader.take(']')) throw malformed();
            FHost = slice(host + 1, reader.at() - 1);
        } else {
            reader.takeCharacters("");
            FHost = slice(host, reader.at());
        }
        if (reader.take(':')) {
            const std::size_t port = reader.at();
            while (isDigit(reader.peek())) reader.reset(reader.at() + 1);
            const std::string digits = slice(port, reader.at());
            if (!digits.empty())
                std::from_chars(digits.data(), digits.data() + digits.size(), FPort);
        }
        pathBegin = reader.at();
        if (!reader.atEnd() && reader.peek() != '/' && reader.peek() != '?' && reader.peek() != '#')
            throw malformed();
    }
    // A relative reference's first segment holds no ":" (it would read as a scheme).
    if (!hasScheme && pathBegin == 0) {
        reader.takeCharacters("@");
        if (reader.peek() == ':') throw malformed();
    }
    reader.takeCharacters(":@/");
    FPath = slice(pathBegin, reader.at());
    if (reader.take('?')) {
        const std::size_t query = reader.at();
        reader.takeCharacters(":@/?");
        FQuery = slice(query, reader.at());
    }
    if (reader.take('#')) {
        const std::size_t fragment = reader.at();
        reader.takeCharacters(":@/?");
        FFragment = slice(fragment, reader.at());
    }
    if (!reader.atEnd()) throw malformed();
    if (!hasScheme) throw EURIException("Malformed URI: " + FText + " (no scheme)");
}

}  // namespace Quendo::System::Net::URLClient
