#pragma once
// Scene transitions: a transition is a scene that holds the outgoing and the
// incoming scene for its duration and draws a mix of the two.
//
// The incoming scene enters when the transition starts; both scenes keep
// ticking; when the time is up the director finishes the change (the outgoing
// scene exits and is cleaned up, or pauses under a push).
#include "platform/core/Color.h"
#include "platform/core/Scene.h"

namespace platform {

class TransitionScene : public Scene {
public:
    bool initWithDuration(double seconds, Scene* in);
    ~TransitionScene() override;

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    // Set by the director when the transition starts.
    void setOutScene(Scene* out);
    double getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }
    // 0 at the start, 1 at the end.
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(double dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    // Draws the two scenes at this progress; the default draws the incoming
    // scene over the outgoing one.
    virtual void drawTransition(Renderer& renderer, const AffineTransform& t, uint32_t flags, float progress);

    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    double duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// Fades the outgoing scene into a colour (black by default) over the first
// half, then the colour into the incoming scene over the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(double seconds, Scene* in);
    static TransitionFade* create(double seconds, Scene* in, const Color3B& color);
    using Scene::init;
    bool init(double seconds, Scene* in, const Color3B& color);
    const Color3B& getColor() const { return color_; }
    // Opacity of the colour veil at the current progress (0 to 255).
    uint8_t veilOpacity() const;

protected:
    void drawTransition(Renderer& renderer, const AffineTransform& t, uint32_t flags, float progress) override;

private:
    Color3B color_ = Color3B::BLACK;
};

// The incoming scene fades in over the outgoing one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(double seconds, Scene* in);
    using Scene::init;
    bool init(double seconds, Scene* in) { return initWithDuration(seconds, in); }

protected:
    void drawTransition(Renderer& renderer, const AffineTransform& t, uint32_t flags, float progress) override;
};

// A page turns from the right edge over to the left (the outgoing scene is
// the page); backwards, the incoming scene is turned back in from the left.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(double seconds, Scene* in, bool backwards);
    using Scene::init;
    bool init(double seconds, Scene* in, bool backwards);
    bool isBackwards() const { return backwards_; }

protected:
    void drawTransition(Renderer& renderer, const AffineTransform& t, uint32_t flags, float progress) override;

private:
    bool backwards_ = false;
};

} // namespace platform
