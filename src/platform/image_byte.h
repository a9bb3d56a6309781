#pragma once
// A byte of the interface's images (the blocks' drive bytes, the inputs read, the LEDs, ...): an
// atomic byte, read by the window thread while the control thread writes it. Every store that
// changes its value counts a change of the byte's place, so that a reader that keeps a copy of
// the images (the flight recorder) compares only the places changed since it last looked. A place
// is 256 bytes of the address space, folded onto 64 counts: two places may share a count, which
// costs a comparison more, never one less.
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace varex {

inline std::array<std::atomic<std::uint32_t>, 64> ImageChangeCounts{};

inline std::size_t ImagePlace(std::uintptr_t address) {
    return (address >> 8) & 63;
}

// The places (bit k: count k) that the bytes [from, from + n) fold onto.
inline std::uint64_t ImagePlaces(const void* from, std::size_t n) {
    if (n == 0) {
        return 0;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(from) >> 8;
    const auto last = (reinterpret_cast<std::uintptr_t>(from) + n - 1) >> 8;
    if (last - first >= 63) {
        return ~std::uint64_t{0};
    }
    std::uint64_t bits = 0;
    for (std::uintptr_t place = first; place <= last; ++place) {
        bits |= std::uint64_t{1} << ImagePlace(place << 8);
    }
    return bits;
}

// A reader's view of the changes: each reader keeps its own, so that readers do not take each
// other's.
class TImageChanges {
public:
    // The places changed since the last call (every place counted so far at the first).
    std::uint64_t Take() {
        std::uint64_t bits = 0;
        for (std::size_t k = 0; k < seen_.size(); ++k) {
            const std::uint32_t count = ImageChangeCounts[k].load(std::memory_order_relaxed);
            if (count != seen_[k]) {
                seen_[k] = count;
                bits |= std::uint64_t{1} << k;
            }
        }
        return bits;
    }

private:
    std::array<std::uint32_t, 64> seen_{};
};

class ImageByte {
public:
    ImageByte() = default;
    ImageByte(const ImageByte&) = delete;
    ImageByte& operator=(const ImageByte&) = delete;

    std::uint8_t load(std::memory_order order = std::memory_order_seq_cst) const noexcept {
        return value_.load(order);
    }
    void store(std::uint8_t v, std::memory_order order = std::memory_order_seq_cst) noexcept {
        if (value_.load(std::memory_order_relaxed) != v) {
            value_.store(v, order);
            Mark();
        }
    }
    // The value before.
    std::uint8_t exchange(std::uint8_t v) noexcept {
        const std::uint8_t was = value_.exchange(v);
        if (was != v) {
            Mark();
        }
        return was;
    }
    operator std::uint8_t() const noexcept { return load(); }
    ImageByte& operator=(std::uint8_t v) noexcept {
        store(v);
        return *this;
    }

private:
    void Mark() noexcept {
        ImageChangeCounts[ImagePlace(reinterpret_cast<std::uintptr_t>(this))].fetch_add(
            1, std::memory_order_relaxed);
    }

    std::atomic<std::uint8_t> value_{0};
};

static_assert(sizeof(ImageByte) == 1, "the images are read as plain bytes");

// A reader's view of one run of image bytes: whether a store has changed any place they lie in
// since the reader last took them (a place's count moved by another run that shares it costs a
// comparison more, never one less).
class TImageBytesSeen {
public:
    // Notes the counts of the places of [from, from + n) as they stand now. A run over more
    // places than are kept is not noted (it never stands).
    void Take(const ImageByte* from, std::size_t n) {
        from_ = nullptr;
        const std::uint64_t places = ImagePlaces(from, n);
        if (from == nullptr || static_cast<std::size_t>(std::popcount(places)) > counts_.size()) {
            return;
        }
        std::size_t k = 0;
        for (std::uint64_t p = places; p != 0; p &= p - 1) {
            counts_[k++] = Count(p);
        }
        from_ = from;
        n_ = n;
        places_ = places;
    }
    // True when these bytes were taken last and no count of their places has moved since.
    bool Stands(const ImageByte* from, std::size_t n) const {
        if (from_ == nullptr || from != from_ || n != n_) {
            return false;
        }
        std::size_t k = 0;
        for (std::uint64_t p = places_; p != 0; p &= p - 1) {
            if (Count(p) != counts_[k++]) {
                return false;
            }
        }
        return true;
    }
    void Forget() { from_ = nullptr; }

private:
    // The count of the lowest place of p.
    static std::uint32_t Count(std::uint64_t p) {
        return ImageChangeCounts[static_cast<std::size_t>(std::countr_zero(p))].load(
            std::memory_order_relaxed);
    }

    const ImageByte* from_ = nullptr; // none taken
    std::size_t n_ = 0;
    std::uint64_t places_ = 0;
    std::array<std::uint32_t, 8> counts_{}; // one per place, lowest place first
};

} // namespace varex
