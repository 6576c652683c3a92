#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

namespace eng {

AudioClip::AudioClip(std::string name, double durationSeconds, Mix_Chunk* chunk)
    : name_(std::move(name)), durationSeconds_(durationSeconds), chunk_(chunk) {}

// SDL_mixer halts any channel still playing the chunk before freeing it, so
// dropping the last reference mid-sound cuts the sound instead of reading
// freed samples.
AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

} // namespace eng
