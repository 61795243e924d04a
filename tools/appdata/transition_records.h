// Transition records as frames and object definitions store them: the
// 32-byte record, then the library's name and the parameters.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"

namespace qvx::tools {

struct TransitionSpec {
  std::uint32_t identifier = 1;
  std::uint32_t duration = 500;
  std::optional<COLORREF> colour;
  std::wstring library = L"Fades";
  std::vector<std::uint8_t> parameters;
};

std::vector<std::uint8_t> EncodeTransition(StringWidth width, const TransitionSpec& transition);

}  // namespace qvx::tools
