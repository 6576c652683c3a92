#pragma once
// A Bezier path sampled into evenly spaced vertices, each with a unit tangent
// and a unit normal, answering queries by distance travelled along it.
//
// Sampling runs in two passes: an angle-error pass (see path_split.h) gives an
// accurate polyline through every anchor; that polyline is then resampled at
// equal spacing so a distance maps to a vertex index by one multiplication,
// whatever the path's length. Normals are carried along by rotation-minimising
// frames (no twist on turns or slopes), start at the right-hand side of the
// first tangent and are then turned by the path's global normals angle.
//
// Answers are in the path's own space: whoever places the path in the world
// applies its transform.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/path/bezier_path.h"
#include "engine/path/end_of_path_instruction.h"
#include "engine/path/path_split.h"

namespace eng {

struct VertexPathSettings {
    PathSplitSettings split;
    float vertexSpacing = 0.1f; // target distance between resampled vertices
};

class VertexPath {
public:
    explicit VertexPath(const BezierPath& path, const VertexPathSettings& settings = {});

    float length() const { return length_; }
    bool isClosed() const { return closed_; }
    int vertexCount() const { return static_cast<int>(points_.size()); }
    float vertexSpacing() const { return spacing_; }
    const std::vector<glm::vec3>& vertices() const { return points_; }

    glm::vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit direction of travel (the path's tangent; under Reverse it is not
    // flipped on the way back, as it describes the path, not the traveller).
    glm::vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetNormalAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Maps local +Z to the direction and local +Y to the normal (blended
    // between the two neighbouring vertices' rotations).
    glm::quat GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    // Distance along the path of the path point nearest to position. Exact over
    // the polyline: boxes around runs of vertices prune all but the nearby runs.
    float GetClosestDistanceAlongPath(const glm::vec3& position) const;
    glm::vec3 GetClosestPointOnPath(const glm::vec3& position) const;

    // The frames for another global normals angle. Only the normals depend on
    // it, so the vertices stay and nothing is sampled again (a level sets the
    // angle right after building its route); the normals carried along the
    // route are kept too, and only turned.
    void SetGlobalNormalsAngle(float degrees) { TurnNormals(degrees); }

private:
    struct Sample {
        int index;   // first vertex of the edge
        float frac;  // 0..1 along the edge
    };
    struct Chunk {
        glm::vec3 min, max;
    };

    float MapDistance(float distance, EndOfPathInstruction end) const;
    Sample SampleAt(float distance, EndOfPathInstruction end) const;
    void Resample(const PathSplit& split, int count);
    void CarryNormals();
    void TurnNormals(float globalAngleDegrees);
    void BuildChunks();
    Sample ClosestSample(const glm::vec3& position) const;

    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> tangents_;
    std::vector<glm::vec3> carried_; // the normals carried along, before the global angle
    std::vector<glm::vec3> normals_;
    std::vector<glm::quat> rotations_;  // look rotation of each tangent with its normal as up
    std::vector<Chunk> chunks_;
    float length_ = 0.0f;
    float spacing_ = 0.0f;
    float invSpacing_ = 0.0f;
    bool closed_ = false;
};

} // namespace eng
