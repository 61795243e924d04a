// A movement plug-in that appends a line to the file named by the
// environment variable QVX_PROBE_LOG for every call the runtime makes:
// "<variant> <operation> [details]". Its movements follow the record's
// data: i32 dx, i32 dy (added to the position at each Move), i32 speed
// (when nonzero, Move moves with the object's own speed through service
// slot 34 instead), i32 direction mode, i32 direction (what GetDirection
// answers). Its instances keep a physics movement's link after their slot
// table (the float 2.5 at 16). Built once per variant:
//   MOVEMENT_FULL           every operation
//   MOVEMENT_NO_CREATE      no CreateMvt export
//   MOVEMENT_NULL_CREATE    CreateMvt makes nothing
//   MOVEMENT_NULL_INSTANCE  NewInstance makes nothing
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "probe_log_writer.h"
#include "qvx/movement_plugins.h"
#include "qvx/object_parts.h"
#include "qvx/run_header.h"

namespace {

#if defined(MOVEMENT_FULL)
// Records the runtime's calls in a log while moving objects by simple rules. CreateMvt hands out a
// Plugin, LoadData copies the record into its rule, and NewInstance gives each Instance its own
// copy, so the data must be loaded before an instance is made. Move and SetPosition act on the
// object; most other instance operations only log. Getters, DirectionMode and the numbered slots
// answer without logging. Plugin and Instance both delete themselves in Release.
constexpr const char* kVariant = "full";
#elif defined(MOVEMENT_NO_CREATE)
constexpr const char* kVariant = "no_create";
#elif defined(MOVEMENT_NULL_CREATE)
constexpr const char* kVariant = "null_create";
#elif defined(MOVEMENT_NULL_INSTANCE)
constexpr const char* kVariant = "null_instance";
#endif

void Log(const std::string& line) { qvx::test::AppendToProbeLog(kVariant, line); }

// Takes a long long so that signed values and unsigned 32-bit masks both print as they are: a mask
// of 0xFFFFFFFF becomes 4294967295, not -1.
std::string Number(long long value) { return std::to_string(value); }

// LoadData copies the record's bytes straight over this, so the order and width of the fields are
// the record's layout, 20 bytes in all. The zeros stand for whatever a short record leaves out.
struct Rule {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t speed = 0;
  std::int32_t directionMode = 0;
  std::int32_t direction = 0;
};

// What a physics movement's instance links to: the engine is handed the
// float at 16.
struct PhysicsLink {
  // Four 32-bit words take 16 bytes and so put value at offset 16.
  std::uint32_t words[4];
  float value;
};
// One constant shared by all instances; they point to it and never free it.
const PhysicsLink kPhysicsLink{{0, 0, 0, 0}, 2.5f};

// Data members keep their order here: link_ has to come first to follow the slot table, so new
// fields belong after it.
class Instance final : public CMovementInstance {
 public:
  explicit Instance(const Rule& rule) : rule_(rule) {}

  // Neither destroys nor frees anything; an instance ends through Release.
  void* DeletingDestructor(std::uint32_t) override { return nullptr; }
  void Init(CMovementPlugin*, ObjectHeader* object) override {
    // The direction is the one the object's motion part holds at this moment, so the line shows
    // what was already set up before Init.
    Log("Init " + Number(object->number) + " direction " + Number(qvx::MotionOf(object)->direction));
  }
  void Release() override {
    Log("ReleaseInstance");
    // The instance is gone after this, so the logging has to come first.
    delete this;
  }
  qvx::Word DirectionMode() override { return rule_.directionMode; }
  // A nonzero speed wins over dx and dy and always answers 1. Otherwise the answer says whether
  // there was a step: dx 3, dy 0 takes x from 10 to 13 and returns 1, while two zeros leave the
  // object in place and return 0.
  qvx::Word Move(ObjectHeader* object) override {
    Log("Move " + Number(object->number));
    if (rule_.speed != 0) {
      // Stored before the service call, which is passed only the object and moves it with the
      // speed found there.
      qvx::MotionOf(object)->speed = rule_.speed;
      object->runHeader->services.moveWithOwnSpeed(object);
      return 1;
    }
    object->x += rule_.dx;
    object->y += rule_.dy;
    return rule_.dx != 0 || rule_.dy != 0;
  }
  // Sets both coordinates, unlike SetX and SetY, which only log and leave the object where it is.
  void SetPosition(ObjectHeader* object, std::int32_t x, std::int32_t y) override {
    Log("SetPosition " + Number(x) + " " + Number(y));
    object->x = x;
    object->y = y;
  }
  void SetX(ObjectHeader*, std::int32_t x) override { Log("SetX " + Number(x)); }
  void SetY(ObjectHeader*, std::int32_t y) override { Log("SetY " + Number(y)); }
  void Stop(ObjectHeader*, qvx::Bool32 collided) override { Log("Stop " + Number(collided)); }
  void Bounce(ObjectHeader*, qvx::Bool32 collided) override { Log("Bounce " + Number(collided)); }
  void Reverse(ObjectHeader*) override { Log("Reverse"); }
  void Start(ObjectHeader*) override { Log("Start"); }
  void SetSpeed(ObjectHeader*, std::int32_t speed) override { Log("SetSpeed " + Number(speed)); }
  void SetMaxSpeed(ObjectHeader*, std::int32_t speed) override { Log("SetMaxSpeed " + Number(speed)); }
  void SetDirection(ObjectHeader*, std::int32_t direction) override { Log("SetDirection " + Number(direction)); }
  void SetAcceleration(ObjectHeader*, std::int32_t value) override { Log("SetAcceleration " + Number(value)); }
  void SetDeceleration(ObjectHeader*, std::int32_t value) override { Log("SetDeceleration " + Number(value)); }
  void SetRotationSpeed(ObjectHeader*, std::int32_t value) override { Log("SetRotationSpeed " + Number(value)); }
  void SetDirections(ObjectHeader*, std::uint32_t mask) override { Log("SetDirections " + Number(mask)); }
  void SetGravity(ObjectHeader*, std::int32_t value) override { Log("SetGravity " + Number(value)); }
  qvx::Word InstanceSlot20() override { return 0; }
  qvx::Word Command(ObjectHeader*, qvx::Word code, qvx::Word argument) override {
    Log("Command " + Number(code) + " " + Number(argument));
    // Puts both inputs in the answer, so a caller can tell that each arrived: code 3 with argument
    // 7 gives 3007.
    return code * 1000 + argument;
  }
  // Answers the speed from the loaded record. SetSpeed only logs, so it does not change this;
  // GetDirection and SetDirection behave the same way.
  qvx::Word GetSpeed(ObjectHeader*) override { return rule_.speed; }
  qvx::Word GetAcceleration(ObjectHeader*) override { return 0; }
  qvx::Word GetDeceleration(ObjectHeader*) override { return 0; }
  qvx::Word GetGravity(ObjectHeader*) override { return 0; }
  qvx::Word GetDirection(ObjectHeader*) override { return rule_.direction; }
  void LinkToPhysics(ObjectHeader*) override { Log("LinkToPhysics"); }
  void FinishPhysicsLink(ObjectHeader*) override { Log("FinishPhysicsLink"); }
  qvx::Word InstanceSlot29() override { return 0; }
  qvx::Word InstanceSlot30() override { return 0; }
  void StartPhysics(ObjectHeader*) override { Log("StartPhysics"); }

 private:
  // The word after the slot table, as a physics movement keeps it.
  const PhysicsLink* link_ = &kPhysicsLink;
  Rule rule_;
};

class Plugin final : public CMovementPlugin {
 public:
  void* DeletingDestructor(std::uint32_t) override { return nullptr; }
  qvx::Word PluginSlot1() override { return 0; }
  // Instances hold their own rule and no pointer back to the plug-in, so they do not depend on it
  // after this.
  void Release() override {
    Log("ReleasePlugin");
    delete this;
  }
  qvx::Word PluginSlot3() override { return 0; }
  qvx::Word PluginSlot4() override { return 0; }
  qvx::Word PluginSlot5() override { return 0; }
  qvx::Word PluginSlot6() override { return 0; }
  qvx::Word PluginSlot7() override { return 0; }
  qvx::Word PluginSlot8() override { return 0; }
  qvx::Word PluginSlot9() override { return 0; }
  qvx::Word PluginSlot10() override { return 0; }
  qvx::Word PluginSlot11() override { return 0; }
  qvx::Word PluginSlot12() override { return 0; }
  qvx::Word PluginSlot13() override { return 0; }
  qvx::Word PluginSlot14() override { return 0; }
  qvx::Word PluginSlot15() override { return 0; }
  qvx::Word PluginSlot16() override { return 0; }
  qvx::Word PluginSlot17() override { return 0; }
  qvx::Word PluginSlot18() override { return 0; }
  qvx::Word PluginSlot19() override { return 0; }
  qvx::Word PluginSlot20() override { return 0; }
  qvx::Word PluginSlot21() override { return 0; }
  qvx::Word PluginSlot22() override { return 0; }
  void LoadData(const void* data, std::uint32_t size, std::uint32_t stringKind) override {
    Log("LoadData " + Number(size) + " " + Number(stringKind));
    // Copies at most the 20 bytes of Rule. A record of 8 bytes sets dx and dy and leaves the rest
    // as it was; from one of 32 bytes the last 12 are ignored, though the log shows the full size.
    std::memcpy(&rule_, data, size < sizeof rule_ ? size : sizeof rule_);
  }
  qvx::Word PluginSlot24() override { return 0; }
  CMovementInstance* NewInstance() override {
    // Logged ahead of the variant branch, so the variant that makes nothing still shows it was
    // asked.
    Log("NewInstance");
#if defined(MOVEMENT_NULL_INSTANCE)
    return nullptr;
#else
    // The instance takes a copy, so a later LoadData affects only instances made after it.
    return new Instance(rule_);
#endif
  }

 private:
  Rule rule_;
};

}  // namespace

#if !defined(MOVEMENT_NO_CREATE)
extern "C" __declspec(dllexport) CMovementPlugin* QVX_STDCALL CreateMvt(std::uint32_t identifier) {
  // The identifier is only logged; it does not affect which plug-in is made. The line is written
  // even when null is returned.
  Log("CreateMvt " + Number(identifier));
#if defined(MOVEMENT_NULL_CREATE)
  return nullptr;
#else
  return new Plugin;
#endif
}
#endif
