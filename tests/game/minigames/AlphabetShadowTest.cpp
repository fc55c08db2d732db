// The alphabet game through the harness on the fixed clock: the tray of
// three slots, every letter's tile onto its place on the silhouette, the
// snap and return rules, a tile picked mid-slide going home to its slot, a
// cancelled drag ending as a release, the song in its parts with the
// letters' waves, the level-done button once at its end, the how-to card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/ABCD_Shadow.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

struct Letter {
    int n;
    char name;
    float x, y;
};

// The letters' places on the silhouette.
const Letter kLetters[] = {
    {1, 'A', 215.5f, 509.5f}, {2, 'B', 218.5f, 420.5f}, {3, 'C', 209.5f, 339},    {4, 'D', 260.5f, 314.5f},
    {5, 'E', 213, 254},       {6, 'F', 317, 313.5f},    {7, 'G', 301.5f, 251},    {8, 'H', 270, 177.5f},
    {9, 'I', 290.5f, 117},    {10, 'J', 384.5f, 345.5f}, {11, 'K', 388.5f, 284.5f}, {12, 'L', 384, 195},
    {13, 'M', 394.5f, 106},   {14, 'N', 458, 363.5f},   {15, 'O', 463.5f, 287.5f}, {16, 'P', 471.5f, 199},
    {17, 'Q', 490.5f, 110},   {18, 'R', 543.5f, 339},   {19, 'S', 545, 280.5f},    {20, 'T', 563.5f, 199.5f},
    {21, 'U', 566, 141.5f},   {22, 'V', 575.5f, 93},    {23, 'W', 616.5f, 302.5f}, {24, 'X', 616, 227.5f},
    {25, 'Y', 692, 291.5f},   {26, 'Z', 763, 358.5f},
};
const Vec2 kSlots[] = {{955, 580}, {955, 400}, {955, 220}};

std::string textureName(const Sprite* s) { return TextureCache::instance().keyOf(s->getTexture()); }
std::string format(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

class AlphabetGame : public ::testing::Test {
protected:
    void start(uint8_t hint = 0) {
        HintSet = hint;
        game.runScene(ABCD_Shadow::createScene());
        game.step();
        view = game.find<ABCD_Shadow>();
        ASSERT_NE(view, nullptr);
        game.advance(0.2);
    }
    // The how-to card tapped away and gone.
    void dismissHint() {
        game.tap(512, 384);
        game.advance(0.4);
    }
    int positionOf(int letter) const {
        for (int t = 1; t <= 26; ++t)
            if (view->tileLetter(t) == letter) return t;
        return 0;
    }
    Vec2 slotOf(int t) const { return view->tray().slot(view->tray().slotOf(t)); }
    // Tray position t picked at its slot, carried to `to` and let go.
    void drop(int t, const Vec2& to) {
        game.touchDown(slotOf(t));
        game.touchMove(to);
        game.touchUp(to);
    }
    // Places the tiles in the tray, top slot first, until `letter` is in the
    // tray; its tray position.
    int bring(int letter) {
        for (int placed = 0; placed <= 26; ++placed) {
            const int t = positionOf(letter);
            if (view->tray().slotOf(t)) {
                game.advance(0.3);
                return t;
            }
            for (int s = 1; s <= 3; ++s) {
                if (int u = view->tray().inSlot(s)) {
                    drop(u, ABCD_Shadow::placeOf(view->tileLetter(u)));
                    break;
                }
            }
            game.advance(0.3);
        }
        return 0;
    }
    // Every tile, in tray order, onto its place.
    void placeAll() {
        for (int t = 1; t <= 26; ++t) {
            drop(t, ABCD_Shadow::placeOf(view->tileLetter(t)));
            game.advance(0.3);
        }
    }
    // The particle systems on the game's layer at z (a letter's sparkle 20,
    // the centre burst 10).
    std::vector<ParticleSystem*> bursts(int z) const {
        std::vector<ParticleSystem*> out;
        for (ParticleSystem* p : game.findAll<ParticleSystem>())
            if (p->getParent() == view && p->getLocalZOrder() == z) out.push_back(p);
        return out;
    }
    int played(const std::string& file) const { return game.audio().effectsPlayed(file); }

    Harness game;
    ABCD_Shadow* view = nullptr;
};

TEST_F(AlphabetGame, ThreeTilesSlideIntoTheTrayAndZComesLast) {
    HintSet = 0;
    game.runScene(ABCD_Shadow::createScene());
    view = game.find<ABCD_Shadow>();
    ASSERT_NE(view, nullptr);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(view->trayTile(s)->getPosition(), kSlots[s - 1] + Vec2(250, 0));
        EXPECT_EQ(view->trayTile(s)->getScaleX(), 0.0f);
    }
    game.step(1 + 12);  // 0.2 s from the first frame
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(view->tray().inSlot(s), s);
        EXPECT_EQ(view->trayTile(s)->getPosition(), kSlots[s - 1]);
        EXPECT_EQ(view->trayTile(s)->getScaleX(), 1.0f);
    }
    std::vector<int> letters;
    for (int t = 1; t <= 26; ++t) {
        SCOPED_TRACE(t);
        const int m = view->tileLetter(t);
        letters.push_back(m);
        EXPECT_EQ(textureName(view->trayTile(t)), format("ABCD_Thumb_%d.png", m));
        EXPECT_EQ(textureName(view->dragTile(t)), format("ABCD_Part_%d.png", m));
        EXPECT_EQ(view->dragTile(t)->getTag(), 200 + m);
        EXPECT_EQ(view->dragTile(t)->getLocalZOrder(), 5);
        EXPECT_EQ(view->dragTile(t)->getPosition(), Vec2(-500, -500));
        if (t > 3) {
            EXPECT_EQ(view->trayTile(t)->getPosition(), Vec2(1300, 1300));
            EXPECT_EQ(view->trayTile(t)->getScaleX(), 0.0f);
        }
        EXPECT_EQ(view->outline(t)->getTag(), 100 + t);
        EXPECT_FALSE(view->outline(t)->isVisible());
        EXPECT_FALSE(view->placedLetter(t)->isVisible());
    }
    EXPECT_EQ(letters.back(), 26);
    std::sort(letters.begin(), letters.end());
    for (int n = 1; n <= 26; ++n) EXPECT_EQ(letters[n - 1], n);
}

// The how-to card shows on every visit, whatever HintSet holds.
TEST_F(AlphabetGame, TheHowToCardAlwaysShows) {
    for (uint8_t hint : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(hint));
        game.audio().clear();
        start(hint);
        const HintCard& card = view->hintCard();
        EXPECT_TRUE(card.isShown());
        EXPECT_EQ(card.sprite()->getPosition(), Vec2(512, 384));
        EXPECT_EQ(card.sprite()->getLocalZOrder(), 10);
        EXPECT_EQ(textureName(card.picture()), "Min_Hint_Pop_5.png");
        game.tap(512, 384);
        EXPECT_EQ(played("Enter_Alphabet.mp3"), 1);
        EXPECT_EQ(played("Tap.mp3"), 1);
        game.tap(kSlots[0]);  // refused while the card flies off
        EXPECT_EQ(view->pickedTile(), 0);
        EXPECT_EQ(played("Tap.mp3"), 1);
        game.advance(0.32);
        EXPECT_EQ(card.sprite()->getPosition(), Vec2(512, -1300));
    }
}

class EveryLetter : public AlphabetGame, public ::testing::WithParamInterface<Letter> {};

// Each tile as the child places it: its outline hints while it is in the
// hand, a drop near it shows the letter there and speaks it, and the freed
// slot takes the next tile.
TEST_P(EveryLetter, GoesOntoItsPlaceAndIsSpoken) {
    const Letter& l = GetParam();
    start();
    dismissHint();
    const int t = bring(l.n);
    ASSERT_NE(t, 0);
    const int slot = view->tray().slotOf(t);
    const int placedBefore = view->placedCount();
    const int entering = view->tray().waiting();

    game.touchDown(kSlots[slot - 1]);
    EXPECT_EQ(view->pickedTile(), t);
    EXPECT_TRUE(view->outline(l.n)->isVisible());
    EXPECT_EQ(view->outline(l.n)->getPosition(), Vec2(l.x, l.y));
    EXPECT_FALSE(view->trayTile(t)->isVisible());
    EXPECT_EQ(view->dragTile(t)->getPosition(), kSlots[slot - 1]);
    const Vec2 near(l.x + 3, l.y - 4);
    game.touchMove(near);
    EXPECT_EQ(view->dragTile(t)->getPosition(), near);
    game.touchUp(near);

    Sprite* shown = view->placedLetter(l.n);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getPosition(), Vec2(l.x, l.y));
    EXPECT_EQ(textureName(shown), format("ABCD_Part_%d.png", l.n));
    EXPECT_FLOAT_EQ(shown->getScaleX(), 0.9f);
    EXPECT_EQ(played(format("alphabet_%d.mp3", l.n)), 1);
    auto spark = bursts(20);
    ASSERT_FALSE(spark.empty());
    EXPECT_EQ(spark.back()->getPosition(), Vec2(l.x, l.y));
    EXPECT_FALSE(view->outline(l.n)->isVisible());
    EXPECT_EQ(view->dragTile(t)->getPosition(), Vec2(-500, -500));
    EXPECT_EQ(view->trayTile(t)->getScaleX(), 0.0f);
    EXPECT_EQ(view->placedCount(), placedBefore + 1);
    EXPECT_EQ(view->pickedTile(), 0);
    EXPECT_EQ(view->tray().inSlot(slot), entering);
    if (entering) {
        EXPECT_EQ(view->trayTile(entering)->getPosition(), kSlots[slot - 1] + Vec2(250, 0));
    }
    game.step(12);
    EXPECT_FLOAT_EQ(shown->getScaleX(), 1.0f);
    EXPECT_EQ(shown->getPosition(), Vec2(l.x, l.y));  // the jump lands where it began
    if (entering) {
        EXPECT_EQ(view->trayTile(entering)->getPosition(), kSlots[slot - 1]);
        EXPECT_EQ(view->trayTile(entering)->getScaleX(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, EveryLetter, ::testing::ValuesIn(kLetters),
                         [](const auto& info) { return std::string(1, info.param.name); });

// Where a drop lands decides: within 25 points of its own outline it is
// right (even when another is as near), within 25 of another letter's or
// more than 150 from its slot it is wrong, else it goes back silently.
TEST_F(AlphabetGame, TheDropRules) {
    enum Outcome { Right, Wrong, Silent };
    struct Case {
        const char* what;
        int letter;  // 0: the tile in the top slot
        Vec2 at;
        Outcome outcome;
    } cases[] = {
        {"exactly 25 from its own", 1, {230.5f, 529.5f}, Right},
        {"just over 25 from its own", 1, {230.5f, 529.52f}, Wrong},
        {"within 25 of its own and of V", 21, {570.75f, 117.25f}, Right},
        {"on V's outline", 21, {575.5f, 93}, Wrong},
        {"exactly 150 from its slot", 0, {865, 460}, Silent},
        {"just over 150 from its slot", 0, {864.9f, 460}, Wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.audio().clear();
        start();
        dismissHint();
        const int t = c.letter ? bring(c.letter) : view->tray().inSlot(1);
        ASSERT_NE(t, 0);
        const int placed = view->placedCount();
        const int letter = view->tileLetter(t);
        game.touchDown(slotOf(t));
        game.touchMove(c.at);
        game.touchUp(c.at);
        EXPECT_FALSE(view->outline(letter)->isVisible());
        EXPECT_EQ(view->pickedTile(), 0);
        EXPECT_EQ(view->placedCount(), placed + (c.outcome == Right ? 1 : 0));
        EXPECT_EQ(played("Diamond_Wrong.mp3"), c.outcome == Wrong ? 1 : 0);
        if (c.outcome == Right) continue;
        // The tray tile shows again after 0.6 s (wrong) or 0.2 s (silent).
        const int frames = c.outcome == Wrong ? 36 : 12;
        game.step(frames - 1);
        EXPECT_FALSE(view->trayTile(t)->isVisible());
        game.step();
        EXPECT_TRUE(view->trayTile(t)->isVisible());
        EXPECT_EQ(view->dragTile(t)->getPosition(), Vec2(-500, -500));
        EXPECT_EQ(view->trayTile(t)->getPosition(), slotOf(t));
    }
}

// A tile picked while it still slides into its slot goes home to the slot,
// not to the spot where it was, and the tile after it enters that slot too.
TEST_F(AlphabetGame, ATilePickedMidSlideGoesHomeToItsSlot) {
    start();
    dismissHint();
    drop(1, ABCD_Shadow::placeOf(view->tileLetter(1)));
    ASSERT_EQ(view->tray().inSlot(1), 4);
    game.step(8);  // it is let go two frames before its slide ends
    Sprite* sliding = view->trayTile(4);
    const Vec2 midway = sliding->getPosition() - Vec2(15, 0);  // its left part, on screen
    ASSERT_GT(midway.x, 955);
    ASSERT_LT(midway.x, 1024);
    game.touchDown(midway);
    ASSERT_EQ(view->pickedTile(), 4);
    game.touchMove({600, 700});
    game.touchUp({600, 700});  // far from everything: wrong
    // Its way back ends with a straight slide home: the last two frames
    // before it is parked point at where that slide ends.
    Vec2 last = view->dragTile(4)->getPosition(), before = last;
    for (int i = 0; i < 60 && view->dragTile(4)->getPosition() != Vec2(-500, -500); ++i) {
        before = last;
        last = view->dragTile(4)->getPosition();
        game.step();
    }
    const Vec2 end = last + (last - before);
    EXPECT_NEAR(end.x, kSlots[0].x, 0.01);
    EXPECT_NEAR(end.y, kSlots[0].y, 0.01);
    game.advance(0.6);
    EXPECT_EQ(sliding->getPosition(), kSlots[0]);

    // Picked mid-slide again and placed: the next tile ends on the slot.
    drop(2, ABCD_Shadow::placeOf(view->tileLetter(2)));
    ASSERT_EQ(view->tray().inSlot(2), 5);
    game.step(8);
    game.touchDown(view->trayTile(5)->getPosition() - Vec2(15, 0));
    ASSERT_EQ(view->pickedTile(), 5);
    const Vec2 place = ABCD_Shadow::placeOf(view->tileLetter(5));
    game.touchMove(place);
    game.touchUp(place);
    ASSERT_EQ(view->tray().inSlot(2), 6);
    game.step(12);
    EXPECT_EQ(view->trayTile(6)->getPosition(), kSlots[1]);
}

// The platform cancels a touch (the app sent away): a tile in the hand is
// dropped where the finger last was, on its place or back to its slot.
TEST_F(AlphabetGame, ACancelledDragEndsAsARelease) {
    struct Case {
        bool onItsPlace;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onItsPlace);
        game.audio().clear();
        start();
        dismissHint();
        const int letter = view->tileLetter(1);
        game.touchDown(kSlots[0]);
        game.touchMove(c.onItsPlace ? ABCD_Shadow::placeOf(letter) : Vec2(600, 700));
        game.toBackground();
        game.step();
        game.toForeground();  // back again: only the cancel is under test
        EXPECT_EQ(view->pickedTile(), 0);
        EXPECT_FALSE(view->outline(letter)->isVisible());
        if (c.onItsPlace) {
            EXPECT_TRUE(view->placedLetter(letter)->isVisible());
            EXPECT_EQ(played(format("alphabet_%d.mp3", letter)), 1);
        } else {
            EXPECT_EQ(played("Diamond_Wrong.mp3"), 1);
            game.advance(0.6);
            EXPECT_TRUE(view->trayTile(1)->isVisible());
            EXPECT_EQ(view->trayTile(1)->getPosition(), kSlots[0]);
        }
    }
}

// The last three drops empty the tray slot by slot; after the 26th letter
// the song plays in parts 3.03 s apart while the letters fade and pulse in
// waves, and its end lights the level-done button once.
TEST_F(AlphabetGame, TheSongAfterTheLastLetter) {
    start();
    dismissHint();
    std::vector<int> filled;
    for (int t = 1; t <= 26; ++t) {
        if (t == 26) {
            EXPECT_EQ(view->tileLetter(t), 26);
            game.touchDown(slotOf(t));
            game.touchMove(ABCD_Shadow::placeOf(26));
            break;
        }
        drop(t, ABCD_Shadow::placeOf(view->tileLetter(t)));
        int n = 0;
        for (int s = 1; s <= 3; ++s) n += view->tray().inSlot(s) != 0;
        if (t >= 23) filled.push_back(n);
        game.advance(0.3);
    }
    EXPECT_EQ(filled, (std::vector<int>{3, 2, 1}));

    game.touchUp(ABCD_Shadow::placeOf(26));  // the 26th letter
    const uint64_t dropFrame = game.frames();
    EXPECT_EQ(view->placedCount(), 26);
    EXPECT_EQ(played("abcd_1.mp3"), 1);
    auto centre = bursts(10);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0]->getPosition(), Vec2(512, 384));
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(view->tray().inSlot(s), 0);

    // Frame by frame from the drop: the parts, the first frame each watched
    // letter fades and swells, and the end of the song.
    std::vector<uint64_t> parts;
    const int watched[] = {1, 2, 26};
    uint64_t fades[3] = {}, swells[3] = {};
    uint64_t done = 0;
    size_t seen = game.audio().events().size();
    for (int i = 0; i < 1600 && !done; ++i) {
        game.step();
        const uint64_t f = game.frames() - dropFrame;
        const auto& events = game.audio().events();
        for (; seen < events.size(); ++seen) {
            const AudioEvent& e = events[seen];
            if (e.kind != AudioEvent::Kind::Effect) continue;
            if (e.file.rfind("abcd_", 0) == 0) parts.push_back(f);
            if (e.file == "Complete.mp3") done = f;
        }
        for (int w = 0; w < 3; ++w) {
            Sprite* s = view->placedLetter(watched[w]);
            if (!fades[w] && s->getOpacity() < 250) fades[w] = f;
            if (!swells[w] && s->getScaleX() > 1.001f) swells[w] = f;
        }
    }
    // 3.03 s is 181.8 frames: parts 2 to 8 at 3.03, 6.06, ..., 21.21 s and
    // the end at 24.24 s, each on the first frame at or after its time (the
    // song starts on frame 182, its first call steps on frame 183).
    EXPECT_EQ(parts, (std::vector<uint64_t>{183, 364, 546, 728, 910, 1091, 1273}));
    EXPECT_EQ(done, 1455u);
    EXPECT_EQ(view->songPart(), 8);
    // The fade wave from the song's start (frame 182): letter n 0.1 + 0.4 (n - 1) s
    // later (the last at 13.13 s), the pulse wave from part 6 (frame 910):
    // 0.1 + 0.3 (n - 1) s later; each letter shows it on the frame after.
    EXPECT_EQ(fades[0], 189u);
    EXPECT_EQ(fades[1], 213u);
    EXPECT_EQ(fades[2], 789u);
    EXPECT_EQ(swells[0], 917u);
    EXPECT_EQ(swells[1], 935u);
    EXPECT_EQ(swells[2], 1367u);
    EXPECT_EQ(view->placedLetter(26)->getOpacity(), 255);

    Setting_panel* panel = view->panel();
    EXPECT_TRUE(panel->levelDoneItem->isEnabled());
    game.advance(3.0);
    EXPECT_EQ(played("Complete.mp3"), 1);
    // Touches pick nothing any more.
    game.tap(kSlots[0]);
    EXPECT_EQ(view->pickedTile(), 0);
}

// The back key during the song stops the part that plays and the tracks,
// taps, and leaves for the loading screen.
TEST_F(AlphabetGame, TheBackKeyDuringTheSongLeaves) {
    start();
    dismissHint();
    placeAll();
    game.advance(4.0);  // part 2 plays
    ASSERT_EQ(played("abcd_2.mp3"), 1);
    const int tapsBefore = played("Tap.mp3");
    game.back();
    EXPECT_EQ(game.audio().count(AudioEvent::Kind::EffectsStopAll), 1);
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksStopAll), 1);
    EXPECT_EQ(played("Tap.mp3"), tapsBefore + 1);
    game.advance(0.3);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
    game.advance(30);
    EXPECT_EQ(played("abcd_3.mp3"), 0);
}

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

// Seed 1: the set-up, a wrong drop and two right ones.
TEST_F(AlphabetGame, TheSameDropsLeaveTheSameState) {
    Random::seed(1);
    start();
    auto state = [&] {
        uint64_t h = sceneStateHash(game.scene());
        return hex(fnv1a(&h, sizeof h, audioLogHash(game.audio())));
    };
    EXPECT_EQ(state(), "0x9fb758a3baa5a203");
    dismissHint();
    drop(1, {600, 700});
    game.advance(0.7);
    drop(1, ABCD_Shadow::placeOf(view->tileLetter(1)));
    drop(2, ABCD_Shadow::placeOf(view->tileLetter(2)));
    game.step(6);
    EXPECT_EQ(state(), "0x6b32de8ad23780cd");
}

} // namespace
