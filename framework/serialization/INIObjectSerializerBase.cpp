/*
 * Turns single texts and lists of texts into forms that fit one INI entry, and reads them back.
 * quoteText and unquoteText are one pair, formatCommaText and parseCommaText the other, and a text
 * must be read by the partner of the function that wrote it: only list items have their inner
 * quotes doubled. None of the four keeps state, so calls may come in any order.
 */
#include "framework/serialization/INIObjectSerializerBase.h"

#include <algorithm>
#include <utility>

namespace Quendo::System::Utils::Serialization::INIObjectSerializerBase {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// An empty item is quoted so that a list holding one empty text, written as "", stays distinct
// from an empty list, written as nothing.
bool needsItemQuotes(const std::string& item) {
    return item.empty() || item.find_first_of(",\" \t") != std::string::npos;
}

}  // namespace

std::string TINIObjectSerializerBase::quoteText(const std::string& text) {
    // A leading quote forces wrapping so that unquoteText takes off the added pair and not the
    // text's own: "a" is written as ""a"" and comes back as "a".
    const bool quote =
        !text.empty() && (isBlank(text.front()) || isBlank(text.back()) || text.front() == '"');
    return quote ? '"' + text + '"' : text;
}

// Only written texts start with a quote when quoted, so one pair is removed.
std::string TINIObjectSerializerBase::unquoteText(const std::string& text) {
    // The size test keeps a lone quote from counting as both ends, where size() - 2 would wrap
    // around.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::string TINIObjectSerializerBase::formatCommaText(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ',';
        if (!needsItemQuotes(items[i])) {
            text += items[i];
            continue;
        }
        text += '"';
        for (const char c : items[i]) {
            if (c == '"') text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

// An unterminated quoted item runs to the end of the text.
std::vector<std::string> TINIObjectSerializerBase::parseCommaText(std::string_view text) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i == text.size()) return items;
    // Each pass reads one item and stops at a comma or the end. A final comma leads to one more
    // pass with nothing left, so a, gives two items, the second empty.
    for (;;) {
        while (i < text.size() && isBlank(text[i])) ++i;
        std::string item;
        if (i < text.size() && text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    item += text[i];
                }
            }
            while (i < text.size() && text[i] != ',') ++i;
        } else {
            // Without a further comma find gives npos, which min turns into the end of the text.
            const std::size_t comma = std::min(text.find(',', i), text.size());
            std::string_view plain = text.substr(i, comma - i);
            while (!plain.empty() && isBlank(plain.back())) plain.remove_suffix(1);
            item = plain;
            i = comma;
        }
        items.push_back(std::move(item));
        if (i >= text.size()) return items;
        ++i;  // the comma
    }
}

}  // namespace Quendo::System::Utils::Serialization::INIObjectSerializerBase
