// The surface's natives called as the activity's GL thread calls them, with
// an OpenGL ES 2 context current (Mesa's software rasteriser): the game's
// frames reach the surface, stretched over it, and again on the surface that
// Android makes anew after a pause.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "SurfaceNatives.h"
#include "fixtures/GfxFixtures.h"
#include "fixtures/GlesContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/harness/Harness.h"
#include "platform/host/GameEntry.h"

using namespace platform;
using glestest::GlesContext;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void frames(int n) {
    for (int i = 0; i < n; ++i) Java_org_dinogame_app_GameSurface_nativeRender(nullptr, nullptr, kFrame);
}

// The surface shows the software frame. At a grid of 20 x 16 points of the
// surface, wherever the frame is one colour all around the point it stands
// for (so that any bilinear stretch gives exactly that colour), the surface
// has that colour, opaque. The title must give enough such points, of enough
// colours, for the check to mean something.
void expectSurfaceShowsTheFrame(const GlesContext& gl, const char* when) {
    std::vector<uint8_t> px = gl.read();
    const Renderer& r = Renderer::instance();
    const int fw = static_cast<int>(r.getWindowSize().width), fh = static_cast<int>(r.getWindowSize().height);
    const int sw = gl.width(), sh = gl.height();
    int checked = 0;
    std::set<std::tuple<int, int, int>> colours;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 20; ++gx) {
            int sx = (2 * gx + 1) * sw / 40, sy = (2 * gy + 1) * sh / 32;  // y from the top
            int fx = static_cast<int>(std::floor((sx + 0.5) * fw / sw));
            int fy = static_cast<int>(std::floor((sy + 0.5) * fh / sh));
            // Frame pixels from the top; windowPixel counts rows from the bottom.
            Color4B c = r.windowPixel(fx, fh - 1 - fy);
            bool uniform = fx > 0 && fy > 0 && fx < fw - 1 && fy < fh - 1;
            for (int dy = -1; uniform && dy <= 1; ++dy)
                for (int dx = -1; uniform && dx <= 1; ++dx) uniform = r.windowPixel(fx + dx, fh - 1 - fy - dy) == c;
            if (!uniform) continue;
            ++checked;
            colours.insert({c.r, c.g, c.b});
            Color4B want(c.r, c.g, c.b, 255);
            Color4B got = gl.at(px, sx, sy);
            EXPECT_TRUE(gfxtest::near(got, want, 1)) << when << ": surface " << sx << "," << sy << " shows "
                                                     << gfxtest::str(got) << ", the frame " << gfxtest::str(want);
        }
    EXPECT_GE(checked, 100) << when;
    EXPECT_GE(colours.size(), 3u) << when;
}

TEST(SurfaceNatives, TheTitleReachesTheSurfaceAndASurfaceMadeAnewAfterAPause) {
    Harness::Options options;
    options.frameSize = Size(1280, 720);
    Harness game(options);
    createGameApplication();  // as the library's start does

    GlesContext gl;
    ASSERT_TRUE(gl.make(1280, 720)) << gl.error();
    Java_org_dinogame_app_GameSurface_nativeInit(nullptr, nullptr, 1280, 720);
    frames(30);
    ASSERT_EQ(game.sceneName(), "MainScreen");
    ASSERT_EQ(Renderer::instance().getWindowSize(), Size(1024, 768));  // the design size, stretched over 16:9
    expectSurfaceShowsTheFrame(gl, "the title");

    // The app leaves the screen: the surface and its context go. It comes
    // back on a new surface of another size.
    Java_org_dinogame_app_GameSurface_nativeOnPause(nullptr, nullptr);
    gl.destroy();
    ASSERT_TRUE(gl.make(800, 600)) << gl.error();
    Java_org_dinogame_app_GameSurface_nativeInit(nullptr, nullptr, 800, 600);
    Java_org_dinogame_app_GameSurface_nativeOnResume(nullptr, nullptr);
    frames(30);
    expectSurfaceShowsTheFrame(gl, "the title after the pause");

    // Play, touched in screen pixels of the new surface: the level list.
    const float x = 552.0f * 800 / 1024, y = (768 - 328.0f) * 600 / 768;
    Java_org_dinogame_app_GameSurface_nativeTouchBegan(nullptr, nullptr, 0, x, y);
    frames(1);
    Java_org_dinogame_app_GameSurface_nativeTouchEnded(nullptr, nullptr, 0, x, y);
    frames(240);
    EXPECT_EQ(game.sceneName(), "Level_Screen2");
    expectSurfaceShowsTheFrame(gl, "the level list");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
