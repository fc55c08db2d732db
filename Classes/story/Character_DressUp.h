#pragma once
// The care scene of egg 3: the hatchling stands on a meadow under drifting
// clouds and the child dresses it. Four buttons on the left choose a category
// (cap, outfit, goggles, shoes); the column on the right offers a none
// thumbnail and five items of that category. A tapped thumbnail sends a
// sparkle to the body and, once its press is over (0.4 s), dresses the item
// of the category that was shown when it was tapped. With a real item worn
// once in each of the four categories the overlay's level-done button lights
// up, once.
#include <cstdint>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/StepFlags.h"
#include "story/DressUpTables.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class Character_DressUp : public GameLayer {
public:
    // The back key leaves through the loading screen.
    Character_DressUp() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Queues 300 idles behind what plays, one in three "Idle_EB".
    void Idel();
    // Puts item 0 (none) to 5 of `category` on the dinosaur. A thumbnail's
    // tap calls it 0.4 s later with the category shown at the tap, so a
    // category changed in between cannot take the item.
    void SetItem(int category, int item);
    // The completion check alone: the overlay opens once all four categories
    // have been dressed (SetItem makes the same check).
    void Complete_Set();

    // --- what the scene shows (tests) ---------------------------------------
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* sky() const { return sky_; }
    platform::Sprite* hand() const { return hand_; }
    // Category 1 to 4, item 0 to 5.
    platform::Sprite* thumbnail(int category, int item) const;
    // k = 1 to 4.
    platform::Sprite* button(int k) const { return valid(k) ? buttons_[k - 1] : nullptr; }
    platform::Sprite* icon(int k) const { return valid(k) ? icons_[k - 1] : nullptr; }
    int category() const { return category_; }
    int worn(int category) const { return valid(category) ? worn_[category - 1] : 0; }
    bool stepDone(int category) const { return steps_.isDone(category); }
    bool isOpened() const { return steps_.isOpened(); }

protected:
    bool setUpScene() override;

private:
    static bool valid(int category) { return category >= 1 && category <= dressup::kCategories; }
    void chooseCategory(int k);
    void tapThumbnail(int item);
    // The category's slots of item n (1 to 5) shown or hidden, the blazer with outfit 5.
    void switchItem(int category, int item, bool show);
    void dress(int category);
    void sparkleOnBody(int category);

    platform::Sprite* sky_ = nullptr;
    BusyLock categoryLock_;  // on the sky
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    BusyLock dressingLock_;  // on the dinosaur
    platform::Sprite* hand_ = nullptr;
    platform::Sprite* buttons_[dressup::kCategories] = {};
    platform::Sprite* icons_[dressup::kCategories] = {};
    platform::Sprite* thumbs_[dressup::kCategories][dressup::kThumbnails] = {};

    int category_ = dressup::kCap;
    int worn_[dressup::kCategories] = {};
    StepFlags steps_{dressup::kCategories};
    platform::Vec2 touchPoint_;
};
