// The push-button command table: publishing it whole and the lookup over its sorted copy.
#include "data/tastenbefehle.h"

#include "data/varexallg.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace varex {

namespace {

// The sorted copy: the keys of rows 1 .. count - 1 with their row numbers, ordered by key
// bytes and, among equal keys, by row. It remembers the table it was built for.
struct TTasterIndex {
    std::vector<std::pair<std::string, int>> keys;
    const TvarexTastenBefehl* data = nullptr;
    int length = -1;
    int count = -1;
};

TTasterIndex& Index() {
    static TTasterIndex index;
    return index;
}

bool Current(const TTasterIndex& index) {
    return index.data == TastenBefehlTab.data() && index.length == TastenBefehlTab.Length() &&
           index.count == AnzTastenBefehle;
}

int Find(const TTasterIndex& index, std::string_view key) {
    // std::string compares by unsigned character codes, as the key stage compares.
    const auto it = std::lower_bound(index.keys.begin(), index.keys.end(), key,
                                     [](const std::pair<std::string, int>& entry,
                                        std::string_view k) { return entry.first < k; });
    if (it == index.keys.end() || it->first != key) {
        return -1;
    }
    return it->second;
}

} // namespace

void IndexTastenBefehle() {
    LayoutGuard guard(LayoutLock());
    TTasterIndex& index = Index();
    const int rows = std::min<int>(AnzTastenBefehle, TastenBefehlTab.Length());
    index.keys.clear();
    for (int i = 1; i < rows; ++i) {
        index.keys.emplace_back(TastenBefehlTab[i].Taste.str(), i);
    }
    std::stable_sort(index.keys.begin(), index.keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index.data = TastenBefehlTab.data();
    index.length = TastenBefehlTab.Length();
    index.count = AnzTastenBefehle;
}

void PublishTastenBefehle(const std::vector<TTasterZeile>& rows) {
    if (rows.size() > static_cast<std::size_t>(GrowTable<TvarexTastenBefehl>::maxLength)) {
        throw RangeError();
    }
    LayoutGuard guard(LayoutLock());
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
    if (row >= 0 && TastenBefehlTab[row].Taste.view() != key) {
        IndexTastenBefehle();
        row = Find(Index(), key);
    }
    return row;
}

} // namespace varex
