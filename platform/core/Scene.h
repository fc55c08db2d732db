#pragma once
// Scene: the root of what the director runs. Layer: a full-window node that
// scenes hold their game in. Both have the window's size and are placed by
// their bottom-left corner, scaled and rotated about their centre.
#include "platform/core/Node.h"

namespace platform {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // A name for logs and tests: the game's scene classes set it to their class name.
    void setSceneName(const std::string& n) { sceneName_ = n; }
    const std::string& getSceneName() const { return sceneName_; }

private:
    std::string sceneName_;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace platform
