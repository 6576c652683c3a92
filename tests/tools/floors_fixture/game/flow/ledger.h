#pragma once
// The bottom floor.
#include <vector>
