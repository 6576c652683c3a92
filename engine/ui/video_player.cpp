/*
 * Plays a clip by advancing a decoder with the frame time and copying each changed picture into a
 * sprite that the target image shows. Play and Update both notice when the clip field differs from
 * the opened clip and call OpenClip, which takes over a parked decoder or opens the file. Park is
 * the other end of that handover, run when the player is destroyed or switches clips.
 */
#include "engine/ui/video_player.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/video_decoder.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace eng {

struct VideoPlayback {
    std::unique_ptr<VideoDecoder> decoder;
    std::shared_ptr<Sprite> frame;
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { Park(); }

void VideoPlayer::Park() {
    // Only looping clips: a once-through player must start from the top.
    if (!decoder_ || !opened_ || !loop || opened_->idle) return;
    // Moving leaves this player without a decoder, while the sprite is shared because an image may
    // still show it.
    opened_->idle = std::make_shared<VideoPlayback>(VideoPlayback{std::move(decoder_), frame_});
}

Image* VideoPlayer::Target() const {
    if (Image* i = targetImage.Get()) return i;
    return object().GetComponent<Image>();
}

bool VideoPlayer::OpenClip(bool resume) {
    // Park stores into the clip held in opened_, so it has to run before that is replaced.
    if (opened_ != clip.asset) Park();
    opened_ = clip.asset;
    played_ = 0;
    decoder_.reset();
    if (!opened_) {
        error_ = "no clip";
        return false;
    }
    // Moving the playback out empties the clip's slot, so two players never share one decoder.
    if (resume && loop && opened_->idle) {
        std::shared_ptr<VideoPlayback> idle = std::move(opened_->idle);
        error_.clear();
        decoder_ = std::move(idle->decoder);
        frame_ = std::move(idle->frame);
        if (Image* img = Target(); img && img->sprite.asset != frame_) img->SetSprite(frame_);
        return true;
    }
    auto d = std::make_unique<VideoDecoder>();
    if (!d->Open(opened_->path)) {
        // Once per clip: a broken promo must not flood the log every frame.
        error_ = d->Error();
        Log::Warn("video clip \"" + opened_->name + "\" not shown: " + error_);
        return false;
    }
    error_.clear();
    decoder_ = std::move(d);
    frame_ = Sprite::FromPixels({}, opened_->name);
    decoder_->FrameChanged(); // the first frame is shown now, not reported later
    ShowFrame();
    return true;
}

void VideoPlayer::ShowFrame() {
    if (!decoder_ || !frame_) return;
    const std::vector<uint8_t>& rgba = decoder_->CurrentFrame();
    if (rgba.empty()) return;
    frame_->pixels.width = decoder_->Width();
    frame_->pixels.height = decoder_->Height();
    frame_->pixels.rgba = rgba;
    frame_->size = {decoder_->Width(), decoder_->Height()};
    // UiTextures uploads a sprite again when its version moves; without this the old picture would
    // stay on screen.
    frame_->version++;
    if (Image* img = Target(); img && img->sprite.asset != frame_) img->SetSprite(frame_);
}

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    wantPlay_ = true;
    // A clip that failed to open leaves no decoder, so each Play tries it again, while Update does
    // not.
    if (clip.asset != opened_ || !decoder_) OpenClip(/*resume=*/true);
    playing_ = decoder_ != nullptr;
}

void VideoPlayer::Pause() {
    wantPlay_ = false;
    playing_ = false;
}

void VideoPlayer::Stop() {
    wantPlay_ = false;
    playing_ = false;
    if (decoder_) OpenClip(); // rewinds: the decoder only moves forward
}

double VideoPlayer::playheadSeconds() const { return decoder_ ? decoder_->PlayheadSeconds() : 0.0; }

void VideoPlayer::Update() {
    if (clip.asset != opened_) {
        OpenClip(/*resume=*/true);
        playing_ = decoder_ && (wantPlay_ || playOnAwake);
    }
    if (!playing_ || !decoder_) return;
    const double dt = unscaledTime ? world().time.unscaledDeltaTime : world().time.deltaTime;
    if (dt <= 0) return;
    const double length = decoder_->DurationSeconds();
    // With length 10, played_ 9.99 and dt 0.02, the decoder advances 0.009 to 9.999, just short of
    // the end; max keeps the step from going negative within the last millisecond.
    if (!loop && length > 0 && played_ + dt >= length) {
        // Stop on the last frame rather than wrapping to the first.
        decoder_->Advance(std::max(0.0, length - played_ - 1e-3));
        played_ = length;
        playing_ = false;
        wantPlay_ = false;
    } else {
        decoder_->Advance(dt);
        played_ += dt;
    }
    if (decoder_->FrameChanged()) ShowFrame();
}

} // namespace eng
