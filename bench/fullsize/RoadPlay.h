#pragma once
// One road of roads/ played on the game as the headless runner plays it (the
// harness, the road's launch seed, the game's application), on a chosen
// resource folder, without screenshots: for the full-size package's writer,
// which plays the roads to learn the names of their pictures, and for the
// frame benchmark, which times their frames.
//
//     RoadPlay road("typical", dir, /*draw=*/true);
//     if (!road.launch(failure)) ...
//     road.harness().getScheduler()...;   // listeners, probes
//     if (!road.playToEnd(failure)) ...   // "roads/typical.road:74: expected ..."
#include <memory>
#include <string>
#include <vector>

#include "apps/headless/HeadlessScript.h"

namespace platform {
class Application;
class Harness;
}  // namespace platform

namespace fullsize {

class RoadPlay {
public:
    // `draw`: frames are drawn by the software renderer (else not drawn).
    RoadPlay(std::string road, std::string resources, bool draw);
    ~RoadPlay();
    RoadPlay(const RoadPlay&) = delete;
    RoadPlay& operator=(const RoadPlay&) = delete;

    // Reads the road and launches the game; false with a message.
    bool launch(std::string& failure);
    // Plays the rest of the road; false with the line where it stalled.
    bool playToEnd(std::string& failure);
    platform::Harness& harness() { return *harness_; }

    // The roads of roads/, typical first, then the others by name.
    static std::vector<std::string> roads();

private:
    std::string road_, resources_, source_;
    bool draw_;
    std::unique_ptr<platform::Harness> harness_;
    std::vector<headless::ScriptCommand> commands_;
    size_t next_ = 0;
};

}  // namespace fullsize
