// The stream classes as other modules see them: exported tables whose slots
// hold the exported members, objects built in the caller's memory through
// the constructor ordinals, and zlib's own functions by ordinal.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "abi/library_exports.h"
#include "qvx/compressed_streams.h"
#include "qvx/streams.h"
#include "support/slot_zero_recorder.h"

namespace {

using qvx::test::Export;
using qvx::test::Table;

// One slot of the input table: its ordinal in CInputFile's own table (0 when
// the slot is abstract there) and in the two implementations' tables.
struct StreamSlot {
  // Position in the virtual table, counted from the deleting destructor at 0, which the lists
  // below leave out.
  int index;
  // Equal ordinals in a row mean the implementation inherits the base's body; a different one
  // means it overrides it. The output tables use the same layout.
  int base, buffered, memory;
};

// Slots 5 to 16 are written once in the base and inherited by both implementations. Slot 22 (472,
// 472, 473) is mixed: the buffered class keeps the base's body and the memory class replaces it.
constexpr StreamSlot kInputSlots[] = {
    {1, 398, 398, 398},   {2, 0, 658, 660},     {3, 0, 657, 659},     {4, 0, 662, 663},     {5, 669, 669, 669},
    {6, 665, 665, 665},   {7, 675, 675, 675},   {8, 671, 671, 671},   {9, 667, 667, 667},   {10, 673, 673, 673},
    {11, 670, 670, 670},  {12, 666, 666, 666},  {13, 668, 668, 668},  {14, 676, 676, 676},  {15, 672, 672, 672},
    {16, 674, 674, 674},  {17, 0, 558, 559},    {18, 0, 524, 525},    {19, 0, 713, 714},    {20, 0, 337, 338},
    {21, 0, 403, 404},    {22, 472, 472, 473},  {23, 458, 458, 459},  {24, 0, 496, 497},    {25, 0, 1039, 1040},
};

// The output base implements none of these slots, so its table adds to the abstract set alone and
// both implementations supply their own bodies.
constexpr StreamSlot kOutputSlots[] = {
    {1, 0, 773, 774}, {2, 0, 453, 454}, {3, 0, 526, 527}, {4, 0, 560, 561},
    {5, 0, 715, 716}, {6, 0, 498, 499}, {7, 0, 1041, 1042},
};

// N is taken from the array, so a list can grow without a count to update. The function returns
// void because ASSERT_TRUE leaves it with a bare return; the calling test then still goes on to
// its next statement.
template <std::size_t N>
void ExpectSlots(const StreamSlot (&slots)[N], int baseTable, int bufferedTable, int memoryTable) {
  void* const* base = Table(baseTable);
  void* const* buffered = Table(bufferedTable);
  void* const* memory = Table(memoryTable);
  ASSERT_TRUE(base && buffered && memory);
  std::set<void*> abstract;
  for (const StreamSlot& s : slots) {
    EXPECT_EQ(buffered[s.index], Export(s.buffered)) << "slot " << s.index << " of table " << bufferedTable;
    EXPECT_EQ(memory[s.index], Export(s.memory)) << "slot " << s.index << " of table " << memoryTable;
    if (s.base) {
      EXPECT_EQ(base[s.index], Export(s.base)) << "slot " << s.index << " of table " << baseTable;
    } else {
      abstract.insert(base[s.index]);
    }
  }
  EXPECT_EQ(abstract.size(), 1u) << "every abstract slot holds the one pure-call handler";
  // One shared address is not enough by itself, since a table full of nulls would also give a set
  // of size one.
  EXPECT_EQ(abstract.count(nullptr), 0u);
  // StreamSlot 0 is each class's own deleting destructor.
  EXPECT_NE(base[0], buffered[0]);
  EXPECT_NE(buffered[0], memory[0]);
}

TEST(StreamTables, EverySlotHoldsTheMemberItsOrdinalNames) {
  // The arguments go base, buffered, memory, which is not the numeric order of the ordinals: the
  // base's table is the middle number of the three.
  ExpectSlots(kInputSlots, 317, 316, 318);
  ExpectSlots(kOutputSlots, 320, 319, 321);
}

TEST(StreamTables, ObjectsBuiltInTheCallersMemoryUseTheExportedTables) {
  alignas(CInputMemFile) unsigned char inputMemory[sizeof(CInputMemFile)];
  CInputMemFile* input = CInputMemFile_Construct(reinterpret_cast<CInputMemFile*>(inputMemory));
  ASSERT_EQ(static_cast<void*>(input), static_cast<void*>(inputMemory)) << "constructors return this";
  EXPECT_EQ(*reinterpret_cast<void* const**>(input), Table(318));
  const std::uint8_t data[] = {1, 2, 3, 4, 5};
  ASSERT_EQ(input->Attach(data, sizeof(data)), 0u);
  std::uint32_t value = 0;
  ASSERT_EQ(input->ReadUInt32BE(&value), 0u);
  EXPECT_EQ(value, 0x01020304u);
  // The length is that of the whole attached block, not of what is left: four of the five bytes
  // have been read by now.
  EXPECT_EQ(input->GetLength(), 5u);
  CInputMemFile_Destruct(input);

  alignas(CInputBufFile) unsigned char bufferedMemory[sizeof(CInputBufFile)];
  CInputBufFile* buffered = CInputBufFile_Construct(reinterpret_cast<CInputBufFile*>(bufferedMemory));
  EXPECT_EQ(*reinterpret_cast<void* const**>(buffered), Table(316));
  EXPECT_EQ(buffered->handle, INVALID_HANDLE_VALUE);
  CInputBufFile_Destruct(buffered);

  alignas(COutputMemFile) unsigned char outputMemory[sizeof(COutputMemFile)];
  COutputMemFile* output = COutputMemFile_Construct(reinterpret_cast<COutputMemFile*>(outputMemory));
  EXPECT_EQ(*reinterpret_cast<void* const**>(output), Table(321));
  ASSERT_EQ(output->WriteUInt32(&value), 0u);
  EXPECT_EQ(output->GetLength(), 4u);
  EXPECT_EQ(output->growthStep, 512u);
  // Detach hands the block over to the caller, who frees it with FreeBlock; the destructor below
  // must no longer own it.
  void* block = output->Detach();
  FreeBlock(block);
  COutputMemFile_Destruct(output);

  alignas(COutputBufFile) unsigned char fileMemory[sizeof(COutputBufFile)];
  COutputBufFile* file = COutputBufFile_Construct(reinterpret_cast<COutputBufFile*>(fileMemory));
  EXPECT_EQ(*reinterpret_cast<void* const**>(file), Table(319));
  EXPECT_EQ(file->buffering, 1u);
  COutputBufFile_Destruct(file);
}

TEST(StreamTables, ReleaseObjectDeletesThroughSlotZeroAndIgnoresNull) {
  using Release = void(QVX_THISCALL*)(void*);
  // Ordinal 398 is the body in slot 1 of the input tables. It is a member function, so the cast
  // needs the thiscall convention to pass the object as this.
  auto release = reinterpret_cast<Release>(Export(398));
  {
    // Any object whose slot 0 deletes it, whatever its class.
    qvx::test::SlotZeroRecorder recorder;
    release(recorder.Fake());
    release(nullptr);
    ASSERT_EQ(recorder.calls.size(), 1u) << "null calls nothing";
    EXPECT_EQ(recorder.calls[0].object, recorder.Fake());
    EXPECT_EQ(recorder.calls[0].flags, 1u) << "destroy and free";
  }
  // A library object made on the library heap goes the same way.
  CInputMemFile* memory = NewInputMemFile();
  ASSERT_NE(memory, nullptr);
  ASSERT_EQ(memory->Allocate(32), 0u);
  // The recorder has to be attached before the release so that it sees the call through slot 0.
  // Afterwards the object is gone, and the checks compare its address without reading through it.
  qvx::test::SlotZeroRecorder recorder(memory);
  release(memory);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].object, memory);
  EXPECT_EQ(recorder.calls[0].flags, 1u);
}

TEST(StreamTables, TheBoundedInflateWorksThroughTheImports) {
  // "stream stream stream" packed by zlib at level 9.
  const std::uint8_t packed[] = {0x78, 0xDA, 0x2B, 0x2E, 0x29, 0x4A, 0x4D, 0xCC, 0x55,
                                 0x28, 0x46, 0xA6, 0x00, 0x53, 0x84, 0x07, 0xE5};
  alignas(CInputMemFile) unsigned char storage[sizeof(CInputMemFile)];
  CInputMemFile* input = CInputMemFile_Construct(reinterpret_cast<CInputMemFile*>(storage));
  input->Attach(packed, sizeof(packed));
  // Twenty bytes of text and one zero that the inflate call is not given room to overwrite, so the
  // string comparison finds its end.
  char text[21] = {};
  EXPECT_EQ(qvx::InflateToMemory(text, 20, input, qvx::kWholeStream), 0u);
  EXPECT_STREQ(text, "stream stream stream");
  // The first call has consumed the packed bytes, so the input is rewound before it is read again.
  input->Seek(0, qvx::kSeekFromStart);
  // One byte less than the text needs must be reported as an error and not pass as a shortened
  // result.
  EXPECT_EQ(qvx::InflateToMemory(text, 19, input, qvx::kWholeStream), qvx::LibErrorCompression);
  CInputMemFile_Destruct(input);
}

TEST(ZlibExports, ChecksumsAndVersionByOrdinal) {
  using Checksum = unsigned long (*)(unsigned long, const unsigned char*, unsigned int);
  using Version = const char* (*)();
  const auto* abc = reinterpret_cast<const unsigned char*>("abc");
  // Adler-32 starts from 1. For "abc" the low half is 1 + 97 + 98 + 99 = 295 (0x127), and the high
  // half sums the running values 98 + 196 + 295 = 589 (0x24D). CRC-32 below starts from 0 instead.
  EXPECT_EQ(reinterpret_cast<Checksum>(Export(206))(1, abc, 3), 0x024D0127ul) << "adler32";
  EXPECT_EQ(reinterpret_cast<Checksum>(Export(207))(0, abc, 3), 0x352441C2ul) << "crc32";
  // Comparing two characters accepts any 1.x release of zlib.
  EXPECT_EQ(std::strncmp(reinterpret_cast<Version>(Export(226))(), "1.", 2), 0) << "zlibVersion";
}

}  // namespace
