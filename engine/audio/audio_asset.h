#pragma once
// The "audio" asset kind of the asset library:
//
//   "tap": {"kind": "audio", "file": "audio/tap.wav"}
//
// Clips decode through the world's audio backend when the scene first names
// them; two names for one file share one decoded clip. With the null or the
// recording backend nothing is decoded, but the clip (named after its file)
// still loads, so headless runs resolve every reference of the scene. With a
// backend that can decode on another thread, the manifest's sounds are
// decoded ahead as soon as it is read (audio_clip_library.h).
namespace eng {

class AssetLibrary;
class AudioBackend;

// The backend must outlive the library.
void RegisterAudioLoaders(AssetLibrary& library, AudioBackend& backend);

} // namespace eng
