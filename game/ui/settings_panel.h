#pragma once
// The settings panel: it pauses the game while open; its three persistent
// switches (sound, music, vibration) slide their knobs and change their
// faces; its link buttons open the maker's pages; and the promo video on the
// start screen, drawn anew each load, links to its own page.
// Switches and pause in settings_panel.cpp, links and the video in
// settings_links.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "game/ui/interface_panel.h"

namespace eng {
class Object;
class Image;
class RectTransform;
class VideoPlayer;
struct Sprite;
struct VideoClip;
} // namespace eng

namespace pip {

class SettingsPanel : public InterfacePanel {
public:
    struct Switch {
        eng::Handle<eng::Image> face; // green when on, purple when off
        eng::Handle<eng::RectTransform> knob;
    };
    struct Widgets {
        eng::Handle<eng::Object> panel;
        Switch sound;
        Switch music;
        Switch vibration;
        eng::AssetRef<eng::Sprite> onFace;
        eng::AssetRef<eng::Sprite> offFace;
        std::vector<eng::AssetRef<eng::VideoClip>> promoVideos;
        std::vector<std::string> promoLinks; // by the videos' index
        eng::Handle<eng::VideoPlayer> videoPlayer;
    };

    void Attach(eng::Behaviour& host) { AttachTo(host); }
    void Take(Widgets widgets) { w_ = std::move(widgets); }
    // The first frame of the load: draws the promo video and sets the
    // switches from the store.
    void Start();

    // Open, the game holds still (time scale 0) until the panel closes.
    void ShowSettingsPanelPanel();
    void ShowSettingsMenu();
    void HideSettingsPanel();

    void SetupSettings();
    void ToggleSound(bool OnOff);
    void ToggleMusic(bool OnOff);
    void ToggleVibration(bool OnOff);
    void SoundSettingClicked();
    void MusicSettingClicked();
    void VibrationSettingClicked();
    bool IsVibrationOn();

    void FacebookSettingClicked();
    void InstagramSettingClicked();
    void TwitterSettingClicked();
    void ShuffleVideoPlayer();
    void openCurrentPromoURL();
    void openRateURL();

    int32_t currentVideo = 0; // the promo video drawn for this load

private:
    void ToggleSwitch(const char* key, bool on, const Switch& s);
    void SettingClicked(const char* key, void (SettingsPanel::*toggle)(bool));
    void SetPaused(bool paused);

    Widgets w_;
};

} // namespace pip
