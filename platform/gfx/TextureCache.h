#pragma once
// Every picture file loaded once and shared: the texture cache keeps one
// texture per name until the scene that used it has gone (or it is removed).
//
// A missing or unreadable picture is logged once per name and stands in as a
// placeholder: a 64 x 64 checker in a colour derived from the name, with the
// name written across its middle in the built-in font (dark capitals on a
// pale band, wrapped inside the box, at most six lines of ten), so that a
// screenshot shows which picture stands where. The placeholder is made once
// per name, when the name is first asked for, and cached like any texture.
//
// Loading off the frame's path. A scene's set-up asks for all its pictures in
// one frame; decoding them there would stall that frame. So a picture file is
// read (through FileUtils, on the frame thread) and its header gives the
// texture's size at once, but its pixels are decoded on the cache's decoding
// threads while the transition plays (and, for a scene entered without one,
// while the rest of its set-up runs). There is one decoding thread for each
// core the process may run on beyond the first, at least one and at most
// three (more would hold more half-decoded pictures in memory at once for
// little gain: a scene names a handful of large pictures); on one core the
// single thread takes the idle rest of each frame. The largest picture
// waiting is taken first (it takes longest, and the background is what a
// first frame draws first). The threads are named "dino-decode"
// (kDecodingThreadName) for profilers. The decoded pixels are handed to the
// texture on the frame thread, the first time the texture's pixels are
// needed (drawing, reading, hit tests; a quad that draws nothing, squashed,
// see-through or off the screen, does not need them, so a scene entered
// without a transition waits only for what its first frame shows): if a
// decoding thread has finished it, that is a pointer swap; if one is on that
// picture, the frame thread waits for it, decoding meanwhile the smallest
// pictures still waiting (each a quarter of that one's size or less); if none
// has begun it, the frame thread decodes it itself. So what is drawn never
// depends on the timing, only the cost of the frame does. A picture asked for
// again while it loads is the same texture and is decoded once.
// - Priority (setDecodesInBackground; the device's surface turns it on): in
//   the background the threads run ten nice steps below the thread that
//   starts them, as the host's own background threads do, so that where the
//   frame and a decoding thread want one core the frame goes first (on one
//   core a scene built under a fade otherwise shares the frames' core with
//   its decoding). A thread that low can be starved by other work on the
//   machine, so a frame never just waits for one: while it waits it watches
//   the thread's CPU time, and when over kStarvedAfter the thread has run
//   for less than half that time, the frame decodes the picture itself, at
//   its own priority (the thread's decoding, when it ends, is dropped). Off
//   (tests, the harness) the threads keep the priority of the thread that
//   starts them; changing it stops them, and the next picture starts them
//   again.
// - A picture declared in memory (tests), and a file whose header does not
//   read (not PNG or JPEG, cut short, over the size limit), load at once as
//   before: its picture, or the placeholder.
// - A file whose header reads but whose pixels do not decode gets the
//   labelled placeholder stretched to the size its header gave (sprites were
//   already sized by it), with the same log line as a file that cannot be read,
//   and counts as a placeholder; isPlaceholder waits for a pending picture.
// - The application's launch waits for every picture it asked for
//   (finishLoads), so the first frame has them.
// - A fork (the monkey's copies of the game, a test's child process) gives a
//   child without the decoding threads, and a lock or a picture they held
//   would never be let go there. So before any fork the cache decodes what is
//   waiting and stops its threads (a pthread_atfork handler); they start
//   again with the next picture, in the parent and the child alike.
//
// Letting go after a scene change. The director tells the cache when a scene
// has gone and its successor is running, after the frame's autorelease pool
// has been emptied: after a replace, every texture that only the cache holds
// and that was last asked for before the frame the replace was asked in is
// removed (the new scene asked for its own pictures in that frame or later,
// including pictures it loads ahead without a node, which stay); after a pop,
// those last asked for while the popped scene was on top. A push lets go of
// nothing: the covered scene comes back. Textures held by anything (nodes,
// the skeleton cache's atlases, globals) have more references and stay.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class Image;
class Texture2D;

class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;
    static constexpr const char* kDecodingThreadName = "dino-decode";
    static constexpr int kBackgroundNice = 10;  // nice steps below the thread that starts them
    static constexpr std::chrono::milliseconds kStarvedAfter{2};

    static TextureCache& instance();
    ~TextureCache();

    // The texture of the picture `name`; never null (the placeholder stands
    // in). Its pixels may still be decoding (see above).
    Texture2D* addImage(const std::string& name);
    // A texture made of `image`, cached under `key`; the cached one if the key
    // is known. Null for an empty image.
    Texture2D* addImage(Image* image, const std::string& key);
    // The cached texture or null; never loads.
    Texture2D* getTextureForKey(const std::string& key) const;
    bool isPlaceholder(const Texture2D* texture) const;
    // The key a cached texture is held under (its picture's name); "" for a
    // texture the cache does not hold.
    std::string keyOf(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    // Drops the textures nothing but the cache holds that were last asked for
    // in frames from `from` up to but not including `to` (the director's
    // frame numbers; see "Letting go" above).
    void removeUnusedTexturesAskedBetween(uint64_t from, uint64_t to);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    // Decodes (on the calling thread) every picture still waiting and waits
    // for the ones the decoding threads are on (taking over any a starved
    // thread is on): afterwards no texture is pending.
    void finishLoads();
    // finishLoads, then the decoding threads stopped (they start again with
    // the next picture). Run before every fork.
    void stopDecodingThreads();
    // The decoding threads' priority: below the frames' when on (see
    // "Priority" above).
    void setDecodesInBackground(bool on);
    bool decodesInBackground() const;
    // How many decoding threads the cache starts: the cores this process may
    // run on, less one, from 1 to 3.
    static int decodingThreads();
    // Waits until the decoding threads have nothing left or `seconds` have
    // passed; true when nothing is left. For the benchmarks, which give the
    // threads the idle rest of each frame as a device's display would.
    bool waitForLoads(double seconds);
    // How many pictures the decoding threads are on at this moment.
    size_t picturesInProgress() const;
    // Pictures decoded from files since the process started, and how many of
    // them the frame thread decoded itself because they were needed first.
    uint64_t picturesDecoded() const;
    // Those include the pictures a frame took over from a starved decoding
    // thread, counted also on their own.
    uint64_t picturesDecodedOnFrameThread() const { return decodedOnFrameThread_; }
    uint64_t picturesTakenOver() const { return takenOver_; }

    // A new placeholder texture (one reference, the caller's).
    static Texture2D* createPlaceholder(const std::string& name);

private:
    struct Load;
    struct Entry {
        RefPtr<Texture2D> texture;
        bool placeholder = false;
        uint64_t lastAsked = 0;  // the director's frame
    };
    TextureCache() = default;
    void startLoad(const std::string& name, Texture2D* texture, std::vector<uint8_t> bytes);
    void arrive(Texture2D& texture, const std::shared_ptr<Load>& load);
    void decodeLoop();
    // Decodes a load on the calling thread, the lock released meanwhile. The
    // first decoding of a load to end gives it its result (true); a later
    // one is dropped.
    bool decodeHere(std::unique_lock<std::mutex>& lock, Load& load);
    // On the frame thread: until the decoding thread that is on `load` has
    // finished it, or decoded here if that thread is starved.
    void awaitDecoding(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Load>& load);
    const Entry* entryOf(const Texture2D* texture) const;

    std::map<std::string, Entry> textures_;

    // The decoding threads' queue; the lock covers the queue, the loads'
    // states and `decoded_`.
    mutable std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<std::shared_ptr<Load>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    bool background_ = false;
    std::vector<std::shared_ptr<Load>> inProgress_;  // the loads the decoding threads are on
    uint64_t decoded_ = 0;
    uint64_t decodedOnFrameThread_ = 0;
    uint64_t takenOver_ = 0;
};

} // namespace platform
