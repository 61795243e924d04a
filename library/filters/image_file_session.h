// Inside the library: a session that lives for one operation, and the
// helpers the session's files share.
#pragma once

#include "qvx/image_files.h"

namespace qvx::lib {

class ScopedSession {
 public:
  explicit ScopedSession(CImageFilterMgr* manager) { ImageFileSession_Construct(&session_, manager); }
  ~ScopedSession() { ImageFileSession_Destruct(&session_); }
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;

  ImageFileSession* operator->() { return &session_; }
  ImageFileSession& operator*() { return session_; }

 private:
  ImageFileSession session_;
};

// The qvx::WritableDepth bit of a depth; 0 for a depth no filter writes.
std::uint32_t WritableDepthBit(std::int32_t depth);

// Ends writing and drops the output (deleted when the session made it),
// with the previous-frame copy.
void DropOutput(ImageFileSession& session);

}  // namespace qvx::lib
