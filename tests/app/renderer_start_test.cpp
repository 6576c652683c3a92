// The renderer made on a thread of its own while the window's owner goes on:
// the context comes back to the caller, and the renderer draws there what a
// renderer made on the caller's thread draws.
#include <gtest/gtest.h>

#include "app/renderer_start.h"
#include "engine/platform/window.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

namespace pip {
namespace {

// A box on a plane in light and shadow, an interface bar over it.
eng::FrameData Scene(eng::Renderer& renderer) {
    eng::FrameData f;
    f.camera.position = {0, 4, -9};
    f.camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    eng::DrawItem plane, box;
    plane.mesh = renderer.CreateMesh(eng::MakePlane({60, 60}));
    plane.material.color = {0.55f, 0.80f, 0.45f, 1};
    box.mesh = renderer.CreateMesh(eng::MakeBox({1.5f, 1.5f, 1.5f}));
    box.model = glm::translate(glm::mat4(1.0f), {0, 0.75f, 0});
    box.material.color = {0.90f, 0.15f, 0.12f, 1};
    f.items = {plane, box};
    eng::UiQuad bar;
    bar.center = {270, 800};
    bar.size = {300, 40};
    bar.tint = {1, 1, 1, 0.6f};
    f.ui = {bar};
    return f;
}

std::vector<uint8_t> Drawn(eng::Renderer& renderer) {
    EXPECT_TRUE(renderer.Render(Scene(renderer), {540, 960})) << renderer.Error();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.ReadPixels(rgba, w, h));
    return rgba;
}

TEST(RendererStart, TheContextComesBackAndTheRendererDrawsAsOneMadeHere) {
    eng::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.msaaSamples = 0;
    std::string error;
    auto window = eng::Window::Create(options, &error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;

    std::vector<uint8_t> here;
    {
        auto direct = eng::Renderer::CreateGles();
        ASSERT_TRUE(direct->Ok()) << direct->Error();
        here = Drawn(*direct);
    }

    auto start = RendererStart::Begin(*window, window->DrawableSize());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(glGetString(GL_VERSION), nullptr) << "the context is the worker's until Finish";
    auto renderer = start->Finish(error);
    ASSERT_NE(renderer, nullptr) << error;
    ASSERT_TRUE(renderer->Ok()) << renderer->Error();
    EXPECT_GT(start->buildMs(), 0.0);
    EXPECT_GT(start->warmMs(), 0.0) << "its programs were drawn once on the worker";
    EXPECT_NE(glGetString(GL_VERSION), nullptr) << "current on this thread again";
    EXPECT_TRUE(Drawn(*renderer) == here);
}

TEST(RendererStart, ARendererNeverTakenGoesWithTheContextCurrent) {
    eng::WindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = eng::Window::Create(options, &error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    RendererStart::Begin(*window, window->DrawableSize()).reset();
    // The context is this thread's again and still draws.
    ASSERT_NE(glGetString(GL_VERSION), nullptr);
    auto renderer = eng::Renderer::CreateGles();
    EXPECT_TRUE(renderer->Ok()) << renderer->Error();
}

} // namespace
} // namespace pip
