#pragma once
// The track props that the character's contacts work: bridge buttons, the
// swinging bridge, gate buttons and the ice popup. Each one is found by the
// object names and child numbers the track's templates are built with, and
// each stops at the first piece it cannot find, leaving the rest undone.
#include <string_view>

namespace eng {
class Object;
}

namespace pip {

// The object `levels` steps above `o`, or null when the hierarchy is shallower.
eng::Object* Ancestor(eng::Object& o, int levels);
// A direct child by name (inactive ones included), or null.
eng::Object* DirectChild(const eng::Object* parent, std::string_view name);

// Each returns true when every step was done, so the caller knows whether to
// play the click that ends the row.
//
// The button's cap (child 0 of the pressed collider's parent) sinks, and the
// bridge is untagged and lowered into place.
bool PressBridgeButton(eng::Object& pressed, eng::Object& bridge);
// Child 1 of "bridge3" swings, shows its two halves and opens them.
bool SwingBridge(eng::Object& bridge3);
// Only a shown gate opens: its child 0 loses its tag, its child 1 flattens.
bool OpenGate(eng::Object& gate);
// Child 2 of a collected ice block's holder: shown, then its two children rise
// by 24 and its first child's text and image fade out, over and over.
void ShowIcePopup(eng::Object& popup);

} // namespace pip
