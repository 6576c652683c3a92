#pragma once
// Plays a video clip onto an interface image: the decoder's frames become the
// pixels of a sprite of the player's own, which the image shows. Time is the
// game's (scaled) frame time unless unscaledTime is set, so a paused game
// pauses the video too.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"

namespace eng {

class Image;
class VideoDecoder;
struct Sprite;

struct VideoPlayback;

// A video file, by the path the asset library found for it.
struct VideoClip {
    std::string name;
    std::string path;
    // A looping clip's open decoder and picture, left by the player that last
    // showed it when that player went (every level reload rebuilds the
    // interface). The next player of the clip goes on with it instead of
    // opening and decoding the file again.
    std::shared_ptr<VideoPlayback> idle{};
};

class VideoPlayer : public Behaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Changing the clip (also by assigning the field) starts the new clip from
    // its beginning at the next frame, playing if the player was playing or
    // plays on awake.
    AssetRef<VideoClip> clip;
    Handle<Image> targetImage; // empty: the Image on the player's own object
    bool playOnAwake = true;
    bool loop = true;          // off: stops on the last frame of the first pass
    bool unscaledTime = false;

    void Play();
    void Stop();  // back to the first frame, not advancing
    void Pause(); // stays on the current frame
    bool isPlaying() const { return playing_; }
    // Why the clip does not show; empty while it does.
    const std::string& error() const { return error_; }
    double playheadSeconds() const;

    void Start() override;
    void Update() override;

private:
    // resume: take over the clip's idle decoder when there is one (a new
    // player, or a switch of clips); otherwise the clip starts from the top.
    bool OpenClip(bool resume = false);
    // Leaves a looping clip's decoder with the clip for the next player.
    void Park();
    void ShowFrame();
    Image* Target() const;

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<Sprite> frame_;
    std::shared_ptr<VideoClip> opened_;
    std::string error_;
    double played_ = 0; // seconds since the clip started, for stopping at the end
    bool playing_ = false;
    bool wantPlay_ = false;
};

} // namespace eng
