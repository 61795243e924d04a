// What a plug-in with a text object (nodes/text_object.h) tells the
// text-object suite: where its edit data and run data keep the text, font,
// colour and transparency, its rows for them, and what its engine is told
// of a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace qvx::test {

struct TextObjectProfile {
  const char* plugin;
  std::int32_t addRequest;  // what "Add to Lumbrix Engine (%0)" sends
  std::size_t handleOffset;  // where the engine writes a node handle, 0: none
  struct {
    std::uint16_t size;
    std::uint16_t version;
    std::uint16_t colour;
    std::uint16_t font;
    std::uint16_t transparency;
    std::uint16_t text;
  } edit;
  struct {
    std::size_t colour;
    std::size_t font;
    std::size_t text;
    std::size_t transparency;
  } fields;
  struct {
    int add;
    int setText;
    int setTransparency;
    int text;
    int transparency;
  } rows;
  // Sent to the engine after a change of the text, transparency or colour.
  std::vector<std::int32_t> changeTold;
};

inline std::ostream& operator<<(std::ostream& out, const TextObjectProfile& profile) { return out << profile.plugin; }

}  // namespace qvx::test
