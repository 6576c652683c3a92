#pragma once
// The pause while the game is in the background (window unfocused, app sent
// away on a phone): the time scale goes to 0 when focus goes and comes back
// to what it was when focus returns, so a settings pause or a slow motion
// under way is found as it was left. Read after every frame.
namespace eng {
class World;
}

namespace pip {

class FocusPause {
public:
    // From the frame's focus edges.
    void AfterFrame(eng::World& world);
    // For a driver that learns of the background some other way (a page
    // shown again before any focus event reaches the game).
    void Set(eng::World& world, bool paused);
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    float resumeScale_ = 1.0f;
};

} // namespace pip
