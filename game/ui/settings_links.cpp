// The settings panel's link buttons, the rate button and the promo video.
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/links.h"
#include "engine/ui/video_player.h"
#include "game/ui/settings_panel.h"

namespace pip {

namespace {

// Only web pages are opened: the addresses come from data (the build's
// settings, the scene's promo links), and the system opener would act on
// a file path or an option just as readily.
void OpenLink(eng::World* world, const std::string& url) {
    if (!world || url.empty()) return;
    if (!eng::IsHttpsLink(url)) {
        eng::Log::Line("Link not opened, not an https address: " + url);
        return;
    }
    if (auto* links = world->services.Get<eng::LinkOpener>()) links->Open(url);
}

const eng::BuildSettings* Settings(eng::World* world) {
    return world ? world->services.Get<eng::BuildSettings>() : nullptr;
}

} // namespace

void SettingsPanel::FacebookSettingClicked() {
    if (auto* s = Settings(world())) OpenLink(world(), s->facebookUrl);
}

void SettingsPanel::InstagramSettingClicked() {
    if (auto* s = Settings(world())) OpenLink(world(), s->instagramUrl);
}

void SettingsPanel::TwitterSettingClicked() {
    if (auto* s = Settings(world())) OpenLink(world(), s->twitterUrl);
}

void SettingsPanel::openRateURL() {
    if (auto* s = Settings(world())) OpenLink(world(), s->RateUrl());
}

void SettingsPanel::openCurrentPromoURL() {
    if (currentVideo < 0) return;
    const auto index = static_cast<size_t>(currentVideo);
    if (index < w_.promoLinks.size()) {
        OpenLink(world(), w_.promoLinks[index]);
        return;
    }
    // A scene that leaves the links out uses the build's own list, by the same index.
    if (auto* s = Settings(world()))
        if (index < s->promoVideos.size()) OpenLink(world(), s->promoVideos[index].link);
}

void SettingsPanel::ShuffleVideoPlayer() {
    eng::World* w = world();
    if (w_.promoVideos.empty() || !w) return;
    currentVideo = w->random.Range(0, static_cast<int>(w_.promoVideos.size()));
    if (auto* player = w_.videoPlayer.Get()) player->clip = w_.promoVideos[static_cast<size_t>(currentVideo)];
}

} // namespace pip
