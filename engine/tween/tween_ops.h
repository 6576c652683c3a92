#pragma once
// Ready-made tweens of transforms and plain values. Each is tied to its object:
// destroying the object ends the tween quietly.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/tween.h"

namespace eng {

class Object;
class World;

enum class RotateMode {
    Fast,          // the shortest way to the end rotation
    FastBeyond360, // the full difference of the Euler angles, turns beyond 360 kept
    LocalAxisAdd,  // the end value is added about the object's own axes
    WorldAxisAdd,  // the end value is added about the world axes
};

enum class PathType { Linear, CatmullRom };

TweenHandle TweenMove(Object& o, const glm::vec3& to, float duration);
TweenHandle TweenMoveX(Object& o, float to, float duration);
TweenHandle TweenMoveY(Object& o, float to, float duration);
TweenHandle TweenMoveZ(Object& o, float to, float duration);
TweenHandle TweenLocalMove(Object& o, const glm::vec3& to, float duration);
TweenHandle TweenLocalMoveX(Object& o, float to, float duration);
TweenHandle TweenLocalMoveY(Object& o, float to, float duration);
TweenHandle TweenLocalMoveZ(Object& o, float to, float duration);
TweenHandle TweenRotate(Object& o, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle TweenLocalRotate(Object& o, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle TweenScale(Object& o, const glm::vec3& to, float duration);
TweenHandle TweenScale(Object& o, float to, float duration);
// Punches swing around the current value and come back to it.
TweenHandle TweenPunchScale(Object& o, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle TweenPunchPosition(Object& o, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle TweenPunchRotation(Object& o, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Moves through the points (world, or local when `local`), starting from where the object is.
TweenHandle TweenPath(Object& o, std::vector<glm::vec3> points, float duration, PathType type = PathType::Linear,
                      bool local = false);

// A float through a getter and setter; `target` (optional) ties it to an object.
TweenHandle TweenFloat(World& w, std::function<float()> get, std::function<void(const float&)> set, float to,
                       float duration, const Object* target = nullptr);
TweenHandle TweenVec2(World& w, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                      glm::vec2 to, float duration, const Object* target = nullptr);
TweenHandle TweenVec3(World& w, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                      glm::vec3 to, float duration, const Object* target = nullptr);
TweenHandle TweenVec4(World& w, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                      glm::vec4 to, float duration, const Object* target = nullptr);

// Ends every tween on the object; `complete` jumps them to their end first.
int KillTweens(Object& o, bool complete = false);

// The punch curve: an oscillation that decays to zero at t = 1 (exposed for tests).
float PunchCurve(float t, int vibrato, float elasticity);

} // namespace eng
