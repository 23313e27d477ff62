/*
 * Tests a finished document held in memory and answers only true or false, with no reason or
 * position for a refusal. The well-formedness check first scans the bytes for their encoding, then
 * makes one pass from tag to tag, keeping the names of open elements on a stack and handing text
 * and attribute values to the entity check. The scan for non-finite words is separate: it knows
 * nothing of markup, and the caller must ask for it. No state outlives a call.
 */
#pragma once

// A strict check of the XML the figures write: valid UTF-8 with no control
// character XML forbids, every tag closed in order, every attribute value
// quoted, and no '<' or stray '&' in text or attribute values.

#include <string>
#include <string_view>
#include <vector>

namespace flaron::fuzz {

inline bool validUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte fixes the length. 0x80 to 0xbf can only continue a character, 0xc0 and
        // 0xc1 could only start overlong forms, and above 0xf4 lies past U+10FFFF, so all of these
        // give 0.
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xc2 && lead <= 0xdf ? 2
                             : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                            : 0;
        // A character cut off by the end of the text is refused here, which also keeps the loop
        // over its later bytes within bounds.
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if (next < 0x80 || next > 0xbf) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

// '&' only as one of the five entities.
inline bool entitiesOk(std::string_view text) {
    for (std::size_t at = text.find('&'); at != std::string_view::npos;
         at = text.find('&', at + 1)) {
        const std::string_view rest = text.substr(at);
        if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
            !rest.starts_with("&quot;") && !rest.starts_with("&apos;")) {
            return false;
        }
    }
    return true;
}

inline bool wellFormedXml(std::string_view document) {
    if (!validUtf8(document)) {
        return false;
    }
    std::vector<std::string> open;
    std::size_t at = 0;
    if (document.starts_with("<?xml")) {
        at = document.find("?>");
        if (at == std::string_view::npos) {
            return false;
        }
        at += 2;
    }
    while (at < document.size()) {
        const std::size_t tag = document.find('<', at);
        // With no tag left, the count is huge and substr clamps it, so the trailing text is still
        // checked before the loop ends.
        const std::string_view text = document.substr(at, tag - at);
        if (!entitiesOk(text) || text.find('>') != std::string_view::npos) {
            return false;
        }
        if (tag == std::string_view::npos) {
            break;
        }
        // Quotes are not considered: a raw '>' in a value ends the tag there, and the value, now
        // without its closing quote, is refused below.
        const std::size_t end = document.find('>', tag);
        if (end == std::string_view::npos) {
            return false;
        }
        std::string_view inside = document.substr(tag + 1, end - tag - 1);
        if (inside.find('<') != std::string_view::npos) {
            return false;
        }
        if (inside.starts_with("/")) {
            // The name must match exactly, so even a space before the '>' of a closing tag is
            // refused.
            if (open.empty() || open.back() != inside.substr(1)) {
                return false;
            }
            open.pop_back();
        } else {
            const bool selfClosing = inside.ends_with("/");
            if (selfClosing) {
                // The slash goes before the name is cut, so that "br/" gives "br".
                inside.remove_suffix(1);
            }
            const std::size_t nameEnd = inside.find_first_of(" \n\t");
            const std::string name(inside.substr(0, nameEnd));
            if (name.empty()) {
                return false;
            }
            // Attributes: name="value" pairs, values with no '<' and sound entities.
            std::string_view attributes =
                nameEnd == std::string_view::npos ? "" : inside.substr(nameEnd);
            while (!attributes.empty()) {
                const std::size_t start = attributes.find_first_not_of(" \n\t");
                if (start == std::string_view::npos) {
                    break;
                }
                const std::size_t equals = attributes.find("=\"", start);
                if (equals == std::string_view::npos) {
                    return false;
                }
                // For ` a="xy"` equals is 2 and close is 6: the value is the 2 characters from 4,
                // and 7 are removed.
                const std::size_t close = attributes.find('"', equals + 2);
                if (close == std::string_view::npos ||
                    !entitiesOk(attributes.substr(equals + 2, close - equals - 2))) {
                    return false;
                }
                attributes.remove_prefix(close + 1);
            }
            if (!selfClosing) {
                open.push_back(name);
            }
        }
        at = end + 1;
    }
    return open.empty();
}

// Whether a word of the document (letters between non-letters) is nan or
// inf in any case: a number that is no number, written as text.
inline bool holdsNonFiniteWord(std::string_view document) {
    std::string word;
    // One step past the end reads as a space, so that a word ending the document is still
    // compared.
    for (std::size_t at = 0; at <= document.size(); ++at) {
        const char c = at < document.size() ? document[at] : ' ';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += static_cast<char>(c | 0x20);
            continue;
        }
        // Whole words only: "-inf" is caught, "info" is not.
        if (word == "nan" || word == "inf" || word == "infinity") {
            return true;
        }
        word.clear();
    }
    return false;
}

}  // namespace flaron::fuzz
