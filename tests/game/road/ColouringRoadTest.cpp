// The colouring book's road (roads/colouring.road), end to end as the
// headless runner plays it on the bare game: from the title through the
// list's last picture, the how-to card, a stroke in red and one in green,
// the next page, a stroke there and the camera, to the back key and the
// list. The strokes are looked for on the framebuffer and in the saved
// picture; the album request must find "Image_Save.png" written.
#include "RoadSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/Color_Book.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// Points on the road's strokes: red from (300, 250) to (420, 200), green
// from (300, 450) to (420, 480), and green on page 2 from (600, 200) to (700, 300).
const Vec2 kRed{360, 225}, kGreen{360, 465}, kPageTwo{650, 250};

// Stamps are the brush picture tinted with the colour: only its channel lit.
bool only(const Color4B& c, int channel) {
    const int v[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k)
        if ((k == channel) != (v[k] > 0)) return false;
    return c.a == 255;
}
Color4B screen(const Vec2& p) {
    return Renderer::instance().windowPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

class ColouringRoad : public roadtest::Road {
protected:
    ColouringRoad() : Road("colouring") {}
};

TEST_F(ColouringRoad, TwoColoursAPageTurnAndThePictureForTheAlbum) {
    std::vector<bool> fileAtRequest;
    game.host().addListener([&](const InProcessHost::Record& r) {
        if (r.call.method != "SaveImageToAlbum") return;
        Image saved;
        fileAtRequest.push_back(saved.initWithImageFile(game.writableDir() + "Image_Save.png"));
    });

    ASSERT_TRUE(playTo("03-how-to.png"));
    EXPECT_EQ(Selectrd_Level, 18);
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    auto* book = game.find<Color_Book>();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->hintCard().isShown());
    EXPECT_TRUE(book->panel()->levelDoneItem->isVisible());
    EXPECT_FALSE(book->panel()->levelDoneItem->isEnabled());
    const Color4B unpainted = screen(kRed);
    EXPECT_FALSE(only(unpainted, 0));

    ASSERT_TRUE(playTo("04-red-stroke.png"));
    EXPECT_FALSE(book->hintCard().isShown());
    EXPECT_TRUE(only(screen(kRed), 0)) << "no red under the first stroke";
    EXPECT_TRUE(book->hasPainted());

    ASSERT_TRUE(playTo("05-green-stroke.png"));
    EXPECT_EQ(book->colourIndex(), 1);
    EXPECT_TRUE(only(screen(kGreen), 1)) << "no green under the second stroke";
    EXPECT_TRUE(only(screen(kRed), 0));

    ASSERT_TRUE(playTo("06-page-2.png"));
    EXPECT_EQ(book->pageNumber(), 2);
    EXPECT_FALSE(book->hasPainted());
    EXPECT_EQ(screen(kRed), unpainted);
    EXPECT_EQ(screen(kGreen), unpainted);

    ASSERT_TRUE(playTo("07-camera.png"));
    EXPECT_TRUE(only(screen(kPageTwo), 1));
    EXPECT_EQ(game.audio().effectsPlayed("camera_sound_effect.mp3"), 1);
    EXPECT_EQ(game.host().count("SaveImageToAlbum"), 1);
    EXPECT_EQ(fileAtRequest, std::vector<bool>{true}) << "the album was asked before the picture was written";
    const auto& written = game.filesWritten();
    EXPECT_EQ(std::count(written.begin(), written.end(), "Image_Save.png"), 1);
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(game.writableDir() + "Image_Save.png"));
    ASSERT_EQ(shot.getWidth(), 1024);
    ASSERT_EQ(shot.getHeight(), 768);
    auto inPicture = [&](const Vec2& p) {
        const uint8_t* px =
            shot.getData() + (static_cast<size_t>(767 - static_cast<int>(p.y)) * 1024 + static_cast<size_t>(p.x)) * 4;
        return Color4B(px[0], px[1], px[2], px[3]);
    };
    EXPECT_TRUE(only(inPicture(kPageTwo), 1)) << "the picture does not show the painted page";
    EXPECT_EQ(inPicture(kPageTwo), screen(kPageTwo));
    EXPECT_EQ(inPicture(kRed), unpainted);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Color_Book",
                                                             "Loading_Screen", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.host().count("SaveImageToAlbum"), 1);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 0);  // free play: no celebration
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
    EXPECT_EQ(game.tracks().liveTrackCount(), 0);
}

} // namespace
