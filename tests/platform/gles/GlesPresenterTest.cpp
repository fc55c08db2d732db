#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "fixtures/GfxFixtures.h"
#include "fixtures/GlesContext.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/gles/GlesPresenter.h"

using namespace platform;
using glestest::GlesContext;

namespace {

// A 64 x 48 frame of 4 x 3 blocks of 16 pixels, each one colour (straight
// RGBA, as the game hands pictures over), and what the screen shows of each:
// the premultiplied colour, opaque.
struct Block {
    Color4B straight;
    Color4B onScreen;
};
constexpr Block kBlocks[12] = {
    {{200, 30, 40, 255}, {200, 30, 40, 255}},
    {{10, 220, 90, 255}, {10, 220, 90, 255}},
    {{20, 40, 250, 255}, {20, 40, 250, 255}},
    {{255, 0, 0, 128}, {128, 0, 0, 255}},      // half-transparent red: dark red on black
    {{0, 0, 0, 0}, {0, 0, 0, 255}},            // transparent: black
    {{90, 60, 30, 255}, {90, 60, 30, 255}},
    {{255, 255, 255, 255}, {255, 255, 255, 255}},
    {{0, 255, 0, 64}, {0, 64, 0, 255}},
    {{250, 200, 10, 255}, {250, 200, 10, 255}},
    {{5, 5, 5, 255}, {5, 5, 5, 255}},
    {{128, 0, 255, 255}, {128, 0, 255, 255}},
    {{30, 170, 220, 255}, {30, 170, 220, 255}},
};
constexpr int kCell = 16, kCols = 4, kRows = 3;

// The blocks, block i showing kBlocks[(i + shift) % 12].
RefPtr<Texture2D> blocksFrame(int shift = 0) {
    std::vector<uint8_t> rgba(kCols * kCell * kRows * kCell * 4);
    for (int y = 0; y < kRows * kCell; ++y)
        for (int x = 0; x < kCols * kCell; ++x) {
            const Color4B& c = kBlocks[((y / kCell) * kCols + x / kCell + shift) % 12].straight;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kCols * kCell + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    RefPtr<Texture2D> t(new Texture2D());
    t->release();  // the RefPtr holds the one reference
    t->initWithData(rgba.data(), rgba.size(), Texture2D::PixelFormat::RGBA8888, kCols * kCell, kRows * kCell,
                    Size(kCols * kCell, kRows * kCell));
    return t;
}

RefPtr<Texture2D> plainFrame(int w, int h, Color4B c) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = c.r, rgba[i + 1] = c.g, rgba[i + 2] = c.b, rgba[i + 3] = c.a;
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    t->initWithData(rgba.data(), rgba.size(), Texture2D::PixelFormat::RGBA8888, w, h, Size(w, h));
    return t;
}

// Every block's middle on the surface, and the surface's four corner pixels
// (the frame's corner blocks: row 0 of the frame is the top of the screen).
void expectBlocks(const GlesContext& gl, int shift) {
    std::vector<uint8_t> px = gl.read();
    int w = gl.width(), h = gl.height();
    for (int by = 0; by < kRows; ++by)
        for (int bx = 0; bx < kCols; ++bx) {
            int x = (bx * kCell + kCell / 2) * w / (kCols * kCell);
            int y = (by * kCell + kCell / 2) * h / (kRows * kCell);
            const Color4B& want = kBlocks[(by * kCols + bx + shift) % 12].onScreen;
            Color4B got = gl.at(px, x, y);
            EXPECT_TRUE(gfxtest::near(got, want, 1)) << "block " << bx << "," << by << " at " << x << "," << y
                                                     << " on " << w << "x" << h << ": " << gfxtest::str(got);
        }
    struct Corner {
        int x, y, block;
    } corners[] = {{0, 0, 0}, {w - 1, 0, 3}, {0, h - 1, 8}, {w - 1, h - 1, 11}};
    for (const Corner& c : corners)
        EXPECT_TRUE(gfxtest::near(gl.at(px, c.x, c.y), kBlocks[(c.block + shift) % 12].onScreen, 1))
            << "corner " << c.x << "," << c.y << " on " << w << "x" << h << ": " << gfxtest::str(gl.at(px, c.x, c.y));
}

GLuint program(const char* vertex, const char* fragment) {
    auto shader = [](GLenum kind, const char* text) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, shader(GL_VERTEX_SHADER, vertex));
    glAttachShader(p, shader(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(p);
    return p;
}

// A program of the host's own, with names of its own.
GLuint hostProgram() {
    return program("attribute vec4 a_pos; void main() { gl_Position = a_pos; }",
                   "precision mediump float; uniform vec4 u_tint; void main() { gl_FragColor = u_tint; }");
}

GLint integer(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

TEST(GlesPresenter, TheFrameFillsTheSurfaceStretchedAndEveryNewFrameReplacesTheLast) {
    struct Case {
        int w, h;
    } cases[] = {
        {64, 48},    // the frame's own size
        {300, 500},  // taller: y stretched more than x
        {1000, 260}, // wider
    };
    for (const Case& c : cases) {
        GlesContext gl;
        ASSERT_TRUE(gl.make(c.w, c.h)) << gl.error();
        GlesPresenter presenter;
        // A frame of another size first: the texture takes each new size.
        ASSERT_TRUE(presenter.present(*plainFrame(16, 16, {40, 40, 40, 255}), c.w, c.h));
        RefPtr<Texture2D> frame = blocksFrame();
        ASSERT_TRUE(presenter.present(*frame, c.w, c.h));
        expectBlocks(gl, 0);
        // The same size with new pixels (the next frame): shown, not the old ones.
        frame = blocksFrame(5);
        ASSERT_TRUE(presenter.present(*frame, c.w, c.h));
        expectBlocks(gl, 5);
        EXPECT_EQ(presenter.builds(), 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST(GlesPresenter, AContextMadeAnewBetweenTwoFramesGetsObjectsOfItsOwn) {
    GlesContext gl;
    GlesPresenter presenter;
    ASSERT_TRUE(gl.make(200, 150)) << gl.error();
    ASSERT_TRUE(presenter.present(*blocksFrame(), 200, 150));
    expectBlocks(gl, 0);

    // The surface goes (the app was paused): no context, nothing drawn.
    gl.destroy();
    EXPECT_FALSE(GlesPresenter::contextIsCurrent());
    EXPECT_FALSE(presenter.present(*blocksFrame(), 200, 150));

    // A new context of another size. The host makes objects in it first, so
    // they get the names the presenter's had in the old context.
    ASSERT_TRUE(gl.make(120, 90)) << gl.error();
    GLuint texture = 0, buffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLuint host = hostProgram();
    glUseProgram(host);

    ASSERT_TRUE(presenter.present(*blocksFrame(3), 120, 90));
    expectBlocks(gl, 3);
    EXPECT_EQ(presenter.builds(), 2);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(host));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Later frames in the same context keep the objects.
    ASSERT_TRUE(presenter.present(*blocksFrame(4), 120, 90));
    expectBlocks(gl, 4);
    EXPECT_EQ(presenter.builds(), 2);
}

TEST(GlesPresenter, TheHostsGlStateIsPutBackAndCannotHideTheFrame) {
    GlesContext gl;
    ASSERT_TRUE(gl.make(128, 96)) << gl.error();

    // The host's state: its own program, buffer, textures and framebuffer,
    // and every switch that would clip, mask or cull the presenter's quad.
    GLuint host = hostProgram();
    glUseProgram(host);
    GLuint buffer = 0, textures[2] = {}, fbo = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_UNSIGNED_BYTE, GL_TRUE, 12, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(0);
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);  // unit 0
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[0], 0);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, textures[1]);  // unit 3
    glViewport(3, 4, 5, 6);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, 2, 2);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GlesPresenter presenter;
    ASSERT_TRUE(presenter.present(*blocksFrame(), 128, 96));

    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(host));
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffer));
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(fbo));
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{3, 4, 5, 6}));
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(std::vector<GLboolean>(mask, mask + 4), (std::vector<GLboolean>{GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE}));
    for (GLenum s : {GL_SCISSOR_TEST, GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE})
        EXPECT_EQ(glIsEnabled(s), GL_TRUE) << "switch 0x" << std::hex << s;
    GLint enabled = 0, size = 0, type = 0, normalized = 0, stride = 0, attribBuffer = 0;
    void* pointer = nullptr;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attribBuffer);
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(enabled, GL_TRUE);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(type, GL_UNSIGNED_BYTE);
    EXPECT_EQ(normalized, GL_TRUE);
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(attribBuffer, static_cast<GLint>(buffer));
    EXPECT_EQ(pointer, reinterpret_cast<void*>(8));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Drawn whole into the surface, not the host's framebuffer.
    expectBlocks(gl, 0);
}

TEST(GlesPresenter, NothingIsDrawnWithoutAContextOrAFrame) {
    GlesPresenter presenter;
    ASSERT_FALSE(GlesPresenter::contextIsCurrent());
    EXPECT_FALSE(presenter.present(*blocksFrame(), 64, 48));

    GlesContext gl;
    ASSERT_TRUE(gl.make(32, 32)) << gl.error();
    RefPtr<Texture2D> empty(new Texture2D());
    empty->release();
    EXPECT_FALSE(presenter.present(*empty, 32, 32));     // no pixels yet
    EXPECT_FALSE(presenter.present(*blocksFrame(), 0, 32));
    EXPECT_EQ(presenter.builds(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
