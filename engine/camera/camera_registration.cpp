// Scene data names for camera rigs.
#include "engine/camera/camera_rig.h"
#include "engine/data/registry.h"

// A value added to FollowSpace needs its own pair here to have a name in scene data.
ENG_REGISTER_ENUM(eng::FollowSpace, {{eng::FollowSpace::Target, "Target"}, {eng::FollowSpace::World, "World"}});

namespace eng {

ENG_REGISTER_COMPONENT(CameraRig, 0) {
    // Each string is tied to a member pointer, so renaming the C++ member can leave the string
    // alone; changing the string changes the name scene data must use.
    type.Field("priority", &CameraRig::priority)
        .Field("follow", &CameraRig::follow)
        .Field("lookAt", &CameraRig::lookAt)
        .Field("followOffset", &CameraRig::followOffset)
        .Field("followSpace", &CameraRig::followSpace)
        .Field("lookAtOffset", &CameraRig::lookAtOffset)
        .Field("fieldOfView", &CameraRig::fieldOfView)
        .Field("nearPlane", &CameraRig::nearPlane)
        .Field("farPlane", &CameraRig::farPlane)
        .Field("followDamping", &CameraRig::followDamping)
        .Field("blendTime", &CameraRig::blendTime);
}

} // namespace eng
ENG_LINK_ANCHOR(Camera)
