#pragma once
// Where the level list and the celebration's replay lead: the games' scenes
// by their class names. A game that is not built yet has no entry; asking for
// it writes one log line and opens nothing.
#include <span>
#include <string>

namespace platform {
class Scene;
}

using SceneFactory = platform::Scene* (*)();

struct GameRoute {
    const char* name;      // the scene's class name
    SceneFactory create;   // nullptr while the game is not built
};

// Every scene the routes know, built or not, one row each. The level list,
// the celebration's replay and the egg hub's hand-over name only these.
std::span<const GameRoute> gameRoutes();

// The factory of the named scene, or nullptr (with a log line) when that
// game is not available yet.
SceneFactory gameScene(const std::string& name);
