/*
 * Checks layer lookups by name and by index and the masks built from them, including input that
 * matches no layer.
 */
#include <gtest/gtest.h>

#include "engine/physics/layers.h"

namespace eng {
namespace {

TEST(Layers, NamesAndMasks) {
    EXPECT_EQ(NameToLayer("Default"), 0);
    EXPECT_EQ(NameToLayer("Ground"), 8);
    EXPECT_EQ(NameToLayer("ground"), -1) << "names are case-sensitive";
    EXPECT_EQ(NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
    EXPECT_EQ(LayerToName(8), "Ground");
    EXPECT_EQ(LayerToName(31), "");
    EXPECT_EQ(LayerToName(32), "");
    EXPECT_EQ(MaskOfNames({"Ground", "Default"}), (1u << 8) | 1u);
    // An unknown name adds no bit, so the mask is that of Ground alone, 1 << 8 = 256.
    EXPECT_EQ(MaskOfNames({"Ground", "NoSuchLayer"}), 1u << 8);
    EXPECT_TRUE(MaskHasLayer(kAllLayers, 31));
    EXPECT_FALSE(MaskHasLayer(LayerBit(8), 0));
    EXPECT_EQ(LayerBit(-1), 0u);
}

} // namespace
} // namespace eng
