// What saving writes into an item slot for every value a byte can hold, checked
// against the catalogue's save defaults as a table written out on its own.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/save_plan.h"

namespace ironmarch::model {
namespace {

using Bytes12 = std::array<std::uint8_t, 12>;

// What a firearm is saved with: nothing, a mounted scope (66) or silencer (91), or
// extra pieces of a stack.
struct Extra {
    int mounted = 0;
    int stack = 0;
};
constexpr Extra kScope{66, 0};
constexpr Extra kSilencer{91, 0};
constexpr Extra stack(int pieces) {
    return {0, pieces};
}

struct Row {
    int value;
    int count;
    Extra extra;
};

// Every catalogue entry: value, save count and save extra.
const Row kRows[] = {
    {0, 0, {}},          // " -- "
    {1, 6, {}},          // "38er"
    {2, 6, kSilencer},   // "45er"
    {3, 15, kSilencer},  // "9mm "
    {4, 10, kScope},     // ".357"
    {5, 6, kSilencer},   // "+45 "
    {6, 15, kSilencer},  // "+9mm"
    {7, 10, kScope},     // "+357"
    {8, 6, {}},          // "12gS"
    {9, 6, kScope},      // "12gR"
    {10, 20, kScope},    // "m14R"
    {11, 20, kScope},    // "m16R"
    {12, 6, kScope},     // "+12R"
    {13, 20, kScope},    // "+14m"
    {14, 20, kScope},    // "+16m"
    {15, 99, {}},        // "knif"
    {16, 99, {}},        // "Cknf"
    {17, 99, {}},        // "mine"
    {20, 1, {}},         // "sBmb"
    {21, 1, {}},         // "E-sb"
    {22, 1, {}},         // "tGas"
    {23, 1, {}},         // "E-sc"
    {24, 5, stack(4)},   // "stGr"
    {25, 99, {}},        // "E-si"
    {26, 5, stack(4)},   // "mGas"
    {27, 1, {}},         // "E-dg"
    {28, 5, stack(4)},   // "gren"
    {29, 1, {}},         // "mCoc"
    {30, 1, {}},         // "E-fb"
    {31, 99, {}},        // "lExp"
    {32, 99, {}},        // "lpEx"
    {33, 99, {}},        // "pExp"
    {34, 99, {}},        // "expl"
    {35, 99, {}},        // "helm"
    {36, 99, {}},        // "tHel"
    {37, 99, {}},        // "kHel"
    {38, 99, {}},        // "tkHl"
    {39, 1, {}},         // "sunG"
    {40, 99, {}},        // "gasM"
    {42, 99, {}},        // "radi"
    {43, 99, {}},        // "eEar"
    {45, 99, {}},        // "kVst"
    {46, 99, {}},        // "TKvs"
    {47, 99, {}},        // "spSh"
    {48, 99, {}},        // "tspS"
    {49, 99, {}},        // "ulVs"
    {50, 99, {}},        // "2Vst"
    {51, 99, {}},        // "3Vst"
    {52, 99, {}},        // "4Vst"
    {53, 99, {}},        // "5Vst"
    {54, 5, {}},         // "..38"
    {55, 5, {}},         // "..45"
    {56, 5, {}},         // "..9m"
    {57, 5, {}},         // "..3M"
    {59, 5, {}},         // "..12"
    {60, 5, {}},         // "..14"
    {61, 5, {}},         // "..16"
    {64, 2, stack(1)},   // "deto"
    {65, 5, stack(4)},   // "cant"
    {66, 2, stack(1)},   // "sScp"
    {67, 1, {}},         // "stel"
    {68, 99, {}},        // "lStb"
    {69, 99, {}},        // "Wall"
    {70, 99, {}},        // "camr"
    {71, 2, stack(1)},   // "cKit"
    {72, 2, stack(1)},   // "cp17"
    {73, 3, stack(2)},   // "faKt"
    {74, 2, stack(1)},   // "medK"
    {75, 99, {}},        // "tool"
    {76, 99, {}},        // "lock"
    {77, 99, {}},        // "mDet"
    {78, 99, {}},        // "gDet"
    {79, 99, {}},        // "beer"
    {80, 1, {}},         // "wFlg"
    {81, 1, {}},         // "poFl"
    {82, 1, {}},         // "pBag"
    {83, 1, {}},         // "gCan"
    {84, 3, stack(2)},   // "jar "
    {85, 3, stack(2)},   // "rag "
    {86, 1, {}},         // "oilC"
    {87, 1, {}},         // "dKey"
    {88, 1, {}},         // "pKey"
    {91, 3, stack(2)},   // "sile"
    {92, 99, {}},        // "bra "
    {93, 1, {}},         // "rock"
    {94, 99, {}},        // "aDot"
    {95, 99, {}},        // "sapl"
    {110, 99, {}},       // "bJrn"
    {118, 99, {}},       // "crBr"
    {120, 99, {}},       // "aClc"
    {121, 99, {}},       // "micr"
};

TEST(SaveCatalogue, EveryValueIsWrittenWithItsCountMountedItemAndStack) {
    std::array<const Row*, 256> rows{};
    for (const Row& row : kRows) rows[static_cast<std::size_t>(row.value)] = &row;
    ASSERT_EQ(std::size(kRows), 91u);

    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        Bytes12 expected{};
        if (value != 0) {
            // A value without an entry keeps itself and gets count 99, nothing else.
            const Row row = rows[static_cast<std::size_t>(value)] != nullptr
                                ? *rows[static_cast<std::size_t>(value)]
                                : Row{value, 99, {}};
            expected[0] = static_cast<std::uint8_t>(value);
            expected[1] = static_cast<std::uint8_t>(row.count);
            expected[2] = 100;
            if (row.extra.mounted != 0) {
                expected[3] = static_cast<std::uint8_t>(row.extra.mounted);
                expected[4] = 1;
                expected[5] = 100;
            }
            for (int k = 0; k < row.extra.stack; ++k)
                expected[8 + static_cast<std::size_t>(k)] = 100;
        }
        EXPECT_EQ(item_slot_bytes(value, false), expected);
        EXPECT_EQ(item_slot_bytes(value, true), Bytes12{});
    }
}

}  // namespace
}  // namespace ironmarch::model
