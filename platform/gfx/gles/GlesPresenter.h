#pragma once
// The software frame on a host's GL surface, drawn with OpenGL ES 2.
//
// The renderer draws every frame on the CPU; on a device only what is drawn
// into the host's GL surface is seen. present() is that last step, on the
// thread whose GL context is current (the GL thread of the activity's
// surface, or a desktop window's GL context):
//
//   - In a context it has not drawn in yet it makes one texture, one program
//     (a vertex and a fragment shader) and one buffer holding a quad over the
//     whole surface.
//   - Each frame it uploads the frame into the texture (whole, as a sub-image
//     while the size stays) and draws the quad over the whole surface: the
//     view's exact fit, stretched separately in x and y, sampled bilinearly
//     as Renderer::presentTo does.
//   - The frame is premultiplied, so over the black of an empty screen its
//     colour channels are the picture itself: blending stays off, the colour
//     is written as it is and alpha as 1. The screen is opaque whatever the
//     frame's alpha (a translucent surface would let the window behind it
//     show through).
//   - The frame's 32-bit words are uploaded as the bytes they are (RGBA,
//     unsigned bytes, which every GLES2 driver takes) and the fragment
//     shader puts the channels in their places: no conversion on the CPU and
//     no extension needed.
//
// Decisions:
//   - Contexts. The objects belong to the context they were made in. Every
//     frame the presenter checks that this context is the current one and
//     that its names still hold its objects (the program still links and
//     still has the presenter's own uniform). When not, the surface was made
//     anew (Android makes a new context after a pause) or the context was
//     lost: it makes new objects and never touches the old names, which
//     belong to a context that is gone, or to someone else.
//   - GL state. Everything present() changes is put back before it returns:
//     the program, the array buffer, the active texture unit and unit 0's 2D
//     texture, vertex attribute 0 (enabled, pointer, its buffer), the bound
//     framebuffer, the viewport, the unpack alignment, the colour mask and
//     the switches that could hide part of the quad (blend, scissor, depth,
//     stencil, face culling). Other GL users on the thread (the host, a
//     debug overlay) find their state as they left it. The game's own pixel
//     reads and texture uploads go to the software renderer, never to GL.
//   - Failures (a shader that does not compile, a frame larger than the
//     driver's textures) are logged once each; present() returns false and
//     draws nothing; the next frame tries again.
//   - The destructor makes no GL call: the presenter may outlive its context,
//     and the objects go with the context.
#include <cstdint>
#include <vector>

namespace platform {

class Texture2D;

class GlesPresenter {
public:
    GlesPresenter() = default;
    GlesPresenter(const GlesPresenter&) = delete;
    GlesPresenter& operator=(const GlesPresenter&) = delete;

    // True when the calling thread has a current GL context.
    static bool contextIsCurrent();

    // Draws `frame` (a picture of the renderer, row 0 at the top; the
    // window's texture) over the whole drawing surface of the current
    // context, which is width x height pixels. False, with nothing drawn,
    // when no context is current, the frame has no pixels, a size is below
    // 1, or the GL objects cannot be made.
    bool present(const Texture2D& frame, int width, int height);

    // How many times the GL objects were made: once per context drawn in.
    int builds() const { return builds_; }

private:
    bool objectsAreCurrent() const;
    bool build();
    void upload(const Texture2D& frame);

    void* context_ = nullptr;  // the context the objects were made in
    unsigned program_ = 0, texture_ = 0, quad_ = 0;
    int frameUniform_ = -1;
    int textureWide_ = 0, textureHigh_ = 0;  // the texture's size; 0 before the first upload
    int maxTextureSize_ = 0;
    int builds_ = 0;
    std::vector<uint32_t> packed_;  // rows without padding, when the frame has some
};

} // namespace platform
