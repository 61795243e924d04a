// The redraw list: objects that the runtime draws into the window itself,
// once per display pass, restoring and saving what lies under them. The
// list runs through the objects' redraw links from the run header's head to
// its tail.
#include "objects/display_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/sprite_release.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Both ends are stored as unsigned words, while readers cast them to signed 16 bits so that an
// empty end shows as a negative number.
std::uint16_t& HeadOf(RunHeader& header) { return header.state->redrawLists[0]; }
std::uint16_t& TailOf(RunHeader& header) { return header.state->redrawLists[1]; }

// Only the low 16 bits count, read as signed: 5 names slot 5, while 0xFFFF reads as -1 and ends
// the list.
bool IsEnd(std::int32_t link) { return static_cast<std::int16_t>(link) < 0; }

// Checks the upper bound only, so callers must rule out negative numbers with IsEnd first. A free
// slot gives null.
ObjectHeader* Listed(RunHeader& header, std::int32_t number) {
  return number < header.objectCapacity ? header.objects[number].object : nullptr;
}

// Calls visit(object) for each listed object in order; visit may unlink the
// object it is given.
template <typename Visit>
void ForEachListed(RunHeader& header, Visit visit) {
  for (std::int32_t number = static_cast<std::int16_t>(HeadOf(header)); !IsEnd(number);) {
    ObjectHeader* object = Listed(header, number);
    if (!object) return;
    // The link is read before the visit, since the visitor may overwrite it or free the record.
    const std::int32_t next = object->redrawLink;
    visit(*object);
    number = next;
  }
}

// An object without a sprite part has no visibility flags and counts as shown.
bool IsShown(ObjectHeader& object) {
  const ObjectSprite* part = SpriteOf(&object);
  return !part || !(part->visibility & (kVisibleHidden | kVisibleInactive));
}

void CallBackgroundStep(ObjectHeader& object, qvx::exports::BackgroundStep ExtensionRunRoutines::*step) {
  // An object without extension routines, or whose extension leaves this step null, is passed
  // over.
  if (const ExtensionRunRoutines* routines = ExtensionRoutinesOf(object); routines && routines->*step)
    (routines->*step)(&object);
}

void RestoreBackground(ObjectHeader& object) {
  if (object.flags & kObjectSavesBackground) {
    if (object.flags & kObjectOwnBackground)
      CallBackgroundStep(object, &ExtensionRunRoutines::restoreBackground);
    else
      RestoreWindowBackground(WindowOf(object), SavedBackgroundOf(object));
  } else if (object.flags & kObjectOwnBackground) {
    // An extension that paints its own background but saves none is called only when its property
    // flags ask for it.
    if (SecondPropertyFlags(object) & kPropertiesRestoresBackground)
      CallBackgroundStep(object, &ExtensionRunRoutines::restoreBackground);
  } else if (const ObjectSprite* part = SpriteOf(&object); part && (part->spriteFlags & kSpriteFillErase)) {
    // Nothing was saved for this object, so the display rectangle as it stands is painted over
    // with the background colour.
    FillWindowRect(WindowOf(object), object.displayLeft, object.displayTop, object.displayRight,
                   object.displayBottom, part->backgroundColour);
  }
}

// Takes the object out of the list, given the entry before it (null: the
// head).
void Unlink(RunHeader& header, ObjectHeader& object, ObjectHeader* previous) {
  // With the list 3, 7, 9, unlinking 7 makes 3 point to 9. Unlinking 9 hands its end mark to 3 and
  // moves the tail back to 3.
  const std::int16_t next = object.redrawLink;
  if (previous)
    previous->redrawLink = next;
  else
    HeadOf(header) = IsEnd(next) ? kEmptyRedrawList : static_cast<std::uint16_t>(next);
  if (static_cast<std::int16_t>(TailOf(header)) == object.number)
    TailOf(header) = previous ? static_cast<std::uint16_t>(previous->number) : kEmptyRedrawList;
  object.redrawLink = kNotListed;
}

}  // namespace

std::int32_t QVX_STDCALL AddToRedrawList(ObjectHeader* object) {
  // The link doubles as the membership mark. An object marked kSkippedLastPass is refused too,
  // which is why ShowObject resets the link before it adds one.
  if (object->redrawLink != kNotListed) return 0;
  RunHeader& header = *object->runHeader;
  const std::int16_t tail = static_cast<std::int16_t>(TailOf(header));
  ObjectHeader* last = IsEnd(tail) ? nullptr : Listed(header, tail);
  if (last)
    last->redrawLink = object->number;
  else
    HeadOf(header) = static_cast<std::uint16_t>(object->number);
  // The last entry gets its own end mark instead of kNotListed, so that adding it again is seen as
  // a repeat.
  object->redrawLink = kLastListed;
  TailOf(header) = static_cast<std::uint16_t>(object->number);
  return 0;
}

void RestoreRedrawListBackgrounds(RunHeader& header) {
  // Stays on the last entry that was kept, so destroyed neighbours unlink correctly: in 2, 4, 5, 8
  // with 4 and 5 destroyed, 2 is linked to 5 and then to 8.
  ObjectHeader* previous = nullptr;
  ForEachListed(header, [&](ObjectHeader& object) {
    RestoreBackground(object);
    if (object.creationNumber != 0) {
      previous = &object;
      return;
    }
    // A destroyed object waits in the list until its background has been restored. It is unlinked
    // first, as that needs its link and number, then its saved background goes, and the record
    // last.
    Unlink(header, object, previous);
    if (object.flags & kObjectOwnBackground)
      CallBackgroundStep(object, &ExtensionRunRoutines::killBackground);
    else
      FreeSavedBackground(SavedBackgroundOf(object));
    FreeObjectRecord(header, &object);
  });
}

void SaveRedrawListBackgrounds(RunHeader& header) {
  ForEachListed(header, [&](ObjectHeader& object) {
    if (!IsShown(object)) return;
    // Measured before the flag test, so objects that save no background also get a current
    // rectangle for their next erase.
    MeasureObject(object);
    if (!(object.flags & kObjectSavesBackground)) return;
    if (object.flags & kObjectOwnBackground) {
      CallBackgroundStep(object, &ExtensionRunRoutines::saveBackground);
    } else if (object.displayRight > object.displayLeft && object.displayBottom > object.displayTop) {
      SaveWindowBackground(WindowOf(object), SavedBackgroundOf(object), object.displayLeft, object.displayTop,
                           object.displayRight, object.displayBottom);
    }
  });
}

void DrawRedrawList(RunHeader& header) {
  ForEachListed(header, [&](ObjectHeader& object) {
    if (IsShown(object)) {
      DrawObject(object);
      // Drawing uses the list up, so this pass must come after restoring and saving. An object has
      // to be added again to take part in the next one.
      object.redrawLink = kNotListed;
    } else {
      // This mark tells ShowObject that the object was left out of a pass and must be listed
      // again.
      object.redrawLink = kSkippedLastPass;
    }
  });
  HeadOf(header) = kEmptyRedrawList;
  TailOf(header) = kEmptyRedrawList;
}

void RemoveFromRedrawList(ObjectHeader* object) {
  RunHeader& header = *object->runHeader;
  ObjectHeader* previous = nullptr;
  // Links run forward only, so the entry before the object has to be found from the head. An
  // object that is not in the list keeps its link.
  for (std::int32_t number = static_cast<std::int16_t>(HeadOf(header)); !IsEnd(number);) {
    ObjectHeader* listed = Listed(header, number);
    if (!listed) return;
    if (listed == object) {
      Unlink(header, *object, previous);
        return;
    }
    previous = listed;
    number = listed->redrawLink;
  }
}

}  // namespace qvx::player
