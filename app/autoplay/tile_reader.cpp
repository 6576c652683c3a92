#include "app/autoplay/tile_reader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/glm.hpp>

#include "engine/render/screen_view.h"

namespace pip {

namespace {

constexpr float kMostAside = 2.0f;
constexpr float kMostBehind = 12.0f;

bool IsPip(const eng::SeenWidget& w) { return !w.isText && w.sprite.find("pip") != std::string::npos; }

// Every remaining tile laid one after another from `end`, in some order.
bool CanLayAll(const std::vector<SeenTile>& tiles, std::vector<bool>& used, int end, int left) {
    if (left == 0) return true;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (used[i] || tiles[i].first != end) continue;
        used[i] = true;
        const bool ok = CanLayAll(tiles, used, tiles[i].second, left - 1);
        used[i] = false;
        if (ok) return true;
    }
    return false;
}

} // namespace

std::vector<SeenTile> ReadTiles(const eng::ScreenView& view) {
    std::vector<SeenTile> tiles;
    // A tile is a tappable face with a divider line across its middle: the
    // smallest face around the line.
    for (const eng::SeenWidget& line : view.widgets) {
        if (line.name != "Divider" || line.isText || !line.tappable) continue;
        const eng::SeenWidget* face = nullptr;
        for (const eng::SeenWidget& w : view.widgets) {
            if (&w == &line || w.isText || !w.tappable || !w.screen.Contains(line.screen.center())) continue;
            if (w.screen.size().y <= line.screen.size().y * 2.0f) continue;
            if (!face || w.screen.size().x * w.screen.size().y < face->screen.size().x * face->screen.size().y) face = &w;
        }
        if (!face) continue;
        const eng::SeenWidget* divider = &line;
        SeenTile t;
        t.tapAt = face->screen.center();
        const float middle = divider->screen.center().y;
        for (const eng::SeenWidget& w : view.widgets) {
            if (!IsPip(w) || !face->screen.Contains(w.screen.center())) continue;
            if (w.screen.center().y < middle) ++t.first;
            else ++t.second;
        }
        tiles.push_back(t);
    }
    std::sort(tiles.begin(), tiles.end(), [](const SeenTile& a, const SeenTile& b) { return a.tapAt.x < b.tapAt.x; });
    return tiles;
}

std::optional<int> ReadChainEnd(const eng::ScreenView& view, const glm::vec3& from, const glm::vec3& ahead) {
    // A piece is what a white slab belongs to; its pips are the dots two levels below it.
    // The chain lies on the track in line with the runner (the section
    // brings it to the middle); pieces off to the side are scenery.
    struct Piece {
        glm::vec3 centre;
        float along;
    };
    const glm::vec3 right(ahead.z, 0.0f, -ahead.x);
    std::map<uint64_t, Piece> pieces;
    for (const eng::SeenObject& o : view.objects)
        if (o.name == "Slab" && o.parentId != 0 && std::fabs(glm::dot(o.center - from, right)) < kMostAside)
            pieces[o.parentId] = {o.center, glm::dot(o.center - from, ahead)};
    std::vector<std::pair<uint64_t, Piece>> ordered;
    for (const auto& [id, p] : pieces) {
        // The runner has crept over the chain's start: what is still in
        // view is no longer the whole of it.
        if (p.along < -1.0f && p.along > -kMostBehind) return std::nullopt;
        if (p.along >= -1.0f) ordered.emplace_back(id, p);
    }
    if (ordered.empty()) return std::nullopt;
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second.along < b.second.along; });
    // Pieces of one chain lie end to end; a hidden piece leaves a gap of at
    // least a piece's length.
    constexpr float kMostBetweenPieces = 3.2f;
    size_t end = 0;
    while (end + 1 < ordered.size() && ordered[end + 1].second.along - ordered[end].second.along < kMostBetweenPieces) ++end;
    const uint64_t last = ordered[end].first;
    const Piece& piece = ordered[end].second;
    int far = 0;
    for (const eng::SeenObject& o : view.objects)
        if (o.grandparentId == last && o.name.rfind("Pip", 0) == 0 && glm::dot(o.center - piece.centre, ahead) > 0.0f) ++far;
    return far;
}

int ChooseTile(const std::vector<SeenTile>& tiles, int chainEnd, bool thinksAhead) {
    int fitting = -1;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].first != chainEnd) continue;
        if (!thinksAhead) return static_cast<int>(i);
        if (fitting < 0) fitting = static_cast<int>(i);
        std::vector<bool> used(tiles.size(), false);
        used[i] = true;
        if (CanLayAll(tiles, used, tiles[i].second, static_cast<int>(tiles.size()) - 1)) return static_cast<int>(i);
    }
    return fitting;
}

} // namespace pip
