// The runtime's side of the extension interface, for plug-in tests: a frame
// with its run header, RuntimeGlobals and object table; objects created
// through a plug-in's exports or placed directly (an engine object, an object
// at a freed address); the parameter services over values the test scripts;
// a per-cycle string pool that can be made to fail; and GenerateEvent, which
// runs the handlers a test registers at once, inside the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"
#include "qvx/run_object_infos.h"
#include "qvx/runtime_globals.h"
#include "support/plugin_module.h"

namespace qvx::test {

struct Value;

// An expression of an object used as a parameter, with its own arguments.
struct ExpressionCall {
  ObjectHeader* object;
  ExpressionRoutine routine;
  std::vector<Value> arguments;
};

// What a parameter evaluates to.
struct Value {
  std::variant<std::int32_t, float, std::string, ObjectHeader*, ExpressionCall> value;

  Value(std::int32_t v) : value(v) {}
  Value(float v) : value(v) {}
  Value(const char* v) : value(std::string(v)) {}
  Value(ObjectHeader* v) : value(v) {}
  Value(ExpressionCall v) : value(std::move(v)) {}
};

struct ExpressionResult {
  enum class Kind { kInteger, kFloat, kText };
  Kind kind;
  Word word;
  std::string text;  // a text result, copied at once as the runtime converts it

  std::int32_t AsInteger() const { return static_cast<std::int32_t>(word); }
  float AsFloat() const;
};

// What the runtime learns when it loads an extension.
struct LoadedExtension {
  Word initializeResult;
  std::int32_t wideStrings;  // GetInfos(8)
  std::int32_t infosResult;
  RunObjectInfos infos;
};

class FakeRuntime {
 public:
  explicit FakeRuntime(std::int32_t capacity = 16);
  // Destroys the objects still alive; their plug-ins must still be loaded.
  ~FakeRuntime();
  FakeRuntime(const FakeRuntime&) = delete;
  FakeRuntime& operator=(const FakeRuntime&) = delete;

  RunHeader& runHeader();
  RuntimeGlobals& globals() { return globals_; }

  // Initialize(globals, 0), GetInfos(8), GetRunObjectInfos into a cleared record.
  LoadedExtension Load(const PluginModule& plugin);

  // An object of the plug-in from its edit data, created as the runtime
  // creates one; null when CreateRunObject reports failure (the object is
  // then destroyed again).
  ObjectHeader* Create(const PluginModule& plugin, const RunObjectInfos& infos, const std::byte* editData,
                       std::int32_t x = 0, std::int32_t y = 0);
  // An object with a zero-filled record of `size` bytes and this identifier,
  // in the first free slot; at `address` when it is the record of an object
  // destroyed earlier.
  ObjectHeader* AddObject(std::size_t size, std::uint32_t identifier, ObjectHeader* address = nullptr);
  // Calls the plug-in's DestroyRunObject, frees the slot; the record's
  // storage stays reserved for AddObject's `address`.
  void Destroy(ObjectHeader* object, Bool32 fast = 0);

  // The event engine's calls. Parameters that the routine reads with
  // GetActionParameter come from SetParameters, in order.
  void SetParameters(std::vector<Value> parameters);
  std::size_t UnreadParameters() const { return parameters_.size() - nextParameter_; }
  Word RunAction(ActionRoutine routine, ObjectHeader* object, Word p1 = 0, Word p2 = 0);
  Word TestCondition(ConditionRoutine routine, ObjectHeader* object, bool triggerForm, Word p1 = 0, Word p2 = 0);
  ExpressionResult Evaluate(const ExpressionCall& call);
  // Reads past the last parameter or argument, which a routine must not do.
  int overreads = 0;
  // The kinds asked of GetActionParameter since SetParameters; the types
  // asked of the arguments of the outermost expression last evaluated, and
  // how many of its arguments it read.
  std::vector<Word> parameterKinds;
  std::vector<Word> argumentTypes;
  std::size_t argumentsRead = 0;
  // The word every parameter service received as an expression's p.
  std::vector<Word> tokenWords;

  // GenerateEvent: while not paused, runs the handlers of the condition
  // number with the object that raised it.
  void OnEvent(std::int32_t condition, std::function<void(ObjectHeader*)> handler);
  struct RaisedEvent {
    ObjectHeader* object;
    std::int32_t condition;
    Word parameter;
  };
  std::vector<RaisedEvent> raised;
  bool paused = false;

  // GetStringBuffer: the sizes asked for; null answers while failing.
  std::vector<Word> stringBufferSizes;
  bool failStringBuffers = false;
  // Frees the cycle's buffers and texts.
  void EndCycle();

 private:
  struct Frame {
    RunHeader header;
    FakeRuntime* owner;
  };
  struct OwnedObject {
    std::unique_ptr<std::byte[]> storage;
    const PluginModule* plugin;
  };
  struct ArgumentFrame {
    const std::vector<Value>* arguments;
    std::size_t next;
  };

  static FakeRuntime& Of(const ObjectHeader* object);
  static Word QVX_STDCALL GenerateEvent(ObjectHeader* object, Word condition, Word parameter);
  static Word QVX_STDCALL GetStringBuffer(ObjectHeader* object, Word, Word size);
  static Word QVX_STDCALL GetStringBuffer2(ObjectHeader* object, Word size, Word);
  static Word QVX_STDCALL GetFirstExpressionParameter(ObjectHeader* object, Word type, Word p);
  static Word QVX_STDCALL GetNextExpressionParameter(ObjectHeader* object, Word type, Word p);
  static Word QVX_STDCALL GetActionParameter(ObjectHeader* object, Word kind, Word);

  ObjectHeader* Place(std::unique_ptr<std::byte[]> storage, std::size_t size, std::uint32_t identifier,
                      const PluginModule* plugin);
  Word NewStringBuffer(Word size);
  Word PoolText(const std::string& text);
  Word ExpressionArgument(Word type, Word p, bool first);
  Word ActionParameter(Word kind);

  std::unique_ptr<Frame> frame_;
  RuntimeGlobals globals_{};
  std::vector<ObjectSlot> slots_;
  std::map<ObjectHeader*, OwnedObject> objects_;
  std::vector<std::unique_ptr<std::byte[]>> released_;
  std::uint16_t lastCreationNumber_ = 0;
  std::vector<Value> parameters_;
  std::size_t nextParameter_ = 0;
  std::vector<ArgumentFrame> argumentFrames_;
  Word tokenPointer_ = 0;
  std::multimap<std::int32_t, std::function<void(ObjectHeader*)>> handlers_;
  std::vector<std::unique_ptr<char[]>> stringPool_;
};

}  // namespace qvx::test
