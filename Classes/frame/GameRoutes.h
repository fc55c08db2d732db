#pragma once
// Where the level list and the celebration's replay lead: the games' scenes
// by their class names. A game that is not built yet has no entry; asking for
// it writes one log line and opens nothing.
#include <string>

namespace platform {
class Scene;
}

using SceneFactory = platform::Scene* (*)();

// The factory of the named scene, or nullptr (with a log line) when that
// game is not available yet.
SceneFactory gameScene(const std::string& name);
