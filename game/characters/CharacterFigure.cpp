/*
 * Builds a character out of primitive meshes hung on a tree of named joints, and makes the table
 * of animation clips that turn those joints. The two halves meet only through joint names: the
 * strings given to Joint, the list in kJoints and the names in the clips have to agree. A figure
 * is laid out joints first and prop last, because the prop is hung on joints found by name. Clips
 * know nothing of the character, so a single table, made on first use, serves every figure; its
 * keys are the state names of the animator controllers.
 */
#include "game/characters/CharacterFigure.h"

#include "game/characters/CharacterAnimation.h"

#include <initializer_list>
#include <vector>

#include "engine/animation/SkeletonPoser.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"

namespace ll::game {
namespace {

// ---- The body ---------------------------------------------------------------------------------

GameObject& Joint(GameObject& parent, const char* name, Vector3 at) {
  // A joint carries a position but no scale. The stretching of a limb goes on its Part instead, so
  // it does not pass down to the joints further along.
  GameObject& joint = parent.scene().CreateGameObject(name, &parent.transform());
  joint.transform().setLocalPosition(at);
  return joint;
}

// Hangs one coloured primitive on a joint. The part is a leaf: nothing is parented to it, so its
// uneven scale distorts nothing else. It is returned so that a caller can still tilt it, as the
// bat and the racket do.
GameObject& Part(GameObject& joint, const char* name, PrimitiveMesh mesh, Vector3 at, Vector3 scale, Color color,
                 TextureKind texture = TextureKind::None) {
  GameObject& part = joint.scene().CreateGameObject(name, &joint.transform());
  part.transform().setLocalPosition(at);
  part.transform().setLocalScale(scale);
  MeshRenderer& renderer = part.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.material.color = color;
  renderer.material.texture = texture;
  return part;
}

// Scales the three colour channels and leaves alpha alone: at 0.6, a red of 0.5 becomes 0.3.
Color Darker(Color c, float by = 0.75f) { return {c.r * by, c.g * by, c.b * by, c.a}; }
// Fixed colours for the parts that do not take the character's own skin, outfit or trim.
constexpr Color kWhite{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Color kDark{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Color kWood{0.62f, 0.42f, 0.22f, 1.0f};
constexpr Color kGold{0.98f, 0.78f, 0.15f, 1.0f};
constexpr Color kRed{0.92f, 0.12f, 0.15f, 1.0f};

// `side` is -1 for the left arm and 1 for the right, and only moves the shoulder across. Each
// joint is placed relative to the one above, so the hand rests 0.85 + 0.82 = 1.67 below the
// shoulder.
void Arm(GameObject& spine, const char* shoulder, const char* elbow, const char* hand, float side,
         const CharacterInfo& c) {
  GameObject& s = Joint(spine, shoulder, {0.62f * side, 1.35f, 0.0f});
  Part(s, "UpperArm", PrimitiveMesh::Capsule, {0, -0.42f, 0}, {0.3f, 0.45f, 0.3f}, c.outfit);
  GameObject& e = Joint(s, elbow, {0, -0.85f, 0});
  Part(e, "Forearm", PrimitiveMesh::Capsule, {0, -0.38f, 0}, {0.26f, 0.4f, 0.26f}, c.skin);
  GameObject& h = Joint(e, hand, {0, -0.82f, 0});
  Part(h, "Fist", PrimitiveMesh::Sphere, {}, Vector3(0.32f), c.skin);
}

// `side` works as in Arm. There is no ankle joint: the shoe hangs on the knee and turns with the
// shin. Its centre rests 0.05 + 0.95 + 0.93 = 1.93 below the hips.
void Leg(GameObject& hips, const char* hip, const char* knee, float side, const CharacterInfo& c) {
  GameObject& h = Joint(hips, hip, {0.27f * side, -0.05f, 0.0f});
  Part(h, "Thigh", PrimitiveMesh::Capsule, {0, -0.48f, 0}, {0.36f, 0.5f, 0.36f}, c.trim);
  GameObject& k = Joint(h, knee, {0, -0.95f, 0});
  Part(k, "Shin", PrimitiveMesh::Capsule, {0, -0.45f, 0}, {0.3f, 0.46f, 0.3f}, c.skin);
  Part(k, "Shoe", PrimitiveMesh::Box, {0, -0.93f, 0.1f}, {0.32f, 0.16f, 0.5f}, Darker(c.trim, 0.6f));
}

// The result of Find is dereferenced unchecked, so the joint must already exist. Most joints are
// nested under others, so the search has to reach below the root's direct children.
GameObject& FindJoint(GameObject& root, const char* name) { return root.transform().Find(name)->gameObject(); }

// What each character carries; kept small so the figure reads at a glance on a phone.
void AddProp(GameObject& root, const CharacterInfo& c) {
  // These four are looked up whatever the prop is, so a figure needs both hands, the head and the
  // spine even when it carries nothing.
  GameObject& head = FindJoint(root, "Head");
  GameObject& handR = FindJoint(root, "HandR");
  GameObject& handL = FindJoint(root, "HandL");
  GameObject& spine = FindJoint(root, "Spine");
  switch (c.prop) {
    case CharacterProp::None: break;
    case CharacterProp::Headband:
      Part(head, "Headband", PrimitiveMesh::Cylinder, {0, 0.5f, 0}, {0.98f, 0.08f, 0.98f}, c.trim);
      break;
    case CharacterProp::Bat:
      // The cylinder's long axis is its Y. Turning it 80 degrees about X tips that axis almost
      // level, so the bat points ahead of the fist instead of standing upright in it.
      Part(handR, "Bat", PrimitiveMesh::Cylinder, {0, -0.1f, 0.55f}, {0.14f, 0.6f, 0.14f}, kWood)
          .transform()
          .setLocalRotation(AngleAxis(80, kRight));
      break;
    case CharacterProp::Mask:
      Part(head, "Mask", PrimitiveMesh::Box, {0, 0.35f, 0.38f}, {0.7f, 0.35f, 0.2f}, kDark);
      break;
    case CharacterProp::Nose: Part(head, "Nose", PrimitiveMesh::Sphere, {0, 0.4f, 0.48f}, Vector3(0.28f), kRed); break;
    case CharacterProp::Ball:
      Part(handL, "Ball", PrimitiveMesh::Sphere, {0, -0.2f, 0.25f}, Vector3(0.6f), kWhite, TextureKind::Checker);
      break;
    case CharacterProp::Cape:
      Part(spine, "Cape", PrimitiveMesh::Box, {0, 0.8f, -0.42f}, {1.1f, 1.5f, 0.08f}, c.trim);
      break;
    case CharacterProp::Belt:
      Part(spine, "Belt", PrimitiveMesh::Cylinder, {0, 0.15f, 0}, {0.96f, 0.1f, 0.7f}, c.trim);
      break;
    case CharacterProp::Gloves:
      // Centred on the fist and larger than it, 0.5 against 0.32, so the glove swallows the fist
      // instead of replacing it.
      Part(handL, "Glove", PrimitiveMesh::Sphere, {}, Vector3(0.5f), c.trim);
      Part(handR, "Glove", PrimitiveMesh::Sphere, {}, Vector3(0.5f), c.trim);
      break;
    case CharacterProp::Wrench:
      Part(handR, "Wrench", PrimitiveMesh::Box, {0, -0.1f, 0.4f}, {0.12f, 0.12f, 0.8f}, Color{0.7f, 0.72f, 0.75f, 1});
      break;
    case CharacterProp::Helmet:
      Part(head, "Helmet", PrimitiveMesh::Sphere, {0, 0.55f, -0.02f}, {1.0f, 0.75f, 1.0f}, c.outfit);
      break;
    case CharacterProp::Stick:
      Part(handR, "Stick", PrimitiveMesh::Cylinder, {0, -0.6f, 0.2f}, {0.1f, 0.75f, 0.1f}, kWood);
      break;
    case CharacterProp::Skates:
      // Hung on the knees for want of a foot joint, 0.13 below the centre of the shoe, so the
      // wheels follow the shin just as the shoe does. The skis below work the same way.
      Part(FindJoint(root, "KneeL"), "Wheels", PrimitiveMesh::Box, {0, -1.06f, 0.1f}, {0.18f, 0.12f, 0.55f}, c.trim);
      Part(FindJoint(root, "KneeR"), "Wheels", PrimitiveMesh::Box, {0, -1.06f, 0.1f}, {0.18f, 0.12f, 0.55f}, c.trim);
      break;
    case CharacterProp::Skis:
      Part(FindJoint(root, "KneeL"), "Ski", PrimitiveMesh::Box, {0, -1.04f, 0.3f}, {0.22f, 0.06f, 1.4f}, c.trim);
      Part(FindJoint(root, "KneeR"), "Ski", PrimitiveMesh::Box, {0, -1.04f, 0.3f}, {0.22f, 0.06f, 1.4f}, c.trim);
      break;
    case CharacterProp::Racket:
      // A quarter turn about X stands the flat disc on edge: its 0.05 thickness then runs forwards
      // and its face looks ahead.
      Part(handR, "Racket", PrimitiveMesh::Cylinder, {0, -0.2f, 0.6f}, {0.5f, 0.05f, 0.6f}, c.trim)
          .transform()
          .setLocalRotation(AngleAxis(90, kRight));
      break;
    case CharacterProp::Crown:
      Part(head, "Crown", PrimitiveMesh::Cylinder, {0, 0.95f, 0}, {0.6f, 0.18f, 0.6f}, kGold);
      break;
  }
}

// ---- The clips --------------------------------------------------------------------------------

const char* const kJoints[] = {"Hips",   "Spine", "Head",  "ShoulderL", "ElbowL", "ShoulderR",
                               "ElbowR", "HipL",  "KneeL", "HipR",      "KneeR"};

// Every clip turns every joint, so a blend between any two is complete; joints a clip does not
// name rest.
class ClipBuilder {
 public:
  // `keyCount` must be at least 1 and match the length of every list given to Turn, Swing, Both
  // and Lift. Nothing here compares them; the count itself only sizes the resting tracks and
  // places the held key.
  ClipBuilder(std::string name, bool loop, std::size_t keyCount)
      : name_(std::move(name)), loop_(loop), keys_(keyCount) {}
  ClipBuilder& Turn(const char* joint, std::vector<Vector3> degrees) {
    // Tracks are appended, not merged, so name a joint once per clip.
    tracks_.push_back({joint, std::move(degrees)});
    return *this;
  }
  // The same swing about X for a joint, key by key.
  ClipBuilder& Swing(const char* joint, std::initializer_list<float> degrees) {
    std::vector<Vector3> keys;
    for (float d : degrees) keys.push_back({d, 0, 0});
    return Turn(joint, keys);
  }
  // Turns a left joint and its right twin the same way, mirrored across the body's middle.
  ClipBuilder& Both(const char* left, const char* right, std::vector<Vector3> leftDegrees) {
    // Mirroring keeps the forward swing (X) and flips the other two axes. A left limb opens
    // outwards on negative Z and a right one on positive Z, so {-80, 0, -10} for HipL becomes
    // {-80, 0, 10} for HipR. The copy is finished before leftDegrees is moved away below.
    std::vector<Vector3> mirrored;
    for (Vector3 d : leftDegrees) mirrored.push_back({d.x, -d.y, -d.z});
    Turn(left, std::move(leftDegrees));
    return Turn(right, std::move(mirrored));
  }
  // One height per key, negative to sink into a crouch. A clip that never calls this passes on an
  // empty list, not a list of zeros.
  ClipBuilder& Lift(std::vector<float> lift) {
    lift_ = std::move(lift);
    return *this;
  }
  // The key a stopped animator shows: the one that reads as the move at a glance.
  ClipBuilder& HoldOn(std::size_t key) {
    holdKey_ = key;
    return *this;
  }
  // Ends the builder's life: the tracks and lifts are moved into the clip, so a second call would
  // not give the same clip again.
  std::shared_ptr<const AnimationClip> Build() {
    for (const char* joint : kJoints) {
      bool named = false;
      for (const JointTrack& t : tracks_) named |= t.joint == joint;
      // A joint left out gets a zero turn on every key. Without this track, a blend from a clip
      // that bends the joint would have nothing to bring it back to rest.
      if (!named) tracks_.push_back({joint, std::vector<Vector3>(keys_, Vector3(0.0f))});
    }
    return std::make_shared<const AnimationClip>(name_, loop_, std::move(tracks_), std::move(lift_), HoldTime());
  }

 private:
  // Keys sit evenly over 0..1; a looping clip's last key leads back to the first.
  float HoldTime() const {
    // A loop has one more span, from the last key back to the first. Held on key 1 of 4, a
    // one-shot such as the jump stops at 1/3, while a loop would stop at 1/4. A one-shot with a
    // single key has no span and holds at 0.
    const std::size_t spans = loop_ ? keys_ : keys_ - 1;
    return spans == 0 ? 0.0f : static_cast<float>(holdKey_) / static_cast<float>(spans);
  }

  std::string name_;
  bool loop_;
  std::size_t keys_;
  std::size_t holdKey_ = 0;
  std::vector<JointTrack> tracks_;
  std::vector<float> lift_;
};

// How far a running figure banks: the hips and, on top of them, the spine (degrees about the
// forward axis; positive tips the head toward -X, the racer's left).
struct Bank {
  // Tilts the legs as well, since they hang on the hips; the spine's share reaches only the torso,
  // head and arms.
  float hips = 0.0f;
  float spine = 0.0f;
};

// Positive X swings a limb backwards (and bends a knee); negative X swings it forwards and up.
// Held on the first key, full stride: a stopped runner still looks like a runner.
std::shared_ptr<const AnimationClip> RunCycle(const char* name, Bank bank) {
  // The right side repeats the left two keys later, half a cycle: HipL's -45 on key 0 is HipR's on
  // key 2. Each arm swings against the leg on its own side. The body rises on keys 1 and 3, as the
  // legs pass under it. Change one side and the other has to shift with it.
  return ClipBuilder(name, true, 4)
      .Turn("Hips", std::vector<Vector3>(4, Vector3(0, 0, bank.hips)))
      .Turn("Spine", {{12, 0, bank.spine}, {14, 0, bank.spine}, {12, 0, bank.spine}, {14, 0, bank.spine}})
      .Swing("HipL", {-45, 0, 35, 0})
      .Swing("KneeL", {15, 25, 80, 50})
      .Swing("HipR", {35, 0, -45, 0})
      .Swing("KneeR", {80, 50, 15, 25})
      .Swing("ShoulderL", {40, 0, -45, 0})
      .Swing("ElbowL", {-70, -70, -70, -70})
      .Swing("ShoulderR", {-45, 0, 40, 0})
      .Swing("ElbowR", {-70, -70, -70, -70})
      .Lift({0.0f, 0.12f, 0.0f, 0.12f})
      .Build();
}

// Files the clip under its own name, so a second clip of that name replaces the first. The name is
// read in time: std::move is only a cast, and the pointer changes hands in the assignment itself.
void Add(FigureClips& clips, std::shared_ptr<const AnimationClip> clip) { clips[clip->name()] = std::move(clip); }

// Clips hold no seconds. Their keys are spread over 0..1 and the controller's state supplies the
// length, so the same four-key cycle takes 2 s as the idle and 0.6 s as the run.
void AddRunningClips(FigureClips& clips) {
  Add(clips, ClipBuilder(clip::kIdle, true, 4)
                 .Swing("Spine", {0, 3, 0, -1})
                 .Turn("ShoulderL", {{0, 0, -8}, {0, 0, -10}, {0, 0, -8}, {0, 0, -6}})
                 .Turn("ShoulderR", {{0, 0, 8}, {0, 0, 10}, {0, 0, 8}, {0, 0, 6}})
                 .Swing("ElbowL", {-10, -12, -10, -8})
                 .Swing("ElbowR", {-10, -12, -10, -8})
                 .Lift({0, 0.03f, 0, -0.01f})
                 .Build());
  // An empty Bank leaves both tilts at zero, so running on the flat and along a wall share every
  // other angle and blend without a change of stride.
  Add(clips, RunCycle(clip::kRun, {}));
  // Banked into the wall beside it, some 26 degrees at the shoulders.
  Add(clips, RunCycle(clip::kWallRunLeft, {.hips = 10, .spine = 16}));
  // The signs are flipped for the wall on the other side; keep the pair equal and opposite.
  Add(clips, RunCycle(clip::kWallRunRight, {.hips = -10, .spine = -16}));
}

// The jump, hurdle jump and landing play once, while the fall loops because it lasts until the
// ground is reached. In the controller's 0.9 s jump, the tuck on key 1 comes at 0.3 s, the same
// moment from which ground contact may cut to the landing. The landing ends still half crouched,
// at -0.25, and leaves the rest of the rise to the blend that follows.
void AddAirborneClips(FigureClips& clips) {
  // Push off, tuck (knees to the chest, arms reaching forward and up), open up for the landing.
  Add(clips, ClipBuilder(clip::kJump, false, 4)
                 .Swing("Spine", {5, 15, 12, 8})
                 .Turn("HipL", {{-50, 0, -5}, {-105, 0, -18}, {-100, 0, -20}, {-55, 0, -8}})
                 .Swing("KneeL", {30, 115, 110, 45})
                 .Turn("HipR", {{25, 0, 5}, {-95, 0, 18}, {-100, 0, 20}, {-40, 0, 8}})
                 .Swing("KneeR", {60, 120, 110, 35})
                 .Both("ShoulderL", "ShoulderR", {{-100, 0, -15}, {-140, 0, -28}, {-135, 0, -32}, {-90, 0, -35}})
                 .Both("ElbowL", "ElbowR", {{-40, 0, 0}, {-25, 0, 0}, {-20, 0, 0}, {-25, 0, 0}})
                 .Lift({0.0f, 0.3f, 0.3f, 0.0f})
                 .HoldOn(1)
                 .Build());
  // Lead leg straight over the bar, trail leg folded out to the side.
  Add(clips, ClipBuilder(clip::kHurdleJump, false, 3)
                 .Swing("Spine", {20, 30, 15})
                 .Swing("HipL", {-60, -95, -50})
                 .Swing("KneeL", {30, 5, 30})
                 .Turn("HipR", {{20, 0, 45}, {10, 0, 70}, {5, 0, 35}})
                 .Swing("KneeR", {90, 105, 60})
                 .Turn("ShoulderL", {{40, 0, -30}, {60, 0, -50}, {30, 0, -20}})
                 .Swing("ShoulderR", {-80, -110, -60})
                 .HoldOn(1)
                 .Build());
  // Still tucked and reaching, knees up, arms flailing a little.
  Add(clips, ClipBuilder(clip::kFall, true, 2)
                 .Swing("Spine", {10, 12})
                 .Turn("HipL", {{-100, 0, -15}, {-92, 0, -18}})
                 .Swing("KneeL", {95, 105})
                 .Turn("HipR", {{-92, 0, 15}, {-100, 0, 18}})
                 .Swing("KneeR", {105, 95})
                 .Turn("ShoulderL", {{-125, 0, -35}, {-135, 0, -30}})
                 .Swing("ElbowL", {-20, -25})
                 .Turn("ShoulderR", {{-135, 0, 35}, {-125, 0, 40}})
                 .Swing("ElbowR", {-25, -20})
                 .Lift({0.2f, 0.25f})
                 .Build());
  // The touch-down: a deep crouch that springs back up into the run.
  Add(clips, ClipBuilder(clip::kLand, false, 2)
                 .Swing("Spine", {35, 15})
                 .Both("HipL", "HipR", {{-80, 0, -10}, {-40, 0, -6}})
                 .Both("KneeL", "KneeR", {{115, 0, 0}, {60, 0, 0}})
                 .Both("ShoulderL", "ShoulderR", {{-45, 0, -25}, {-20, 0, -15}})
                 .Both("ElbowL", "ElbowR", {{-30, 0, 0}, {-30, 0, 0}})
                 .Lift({-0.85f, -0.25f})
                 .Build());
}

// In the vault the spine leans against the hips: on key 3 the hips tilt 60 and the spine -40,
// leaving the torso about 20 off upright while the legs fly out to the right. The left shoulder's
// -25 then brings the planted arm back to about -5, nearly vertical. Change one of the three and
// the hand leaves the block. In the climb, key 1 is key 0 with left and right swapped.
void AddObstacleClips(FigureClips& clips) {
  // Down low on the hips: the left leg out in front, the right folded under, the torso back and
  // the right hand trailing on the floor.
  Add(clips, ClipBuilder(clip::kSlide, false, 3)
                 .Swing("Spine", {-20, -40, -25})
                 .Swing("HipL", {-60, -75, -60})
                 .Swing("KneeL", {15, 5, 20})
                 .Turn("HipR", {{-20, 0, 25}, {-15, 0, 35}, {-25, 0, 25}})
                 .Swing("KneeR", {90, 110, 90})
                 .Turn("ShoulderL", {{-60, 0, -30}, {-70, 0, -35}, {-50, 0, -30}})
                 .Swing("ElbowL", {-20, -20, -20})
                 .Turn("ShoulderR", {{30, 0, 45}, {40, 0, 50}, {20, 0, 40}})
                 .Swing("ElbowR", {-10, -10, -10})
                 .Lift({-0.8f, -1.2f, -0.8f})
                 .HoldOn(1)
                 .Build());
  // A side vault: reach, the left arm planted straight down on the block, both legs kicked out
  // to the right over it with the right arm up for balance, then down to the landing.
  Add(clips, ClipBuilder(clip::kVault, false, 5)
                 .Turn("Hips", {{0, 0, 0}, {5, 0, 20}, {10, 0, 50}, {5, 0, 60}, {0, 0, 10}})
                 .Turn("Spine", {{20, 0, 0}, {25, 0, -15}, {20, 0, -35}, {15, 0, -40}, {15, 0, 0}})
                 .Turn("HipL", {{-35, 0, 0}, {-60, 0, 10}, {-80, 0, 15}, {-85, 0, 20}, {-40, 0, 5}})
                 .Swing("KneeL", {40, 80, 70, 50, 40})
                 .Turn("HipR", {{20, 0, 0}, {-50, 0, 15}, {-80, 0, 15}, {-85, 0, 20}, {-20, 0, 10}})
                 .Swing("KneeR", {60, 80, 80, 60, 50})
                 .Turn("ShoulderL", {{-70, 0, -5}, {-60, 0, -15}, {-30, 0, -20}, {-20, 0, -25}, {-50, 0, -20}})
                 .Swing("ElbowL", {-20, -5, 0, 0, -30})
                 .Turn("ShoulderR", {{-20, 0, 20}, {-20, 0, 60}, {-10, 0, 110}, {-20, 0, 120}, {-40, 0, 50}})
                 .Swing("ElbowR", {-40, -30, -20, -20, -30})
                 .Lift({0.0f, -0.3f, -0.6f, -0.4f, 0.0f})
                 .HoldOn(2)
                 .Build());
  // Both hands up on the edge, pulling in turn, while the legs push off the wall in turn: one
  // knee drawn up and out, the other leg straight.
  Add(clips, ClipBuilder(clip::kClimb, true, 2)
                 .Swing("Spine", {5, 5})
                 .Turn("ShoulderL", {{-175, 0, -10}, {-150, 0, -15}})
                 .Swing("ElbowL", {-20, -60})
                 .Turn("ShoulderR", {{-150, 0, 15}, {-175, 0, 10}})
                 .Swing("ElbowR", {-60, -20})
                 .Turn("HipL", {{-70, 0, -40}, {-5, 0, -8}})
                 .Swing("KneeL", {110, 20})
                 .Turn("HipR", {{-5, 0, 8}, {-70, 0, 40}})
                 .Swing("KneeR", {20, 110})
                 .Lift({0.0f, 0.05f})
                 .Build());
}

// Both loop, because the racer controller has no timed way out of either state, and their two keys
// differ by a few degrees so the figure keeps moving. Angles add up along the joints: in defeat, a
// spine at 45 and a head at 25 leave the face about 70 degrees down. A raised arm at 155 stands 25
// degrees off vertical, which makes the V.
void AddFinishClips(FigureClips& clips) {
  // The winner: both fists up in a V, chest out, chin up.
  Add(clips, ClipBuilder(clip::kVictory, true, 2)
                 .Swing("Spine", {-8, -10})
                 .Swing("Head", {-15, -20})
                 .Both("ShoulderL", "ShoulderR", {{0, 0, -155}, {0, 0, -165}})
                 .Both("ElbowL", "ElbowR", {{-15, 0, 0}, {-5, 0, 0}})
                 .Both("HipL", "HipR", {{0, 0, -6}, {0, 0, -6}})
                 .Lift({0.0f, 0.15f})
                 .Build());
  // The others: bent over, hands on the knees, head hanging.
  Add(clips, ClipBuilder(clip::kDefeat, true, 2)
                 .Swing("Spine", {45, 48})
                 .Swing("Head", {25, 30})
                 .Both("HipL", "HipR", {{-40, 0, -6}, {-40, 0, -6}})
                 .Both("KneeL", "KneeR", {{45, 0, 0}, {45, 0, 0}})
                 .Both("ShoulderL", "ShoulderR", {{-30, 0, 10}, {-28, 0, 10}})
                 .Both("ElbowL", "ElbowR", {{-10, 0, 0}, {-12, 0, 0}})
                 .Lift({-0.3f, -0.32f})
                 .Build());
}

// The dances must be named "Dance" plus a number from 0 to kMenuDanceCount - 1, the names the menu
// controller gives its states. Raising that count calls for another clip here.
void AddMenuClips(FigureClips& clips) {
  // Seen while "AnimationID" matches no dance; with an ID of 0 to 3 the controller moves straight
  // on from it.
  Add(clips, ClipBuilder(clip::kMenuIdle, true, 4)
                 .Swing("Spine", {0, 2, 0, -1})
                 .Turn("ShoulderL", {{0, 0, -6}, {0, 0, -9}, {0, 0, -6}, {0, 0, -4}})
                 .Turn("ShoulderR", {{0, 0, 6}, {0, 0, 9}, {0, 0, 6}, {0, 0, 4}})
                 .Build());
  // The arms trade places on every key, one at 160 and the other at 120, while the hips rock from
  // side to side in the same beat.
  Add(clips, ClipBuilder("Dance0", true, 4)  // waving both arms overhead in turn
                 .Turn("ShoulderL", {{0, 0, -160}, {0, 0, -120}, {0, 0, -160}, {0, 0, -120}})
                 .Turn("ShoulderR", {{0, 0, 120}, {0, 0, 160}, {0, 0, 120}, {0, 0, 160}})
                 .Turn("Hips", {{0, 0, 6}, {0, 0, -6}, {0, 0, 6}, {0, 0, -6}})
                 .Lift({0, 0.1f, 0, 0.1f})
                 .Build());
  // The arms see-saw about the horizontal: on key 1 the left is at 95 and the right at 75, on key
  // 3 the reverse.
  Add(clips, ClipBuilder("Dance1", true, 4)  // hip sway with arms out
                 .Turn("Hips", {{0, 15, 10}, {0, 0, 0}, {0, -15, -10}, {0, 0, 0}})
                 .Turn("ShoulderL", {{0, 0, -85}, {0, 0, -95}, {0, 0, -85}, {0, 0, -75}})
                 .Turn("ShoulderR", {{0, 0, 85}, {0, 0, 75}, {0, 0, 85}, {0, 0, 95}})
                 .Swing("ElbowL", {-40, -60, -40, -20})
                 .Swing("ElbowR", {-40, -20, -40, -60})
                 .Build());
  // Two keys are enough, as the loop supplies the way back: closed at 0, open and off the ground
  // at one half, closed again at the end.
  Add(clips, ClipBuilder("Dance2", true, 2)  // jumping jacks
                 .Turn("ShoulderL", {{0, 0, -20}, {0, 0, -165}})
                 .Turn("ShoulderR", {{0, 0, 20}, {0, 0, 165}})
                 .Turn("HipL", {{0, 0, -4}, {0, 0, -22}})
                 .Turn("HipR", {{0, 0, 4}, {0, 0, 22}})
                 .Lift({0, 0.35f})
                 .Build());
  // The arms are deliberately not mirrored, and the knees bend in turn.
  Add(clips, ClipBuilder("Dance3", true, 4)  // the robot
                 .Swing("ShoulderL", {-90, -60, -90, -30})
                 .Swing("ShoulderR", {-30, -90, -60, -90})
                 .Swing("ElbowL", {-90, -90, -45, -90})
                 .Swing("ElbowR", {-45, -90, -90, -90})
                 .Turn("Head", {{0, 30, 0}, {0, 0, 0}, {0, -30, 0}, {0, 0, 0}})
                 .Swing("KneeL", {0, 20, 0, 20})
                 .Swing("KneeR", {20, 0, 20, 0})
                 .Build());
  // Two leaps: crouched on key 0, up on key 1, down with bent knees on key 2, up again on key 3.
  // Over the controller's 1.2 s the keys are 0.4 s apart. It ends at a lift of 0.4, and the blend
  // into the menu idle brings the figure down.
  Add(clips, ClipBuilder(clip::kCheer, false, 4)
                 .Turn("ShoulderL", {{0, 0, -40}, {0, 0, -170}, {0, 0, -150}, {0, 0, -170}})
                 .Turn("ShoulderR", {{0, 0, 40}, {0, 0, 170}, {0, 0, 150}, {0, 0, 170}})
                 .Swing("KneeL", {40, 0, 30, 0})
                 .Swing("KneeR", {40, 0, 30, 0})
                 .Lift({-0.2f, 0.5f, 0.0f, 0.4f})
                 .Build());
}

// The groups use different names, so the order of these calls does not matter.
FigureClips MakeClips() {
  FigureClips clips;
  AddRunningClips(clips);
  AddAirborneClips(clips);
  AddObstacleClips(clips);
  AddFinishClips(clips);
  AddMenuClips(clips);
  return clips;
}

}  // namespace

std::shared_ptr<const FigureClips> CharacterFigureClips() {
  // Built on the first call and kept until the program ends; the language makes this
  // initialisation happen once even with several threads. Callers share the table and cannot
  // change it.
  static const auto clips = std::make_shared<const FigureClips>(MakeClips());
  return clips;
}

// Adds to `root` and removes nothing, so it expects a root that has no figure yet. The hips sit at
// the root's own origin, which puts the root at pelvis height, with the shoes nearly 2 units
// beneath it.
void BuildCharacterFigure(GameObject& root, const CharacterInfo& c) {
  GameObject& hips = Joint(root, "Hips", {0, 0, 0});
  Part(hips, "Pelvis", PrimitiveMesh::Box, {0, -0.05f, 0}, {0.9f, 0.35f, 0.5f}, c.trim);
  GameObject& spine = Joint(hips, "Spine", {0, 0.1f, 0});
  Part(spine, "Torso", PrimitiveMesh::Capsule, {0, 0.75f, 0}, {1.05f, 0.8f, 0.7f}, c.outfit);
  GameObject& head = Joint(spine, "Head", {0, 1.6f, 0});
  Part(head, "Face", PrimitiveMesh::Sphere, {0, 0.4f, 0}, Vector3(0.95f), c.skin);
  // One wide bar stands for both eyes. It lies on +Z, the way the figure faces.
  Part(head, "Eyes", PrimitiveMesh::Box, {0, 0.48f, 0.42f}, {0.5f, 0.1f, 0.1f}, kDark);
  Arm(spine, "ShoulderL", "ElbowL", "HandL", -1.0f, c);
  Arm(spine, "ShoulderR", "ElbowR", "HandR", 1.0f, c);
  Leg(hips, "HipL", "KneeL", -1.0f, c);
  Leg(hips, "HipR", "KneeR", 1.0f, c);
  // Has to come last: it looks up hands, head, spine and sometimes knees that the lines above
  // create.
  AddProp(root, c);
}

}  // namespace ll::game
