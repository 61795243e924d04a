// Error numbers of the application-data readers: positive numbers select a
// message of the program's string table; -1 fails without a message.
#pragma once

#include <cstdint>

#include "shell/resource_ids.h"

namespace qvx::player {

inline constexpr std::int32_t kErrorSilent = -1;
inline constexpr std::int32_t kErrorWindowInitialization = IDS_WINDOW_INITIALIZATION;
inline constexpr std::int32_t kErrorOpeningFile = IDS_ERROR_OPENING_FILE;
inline constexpr std::int32_t kErrorNotEnoughMemory = IDS_NOT_ENOUGH_MEMORY;
inline constexpr std::int32_t kErrorFile = IDS_FILE_ERROR;
inline constexpr std::int32_t kErrorNoTemporarySpace = IDS_NO_TEMPORARY_SPACE;
inline constexpr std::int32_t kErrorIncompatibleVersion = IDS_INCOMPATIBLE_VERSION;
inline constexpr std::int32_t kErrorNotAnApplication = IDS_NOT_AN_APPLICATION;

}  // namespace qvx::player
