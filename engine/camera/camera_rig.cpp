#include "engine/camera/camera_rig.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/rig_list.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <cmath>

namespace eng {

void CameraRig::OnEnable() {
    liveStamp_ = NextRigStamp();
    seenPriority_ = priority;
    damped_ = false;
    if (!registered_) {
        EnabledRigs().push_back(this);
        registered_ = true;
    }
}

void CameraRig::OnDisable() {
    if (!registered_) return;
    auto& rigs = EnabledRigs();
    for (size_t i = 0; i < rigs.size(); ++i)
        if (rigs[i] == this) {
            rigs.erase(rigs.begin() + long(i));
            break;
        }
    registered_ = false;
}

void CameraRig::OnDestroy() { OnDisable(); }

CameraView CameraRig::View() const {
    CameraView v;
    const Transform& t = transform();
    v.position = t.position();
    v.rotation = t.rotation();
    v.fovYDegrees = fieldOfView;
    v.nearPlane = nearPlane;
    v.farPlane = farPlane;
    return v;
}

bool CameraRig::AimPoint(glm::vec3& out) const {
    const Object* target = lookAt.Get();
    if (!target) return false;
    // The aim point is part of the framing: a rig that keeps its place
    // behind a turning target must also keep aiming ahead of it, or after
    // a quarter turn it looks off to the side for good.
    const Transform& at = target->transform();
    out = at.position() + (followSpace == FollowSpace::Target ? at.rotation() * lookAtOffset : lookAtOffset);
    return true;
}

CameraView CameraRig::Evaluate(float dt) {
    Transform& t = transform();
    if (Object* target = follow.Get()) {
        const Transform& ft = target->transform();
        const glm::vec3 offset = followSpace == FollowSpace::Target ? ft.rotation() * followOffset : followOffset;
        const glm::vec3 goal = ft.position() + offset;
        if (followDamping > 0.0f && damped_) {
            // Exponential approach: the same path whatever the frame rate.
            const float k = 1.0f - std::exp(-dt / followDamping);
            dampedPosition_ += (goal - dampedPosition_) * k;
        } else {
            dampedPosition_ = goal;
        }
        damped_ = true;
        t.SetPosition(dampedPosition_);
    }
    if (glm::vec3 aimAt; AimPoint(aimAt)) {
        const glm::vec3 aim = aimAt - t.position();
        if (glm::dot(aim, aim) > 1e-10f) t.SetRotation(LookRotation(aim));
    }
    return View();
}

} // namespace eng
