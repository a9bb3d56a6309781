#pragma once
// The kinds of a route's elements. A route element (`TvarexFstElement`) keeps its kind on disk
// as one letter in `Typ`, written as the editor's grid took it; whoever reads an element turns
// that text into an FstElementKind here and asks the kind, so that what a letter means (which
// kinds name a block) is written once.
//
// Any other text, an empty one included, is Unknown, and a lower-case letter is not the kind of
// its capital. No reader takes the number of an element of an unknown kind for anything: the
// stages of the cycle and the route words pass over it (a release still clears its passage
// state with the others; the step-by-step release stops before it), the cross-reference report
// and deletion leave it as it is, and the consistency check reports it.
#include "data/strassen_tab.h"

#include <string_view>

namespace varex {

// A route element's kind; its value is its letter in the record.
enum class FstElementKind : char {
    Unknown = '\0', // a text that is none of the letters below
    Block = 'B',    // a block (`Num` is a block number)
    HBlock = 'H',   // an auxiliary block (a block number)
    PBlock = 'P',   // a storage-yard block (a block number)
    Gleis = 'G',    // a plain track (`Num` is its index in GleisTab)
    BahnUG = 'U',   // a level crossing (`Num` is its index in BahnUGTab)
};

// The kind of a letter, Unknown for a letter that is none of the kinds.
constexpr FstElementKind FstElementKindOf(char letter) {
    switch (letter) {
    case 'B':
        return FstElementKind::Block;
    case 'H':
        return FstElementKind::HBlock;
    case 'P':
        return FstElementKind::PBlock;
    case 'G':
        return FstElementKind::Gleis;
    case 'U':
        return FstElementKind::BahnUG;
    default:
        return FstElementKind::Unknown;
    }
}

// The kind of route element e by the characters of its `Typ` that count (an empty text is
// Unknown; a damaged length byte reads as one character).
inline FstElementKind KindOf(const TvarexFstElement& e) {
    const std::string_view typ = e.Typ.view();
    return typ.empty() ? FstElementKind::Unknown : FstElementKindOf(typ.front());
}

// Whether an element of kind k stands for a block ("B", "H" or "P"): its number is a block
// number in BlockTab.
constexpr bool IsBlockKind(FstElementKind k) {
    return k == FstElementKind::Block || k == FstElementKind::HBlock || k == FstElementKind::PBlock;
}

// Whether route element e stands for a block.
inline bool IsBlockElement(const TvarexFstElement& e) {
    return IsBlockKind(KindOf(e));
}

} // namespace varex
