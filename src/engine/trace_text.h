#pragma once
// The texts the control thread names its current step with (shown in the error report and the
// status line). Steps are named many times a cycle, nearly always by a string literal: a literal
// is kept as it stands, so that naming a step costs two stores and no copy. Other texts are
// copied (Set).
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace varex {

class TTraceText {
public:
    // A string literal (checked when compiling: an array the text may outlive is refused).
    struct Literal {
        template <std::size_t N>
        consteval Literal(const char (&text)[N]) : view(text, N - 1) {} // NOLINT: implicit
        std::string_view view;
    };

    TTraceText() = default;
    // The text may point into the object's own copy: it is not copied or moved as a whole.
    TTraceText(const TTraceText&) = delete;
    TTraceText& operator=(const TTraceText&) = delete;

    TTraceText& operator=(Literal text) {
        view_ = text.view;
        return *this;
    }
    void Set(std::string text) {
        owned_ = std::move(text);
        view_ = owned_;
    }
    void clear() { view_ = {}; }

    // The text as it is now, to be put back with Restore (a literal is kept without a copy).
    struct Kept {
        std::string_view literal;
        std::string owned;
        bool isOwned = false;
    };
    Kept Keep() const {
        const bool isOwned = !view_.empty() && view_.data() == owned_.data();
        return {isOwned ? std::string_view() : view_, isOwned ? owned_ : std::string(), isOwned};
    }
    void Restore(const Kept& kept) {
        if (kept.isOwned) {
            Set(kept.owned);
        } else {
            view_ = kept.literal;
        }
    }
    bool empty() const { return view_.empty(); }
    std::string_view view() const { return view_; }
    std::string str() const { return std::string(view_); }
    operator std::string() const { return str(); } // NOLINT: implicit, as the text it stands for

    friend bool operator==(const TTraceText& a, std::string_view b) { return a.view_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const TTraceText& t);

private:
    std::string owned_;
    std::string_view view_;
};

} // namespace varex
