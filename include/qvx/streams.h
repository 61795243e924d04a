// The library's byte streams. The runtime program builds CInputBufFile,
// CInputMemFile and COutputMemFile objects in its own memory (constructor,
// attach and destructor by ordinal) and calls their tables, and filter
// plug-ins call CInputFile's table: the field lists, the i686 sizes and the
// slot orders are a contract.
//
// Results are 0 or a library error code (qvx/errors.h). Positions, lengths
// and counts are 32-bit; a stream never reaches past 2 GB.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/shared_bodies.h"

namespace qvx {

inline constexpr std::uint32_t kInputBufferSize = 0x4000;
inline constexpr std::uint32_t kOutputGrowthStep = 512;

// Seek origins.
inline constexpr std::int32_t kSeekFromStart = 0;
inline constexpr std::int32_t kSeekFromCurrent = 1;
inline constexpr std::int32_t kSeekFromEnd = 2;
// What a seek answers when the stream could not move (-1).
inline constexpr std::uint32_t kSeekFailed = 0xFFFFFFFF;

}  // namespace qvx

// The abstract input stream. Slot order is the contract; no name is
// overloaded and slot 0 is the deleting destructor.
class CInputFile {
 public:
  // Bit 0 of flags frees the object (library heap) after destroying it.
  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual void ReleaseObject() QVX_SYMBOL(QVX_BODY_RELEASE_OBJECT);
  // Like Read; `count` receives the bytes actually delivered.
  virtual std::uint32_t ReadCounted(void* buffer, std::uint32_t n, std::uint32_t* count) = 0;
  // 0 when all n bytes arrived; a short read delivers what there was.
  virtual std::uint32_t Read(void* buffer, std::uint32_t n) = 0;
  virtual std::uint32_t ReadByte(std::uint8_t* value) = 0;
  // Typed reads store their value only when the whole value arrived.
  virtual std::uint32_t ReadUInt16(std::uint16_t* value) QVX_SYMBOL("CInputFile_ReadUInt16");
  virtual std::uint32_t ReadUInt32(std::uint32_t* value) QVX_SYMBOL("CInputFile_ReadUInt32");
  virtual std::uint32_t ReadUInt16BE(std::uint16_t* value) QVX_SYMBOL("CInputFile_ReadUInt16BE");
  virtual std::uint32_t ReadUInt32BE(std::uint32_t* value) QVX_SYMBOL("CInputFile_ReadUInt32BE");
  virtual std::uint32_t ReadInt32(std::int32_t* value) QVX_SYMBOL("CInputFile_ReadInt32");
  virtual std::uint32_t ReadInt32BE(std::int32_t* value) QVX_SYMBOL("CInputFile_ReadInt32BE");
  // Array reads swap big-endian values only when the whole array arrived.
  virtual std::uint32_t ReadUInt16Array(std::uint16_t* values, std::uint32_t n)
      QVX_SYMBOL("CInputFile_ReadUInt16Array");
  virtual std::uint32_t ReadUInt32Array(std::uint32_t* values, std::uint32_t n)
      QVX_SYMBOL("CInputFile_ReadUInt32Array");
  virtual std::uint32_t ReadInt32Array(std::int32_t* values, std::uint32_t n)
      QVX_SYMBOL("CInputFile_ReadInt32Array");
  virtual std::uint32_t ReadUInt16ArrayBE(std::uint16_t* values, std::uint32_t n)
      QVX_SYMBOL("CInputFile_ReadUInt16ArrayBE");
  virtual std::uint32_t ReadUInt32ArrayBE(std::uint32_t* values, std::uint32_t n)
      QVX_SYMBOL("CInputFile_ReadUInt32ArrayBE");
  virtual std::uint32_t ReadInt32ArrayBE(std::int32_t* values, std::uint32_t n)
      QVX_SYMBOL("CInputFile_ReadInt32ArrayBE");
  virtual std::uint32_t GetPosition() = 0;
  virtual std::uint32_t GetLength() = 0;
  // Returns the new position; targets are clamped to the stream.
  virtual std::uint32_t Seek(std::int32_t offset, std::int32_t origin) = 0;
  virtual std::uint32_t AttachHandle(HANDLE handle) = 0;
  virtual HANDLE DetachHandle() = 0;
  // A block holding the next n bytes, or null; give it back with FreeAlloc
  // of the same stream.
  virtual void* ReadAlloc(std::uint32_t n) QVX_SYMBOL("CInputFile_ReadAlloc");
  virtual void FreeAlloc(void* block) QVX_SYMBOL("CInputFile_FreeAlloc");
  virtual char* GetFileNameA() = 0;
  virtual wchar_t* GetFileNameW() = 0;

 protected:
  CInputFile() = default;
  ~CInputFile() = default;
};

// A buffered file, or a window of one: position 0 of the stream is the
// window start, and a window length of 0 reads to the end of the file.
class CInputBufFile : public CInputFile {
 public:
  CInputBufFile();
  ~CInputBufFile();

  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t ReadCounted(void* buffer, std::uint32_t n, std::uint32_t* count) override
      QVX_SYMBOL("CInputBufFile_ReadCounted");
  std::uint32_t Read(void* buffer, std::uint32_t n) override QVX_SYMBOL("CInputBufFile_Read");
  std::uint32_t ReadByte(std::uint8_t* value) override QVX_SYMBOL("CInputBufFile_ReadByte");
  std::uint32_t GetPosition() override QVX_SYMBOL("CInputBufFile_GetPosition");
  std::uint32_t GetLength() override QVX_SYMBOL("CInputBufFile_GetLength");
  std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override QVX_SYMBOL("CInputBufFile_Seek");
  // The window is the file from the handle's current pointer to the
  // file's size beyond it.
  std::uint32_t AttachHandle(HANDLE handle) override QVX_SYMBOL("CInputBufFile_AttachHandle");
  // Gives the handle back positioned at the next unread byte.
  HANDLE DetachHandle() override QVX_SYMBOL("CInputBufFile_DetachHandle");
  char* GetFileNameA() override QVX_SYMBOL("CInputBufFile_GetFileNameA");
  wchar_t* GetFileNameW() override QVX_SYMBOL("CInputBufFile_GetFileNameW");

  std::uint32_t AttachRange(HANDLE file, std::uint32_t start, std::uint32_t length)
      QVX_SYMBOL("CInputBufFile_AttachRange");
  std::uint32_t Attach(HANDLE file) QVX_SYMBOL("CInputBufFile_Attach");
  // Opening keeps the file and its name: the destructor closes it. Opening
  // or attaching another file gives up the earlier one first, so a failed
  // open leaves the stream without a file (handle -1, no name).
  std::uint32_t OpenA(const char* name) QVX_SYMBOL("CInputBufFile_OpenA");
  std::uint32_t OpenRangeA(const char* name, std::uint32_t start, std::uint32_t length)
      QVX_SYMBOL("CInputBufFile_OpenRangeA");
  std::uint32_t OpenW(const wchar_t* name) QVX_SYMBOL("CInputBufFile_OpenW");
  std::uint32_t OpenRangeW(const wchar_t* name, std::uint32_t start, std::uint32_t length)
      QVX_SYMBOL("CInputBufFile_OpenRangeW");

  HANDLE handle;
  std::uint32_t position;  // absolute file offset of the next byte delivered
  std::uint8_t* buffer;    // kInputBufferSize bytes, from the first attach on
  std::uint8_t* bufferPointer;
  std::uint32_t bufferedCount;
  wchar_t* wideName;
  char* ansiName;
  std::uint32_t windowStart;
  std::uint32_t windowLength;
};

// Reads a block in memory, the caller's or its own.
class CInputMemFile : public CInputFile {
 public:
  CInputMemFile();
  ~CInputMemFile();

  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t ReadCounted(void* buffer, std::uint32_t n, std::uint32_t* count) override
      QVX_SYMBOL("CInputMemFile_ReadCounted");
  std::uint32_t Read(void* buffer, std::uint32_t n) override QVX_SYMBOL("CInputMemFile_Read");
  std::uint32_t ReadByte(std::uint8_t* value) override QVX_SYMBOL("CInputMemFile_ReadByte");
  std::uint32_t GetPosition() override QVX_SYMBOL("CInputMemFile_GetPosition");
  std::uint32_t GetLength() override QVX_SYMBOL("CInputMemFile_GetLength");
  std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override QVX_SYMBOL("CInputMemFile_Seek");
  std::uint32_t AttachHandle(HANDLE handle) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
  HANDLE DetachHandle() override QVX_SYMBOL(QVX_BODY_RETURN_MINUS_ONE);
  // Points into the block: nothing is copied and nothing is freed.
  void* ReadAlloc(std::uint32_t n) override QVX_SYMBOL("CInputMemFile_ReadAlloc");
  void FreeAlloc(void* block) override QVX_SYMBOL(QVX_BODY_NOTHING_1);
  char* GetFileNameA() override QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  wchar_t* GetFileNameW() override QVX_SYMBOL(QVX_BODY_RETURN_ZERO);

  std::uint32_t Attach(const void* data, std::uint32_t size) QVX_SYMBOL("CInputMemFile_Attach");
  std::uint32_t Allocate(std::uint32_t size) QVX_SYMBOL("CInputMemFile_Allocate");

  std::uint8_t* block;
  std::uint8_t* readPointer;
  std::uint32_t position;
  std::uint32_t remaining;
  std::uint32_t owned;  // 1 when the stream frees the block
};

// The abstract output stream.
class COutputFile {
 public:
  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual std::uint32_t Write(const void* data, std::uint32_t n) = 0;
  virtual std::uint32_t Flush() = 0;
  virtual std::uint32_t GetLength() = 0;
  virtual std::uint32_t GetPosition() = 0;
  virtual std::uint32_t Seek(std::int32_t offset, std::int32_t origin) = 0;
  virtual char* GetFileNameA() = 0;
  virtual wchar_t* GetFileNameW() = 0;

  // Little-endian unless named BE.
  std::uint32_t WriteUInt32(const std::uint32_t* value) QVX_SYMBOL("COutputFile_WriteUInt32");
  std::uint32_t WriteUInt16(const std::uint16_t* value) QVX_SYMBOL("COutputFile_WriteUInt16");
  std::uint32_t WriteUInt32BE(const std::uint32_t* value) QVX_SYMBOL("COutputFile_WriteUInt32BE");
  std::uint32_t WriteUInt16BE(const std::uint16_t* value) QVX_SYMBOL("COutputFile_WriteUInt16BE");

 protected:
  COutputFile() = default;
  ~COutputFile() = default;
};

// A buffered file. Writes are collected only while appending at the end of
// the file; a seek into the middle flushes and writes straight through. When
// that flush fails, the seek answers kSeekFailed and the stream keeps
// appending, its bytes still buffered. Opening or attaching another file
// first writes out and gives up the earlier one.
class COutputBufFile : public COutputFile {
 public:
  COutputBufFile();
  ~COutputBufFile();

  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t Write(const void* data, std::uint32_t n) override QVX_SYMBOL("COutputBufFile_Write");
  std::uint32_t Flush() override QVX_SYMBOL("COutputBufFile_Flush");
  std::uint32_t GetLength() override QVX_SYMBOL("COutputBufFile_GetLength");
  std::uint32_t GetPosition() override QVX_SYMBOL("COutputBufFile_GetPosition");
  std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override QVX_SYMBOL("COutputBufFile_Seek");
  char* GetFileNameA() override QVX_SYMBOL("COutputBufFile_GetFileNameA");
  wchar_t* GetFileNameW() override QVX_SYMBOL("COutputBufFile_GetFileNameW");

  std::uint32_t AttachHandle(HANDLE file, std::uint32_t bufferSize) QVX_SYMBOL("COutputBufFile_AttachHandle");
  std::uint32_t CreateA(const char* name, std::uint32_t bufferSize) QVX_SYMBOL("COutputBufFile_CreateA");
  std::uint32_t CreateW(const wchar_t* name, std::uint32_t bufferSize) QVX_SYMBOL("COutputBufFile_CreateW");

  HANDLE handle;
  wchar_t* wideName;
  std::uint8_t* buffer;
  std::uint8_t* bufferWritePointer;
  std::uint32_t bufferedCount;
  std::uint32_t bufferSize;
  std::uint32_t buffering;  // 1 while writes are collected in the buffer
  char* ansiName;
};

// A growing block in memory, or the caller's fixed buffer.
class COutputMemFile : public COutputFile {
 public:
  COutputMemFile();
  ~COutputMemFile();

  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t Write(const void* data, std::uint32_t n) override QVX_SYMBOL("COutputMemFile_Write");
  std::uint32_t Flush() override QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  std::uint32_t GetLength() override QVX_SYMBOL("COutputMemFile_GetLength");
  std::uint32_t GetPosition() override QVX_SYMBOL("COutputMemFile_GetPosition");
  std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override QVX_SYMBOL("COutputMemFile_Seek");
  char* GetFileNameA() override QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  wchar_t* GetFileNameW() override QVX_SYMBOL(QVX_BODY_RETURN_ZERO);

  std::uint32_t Allocate(std::uint32_t size) QVX_SYMBOL("COutputMemFile_Allocate");
  std::uint32_t AttachBuffer(void* buffer, std::uint32_t size) QVX_SYMBOL("COutputMemFile_AttachBuffer");
  // Hands the block to the caller (free it with FreeMemory) and empties the stream.
  void* Detach() QVX_SYMBOL("COutputMemFile_Detach");

  std::uint8_t* block;
  std::uint8_t* writePointer;
  std::uint32_t capacity;
  std::uint32_t length;  // the highest end ever written
  std::uint32_t growthStep;
  std::uint32_t growable;  // 1 when the stream owns the block and may grow it
};

// Layouts shared with the runtime program (the vtable pointer comes first).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
QVX_ASSERT_SIZE_I686(CInputFile, 4);
QVX_ASSERT_SIZE_I686(CInputBufFile, 40);
QVX_ASSERT_OFFSET_I686(CInputBufFile, handle, 4);
QVX_ASSERT_OFFSET_I686(CInputBufFile, position, 8);
QVX_ASSERT_OFFSET_I686(CInputBufFile, buffer, 12);
QVX_ASSERT_OFFSET_I686(CInputBufFile, bufferPointer, 16);
QVX_ASSERT_OFFSET_I686(CInputBufFile, bufferedCount, 20);
QVX_ASSERT_OFFSET_I686(CInputBufFile, wideName, 24);
QVX_ASSERT_OFFSET_I686(CInputBufFile, ansiName, 28);
QVX_ASSERT_OFFSET_I686(CInputBufFile, windowStart, 32);
QVX_ASSERT_OFFSET_I686(CInputBufFile, windowLength, 36);
QVX_ASSERT_SIZE_I686(CInputMemFile, 24);
QVX_ASSERT_OFFSET_I686(CInputMemFile, block, 4);
QVX_ASSERT_OFFSET_I686(CInputMemFile, readPointer, 8);
QVX_ASSERT_OFFSET_I686(CInputMemFile, position, 12);
QVX_ASSERT_OFFSET_I686(CInputMemFile, remaining, 16);
QVX_ASSERT_OFFSET_I686(CInputMemFile, owned, 20);
QVX_ASSERT_SIZE_I686(COutputFile, 4);
QVX_ASSERT_SIZE_I686(COutputBufFile, 36);
QVX_ASSERT_OFFSET_I686(COutputBufFile, handle, 4);
QVX_ASSERT_OFFSET_I686(COutputBufFile, wideName, 8);
QVX_ASSERT_OFFSET_I686(COutputBufFile, buffer, 12);
QVX_ASSERT_OFFSET_I686(COutputBufFile, bufferWritePointer, 16);
QVX_ASSERT_OFFSET_I686(COutputBufFile, bufferedCount, 20);
QVX_ASSERT_OFFSET_I686(COutputBufFile, bufferSize, 24);
QVX_ASSERT_OFFSET_I686(COutputBufFile, buffering, 28);
QVX_ASSERT_OFFSET_I686(COutputBufFile, ansiName, 32);
QVX_ASSERT_SIZE_I686(COutputMemFile, 28);
QVX_ASSERT_OFFSET_I686(COutputMemFile, block, 4);
QVX_ASSERT_OFFSET_I686(COutputMemFile, writePointer, 8);
QVX_ASSERT_OFFSET_I686(COutputMemFile, capacity, 12);
QVX_ASSERT_OFFSET_I686(COutputMemFile, length, 16);
QVX_ASSERT_OFFSET_I686(COutputMemFile, growthStep, 20);
QVX_ASSERT_OFFSET_I686(COutputMemFile, growable, 24);
#pragma GCC diagnostic pop

// Constructors and destructors for objects in the caller's memory: a
// constructor returns its object; a destructor does not free it.
QVXS2_API QVX_THISCALL CInputBufFile* CInputBufFile_Construct(CInputBufFile* self);
QVXS2_API QVX_THISCALL void CInputBufFile_Destruct(CInputBufFile* self);
QVXS2_API QVX_THISCALL CInputMemFile* CInputMemFile_Construct(CInputMemFile* self);
QVXS2_API QVX_THISCALL void CInputMemFile_Destruct(CInputMemFile* self);
QVXS2_API QVX_THISCALL COutputBufFile* COutputBufFile_Construct(COutputBufFile* self);
QVXS2_API QVX_THISCALL void COutputBufFile_Destruct(COutputBufFile* self);
QVXS2_API QVX_THISCALL COutputMemFile* COutputMemFile_Construct(COutputMemFile* self);
QVXS2_API QVX_THISCALL void COutputMemFile_Destruct(COutputMemFile* self);

// Objects on the library heap, deleted with ReleaseObject; null when memory fails.
QVXS2_API CInputBufFile* NewInputBufFile();
QVXS2_API CInputMemFile* NewInputMemFile();

// Frees a block from the library heap (FreeMemory of the block).
QVXS2_API void FreeBlock(void* block);
