// Scene data names for sound. Linked whole where data loads (see the link
// anchor at the end of engine/data/registry.h).
#include "engine/audio/audio_source_component.h"
#include "engine/data/registry.h"

namespace eng {

// Not a behaviour the game orders: it only plays what others ask of it.
ENG_REGISTER_COMPONENT(AudioSourceComponent, 0) {
    type.Field("clip", &AudioSourceComponent::clip)
        .Field("loop", &AudioSourceComponent::loop)
        .Field("volume", &AudioSourceComponent::volume)
        .Field("playOnAwake", &AudioSourceComponent::playOnAwake)
        .Operation("Play", &AudioSourceComponent::Play)
        .Operation("Stop", &AudioSourceComponent::Stop);
}

} // namespace eng
ENG_LINK_ANCHOR(Audio)
