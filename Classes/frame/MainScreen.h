#pragma once
// The title screen: a dinosaur landscape with the animated title dinosaur,
// Play, the sound and music switches and the cross-promotion icon. Play is
// the only road into the games.
#include "GameLayer.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class MainScreen : public GameLayer {
public:
    static platform::Scene* createScene();
    bool init() override;

    void goToMore();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;
    void onKeyReleased(platform::KeyCode key, platform::Event* event) override;

    platform::Sprite* playButton() const { return play_; }
    platform::Sprite* soundButton() const { return sound_; }
    platform::Sprite* musicButton() const { return music_; }
    platform::Sprite* inputLock() const { return lock_; }
    platform::Sprite* promoIcon() const { return promo_; }
    platform::skeleton::SkeletonAnimation* titleSkeleton() const { return title_; }

private:
    // Scale to 0.8 over 0.2 s, then to 1 over 0.2 s.
    static platform::Action* buttonPulse();

    platform::Sprite* sky_ = nullptr;
    platform::Sprite* volcano_ = nullptr;
    platform::Sprite* mountain_ = nullptr;
    platform::Sprite* grass_ = nullptr;
    platform::Sprite* stone_ = nullptr;
    platform::Sprite* lock_ = nullptr;
    platform::skeleton::SkeletonAnimation* title_ = nullptr;
    platform::Sprite* egg_ = nullptr;
    platform::Sprite* play_ = nullptr;
    platform::Sprite* sound_ = nullptr;
    platform::Sprite* music_ = nullptr;
    platform::Sprite* moreApps_ = nullptr;
    platform::Sprite* rightLeaf_ = nullptr;
    platform::Sprite* back_ = nullptr;
    platform::Sprite* front_ = nullptr;
    platform::Sprite* purpleDino_ = nullptr;
    platform::Sprite* blueDino_ = nullptr;
    platform::skeleton::SkeletonAnimation* dinos_[5] = {};
    platform::Sprite* frontLeaf_ = nullptr;
    platform::Sprite* promo_ = nullptr;
    platform::Vec2 touchPoint_;
};
