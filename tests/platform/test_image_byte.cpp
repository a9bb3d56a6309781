#include "platform/image_byte.h"

#include <gtest/gtest.h>

#include <array>

namespace varex {
namespace {

// Each reader sees every change of value once, whoever else reads; a store of the same value is
// no change; a change shows at its own place and not at a place no byte of it folds onto.
TEST(ImageByte, EveryReaderSeesEachChangeOfValueAtItsPlace) {
    alignas(256) static std::array<ImageByte, 1024> image;
    TImageChanges first;
    TImageChanges second;
    first.Take();
    second.Take();

    image[0].store(image[0].load()); // the same value
    EXPECT_EQ(first.Take(), 0u);

    const std::uint64_t place0 = ImagePlaces(&image[0], 256);
    const std::uint64_t place1 = ImagePlaces(&image[256], 256);
    ASSERT_NE(place0, place1);
    EXPECT_EQ(ImagePlaces(&image[200], 100), place0 | place1); // across two places
    EXPECT_EQ(ImagePlaces(&image[0], 0), 0u);
    EXPECT_EQ(ImagePlaces(&image[0], 64 * 256 + 1), ~std::uint64_t{0});

    image[300] = 7;
    EXPECT_EQ(image[300].exchange(7), 7); // the same value again: no change
    const std::uint64_t seen = first.Take();
    EXPECT_NE(seen & place1, 0u);
    EXPECT_EQ(seen & place0, 0u);
    EXPECT_EQ(first.Take(), 0u);           // taken
    EXPECT_NE(second.Take() & place1, 0u); // the other reader's is its own
    EXPECT_EQ(image[300].exchange(8), 7);
    EXPECT_NE(first.Take() & place1, 0u);
    image[300] = 0;
}

} // namespace
} // namespace varex
