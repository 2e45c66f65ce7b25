#pragma once
// Tweens: values changed smoothly over time by the TweenManager service (added to the running
// engine on first use). Every factory returns a handle to a new tween. It first runs in the next
// tween phase of its update type, advanced by that phase's delta time: a tween made during
// Update already moves in that frame (one made by a tween callback waits for the next phase).
// Durations and delays are seconds; angles are degrees. Start values are read from the target
// when the tween starts (after its delay), not when it is made. Tweens apply in the order they
// were made, so of two tweens on one value the newer shows.
//
// A tween made for an object (a Transform, or the optional target of a value tween) stops
// silently, without any callback, once that object is destroyed.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace engine::tween {

// World position to `end`.
TweenHandle Move(Transform& target, Vector3 end, float duration);
// Local position to `end`.
TweenHandle LocalMove(Transform& target, Vector3 end, float duration);
// Local rotation to the Euler angles `endDegrees`.
TweenHandle LocalRotate(Transform& target, Vector3 endDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
// Local scale to `end`, or to a uniform `end`.
TweenHandle Scale(Transform& target, Vector3 end, float duration);
TweenHandle Scale(Transform& target, float end, float duration);
// Local position to `endLocal` in `numJumps` hops: the ease moves the position from start to
// end while each hop adds a parabola in y that peaks `jumpPower` world units up at its middle
// (hops are evenly spaced in time, whatever the ease).
TweenHandle LocalJump(Transform& target, Vector3 endLocal, float jumpPower, int numJumps,
                      float duration);
// Shakes the local position around its start and ends exactly on it. vibrato: shakes per
// second; randomness: the largest turn, in degrees (0..180), of each new shake direction away
// from the reverse of the previous one; strength: the largest offset per axis (a number shakes
// every axis alike); fadeOut: the offsets shrink steadily to nothing. Directions are drawn from
// the shared random generator when the tween is made.
TweenHandle ShakePosition(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
TweenHandle ShakePosition(Transform& target, float duration, float strength = 1.0f,
                          int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
// The same for the local scale.
TweenHandle ShakeScale(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);
TweenHandle ShakeScale(Transform& target, float duration, float strength = 1.0f,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// A number from `from` to `to`, handed to `setter` on every update. `target`, when given, is
// the object the value belongs to (kill by target, silent stop when it is destroyed).
TweenHandle Float(float from, float to, float duration, FloatSetter setter,
                  Object* target = nullptr);
// A colour from `from` to `to`, component by component, alpha included.
TweenHandle ColorTo(Color from, Color to, float duration, SmallFunction<void(Color), kCallbackCapacity> setter,
                    Object* target = nullptr);
// Calls `callback` after `seconds` (as its OnComplete).
TweenHandle Delay(float seconds, Callback callback, Object* target = nullptr);
// An empty sequence to fill with Append, Join, Insert and callbacks.
SequenceHandle Sequence(Object* target = nullptr);

// Kills every top-level tween made for `target`; with complete they first jump to their end.
// Returns how many were killed.
int Kill(const Object& target, bool complete = false);
// Whether a top-level tween made for `target` is still playing.
bool IsTweening(const Object& target);

}  // namespace engine::tween
