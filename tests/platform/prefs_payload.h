#pragma once
// The long string the crash-safety writer stores with each count.
#include <string>

namespace pip_test {

inline std::string PrefsPayload(int counter) {
    if (counter <= 0) return {};
    std::string one = std::to_string(counter) + ";";
    std::string payload;
    while (payload.size() < 16384) payload += one;
    return payload;
}

} // namespace pip_test
