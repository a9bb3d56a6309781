#pragma once
// The densest layout the tables allow, all on detail view 1 and overview 1: 600 blocks, 256
// turnouts, 16 lines, 1,000 signals, 1,000 tracks, 50 level crossings, 60 other elements and
// 30 separation points (about 3,000 symbols per view) on a 44 by 70 grid of 40 by 14 pixel
// cells, every symbol overlapping its neighbours. For the paint benchmark and the tests of
// painting under load; the views are 1,760 by 1,000 pixels.
namespace varex::test {

constexpr int kDenseViewWidth = 1760;
constexpr int kDenseViewHeight = 1000;
constexpr int kDenseSignale = 1000;

// Clears the tables (not the symbols) and fills them with the dense layout.
void DenseLayout();

} // namespace varex::test
