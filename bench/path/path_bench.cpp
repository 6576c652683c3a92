// Route queries on a route shaped like the longest track: 31 segments of
// three waypoints each, two quarter turns, about 600 units end to end.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/path/vertex_path.h"

namespace {

// 31 pieces of 19.4 units give a nominal length of 601.4.
constexpr int kSegments = 31;
constexpr float kSegmentLength = 19.4f;
constexpr int kQueries = 10000;

// `at` and `heading` carry the start of the current piece from one pass to the next. Sampling at
// 1/6, 1/2 and 5/6 of a piece keeps neighbouring points a third of a piece apart along the path,
// across joints too, and never puts a point on a joint. The 93 points therefore start and end
// about 3.2 units inside the nominal ends.
std::vector<glm::vec3> LongestTrackWaypoints() {
    std::vector<glm::vec3> waypoints;
    glm::vec3 at(0.0f);
    float heading = 0.0f; // degrees about +Y; 0 runs along +Z
    auto forward = [](float deg) { return glm::vec3(std::sin(glm::radians(deg)), 0.0f, std::cos(glm::radians(deg))); };
    for (int s = 0; s < kSegments; ++s) {
        const bool turn = s == 10 || s == 21;
        if (!turn) {
            for (float f : {1.0f / 6.0f, 0.5f, 5.0f / 6.0f}) waypoints.push_back(at + forward(heading) * (kSegmentLength * f));
            at += forward(heading) * kSegmentLength;
            continue;
        }
        // A quarter turn whose arc is as long as a straight piece.
        const float sign = s == 10 ? 1.0f : -1.0f;
        // Arc length is radius times pi/2, so 19.4 units needs a radius of about 12.35.
        const float radius = kSegmentLength / (glm::pi<float>() * 0.5f);
        const glm::vec3 side = forward(heading + 90.0f * sign);
        const glm::vec3 centre = at + side * radius;
        for (float f : {1.0f / 6.0f, 0.5f, 5.0f / 6.0f}) {
            const float a = glm::radians(90.0f * f);
            // At angle 0 this is `at`; at 90 degrees it is the centre plus one radius forward.
            waypoints.push_back(centre - side * (radius * std::cos(a)) + forward(heading) * (radius * std::sin(a)));
        }
        at = centre - side * (radius * std::cos(glm::radians(90.0f))) + forward(heading) * radius;
        // Changed last, because the lines above need the entry heading. The turns cancel: 0, then
        // 90 after piece 10, then 0 again after piece 21.
        heading += 90.0f * sign;
    }
    return waypoints;
}

eng::VertexPath LongestTrackRoute() {
    eng::BezierPath bezier(LongestTrackWaypoints());
    bezier.SetGlobalNormalsAngle(90.0f);
    // `bezier` dies on return, so the route must not keep a reference to it.
    return eng::VertexPath(bezier);
}

// One iteration walks the whole list, so the reported time covers every distance; `per_query`
// divides it back down. For example, 100 iterations of 10,000 distances in 0.1 s give 100n, for a
// point and a rotation together.
void RunQueries(benchmark::State& state, const eng::VertexPath& route, const std::vector<float>& distances) {
    for (auto _ : state) {
        for (float d : distances) {
            glm::vec3 p = route.GetPointAtDistance(d, eng::EndOfPathInstruction::Loop);
            glm::quat q = route.GetRotationAtDistance(d, eng::EndOfPathInstruction::Loop);
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(q);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(distances.size()));
    // Seconds per query (printed with an SI prefix, e.g. 95n).
    state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(distances.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The runner's pattern: distances rising frame by frame along the whole route.
void BM_RouteQueryInTravelOrder(benchmark::State& state) {
    const eng::VertexPath route = LongestTrackRoute();
    std::vector<float> distances(kQueries);
    // The fraction stays below 1, so the route's end is not queried; steps are about 0.06 units.
    for (int i = 0; i < kQueries; ++i) distances[i] = route.length() * static_cast<float>(i) / kQueries;
    RunQueries(state, route, distances);
}
BENCHMARK(BM_RouteQueryInTravelOrder);

// Same queries shuffled: no help from the cache walking the vertex arrays.
void BM_RouteQueryScattered(benchmark::State& state) {
    const eng::VertexPath route = LongestTrackRoute();
    std::vector<float> distances(kQueries);
    for (int i = 0; i < kQueries; ++i) distances[i] = route.length() * static_cast<float>(i) / kQueries;
    // A fixed seed repeats the same order on each run.
    std::shuffle(distances.begin(), distances.end(), std::mt19937(3));
    RunQueries(state, route, distances);
}
BENCHMARK(BM_RouteQueryScattered);

void BM_ClosestDistance(benchmark::State& state) {
    const eng::VertexPath route = LongestTrackRoute();
    std::mt19937 rng(5);
    std::vector<glm::vec3> probes;
    for (int i = 0; i < 256; ++i) {
        const float d = std::uniform_real_distribution<float>(0.0f, route.length())(rng);
        // The sideways offset is along world X, so on the stretch between the turns, which runs
        // along X, it shifts the probe along the route instead.
        probes.push_back(route.GetPointAtDistance(d) + glm::vec3(std::uniform_real_distribution<float>(-3.0f, 3.0f)(rng), 0.8f, 0.0f));
    }
    size_t k = 0;
    // The mask cycles through the probes and relies on there being exactly 256, a power of two.
    for (auto _ : state) benchmark::DoNotOptimize(route.GetClosestDistanceAlongPath(probes[k++ & 255]));
}
BENCHMARK(BM_ClosestDistance);

// Once per level load.
void BM_BuildRoute(benchmark::State& state) {
    // Made outside the loop so that only the curve and route construction are timed.
    const std::vector<glm::vec3> waypoints = LongestTrackWaypoints();
    for (auto _ : state) {
        eng::BezierPath bezier(waypoints);
        bezier.SetGlobalNormalsAngle(90.0f);
        eng::VertexPath route(bezier);
        benchmark::DoNotOptimize(route.length());
    }
    // The timed routes are gone by now, so an untimed one supplies the counters.
    const eng::VertexPath route = LongestTrackRoute();
    state.counters["route_length"] = route.length();
    state.counters["vertices"] = route.vertexCount();
}
BENCHMARK(BM_BuildRoute)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
