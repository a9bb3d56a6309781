// The push-button command table: publishing it whole and the lookup over its sorted copy.
#include "data/tastenbefehle.h"

#include "data/tastenbefehl_tab.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace varex {

namespace {

// A key as two integers that order as its bytes do, compared as unsigned characters: the first
// eight bytes big-endian in high; the ninth and tenth byte and the length in low. Bytes behind
// the key count as 0, and the length decides between a key and the same key with zero bytes
// added, so a key that begins another orders before it, as in a byte-wise comparison.
struct TKeyCode {
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    friend auto operator<=>(const TKeyCode&, const TKeyCode&) = default;
};

using TTaste = decltype(TvarexTastenBefehl::Taste);
constexpr std::size_t kKeyBytes = TTaste::capacity;
static_assert(kKeyBytes == 10);

TKeyCode CodeOf(const TTaste& key) {
    const std::size_t n = key.size();
    TKeyCode code;
    for (std::size_t i = 0; i < 8; ++i) {
        code.high = code.high << 8 | static_cast<unsigned char>(key.chars[i]);
    }
    if (n < 8) {
        code.high &= ~(~std::uint64_t{0} >> (8 * n)); // the bytes behind the key as 0
    }
    const std::uint32_t ninth = n > 8 ? static_cast<unsigned char>(key.chars[8]) : 0;
    const std::uint32_t tenth = n > 9 ? static_cast<unsigned char>(key.chars[9]) : 0;
    code.low = ninth << 16 | tenth << 8 | static_cast<std::uint32_t>(n);
    return code;
}

struct TKeyEntry {
    TKeyCode code;
    int row;
    friend auto operator<=>(const TKeyEntry&, const TKeyEntry&) = default;
};

// The sorted copy: the keys of rows 1 .. count - 1 with their row numbers, ordered by key and,
// among equal keys, by row. It remembers the table it was built for.
struct TTasterIndex {
    std::vector<TKeyEntry> keys;
    const TvarexTastenBefehl* data = nullptr;
    int length = -1;
    int count = -1;
    bool built = false; // false: to be built afresh
};

TTasterIndex& Index() {
    static TTasterIndex index;
    return index;
}

bool Current(const TTasterIndex& index) {
    return index.built && index.data == std::as_const(TastenBefehlTab).data() &&
           index.length == TastenBefehlTab.Length() && index.count == AnzTastenBefehle;
}

int Find(const TTasterIndex& index, std::string_view key) {
    if (key.size() > kKeyBytes) {
        return -1; // longer than any key the table holds
    }
    TTaste probe{};
    probe = key;
    const TKeyCode code = CodeOf(probe);
    const auto it =
        std::lower_bound(index.keys.begin(), index.keys.end(), code,
                         [](const TKeyEntry& entry, const TKeyCode& c) { return entry.code < c; });
    if (it == index.keys.end() || it->code != code) {
        return -1;
    }
    return it->row;
}

// Whether the table and its count already are what publishing rows would make of them, byte for
// byte: then it is left as it is and counts no write (after a load the editor publishes the rows
// the table holds).
bool Holds(const std::vector<TTasterZeile>& rows) {
    const GrowTable<TvarexTastenBefehl>& table = TastenBefehlTab;
    if (table.Length() != static_cast<int>(rows.size()) || AnzTastenBefehle != table.Length()) {
        return false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TvarexTastenBefehl& held = table[static_cast<long long>(i)];
        TvarexTastenBefehl row = held;
        row.Taste = rows[i].Taste;
        row.Befehl = rows[i].Befehl;
        if (std::memcmp(&row, &held, sizeof row) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

TTasterZeile TasterTitel() {
    return {"Schl\xFCssel", "Wert"};
}

std::vector<TTasterZeile> TastenBefehlZeilen() {
    LayoutGuard guard(LayoutLock());
    const GrowTable<TvarexTastenBefehl>& table = TastenBefehlTab;
    std::vector<TTasterZeile> rows;
    rows.reserve(static_cast<std::size_t>(std::max(table.Length(), 1)));
    rows.push_back(TasterTitel());
    for (int i = 1; i < table.Length(); ++i) {
        rows.push_back({table[i].Taste.str(), table[i].Befehl.str()});
    }
    return rows;
}

void IndexTastenBefehle() {
    LayoutGuard guard(LayoutLock());
    TTasterIndex& index = Index();
    const int rows = std::min<int>(AnzTastenBefehle, TastenBefehlTab.Length());
    index.keys.clear();
    index.keys.reserve(static_cast<std::size_t>(std::max(rows - 1, 0)));
    // One pass: a table in ascending key order without repeats, as the editor keeps it, is its
    // own sorted copy; any other is sorted.
    bool ascending = true;
    for (int i = 1; i < rows; ++i) {
        const TKeyCode code = CodeOf(std::as_const(TastenBefehlTab)[i].Taste);
        if (!index.keys.empty() && !(index.keys.back().code < code)) {
            ascending = false;
        }
        index.keys.push_back({code, i});
    }
    if (!ascending) {
        std::sort(index.keys.begin(), index.keys.end());
    }
    index.data = std::as_const(TastenBefehlTab).data();
    index.length = TastenBefehlTab.Length();
    index.count = AnzTastenBefehle;
    index.built = true;
}

void TastenBefehleChanged() {
    LayoutGuard guard(LayoutLock());
    Index().built = false;
}

void PublishTastenBefehle(const std::vector<TTasterZeile>& rows) {
    if (rows.size() > static_cast<std::size_t>(GrowTable<TvarexTastenBefehl>::maxLength)) {
        throw RangeError();
    }
    LayoutGuard guard(LayoutLock());
    if (Holds(rows)) {
        IndexTastenBefehle();
        return;
    }
    GrowTable<TvarexTastenBefehl> next = TastenBefehlTab;
    next.SetLength(static_cast<long long>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TvarexTastenBefehl& row = next[static_cast<long long>(i)];
        row.Taste = rows[i].Taste;
        row.Befehl = rows[i].Befehl;
    }
    TastenBefehlTab = std::move(next);
    AnzTastenBefehle = static_cast<std::int16_t>(rows.size());
    IndexTastenBefehle();
}

int TastenBefehlZeile(std::string_view key) {
    LayoutGuard guard(LayoutLock());
    if (!Current(Index())) {
        IndexTastenBefehle();
    }
    int row = Find(Index(), key);
    if (row >= 0 && std::as_const(TastenBefehlTab)[row].Taste.view() != key) {
        IndexTastenBefehle();
        row = Find(Index(), key);
    }
    return row;
}

} // namespace varex
