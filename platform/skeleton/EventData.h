#pragma once
// Events that animations fire at key times: the declared event with its
// default values, and one firing of it.
#include <string>

namespace platform::skeleton {

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1, balance = 0;
};

struct Event {
    const EventData* data = nullptr;
    double time = 0;  // animation time of the key
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
};

} // namespace platform::skeleton
