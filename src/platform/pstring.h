#pragma once
// PString<N>: the short string of the records and files, a length byte followed by room for N
// characters (Windows-1252 bytes). Assigning writes the length and the characters and leaves
// the bytes behind them as they were, so such tail bytes survive a load and a save unchanged.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace varex {

template <std::size_t N> struct PString {
    static_assert(N >= 1 && N <= 255);
    std::uint8_t len;
    char chars[N];

    static constexpr std::size_t capacity = N;

    // The characters that count; a damaged length byte above N reads as N.
    std::string_view view() const { return {chars, std::min<std::size_t>(len, N)}; }
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }

    // Takes at most N characters of the text.
    void assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), N);
        if (n > 0) {
            std::memcpy(chars, text.data(), n);
        }
        len = static_cast<std::uint8_t>(n);
    }
    PString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    PString& operator=(const char* text) {
        assign(text);
        return *this;
    }
    PString& operator=(const std::string& text) {
        assign(text);
        return *this;
    }

    bool operator==(std::string_view text) const { return view() == text; }
    // Two short strings are equal when the characters that count are.
    template <std::size_t M> bool operator==(const PString<M>& other) const {
        return view() == other.view();
    }
};

static_assert(sizeof(PString<3>) == 4 && alignof(PString<3>) == 1);

} // namespace varex
