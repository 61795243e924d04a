// The material records of the edit data: conversion from version 1, the
// walk of their bank images, and the cache made from them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "extensions/material/material_harness.h"
#include "material/material_edit_data.h"
#include "support/enumerated_items.h"

namespace qvx::test {
namespace {

using UpdateEditStructureExport = Word(QVX_STDCALL*)(RuntimeGlobals*, const std::byte*);

// Each test gets its own harness, since gtest builds a new fixture object for every TEST_F.
// Convert calls the plug-in's exported routine directly and copies the result out, so the tests
// never hold a global memory handle themselves.
class MaterialEditData : public ::testing::Test {
 protected:
  MaterialHarness harness_;

  // The converted block, freed by the test; empty for none.
  std::vector<std::byte> Convert(const std::vector<std::byte>& editData) {
    // The routine returns a global memory handle as a plain Word. Zero means that it made no new
    // block; it becomes an empty vector here, which is how the version 2 test recognises data left
    // alone.
    const Word block = harness_.plugin().Bind<UpdateEditStructureExport>("UpdateEditStructure")(
        &harness_.runtime().globals(), editData.data());
    if (block == 0) return {};
    auto* bytes = static_cast<std::byte*>(GlobalLock(reinterpret_cast<HGLOBAL>(block)));
    // The block's first four bytes hold its total size, so the copy's length comes from the data
    // itself. The comparison with GlobalSize must come before GlobalFree, after which the handle
    // is no longer valid.
    std::uint32_t size = 0;
    std::memcpy(&size, bytes, 4);
    std::vector<std::byte> converted(bytes, bytes + size);
    EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(block)), size);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(block));
    GlobalFree(reinterpret_cast<HGLOBAL>(block));
    return converted;
  }
};

// Copying the bytes out allows any offset, aligned or not. The offset is not checked against the
// vector, so tests assert the size of a converted block before they read from it.
template <typename T>
T Read(const std::vector<std::byte>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The header is 28 bytes: the size at 0, the version at 8 and the material count at 20. The words
// at 4, 12 and 16 carry the patterns that EditData writes, so the test shows them passing through
// while the version changes from 1 to 2.
TEST_F(MaterialEditData, VersionOneWithNoMaterialsBecomesTheBareVersionTwoHeader) {
  const std::vector<std::byte> converted = Convert(MaterialHarness::EditData(1, {}));
  ASSERT_EQ(converted.size(), 28u);
  EXPECT_EQ(Read<std::uint32_t>(converted, 0), 28u);
  EXPECT_EQ(Read<std::uint32_t>(converted, 4), 0x11223344u);
  EXPECT_EQ(Read<std::uint32_t>(converted, 8), 2u);
  EXPECT_EQ(Read<std::uint32_t>(converted, 12), 0x55667788u);
  EXPECT_EQ(Read<std::uint32_t>(converted, 16), 0x99AABBCCu);
}

TEST_F(MaterialEditData, VersionTwoIsLeftAsItIs) {
  EXPECT_TRUE(Convert(MaterialHarness::EditData(2, {StoredMaterial{}})).empty());
}

// A record grows from 1044 to 1048 bytes, so two give 28 + 2 * 1048 = 2124. The first is filled
// with 0xFF so that a lost byte shows, and its four new bytes must be zero. The second's name has
// to move from 28 + 1044 = 1072 to 28 + 1048 = 1076, which fails if the old stride is used for
// writing.
TEST_F(MaterialEditData, EveryStoredByteOfVersionOneIsKeptAndTangentsStayOff) {
  StoredMaterial ones;
  std::fill(ones.bytes.begin(), ones.bytes.end(), 0xFF);
  StoredMaterial second;
  second.Name("second");
  const std::vector<std::byte> original = MaterialHarness::EditData(1, {ones, second});
  const std::vector<std::byte> converted = Convert(original);
  ASSERT_EQ(converted.size(), 28u + 2 * 1048);
  EXPECT_EQ(Read<std::uint32_t>(converted, 0), 28u + 2 * 1048);
  EXPECT_EQ(Read<std::int32_t>(converted, 20), 2);
  EXPECT_EQ(std::memcmp(converted.data() + 28, original.data() + 28, 1044), 0);
  for (std::size_t byte = 1044; byte < 1048; ++byte) EXPECT_EQ(converted[28 + byte], std::byte{0}) << byte;
  EXPECT_STREQ(reinterpret_cast<const char*>(converted.data() + 28 + 1048), "second");
}

// The count comes from the application file: the block's size bounds it.
TEST_F(MaterialEditData, ACountBeyondTheBlockConvertsOnlyWhatTheBlockHolds) {
  // The source block is 28 + 1044 = 1072 bytes long, so it has room for one record whatever the
  // count of 1000000 says. The converted header must carry the corrected count of 1, not the
  // stored one.
  const std::vector<std::byte> converted = Convert(MaterialHarness::EditData(1, {StoredMaterial{}}, 1000000));
  ASSERT_EQ(converted.size(), 28u + 1048);
  EXPECT_EQ(Read<std::int32_t>(converted, 20), 1);
}

// Offset in version 2 edit data of a 16-bit image number: a 28-byte header, records of 1048 bytes,
// and four numbers from byte 156 of each record. Material 1, texture 3 gives 28 + 1048 + 156 + 6 =
// 1238.
constexpr std::size_t ImageField(std::size_t material, std::size_t texture) {
  return 28 + 1048 * material + 156 + 2 * texture;
}

// Adds the walk over the image numbers to the conversion fixture. Set failAtCall before Enumerate:
// it counts calls from 1, and 0 lets them all succeed. The recorded calls are static members of
// EnumeratedItems and describe the latest run only.
class MaterialImages : public MaterialEditData {
 protected:
  Word Enumerate(std::vector<std::byte>& editData, bool withUndo) {
    return EnumeratedItems::Run(harness_.plugin(), &harness_.runtime().globals(), editData, failAtCall, withUndo);
  }
  std::size_t failAtCall = 0;
};

// Images 5 and 9 sit in textures 0 and 3 (156 + 2 * 3 = 162). Two materials make eight calls, so
// call 5 is material 1, texture 1. The numbers come back raised by 100 in the same block, and a
// zero is visited too: it becomes 100.
TEST_F(MaterialImages, EveryTextureOfEveryMaterialInOrderRewrittenInPlace) {
  StoredMaterial material;
  material.Set<std::uint16_t>(156, 5).Set<std::uint16_t>(162, 9);
  std::vector<std::byte> editData = MaterialHarness::EditData(2, {material, material});
  failAtCall = 0;
  EXPECT_EQ(Enumerate(editData, true), 0);
  ASSERT_EQ(EnumeratedItems::calls.size(), 8u);
  for (std::size_t call = 0; call < 8; ++call) EXPECT_EQ(EnumeratedItems::calls[call].field, ImageField(call / 4, call % 4));
  EXPECT_EQ(Read<std::uint16_t>(editData, ImageField(1, 0)), 105);
  EXPECT_EQ(Read<std::uint16_t>(editData, ImageField(1, 3)), 109);
  EXPECT_EQ(Read<std::uint16_t>(editData, ImageField(0, 1)), 100);
}

// Five calls succeed and the sixth fails, so the walk makes 6 + 5 = 11 calls. The failing field
// itself is not undone; the undo calls start at the field before it and run back to the first. The
// result 77 must survive the undoing.
TEST_F(MaterialImages, AFailureUndoesTheEarlierNumbersLastFirst) {
  std::vector<std::byte> editData = MaterialHarness::EditData(2, {StoredMaterial{}, StoredMaterial{}, StoredMaterial{}});
  failAtCall = 6;  // the second texture of the second material
  EXPECT_EQ(Enumerate(editData, true), 77);
  const std::vector<std::size_t> undone = {ImageField(1, 0), ImageField(0, 3), ImageField(0, 2), ImageField(0, 1),
                                           ImageField(0, 0)};
  ASSERT_EQ(EnumeratedItems::calls.size(), 11u);
  for (std::size_t call = 0; call < 6; ++call) EXPECT_FALSE(EnumeratedItems::calls[call].undo) << call;
  for (std::size_t undo = 0; undo < 5; ++undo) {
    EXPECT_TRUE(EnumeratedItems::calls[6 + undo].undo);
    EXPECT_EQ(EnumeratedItems::calls[6 + undo].field, undone[undo]) << undo;
  }
  // Without an undo routine the failure is returned all the same.
  EXPECT_EQ(Enumerate(editData, false), 77);
  // Six calls and no more: the forward ones up to the failure. The eleven of the run before are
  // not counted in.
  EXPECT_EQ(EnumeratedItems::calls.size(), 6u);
}

TEST_F(MaterialImages, NoMaterialsNoCalls) {
  std::vector<std::byte> editData = MaterialHarness::EditData(2, {});
  EXPECT_EQ(Enumerate(editData, true), 0);
  editData = MaterialHarness::EditData(2, {StoredMaterial{}}, -4);
  EXPECT_EQ(Enumerate(editData, true), 0);
  // With room for one record only, a count of 500 still gives four calls, one for each texture.
  // The size checked below belongs to this last run.
  editData = MaterialHarness::EditData(2, {StoredMaterial{}}, 500);  // bounded by the block
  EXPECT_EQ(Enumerate(editData, true), 0);
  EXPECT_EQ(EnumeratedItems::calls.size(), 4u);
}

// Stored fields must arrive in the record, but nothing that is a pointer may be taken from the
// file. Nonzero words are therefore stored at 508, 904 and 1040, while the cache must show null
// shader sources and itself as the owner.
TEST_F(MaterialEditData, ACacheHoldsTheStoredMaterialsAsItsOwn) {
  StoredMaterial stored;
  stored.Name("brick").Set<std::int32_t>(128, 0).Set<std::uint16_t>(156, 4).Set<std::uint32_t>(508, 0xDEADBEEF);
  stored.Set<std::uint32_t>(904, 0xFEEDFACE).Set<std::uint32_t>(1040, 0x12345678).Set<std::uint8_t>(1044, 1);
  // Nine bytes are the eight characters of the file name and its terminating null.
  std::memcpy(stored.bytes.data() + 248, "wall.vsh", 9);
  StoredMaterial other;
  other.Name("glass").Set<std::int32_t>(128, 1).Set<float>(228, 2.5f);
  ObjectHeader* cache = harness_.Create(MaterialHarness::EditData(2, {stored, other}), 12, 34);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->x, 12);
  EXPECT_EQ(cache->y, 34);
  ASSERT_EQ(MaterialHarness::Count(cache), 2u);
  const MaterialRecord& brick = MaterialHarness::Material(cache, 0);
  EXPECT_STREQ(brick.name, "brick");
  EXPECT_EQ(brick.image[0], 4);
  EXPECT_STREQ(brick.vertexShaderFile, "wall.vsh");
  EXPECT_EQ(brick.vertexShaderSource, nullptr);
  EXPECT_EQ(brick.pixelShaderSource, nullptr);
  EXPECT_EQ(brick.owner, cache);
  EXPECT_EQ(brick.addTangents, 1);
  EXPECT_STREQ(MaterialHarness::Material(cache, 1).name, "glass");
  EXPECT_EQ(MaterialHarness::Material(cache, 1).thickness, 2.5f);
  // The shader callback is in place as soon as the cache exists, before any engine is known, and
  // the list of added images starts empty.
  const MaterialRunData& run = MaterialHarness::Cache(cache);
  EXPECT_NE(run.shaderConstantCallback, nullptr);
  EXPECT_EQ(run.imageEngine, nullptr);
  EXPECT_EQ(run.callbackEngine, nullptr);
  EXPECT_EQ(run.addedImages->Count(), 0u);
}

// The largest 32-bit count meets a block with room for one record, so one material is read. As
// every byte is 'x', no text has an end of its own; the cache must cut each 128-byte field to 127
// characters and a null.
TEST_F(MaterialEditData, ACacheReadsNoMoreMaterialsThanItsBlockHolds) {
  StoredMaterial unterminated;
  std::fill(unterminated.bytes.begin(), unterminated.bytes.end(), 'x');
  ObjectHeader* cache = harness_.Create(MaterialHarness::EditData(2, {unterminated}, 0x7FFFFFFF));
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(MaterialHarness::Count(cache), 1u);
  // Stored texts end within their fields.
  EXPECT_EQ(std::strlen(MaterialHarness::Material(cache, 0).name), 127u);
  EXPECT_EQ(std::strlen(MaterialHarness::Material(cache, 0).pixelShaderEntryPoint), 127u);
}

TEST_F(MaterialEditData, AFreshMaterialHasTheDefaults) {
  ObjectHeader* cache = harness_.CreateWith(2);
  const MaterialRecord& fresh = MaterialHarness::Material(cache, 1);
  // The comparison at the end covers every byte of the record, padding included, so the expected
  // record is zeroed first. Any field not set below is thereby required to be zero, and a new
  // field with another default has to be added here.
  MaterialRecord expected;
  std::memset(static_cast<void*>(&expected), 0, sizeof expected);
  std::strcpy(expected.name, "M1");
  expected.index = 1;
  for (std::int16_t& exponent : expected.renderTargetExponent) exponent = 9;
  std::strcpy(expected.vertexShaderEntryPoint, "main");
  std::strcpy(expected.pixelShaderEntryPoint, "main");
  expected.ambientColour = expected.diffuseColour = expected.specularColour = 0xFFFFFF;
  expected.backfaceCulling = expected.gouraudShading = expected.lighting = 1;
  expected.thickness = 1.0f;
  expected.zBuffer = 1;
  expected.zWrite = 1;
  expected.antiAliasing = 4;
  expected.vertexColourMaterial = 1;
  for (std::uint8_t& mask : expected.colourMask) mask = 1;
  expected.owner = cache;
  EXPECT_EQ(std::memcmp(&fresh, &expected, sizeof expected), 0);
}

}  // namespace
}  // namespace qvx::test
