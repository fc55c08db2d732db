/*
 * Watches a running game from outside and reports the first broken rule it finds. Listeners on the
 * recorders and the director feed it: heard() notes tracks and looping effects with the scenes
 * that may own them, everyFrame() drops owners that have left, and check() compares the notes with
 * the game's present state and then looks at the store. The caller must pass each command to
 * played() once it has run, or the frame totals drift apart.
 */
#include "apps/monkey/MonkeyWatch.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "apps/headless/HeadlessScript.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"
#include "platform/store/KeyValueStore.h"
#include "platform/transitions/TransitionScene.h"

namespace monkey {

using platform::Director;
using platform::Scene;

namespace {

// The class of a node with its namespaces ("platform::Sprite", "Care_View").
std::string qualifiedClass(const platform::Node* node) {
    // The node must not be null, since typeid looks up its dynamic type. The demangled name is
    // allocated with malloc, so it is copied into the string before it is freed.
    const char* raw = typeid(*node).name();
    int status = 0;
    char* dem = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = (status == 0 && dem) ? dem : raw;
    std::free(dem);
    return name;
}

// Every scene the director holds: the stack, and both scenes of a transition.
std::vector<const Scene*> liveScenes() {
    // A scene can be listed twice, as the running one may be on the stack too, and an entry can be
    // null when nothing runs. Callers search by address or skip null.
    std::vector<const Scene*> out;
    Director* d = Director::peekInstance();
    if (!d) return out;
    for (Scene* s : d->getSceneStack()) out.push_back(s);
    Scene* running = d->getRunningScene();
    out.push_back(running);
    if (auto* t = dynamic_cast<platform::TransitionScene*>(running)) {
        out.push_back(t->getInScene());
        out.push_back(t->getOutScene());
    }
    return out;
}

std::string describe(const platform::KeyValueStore::Value* v) {
    if (!v) return "nothing";
    if (v->isBool) return v->value ? "bool true" : "bool false";
    return "int " + std::to_string(v->value);
}

} // namespace

bool MonkeyWatch::defaultGameScene(Scene* scene) {
    if (!scene) return false;
    // Only direct children are looked at, and one class from outside the platform namespace is
    // enough: a Care_View child passes, a lone platform::Sprite does not.
    for (platform::Node* child : scene->getChildren())
        if (qualifiedClass(child).rfind("platform::", 0) != 0) return true;
    return false;
}

MonkeyWatch::MonkeyWatch(platform::Harness& harness, const Limits& limits) : harness_(harness), limits_(limits) {
    if (!limits_.isGameScene) limits_.isGameScene = &MonkeyWatch::defaultGameScene;
    using platform::AudioEvent;
    if (auto* a = platform::RecordingAudio::current())
        effectListener_ = a->addListener([this](const AudioEvent& e) {
            if (e.kind == AudioEvent::Kind::Effect) heard(false, e.file, e.id, e.loop);
        });
    if (auto* t = platform::RecordingAudioEngine::current())
        trackListener_ = t->addListener([this](const AudioEvent& e) {
            if (e.kind == AudioEvent::Kind::Track) heard(true, e.file, e.id, e.loop);
        });
    Director* d = Director::getInstance();
    // Frames run before the watch existed are left out, since played() counts only from here on.
    directorStart_ = d->getTotalFrames();
    frameListener_ = d->addFrameListener([this](double) { everyFrame(); });
}

// The listeners capture this, so they must be removed before the object goes. The recorders and
// the director are looked up again and tested, as they may already be gone.
MonkeyWatch::~MonkeyWatch() {
    if (auto* a = platform::RecordingAudio::current()) a->removeListener(effectListener_);
    if (auto* t = platform::RecordingAudioEngine::current()) t->removeListener(trackListener_);
    if (Director* d = Director::peekInstance()) d->removeFrameListener(frameListener_);
}

void MonkeyWatch::heard(bool track, const std::string& file, int64_t id, bool loop) {
    // Every track counts; of the effects only the looping ones (a short
    // effect ends by itself).
    if (!track && !loop) return;
    const platform::Node* caller = Director::currentCaller();
    const Scene* owner = caller ? caller->getScene() : nullptr;
    if (!owner) owner = harness_.scene();
    if (!owner) return;  // the application's own, before any scene
    Sound s;
    s.file = file;
    s.track = track;
    s.owners = {owner};
    // Kept as text because the scene may be deleted before a failure is reported; from then on the
    // stored pointers are only compared.
    s.ownerNames = platform::Harness::sceneName(owner);
    s.liveAtStart = liveScenes();
    (track ? tracks_ : effects_)[id] = s;
}

void MonkeyWatch::everyFrame() {
    // At the start of each frame, and at each check: the scenes that came on
    // with a sound, and those that have left.
    std::vector<const Scene*> live = liveScenes();
    auto isLive = [&](const Scene* s) { return std::find(live.begin(), live.end(), s) != live.end(); };
    uint64_t frame = Director::getInstance()->getTotalFrames();
    for (auto* sounds : {&effects_, &tracks_})
        for (auto& [id, s] : *sounds) {
            (void)id;
            // A sound started during a scene change may belong to the scene coming in. With A live
            // at the start and B new now, the owners become A and B, so the sound may play on
            // after A leaves. This is done once for each sound.
            if (s.open) {
                for (const Scene* scene : live) {
                    if (!scene || std::find(s.liveAtStart.begin(), s.liveAtStart.end(), scene) != s.liveAtStart.end())
                        continue;
                    if (std::find(s.owners.begin(), s.owners.end(), scene) != s.owners.end()) continue;
                    s.owners.push_back(scene);
                    s.ownerNames += " or " + platform::Harness::sceneName(scene);
                }
                s.open = false;
                s.liveAtStart.clear();
            }
            // A scene that has left is no owner any more (its address may
            // be a new scene's soon).
            std::erase_if(s.owners, [&](const Scene* o) { return !isLive(o); });
            // ownerGone is never cleared, so goneAtFrame keeps the first frame at which no owner
            // was left.
            if (s.ownerGone || !s.owners.empty()) continue;
            s.ownerGone = true;
            s.goneAtFrame = frame;
        }
}

bool MonkeyWatch::stillPlaying(int64_t id, const Sound& s) const {
    if (s.track) {
        auto* t = platform::RecordingAudioEngine::current();
        return t && t->trackFile(static_cast<int>(id)) == s.file;
    }
    auto* a = platform::RecordingAudio::current();
    return a && a->isEffectLive(static_cast<unsigned>(id));
}

void MonkeyWatch::played(const headless::ScriptCommand& c, uint64_t framesBefore) {
    using K = headless::ScriptCommand::Kind;
    // Counted with the state from before this command, so frames stepped by the background command
    // itself still count as in front, and those of the foreground command do not.
    if (inFront_) frontFrames_ += harness_.frames() - framesBefore;
    if (c.kind == K::Background) inFront_ = false;
    if (c.kind == K::Foreground) inFront_ = true;
}

std::optional<Failure> MonkeyWatch::check() {
    everyFrame();
    Director* d = Director::getInstance();
    uint64_t ran = d->getTotalFrames() - directorStart_;
    // After 60 frames in front and 30 in the background both sides must be 60: the director runs
    // once for each step in front and stands still while away.
    if (ran != frontFrames_)
        return Failure{kind::kFrames, "",
                       "the harness stepped " + std::to_string(frontFrames_) +
                           " frames with the app in front, the director ran " + std::to_string(ran)};

    Scene* scene = harness_.scene();
    std::string name = platform::Harness::sceneName(scene);
    // The predicate is called with null when no scene is on screen, so one supplied through the
    // limits must accept it.
    if (!limits_.isGameScene(scene))
        return Failure{kind::kScene, name,
                       scene ? "the scene on screen, " + name + ", is not a game scene" : "no scene is on screen"};

    if (d->getSceneStackSize() > limits_.maxStack)
        return Failure{kind::kStack, name,
                       "the scene stack holds " + std::to_string(d->getSceneStackSize()) + " scenes (at most " +
                           std::to_string(limits_.maxStack) + "), " + name + " on top"};

    size_t nodes = platform::Node::liveCount();
    if (nodes > limits_.maxNodes)
        return Failure{kind::kNodes, name,
                       std::to_string(nodes) + " nodes are alive (at most " + std::to_string(limits_.maxNodes) +
                           ") in " + name};

    for (auto* sounds : {&effects_, &tracks_})
        for (auto it = sounds->begin(); it != sounds->end();) {
            const Sound& s = it->second;
            // Sounds that have ended are removed before the owner is judged, so only one still
            // playing can fail. erase returns the next element, so that path skips the ++it.
            if (!stillPlaying(it->first, s)) {
                it = sounds->erase(it);
                continue;
            }
            if (s.ownerGone)
                return Failure{kind::kLoop, s.file,
                               std::string(s.track ? "the track " : "the looping effect ") + s.file + " (id " +
                                   std::to_string(it->first) + ") started by " + s.ownerNames +
                                   " plays on after that scene left (frame " + std::to_string(s.goneAtFrame) +
                                   "), in " + name};
            ++it;
        }
    return checkStore();
}

std::optional<Failure> MonkeyWatch::checkStore() const {
    platform::KeyValueStore& store = platform::KeyValueStore::instance();
    // A second store set to the same file gives the values on disk to compare with those in
    // memory.
    platform::KeyValueStore again;
    again.setFilePath(store.getFilePath());
    const auto& inMemory = store.values();
    const auto& inFile = again.values();
    if (inMemory == inFile) return std::nullopt;
    // Both sides are walked because a key can be missing from either; one that is only in the file
    // turns up in the second pass. The missing side is then described as "nothing".
    for (const auto* side : {&inMemory, &inFile})
        for (const auto& [key, value] : *side) {
            (void)value;
            auto m = inMemory.find(key);
            auto f = inFile.find(key);
            const platform::KeyValueStore::Value* mv = m == inMemory.end() ? nullptr : &m->second;
            const platform::KeyValueStore::Value* fv = f == inFile.end() ? nullptr : &f->second;
            if (mv && fv && *mv == *fv) continue;
            return Failure{kind::kStore, key,
                           "the stored key '" + key + "' holds " + describe(mv) + " in memory and " + describe(fv) +
                               " in " + store.getFilePath()};
        }
    return std::nullopt;
}

} // namespace monkey
