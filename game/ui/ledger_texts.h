#pragma once
// The ledger's money on screen: the total in the HUD's counter and the
// level's money in the won panel's earned pill, both in short-scale form
// ("1.5 M"). Written by the wheel's stop, by a credit to the total and by the
// jump to the next level alike.
#include <string>

#include "engine/core/handle.h"

namespace eng {
class Text;
}

namespace pip {

// `value` in short-scale form with up to `decimals` decimals.
std::string ShortScaleMoney(double value, int decimals);

// Both texts from the ledger (the total is logged as it is shown); nothing
// without a ledger.
void ShowLedgerMoney(const eng::Handle<eng::Text>& total, const eng::Handle<eng::Text>& stage);

// Sets `text` where the handle still resolves.
void SetText(const eng::Handle<eng::Text>& text, const std::string& value);

} // namespace pip
