#pragma once
namespace pip {
// Keeps every engine module's component registrations in the executable.
void LinkEngineComponents();
}
