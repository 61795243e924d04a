/*
 * Notes where a frame's sub-chunks start while the application is being opened, and picks up the
 * frame's password and the first palette met, without building a frame record. ReadFrameChunk
 * handles one frame per call and uses application.frameChunkCount as that frame's index, so the
 * calls have to come in frame order. The offsets it stores are the ones LoadFrame later seeks to.
 */
#include <cstring>

#include "qvx/memory.h"
#include "runner/application/application_opening.h"
#include "runner/data/chunk_ids.h"
#include "runner/frames/frame_chunks.h"
#include "runner/data/load_errors.h"

namespace qvx::player {

namespace {

// Ends the scan early; no reader answers it.
constexpr std::int32_t kScanDone = 0x7FFFFFFF;


}  // namespace

std::int32_t ReadFrameChunk(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t body) {
  ApplicationRecord& application = opening.application;
  const std::uint32_t frame = application.frameChunkCount;
  // Frames beyond the header's count, or before the header, have no place.
  if (frame >= application.frameTableSize) return kErrorFile;
  application.frameOffsets[frame] = body;
  // Without a password table there is no password to look for. If a palette has been found too,
  // the frame's sub-chunks are not walked at all.
  bool passwordSettled = !application.framePasswords;
  const std::uint8_t* key = application.applicationKey;
  if (!passwordSettled || !opening.paletteFound) {
    const std::int32_t code =
        WalkBoundedChunkStream(opening.file, body, body + header.size, [&](const ChunkHeader& sub) -> std::int32_t {
          if (sub.id == chunks::kFrameHeaderChunk) {
            StoredFrameHeader frameHeader{};
            if (const std::int32_t read =
                    ReadChunkInto(opening.file, sub, &frameHeader, sizeof frameHeader, nullptr, key)) {
              return read;
            }
            // A header with the flag leaves the search open until the password chunk comes;
            // without the flag, just a missing palette keeps the walk going.
            if (!(frameHeader.flags & chunks::kFrameHasPassword)) passwordSettled = true;
          } else if (sub.id == chunks::kFramePasswordChunk && application.framePasswords) {
            ChunkText text;
            if (const std::int32_t read = ReadChunkText(opening.file, application, sub, key, text)) return read;
            wchar_t* password = HeapWideText(application, text);
            if (!password) return kErrorNotEnoughMemory;
            FreeBlock(application.framePasswords[frame]);
            application.framePasswords[frame] = password;
            ++opening.passwordsStored;
            passwordSettled = true;
          } else if (sub.id == chunks::kFramePaletteChunk && !opening.paletteFound) {
            Palette256 palette{};
            if (const std::int32_t read = ReadChunkInto(opening.file, sub, &palette, sizeof palette, nullptr, key)) {
              return read;
            }
            opening.firstPalette.version = kLogicalPaletteVersion;
            opening.firstPalette.count = kPaletteEntries;
            PreparePalette(opening.firstPalette.entries, palette.entries);
            opening.paletteFound = true;
          }
          // Stops the walk once nothing more is looked for.
          return passwordSettled && opening.paletteFound ? kScanDone : 0;
        });
    // kScanDone marks a finished search and not a failure.
    if (code != 0 && code != kScanDone) return code;
  }
  // Raised last, so a frame whose walk failed is not counted, and LoadFrame, which checks its
  // index against this count, cannot pick it.
  ++application.frameChunkCount;
  return 0;
}

}  // namespace qvx::player
