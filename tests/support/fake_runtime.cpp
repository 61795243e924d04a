/*
 * Plays the host that a plug-in runs in: it lays out a run header with a table of services, makes
 * object records in a fixed slot table, calls the plug-in's routines and decodes what they return.
 * The services are static functions that get just an object, so each finds its runtime through the
 * object's run header. Actions draw on the values given to SetParameters, while expressions draw
 * on a stack of argument frames that lets one expression be the argument of another. Texts handed
 * to the plug-in live in a pool until EndCycle.
 */
#include "support/fake_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace qvx::test {

namespace {

// Evaluate clears these bits before a routine runs and reads them afterwards to learn what kind of
// value the returned word is.
constexpr std::uint16_t kResultBits = kStateFloatResult | kStateTextResult;
constexpr std::int16_t kExtensionKind = 32;

// Floats travel in a Word as their bit pattern, not their value: 1.0f becomes 0x3F800000.
Word FloatBits(float value) { return static_cast<Word>(std::bit_cast<std::uint32_t>(value)); }

}  // namespace

// The inverse of FloatBits, meaningful when kind is kFloat; for an integer result it would give an
// unrelated number.
float ExpressionResult::AsFloat() const { return std::bit_cast<float>(static_cast<std::uint32_t>(word)); }

FakeRuntime::FakeRuntime(std::int32_t capacity) : frame_(std::make_unique<Frame>()), slots_(capacity) {
  frame_->owner = this;
  RunHeader& header = frame_->header;
  // The header keeps a bare pointer to the slots, so the vector must keep the size it is given
  // here.
  header.objects = slots_.data();
  header.objectCapacity = capacity;
  header.globals = &globals_;
  header.services.generateEvent = &GenerateEvent;
  header.services.getStringBuffer = &GetStringBuffer;
  header.services.getStringBuffer2 = &GetStringBuffer2;
  header.services.getFirstExpressionParameter = &GetFirstExpressionParameter;
  header.services.getNextExpressionParameter = &GetNextExpressionParameter;
  header.services.getActionParameter = &GetActionParameter;
  globals_.runHeader = &header;
}

FakeRuntime::~FakeRuntime() {
  // Calls the plug-ins directly and not through Destroy, which would erase entries from the map
  // being walked. Objects made by AddObject have no plug-in to tell.
  for (auto& [object, owned] : objects_) {
    if (owned.plugin != nullptr) owned.plugin->exports().destroyRunObject(object, 1);
  }
}

RunHeader& FakeRuntime::runHeader() { return frame_->header; }

FakeRuntime& FakeRuntime::Of(const ObjectHeader* object) {
  // The cast holds only while the run header is the first thing in Frame, and for objects whose
  // runHeader was set by Place.
  return *reinterpret_cast<Frame*>(object->runHeader)->owner;
}

// Results are kept and not checked here, so that a test can judge each one. The infos are in the
// form Create takes.
LoadedExtension FakeRuntime::Load(const PluginModule& plugin) {
  const PluginExports& exports = plugin.exports();
  LoadedExtension loaded{};
  loaded.initializeResult = exports.initialize(&globals_, 0);
  loaded.wideStrings = exports.getInfos(8);
  loaded.infosResult = exports.getRunObjectInfos(&globals_, &loaded.infos);
  return loaded;
}

ObjectHeader* FakeRuntime::Create(const PluginModule& plugin, const RunObjectInfos& infos,
                                  const std::byte* editData, std::int32_t x, std::int32_t y) {
  const PluginExports& exports = plugin.exports();
  // The size is the low 16 bits of the answer: 0x00010080 means 0x80 bytes.
  const auto size = static_cast<std::size_t>(exports.getRunObjectDataSize(&runHeader(), editData) & 0xFFFF);
  // Place fills in the header before the plug-in sees the record, since its create routine may
  // already call services that find the runtime through it.
  ObjectHeader* object = Place(std::make_unique<std::byte[]>(size), size, infos.identifier, &plugin);
  if (object == nullptr) return nullptr;
  object->flags = infos.objectFlags;
  object->x = x;
  object->y = y;
  object->handler = exports.handleRunObject;

  ObjectCreateParams params{};
  params.x = x;
  params.y = y;
  params.recordSize = static_cast<std::int32_t>(size);
  // Success is judged by the low 16 bits too, zero being success. A refused object still goes
  // through Destroy, so the plug-in's destroy routine runs and the slot is free again.
  if ((exports.createRunObject(object, editData, &params) & 0xFFFF) != 0) {
    Destroy(object, 1);
    return nullptr;
  }
  return object;
}

// With an address, the new object takes the very memory of a destroyed one, so a test can see how
// code holding an old pointer tells the two apart. Objects made here belong to no plug-in, and no
// destroy routine is called for them.
ObjectHeader* FakeRuntime::AddObject(std::size_t size, std::uint32_t identifier, ObjectHeader* address) {
  std::unique_ptr<std::byte[]> storage;
  if (address != nullptr) {
    auto reused = std::find_if(released_.begin(), released_.end(),
                               [address](const auto& block) { return block.get() == reinterpret_cast<std::byte*>(address); });
    if (reused == released_.end()) {
      ADD_FAILURE() << "AddObject: the address is not the record of a destroyed object";
      return nullptr;
    }
    storage = std::move(*reused);
    released_.erase(reused);
    // Reused memory starts as zeros, just as make_unique gives it in the other branch. The size
    // must fit the block as it was first made.
    std::memset(storage.get(), 0, size);
  } else {
    storage = std::make_unique<std::byte[]>(size);
  }
  return Place(std::move(storage), size, identifier, nullptr);
}

ObjectHeader* FakeRuntime::Place(std::unique_ptr<std::byte[]> storage, std::size_t size, std::uint32_t identifier,
                                 const PluginModule* plugin) {
  // The first empty slot is taken, so an object's number comes back into use after Destroy while
  // its creation number differs.
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const ObjectSlot& slot) { return slot.object == nullptr; });
  if (free == slots_.end()) {
    ADD_FAILURE() << "the fake frame's object table is full";
    return nullptr;
  }
  auto* object = reinterpret_cast<ObjectHeader*>(storage.get());
  // Zero is skipped on wrapping round, because Destroy writes it to mark a record as dead.
  if (++lastCreationNumber_ == 0) lastCreationNumber_ = 1;
  object->number = static_cast<std::int16_t>(free - slots_.begin());
  object->recordSize = static_cast<std::int32_t>(size);
  object->runHeader = &runHeader();
  object->self = object;
  object->frameInstance = -1;
  object->kind = kExtensionKind;
  object->creationNumber = lastCreationNumber_;
  object->identifier = identifier;
  free->object = object;
  ++runHeader().liveObjects;
  // Moving the storage leaves the bytes where they are, so the object pointer and the slot stay
  // good.
  objects_[object] = OwnedObject{std::move(storage), plugin};
  return object;
}

void FakeRuntime::Destroy(ObjectHeader* object, Bool32 fast) {
  auto owned = objects_.find(object);
  ASSERT_NE(owned, objects_.end()) << "Destroy: not an object of this frame";
  // The plug-in is told first, while the record, its slot and its number are still in place.
  if (owned->second.plugin != nullptr) owned->second.plugin->exports().destroyRunObject(object, fast);
  slots_[object->number] = ObjectSlot{};
  object->creationNumber = 0;
  --runHeader().liveObjects;
  // The memory is kept and not freed: an old pointer then reads a creation number of 0, and
  // AddObject can hand the block out again.
  released_.push_back(std::move(owned->second.storage));
  objects_.erase(owned);
}

// Starts the reading over and forgets the kinds asked for; overreads keeps adding up across calls.
void FakeRuntime::SetParameters(std::vector<Value> parameters) {
  parameters_ = std::move(parameters);
  nextParameter_ = 0;
  parameterKinds.clear();
}

// Does not rewind the parameters: a second action reads on from where the first stopped unless
// SetParameters comes between them.
Word FakeRuntime::RunAction(ActionRoutine routine, ObjectHeader* object, Word p1, Word p2) {
  return routine(object, p1, p2);
}

Word FakeRuntime::TestCondition(ConditionRoutine routine, ObjectHeader* object, bool triggerForm, Word p1, Word p2) {
  // The flag is set or cleared on each call, so the form of an earlier test cannot linger in the
  // object's state.
  if (triggerForm) {
    object->state |= kStateTriggerForm;
  } else {
    object->state &= static_cast<std::uint16_t>(~kStateTriggerForm);
  }
  return routine(object, p1, p2);
}

ExpressionResult FakeRuntime::Evaluate(const ExpressionCall& call) {
  ObjectHeader* object = call.object;
  // An argument may be an expression of the same object. Saving the bits here and restoring them
  // at the end keeps the inner result from changing how the outer one is read.
  const std::uint16_t saved = object->state & kResultBits;
  object->state &= static_cast<std::uint16_t>(~kResultBits);
  const bool outermost = argumentFrames_.empty();
  if (outermost) argumentTypes.clear();
  // The frame points at the caller's arguments without copying them, so the call must outlive the
  // evaluation.
  argumentFrames_.push_back(ArgumentFrame{&call.arguments, 0});
  const Word word = call.routine(object, reinterpret_cast<Word>(&tokenPointer_));
  // Just the outermost expression is counted, and its types logged; nested ones leave both records
  // alone.
  if (outermost) argumentsRead = argumentFrames_.back().next;
  argumentFrames_.pop_back();

  ExpressionResult result{ExpressionResult::Kind::kInteger, word, {}};
  // Text wins if both bits are set. A null word with the text bit gives an empty text, and the
  // text is copied, so the result outlasts EndCycle.
  if (object->state & kStateTextResult) {
    result.kind = ExpressionResult::Kind::kText;
    if (word != 0) result.text = reinterpret_cast<const char*>(word);
  } else if (object->state & kStateFloatResult) {
    result.kind = ExpressionResult::Kind::kFloat;
  }
  object->state = static_cast<std::uint16_t>((object->state & ~kResultBits) | saved);
  return result;
}

void FakeRuntime::OnEvent(std::int32_t condition, std::function<void(ObjectHeader*)> handler) {
  handlers_.emplace(condition, std::move(handler));
}

// Addresses handed out by NewStringBuffer and PoolText are dead after this.
void FakeRuntime::EndCycle() { stringPool_.clear(); }

Word FakeRuntime::NewStringBuffer(Word size) {
  // Noted before the failure switch is looked at, so refused requests show up as well.
  stringBufferSizes.push_back(size);
  if (failStringBuffers) return 0;
  // Filled, so that a text written without its terminating zero shows.
  auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(size) + 4);
  std::memset(buffer.get(), 'X', static_cast<std::size_t>(size) + 4);
  stringPool_.push_back(std::move(buffer));
  return reinterpret_cast<Word>(stringPool_.back().get());
}

// The address stays good as the pool grows, since the pool moves its pointers and not the
// characters.
Word FakeRuntime::PoolText(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  stringPool_.push_back(std::move(copy));
  return reinterpret_cast<Word>(stringPool_.back().get());
}

Word FakeRuntime::ActionParameter(Word kind) {
  parameterKinds.push_back(kind);
  // Reading too far answers 0 and is counted, leaving the test to check overreads.
  if (nextParameter_ >= parameters_.size()) {
    ++overreads;
    return 0;
  }
  const Value& value = parameters_[nextParameter_++];
  if (const auto* integer = std::get_if<std::int32_t>(&value.value)) {
    // Numbers are converted to the kind asked for: integer 3 wanted as a float arrives as the bits
    // of 3.0f, and 2.7f wanted as an integer is cut to 2. Plain texts and objects ignore the kind.
    return kind == kParameterFloat ? FloatBits(static_cast<float>(*integer)) : *integer;
  }
  if (const auto* real = std::get_if<float>(&value.value)) {
    return kind == kParameterInteger ? static_cast<std::int32_t>(*real) : FloatBits(*real);
  }
  if (const auto* text = std::get_if<std::string>(&value.value)) return PoolText(*text);
  if (const auto* object = std::get_if<ObjectHeader*>(&value.value)) return reinterpret_cast<Word>(*object);
  const ExpressionResult result = Evaluate(std::get<ExpressionCall>(value.value));
  switch (result.kind) {
    // The result is a local, so its text has to move to the pool before its address can be
    // returned.
    case ExpressionResult::Kind::kText: return PoolText(result.text);
    case ExpressionResult::Kind::kFloat:
      return kind == kParameterInteger ? static_cast<std::int32_t>(result.AsFloat()) : result.word;
    case ExpressionResult::Kind::kInteger:
      return kind == kParameterFloat ? FloatBits(static_cast<float>(result.AsInteger())) : result.word;
  }
  return 0;
}

Word FakeRuntime::ExpressionArgument(Word type, Word p, bool first) {
  tokenWords.push_back(p);
  if (argumentFrames_.empty()) {
    ++overreads;
    return 0;
  }
  ArgumentFrame& frame = argumentFrames_.back();
  if (argumentFrames_.size() == 1) argumentTypes.push_back(type);
  // A first read rewinds the frame, so argumentsRead counts from the last rewind: first, next,
  // next gives 3.
  if (first) frame.next = 0;
  if (frame.next >= frame.arguments->size()) {
    ++overreads;
    return 0;
  }
  // Evaluating a nested expression pushes frames: take the value first.
  const Value& value = (*frame.arguments)[frame.next++];

  ExpressionResult evaluated{ExpressionResult::Kind::kInteger, 0, {}};
  if (const auto* integer = std::get_if<std::int32_t>(&value.value)) {
    evaluated.word = *integer;
  } else if (const auto* real = std::get_if<float>(&value.value)) {
    evaluated = {ExpressionResult::Kind::kFloat, FloatBits(*real), {}};
  } else if (const auto* text = std::get_if<std::string>(&value.value)) {
    evaluated = {ExpressionResult::Kind::kText, 0, *text};
  } else if (const auto* call = std::get_if<ExpressionCall>(&value.value)) {
    evaluated = Evaluate(*call);
  } else {
    // The failure does not stop the read, which goes on with integer 0.
    ADD_FAILURE() << "an object is no expression argument";
  }

  // Unlike action parameters, arguments are forced to the type asked for: a text wanted as a
  // number gives 0, and a number wanted as text gives a pooled empty string, not a null pointer.
  switch (type) {
    case kParameterInteger:
      if (evaluated.kind == ExpressionResult::Kind::kFloat) return static_cast<std::int32_t>(evaluated.AsFloat());
      return evaluated.kind == ExpressionResult::Kind::kInteger ? evaluated.word : 0;
    case kParameterText:
      return PoolText(evaluated.kind == ExpressionResult::Kind::kText ? evaluated.text : std::string());
    case kParameterFloat:
      if (evaluated.kind == ExpressionResult::Kind::kInteger) {
        return FloatBits(static_cast<float>(evaluated.AsInteger()));
      }
      return evaluated.kind == ExpressionResult::Kind::kFloat ? evaluated.word : FloatBits(0.0f);
    default:
      return 0;
  }
}

Word QVX_STDCALL FakeRuntime::GenerateEvent(ObjectHeader* object, Word condition, Word parameter) {
  FakeRuntime& runtime = Of(object);
  // Recorded even while paused, when no handler runs.
  runtime.raised.push_back(RaisedEvent{object, static_cast<std::int32_t>(condition), parameter});
  if (runtime.paused) return 0;
  // Handlers run from a copy, so one of them may call OnEvent without disturbing the loop; what it
  // adds waits for the next event.
  std::vector<std::function<void(ObjectHeader*)>> handlers;
  auto [first, last] = runtime.handlers_.equal_range(static_cast<std::int32_t>(condition));
  for (auto handler = first; handler != last; ++handler) handlers.push_back(handler->second);
  for (const auto& handler : handlers) handler(object);
  return 0;
}

Word QVX_STDCALL FakeRuntime::GetStringBuffer(ObjectHeader* object, Word, Word size) {
  return Of(object).NewStringBuffer(size);
}

// Differs from GetStringBuffer in taking the size as its second argument instead of its third.
Word QVX_STDCALL FakeRuntime::GetStringBuffer2(ObjectHeader* object, Word size, Word) {
  return Of(object).NewStringBuffer(size);
}

Word QVX_STDCALL FakeRuntime::GetFirstExpressionParameter(ObjectHeader* object, Word type, Word p) {
  return Of(object).ExpressionArgument(type, p, true);
}

Word QVX_STDCALL FakeRuntime::GetNextExpressionParameter(ObjectHeader* object, Word type, Word p) {
  return Of(object).ExpressionArgument(type, p, false);
}

Word QVX_STDCALL FakeRuntime::GetActionParameter(ObjectHeader* object, Word kind, Word) {
  return Of(object).ActionParameter(kind);
}

}  // namespace qvx::test
