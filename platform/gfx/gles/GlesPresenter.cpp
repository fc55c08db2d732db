/*
 * Shows a finished software frame on the current GL surface. present() checks its input, saves the
 * GL state it will change, makes sure its objects belong to the current context, uploads the
 * pixels and draws one textured quad. build() and upload() bind and set state freely, because the
 * SavedState held by present() puts it back on every return after it is made. upload() also needs
 * the frame's texture to be bound already.
 */
#include "platform/gfx/gles/GlesPresenter.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <pixman.h>

#include <bit>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/gfx/Texture2D.h"

namespace platform {

namespace {

// build() ties a_corner to this index and SavedState saves and restores the same one, so the three
// must agree.
constexpr GLuint kCorner = 0;  // the quad's one attribute

// The corner (-1, 1) gives v_uv (0, 0), the frame's first pixel, and (1, -1) gives (1, 1), its
// last.
constexpr const char* kVertexShader = R"(
attribute vec2 a_corner;
varying vec2 v_uv;
void main() {
    // The frame's row 0 is its top, so the top of the surface (y = 1) reads v = 0.
    v_uv = vec2(a_corner.x * 0.5 + 0.5, 0.5 - a_corner.y * 0.5);
    gl_Position = vec4(a_corner, 0.0, 1.0);
}
)";

// A pixel's word 0xAARRGGBB lies in memory as B, G, R, A on a little-endian
// machine (A, R, G, B on a big-endian one); uploaded as RGBA bytes, the
// texel's channels are those bytes in that order. Coordinates need high
// precision where there is any: half floats cannot tell apart the texels of
// a frame 1024 wide.
constexpr const char* kFragmentShaderHead = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_dinoFrame;
varying vec2 v_uv;
void main() {
)";
// For the word 0xFF102030 a little-endian machine uploads the bytes 30 20 10 FF, so the texel's r,
// g, b are 30, 20, 10 and .bgr turns them back into 10, 20, 30. On a big-endian one alpha comes
// first and .gba skips it.
constexpr const char* kFragmentShaderBody = std::endian::native == std::endian::little
                                                ? "    gl_FragColor = vec4(texture2D(u_dinoFrame, v_uv).bgr, 1.0);\n}\n"
                                                : "    gl_FragColor = vec4(texture2D(u_dinoFrame, v_uv).gba, 1.0);\n}\n";

// The order matters for a strip: corners 0-1-2 and 1-2-3 make two triangles sharing the diagonal.
constexpr GLfloat kQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};  // a strip over the whole surface

// Returns 0 on failure, with the shader object already deleted, so the caller has nothing to
// release.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    if (!s) return 0;
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        logOnce("gles-presenter-shader", "GlesPresenter: the %s shader does not compile: %s",
                kind == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Only for queries that yield a single value; the viewport yields four and is read directly.
GLint getInt(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

void setSwitch(GLenum what, bool on) {
    if (on) glEnable(what);
    else glDisable(what);
}

// What present() changes, as it found it.
class SavedState {
public:
    SavedState() {
        program_ = getInt(GL_CURRENT_PROGRAM);
        arrayBuffer_ = getInt(GL_ARRAY_BUFFER_BINDING);
        // The 2D texture binding is answered for the active unit, so the unit is noted before
        // switching to unit 0, whose texture present() replaces.
        activeTexture_ = getInt(GL_ACTIVE_TEXTURE);
        glActiveTexture(GL_TEXTURE0);
        texture0_ = getInt(GL_TEXTURE_BINDING_2D);
        framebuffer_ = getInt(GL_FRAMEBUFFER_BINDING);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        unpackAlignment_ = getInt(GL_UNPACK_ALIGNMENT);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask_);
        for (size_t i = 0; i < kSwitches; ++i) switchOn_[i] = glIsEnabled(kSwitchNames[i]) == GL_TRUE;
        glGetVertexAttribiv(kCorner, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribEnabled_);
        glGetVertexAttribiv(kCorner, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attribSize_);
        glGetVertexAttribiv(kCorner, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attribType_);
        glGetVertexAttribiv(kCorner, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attribNormalized_);
        glGetVertexAttribiv(kCorner, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attribStride_);
        glGetVertexAttribiv(kCorner, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attribBuffer_);
        glGetVertexAttribPointerv(kCorner, GL_VERTEX_ATTRIB_ARRAY_POINTER, &attribPointer_);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    ~SavedState() {
        // glVertexAttribPointer records whichever array buffer is bound when it is called. The
        // attribute's own buffer is therefore bound first, and the general binding, which may be
        // another buffer, is restored only afterwards.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(attribBuffer_));
        glVertexAttribPointer(kCorner, attribSize_, static_cast<GLenum>(attribType_),
                              attribNormalized_ ? GL_TRUE : GL_FALSE, attribStride_, attribPointer_);
        if (attribEnabled_) glEnableVertexAttribArray(kCorner);
        else glDisableVertexAttribArray(kCorner);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
        glUseProgram(static_cast<GLuint>(program_));
        // The texture goes back to unit 0 while that unit is active; only then is the earlier unit
        // selected again.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture0_));
        glActiveTexture(static_cast<GLenum>(activeTexture_));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
        glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
        for (size_t i = 0; i < kSwitches; ++i) setSwitch(kSwitchNames[i], switchOn_[i]);
    }

    // The switches that could hide part of the quad, all off while it draws.
    static constexpr GLenum kSwitchNames[] = {GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST,
                                              GL_CULL_FACE};
    static constexpr size_t kSwitches = sizeof kSwitchNames / sizeof kSwitchNames[0];

private:
    GLint program_, arrayBuffer_, activeTexture_, texture0_, framebuffer_, viewport_[4], unpackAlignment_;
    GLboolean colorMask_[4];
    bool switchOn_[kSwitches];
    GLint attribEnabled_, attribSize_, attribType_, attribNormalized_, attribStride_, attribBuffer_;
    void* attribPointer_ = nullptr;
};

} // namespace

bool GlesPresenter::contextIsCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

bool GlesPresenter::objectsAreCurrent() const {
    // program_ is 0 before the first build and after a failed one, so the next frame builds again.
    if (!program_ || context_ != eglGetCurrentContext()) return false;
    // A context made after another was destroyed may get its handle back:
    // then the names are checked to still be this presenter's objects.
    if (glIsProgram(program_) != GL_TRUE || glIsTexture(texture_) != GL_TRUE || glIsBuffer(quad_) != GL_TRUE)
        return false;
    // A name can be a valid program and still be somebody else's, so its link status and the
    // uniform's location are compared too.
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE && glGetUniformLocation(program_, "u_dinoFrame") == frameUniform_;
}

// Needs a current context and a live SavedState in the caller, since it leaves its program,
// texture and buffer bound. The object names are stored only after a successful link; on failure
// they stay 0.
bool GlesPresenter::build() {
    // The old names are forgotten, not deleted: their context is gone.
    program_ = texture_ = quad_ = 0;
    context_ = nullptr;
    // A size of 0 makes the next upload() allocate storage for the new texture instead of writing
    // into storage it does not have.
    textureWide_ = textureHigh_ = 0;

    // Each step runs only if the one before gave a nonzero name, so a single check of the link
    // status below covers every failure.
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, std::string(kFragmentShaderHead) + kFragmentShaderBody) : 0;
    GLuint program = fs ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // An attribute's index takes effect at the next link, so it is bound before glLinkProgram.
        glBindAttribLocation(program, kCorner, "a_corner");
        glLinkProgram(program);
    }
    // The program keeps its shaders; the names can go.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    GLint linked = GL_FALSE;
    if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        if (program) {
            char info[512] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            logOnce("gles-presenter-link", "GlesPresenter: the frame's program does not link: %s", info);
            glDeleteProgram(program);
        }
        return false;
    }
    glUseProgram(program);
    frameUniform_ = glGetUniformLocation(program, "u_dinoFrame");
    // The sampler reads unit 0, the unit present() binds the texture to. glUniform1i writes to the
    // program in use, hence the glUseProgram above. The value stays with the program and is not
    // set again each frame.
    glUniform1i(frameUniform_, 0);

    GLuint texture = 0, quad = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; with none uploaded, the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Frames of any size: GLES2 samples such textures only clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenBuffers(1, &quad);
    glBindBuffer(GL_ARRAY_BUFFER, quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);

    program_ = program;
    texture_ = texture;
    quad_ = quad;
    maxTextureSize_ = getInt(GL_MAX_TEXTURE_SIZE);
    context_ = eglGetCurrentContext();
    ++builds_;
    return true;
}

// Writes the frame into the texture bound to the active unit. The caller has checked that the
// image exists, has 32 bits a pixel and fits the driver's limit.
void GlesPresenter::upload(const Texture2D& frame) {
    pixman_image_t* image = frame.pixmanImage();
    int w = frame.getPixelsWide(), h = frame.getPixelsHigh();
    const auto* bits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
    // Both are in bytes. A frame 100 pixels wide has rows of 400 bytes; with a stride of 416, 16
    // bytes of padding follow each row and the rows are copied together. packed_ is indexed in
    // pixels, the source in bytes.
    size_t row = static_cast<size_t>(w) * 4, stride = static_cast<size_t>(pixman_image_get_stride(image));
    const void* pixels = bits;
    if (stride != row) {
        // GLES2 reads rows without gaps between them.
        packed_.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(packed_.data() + static_cast<size_t>(y) * w, bits + static_cast<size_t>(y) * stride, row);
        pixels = packed_.data();
    }
    // Rows of 4-byte pixels need no padding at this alignment. If a host had left 8, a row of 3
    // pixels, 12 bytes, would be read as 16 and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // While the size stays the same the existing storage is overwritten; a new size needs new
    // storage.
    if (w == textureWide_ && h == textureHigh_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        textureWide_ = w;
        textureHigh_ = h;
    }
}

bool GlesPresenter::present(const Texture2D& frame, int width, int height) {
    pixman_image_t* image = frame.pixmanImage();
    if (!image || width < 1 || height < 1 || !contextIsCurrent()) return false;
    // Every picture of the renderer is one 32-bit word a pixel.
    if (PIXMAN_FORMAT_BPP(pixman_image_get_format(image)) != 32) {
        logOnce("gles-presenter-format", "GlesPresenter: the frame is not 32 bits a pixel; nothing is shown");
        return false;
    }

    // Made before anything is bound, since build() already changes state. Its destructor also runs
    // on the failing returns below.
    SavedState saved;
    if (!objectsAreCurrent() && !build()) return false;
    // The limit is read in build(), so this check has to follow it.
    if (frame.getPixelsWide() > maxTextureSize_ || frame.getPixelsHigh() > maxTextureSize_) {
        logOnce("gles-presenter-size", "GlesPresenter: a frame of %d x %d is larger than the driver's textures (%d)",
                frame.getPixelsWide(), frame.getPixelsHigh(), maxTextureSize_);
        return false;
    }

    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    upload(frame);

    // Framebuffer 0 is the surface itself; the host may have an offscreen one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (GLenum s : SavedState::kSwitchNames) glDisable(s);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    // With a buffer bound the null pointer means offset 0 in it, so quad_ must be bound first.
    // Stride 0 means tightly packed pairs of floats.
    glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(kCorner);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return true;
}

} // namespace platform
