#pragma once
// Range-checked tables and narrowing. Every access by index is checked before anything is
// read or written; a violation throws RangeError.
#include "platform/errors.h"
#include "platform/write_journal.h"
#include "platform/write_tap.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace varex {

// A value narrowed into a smaller integer type, or RangeError when it does not fit.
template <typename To, typename From> To Narrow(From value) {
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    if (!std::in_range<To>(value)) {
        throw RangeError();
    }
    return static_cast<To>(value);
}

// The place of index i in storage that begins with index `first`, or RangeError when i is not
// inRange of its table.
inline std::size_t CheckedSlot(bool inRange, long long i, long long first = 0) {
    if (!inRange) {
        throw RangeError();
    }
    return static_cast<std::size_t>(i - first);
}

inline std::int16_t ToInt16(long long value) {
    return Narrow<std::int16_t>(value);
}
inline std::uint8_t ToByte(long long value) {
    return Narrow<std::uint8_t>(value);
}

// How many records of type T the byte images `bytes` hold, in order: RangeError when they hold a
// part of one, or fewer than `least` or more than `most` records.
template <typename T>
std::size_t RecordCount(std::string_view bytes, std::size_t least, std::size_t most) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::size_t n = bytes.size() / sizeof(T);
    if (n * sizeof(T) != bytes.size() || n < least || n > most) {
        throw RangeError();
    }
    return n;
}

// Copies the records of bytes to `to` and hands each to each(record, k) while it is in the
// cache: the records are copied a block of a few kilobytes at a time (one copy each, as fast as
// a copy of the whole), then the block's records are handed on.
template <typename T, typename F> void CopyRecordsEach(T* to, std::string_view bytes, F&& each) {
    static_assert(std::is_trivially_copyable_v<T>);
    constexpr std::size_t kBlock = std::max<std::size_t>(1, 8192 / sizeof(T));
    const std::size_t n = bytes.size() / sizeof(T);
    for (std::size_t k = 0; k < n; k += kBlock) {
        const std::size_t m = std::min(kBlock, n - k);
        std::memcpy(static_cast<void*>(to + k), bytes.data() + k * sizeof(T), m * sizeof(T));
        for (std::size_t i = k; i < k + m; ++i) {
            each(to[i], i);
        }
    }
}

// A fixed table indexed from Lo to Hi inclusive.
template <typename T, int Lo, int Hi> class CheckedArray {
    static_assert(Hi >= Lo);

public:
    using value_type = T;
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    static constexpr std::size_t length = static_cast<std::size_t>(Hi - Lo + 1);

    T& operator[](long long i) { return items_[Slot(i)]; }
    const T& operator[](long long i) const { return items_[Slot(i)]; }
    static bool InRange(long long i) { return i >= Lo && i <= Hi; }

    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The whole table from the byte images of its records, in order: exactly `length` records,
    // else RangeError before anything changes.
    void Replace(std::string_view bytes) {
        CheckRecords(bytes);
        std::memcpy(static_cast<void*>(items_.data()), bytes.data(), bytes.size());
    }
    // The same, each record handed to each(record, number) right after it is copied (while it
    // is in the cache).
    template <typename F> void Replace(std::string_view bytes, F&& each) {
        CheckRecords(bytes);
        CopyRecordsEach(items_.data(), bytes, [&each](T& record, std::size_t k) {
            each(record, static_cast<int>(k) + Lo);
        });
    }
    // RangeError unless bytes hold exactly `length` records.
    static void CheckRecords(std::string_view bytes) { RecordCount<T>(bytes, length, length); }
    // Every element set to value.
    void Fill(const T& value) { items_.fill(value); }

private:
    static std::size_t Slot(long long i) { return CheckedSlot(InRange(i), i, Lo); }
    std::array<T, length> items_{};
};

// A CheckedArray whose writes the write journal sees (self-check builds): an access that can
// change an element (a mutable element, data pointer or iterator, an assignment, Replace, Fill)
// notes what it may change. With Counted, it also counts, per element, the accesses that can
// change that element, and for the whole table those that can change any element: a reader that
// remembers the counts knows which elements may have changed since. Reading through a const
// table neither notes nor counts. Accesses are counted without a lock of their own (the table's
// writers share one).
template <typename T, int Lo, int Hi, bool Counted> class JournaledArray {
public:
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    static constexpr std::size_t length = CheckedArray<T, Lo, Hi>::length;

    JournaledArray() = default;
    // (A copy starts its counts afresh.)
    JournaledArray(const JournaledArray& other) : items_(other.items_) {}
    JournaledArray& operator=(const JournaledArray& other) {
        WholeWrite();
        items_ = other.items_;
        return *this;
    }

    T& operator[](long long i) {
        T& item = items_[i]; // checked first: a refused index notes and counts nothing
        std::uint32_t* count = nullptr;
        if constexpr (Counted) {
            count = &counts_.writes[static_cast<std::size_t>(i - Lo)];
        }
#if VAREX_SELF_CHECK
        if (TWriteJournal* journal = TWriteJournal::Open()) {
            journal->Element(this, i, &item, sizeof(T), count);
        }
#endif
        if (TWriteTap* tap = WriteTap()) {
            tap->Element(this, i, &item, sizeof(T));
        }
        if constexpr (Counted) {
            ++*count;
        }
        return item;
    }
    const T& operator[](long long i) const {
        return std::as_const(items_)[i];
    }
    static bool InRange(long long i) {
        return CheckedArray<T, Lo, Hi>::InRange(i);
    }

    T* data() {
        WholeWrite();
        return items_.data();
    }
    const T* data() const {
        return std::as_const(items_).data();
    }
    auto begin() {
        WholeWrite();
        return items_.begin();
    }
    // (A table without counts notes nothing here: its begin() has noted the table.)
    auto end() {
        if constexpr (Counted) {
            WholeWrite();
        }
        return items_.end();
    }
    auto begin() const {
        return std::as_const(items_).begin();
    }
    auto end() const {
        return std::as_const(items_).end();
    }

    // The table replaced as a whole, each one write of the table as a whole (the loaders and
    // resets replace a table only so): from the byte images of its records, in order (exactly
    // `length` records, else RangeError before anything changes), or every element set to
    // value.
    void Replace(std::string_view bytes) {
        CheckedArray<T, Lo, Hi>::CheckRecords(bytes);
        WholeWrite();
        items_.Replace(bytes);
    }
    // The same, each record handed to each(record, number) right after it is copied (a load
    // applies its rules so, while the record is in the cache).
    template <typename F> void Replace(std::string_view bytes, F&& each) {
        CheckedArray<T, Lo, Hi>::CheckRecords(bytes);
        WholeWrite();
        items_.Replace(bytes, std::forward<F>(each));
    }
    void Fill(const T& value) {
        WholeWrite();
        items_.Fill(value);
    }

    // The counts of a counted table: element i's (Lo .. Hi; RangeError outside), and the whole
    // table's.
    std::uint32_t Writes(long long i) const requires Counted {
        (void)std::as_const(items_)[i];
        return counts_.writes[static_cast<std::size_t>(i - Lo)];
    }
    std::uint32_t AllWrites() const requires Counted {
        return counts_.all;
    }

private:
    struct Counts {
        std::array<std::uint32_t, length> writes{};
        std::uint32_t all = 0;
    };
    struct NoCounts {};

    // An access that can change every element: every element (and the whole-table count) noted
    // for the write journal (self-check builds), and the whole-table count counted. (Counted
    // before the access: a Replace that throws has been refused before it gets here.)
    void WholeWrite() {
        if (TWriteTap* tap = WriteTap()) {
            tap->Whole(this);
        }
#if VAREX_SELF_CHECK
        if (TWriteJournal* journal = TWriteJournal::Open()) {
            if constexpr (Counted) {
                journal->Count(&counts_.all);
            }
            for (long long i = Lo; i <= Hi; ++i) {
                journal->Element(this, i, &std::as_const(items_)[i], sizeof(T), nullptr);
            }
        }
#endif
        if constexpr (Counted) {
            ++counts_.all;
        }
    }

    CheckedArray<T, Lo, Hi> items_;
    [[no_unique_address]] std::conditional_t<Counted, Counts, NoCounts> counts_;
};

// A table of records that keeps no counts (no memory follows it by count, only by value) but
// whose writes the write journal sees, as those of the counted tables: the self-check knows when
// a stage's full pass changes one of its records.
template <typename T, int Lo, int Hi> using NotedArray = JournaledArray<T, Lo, Hi, false>;
// A table of records that counts the accesses that can change it (a memory follows it by count).
template <typename T, int Lo, int Hi> using MarkedArray = JournaledArray<T, Lo, Hi, true>;

// A write count as a reader keeps it beside what it read, with 0 left free for "nothing read":
// the count + 1; the largest count, for which that would be 0, is kept as count 0 is (as a
// count that has come round).
constexpr std::uint32_t KeptWrites(std::uint32_t writes) {
    return writes + 1 != 0 ? writes + 1 : 1;
}

// What a reader of a MarkedArray knows of each element's write count: the count when it last
// read the element (KeptWrites; 0: not read), valid while the table's whole-table count stays as
// it was then. Element numbers are the table's; Writes() checks them before anything is kept.
template <typename Table> class KeptElementWrites {
public:
    // When the table was written as a whole since (or nothing is kept yet), every element is
    // taken as not read; else what is kept stays.
    void ForgetIfWrittenWhole(const Table& table) {
        if (counts_.size() == Table::length && all_ == table.AllWrites()) {
            return;
        }
        Forget(table);
    }
    // Every element is taken as not read.
    void Forget(const Table& table) {
        counts_.assign(Table::length, 0);
        all_ = table.AllWrites();
    }
    // Element i has not been opened for writing since it was noted.
    bool Unchanged(const Table& table, long long i) const {
        const std::uint32_t writes = KeptWrites(table.Writes(i));
        return counts_[Slot(i)] == writes;
    }
    // Element i is read now.
    void Note(const Table& table, long long i) { counts_[Slot(i)] = KeptWrites(table.Writes(i)); }
    // Notes element i; true when it may have changed since it was last noted (read it again).
    bool Take(const Table& table, long long i) {
        const std::uint32_t writes = KeptWrites(table.Writes(i));
        std::uint32_t& kept = counts_[Slot(i)];
        if (kept == writes) {
            return false;
        }
        kept = writes;
        return true;
    }

private:
    static std::size_t Slot(long long i) { return static_cast<std::size_t>(i - Table::low); }
    std::vector<std::uint32_t> counts_;
    std::uint32_t all_ = 0;
};

// Sets field `field` of element i of a MarkedArray to `value`, opening the element for
// writing only when the value differs: a write that changes nothing then counts nothing for the
// readers that follow the table's write counts.
template <typename T, int Lo, int Hi, typename F>
void SetIfDifferent(MarkedArray<T, Lo, Hi>& table, long long i, F T::*field,
                    std::type_identity_t<F> value) {
    if (std::as_const(table)[i].*field != value) {
        table[i].*field = value;
    }
}

// How often a table has been opened for writing: counted up by every access that can change
// it, so that a reader that remembers the count knows whether the table may have changed since.
// Any thread may count (the count is one atomic word, without a lock of its own).
class WriteGeneration {
public:
    WriteGeneration() = default;
    WriteGeneration(const WriteGeneration& other) : count_(other.Value()) {}
    // The contents are replaced: a change.
    WriteGeneration& operator=(const WriteGeneration&) {
        Bump();
        return *this;
    }
    void Bump() {
#if VAREX_SELF_CHECK
        if (TWriteJournal* journal = TWriteJournal::Open()) {
            journal->Generation(&count_);
        }
#endif
        count_.store(count_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    std::uint64_t Value() const {
        return count_.load(std::memory_order_relaxed);
    }

private:
    std::atomic<std::uint64_t> count_{0};
};

// A growable table indexed from 0; its length never exceeds what a signed 16-bit count holds.
// Generation() counts the accesses that can change it (a mutable element, data pointer or
// iterator, a change of length); reading through a const table does not count.
template <typename T> class GrowTable {
public:
    static constexpr int maxLength = std::numeric_limits<std::int16_t>::max();

    T& operator[](long long i) {
        generation_.Bump();
        T& item = items_[Slot(i)];
        NoteElement(i);
        return item;
    }
    const T& operator[](long long i) const { return items_[Slot(i)]; }
    bool InRange(long long i) const { return i >= 0 && i < static_cast<long long>(items_.size()); }

    int Length() const { return static_cast<int>(items_.size()); }
    // New elements are zero-filled; a length outside 0..32767 is refused.
    void SetLength(long long n) {
        if (n < 0 || n > maxLength) {
            throw RangeError();
        }
        generation_.Bump();
        NoteStructure();
        items_.resize(static_cast<std::size_t>(n), T{});
    }
    void Clear() {
        generation_.Bump();
        NoteStructure();
        items_.clear();
    }
    T& Append(const T& item = T{}) {
        if (Length() >= maxLength) {
            throw RangeError();
        }
        generation_.Bump();
        NoteStructure();
        items_.push_back(item);
        return items_.back();
    }
    // The whole table replaced by the byte images of its records, in order (as many records as
    // the bytes hold; RangeError before anything changes when they hold a part of one or more
    // than 32767).
    void Replace(std::string_view bytes) {
        const std::size_t n = RecordCount<T>(bytes, 0, static_cast<std::size_t>(maxLength));
        generation_.Bump();
        NoteStructure();
        items_.resize(n);
        if (n > 0) {
            std::memcpy(static_cast<void*>(items_.data()), bytes.data(), bytes.size());
        }
    }
    // The same, each record handed to each(record, index) right after it is copied (a load
    // applies its rules so, while the record is in the cache).
    template <typename F> void Replace(std::string_view bytes, F&& each) {
        const std::size_t n = RecordCount<T>(bytes, 0, static_cast<std::size_t>(maxLength));
        generation_.Bump();
        NoteStructure();
        items_.resize(n);
        CopyRecordsEach(items_.data(), bytes,
                        [&each](T& record, std::size_t k) { each(record, static_cast<int>(k)); });
    }
    // Every element set to value.
    void Fill(const T& value) {
        generation_.Bump();
        NoteWhole();
        std::fill(items_.begin(), items_.end(), value);
    }
    // Removes element i and moves the later ones down.
    void Remove(long long i) {
        generation_.Bump();
        NoteStructure();
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Slot(i)));
    }

    T* data() {
        generation_.Bump();
        NoteWhole();
        return items_.data();
    }
    const T* data() const { return items_.data(); }
    auto begin() {
        generation_.Bump();
        NoteWhole();
        return items_.begin();
    }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    std::uint64_t Generation() const { return generation_.Value(); }

private:
    std::size_t Slot(long long i) const { return CheckedSlot(InRange(i), i); }
    // For the write journal (self-check builds): element i, every element, a change of length.
    // Elements that cannot be compared byte by byte count as a change of structure.
    void NoteElement([[maybe_unused]] long long i) {
        if (TWriteTap* tap = WriteTap()) {
            if constexpr (std::is_trivially_copyable_v<T>) {
                tap->Element(this, i, &items_[static_cast<std::size_t>(i)], sizeof(T));
            } else {
                tap->Whole(this);
            }
        }
#if VAREX_SELF_CHECK
        if (TWriteJournal* journal = TWriteJournal::Open()) {
            if constexpr (std::is_trivially_copyable_v<T>) {
                journal->Element(this, i, &items_[static_cast<std::size_t>(i)], sizeof(T), nullptr);
            } else {
                journal->Structure(this);
            }
        }
#endif
    }
    void NoteWhole() {
        if (TWriteTap* tap = WriteTap()) {
            tap->Whole(this);
        }
#if VAREX_SELF_CHECK
        if (TWriteJournal* journal = TWriteJournal::Open()) {
            for (long long i = 0; i < Length(); ++i) {
                if constexpr (std::is_trivially_copyable_v<T>) {
                    journal->Element(this, i, &items_[static_cast<std::size_t>(i)], sizeof(T),
                                     nullptr);
                } else {
                    journal->Structure(this);
                }
            }
        }
#endif
    }
    void NoteStructure() {
        if (TWriteTap* tap = WriteTap()) {
            tap->Whole(this);
        }
#if VAREX_SELF_CHECK
        if (TWriteJournal* journal = TWriteJournal::Open()) {
            journal->Structure(this);
        }
#endif
    }
    std::vector<T> items_;
    WriteGeneration generation_;
};

} // namespace varex
