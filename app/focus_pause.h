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
    void AfterFrame(eng::World& world);
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    float resumeScale_ = 1.0f;
};

} // namespace pip
