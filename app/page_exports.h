#pragma once
// What the page's script may ask the running game (the web build only): where
// an interface object is laid out and what it shows, so a browser test checks
// a screenshot by its widgets as the desktop's picture tests do.
namespace eng {
class Renderer;
}

namespace pip {

class GameHost;

// The host must outlive the page's questions (it lives as long as the page).
void WebPageExports(GameHost& host, eng::Renderer& renderer);

} // namespace pip
