#pragma once
// What the game's frame asks of the page it runs in (the web build only).
#include <glm/vec2.hpp>

namespace eng {

// The canvas's size in pixels for the room the page gives it: its CSS size
// times the screen's pixel ratio, both capped so a phone's dense screen does
// not cost more fill than the interface's own reference size.
glm::ivec2 PageCanvasPixels();
// Once, after the first frame is on the canvas: the page times its load by it.
void TellPageFirstFrame();
// True while the page is in the background (another tab, the phone locked).
bool PageIsHidden();

} // namespace eng
