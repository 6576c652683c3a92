#include "game/dominos/missing_part_generator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_ops.h"
#include "game/dominos/domino_id.h"
#include "game/flow/game_events.h"
#include "game/runner/player_controller.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

constexpr float kSuccessBrainGain = 0.1f;
constexpr float kWrongBrainLoss = 0.3f;
constexpr float kCentreSeconds = 0.5f;

// How the chain runs and the copies turn under the section's parent. Engines
// report yaws in [0, 360), so a segment turned by -90 reads 270: both mean
// the same heading and get the same layout.
enum class ChainHeading { Forward, Right, Left };

bool YawIs(float yaw, float degrees) {
    // Within a thousandth of a degree: a yaw read back from a quaternion may
    // miss a whole number by a rounding step.
    return std::fabs(yaw - degrees) < 1e-3f;
}

ChainHeading HeadingOf(float yaw) {
    if (YawIs(yaw, 90.0f)) return ChainHeading::Right;
    if (YawIs(yaw, -90.0f) || YawIs(yaw, 270.0f)) return ChainHeading::Left;
    return ChainHeading::Forward;
}

void AddLocalYaw(eng::Object& o, float degrees) {
    glm::vec3 e = o.transform().localEulerAngles();
    e.y += degrees;
    o.transform().SetLocalEulerAngles(e);
}

// The fit rule's test: a tile fits after the last standing piece when that
// piece's id ends with the tile's first number (a text suffix test).
bool FitsAfter(std::string_view lastId, std::string_view id) {
    const auto a = IdFirstPart(id);
    return lastId.ends_with(a ? *a : id);
}

// Whether `needed` more of the hidden pieces can follow `lastId` one after
// another by the fit rule. Chains are a handful of pieces: a plain search.
bool CanContinue(std::string_view lastId, std::vector<std::string>& hidden, int needed) {
    if (needed <= 0) return true;
    for (size_t i = 0; i < hidden.size(); ++i) {
        if (hidden[i].empty() || !FitsAfter(lastId, hidden[i])) continue;
        std::string taken;
        taken.swap(hidden[i]);
        const bool ok = CanContinue(taken, hidden, needed - 1);
        hidden[i].swap(taken);
        if (ok) return true;
    }
    return false;
}

const std::string& NameOf(const eng::Handle<eng::Object>& h) {
    static const std::string kNone;
    const eng::Object* o = h.Get();
    return o ? o->name() : kNone;
}

} // namespace

void MissingPartGenerator::Awake() {
    choosenDominosIDS.clear();
    Dominos = world().Find("Dominos");
    camera = world().Find("Camera");
    player = world().Find("Player");
    if (eng::Object* ui = world().Find("UIManager")) UIManager = ui->GetComponent<pip::UIManager>();
    End = object().FindChild("End");
    InstantiatedDominos.clear();
    GenerateMissingPart();
}

void MissingPartGenerator::GenerateMissingPart() {
    if (numberOfMissingDominos <= 0) return;
    eng::Object* set = Dominos.Get();
    eng::Object* first = firstPartPosition.Get();
    if (!set || !first) return;

    const eng::Object* parent = object().parent();
    const float parentYaw = parent ? parent->transform().localEulerAngles().y : 0.0f;
    const ChainHeading heading = HeadingOf(parentYaw);

    for (int i = 0; i < numberOfMissingDominos; ++i) {
        int chosen = 0;
        if (i == 0) {
            chosen = world().random.Range(0, kFirstPieceTemplates);
        } else {
            const eng::Object* previous = set->GetChild(choosenDominosIDS[i - 1]);
            const auto b = previous ? IdSecondPart(previous->name()) : std::nullopt;
            // A set that cannot continue the chain ends it here; the panel is
            // filled from the pieces made so far.
            if (!b) return;
            listOfPossibleNextCominations.clear();
            // A text prefix: after a 1, both 1_5 and 12_3 are candidates.
            for (int c = 0; c < set->childCount(); ++c)
                if (set->GetChild(c)->name().starts_with(*b)) listOfPossibleNextCominations.push_back(c);
            if (listOfPossibleNextCominations.empty()) return;
            const int pick = world().random.Range(0, static_cast<int>(listOfPossibleNextCominations.size()));
            chosen = listOfPossibleNextCominations[pick];
        }
        eng::Object* tpl = set->GetChild(chosen);
        if (!tpl) return;
        choosenDominosIDS.push_back(chosen);
        if (i == 0) lastID = tpl->name();

        // Every offset is measured from the marker, not from the piece before.
        const glm::vec3 p = first->transform().position();
        const float d = static_cast<float>(i) * kPieceSpacing;
        switch (heading) {
        case ChainHeading::Right: lastZPos = p + glm::vec3(d, 0.0f, 0.0f); break;
        case ChainHeading::Left: lastZPos = p + glm::vec3(-d, 0.0f, 0.0f); break;
        case ChainHeading::Forward: lastZPos = p + glm::vec3(0.0f, 0.0f, d); break;
        }

        eng::Object* copy = eng::Instantiate(world(), *tpl, lastZPos, tpl->transform().rotation());
        if (!copy) return;
        copy->transform().SetParent(&transform(), true);

        switch (heading) {
        case ChainHeading::Right: AddLocalYaw(*copy, 90.0f); break;
        case ChainHeading::Left: AddLocalYaw(*copy, -90.0f); break;
        case ChainHeading::Forward:
            if (i >= 1) eng::Log::Line("XXXXX " + DecimalText(parentYaw));
            break;
        }

        if (i == 0) {
            copy->SetActive(true);
        } else {
            copy->SetActive(false);
            copy->SetName(tpl->name());
            InstantiatedDominos.push_back(copy->handle());
        }
    }
}

void MissingPartGenerator::Update() {
    if (!choosing_) return;
    const eng::Object* runner = player.Get();
    const eng::Object* end = End.Get();
    if (!runner || !end) return;
    // Past the section's end along its own heading: the chain ahead is out
    // of reach, so the section lets the runner go.
    const glm::vec3 ahead = runner->transform().position() - end->transform().position();
    if (glm::dot(ahead, transform().forward()) > 0.0f) LeaveUnfinished();
}

void MissingPartGenerator::LeaveUnfinished() {
    choosing_ = false;
    eng::Log::Line("Left the section unfinished");
    pip::UIManager* ui = UIManager.Get();
    // The panel is this section's only while no later section took it over.
    if (ui && ui->currentDominoTrackScript.Get() == this) ui->HideDominosPanel();
    if (eng::Object* runner = player.Get())
        if (PlayerController* pc = runner->GetComponent<PlayerController>()) pc->LeaveDominoPuzzle();
}

void MissingPartGenerator::OnTriggerEnter(eng::Collider& other) {
    if (other.object().tag() != "Player") return;
    eng::Log::Line("Player Entered");
    // A finished section entered again refills its tiles, but has nothing
    // left to hold the runner for when it creeps past the end.
    choosing_ = !isAllDominosUiHidden;
    eng::Object* runner = player.Get();
    if (runner) {
        if (PlayerController* pc = runner->GetComponent<PlayerController>()) {
            pc->DisableSideMovement();
            pc->HalfMovementSpeed();
        }
        eng::TweenLocalMoveX(*runner, 0.0f, kCentreSeconds);
    }
    pip::UIManager* ui = UIManager.Get();
    if (!ui) return;
    ui->SetCurrentDominosPanel(this);
    // Tile k carries chain piece k, the gap at InstantiatedDominos[k - 1];
    // only the shuffle below moves the tiles' places.
    const eng::Object* set = Dominos.Get();
    for (size_t k = 1; set && k < choosenDominosIDS.size(); ++k) {
        const eng::Object* tpl = set->GetChild(choosenDominosIDS[k]);
        if (!tpl) continue;
        if (const auto numbers = ParseId(tpl->name()))
            ui->SetDominosUIText(static_cast<int32_t>(k), numbers->first, numbers->second);
    }
    ui->RandomizeDominos();
}

void MissingPartGenerator::ValidateCurrentDominoPiece(const std::string& id) {
    const int count = static_cast<int>(InstantiatedDominos.size());
    if (count == 0 || currentPieceindex < 0 || currentPieceindex >= count) return;
    pip::UIManager* ui = UIManager.Get();
    const eng::Handle<eng::Object> expected = InstantiatedDominos[currentPieceindex];
    eng::Log::Line("currentPieceindex " + NameOf(expected) + " id= " + id + " unOrthoArragngment: " + lastID);

    if (!unOrthoArragngment && expected.Get() && NameOf(expected) == id) {
        eng::Log::Line("Vaild Move");
        if (ui) {
            ui->VibrateSuccessHaptics();
            ui->IncreaseBrainScale(kSuccessBrainGain);
        }
        expected->SetActive(true);
        // The last gap keeps the cursors and lastID where they are.
        if (count != currentPieceindex + 1) {
            lastID = expected->name();
            eng::Log::Line("lastID " + lastID);
            ++currentPieceindex;
            ++currentEmptyPositionIndex;
        }
        HideUI();
        eng::Log::Line(" currentEmptyPositionIndex " + std::to_string(currentEmptyPositionIndex));
        return;
    }

    eng::Object* chosen = nullptr;
    int matches = 0;
    for (const auto& h : InstantiatedDominos)
        if (eng::Object* o = h.Get(); o && o->name() == id) {
            chosen = o;
            ++matches;
        }
    const bool fits = FitsAfter(lastID, id);
    // Ambiguous or unknown: nothing to place, no feedback.
    if (fits && matches != 1) return;
    if (fits && LeavesChainCompletable(*chosen)) {
        eng::Log::Line("Found Worng Choice but can be Possibly Switched inPlace , it's ID " + chosen->name());
        chosen->SetActive(true);
        unOrthoArragngment = true;
        lastID = chosen->name();
        HideUI();
        // Past the last gap (a chain refilled after it was complete) there is
        // no gap left to move the piece into.
        if (currentEmptyPositionIndex >= 0 && currentEmptyPositionIndex < count)
            SwitchPiecesPositions(InstantiatedDominos[currentEmptyPositionIndex].Get(), chosen);
        ++currentEmptyPositionIndex;
    } else {
        eng::Log::Line("Wrong id: " + id);
        if (ui) {
            ui->DecreaseBrainScale(kWrongBrainLoss);
            ui->VibrateFailureHaptics();
        }
        // Heard whatever the vibration switch says; softer than a loss's sound.
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayWrongTile();
    }
    eng::Log::Line(" currentEmptyPositionIndex " + std::to_string(currentEmptyPositionIndex));
}

bool MissingPartGenerator::LeavesChainCompletable(const eng::Object& chosen) const {
    // A fitting piece that would leave the others fitting nowhere dead-ends
    // the section: it counts as a wrong choice instead. What must still fit
    // is what the puzzle still asks for, at most every hidden piece.
    std::vector<std::string> hidden;
    for (const auto& h : InstantiatedDominos)
        if (const eng::Object* o = h.Get(); o && o != &chosen && !o->activeSelf()) hidden.push_back(o->name());
    const int stillAsked = kChoicesToComplete - clickedDominosCount - 1;
    const int needed = std::min(stillAsked, static_cast<int>(hidden.size()));
    return CanContinue(chosen.name(), hidden, needed);
}

void MissingPartGenerator::HideUI() {
    pip::UIManager* ui = UIManager.Get();
    if (ui) ui->HideClickedUI();
    ++clickedDominosCount;
    if (clickedDominosCount != kChoicesToComplete) return;
    isAllDominosUiHidden = true;
    choosing_ = false;
    if (GameEvents* events = GameEvents::current.Get()) events->ExsitDominosPuzzle();
    if (ui) ui->VibrateSuccessHaptics();
    clickedDominosCount = 0;
}

void MissingPartGenerator::SwitchPiecesPositions(eng::Object* currentPuzzlePiece, eng::Object* unOrthoPuzzlePiece) {
    if (!currentPuzzlePiece || !unOrthoPuzzlePiece) return;
    const glm::vec3 a = currentPuzzlePiece->transform().position();
    currentPuzzlePiece->transform().SetPosition(unOrthoPuzzlePiece->transform().position());
    unOrthoPuzzlePiece->transform().SetPosition(a);

    int p = -1;
    int q = -1;
    for (int i = 0; i < static_cast<int>(InstantiatedDominos.size()); ++i) {
        if (InstantiatedDominos[i].Get() == unOrthoPuzzlePiece) p = i;
        if (InstantiatedDominos[i].Get() == currentPuzzlePiece) q = i;
    }
    if (p < 0 || q < 0) return;
    InstantiatedDominos[p] = currentPuzzlePiece->handle();
    InstantiatedDominos[q] = unOrthoPuzzlePiece->handle();
    eng::Log::Line(" Switched Between " + unOrthoPuzzlePiece->name() + " AT pos " + std::to_string(p) + " inside " +
                   currentPuzzlePiece->name() + " AT pos " + std::to_string(q));
}

ENG_REGISTER_COMPONENT(MissingPartGenerator, 0) {
    type.Field("numberOfMissingDominos", &MissingPartGenerator::numberOfMissingDominos)
        .Field("firstPartPosition", &MissingPartGenerator::firstPartPosition)
        .Field("InstantiatedDominos", &MissingPartGenerator::InstantiatedDominos)
        .Field("Dominos", &MissingPartGenerator::Dominos)
        .Field("camera", &MissingPartGenerator::camera)
        .Field("player", &MissingPartGenerator::player)
        .Field("UIManager", &MissingPartGenerator::UIManager)
        .Field("lastPiece", &MissingPartGenerator::lastPiece)
        .Field("End", &MissingPartGenerator::End)
        .Field("lastZPos", &MissingPartGenerator::lastZPos)
        .Field("currentPieceindex", &MissingPartGenerator::currentPieceindex)
        .Field("currentEmptyPositionIndex", &MissingPartGenerator::currentEmptyPositionIndex)
        .Field("choosenDominosIDS", &MissingPartGenerator::choosenDominosIDS)
        .Field("listOfPossibleNextCominations", &MissingPartGenerator::listOfPossibleNextCominations)
        .Field("unOrthoArragngment", &MissingPartGenerator::unOrthoArragngment)
        .Field("lastID", &MissingPartGenerator::lastID)
        .Field("clickedDominosCount", &MissingPartGenerator::clickedDominosCount)
        .Field("isAllDominosUiHidden", &MissingPartGenerator::isAllDominosUiHidden)
        .Operation("GenerateMissingPart", &MissingPartGenerator::GenerateMissingPart);
}

} // namespace pip
