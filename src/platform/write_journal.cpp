/*
 * Keeps the earlier state of things about to be written, so that a run of code can be checked for
 * changes or undone. The noting methods append to storage that belongs to the thread, and First()
 * lets through just the first note of a key, which makes the stored value the oldest one.
 * FirstChange() compares these notes with the memory as it is now, while PutBack() copies them
 * back. The noted addresses must therefore still be valid when either is called.
 */
#include "platform/write_journal.h"

#include "platform/errors.h"

#include <cstring>

namespace varex {

thread_local TWriteJournal* TWriteJournal::open_ = nullptr;

namespace {

// Beyond this many notes the keys are looked up in a hash set.
constexpr std::size_t kFewKeys = 32;

} // namespace

TWriteJournal::TWriteJournal()
    : s_([]() -> Storage& {
          // One storage serves all journals of a thread in turn, which is why two of them cannot
          // be open at once.
          thread_local Storage storage;
          return storage;
      }()) {
    if (open_ != nullptr) {
        throw VarexError("write journal opened twice");
    }
    s_.entries.clear();
    // The set is filled only when the key list reaches kFewKeys, so the list's length tells
    // whether there is anything to clear. This has to be asked before the list itself is cleared.
    if (s_.keys.size() >= kFewKeys) {
        s_.keySet.clear(); // (costs the set's buckets: most journals never use it)
    }
    s_.keys.clear();
    s_.bytes.clear();
    s_.counts.clear();
    s_.generations.clear();
    open_ = this;
}

TWriteJournal::~TWriteJournal() {
    open_ = nullptr;
}

bool TWriteJournal::First(const void* object, long long index) {
    // Elements by table and index, counts, generations and images by address: the kinds cannot
    // share a key (an image or count is never a table).
    const std::pair<const void*, long long> key{object, index};
    if (s_.keys.size() < kFewKeys) {
        for (const auto& k : s_.keys) {
            if (k == key) {
                return false;
            }
        }
        s_.keys.push_back(key);
        // The 32nd key copies the whole list into the set. From then on the list stays at 32 and
        // new keys go to the set alone.
        if (s_.keys.size() == kFewKeys) {
            s_.keySet.insert(s_.keys.begin(), s_.keys.end());
        }
        return true;
    }
    return s_.keySet.insert(key).second;
}

void TWriteJournal::Element(const void* table, long long index, const void* bytes, std::size_t size,
                            std::uint32_t* count) {
    // The count is noted even if the element already was; Count() drops repeats itself.
    if (count != nullptr) {
        Count(count);
    }
    if (!First(table, index)) {
        return;
    }
    Entry e{Change::Kind::Element, table, index};
    e.tag = tag_;
    e.address = static_cast<const unsigned char*>(bytes);
    // An offset, not a pointer: the byte vector may move as it grows.
    e.bytes = s_.bytes.size();
    e.size = size;
    s_.bytes.insert(s_.bytes.end(), e.address, e.address + size);
    s_.entries.push_back(e);
}

void TWriteJournal::Count(std::uint32_t* count) {
    if (First(count, -1)) {
        // A count of 5 noted, bumped to 6, noted again and bumped to 7 is still held as 5.
        s_.counts.emplace_back(count, *count);
    }
}

void TWriteJournal::Generation(std::atomic<std::uint64_t>* generation) {
    if (First(generation, -1)) {
        s_.generations.emplace_back(generation, generation->load(std::memory_order_relaxed));
    }
}

void TWriteJournal::Structure(const void* object) {
    Entry e{Change::Kind::Structure, object, 0};
    e.tag = tag_;
    s_.entries.push_back(e);
}

void TWriteJournal::Image(const ImageByte* image) {
    if (First(image, -2)) {
        Entry e{Change::Kind::Image, image, 0};
        e.tag = tag_;
        e.was = image->load();
        s_.entries.push_back(e);
    }
}

void TWriteJournal::Repaint(const void* control) {
    Entry e{Change::Kind::Repaint, control, 0};
    e.tag = tag_;
    s_.entries.push_back(e);
}

TWriteJournal::Change TWriteJournal::FirstChange() const {
    // A change of structure first: the elements of that table may have moved since they were
    // noted.
    for (const Entry& e : s_.entries) {
        if (e.kind == Change::Kind::Structure) {
            Change c;
            c.kind = e.kind;
            c.object = e.object;
            c.tag = e.tag;
            return c;
        }
    }
    for (const Entry& e : s_.entries) {
        Change c;
        c.kind = e.kind;
        c.object = e.object;
        c.index = e.index;
        c.tag = e.tag;
        switch (e.kind) {
        case Change::Kind::Element: {
            const unsigned char* before = s_.bytes.data() + e.bytes;
            if (std::memcmp(before, e.address, e.size) != 0) {
                std::size_t at = 0;
                // The loop needs no bound, since memcmp has just found a difference within the
                // size.
                while (before[at] == e.address[at]) {
                    ++at;
                }
                c.offset = at;
                // This points into the journal's storage, so it holds only until another element
                // is noted or the next journal opens on this thread.
                c.before = before;
                c.now = e.address;
                return c;
            }
            break;
        }
        case Change::Kind::Image:
            if (static_cast<const ImageByte*>(e.object)->load() != e.was) {
                c.was = e.was;
                return c;
            }
            break;
        case Change::Kind::Repaint:
            return c;
        case Change::Kind::Structure:
        case Change::Kind::None:
            break;
        }
    }
    return {};
}

void TWriteJournal::SetCountsBack() {
    for (const auto& [count, value] : s_.counts) {
        *count = value;
    }
    for (const auto& [generation, value] : s_.generations) {
        generation->store(value, std::memory_order_relaxed);
    }
}

void TWriteJournal::PutBack() {
    // All entries are looked through before the first write, so a change of structure leaves
    // everything as it is, the counts included.
    for (const Entry& e : s_.entries) {
        if (e.kind == Change::Kind::Structure) {
            return;
        }
    }
    // The order does not matter, as each element and image byte was noted once.
    for (const Entry& e : s_.entries) {
        if (e.kind == Change::Kind::Element) {
            // (The table's own storage: written back as the table's write had written it.)
            std::memcpy(const_cast<unsigned char*>(e.address), s_.bytes.data() + e.bytes, e.size);
        } else if (e.kind == Change::Kind::Image) {
            const_cast<ImageByte*>(static_cast<const ImageByte*>(e.object))
                ->store(static_cast<std::uint8_t>(e.was));
        }
    }
    SetCountsBack();
}

} // namespace varex
