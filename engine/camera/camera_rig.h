#pragma once
// A virtual camera: where a camera would stand and look if this rig were
// live. Rigs do not draw; the CameraBrain picks the live one (highest
// priority among active, enabled rigs) and blends between them.
//
// Placement, evaluated by the brain after every late frame:
//   - with `follow`, the rig moves to the target plus `followOffset` (turned
//     with the target unless followSpace is World), smoothed by followDamping;
//     without it, the rig stays where its transform is;
//   - with `lookAt`, it turns toward the target plus `lookAtOffset` (turned
//     with the look-at target unless followSpace is World); without it, its
//     rotation is left as it is.
// The rig's own transform is written, so children of a rig move with it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/frame_data.h"

#include <glm/vec3.hpp>

namespace eng {

// The space of both offsets: a rig framed behind and ahead of a runner keeps
// that framing through the runner's turns only if both turn with it.
enum class FollowSpace : uint8_t {
    Target, // followOffset turns with the follow target, lookAtOffset with the look-at target
    World,  // both offsets are in world axes
};

class CameraRig : public Component {
public:
    int priority = 10;
    Handle<Object> follow;
    Handle<Object> lookAt;
    glm::vec3 followOffset{0.0f, 3.0f, -6.0f};
    FollowSpace followSpace = FollowSpace::Target;
    glm::vec3 lookAtOffset{0.0f};
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
    // Seconds for the rig to close about two thirds of the gap to its follow
    // point; 0 keeps it locked to the target.
    float followDamping = 0.0f;
    float blendTime = 2.0f;      // seconds of the blend INTO this rig; 0 cuts

    // Places the rig for this frame (dt on the brain's clock) and answers its view.
    CameraView Evaluate(float dt);
    // The view of the rig's transform as it stands, without moving it.
    CameraView View() const;
    // The point the rig aims at this frame (its look-at target plus the
    // offset); false without a look-at target.
    bool AimPoint(glm::vec3& out) const;
    // Forgets the damped position, so the next Evaluate snaps to the target.
    void ResetDamping() { damped_ = false; }

    // Order among rigs of equal priority: bumped when the rig is enabled and
    // when its priority rises, so the most recently raised one wins a tie.
    uint64_t liveStamp() const { return liveStamp_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CameraBrain;
    uint64_t liveStamp_ = 0;
    int seenPriority_ = 0;
    bool damped_ = false;
    bool registered_ = false;
    glm::vec3 dampedPosition_{0.0f};
};

} // namespace eng
