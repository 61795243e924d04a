// The ids of the chunks the application loader reads, shared with the
// writers of application data.
#pragma once

#include <cstdint>

namespace qvx::player::chunks {

// The values have the 16-bit type of the id in a ChunkHeader and take part in the cipher:
// OddIdMask turns an odd id into a XOR for the first enciphered byte, so 0x2223 gives 0x22 ^ 0x23
// = 0x01, while the even 0x2224 gives 0. No id may equal kEndChunk (0x7F7F), which ends a stream
// without reaching the handler.
enum ApplicationChunkId : std::uint16_t {
  kApplicationHeaderChunk = 0x2223,
  kApplicationNameChunk = 0x2224,
  kMenuChunk = 0x2226,
  kExtensionFolderChunk = 0x2227,
  kExtensionListChunk = 0x2228,
  kObjectDefinitionsChunk = 0x2229,
  kFrameHandlesChunk = 0x222B,
  kReservedBlockChunk = 0x222C,
  kAuthoringFilePathChunk = 0x222E,
  kAuthoringFolderPathChunk = 0x222F,
  kHelpFileChunk = 0x2230,
  kGlobalValuesChunk = 0x2232,
  kGlobalStringsChunk = 0x2233,
  kExtensionListChunk2 = 0x2234,
  kIconChunk = 0x2235,
  kRefusedChunk = 0x2236,
  kEmbeddedFilesChunk = 0x2238,
  kMenuImagesChunk = 0x2239,
  kAboutTextChunk = 0x223A,
  kAboutLineChunk = 0x223B,
  kMovementPluginsChunk = 0x223E,
  kObjectDefinitionsChunk2 = 0x223F,
  kDataChecksumChunk = 0x2242,
  kEffectBankChunk = 0x2243,
  kExtendedHeaderChunk = 0x2245,
  kCodePageChunk = 0x2246,
  kEncodingOptionsChunk = 0x224D,
  kLocaleChunk = 0x2251,
  kFrameChunk = 0x3333,
  // First and last are the ends of a run of four ids, 0x5555 to 0x5558; the next pair spans 0x6666
  // to 0x6669 in the same way.
  kFirstBankOffsetsChunk = 0x5555,
  kLastBankOffsetsChunk = 0x5558,
  kFirstBankChunk = 0x6666,
  kLastBankChunk = 0x6669,
};

// Inside a frame chunk.
enum FrameChunkId : std::uint16_t {
  // The enums are unscoped, so their enumerators share one namespace and a name used in one cannot
  // be used again in another.
  kFrameHeaderChunk = 0x3334,
  kFrameNameChunk = 0x3335,
  kFramePasswordChunk = 0x3336,
  kFramePaletteChunk = 0x3337,
  kFrameInstancesChunk = 0x3338,
  kFadeInChunk = 0x333B,
  kFadeOutChunk = 0x333C,
  kFrameEventsChunk = 0x333D,
  kFrameLayersChunk = 0x3341,
  kVirtualRectChunk = 0x3342,
  kFrameTextChunk = 0x3343,
  kFrameSeedChunk = 0x3344,
  kLayerEffectsChunk = 0x3345,
  kFrameExtraChunk = 0x3347,
  kFrameEffectChunk = 0x3349,
};

// Inside each definition's stream of the definitions chunk.
enum DefinitionChunkId : std::uint16_t {
  kObjectHeaderChunk = 0x4444,
  kObjectNameChunk = 0x4445,
  kObjectPropertiesChunk = 0x4446,
  kObjectEffectChunk = 0x4448,
};

// The frame header's flags.
inline constexpr std::uint32_t kFrameHasPassword = 0x40;

}  // namespace qvx::player::chunks
