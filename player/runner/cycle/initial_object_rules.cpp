/*
 * Finds an instance's property block, reads its flags and applies the rules by which the instance
 * becomes an object. The flag readers and HeldBackByFadeIn dereference the block without a test,
 * so a null result from PropertiesOf must be ruled out first.
 */
#include "runner/cycle/initial_object_rules.h"

#include "objects/extension_slots.h"
#include "qvx/object_parts.h"
#include "runner/data/unaligned.h"
#include "runner/definitions/object_definitions.h"
#include "shell/program_state.h"

namespace qvx::player {

const std::uint8_t* PropertiesOf(ApplicationRecord& application, const FrameInstance& instance) {
  ObjectDefinition* definition = FindDefinitionByHandle(application, instance.definitionHandle);
  return definition ? definition->properties : nullptr;
}

void RefreshExtensionInfos(ApplicationRecord& application, std::int16_t kind) {
  ExtensionSlot* extension = ExtensionOfKind(application, kind);
  if (!extension || !extension->secondString || !extension->getRunObjectInfos) return;
  // The string must be in the globals before the call, because getRunObjectInfos is handed only
  // the globals and the infos to fill. Those infos belong to the kind, not to one object.
  Globals().extensionSecondString = extension->secondString;
  ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(application, kind);
  if (routines) extension->getRunObjectInfos(&Globals(), &routines->infos);
}

std::uint16_t SecondFlags(const std::uint8_t* properties) {
  return Load<std::uint16_t>(properties + kPropertySecondFlags);
}

std::uint32_t ObjectFlags(const std::uint8_t* properties) {
  return Load<std::uint32_t>(properties + kPropertyObjectFlags);
}

bool HeldBackByFadeIn(std::int16_t kind, const std::uint8_t* properties) {
  return kind >= kFirstExtensionKind && !(ObjectFlags(properties) & kObjectDuringTransition);
}

}  // namespace qvx::player
