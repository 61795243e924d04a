// A current application whose data file embeds files: the record's list
// names them and points into a file written for the test, as the loader
// leaves them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "library/services/temp_file.h"
#include "qvx/containers.h"
#include "qvx/files.h"
#include "qvx/memory.h"
#include "runner/application/application_loader.h"
#include "shell/current_application.h"

namespace qvx::test {

class EmbeddedFilesFixture : public ::testing::Test {
 protected:
  // "Data\Level.txt": 300 bytes at 100; "Empty.bin": none, at 400.
  EmbeddedFilesFixture() : data_(Pattern(500)) {
    // The list has to be set up before Embed appends to it.
    HandleList_Init(&application.embeddedFiles);
    // Only the pointer is stored, so the text behind it must stay alive as long as the record is
    // used.
    application.filePath = data_.path().c_str();
    application.file = OpenExistingFileW(application.filePath, 0);
    Embed(L"C:\\Game\\Data\\Level.txt", 300, 100);
    Embed(L"C:\\Game\\Empty.bin", 0, 400);
    // Made current last, when the list and the file handle are ready; the earlier application is
    // kept for the destructor.
    previous_ = player::SetCurrentApplication(&application);
  }
  ~EmbeddedFilesFixture() override {
    // Put back first, so the record is no longer current while it is taken apart.
    player::SetCurrentApplication(previous_);
    // Empties the list from the front until no first handle is left. Each entry is released before
    // its handle is removed, because the handle is what leads to the entry.
    while (application.embeddedFiles.first) {
      const std::int32_t handle = application.embeddedFiles.first;
      player::ReleaseEmbeddedFile(reinterpret_cast<EmbeddedFile*>(HandleList_Get(&application.embeddedFiles, handle)));
      HandleList_Remove(&application.embeddedFiles, handle);
    }
    HandleList_Free(&application.embeddedFiles);
    CloseFileHandle(application.file);
  }

  void Embed(const std::wstring& name, std::uint32_t size, std::uint32_t position) {
    EmbeddedFile* file = nullptr;
    // A failed assertion leaves only Embed: the constructor goes on, and the entry is missing from
    // the list.
    ASSERT_TRUE(AllocateBlock(1, file));
    name.copy(file->name, name.size());
    file->dataSize = size;
    file->dataPosition = position;
    // The list holds the pointer as a plain word; the destructor casts it back.
    HandleList_Append(&application.embeddedFiles, reinterpret_cast<Word>(file));
  }

  // The data file's bytes from `position`.
  Bytes DataAt(std::uint32_t position, std::uint32_t size) const {
    // Read afresh from the disk. The range must lie inside the file, as nothing here checks it.
    const Bytes all = data_.Read();
    return Bytes(all.begin() + position, all.begin() + position + size);
  }

  static Bytes ReadFileAt(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened gives the same empty result as an empty one; Exists tells them
    // apart.
    if (file == INVALID_HANDLE_VALUE) return {};
    Bytes bytes(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
  }

  static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  ApplicationRecord application{};

 private:
  TempFile data_;
  ApplicationRecord* previous_ = nullptr;
};

}  // namespace qvx::test
