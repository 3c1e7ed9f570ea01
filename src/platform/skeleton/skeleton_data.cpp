/*
 * Turns the JSON text of a skeleton into a SkeletonData in which names have become indices, and
 * offers lookups by name on the result. LoadResource finds and reads the file, FromText parses it,
 * and a Reader walks the document in dependency order: bones, then slots, then events, then
 * animations, each resolving names against what was read before. The first problem throws and ends
 * the load, and FromText turns that into a null result with a message naming the file and the
 * item. A caller therefore gets a complete skeleton or none.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/sprite.h"

namespace platform {

using Json = nlohmann::json;

// Computes the four corners in the bone's space, so drawing only has to apply the bone's
// transform. Size is scaled first, then rotated, then moved by x and y. With width 2, height 1,
// rotation 90 and position (3, 0), the first corner starts at (-1, -0.5) and ends at (3.5, -1).
// The corners are a stored result: call this again after changing a field it reads.
void Attachment::UpdateCorners() {
  const float hw = width * scaleX * 0.5f, hh = height * scaleY * 0.5f;
  const float radians = rotation * kDeg2Rad;
  const float cos = std::cos(radians), sin = std::sin(radians);
  // Counter-clockwise from the lower left when both scales are positive; a negative scale mirrors
  // the corners and so changes which one comes first.
  const Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = {x + cos * local[i].x - sin * local[i].y, y + sin * local[i].x + cos * local[i].y};
  }
}

// The index is a position in this slot's own list, so it means nothing for another slot. Returns
// -1 when the name is absent.
int SlotData::FindAttachment(const std::string& attachmentName) const {
  for (size_t i = 0; i < attachments.size(); ++i) {
    if (attachments[i].name == attachmentName) return static_cast<int>(i);
  }
  return -1;
}

namespace {
// Linear search with an exact, case-sensitive match; the first hit wins and -1 means absent. The
// reader also relies on it to detect repeated bone and slot names.
template <class T>
int IndexByName(const std::vector<T>& items, const std::string& name) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

int SkeletonData::FindBoneIndex(const std::string& boneName) const { return IndexByName(bones, boneName); }
int SkeletonData::FindSlotIndex(const std::string& slotName) const { return IndexByName(slots, slotName); }
int SkeletonData::FindEventIndex(const std::string& eventName) const { return IndexByName(events, eventName); }

// The pointer returned here, and by the three finders below, points into a vector of this object,
// so it lasts no longer than the data and is invalidated if that vector grows.
const BoneData* SkeletonData::FindBone(const std::string& boneName) const {
  const int i = FindBoneIndex(boneName);
  return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}
const SlotData* SkeletonData::FindSlot(const std::string& slotName) const {
  const int i = FindSlotIndex(slotName);
  return i < 0 ? nullptr : &slots[static_cast<size_t>(i)];
}
const EventData* SkeletonData::FindEvent(const std::string& eventName) const {
  const int i = FindEventIndex(eventName);
  return i < 0 ? nullptr : &events[static_cast<size_t>(i)];
}
const Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
  const int i = IndexByName(animations, animationName);
  return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

// --- Loading ---

namespace {

// Bad content; thrown only inside this file's reader and turned into the caller's error text.
class SkeletonLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one skeleton file, keeping track of the item being read so every message names it.
class Reader {
 public:
  Reader(const std::string& file, ResourceCache& cache) : file_(file), cache_(cache) {}

  // The order of the calls matters: slots look up bones, and animations look up bones, slots and
  // events, so each list must be complete before it is used. Only the bones are required; the
  // other sections may be left out.
  std::shared_ptr<SkeletonData> Read(const Json& root) {
    if (!root.is_object()) Fail("the file must hold a JSON object");
    Allow(root, {"name", "bones", "slots", "events", "animations"});
    auto data = std::make_shared<SkeletonData>();
    // A borrowed pointer for the helper methods; the local shared_ptr owns the object and frees a
    // half-read skeleton if one of them throws.
    data_ = data.get();
    data->name = OptString(root, "name", "");
    ReadBones(Member(root, "bones"));
    if (root.contains("slots")) ReadSlots(root["slots"]);
    if (root.contains("events")) ReadEvents(root["events"]);
    if (root.contains("animations")) ReadAnimations(root["animations"]);
    return data;
  }

 private:
  // Names the item being read for messages; restores the previous one on scope exit.
  class Scope {
   public:
    // Nested scopes join with commas, so a bad key can be reported under "animation 'walk', bone
    // 'arm', rotate key 2". Scopes must end in reverse order of creation, which local variables
    // guarantee.
    Scope(Reader& r, std::string item) : r_(r), saved_(r.where_) {
      r_.where_ = saved_.empty() ? std::move(item) : saved_ + ", " + item;
    }
    ~Scope() { r_.where_ = saved_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Reader& r_;
    std::string saved_;
  };

  // Builds the full message before throwing, so the scopes that reset where_ during unwinding do
  // not affect it. Being noreturn, it can also end a function that must return a value, as in
  // ReadCurve.
  [[noreturn]] void Fail(const std::string& message) const {
    throw SkeletonLoadError(file_ + ": " + (where_.empty() ? "" : where_ + ": ") + message);
  }

  // Unknown members are typos more often than not, so they stop the load instead of vanishing.
  void Allow(const Json& object, std::initializer_list<const char*> names) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (const char* n : names) known = known || it.key() == n;
      if (!known) Fail("unknown field '" + it.key() + "'");
    }
  }

  // The presence check has to come first, because operator[] on a const JSON object requires that
  // the key exists. The result refers into the parsed document and lives only as long as that
  // does.
  const Json& Member(const Json& object, const char* name) const {
    if (!object.contains(name)) Fail(std::string("needs '") + name + "'");
    return object[name];
  }

  float OptNumber(const Json& object, const char* name, float fallback) const {
    if (!object.contains(name)) return fallback;
    const Json& j = object[name];
    if (!j.is_number()) Fail(std::string("'") + name + "' must be a number");
    const float v = j.get<float>();
    // JSON numbers are parsed as doubles, so a value such as 1e39 is valid there but becomes
    // infinite as a float; it is stopped here before it can spread through the transforms.
    if (!std::isfinite(v)) Fail(std::string("'") + name + "' must be finite");
    return v;
  }

  int OptInt(const Json& object, const char* name, int fallback) const {
    if (!object.contains(name)) return fallback;
    // Goes by how the number is written: 3 is accepted, 3.0 is a floating-point value and is
    // refused.
    if (!object[name].is_number_integer()) Fail(std::string("'") + name + "' must be a whole number");
    return object[name].get<int>();
  }

  std::string OptString(const Json& object, const char* name, const std::string& fallback) const {
    if (!object.contains(name)) return fallback;
    if (!object[name].is_string()) Fail(std::string("'") + name + "' must be a text");
    return object[name].get<std::string>();
  }

  std::string Name(const Json& object) const {
    const Json& j = Member(object, "name");
    if (!j.is_string() || j.get<std::string>().empty()) Fail("'name' must be a non-empty text");
    return j.get<std::string>();
  }

  Color ReadColor(const Json& j) const {
    Color c;
    if (!j.is_string() || !Color::FromHex(j.get<std::string>().c_str(), c)) {
      Fail("bad colour " + j.dump() + " (expects \"#RRGGBB\" or \"#RRGGBBAA\")");
    }
    return c;
  }

  void ReadBones(const Json& list) {
    if (!list.is_array() || list.empty()) Fail("'bones' must be a list with at least the root bone");
    for (const Json& j : list) {
      if (!j.is_object()) Fail("every bone must be an object");
      BoneData b;
      b.name = Name(j);
      // The scope can only open once the name is known, so an error about the name itself carries
      // no bone name.
      Scope scope(*this, "bone '" + b.name + "'");
      Allow(j, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
      if (data_->FindBoneIndex(b.name) >= 0) Fail("the name is used twice");
      // Taken just before the bone is appended, so index equals the bone's position in the list.
      b.index = static_cast<int>(data_->bones.size());
      if (j.contains("parent") && !j["parent"].is_null()) {
        if (!j["parent"].is_string()) Fail("'parent' must be a bone name");
        const std::string parent = j["parent"].get<std::string>();
        // The bone itself is not in the list yet, so naming itself or a later bone fails as
        // unknown. This rules out cycles and keeps each parent's index below its child's, which
        // lets world transforms be computed in one forward pass.
        b.parent = data_->FindBoneIndex(parent);
        if (b.parent < 0) Fail("unknown parent bone '" + parent + "' (parents must be listed before their children)");
      } else if (b.index > 0) {
        Fail("needs a 'parent' (only the first bone is the root)");
      }
      b.x = OptNumber(j, "x", 0);
      b.y = OptNumber(j, "y", 0);
      b.rotation = OptNumber(j, "rotation", 0);
      b.scaleX = OptNumber(j, "scaleX", 1);
      b.scaleY = OptNumber(j, "scaleY", 1);
      b.length = OptNumber(j, "length", 0);
      data_->bones.push_back(std::move(b));
    }
  }

  void ReadSlots(const Json& list) {
    if (!list.is_array()) Fail("'slots' must be a list");
    for (const Json& j : list) {
      if (!j.is_object()) Fail("every slot must be an object");
      SlotData s;
      s.name = Name(j);
      Scope scope(*this, "slot '" + s.name + "'");
      Allow(j, {"name", "bone", "color", "attachment", "attachments"});
      if (data_->FindSlotIndex(s.name) >= 0) Fail("the name is used twice");
      s.index = static_cast<int>(data_->slots.size());
      const Json& bone = Member(j, "bone");
      if (!bone.is_string()) Fail("'bone' must be a bone name");
      s.bone = data_->FindBoneIndex(bone.get<std::string>());
      if (s.bone < 0) Fail("unknown bone '" + bone.get<std::string>() + "'");
      if (j.contains("color")) s.color = ReadColor(j["color"]);
      if (j.contains("attachments")) {
        const Json& atts = j["attachments"];
        if (!atts.is_object()) Fail("'attachments' must be an object of named attachments");
        // The JSON library keeps object members sorted by key, so attachment indices follow name
        // order, not file order: "b" written before "a" still gives a = 0 and b = 1. Renaming an
        // attachment can therefore shift the indices.
        for (auto it = atts.begin(); it != atts.end(); ++it)
          s.attachments.push_back(ReadAttachment(it.key(), it.value()));
      }
      if (j.contains("attachment") && !j["attachment"].is_null()) {
        if (!j["attachment"].is_string()) Fail("'attachment' must be an attachment name or null");
        const std::string shown = j["attachment"].get<std::string>();
        // Looks in the list filled just above, so the attachments must be read before the one
        // shown in the setup pose is resolved. With no name or null, setupAttachment keeps its
        // initial value.
        s.setupAttachment = s.FindAttachment(shown);
        if (s.setupAttachment < 0) Fail("unknown attachment '" + shown + "'");
      }
      data_->slots.push_back(std::move(s));
    }
  }

  Attachment ReadAttachment(const std::string& name, const Json& j) {
    Scope scope(*this, "attachment '" + name + "'");
    if (!j.is_object()) Fail("must be an object");
    Allow(j, {"sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"});
    Attachment a;
    a.name = name;
    const Json& sprite = Member(j, "sprite");
    if (!sprite.is_string()) Fail("'sprite' must be a resource path");
    a.spritePath = sprite.get<std::string>();
    std::string error;
    // One sprite that cannot be loaded fails the whole skeleton; the cache's own reason is added
    // to the message if it gave one.
    a.sprite = cache_.Load<Sprite>(a.spritePath, &error);
    if (!a.sprite) Fail("missing sprite '" + a.spritePath + "'" + (error.empty() ? "" : ": " + error));
    const Vector2 natural = a.sprite->GetWorldSize();
    a.x = OptNumber(j, "x", 0);
    a.y = OptNumber(j, "y", 0);
    a.rotation = OptNumber(j, "rotation", 0);
    a.scaleX = OptNumber(j, "scaleX", 1);
    a.scaleY = OptNumber(j, "scaleY", 1);
    // The sprite's world size is the default for each dimension separately, so giving only a width
    // keeps the natural height. The scale is not folded in here; UpdateCorners applies it.
    a.width = OptNumber(j, "width", natural.x);
    a.height = OptNumber(j, "height", natural.y);
    // Zero is accepted. Mirroring is done with a negative scale, not a negative size.
    if (a.width < 0 || a.height < 0) Fail("'width' and 'height' must not be negative");
    // Must follow the reads above, since the corners are derived from those fields.
    a.UpdateCorners();
    return a;
  }

  void ReadEvents(const Json& events) {
    if (!events.is_object()) Fail("'events' must be an object of named events");
    for (auto it = events.begin(); it != events.end(); ++it) {
      Scope scope(*this, "event '" + it.key() + "'");
      const Json& j = it.value();
      if (!j.is_object()) Fail("must be an object (use {} for no payload)");
      Allow(j, {"int", "float", "string"});
      EventData e;
      e.name = it.key();
      // These values are the event's defaults; a key in an animation may override each one
      // separately.
      e.intValue = OptInt(j, "int", 0);
      e.floatValue = OptNumber(j, "float", 0);
      e.stringValue = OptString(j, "string", "");
      data_->events.push_back(std::move(e));
    }
  }

  void ReadAnimations(const Json& animations) {
    if (!animations.is_object()) Fail("'animations' must be an object of named animations");
    for (auto it = animations.begin(); it != animations.end(); ++it) {
      Scope scope(*this, "animation '" + it.key() + "'");
      data_->animations.push_back(ReadAnimation(it.key(), it.value()));
    }
  }

  Animation ReadAnimation(const std::string& name, const Json& j) {
    if (!j.is_object()) Fail("must be an object");
    Allow(j, {"duration", "bones", "slots", "drawOrder", "events"});
    Animation a;
    a.name = name;
    // Reset for each animation, because ForEachKey raises it across all the timelines read below
    // and the duration is derived from it.
    lastKeyTime_ = 0;
    if (j.contains("bones")) {
      const Json& bones = j["bones"];
      if (!bones.is_object()) Fail("'bones' must be an object keyed by bone name");
      for (auto it = bones.begin(); it != bones.end(); ++it) a.bones.push_back(ReadBoneTimeline(it.key(), it.value()));
    }
    if (j.contains("slots")) {
      const Json& slots = j["slots"];
      if (!slots.is_object()) Fail("'slots' must be an object keyed by slot name");
      for (auto it = slots.begin(); it != slots.end(); ++it) a.slots.push_back(ReadSlotTimeline(it.key(), it.value()));
    }
    if (j.contains("drawOrder")) a.drawOrder = ReadDrawOrder(j["drawOrder"]);
    if (j.contains("events")) a.events = ReadEventKeys(j["events"]);
    // Without an explicit duration the animation ends at its latest key, or at 0 if it has no
    // keys. With a last key at 1.2, a given duration of 2 leaves 0.8 s after it, and a given
    // duration of 1 is refused.
    a.duration = lastKeyTime_;
    if (j.contains("duration")) {
      a.duration = OptNumber(j, "duration", 0);
      if (a.duration < lastKeyTime_) {
        Fail("'duration' " + std::to_string(a.duration) + " ends before its last key at " +
             std::to_string(lastKeyTime_));
      }
    }
    return a;
  }

  // Every key list shares these checks: a non-empty list of objects with times in order.
  template <class Fn>
  void ForEachKey(const Json& list, const std::string& what, Fn&& read) {
    if (!list.is_array() || list.empty()) Fail("'" + what + "' must be a non-empty list of keys");
    float previous = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      Scope scope(*this, what + " key " + std::to_string(i));
      const Json& k = list[i];
      if (!k.is_object()) Fail("must be an object");
      const float time = OptNumber(k, "time", 0);
      if (time < 0) Fail("'time' must not be negative");
      if (i > 0 && time < previous) Fail("keys must be in time order");
      previous = time;
      lastKeyTime_ = std::max(lastKeyTime_, time);
      read(k, time);
    }
  }

  // An omitted curve means linear. A value that matches none of the accepted forms, including an
  // unknown word, falls through to the failure at the end.
  Curve ReadCurve(const Json& key) const {
    if (!key.contains("curve")) return Curve::Linear();
    const Json& c = key["curve"];
    if (c.is_string()) {
      if (c.get<std::string>() == "linear") return Curve::Linear();
      if (c.get<std::string>() == "stepped") return Curve::Stepped();
    } else if (c.is_array() && c.size() == 4 &&
               std::all_of(c.begin(), c.end(), [](const Json& v) { return v.is_number(); })) {
      const float cx1 = c[0].get<float>(), cy1 = c[1].get<float>(), cx2 = c[2].get<float>(), cy2 = c[3].get<float>();
      // Keeping cx1 and cx2 within 0..1 stops the curve from turning back in time, so each moment
      // has a single value. cy1 and cy2 may lie outside that range, which lets a value overshoot
      // its target.
      if (cx1 >= 0 && cx1 <= 1 && cx2 >= 0 && cx2 <= 1 && std::isfinite(cy1) && std::isfinite(cy2)) {
        return Curve::Bezier(cx1, cy1, cx2, cy2);
      }
    }
    Fail("bad curve " + c.dump() +
         " (expects \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2] with cx1 and cx2 in 0..1)");
  }

  BoneTimeline ReadBoneTimeline(const std::string& boneName, const Json& j) {
    // Opened before the lookup, so the short "unknown bone" message still says which name was
    // meant.
    Scope scope(*this, "bone '" + boneName + "'");
    BoneTimeline t;
    t.bone = data_->FindBoneIndex(boneName);
    if (t.bone < 0) Fail("unknown bone");
    if (!j.is_object()) Fail("must be an object of timelines");
    Allow(j, {"rotate", "translate", "scale"});
    if (j.contains("rotate")) {
      ForEachKey(j["rotate"], "rotate", [&](const Json& k, float time) {
        Allow(k, {"time", "angle", "curve"});
        t.rotate.push_back({time, OptNumber(k, "angle", 0), ReadCurve(k)});
      });
    }
    if (j.contains("translate")) {
      ForEachKey(j["translate"], "translate", [&](const Json& k, float time) {
        Allow(k, {"time", "x", "y", "curve"});
        t.translate.push_back({time, {OptNumber(k, "x", 0), OptNumber(k, "y", 0)}, ReadCurve(k)});
      });
    }
    if (j.contains("scale")) {
      ForEachKey(j["scale"], "scale", [&](const Json& k, float time) {
        Allow(k, {"time", "x", "y", "curve"});
        // A scale axis left out reads as 1, not 0, so a key with only x = 2 does not flatten the
        // bone in y.
        t.scale.push_back({time, {OptNumber(k, "x", 1), OptNumber(k, "y", 1)}, ReadCurve(k)});
      });
    }
    return t;
  }

  SlotTimeline ReadSlotTimeline(const std::string& slotName, const Json& j) {
    Scope scope(*this, "slot '" + slotName + "'");
    SlotTimeline t;
    t.slot = data_->FindSlotIndex(slotName);
    if (t.slot < 0) Fail("unknown slot");
    // This reference stays valid because the slot list is complete before animations are read and
    // no longer grows.
    const SlotData& slot = data_->slots[static_cast<size_t>(t.slot)];
    if (!j.is_object()) Fail("must be an object of timelines");
    Allow(j, {"attachment", "color"});
    if (j.contains("attachment")) {
      ForEachKey(j["attachment"], "attachment", [&](const Json& k, float time) {
        Allow(k, {"time", "name"});
        const Json& n = Member(k, "name");
        // A null name keeps -1, the index that makes a slot show nothing. The name itself must be
        // present, so hiding an attachment is explicit in the data.
        int index = -1;
        if (!n.is_null()) {
          if (!n.is_string()) Fail("'name' must be an attachment name or null");
          // Searched in this slot only; an attachment of the same name on another slot does not
          // count.
          index = slot.FindAttachment(n.get<std::string>());
          if (index < 0) Fail("unknown attachment '" + n.get<std::string>() + "'");
        }
        t.attachment.push_back({time, index});
      });
    }
    if (j.contains("color")) {
      ForEachKey(j["color"], "color", [&](const Json& k, float time) {
        Allow(k, {"time", "color", "curve"});
        t.color.push_back({time, ReadColor(Member(k, "color")), ReadCurve(k)});
      });
    }
    return t;
  }

  std::vector<DrawOrderKey> ReadDrawOrder(const Json& list) {
    std::vector<DrawOrderKey> keys;
    ForEachKey(list, "drawOrder", [&](const Json& k, float time) {
      Allow(k, {"time", "order"});
      DrawOrderKey key{time, {}};
      const Json& order = Member(k, "order");
      // A null order leaves the key's list empty, which Skeleton::SetDrawOrder takes as a return
      // to the setup order.
      if (!order.is_null()) {
        if (!order.is_array() || order.size() != data_->slots.size()) {
          Fail("'order' must list every slot once (" + std::to_string(data_->slots.size()) + " names), or be null");
        }
        // The right length, known names and no repeats together prove a permutation, which
        // SetDrawOrder requires. With three slots, "a", "a", "b" has the right length but stops at
        // the second "a".
        std::set<int> seen;
        for (const Json& n : order) {
          // An entry that is not a text becomes -1 and shares the unknown-slot error.
          const int slot = n.is_string() ? data_->FindSlotIndex(n.get<std::string>()) : -1;
          if (slot < 0) Fail("unknown slot " + n.dump() + " in 'order'");
          if (!seen.insert(slot).second) Fail("slot " + n.dump() + " is listed twice in 'order'");
          key.order.push_back(slot);
        }
      }
      keys.push_back(std::move(key));
    });
    return keys;
  }

  std::vector<EventKey> ReadEventKeys(const Json& list) {
    std::vector<EventKey> keys;
    ForEachKey(list, "events", [&](const Json& k, float time) {
      Allow(k, {"time", "name", "int", "float", "string"});
      const std::string name = Name(k);
      const int index = data_->FindEventIndex(name);
      if (index < 0) Fail("unknown event '" + name + "' (declare it under the file's \"events\")");
      const EventData& e = data_->events[static_cast<size_t>(index)];
      // Payload fields the key leaves out are copied from the event's declaration: if that has int
      // 5 and the key sets only a float, the key still carries 5.
      keys.push_back({time, index, OptInt(k, "int", e.intValue), OptNumber(k, "float", e.floatValue),
                      OptString(k, "string", e.stringValue)});
    });
    return keys;
  }

  std::string file_;
  // Borrowed, so the cache must outlive the reader; FromText uses the reader as a temporary, which
  // keeps that span short.
  ResourceCache& cache_;
  SkeletonData* data_ = nullptr;
  std::string where_;
  // Latest key time seen so far in the animation being read.
  float lastKeyTime_ = 0;
};

}  // namespace

// Returns null on failure and writes the reason only if `error` is given. `file` serves just to
// label messages; the content comes from `text`.
std::shared_ptr<SkeletonData> SkeletonData::FromText(const std::string& text, const std::string& file,
                                                     ResourceCache& cache, std::string* error) {
  // With exceptions turned off, malformed text gives a discarded value, which must be tested
  // before the document is used.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    if (error) *error = file + ": not valid JSON";
    return nullptr;
  }
  try {
    return Reader(file, cache).Read(root);
  } catch (const SkeletonLoadError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

std::shared_ptr<SkeletonData> SkeletonData::LoadResource(ResourceCache& cache, const std::string& path,
                                                         std::string* error) {
  const std::string file = cache.Resolve(path, {".json"});
  // A path that resolves to no file gives null and leaves the error text as it was, unlike a file
  // that is found but cannot be read.
  if (file.empty()) return nullptr;
  std::string text;
  if (!ResourceCache::ReadFile(file, text)) {
    *error = "cannot read skeleton '" + file + "'";
    return nullptr;
  }
  return FromText(text, file, cache, error);
}

}  // namespace platform
