// qvxwrite: writes application data from the command line.
//
//   qvxwrite OUT [-wide] [-kind N] [-key NAME ABOUT PATH]
//                [-chunk ID FORM FILE] [-string ID FORM TEXT] ...
//       Writes the file header, the chunks in order and the end chunk. ID is
//       a number (0x2224 or 8740); FORM is plain, compressed, enciphered or
//       both. The key enciphers the chunks that follow it.
//   qvxwrite -append PROGRAM DATA OUT
//       Writes a copy of the runtime program with the data behind it.
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "appdata/program_stamp.h"

using namespace qvx::tools;

namespace {

int Usage() {
  std::fwprintf(stderr,
                L"usage: qvxwrite OUT [-wide] [-kind N] [-key NAME ABOUT PATH] "
                L"[-chunk ID FORM FILE] [-string ID FORM TEXT] ...\n"
                L"       qvxwrite -append PROGRAM DATA OUT\n");
  return 2;
}

std::optional<std::uint32_t> Number(const wchar_t* text) {
  wchar_t* end = nullptr;
  const unsigned long value = std::wcstoul(text, &end, 0);
  if (!*text || *end) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint16_t> BodyForm(const std::wstring& name) {
  if (name == L"plain") return kPlainBody;
  if (name == L"compressed") return kCompressedBody;
  if (name == L"enciphered") return kEncipheredBody;
  if (name == L"both") return kCompressedEncipheredBody;
  return std::nullopt;
}

int Append(wchar_t** argv) {
  const std::vector<std::uint8_t> program = ReadWholeFile(argv[0]);
  const std::vector<std::uint8_t> data = ReadWholeFile(argv[1]);
  if (program.empty() || data.empty()) {
    std::fwprintf(stderr, L"qvxwrite: cannot read %ls or %ls\n", argv[0], argv[1]);
    return 1;
  }
  const auto stamped = AppendToProgram(program, data);
  if (!stamped) {
    std::fwprintf(stderr, L"qvxwrite: %ls has no stamp to point at the data\n", argv[0]);
    return 1;
  }
  return WriteWholeFile(argv[2], *stamped) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 5 && std::wstring(argv[1]) == L"-append") return Append(argv + 2);
  if (argc < 2) return Usage();
  const std::wstring out = argv[1];
  int i = 2;
  StringWidth width = StringWidth::Narrow;
  if (i < argc && std::wstring(argv[i]) == L"-wide") {
    width = StringWidth::Wide;
    ++i;
  }
  ApplicationDataWriter writer(width);
  for (; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (option == L"-kind" && i + 1 < argc && Number(argv[i + 1])) {
      writer.fileHeader().kind = *Number(argv[++i]);
    } else if (option == L"-key" && i + 3 < argc) {
      writer.SetKeyTexts(argv[i + 1], argv[i + 2], argv[i + 3]);
      i += 3;
    } else if ((option == L"-chunk" || option == L"-string") && i + 3 < argc) {
      const auto id = Number(argv[i + 1]);
      const auto form = BodyForm(argv[i + 2]);
      if (!id || *id > 0xFFFF || !form) return Usage();
      if (option == L"-string") {
        writer.AddString(static_cast<std::uint16_t>(*id), argv[i + 3], *form);
      } else {
        const std::vector<std::uint8_t> body = ReadWholeFile(argv[i + 3]);
        writer.AddChunk(static_cast<std::uint16_t>(*id), body, *form);
      }
      i += 3;
    } else {
      return Usage();
    }
  }
  writer.End();
  if (!writer.WriteTo(out)) {
    std::fwprintf(stderr, L"qvxwrite: cannot write %ls\n", out.c_str());
    return 1;
  }
  return 0;
}
