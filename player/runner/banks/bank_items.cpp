/*
 * Loads images, fonts, sounds and music from an application's bank chunks into the media library
 * on demand, and maps each item's index in the data to its library handle and back.
 * RecordBankPosition has to come before ReadBankOffsets, which turns stored offsets into file
 * positions with the body position kept in a shared static. LoadBankItem then adds a reference to
 * an item already loaded, or reads it through ItemReader into a shared scratch buffer. Sizes from
 * the data are checked before buffers are reserved for them. The static buffers and counters are
 * unguarded, so loads must not overlap.
 */
#include "runner/banks/bank_items.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "qvx/banks.h"
#include "qvx/files.h"
#include "qvx/fonts.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/sound_bank.h"
#include "runner/data/inflate.h"
#include "runner/data/load_errors.h"
#include "runner/data/temp_folders.h"
#include "shell/program_options.h"

namespace qvx::player {

namespace {

// Where the body of the last bank chunk read lies: item offsets count from it.
std::uint32_t lastBankBody = 0;
// Shared by all applications and never set back, so two music files of one run do not get the same
// number.
std::int32_t musicFileCounter = 0;

// zlib cannot unpack one byte into more than about 1032.
constexpr std::uint64_t kLargestInflateRatio = 1032;
// An allowance on top of the ratio: a stream of 10 bytes may claim at most 10 * 1032 + 64 = 10384
// bytes.
constexpr std::uint32_t kInflateSlack = 64;

constexpr std::size_t kStoredImageHeaderSize = 32;
constexpr std::size_t kSoundHeaderSize = 24;
constexpr std::uint32_t kFontRecordNarrow = sizeof(FontInfoA);
constexpr std::uint32_t kFontRecordWide = sizeof(FontInfoW);
// A compressed font record may carry more than its logical font.
constexpr std::uint32_t kLargestFontRecord = 4096;
constexpr std::uint32_t kMidiCopyBlock = 0x4000;

// The image header of the data (32 bytes).
struct StoredImageHeader {
  std::uint32_t checksum;
  std::uint32_t referenceCount;
  // Used only when the bank's items are not compressed as a whole; otherwise the unpacked length
  // of the item gives the size.
  std::uint32_t dataSize;
  std::int16_t width;
  std::int16_t height;
  std::uint8_t depthMode;
  std::uint8_t flags;
  std::uint16_t unread14;
  std::int16_t hotSpotX;
  std::int16_t hotSpotY;
  std::int16_t actionPointX;
  std::int16_t actionPointY;
  std::uint32_t transparentColour;
};
QVX_ASSERT_SIZE(StoredImageHeader, 32);

// The sound and music header of the data (24 bytes).
struct StoredSoundHeader {
  std::uint32_t unread0;
  std::uint32_t unread4;
  std::uint32_t dataSize;  // the name and the data
  std::uint32_t flags;
  std::uint32_t unread16;
  std::uint32_t nameLength;  // characters, no terminator
};
QVX_ASSERT_SIZE(StoredSoundHeader, 24);

constexpr std::uint8_t kImagePixelsCompressed = 0x08;
// A mask over three bits: any one of them set means that the pixels are run coded.
constexpr std::uint8_t kImageRunCoding = 0x07;
constexpr std::uint8_t kImageAlpha = 0x10;
constexpr std::uint8_t kImageRunForm = 0x40;
constexpr std::uint32_t kAddImageAlways = 0x10;
constexpr std::int16_t kSubstituteImageSize = 8;
constexpr std::uint32_t kSoundReferenceFlags = kSoundLoadOnPlay | kSoundStreamFromFile;

// The library keeps music and sounds in one bank, so kMusicBank takes the default as well.
std::int32_t LibraryBank(int bank) {
  switch (bank) {
    case kImageBank: return kBankImages;
    case kFontBank: return kBankFonts;
    default: return kBankSounds;
  }
}

// A buffer reused from item to item: a frame load reads thousands.
class ItemBuffer {
 public:
  // At least `size` bytes; null when memory runs out.
  std::uint8_t* Take(std::size_t size) { return Pad(size, size); }
  // At least `total` bytes, the first `used` kept and the rest zero.
  std::uint8_t* Pad(std::size_t used, std::size_t total) {
    try {
      // The buffer only grows here, and growing may move it, so a pointer from an earlier call is
      // no longer valid after a larger request.
      if (bytes_.size() < total) bytes_.resize(total);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    // Growing zeroes only the new bytes; what an earlier item left in the reused part has to be
    // cleared here.
    if (total > used) std::memset(bytes_.data() + used, 0, total - used);
    return bytes_.data();
  }
  void Shrink() {
    // Swapping with an empty vector gives the memory back, which clear() would not. Up to 1 MiB (1
    // << 20 bytes) is kept for the next item.
    if (bytes_.capacity() > (1u << 20)) std::vector<std::uint8_t>().swap(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// One buffer serves every bank and application, so an item's bytes must be handed to the library
// before the next item is read.
ItemBuffer& Scratch() {
  static ItemBuffer buffer;
  return buffer;
}

// The file at the item's position, bounded by the file's end. The position
// is kept here: a frame's thousands of items would otherwise ask the system
// for it again and again.
class ItemReader {
 public:
  ItemReader(HANDLE file, std::uint32_t position) : file_(file), end_(GetFileLength(file)), position_(position) {
    // The position must lie inside the file and the seek must land on it; otherwise the reader
    // starts out failed and every read through it fails.
    ok_ = position < end_ && SeekFileFromStart(file, static_cast<std::int32_t>(position)) == position;
  }
  bool ok() const { return ok_; }
  HANDLE file() const { return file_; }
  std::uint32_t position() const { return position_; }
  // This is 0 once a read has failed, so size checks made against it refuse anything but an empty
  // read.
  std::uint32_t Remaining() const { return ok_ && position_ < end_ ? end_ - position_ : 0; }
  bool Read(void* destination, std::uint32_t size) {
    // Failure sticks: after one failed or oversized read, later ones return false without touching
    // the file, and the position stays at the last good byte.
    ok_ = ok_ && size <= Remaining() && ReadFileBytes(file_, destination, size) == 0;
    if (ok_) position_ += size;
    return ok_;
  }
  template <typename T>
  bool Read(T& value) {
    return Read(&value, sizeof value);
  }
  // A u32 compressed length, then a zlib stream unpacking to exactly
  // `size` bytes at `destination`.
  bool Inflate(void* destination, std::uint32_t size) {
    std::uint32_t length = 0;
    return Read(length) && InflateBytes(destination, size, length);
  }
  // `length` bytes of zlib stream unpacking to exactly `size` bytes: read
  // whole, then inflated from memory.
  bool InflateBytes(void* destination, std::uint32_t size, std::uint32_t length) {
    // The product is worked out in 64 bits because the ratio constant is 64-bit, so a large length
    // cannot wrap. For a length of 100 the limit is 100 * 1032 + 64 = 103264 bytes.
    if (!ok_ || length > Remaining() || size > length * kLargestInflateRatio + kInflateSlack) return ok_ = false;
    std::uint8_t* stream = StreamBuffer().Take(length);
    ok_ = stream && Read(stream, length) && InflateMemory(destination, size, stream, length) == 0;
    return ok_;
  }
  // Whether `size` unpacked bytes could come from what follows.
  bool CouldInflateTo(std::uint32_t size) const {
    // Callers ask this before they reserve the output buffer, so a length the rest of the file
    // could never yield is refused without a huge allocation.
    return size <= std::uint64_t{Remaining()} * kLargestInflateRatio + kInflateSlack;
  }

 private:
  // Kept apart from Scratch(), because the unpacked bytes usually go there: taking the stream from
  // the same buffer would overwrite or move the destination.
  static ItemBuffer& StreamBuffer() {
    static ItemBuffer buffer;
    return buffer;
  }

  HANDLE file_;
  std::uint32_t end_;
  std::uint32_t position_;
  bool ok_;
};

// What the library may read of an image's pixels: the size to hand it
// (the data with zero padding), or 0 when the data cannot be the image's.
std::size_t PixelReadBound(std::int32_t width, std::int32_t height, std::uint8_t mode, std::uint8_t flags,
                           const std::uint8_t* pixels, std::size_t size, bool substituted) {
  const std::uint32_t alpha = (flags & kImageAlpha) ? kAddAlpha : 0;
  std::size_t need = GetImageDataSize(width, height, mode | alpha);
  if (need == 0) return 0;
  if (mode == kMode4Bit) need += GetImageDataSize(width, height, mode);
  // Adds one bit per pixel, with rows rounded up to 16 pixels: a width of 20 becomes 32, which is
  // 4 bytes a row.
  if (mode == kMode4BitImage) need += ((static_cast<std::size_t>(width) + 15) & ~std::size_t{15}) / 8 * height;
  const bool coded = flags & kImageRunCoding;
  if (flags & kImageRunForm) {
    if (size < sizeof(std::uint32_t)) return 0;
    std::uint32_t total;
    std::memcpy(&total, pixels, sizeof total);
    // The run form begins with its total length. Uncoded data must really hold that many bytes, or
    // the image is refused.
    if (!coded) return total <= size ? size : 0;
    // A coded form is read no further than its longest coding.
    if (total > (1u << 28)) return 0;
    // Padding covers twice the stated total plus 16 bytes: a total of 1000 with 600 bytes of data
    // gives 2016. The cap above keeps a false total from asking for a huge buffer.
    return std::max<std::size_t>(size, std::size_t{total} * 2 + 16);
  }
  // Coded pixels may be shorter than the plain image, so a small size is no error here. A need of
  // 300 bytes gives a bound of at least 616.
  if (coded) return std::max(size, need * 2 + 16);
  // Plain pixels must be complete. Only a substituted image may fall short, as its dimensions did
  // not come from the data, and zero bytes make up the rest.
  if (size < need && !substituted) return 0;
  return std::max(size, need);
}

// The image whose pixels are the buffer's `size` bytes from `start`.
std::uint16_t AddLoadedImage(ApplicationRecord& application, const StoredImageHeader& stored, ItemBuffer& buffer,
                             std::size_t start, std::size_t size, const std::uint8_t* paletteRemap) {
  std::int32_t width = stored.width;
  std::int32_t height = stored.height;
  std::uint8_t flags = stored.flags;
  // An image without a positive width and height is loaded as 8 by 8 instead of being refused. Its
  // run-coding bits are cleared, since coded runs would not fit the new dimensions.
  const bool substituted = width <= 0 || height <= 0;
  if (substituted) {
    width = height = kSubstituteImageSize;
    flags &= ~kImageRunCoding;
  }
  // The caller has already filled this many bytes of the buffer, so the call neither moves nor
  // clears anything and just returns the data.
  const std::uint8_t* bytes = buffer.Take(start + size);
  if (!bytes) return 0;
  const std::size_t bound = PixelReadBound(width, height, stored.depthMode, flags, bytes + start, size, substituted);
  if (bound == 0) return 0;
  // Zero bytes behind the pixels as far as the library may read.
  bytes = buffer.Pad(start + size, start + bound);
  if (!bytes) return 0;
  // The stored flags go into the second byte and the depth mode into the lowest: flags 0x10 and
  // mode 0x03 give 0x1003, to which 0x10 is added to make 0x1013.
  std::uint32_t addFlags = (std::uint32_t{flags} << 8) | stored.depthMode | kAddImageAlways;
  if (!Options().imageBankOption) addFlags |= kAddStoreRunForm;
  const std::int32_t handle =
      AddImage(application.mediaApp, width, height, stored.hotSpotX, stored.hotSpotY, stored.actionPointX,
               stored.actionPointY, stored.transparentColour, addFlags, bytes + start, paletteRemap);
  // The bank maps hold 16-bit handles and use 0 for an item that is not loaded, so only 1 to
  // 0xFFFF can be passed on.
  return handle > 0 && handle <= 0xFFFF ? static_cast<std::uint16_t>(handle) : 0;
}

std::uint16_t LoadImageItem(ApplicationRecord& application, ItemReader& reader, bool compressed,
                            const std::uint8_t* paletteRemap) {
  ItemBuffer& buffer = Scratch();
  StoredImageHeader stored;
  // In a compressed bank the header and the pixels come out of one stream, so the pixels start 32
  // bytes into the buffer. Otherwise the header is stored plain, and a flag in it says whether the
  // pixels alone are compressed.
  if (compressed) {
    std::uint32_t decoded = 0;
    if (!reader.Read(decoded) || decoded < sizeof stored || !reader.CouldInflateTo(decoded)) return 0;
    std::uint8_t* bytes = buffer.Take(decoded);
    if (!bytes || !reader.Inflate(bytes, decoded)) return 0;
    std::memcpy(&stored, bytes, sizeof stored);
    return AddLoadedImage(application, stored, buffer, sizeof stored, decoded - sizeof stored, paletteRemap);
  }
  if (!reader.Read(stored) || stored.dataSize == 0) return 0;
  std::uint32_t size = stored.dataSize;
  if (stored.flags & kImagePixelsCompressed) {
    // The data size includes the four bytes of the unpacked length in front of the stream: a data
    // size of 100 leaves a stream of 96 bytes. From here on size is the unpacked length.
    if (stored.dataSize < sizeof size || !reader.Read(size) || !reader.CouldInflateTo(size)) return 0;
    std::uint8_t* pixels = buffer.Take(size);
    if (!pixels || !reader.InflateBytes(pixels, size, stored.dataSize - sizeof size)) return 0;
  } else {
    std::uint8_t* pixels = size <= reader.Remaining() ? buffer.Take(size) : nullptr;
    if (!pixels || !reader.Read(pixels, size)) return 0;
  }
  return AddLoadedImage(application, stored, buffer, 0, size, paletteRemap);
}

std::uint16_t LoadFontItem(ApplicationRecord& application, ItemReader& reader, bool compressed) {
  const bool wide = application.wideStrings;
  const std::uint32_t recordSize = wide ? kFontRecordWide : kFontRecordNarrow;
  // Aligned for the wider record because the bytes are read through a FontInfoW or FontInfoA
  // pointer below.
  alignas(FontInfoW) std::uint8_t record[kFontRecordWide]{};
  if (compressed) {
    std::uint32_t decoded = 0;
    if (!reader.Read(decoded) || decoded < recordSize || decoded > kLargestFontRecord) return 0;
    std::uint8_t* bytes = Scratch().Take(decoded);
    if (!bytes || !reader.Inflate(bytes, decoded)) return 0;
    // The unpacked record may be longer than the structure; only its first part is kept.
    std::memcpy(record, bytes, recordSize);
  } else if (!reader.Read(record, recordSize)) {
    return 0;
  }
  std::uint32_t handle;
  if (wide) {
    auto* info = reinterpret_cast<FontInfoW*>(record);
    // The face name comes from the data and may fill its whole array, so the last character is
    // forced to 0. LF_FACESIZE is 32, which leaves 31 characters.
    info->font.lfFaceName[LF_FACESIZE - 1] = 0;
    handle = AddFontW(application.mediaApp, 0, info, 0, 0);
  } else {
    auto* info = reinterpret_cast<FontInfoA*>(record);
    info->font.lfFaceName[LF_FACESIZE - 1] = 0;
    handle = AddFontA(application.mediaApp, 0, info, 0, 0);
  }
  return handle <= 0xFFFF ? static_cast<std::uint16_t>(handle) : 0;
}

std::uint32_t NameBytes(const ApplicationRecord& application, const StoredSoundHeader& header) {
  // The product can wrap in 32 bits: 0x80000001 wide characters come out as 2 bytes. That is why
  // callers compare the character count with the data size as well as the byte count.
  return header.nameLength * (application.wideStrings ? 2u : 1u);
}

// A sound left in the file: the library reads it when it plays.
std::uint16_t AddSoundReferenceItem(ApplicationRecord& application, ItemReader& reader,
                                    const StoredSoundHeader& header, bool compressed) {
  SoundFileReference reference{};
  const bool streamed = header.flags & kSoundStreamFromFile;
  const bool pathKnown = application.filePath && application.filePath[0];
  // A streamed sound with a known path is described by that path. Any other reference borrows the
  // reader's handle, so the bank's file must stay open for as long as the sound is loaded.
  reference.file = streamed && pathKnown ? INVALID_HANDLE_VALUE : reader.file();
  // The reader is just past the header, so the offset points at the name, or in a compressed bank
  // at the stream's length. The length below is always the unpacked size of name and data.
  reference.offset = reader.position();
  reference.length = header.dataSize;
  reference.nameCharacters = header.nameLength;
  reference.compressed = compressed ? 1 : 0;
  reference.fileName = streamed ? application.filePath : nullptr;
  const std::int32_t handle =
      AddSoundW(application.mediaApp, header.flags, L"", &reference, static_cast<std::uint32_t>(sizeof reference));
  return handle > 0 && handle <= 0xFFFF ? static_cast<std::uint16_t>(handle) : 0;
}

std::uint16_t LoadSoundItem(ApplicationRecord& application, ItemReader& reader, bool compressed) {
  StoredSoundHeader header;
  if (!reader.Read(header)) return 0;
  const bool wide = application.wideStrings;
  // Only an application with wide strings leaves sounds in the file; an 8-bit one loads them into
  // memory whatever these flags say.
  if (wide && (header.flags & kSoundReferenceFlags)) return AddSoundReferenceItem(application, reader, header, compressed);
  const std::uint32_t nameBytes = NameBytes(application, header);
  if (header.nameLength > header.dataSize || nameBytes > header.dataSize) return 0;
  std::uint8_t* data = nullptr;
  // A sound's header is stored plain even in a compressed bank, and only the name and data are
  // packed. Music items differ: their header is inside the stream.
  if (compressed) {
    if (!reader.CouldInflateTo(header.dataSize)) return 0;
    data = Scratch().Take(header.dataSize);
    if (!data || !reader.Inflate(data, header.dataSize)) return 0;
  } else {
    if (header.dataSize > reader.Remaining()) return 0;
    data = Scratch().Take(header.dataSize);
    if (!data || !reader.Read(data, header.dataSize)) return 0;
  }
  std::int32_t handle;
  if (wide) {
    std::wstring name(header.nameLength, L'\0');
    std::memcpy(name.data(), data, nameBytes);
    // The sample follows the name directly: with 5 wide characters and a data size of 1010, the
    // name takes 10 bytes and the sample 1000. The copy in a string gives the name the terminator
    // it lacks in the data.
    handle = AddSoundW(application.mediaApp, kSoundKindSample, name.c_str(), data + nameBytes,
                       header.dataSize - nameBytes);
  } else {
    const std::string name(reinterpret_cast<const char*>(data), nameBytes);
    handle = AddSoundA(application.mediaApp, kSoundKindSample, name.c_str(), data + nameBytes,
                       header.dataSize - nameBytes);
  }
  return handle > 0 && handle <= 0xFFFF ? static_cast<std::uint16_t>(handle) : 0;
}

std::wstring WideName(const ApplicationRecord& application, const std::uint8_t* bytes, std::uint32_t characters) {
  if (application.wideStrings) {
    std::wstring name(characters, L'\0');
    std::memcpy(name.data(), bytes, std::size_t{characters} * 2);
    return name;
  }
  // The first call only measures and the second converts. For an empty name the measured length is
  // 0, the conversion is skipped and the name stays empty.
  const int length = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes),
                                         static_cast<int>(characters), nullptr, 0);
  std::wstring name(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(characters), name.data(),
                        length);
  }
  return name;
}

// The MIDI data into a new temporary file; the file's path, or "" (and no
// file) on failure.
template <typename WriteData>
std::wstring WriteMusicFile(ApplicationRecord& application, WriteData&& writeData) {
  // The folder is made for the first file that needs it and kept in the record; CloseApplication
  // removes it.
  if (!application.tempFolder && CreateTempFolder(&application.tempFolder) != 0) return {};
  wchar_t fileName[32];
  std::swprintf(fileName, std::size(fileName), L"Mid%d.mid", NextMusicFileNumber());
  // No separator is put in between, so the folder's path has to end with one.
  std::wstring path = std::wstring(application.tempFolder) + fileName;
  HANDLE file = CreateNewFileW(path.c_str());
  if (file == INVALID_HANDLE_VALUE) return {};
  const bool written = writeData(file);
  // Closed on both outcomes, and before a half-written file is deleted.
  CloseFileHandle(file);
  if (!written) {
    DeleteFileW(path.c_str());
    return {};
  }
  return path;
}

bool WriteAll(HANDLE file, const void* data, std::uint32_t size) { return WriteFileBytes(file, data, size) == 0; }

std::uint16_t LoadMusicItem(ApplicationRecord& application, ItemReader& reader, bool compressed) {
  StoredSoundHeader header;
  std::wstring name;
  std::wstring path;
  if (compressed) {
    std::uint32_t decoded = 0;
    if (!reader.Read(decoded) || decoded < sizeof header || !reader.CouldInflateTo(decoded)) return 0;
    std::uint8_t* bytes = Scratch().Take(decoded);
    if (!bytes || !reader.Inflate(bytes, decoded)) return 0;
    std::memcpy(&header, bytes, sizeof header);
    const std::uint32_t nameBytes = NameBytes(application, header);
    // The data must fit in what was unpacked behind the 24-byte header: 1024 unpacked bytes allow
    // a data size of at most 1000.
    if (header.nameLength > header.dataSize || nameBytes > header.dataSize ||
        header.dataSize > decoded - sizeof header) {
      return 0;
    }
    const std::uint8_t* data = bytes + sizeof header;
    name = WideName(application, data, header.nameLength);
    path = WriteMusicFile(application, [&](HANDLE file) {
      return WriteAll(file, data + nameBytes, header.dataSize - nameBytes);
    });
  } else {
    if (!reader.Read(header)) return 0;
    const std::uint32_t nameBytes = NameBytes(application, header);
    if (header.nameLength > header.dataSize || nameBytes > header.dataSize ||
        header.dataSize > reader.Remaining()) {
      return 0;
    }
    std::vector<std::uint8_t> nameData(nameBytes);
    if (!reader.Read(nameData.data(), nameBytes)) return 0;
    name = WideName(application, nameData.data(), header.nameLength);
    path = WriteMusicFile(application, [&](HANDLE file) {
      std::uint8_t* block = Scratch().Take(kMidiCopyBlock);
      if (!block) return false;
      // The data is copied in blocks of 16 KiB so that a long piece needs no buffer of its own
      // size: 40000 bytes go as 16384, 16384 and 7232.
      for (std::uint32_t left = header.dataSize - nameBytes; left > 0;) {
        const std::uint32_t part = std::min(left, kMidiCopyBlock);
        if (!reader.Read(block, part) || !WriteAll(file, block, part)) return false;
        left -= part;
      }
      return true;
    });
  }
  if (path.empty()) return 0;
  // What the library is given as the sound's data is the path with its terminator, not the music
  // itself. ReleaseBankItem reads it back from there to find the file to delete.
  const std::int32_t handle =
      AddSoundW(application.mediaApp, kSoundKindMidi, name.c_str(), path.c_str(),
                static_cast<std::uint32_t>((path.size() + 1) * sizeof(wchar_t)));
  if (handle <= 0 || handle > 0xFFFF) {
    // An entry whose handle does not fit in 16 bits could never be released through the maps, so
    // it is removed at once, and its file with it.
    if (handle > 0) DeleteSound(application.mediaApp, handle);
    DeleteFileW(path.c_str());
    return 0;
  }
  return static_cast<std::uint16_t>(handle);
}

bool HasFile(HANDLE file) { return file != INVALID_HANDLE_VALUE && file != nullptr; }

// The bank's file handle is left alone: ReadBankOffsets calls this after RecordBankPosition has
// set it, and the items are still to be read from that file.
void FreeBankTables(ApplicationBank& bank) {
  FreeBlock(bank.offsets);
  FreeBlock(bank.handleToIndex);
  FreeBlock(bank.indexToHandle);
  FreeBlock(bank.loadWork);
  FreeMemory(&bank.extraBlock);
  bank.entryCount = 0;
  bank.handleMapSize = 0;
  bank.loadEntryCount = 0;
}

void ReleaseImageTable(ApplicationRecord& application, std::uint8_t*& table, std::uint32_t& length) {
  // Handle 0 means no image, so the search starts at 1. The limit of 0xFFFF keeps the cast below
  // from cutting a handle down to another image's.
  for (std::uint32_t handle = 1; table && handle < length && handle <= 0xFFFF; ++handle) {
    if (table[handle]) ReleaseBankItemCompletely(application, kImageBank, static_cast<std::uint16_t>(handle));
  }
  FreeBlock(table);
  length = 0;
}

// Grows a run-time image table to hold the handle (new bytes zero) and
// flags it; false, the table as it was, when it cannot grow.
bool RecordInImageTable(std::uint8_t*& table, std::uint32_t& length, std::uint16_t handle) {
  if (handle >= length) {
    // The table grows to just past the handle: with 100 entries, handle 300 makes it 301, and
    // entries 100 to 300 are cleared.
    const std::uint32_t grown = std::uint32_t{handle} + 1;
    std::uint8_t* bigger = table;
    if (!(bigger ? ReallocateBlock(grown, bigger) : AllocateBlock(grown, bigger))) return false;
    std::fill(bigger + length, bigger + grown, std::uint8_t{0});
    table = bigger;
    length = grown;
  }
  table[handle] = 1;
  return true;
}

}  // namespace

std::int32_t NextMusicFileNumber() { return musicFileCounter++; }

std::int32_t RecordBankPosition(ApplicationRecord& application, int bank, HANDLE file, std::uint32_t bodyPosition) {
  application.banks[bank].file = file;
  // Only the latest position is kept, not one per bank, so a bank's offsets must be read before
  // the next bank's position is recorded.
  lastBankBody = bodyPosition;
  return 0;
}

std::int32_t ReadBankOffsets(ApplicationRecord& application, int bank, HANDLE file, const ChunkHeader& header) {
  void* block = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadChunkAlloc(file, header, &block, nullptr, &size)) return code;
  const std::uint32_t count = size / sizeof(std::uint32_t);
  // Index 0xFFFF means none: no bank holds more items than that.
  if (count >= kNoBankIndex) {
    FreeMemory(&block);
    return kErrorFile;
  }
  ApplicationBank& record = application.banks[bank];
  // The new block now belongs to the bank, so tables from an earlier read are freed before it is
  // stored.
  FreeBankTables(record);
  record.offsets = static_cast<std::uint32_t*>(block);
  record.entryCount = static_cast<std::uint16_t>(count);
  const bool shifted = application.fileHeader.authoringBuild > kLastBuildWithoutOffsetShift &&
                       (application.header.flags1 & kHeaderCompressedBankItems);
  const std::uint32_t fileLength = GetFileLength(file);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t& offset = record.offsets[i];
    // An offset of 0 marks an index without an item and must stay 0; adding the body position
    // would make it look like a real one.
    if (offset == 0) continue;
    // An offset smaller than the shift cannot be valid. It becomes 0xFFFFFFFF, which together with
    // the body position always fails the file length test below and so ends as 0.
    if (shifted) offset = offset >= kOffsetShift ? offset - kOffsetShift : 0xFFFFFFFF;
    // An item outside the file is no item.
    const std::uint64_t position = std::uint64_t{offset} + lastBankBody;
    offset = position < fileLength ? static_cast<std::uint32_t>(position) : 0;
  }
  if (!AllocateBlock(kInitialHandleMapSize, record.handleToIndex) ||
      !AllocateBlock(std::size_t{count} + 1, record.indexToHandle)) {
    return kErrorNotEnoughMemory;
  }
  // Filled with the no-index value because 0 is a valid index.
  std::fill_n(record.handleToIndex, kInitialHandleMapSize, kNoBankIndex);
  record.handleMapSize = kInitialHandleMapSize;
  return 0;
}

std::uint16_t BankItemHandle(const ApplicationRecord& application, int bank, std::uint16_t index) {
  const ApplicationBank& record = application.banks[bank];
  return record.indexToHandle && index < record.entryCount ? record.indexToHandle[index] : 0;
}

std::uint16_t BankItemIndex(const ApplicationRecord& application, int bank, std::uint16_t handle) {
  const ApplicationBank& record = application.banks[bank];
  return record.handleToIndex && handle < record.handleMapSize ? record.handleToIndex[handle] : kNoBankIndex;
}

bool SetBankItemHandle(ApplicationRecord& application, int bank, std::uint16_t index, std::uint16_t handle) {
  ApplicationBank& record = application.banks[bank];
  if (!record.indexToHandle || !record.handleToIndex || index >= record.entryCount) return false;
  const std::uint16_t old = record.indexToHandle[index];
  // The old handle's entry is cleared only if it still points to this index, since another index
  // may have been given the same handle in the meantime.
  if (old && old < record.handleMapSize && record.handleToIndex[old] == index) record.handleToIndex[old] = kNoBankIndex;
  record.indexToHandle[index] = handle;
  // A handle of 0 marks the item as not loaded, which leaves nothing to map back.
  if (!handle) return true;
  if (handle >= record.handleMapSize) {
    // The size is 16-bit: the map stops short of the last handle.
    const std::uint32_t size = std::min<std::uint32_t>(std::uint32_t{handle} + kInitialHandleMapSize, 0xFFFF);
    // Handle 0xFFFF ends up here. Its item can be found by index, but BankItemIndex will not find
    // it by handle.
    if (handle >= size) return true;
    void* block = record.handleToIndex;
    if (!ReallocMemory(size * sizeof(std::uint16_t), &block)) return false;
    record.handleToIndex = static_cast<std::uint16_t*>(block);
    // The added part must read as no index until a handle there is recorded.
    std::fill(record.handleToIndex + record.handleMapSize, record.handleToIndex + size, kNoBankIndex);
    record.handleMapSize = static_cast<std::uint16_t>(size);
  }
  record.handleToIndex[handle] = index;
  return true;
}

std::uint16_t LoadBankItem(ApplicationRecord& application, int bank, std::uint16_t index,
                           const std::uint8_t* paletteRemap) {
  ApplicationBank& record = application.banks[bank];
  if (index == kNoBankIndex || index >= record.entryCount) return 0;
  if (const std::uint16_t handle = BankItemHandle(application, bank, index)) {
    // An item already loaded is not read again, and paletteRemap has no effect on it. Each
    // successful load counts as one reference, to be matched by one release.
    AddBankItemReference(application, bank, handle);
    return handle;
  }
  if (!HasFile(record.file) || !record.offsets || record.offsets[index] == 0) return 0;
  ItemReader reader(record.file, record.offsets[index]);
  if (!reader.ok()) return 0;
  const bool compressed = application.header.flags1 & kHeaderCompressedBankItems;
  std::uint16_t handle = 0;
  switch (bank) {
    case kImageBank: handle = LoadImageItem(application, reader, compressed, paletteRemap); break;
    case kFontBank: handle = LoadFontItem(application, reader, compressed); break;
    case kSoundBank: handle = LoadSoundItem(application, reader, compressed); break;
    case kMusicBank: handle = LoadMusicItem(application, reader, compressed); break;
    default: break;
  }
  // Done after failed loads too, so that a single large item does not hold on to its memory.
  Scratch().Shrink();
  if (handle && !SetBankItemHandle(application, bank, index, handle)) {
    // Without its place in the maps the item would not be found again by its index, so it is
    // released instead of being returned.
    ReleaseBankItemCompletely(application, bank, handle);
    return 0;
  }
  return handle;
}

std::uint16_t LoadBankItem(ApplicationRecord& application, int bank, std::uint16_t index) {
  return LoadBankItem(application, bank, index, nullptr);
}

std::int32_t AddBankItemReference(ApplicationRecord& application, int bank, std::uint16_t handle) {
  MediaApp* app = application.mediaApp;
  switch (bank) {
    case kImageBank: return AddImageReference(app, handle);
    case kFontBank: return AddFontReference(app, handle);
    default: return AddSoundReference(app, handle);
  }
}

// The index maps are not touched here. After the last reference has gone, the item still looks
// loaded until SetBankItemHandle clears it or the bank is freed.
std::int32_t ReleaseBankItem(ApplicationRecord& application, int bank, std::uint16_t handle) {
  MediaApp* app = application.mediaApp;
  switch (bank) {
    case kImageBank: return DeleteImage(app, handle);
    case kFontBank: return DeleteFont(app, handle);
    case kSoundBank: return DeleteSound(app, handle);
    default: {
      // The entry's data is its temporary file's path.
      std::wstring path;
      // The path has to be copied before DeleteSound, because the data goes with the entry. It is
      // needed only when this is the last reference.
      if (GetSoundData(app, handle) && GetBankItemReferenceCount(application, bank, handle) == 1) {
        const auto* data = static_cast<const wchar_t*>(GetSoundData(app, handle));
        path.assign(data, wcsnlen(data, MAX_PATH));
      }
      const std::int32_t left = DeleteSound(app, handle);
      // The temporary file goes once no reference is left, as it is what the library plays from.
      if (left == 0 && !path.empty()) DeleteFileW(path.c_str());
      return left;
    }
  }
}

std::int32_t GetBankItemReferenceCount(const ApplicationRecord& application, int bank, std::uint16_t handle) {
  if (!handle) return 0;
  const BankEntry* entry = GetBankEntry(application.mediaApp, LibraryBank(bank), handle);
  return entry ? static_cast<std::int32_t>(entry->referenceCount) : 0;
}

void ReleaseBankItemCompletely(ApplicationRecord& application, int bank, std::uint16_t handle) {
  // The count is read once and limits the number of releases, so the loop ends even if the
  // library's count does not fall as expected.
  for (std::int32_t left = GetBankItemReferenceCount(application, bank, handle); left > 0; --left) {
    if (ReleaseBankItem(application, bank, handle) <= 0) break;
  }
}

bool IsBankItemPlaying(const ApplicationRecord& application, int bank, std::uint16_t handle) {
  return (bank == kSoundBank || bank == kMusicBank) && handle && IsSoundPlaying(application.mediaApp, handle) != 0;
}

void ReleaseReplacedImages(ApplicationRecord& application) {
  ReleaseImageTable(application, application.replacedImages, application.replacedImageCount);
}

void ReleaseBackdropImages(ApplicationRecord& application) {
  ReleaseImageTable(application, application.backdropImages, application.backdropImageCount);
}

bool RecordBackdropImage(ApplicationRecord& application, std::uint16_t handle) {
  return RecordInImageTable(application.backdropImages, application.backdropImageCount, handle);
}

bool RecordReplacedImage(ApplicationRecord& application, std::uint16_t handle) {
  return RecordInImageTable(application.replacedImages, application.replacedImageCount, handle);
}

bool ForgetReplacedImage(ApplicationRecord& application, std::uint16_t handle) {
  if (!application.replacedImages || handle >= application.replacedImageCount) return false;
  const bool recorded = application.replacedImages[handle] != 0;
  // Only the flag goes. The image keeps its references, and ReleaseReplacedImages will no longer
  // release it, so that is now up to the caller.
  application.replacedImages[handle] = 0;
  return recorded;
}

void StopApplicationSounds(ApplicationRecord& application) {
  MediaApp* app = application.mediaApp;
  for (int bank : {kSoundBank, kMusicBank}) {
    const ApplicationBank& record = application.banks[bank];
    for (std::uint32_t index = 0; record.indexToHandle && index < record.entryCount; ++index) {
      const std::uint16_t handle = record.indexToHandle[index];
      if (IsBankItemPlaying(application, bank, handle)) {
        StopSound(app, bank == kSoundBank ? kSoundKindSample : kSoundKindMidi, handle);
      }
    }
  }
  // The library takes a name in the same argument as a handle, so the pointer is passed as a Word.
  // This covers music played by file name, which has no entry in the bank maps.
  if (application.musicName && IsSoundPlaying(app, reinterpret_cast<Word>(application.musicName))) {
    StopSound(app, kSoundKindMidi, reinterpret_cast<Word>(application.musicName));
  }
  for (std::int32_t channel = 1; channel <= kChannelFileNameCount; ++channel) {
    const wchar_t* name = application.channelFileNames[channel - 1];
    // Channels count from 1 and the array from 0. A channel is stopped only if the library still
    // finds this name on it, so one that has since gone to another sound plays on.
    if (name && FindSoundChannel(app, reinterpret_cast<Word>(name)) == channel) StopChannel(app, channel);
  }
}

void FreeApplicationBanks(ApplicationRecord& application) {
  MediaApp* app = application.mediaApp;
  // The library's banks stay locked until the matching call at the end; a return added in between
  // would leave them locked.
  LockBank(app, -1);
  const bool compressed = application.header.flags1 & kHeaderCompressedBankItems;
  for (int bank = 0; bank < kApplicationBankCount; ++bank) {
    ApplicationBank& record = application.banks[bank];
    for (std::uint32_t index = 0; record.indexToHandle && index < record.entryCount; ++index) {
      if (const std::uint16_t handle = record.indexToHandle[index]) {
        ReleaseBankItemCompletely(application, bank, handle);
        // Cleared at once, so that no lookup returns a handle that has been released.
        record.indexToHandle[index] = 0;
      }
    }
    FreeBankTables(record);
    // A bank read from the application's own data file shares its handle, which CloseApplication
    // closes later. Only a separate file is closed here, and only after its items have been
    // released.
    if (!compressed && HasFile(record.file) && record.file != application.file) CloseFileHandle(record.file);
    record.file = INVALID_HANDLE_VALUE;
  }
  ReleaseReplacedImages(application);
  ReleaseBackdropImages(application);
  UnlockBank(app, -1);
}

}  // namespace qvx::player
