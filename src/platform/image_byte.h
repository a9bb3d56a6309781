#pragma once
// A byte of the interface's images (the blocks' drive bytes, the inputs read, the LEDs, ...): an
// atomic byte, read by the window thread while the control thread writes it.
#include <atomic>
#include <cstdint>

namespace varex {

class ImageByte {
public:
    ImageByte() = default;
    ImageByte(const ImageByte&) = delete;
    ImageByte& operator=(const ImageByte&) = delete;

    std::uint8_t load(std::memory_order order = std::memory_order_seq_cst) const noexcept {
        return value_.load(order);
    }
    void store(std::uint8_t v, std::memory_order order = std::memory_order_seq_cst) noexcept {
        value_.store(v, order);
    }
    // The value before.
    std::uint8_t exchange(std::uint8_t v) noexcept { return value_.exchange(v); }
    operator std::uint8_t() const noexcept { return load(); }
    ImageByte& operator=(std::uint8_t v) noexcept {
        store(v);
        return *this;
    }

private:
    std::atomic<std::uint8_t> value_{0};
};

static_assert(sizeof(ImageByte) == 1, "the images are read as plain bytes");

} // namespace varex
