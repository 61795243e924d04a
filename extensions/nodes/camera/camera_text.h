// The texts the camera hands out: the engine's list of a camera's places in
// its camera stack, written into a text object of the camera's, and the
// engine's matrices as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qvx/abi.h"

namespace qvx::nodes::camera {

// The text object whose address the camera hands the engine with request
// 68; the engine writes the text into it. Below a capacity of 16 the text
// lies in the object itself; from 16 on the object holds the address of
// heap storage that the engine obtained from the C runtime's allocator and
// that the camera releases with it.
struct CameraTextObject {
  static constexpr std::uint32_t kInlineCapacity = 15;

  union {
    char inlineText[kInlineCapacity + 1];
    char* heapText;
  };
  std::uint32_t length;    // without the ending zero
  std::uint32_t capacity;  // without the ending zero

  // Empty: capacity 15, length 0, first byte zero.
  CameraTextObject() : inlineText{}, length(0), capacity(kInlineCapacity) {}
  ~CameraTextObject();
  CameraTextObject(const CameraTextObject&) = delete;
  CameraTextObject& operator=(const CameraTextObject&) = delete;

  // The text as the engine left it. Neither its length nor its capacity is
  // trusted beyond the storage they describe: the text ends at the first
  // zero byte, at the length, or at the end of the storage, whichever comes
  // first.
  std::string_view Text() const;
};

QVX_ASSERT_SIZE(CameraTextObject, 24);
QVX_ASSERT_OFFSET(CameraTextObject, length, 16);
QVX_ASSERT_OFFSET(CameraTextObject, capacity, 20);

// Sixteen matrix values joined by commas, each as "%f" cut to 19 characters
// with the zeros after its last significant decimal removed (one kept right
// after the point): 1.0,0.0,...,-12.25.
std::string FormatMatrixText(const float (&values)[16]);

}  // namespace qvx::nodes::camera
