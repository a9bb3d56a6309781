/*
 * Holds the one table of automatic routes and answers lookups on it. The rows are read and
 * replaced under the layout lock, while the generation counter is atomic and can be polled without
 * it.
 */
#include "data/autoroute_tab.h"

#include "platform/convert.h"
#include "platform/layout_lock.h"

#include <atomic>
#include <utility>

namespace varex {

namespace {

std::vector<TAutoRouteZeile> zeilen;
std::atomic<std::uint64_t> generation{0};

// A cell that is empty or no number matches nothing, so an unfinished grid row is passed over.
bool IsNumber(const std::string& cell, int number) {
    int value = 0;
    return TryStrToInt(cell, value) && value == number;
}

} // namespace

int FindAutoRoute(const std::vector<TAutoRouteZeile>& rows, int zug, int block, bool forward) {
    for (const TAutoRouteZeile& row : rows) {
        if (!(IsNumber(row.Zug, zug) || IsNumber(row.Zug, kJederZug)) ||
            !IsNumber(row.Block, block)) {
            continue;
        }
        const int run = StrToIntDef(forward ? row.RouteV : row.RouteR, 0);
        if (run > 0) {
            // A run of 5 in the first applying row gives 0 even if a later row holds 90001; an
            // empty cell lets the walk go on.
            return run >= kErsteAutoRoute ? run : 0;
        }
    }
    return 0;
}

int FindAutoRoute(int zug, int block, bool forward) {
    LayoutGuard guard(LayoutLock());
    return FindAutoRoute(zeilen, zug, block, forward);
}

std::vector<TAutoRouteZeile> AutoRouteZeilen() {
    LayoutGuard guard(LayoutLock());
    return zeilen;
}

std::uint64_t AutoRouteGeneration() {
    return generation.load();
}

void SetAutoRouteZeilen(std::vector<TAutoRouteZeile> rows) {
    {
        LayoutGuard guard(LayoutLock());
        // Swapping keeps the time under the lock short, whatever the number of rows.
        zeilen.swap(rows);
        ++generation;
    }
    // rows now holds the previous ones, freed outside the lock
}

} // namespace varex
