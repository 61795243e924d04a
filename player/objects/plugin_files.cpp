#include "objects/plugin_files.h"

#include <cstdint>

#include "qvx/files.h"
#include "runner/data/paths.h"
#include "shell/error_messages.h"
#include "shell/pending_steps.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/translation/resource_translator.h"

namespace qvx::player {

namespace {

// The system's critical-error and open-file boxes stay off while a plug-in
// loads: a missing dependency is reported by our own message.
constexpr UINT kQuietErrorMode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
constexpr const wchar_t* kTranslationSuffix = L".txt";

// The part of a path behind its last backslash.
const wchar_t* FileNamePart(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'\\');
  return path.c_str() + (slash == std::wstring::npos ? 0 : slash + 1);
}

bool CanBeOpened(const std::wstring& path) {
  HANDLE file = OpenExistingFileW(path.c_str(), 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseFileHandle(file);
  return true;
}

// The translation folder is the program's own; without it nothing is
// translated.
std::wstring TranslationFile(const std::wstring& path) {
  const std::wstring& folder = Options().programFolder;
  if (folder.empty()) return {};
  std::wstring name = FileNamePart(path);
  const std::size_t dot = name.find_last_of(L'.');
  if (dot == std::wstring::npos) return {};
  name.replace(dot, std::wstring::npos, kTranslationSuffix);
  return folder + (folder.back() == L'\\' ? L"" : L"\\") + name;
}

}  // namespace

bool PluginPath(const wchar_t* name, const wchar_t* suffix, std::wstring& path) {
  path = Options().extensionFolder.value_or(ProgramFolder());
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  const std::size_t folderLength = path.size();
  path += name;
  wchar_t file[MAX_PATH];
  if (path.size() >= MAX_PATH) return false;
  path.copy(file, path.size());
  file[path.size()] = 0;
  // Only the name's own dot counts: one in the folder is no extension.
  const bool fits = ReplaceExtension(file + folderLength, MAX_PATH - folderLength, suffix);
  if (fits) path = file;
  return fits && IsBareFileName(name);
}

HMODULE LoadPluginQuietly(const std::wstring& path) {
  const UINT previous = SetErrorMode(kQuietErrorMode);
  HMODULE module = LoadLibraryW(path.c_str());
  SetErrorMode(previous);
  // Handles up to 32 are the error codes of the system's older loaders.
  if (reinterpret_cast<std::uintptr_t>(module) <= 32) return nullptr;
  return module;
}

void ReportPluginLoadFailure(const wchar_t* name, const std::wstring& path) {
  if (!ReportsErrors()) return;
  if (IsBareFileName(name) && CanBeOpened(path)) {
    ShowCannotLoadMessage(FileNamePart(path));
  } else {
    ShowCannotFindMessage(FileNamePart(path));
  }
}

void ReportPluginCannotLoad(const std::wstring& path) {
  if (ReportsErrors()) ShowCannotLoadMessage(FileNamePart(path));
}

void AttachPluginTranslation(HMODULE module, const std::wstring& path) {
  const std::wstring translation = TranslationFile(path);
  if (!translation.empty()) AttachTranslationFile(module, translation);
}

void ReleasePluginTranslation(HMODULE module) {
  if (!Options().programFolder.empty()) ReleaseModuleTranslation(module);
}

}  // namespace qvx::player
