// The effect parameter object as the runtime program sees it: an exported
// table whose slots hold the exported members, objects built in the
// caller's memory through the constructor ordinal, and heap objects.
#include <gtest/gtest.h>
#include <windows.h>

#include "abi/library_exports.h"
#include "qvx/effect.h"

namespace {

using qvx::test::Export;

TEST(EffectTable, EachSlotHoldsTheMemberItsOrdinalNames) {
  constexpr int kOrdinals[] = {913, 859, 878, 929, 994, 896, 894,  974,  882, 985, 895,
                               893, 986, 975, 948, 954, 953, 1007, 1006, 976, 991};
  auto* const* table = static_cast<void* const*>(Export(841));
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table[0], nullptr);
  for (int slot = 1; slot <= 21; ++slot) {
    EXPECT_EQ(table[slot], Export(kOrdinals[slot - 1])) << "slot " << slot;
  }
}

TEST(EffectTable, ObjectsInTheCallersMemoryAndOnTheHeap) {
  alignas(CEffectEx) unsigned char storage[sizeof(CEffectEx)];
  CEffectEx* effect = CEffectEx_Construct(reinterpret_cast<CEffectEx*>(storage));
  EXPECT_EQ(static_cast<void*>(effect), static_cast<void*>(storage));
  EXPECT_EQ(*reinterpret_cast<void* const**>(effect), Export(841));
  EXPECT_EQ(effect->Initialize("Wave", 3, 0, 1, "Phase", nullptr), 1);
  effect->SetParamFloat(0, 4.5f);
  EXPECT_EQ(effect->GetParamInt(0), 4);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0xFFFFFFFFu);
  CEffectEx_Destruct(effect);

  CEffectEx* heap = NewEffect();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->GetEffectNumber(), 0);
  DeleteEffect(heap);
}

}  // namespace
