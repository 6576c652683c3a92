#pragma once
// Builds the level's track once, when the level loads: a start segment, a run
// of segments drawn from a catalogue that grows with the level, one or two
// puzzle segments, an end segment, chained end to end. A track turns at most
// once; every segment after the turn carries the same quarter turn. The
// waypoints go to the route builder in placement order.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"

namespace eng {
class Object;
class Transform;
} // namespace eng

namespace pip {

class GeneratePathExample;

class LevelGenerator : public eng::Behaviour {
public:
    // Runs its first frame before the controller's, which asks for the track.
    static constexpr int kExecutionOrder = -100;
    static constexpr float kPp1ShiftOnClockwise = 0.006f;
    static glm::vec3 StartPosition() { return {3.85f, -2.76f, -20.2f}; }

    int TrackLength = 5;
    std::vector<eng::TemplateRef> genericTracks;
    eng::TemplateRef Track1;
    eng::TemplateRef Track2_90C;
    eng::TemplateRef Track3_90AC;
    eng::TemplateRef Track4Puzzle;
    eng::TemplateRef Track5;
    eng::TemplateRef Track6;
    eng::TemplateRef Track7;
    eng::TemplateRef Track8;
    eng::TemplateRef Track9;
    eng::TemplateRef TrackDominos;
    eng::TemplateRef TrackEnd;
    std::vector<eng::TemplateRef> straightTracks;

    void Awake() override;
    void Start() override;

    void GenerateLevelTracks(int length);
    // Null when the segment could not be placed (no template, empty catalogue,
    // a required "PP1" child missing): generation stops there.
    eng::Transform* SpawnTrackAt(glm::vec3 pos, bool isStart, bool isBeforeEnd, bool isEnd, bool isPuzzle,
                                 bool isClockWise, bool isAnticlockWise);
    // False when there is no route builder to hand the waypoints to.
    bool GetTrackPoints(eng::Transform& track);
    void GenerateCombinedPath();
    void SetTrackLength(int length) { TrackLength = length; }

    // -1 no turn yet, 0 turned clockwise, 1 turned anticlockwise.
    int lastTrackId() const { return lastTrackid; }

private:
    void BuildCatalogue(int level);
    // The one place that copies a template into the scene (at the root).
    eng::Object* CopySegment(const eng::TemplateRef& segment, glm::vec3 pos, glm::quat rot);
    GeneratePathExample* RouteBuilder();

    int lastTrackid = -1;
    eng::Handle<GeneratePathExample> routeBuilder_;
};

} // namespace pip
