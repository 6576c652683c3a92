#pragma once
// Which of the choice panel's tiles a good player taps: the piece the next
// gap expects, or, once the chain has taken a piece out of order, any tile
// that fits by the chain's rule (its first number equals the second number
// of the piece before) and names exactly one hidden piece.
namespace eng {
class Button;
}

namespace pip {

class UIManager;

// The button of the fitting tile, or null while none is shown or none fits.
eng::Button* FittingTile(const UIManager& ui);

} // namespace pip
