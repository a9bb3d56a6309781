#pragma once
// The write journal of the self-check of the control thread's memories (engine/self_check.h).
//
// In a build with VAREX_SELF_CHECK, while a journal is open on a thread, the accesses of that
// thread that can change what a stage of the control cycle writes are noted, each with what it
// held before: an element of a counted table (MarkedArray, GrowTable) or of a plain record table
// (NotedArray) as it is opened for writing, every element of such a table opened as a whole, a
// change of a table's or a symbol array's length or slots, an image byte of the hardware component
// before it is set to another value, and a control asked to repaint. The write counts and
// generations those accesses bump are noted too. When the code under the journal is done,
// FirstChange() names the first noted thing that now differs from what it held, and SetCountsBack()
// sets the counts back to what they were when the journal opened: code that changed nothing then
// leaves no trace, not even in the counts the memories follow.
//
// Without VAREX_SELF_CHECK the tables, images and controls never call it.
#include "platform/image_byte.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#ifndef VAREX_SELF_CHECK
#define VAREX_SELF_CHECK 0
#endif

namespace varex {

class TWriteJournal {
public:
    // Opens a journal on this thread (none may be open on it).
    TWriteJournal();
    // Closes it.
    ~TWriteJournal();
    TWriteJournal(const TWriteJournal&) = delete;
    TWriteJournal& operator=(const TWriteJournal&) = delete;

    // The journal open on this thread, or null.
    static TWriteJournal* Open() { return open_; }

    // The first noted thing that differs from what it held when it was noted (kind None: none).
    struct Change {
        enum class Kind { None, Element, Structure, Image, Repaint };
        Kind kind = Kind::None;
        const void* object = nullptr;          // the table, symbol array, image byte or control
        long long index = 0;                   // Element: the element's index
        std::size_t offset = 0;                // Element: its first byte that differs
        const unsigned char* before = nullptr; // Element: the element's bytes as noted
        const unsigned char* now = nullptr;    // Element: the element's bytes now
        int was = 0;                           // Image: the byte's value as noted
        int tag = 0;                           // the tag when it was noted
    };
    Change FirstChange() const;
    // Every noted count and generation back to its value when it was first noted.
    void SetCountsBack();
    // Every noted element and image byte back to what it held when it was noted, and the counts
    // back (SetCountsBack): what ran under the journal is undone, as far as the journal saw it.
    // Nothing is put back after a change of a table's or an array's length or slots (the
    // elements may have moved).
    void PutBack();
    // What is noted from now on carries this tag (a check of many elements under one journal
    // tells by it which one's handling made a change).
    void Tag(int tag) { tag_ = tag; }

    // ---- the notes of the tables, images and controls
    // Element `index` of `table` (its bytes at `bytes`, `size` long) before a write; count: its
    // write count, about to be bumped (null: none).
    void Element(const void* table, long long index, const void* bytes, std::size_t size,
                 std::uint32_t* count);
    // A table's whole-table write count, about to be bumped.
    void Count(std::uint32_t* count);
    // A write generation, about to be bumped.
    void Generation(std::atomic<std::uint64_t>* generation);
    // A table's or symbol array's length or slots, about to change (always a change).
    void Structure(const void* object);
    // An image byte, about to be set to another value.
    void Image(const ImageByte* image);
    // A control asked to repaint (always a change: its picture is to change).
    void Repaint(const void* control);

private:
    struct Entry {
        Change::Kind kind;
        const void* object;
        long long index;
        const unsigned char* address = nullptr; // Element: where the element lies
        std::size_t bytes = 0;                  // Element: where its bytes lie in bytes
        std::size_t size = 0;                   // Element: how many
        int was = 0;                            // Image
        int tag = 0;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const void*, long long>& key) const {
            return std::hash<const void*>()(key.first) ^ (std::hash<long long>()(key.second) << 1);
        }
    };
    // What a journal notes, kept per thread from one journal to the next (a check runs many
    // small journals one after the other: their storage is not made anew each time).
    struct Storage {
        std::vector<Entry> entries;
        std::vector<std::pair<const void*, long long>> keys; // noted, while there are few
        std::unordered_set<std::pair<const void*, long long>, KeyHash> keySet; // beyond
        std::vector<unsigned char> bytes;
        std::vector<std::pair<std::uint32_t*, std::uint32_t>> counts;
        std::vector<std::pair<std::atomic<std::uint64_t>*, std::uint64_t>> generations;
    };
    // Whether the key was not noted before; notes it.
    bool First(const void* object, long long index);

    Storage& s_;
    int tag_ = 0;
    static thread_local TWriteJournal* open_;
};

} // namespace varex
