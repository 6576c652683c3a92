// Scene components joining and leaving the render system's lists.
#include "engine/render/enabled_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/scene_environment.h"
#include "engine/render/text_mesh.h"

namespace eng {

struct MeshRendererListAccess {
    static size_t& Index(MeshRenderer& r) { return r.listIndex_; }
};

void MeshRenderer::OnEnable() {
    if (listIndex_ == static_cast<size_t>(-1)) EnabledList<MeshRenderer>::AddIndexed(this, listIndex_);
}

void MeshRenderer::OnDisable() {
    if (listIndex_ != static_cast<size_t>(-1))
        EnabledList<MeshRenderer>::RemoveIndexed(listIndex_, &MeshRendererListAccess::Index);
}

#define ENG_LISTED_COMPONENT(Type)                   \
    void Type::OnEnable() {                          \
        if (!listed_) EnabledList<Type>::Add(this);  \
        listed_ = true;                              \
    }                                                \
    void Type::OnDisable() {                         \
        if (listed_) EnabledList<Type>::Remove(this); \
        listed_ = false;                             \
    }

ENG_LISTED_COMPONENT(TextMesh)
ENG_LISTED_COMPONENT(PostProcessVolume)
ENG_LISTED_COMPONENT(SceneEnvironment)

#undef ENG_LISTED_COMPONENT

} // namespace eng
