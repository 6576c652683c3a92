#pragma once
// One domino section's puzzle: builds a chain of pieces whose every piece
// after the first is hidden, fills the choice panel when the Player enters,
// and judges each tapped tile. The third accepted tile completes the puzzle.
//
// A domino id is "A_B" (two plain decimal integers); a chain is valid when
// each piece's A equals the previous piece's B. Ids are compared as text.
//
// A tile that fits the chain's end but is not the expected piece is swapped
// into the gap only if the pieces still hidden can follow it; otherwise it is
// a wrong choice, so a section can always be finished.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
class Collider;
} // namespace eng

namespace pip {

class UIManager;

class MissingPartGenerator : public eng::Behaviour {
public:
    // The first piece is drawn from template children [0, this).
    static constexpr int kFirstPieceTemplates = 46;
    static constexpr float kPieceSpacing = 2.25f;
    // Fixed: the panel has three tiles, whatever the chain's length.
    static constexpr int kChoicesToComplete = 3;

    int32_t numberOfMissingDominos = 3; // pieces in the chain, the standing first one included
    eng::Handle<eng::Object> firstPartPosition;
    // The chain's hidden pieces after the first, in chain order (swaps reorder it).
    std::vector<eng::Handle<eng::Object>> InstantiatedDominos;
    eng::Handle<eng::Object> Dominos; // the template set
    eng::Handle<eng::Object> camera;  // nothing reads it
    eng::Handle<eng::Object> player;
    eng::Handle<pip::UIManager> UIManager;
    eng::Handle<eng::Object> lastPiece; // never set or read
    eng::Handle<eng::Object> End;       // nothing reads it
    glm::vec3 lastZPos{0.0f};
    int32_t currentPieceindex = 0;
    int32_t currentEmptyPositionIndex = 0;
    std::vector<int32_t> choosenDominosIDS; // template indices of the whole chain
    std::vector<int32_t> listOfPossibleNextCominations;
    // Once a fitting piece other than the expected one is accepted, every
    // later choice is judged by the fit rule alone.
    bool unOrthoArragngment = false;
    std::string lastID;
    int32_t clickedDominosCount = 0;
    bool isAllDominosUiHidden = false;

    // Between the Player's entry and either the completion or the Player
    // passing "End" with the puzzle unfinished.
    bool choosing() const { return choosing_; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

    void GenerateMissingPart();
    void ValidateCurrentDominoPiece(const std::string& id);

private:
    bool LeavesChainCompletable(const eng::Object& chosen) const;
    void LeaveUnfinished();
    void HideUI();
    void SwitchPiecesPositions(eng::Object* currentPuzzlePiece, eng::Object* unOrthoPuzzlePiece);

    bool choosing_ = false;
};

} // namespace pip
