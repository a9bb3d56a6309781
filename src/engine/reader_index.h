#pragma once
// Which readers (tracks, routes: by their index) read each element (detector, block, track,
// crossing: by its number): the stages of the scan that handle only what has changed find by
// it what a changed element concerns. Control thread.
#include <cstddef>
#include <vector>

namespace varex {

class TReaderIndex {
public:
    // Empty, for the element numbers 0 .. size - 1.
    void Clear(std::size_t size) {
        for (int n : used_) {
            readers_[static_cast<std::size_t>(n)].clear();
        }
        used_.clear();
        readers_.resize(size);
    }
    // Reader r reads element n (0 .. size - 1); the readers are added in ascending order, each
    // once per element. Returns whether n had no reader before.
    bool Add(int n, int r) {
        std::vector<int>& readers = readers_[static_cast<std::size_t>(n)];
        const bool first = readers.empty();
        if (first) {
            used_.push_back(n);
        }
        if (first || readers.back() != r) {
            readers.push_back(r);
        }
        return first;
    }
    // The elements that have readers.
    const std::vector<int>& Used() const { return used_; }
    const std::vector<int>& Readers(int n) const { return readers_[static_cast<std::size_t>(n)]; }
    std::size_t Size() const { return readers_.size(); }

private:
    std::vector<std::vector<int>> readers_;
    std::vector<int> used_;
};

} // namespace varex
