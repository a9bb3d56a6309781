#pragma once
// Helpers of the round trips of a record through an element page, driven by the page's own
// field table: a random record made fit to be shown (texts within their capacity, flags 0 or
// 1, speeds shown divided by 10 on a multiple of 10), and every stored field changed behind
// the page, so that a store must put each back into its own member.
#include "editor/page_fields.h"
#include "platform/pstring.h"

#include <cstring>
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace varex::test {

// Every byte of the record random, then every field of the table made one the page shows as
// it is: a text of at most its capacity (the bytes behind it stay random), a flag 0 or 1, a
// number as its field reads and writes it.
template <class Rec>
void RandomRecord(Rec& r, std::span<const vedit::FieldSpec> fields, std::mt19937& random) {
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    for (std::size_t i = 0; i < sizeof r; ++i) {
        bytes[i] = static_cast<unsigned char>(random());
    }
    for (const vedit::FieldSpec& f : fields) {
        const vedit::FieldAccess& a = f.field;
        switch (a.kind) {
        case vedit::FieldKind::Text:
            a.setText(&r, std::string(a.text(&r)));
            break;
        case vedit::FieldKind::Flag:
            a.setNumber(&r, a.number(&r) & 1);
            break;
        case vedit::FieldKind::Number:
            a.setNumber(&r, a.number(&r));
            break;
        }
    }
}

// Every input and placement field of the table changed in the record (texts: every character
// in place; flags: flipped; numbers: one up, or down at the top of their range), except the
// controls named in skip.
template <class Rec>
void ChangeStoredFields(Rec& r, std::span<const vedit::FieldSpec> fields,
                        std::initializer_list<std::string_view> skip = {}) {
    for (const vedit::FieldSpec& f : fields) {
        if (f.role != vedit::FieldRole::Input && f.role != vedit::FieldRole::Placement) {
            continue;
        }
        bool skipped = false;
        for (std::string_view s : skip) {
            skipped = skipped || s == f.control;
        }
        if (skipped) {
            continue;
        }
        const vedit::FieldAccess& a = f.field;
        switch (a.kind) {
        case vedit::FieldKind::Text: {
            std::string text(a.text(&r));
            for (char& c : text) {
                c = static_cast<char>(c ^ 1);
            }
            a.setText(&r, text);
            break;
        }
        case vedit::FieldKind::Flag:
            a.setNumber(&r, a.number(&r) ^ 1);
            break;
        case vedit::FieldKind::Number: {
            const long long v = a.number(&r);
            a.setNumber(&r, a.fits(v + 1) ? v + 1 : v - 1);
            break;
        }
        }
    }
}

// Other characters in place of a text's own (those its length counts, at most its room); the
// bytes behind them stay.
template <std::size_t N> void FlipChars(PString<N>& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        text.chars[i] = static_cast<char>(text.chars[i] ^ 1);
    }
}

} // namespace varex::test
