#include "engine/audio/audio_clip.h"

#include "engine/audio/mixer_library.h"

namespace eng {

AudioClip::AudioClip(std::string name, double durationSeconds, Mix_Chunk* chunk)
    : name_(std::move(name)), durationSeconds_(durationSeconds), chunk_(chunk) {}

// SDL_mixer halts any channel still playing the chunk before freeing it, so
// dropping the last reference mid-sound cuts the sound instead of reading
// freed samples.
AudioClip::~AudioClip() {
    // A chunk only comes from the mixer, which is then open.
    if (chunk_) Mixer()->FreeChunk(chunk_);
}

} // namespace eng
