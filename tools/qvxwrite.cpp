// qvxwrite: writes application data from the command line.
//
//   qvxwrite OUT [-wide] [-kind N] [-key NAME ABOUT PATH]
//                [-chunk ID FORM FILE] [-string ID FORM TEXT] ...
//       Writes the file header, the chunks in order and the end chunk. ID is
//       a number (0x2224 or 8740); FORM is plain, compressed, enciphered or
//       both. The key enciphers the chunks that follow it.
//   qvxwrite -append PROGRAM DATA OUT
//       Writes a copy of the runtime program with the data behind it.
//   qvxwrite -pack PROGRAM OUT NAME FILE [NAME FILE]...
//       Writes a copy of the runtime program with plug-in modules packed
//       behind it (compressed), which it writes out under NAME at start-up.
//   qvxwrite -application OUT [-wide] [-name TEXT] [-frames N] [-palette]
//            [-password FRAME TEXT] [-help TEXT] [-embed NAME FILE]
//            [-extension SLOT NAME] [-movement NAME] [-no-checksum]
//       Writes a whole application: header, texts and key, reserved
//       block, plug-in lists, embedded files, frames (the first with a
//       palette when asked) and the data checksum.
//   qvxwrite -demo OUT
//       Writes the demo application that scripts/play plays.
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/application_data_writer.h"
#include "appdata/packed_modules.h"
#include "appdata/program_stamp.h"
#include "demo/demo_application.h"

using namespace qvx::tools;

namespace {

int Usage() {
  std::fwprintf(stderr,
                L"usage: qvxwrite OUT [-wide] [-kind N] [-key NAME ABOUT PATH] "
                L"[-chunk ID FORM FILE] [-string ID FORM TEXT] ...\n"
                L"       qvxwrite -append PROGRAM DATA OUT\n"
                L"       qvxwrite -pack PROGRAM OUT NAME FILE [NAME FILE]...\n"
                L"       qvxwrite -application OUT [-wide] [-name TEXT] [-frames N] [-palette] "
                L"[-password FRAME TEXT] [-help TEXT] [-embed NAME FILE] [-extension SLOT NAME] "
                L"[-movement NAME] [-no-checksum]\n"
                L"       qvxwrite -demo OUT\n");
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

// PROGRAM OUT, then NAME FILE pairs.
int Pack(int argc, wchar_t** argv) {
  if (argc < 4 || argc % 2 != 0) return Usage();
  const std::vector<std::uint8_t> program = ReadWholeFile(argv[0]);
  std::vector<PackedModuleSpec> modules;
  for (int i = 2; i < argc; i += 2) {
    modules.push_back({argv[i], ReadWholeFile(argv[i + 1]), kCompressedBody});
    if (modules.back().bytes.empty()) {
      std::fwprintf(stderr, L"qvxwrite: cannot read %ls\n", argv[i + 1]);
      return 1;
    }
  }
  const auto packed = PackModules(program, modules);
  if (!packed) {
    std::fwprintf(stderr, L"qvxwrite: %ls has no modules stamp\n", argv[0]);
    return 1;
  }
  return WriteWholeFile(argv[1], *packed) ? 0 : 1;
}

// The options of -application, from argv[i] on.
int Application(int argc, wchar_t** argv, int i) {
  const std::wstring out = argv[i++];
  ApplicationSpec spec;
  spec.frames.clear();
  int frames = 1;
  bool palette = false;
  std::vector<std::pair<std::uint32_t, std::wstring>> passwords;
  for (; i < argc; ++i) {
    const std::wstring option = argv[i];
    const bool one = i + 1 < argc;
    const bool two = i + 2 < argc;
    if (option == L"-wide") {
      spec.width = StringWidth::Wide;
    } else if (option == L"-name" && one) {
      spec.name = argv[++i];
    } else if (option == L"-frames" && one && Number(argv[i + 1])) {
      frames = static_cast<int>(*Number(argv[++i]));
    } else if (option == L"-palette") {
      palette = true;
    } else if (option == L"-password" && two && Number(argv[i + 1])) {
      passwords.emplace_back(*Number(argv[i + 1]), argv[i + 2]);
      i += 2;
    } else if (option == L"-help" && one) {
      spec.helpFile = argv[++i];
    } else if (option == L"-embed" && two) {
      spec.embeddedFiles.push_back({argv[i + 1], ReadWholeFile(argv[i + 2])});
      i += 2;
    } else if (option == L"-extension" && two && Number(argv[i + 1])) {
      const auto slot = static_cast<std::uint16_t>(*Number(argv[i + 1]));
      spec.extensions.push_back({slot, argv[i + 2], L""});
      spec.extensionSlots = std::max<std::uint16_t>(spec.extensionSlots, static_cast<std::uint16_t>(slot + 1));
      i += 2;
    } else if (option == L"-movement" && one) {
      spec.movementPlugins.push_back(argv[++i]);
    } else if (option == L"-no-checksum") {
      spec.dataChecksum = false;
    } else {
      return Usage();
    }
  }
  spec.frames.resize(static_cast<std::size_t>(std::max(frames, 0)));
  if (palette && !spec.frames.empty()) spec.frames[0].palette = RampPalette();
  for (const auto& [frame, text] : passwords) {
    if (frame < spec.frames.size()) spec.frames[frame].password = text;
  }
  if (!WriteApplication(spec).WriteTo(out)) {
    std::fwprintf(stderr, L"qvxwrite: cannot write %ls\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 5 && std::wstring(argv[1]) == L"-append") return Append(argv + 2);
  if (argc >= 2 && std::wstring(argv[1]) == L"-pack") return Pack(argc - 2, argv + 2);
  if (argc >= 3 && std::wstring(argv[1]) == L"-application") return Application(argc, argv, 2);
  if (argc == 3 && std::wstring(argv[1]) == L"-demo") return WriteApplication(DemoApplication()).WriteTo(argv[2]) ? 0 : 1;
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
