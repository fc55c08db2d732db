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

    void goToMore();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    platform::Sprite* playButton() const { return play_; }
    platform::Sprite* soundButton() const { return sound_; }
    platform::Sprite* musicButton() const { return music_; }
    platform::Sprite* inputLock() const { return lock_; }
    platform::Sprite* promoIcon() const { return promo_; }
    platform::skeleton::SkeletonAnimation* titleSkeleton() const { return title_; }

protected:
    bool setUpScene() override;
    // The back key asks the host for its exit dialog.
    void onBack() override;

private:
    // Scale to 0.8 over 0.2 s, then to 1 over 0.2 s.
    static platform::Action* buttonPulse();

    platform::Sprite* lock_ = nullptr;
    platform::skeleton::SkeletonAnimation* title_ = nullptr;
    platform::Sprite* play_ = nullptr;
    platform::Sprite* sound_ = nullptr;
    platform::Sprite* music_ = nullptr;
    platform::Sprite* blueDino_ = nullptr;
    platform::skeleton::SkeletonAnimation* dinos_[5] = {};
    platform::Sprite* promo_ = nullptr;
    platform::Vec2 touchPoint_;
};
