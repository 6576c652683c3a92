// Mesh renderers joining and leaving their world's render lists; the other
// listed components share ListedComponent.
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_lists.h"

namespace eng {

struct MeshRendererListAccess {
    static size_t& Index(MeshRenderer& r) { return r.listIndex_; }
};

void MeshRenderer::OnEnable() {
    if (listIndex_ == static_cast<size_t>(-1)) RenderLists::Of(world()).meshes.AddIndexed(this, listIndex_);
}

void MeshRenderer::OnDisable() {
    if (listIndex_ == static_cast<size_t>(-1)) return;
    if (RenderLists* lists = RenderLists::Find(world())) lists->meshes.RemoveIndexed(listIndex_, &MeshRendererListAccess::Index);
    listIndex_ = static_cast<size_t>(-1);
}

} // namespace eng
