#pragma once
// A particle emitter driven by the standard particle-definition .plist.
//
// Two emitter modes: gravity (particles leave at an angle and speed and feel
// gravity, radial and tangential acceleration) and radius (particles circle
// the emitter while their radius runs from the start to the end radius).
// The emission rate is maxParticles / particleLifespan; a duration of -1
// emits for ever.
//
// Where particles live when the emitter moves:
//   FREE      they stay where they were born in the world;
//   RELATIVE  they stay where they were born in the emitter's parent;
//   GROUPED   they move with the emitter.
//
// A finite system that has stopped emitting and whose last particle has died
// stays where it is, empty, until its parent removes it (resetSystem starts it
// again), so a scene may keep a pointer to a system it shows and hides. A
// burst that nothing keeps asks for setAutoRemoveOnFinish(true): it then
// removes itself from its parent once it has finished.
//
// A missing or malformed definition, or a texture that cannot be had, is
// logged once per file and gives an empty emitter: it emits nothing, draws
// nothing and never removes itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/gfx/BlendFunc.h"

namespace platform {

class PlistValue;
class Texture2D;

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;
    // More particles than this are not kept, whatever a file asks for.
    static constexpr int kMaxParticles = 20000;

    // Every value of a definition file; angles in degrees, times in seconds.
    struct Definition {
        int maxParticles = 0;
        float duration = DURATION_INFINITY;
        float angle = 0, angleVariance = 0;
        BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        Color4F startColor, startColorVariance;
        Color4F finishColor, finishColorVariance;
        float startSize = 0, startSizeVariance = 0;
        float finishSize = START_SIZE_EQUAL_TO_END_SIZE, finishSizeVariance = 0;
        Vec2 sourcePositionVariance;
        float rotationStart = 0, rotationStartVariance = 0;
        float rotationEnd = 0, rotationEndVariance = 0;
        float lifespan = 0, lifespanVariance = 0;
        Mode mode = Mode::GRAVITY;
        // Gravity mode.
        Vec2 gravity;
        float speed = 0, speedVariance = 0;
        float radialAcceleration = 0, radialAccelerationVariance = 0;
        float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
        bool rotationIsDir = false;
        // Radius mode.
        float maxRadius = 0, maxRadiusVariance = 0;
        float minRadius = 0, minRadiusVariance = 0;
        float rotatePerSecond = 0, rotatePerSecondVariance = 0;
        // -1 when the file flips the y axis of the particles' motion.
        float yCoordFlipped = 1;
        std::string textureFileName;
    };

    // The system of the definition file; a stand-in on failure (see above).
    static ParticleSystem* create(const std::string& plistFile);
    // A system of `maxParticles` with an all-zero definition and no texture,
    // for code that sets its values itself.
    static ParticleSystem* createWithTotalParticles(int maxParticles);

    ParticleSystem();
    ~ParticleSystem() override;
    bool init() override;
    bool initWithFile(const std::string& plistFile);
    // `directory` is where the texture file is looked for first ("" or ending in '/').
    bool initWithDictionary(const PlistValue& dict, const std::string& directory);
    bool initWithTotalParticles(int maxParticles);

    // --- running ------------------------------------------------------------
    void update(double dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    void onEnter() override;

    // Starts over: no particles, emitting again from elapsed time 0.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return static_cast<int>(particles_.size()) >= totalParticles_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    double getElapsed() const { return elapsed_; }
    // True for the empty emitter that stands in for a definition that failed.
    bool isStandIn() const { return standIn_; }

    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // --- settings -----------------------------------------------------------
    const Definition& getDefinition() const { return def_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int n);
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond);
    float getDuration() const { return def_.duration; }
    void setDuration(float seconds) { def_.duration = seconds; }
    // The colours of newborn particles; the alpha is the particle's opacity.
    void setStartColor(const Color4F& c) { def_.startColor = c; }
    void setEndColor(const Color4F& c) { def_.finishColor = c; }
    void setStartColorVar(const Color4F& c) { def_.startColorVariance = c; }
    void setEndColorVar(const Color4F& c) { def_.finishColorVariance = c; }
    const Color4F& getStartColor() const { return def_.startColor; }
    const Color4F& getEndColor() const { return def_.finishColor; }
    void setLife(float seconds) { def_.lifespan = seconds; }
    void setLifeVar(float seconds) { def_.lifespanVariance = seconds; }
    void setGravity(const Vec2& g) { def_.gravity = g; }
    void setSpeed(float s) { def_.speed = s; }
    void setSpeedVar(float s) { def_.speedVariance = s; }
    void setAngle(float deg) { def_.angle = deg; }
    void setAngleVar(float deg) { def_.angleVariance = deg; }
    void setStartSize(float s) { def_.startSize = s; }
    void setStartSizeVar(float s) { def_.startSizeVariance = s; }
    void setEndSize(float s) { def_.finishSize = s; }
    void setEndSizeVar(float s) { def_.finishSizeVariance = s; }
    void setPosVar(const Vec2& v) { def_.sourcePositionVariance = v; }
    void setEmitterMode(Mode m) { def_.mode = m; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& f) { def_.blendFunc = f; }
    const BlendFunc& getBlendFunc() const { return def_.blendFunc; }

    // Where each live particle is drawn, in this node's content space (for
    // FREE particles as seen from the node's present place in the world).
    std::vector<Vec2> getParticlePositions() const;

    struct Spark;  // a particle as the drawing pass sees it

private:
    struct Particle {
        Vec2 pos;       // relative to the emitter's origin
        Vec2 startPos;  // FREE: emitter origin in the world; RELATIVE: emitter position in its parent
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // Gravity mode.
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // Radius mode.
        float angle, degreesPerSecond, radius, deltaRadius;
    };

    void readDefinition(const PlistValue& dict);
    bool loadTexture(const PlistValue& dict, const std::string& directory);
    void makeStandIn(const std::string& why);
    void addParticle(const Vec2& worldOrigin);
    void updateEmissionRate();
    Vec2 drawPosition(const Particle& p, const AffineTransform& worldToNode) const;

    Definition def_;
    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    float emissionRate_ = 0;
    double emitCounter_ = 0;
    double elapsed_ = 0;
    bool active_ = true;
    bool standIn_ = false;
    bool autoRemoveOnFinish_ = false;
    PositionType positionType_ = PositionType::FREE;
    Texture2D* texture_ = nullptr;
    std::string file_;
    // Where draw gathers the sparks before they meet the target.
    RefPtr<Texture2D> canvas_;
};

} // namespace platform
