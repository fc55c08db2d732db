#pragma once
// The monkey's events as lines of the headless runner's script, so that any
// run, and the short script a failure is reduced to, plays again with
// `dino_headless --script FILE` (and is checked again with
// `dino_monkey --replay FILE`).
//
// An event is one or more commands that belong together: a tap, a drag, a
// wait, a back key or a seed line is one command; a trip to the background
// (`background` to `foreground`) and a held finger (`press`, its moves and
// waits, `release`) are one event each, so that a reduction never leaves the
// app in the background or a finger down by itself. Screenshots
// and expectations change nothing in the game and are not events: the
// monkey checks what it checks itself.
//
// Numbers are written in their shortest form that reads back as the same
// value, so that a line read again plays exactly as it was played.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/headless/HeadlessScript.h"

namespace monkey {

using headless::ScriptCommand;
using Event = std::vector<ScriptCommand>;

class MonkeyScript {
public:
    // One command as its script line ("tap 512 384", "wait 0.25").
    static std::string line(const ScriptCommand& command);
    // The lines of an event, one a line.
    static std::string lines(const Event& event);
    // One parsed event from its script text; false with a message.
    static bool event(std::string_view text, Event& out, std::string& message);

    // The commands of a script grouped into events. The seed lines before the
    // first other command are the launch's seed (the last one counts), not events.
    static std::vector<Event> events(const std::vector<ScriptCommand>& commands,
                                     std::optional<uint32_t>* launchSeed = nullptr);
    static bool isEvent(const ScriptCommand& command);

    // A whole script: the comments (each becomes a "# " line), the launch's
    // seed line, then every event.
    static std::string text(const std::vector<std::string>& comments, uint32_t seed,
                            const std::vector<Event>& events);
};

} // namespace monkey
