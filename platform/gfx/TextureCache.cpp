/*
 * Keeps a map from names to textures and fills in the pixels of picture files on worker threads.
 * addImage reads a file and its size, then startLoad puts a Load both in a queue and in a callback
 * held by the texture. decodeLoop takes Loads from the front of that queue, and arrive, run by the
 * callback once pixels are needed, collects the result or gets it decoded on the spot. Whichever
 * thread decodes, the result is stored by decodeHere under mutex_. The decoding threads never
 * touch the texture map, which has no lock and so must stay with the frame thread.
 */
#include "platform/gfx/TextureCache.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/PixelFont.h"
#include "platform/gfx/Texture2D.h"

namespace platform {

namespace {
// A new run loads its pictures afresh (a test's picture of a name is not the last test's).
const ResetHook kForgetPictures("texture cache", [] {
    TextureCache::instance().removeAllTextures();
    // Does nothing when background decoding is already off; otherwise it also finishes the waiting
    // loads and stops the threads.
    TextureCache::instance().setDecodesInBackground(false);
});
} // namespace

// One picture file on its way: its bytes until decoded, then its pixels or
// what went wrong. `state`, `decoder` and the result are read and written
// under the cache's lock; the bytes are shared by whoever decodes them (a
// frame may decode a picture beside a starved decoding thread).
struct TextureCache::Load {
    enum State { QUEUED, DECODING, DONE };
    struct Result {
        Texture2D::PreparedPixels pixels;
        std::string error, note;
    };
    std::string name;
    int width = 0, height = 0;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    State state = QUEUED;
    // The CPU clock of the decoding thread that is on it, if one is (and
    // its clock can be read).
    std::optional<clockid_t> decoder;
    Result result;

    // Touches nothing shared: safe on any thread.
    static Result decode(const std::vector<uint8_t>& bytes) {
        Result r;
        ImageCodec::Decoded d;
        const bool ok = ImageCodec::isPng(bytes.data(), bytes.size())
                            ? ImageCodec::decodePng(bytes.data(), bytes.size(), Image::kMaxDimension, d, r.error)
                            : ImageCodec::decodeJpeg(bytes.data(), bytes.size(), Image::kMaxDimension, d, r.error);
        if (ok) {
            r.note = d.note;
            r.pixels = Texture2D::PreparedPixels::fromRGBA(std::move(d.rgba), d.width, d.height);
            if (!r.pixels) r.error = "out of memory";
        }
        return r;
    }
};

namespace {
// Without a director the frame counts as 0, so a picture asked for then ranks as older than one
// asked for in any later frame.
uint64_t currentFrame() {
    Director* d = Director::peekInstance();
    return d ? d->getTotalFrames() : 0;
}
} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    // A static initialiser runs once, so the fork handler is registered once however often
    // instance() is called. Only the prepare step is given: it runs in the forking thread before
    // the fork, and parent and child need no step of their own afterwards.
    static const bool stopsBeforeFork = [] {
        return pthread_atfork([] { TextureCache::instance().stopDecodingThreads(); }, nullptr, nullptr) == 0;
    }();
    (void)stopsBeforeFork;
    return cache;
}

int TextureCache::decodingThreads() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // If the affinity mask cannot be read, one core is assumed. With 8 cores the result is
    // clamp(7, 1, 3) = 3, with 2 it is 1, and with 1 the clamp lifts 0 to 1.
    int n = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp(n - 1, 1, 3);
}

// The queue is drained first because a thread that sees stopping_ leaves without looking at the
// queue. The flag is set under the lock so that a thread about to wait cannot miss it, and the
// joins run without the lock because the threads need it to wake and leave. Clearing threads_ lets
// startLoad start new ones, and resetting stopping_ keeps those from leaving at once.
void TextureCache::stopDecodingThreads() {
    finishLoads();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
}

// Waiting pictures are dropped, not decoded, but a decoding under way runs to its end before its
// join returns. The joins must come before the members go, as the threads use the mutex and
// conditions, and destroying a joinable std::thread ends the process.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

// Once this returns, a waiting load has two owners, the queue and the texture's callback. The
// use_count tests elsewhere rest on this: a load just taken from the queue with a count of 1 has
// no texture left to serve. Another lasting copy of the pointer would defeat them.
void TextureCache::startLoad(const std::string& name, Texture2D* texture, std::vector<uint8_t> bytes) {
    auto load = std::make_shared<Load>();
    load->name = name;
    ImageCodec::readSize(bytes.data(), bytes.size(), Image::kMaxDimension, load->width, load->height);
    load->bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    texture->initPending(load->width, load->height, [this, load](Texture2D& t) { arrive(t, load); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (threads_.empty())
            for (int i = decodingThreads(); i > 0; --i) threads_.emplace_back([this] { decodeLoop(); });
        // The largest waiting picture first: it takes longest, and a scene's
        // background is what its first frame draws first.
        const int64_t area = static_cast<int64_t>(load->width) * load->height;
        // Inserting before the first strictly smaller picture keeps the queue in falling order of
        // area, with equal ones in order of arrival. With areas 400, 100, 100 waiting, a 200 goes
        // second and another 100 goes last. arrive relies on the back being the smallest.
        queue_.insert(std::find_if(queue_.begin(), queue_.end(),
                                   [area](const std::shared_ptr<Load>& l) {
                                       return static_cast<int64_t>(l->width) * l->height < area;
                                   }),
                      load);
    }
    work_.notify_one();
}

// The lock is let go between the test and the change because stopDecodingThreads takes the same
// non-recursive mutex. Stopping is needed because a thread looks at background_ only once, as it
// starts.
void TextureCache::setDecodesInBackground(bool on) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (background_ == on) return;
    }
    stopDecodingThreads();  // they start again at the new priority
    std::lock_guard<std::mutex> lock(mutex_);
    background_ = on;
}

bool TextureCache::decodesInBackground() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return background_;
}

void TextureCache::decodeLoop() {
    clockid_t clock{};
    const std::optional<clockid_t> cpu =
        pthread_getcpuclockid(pthread_self(), &clock) == 0 ? std::optional<clockid_t>(clock) : std::nullopt;
    std::unique_lock<std::mutex> lock(mutex_);
    if (background_) {
        // The nice value is the thread's own on Linux and Android.
        const auto tid = static_cast<id_t>(syscall(SYS_gettid));
        // getpriority may return -1 as a real nice value, so only errno tells a failure. The sum
        // is capped at 19, the lowest priority: 0 becomes 10, and 12 becomes 19.
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, tid);
        if (errno == 0) setpriority(PRIO_PROCESS, tid, std::min(nice + kBackgroundNice, 19));
    }
    // Named once its priority is set, so that a profiler (or a test) that
    // finds the name finds the priority too.
    pthread_setname_np(pthread_self(), kDecodingThreadName);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::shared_ptr<Load> load = std::move(queue_.front());
        queue_.pop_front();
        // Only the queue held it: its texture has gone.
        if (load.use_count() == 1) {
            // Dropping this load may have emptied the queue, which waitForLoads is waiting for.
            done_.notify_all();
            continue;
        }
        // The clock, the place in inProgress_ and the DECODING state are all set before decodeHere
        // lets go of the lock, so no other thread sees a load that has left the queue but is not
        // yet marked as being decoded.
        load->decoder = cpu;
        inProgress_.push_back(load);
        decodeHere(lock, *load);
        done_.notify_all();
    }
}

// Called with the lock held, and returns with it held. The caller must own a reference to the
// load, and the load must not be DONE, since its bytes are gone by then. Because the lock is open
// during the decoding, callers must look at the queue and states afresh afterwards.
bool TextureCache::decodeHere(std::unique_lock<std::mutex>& lock, Load& load) {
    if (load.state == Load::QUEUED) load.state = Load::DECODING;
    // A reference of its own keeps the bytes alive if another decoding of the same load finishes
    // first and resets load.bytes.
    std::shared_ptr<const std::vector<uint8_t>> bytes = load.bytes;
    lock.unlock();
    Load::Result result = Load::decode(*bytes);
    bytes.reset();
    lock.lock();
    if (load.state == Load::DONE) {
        // The other decoding of it finished first: this one's pixels go,
        // freed outside the lock.
        lock.unlock();
        result = Load::Result();
        lock.lock();
        return false;
    }
    load.result = std::move(result);
    load.bytes.reset();
    load.state = Load::DONE;
    // Finds nothing when the frame thread took the load straight from the queue. After a takeover
    // it removes the entry the starved thread made, so the load stops counting as in progress
    // though that thread is still busy with it.
    inProgress_.erase(std::remove_if(inProgress_.begin(), inProgress_.end(),
                                     [&load](const std::shared_ptr<Load>& l) { return l.get() == &load; }),
                      inProgress_.end());
    // Counts each load once, by whichever decoding won, and counts pictures that failed to decode
    // too.
    ++decoded_;
    done_.notify_all();
    return true;
}

// Waits in rounds of kStarvedAfter, measuring each round afresh. In a 2 ms round, a thread that
// ran 0.4 ms is starved (0.8 < 2) and the picture is decoded here; one that ran 1.5 ms is not (3
// >= 2) and gets another round. If its clock cannot be read, the wait simply goes on.
void TextureCache::awaitDecoding(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Load>& load) {
    using Clock = std::chrono::steady_clock;
    auto cpuSeconds = [](clockid_t c, double& out) {
        timespec ts{};
        if (clock_gettime(c, &ts) != 0) return false;
        out = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
        return true;
    };
    auto isDone = [&] { return load->state == Load::DONE; };
    while (!isDone()) {
        double ranBefore = 0;
        const bool measured = load->decoder && cpuSeconds(*load->decoder, ranBefore);
        const Clock::time_point since = Clock::now();
        if (done_.wait_for(lock, kStarvedAfter, isDone)) return;
        double ranAfter = 0;
        if (!measured || !cpuSeconds(*load->decoder, ranAfter)) continue;
        // The time really elapsed is used, not kStarvedAfter, because the frame thread may itself
        // wake late.
        const double waited = std::chrono::duration<double>(Clock::now() - since).count();
        if ((ranAfter - ranBefore) * 2 < waited) {
            // The decoding thread got less than half a core while the frame
            // waited: other work has the machine. The frame decodes the
            // picture itself, at its own priority.
            if (decodeHere(lock, *load)) {
                ++decodedOnFrameThread_;
                ++takenOver_;
            }
        }
    }
}

// Runs on the frame thread through the callback given to initPending, and leaves the texture with
// either the decoded pixels or a placeholder. If the load is already DONE, neither the filling-in
// loop nor the wait does anything.
void TextureCache::arrive(Texture2D& texture, const std::shared_ptr<Load>& load) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (load->state == Load::QUEUED) {
            // Needed before a decoding thread came to it: decoded here.
            queue_.erase(std::find(queue_.begin(), queue_.end(), load));
            decodeHere(lock, *load);
            ++decodedOnFrameThread_;
        } else {
            // While a decoding thread finishes it, the frame thread decodes
            // the smallest waiting pictures, a quarter of its size or less
            // (the frame is likely to need them next, and each is short).
            const int64_t area = static_cast<int64_t>(load->width) * load->height;
            // Checking the back is enough: if the smallest is too big, so are the rest. While a
            // 1024 x 1024 picture is awaited, a 512 x 512 one is decoded (262144 * 4 equals its
            // area) but a 600 x 512 one is left. The state is tested again after each, since the
            // awaited picture may have finished meanwhile.
            while (load->state != Load::DONE && !queue_.empty() &&
                   static_cast<int64_t>(queue_.back()->width) * queue_.back()->height * 4 <= area) {
                std::shared_ptr<Load> small = std::move(queue_.back());
                queue_.pop_back();
                // These add to decoded_ but not to decodedOnFrameThread_, as do the waiting
                // pictures that finishLoads decodes.
                if (small.use_count() > 1) decodeHere(lock, *small);
            }
            done_.notify_all();  // the queue may have emptied (waitForLoads)
            awaitDecoding(lock, load);
        }
    }
    // Read without the lock: once a load is DONE, no decoding writes its result again.
    Load::Result& r = load->result;
    if (r.pixels) {
        if (!r.note.empty())
            logOnce("image:" + load->name, "Image: picture \"%s\": %s", load->name.c_str(), r.note.c_str());
        texture.adopt(std::move(r.pixels));
        return;
    }
    logOnce("image:" + load->name, "Image: cannot read picture \"%s\": %s", load->name.c_str(), r.error.c_str());
    // The labelled placeholder, stretched to the size the header gave.
    Texture2D* small = createPlaceholder(load->name);
    const std::vector<uint8_t> cells = small->readPixels(false);
    small->release();
    const int w = load->width, h = load->height, n = kPlaceholderSize;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    // Nearest-cell scaling in whole numbers: at w = 256, column 100 takes placeholder column 100 *
    // 64 / 256 = 25. As x is below w, the index stays at 63 or less.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::copy_n(&cells[(static_cast<size_t>(y * n / h) * n + static_cast<size_t>(x * n / w)) * 4], 4,
                        &px[(static_cast<size_t>(y) * w + x) * 4]);
    texture.initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, w, h,
                         Size(static_cast<float>(w), static_cast<float>(h)));
    texture.setAliasTexParameters();
    // Entries are found by pointer because the load knows only its name, which may by now belong
    // to another texture. If this one has been removed from the cache but is still held elsewhere,
    // no entry is marked.
    for (auto& [k, e] : textures_)
        if (e.texture.get() == &texture) e.placeholder = true;
}

// Works through the queue from the largest picture while the decoding threads, free to take the
// lock during each decoding, help empty it. It then waits on a copy of the first pointer in
// inProgress_, because decodeHere erases that element during a takeover. Results stay in their
// loads until arrive collects them.
void TextureCache::finishLoads() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        std::shared_ptr<Load> load = std::move(queue_.front());
        queue_.pop_front();
        if (load.use_count() > 1) decodeHere(lock, *load);
    }
    while (!inProgress_.empty()) awaitDecoding(lock, std::shared_ptr<Load>(inProgress_.front()));
    done_.notify_all();
}

// Only waits: it neither decodes nor takes over from a starved thread. Both lists must be empty,
// since a picture being decoded has already left the queue.
bool TextureCache::waitForLoads(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return done_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return queue_.empty() && inProgress_.empty(); });
}

size_t TextureCache::picturesInProgress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inProgress_.size();
}

uint64_t TextureCache::picturesDecoded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoded_;
}

const TextureCache::Entry* TextureCache::entryOf(const Texture2D* texture) const {
    for (const auto& [k, e] : textures_)
        if (e.texture.get() == texture) return &e;
    return nullptr;
}

Texture2D* TextureCache::createPlaceholder(const std::string& name) {
    // The name's hash picks a hue; cells alternate it with a pale tone of it.
    uint32_t h = 2166136261u;
    // Going through unsigned char gives bytes above 127 the same hash whether plain char is signed
    // or not, so a name keeps its colour across platforms.
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // Spreads the hash over six sectors of the colour wheel, with f the position inside one. A
    // remainder of 90 gives hue 1.5 and f 0.5, so case 1 yields half red, full green and no blue.
    float hue = static_cast<float>(h % 360u) / 60.0f;
    float f = hue - std::floor(hue);
    float rgb[3];
    switch (static_cast<int>(hue) % 6) {
    case 0: rgb[0] = 1; rgb[1] = f; rgb[2] = 0; break;
    case 1: rgb[0] = 1 - f; rgb[1] = 1; rgb[2] = 0; break;
    case 2: rgb[0] = 0; rgb[1] = 1; rgb[2] = f; break;
    case 3: rgb[0] = 0; rgb[1] = 1 - f; rgb[2] = 1; break;
    case 4: rgb[0] = f; rgb[1] = 0; rgb[2] = 1; break;
    default: rgb[0] = 1; rgb[1] = 0; rgb[2] = 1 - f; break;
    }
    const int n = kPlaceholderSize, cell = 8;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            // A channel at 0 becomes 64 in the strong cells and 204 in the pale ones; a channel at
            // 1 is 255 in both. The two kinds of cell therefore differ for each hue.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::lround((dark ? 0.25f + 0.75f * rgb[k] : 0.8f + 0.2f * rgb[k]) * 255));
            p[3] = 255;
        }
    }
    // The name, line by line on a pale band one pixel wider than the text all
    // round, the block of lines centred in the box.
    constexpr int kMargin = 2, kPitch = PixelFont::kHeight + 2;
    constexpr Color4B kInk(20, 20, 20, 255), kBand(245, 245, 245, 255);
    // The band loops below check no bounds and depend on these limits. A line may be at most 62
    // pixels wide: then left is 1 and the band covers columns 0 to 63. The line limit likewise
    // keeps the block within 62 rows.
    const std::vector<std::string> lines =
        PixelFont::wrap(name, (n - 2 * kMargin + 1) / PixelFont::kAdvance, (n - kMargin) / kPitch);
    int top = (n - static_cast<int>(lines.size()) * kPitch) / 2;
    for (const std::string& line : lines) {
        int w = PixelFont::width(line);
        int left = (n - w) / 2;
        for (int y = top; y < top + kPitch; ++y)
            for (int x = left - 1; x <= left + w; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
                p[0] = kBand.r;
                p[1] = kBand.g;
                p[2] = kBand.b;
                p[3] = kBand.a;
            }
        PixelFont::draw(px.data(), n, n, left, top + 1, line, kInk);
        top += kPitch;
    }
    auto* t = new Texture2D();
    t->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, n, n,
                    Size(static_cast<float>(n), static_cast<float>(n)));
    t->setAliasTexParameters();  // the name stays crisp on a scaled sprite
    return t;
}

// A file whose size can be read becomes a pending texture. Everything else goes through Image at
// once, and a failure there ends in a cached placeholder, so asking again does not try the file
// again.
Texture2D* TextureCache::addImage(const std::string& name) {
    const uint64_t now = currentFrame();
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        // Asking again renews the frame number, which keeps a picture shared by two scenes from
        // being removed with the older one.
        it->second.lastAsked = now;
        return it->second.texture.get();
    }
    Entry e;
    e.lastAsked = now;
    if (!name.empty() && !Image::isDeclared(name)) {
        std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(name);
        int w = 0, h = 0;
        if (!bytes.empty() && ImageCodec::readSize(bytes.data(), bytes.size(), Image::kMaxDimension, w, h)) {
            e.texture = RefPtr<Texture2D>(new Texture2D());
            // The new texture starts with one reference and RefPtr adds its own. Giving up the
            // first leaves the cache's as the only one, which the removal methods recognise by a
            // count of 1.
            e.texture->release();
            Texture2D* result = e.texture.get();
            textures_[name] = std::move(e);
            startLoad(name, result, std::move(bytes));
            return result;
        }
    }
    RefPtr<Image> image(new Image());
    image->release();
    if (!name.empty() && image->initWithImageFile(name)) {
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        if (t->initWithImage(image.get())) e.texture = t;
    } else if (name.empty()) {
        logOnce("image:", "Image: a picture without a name was asked for");
    }
    if (!e.texture) {
        Texture2D* p = createPlaceholder(name);
        e.texture = p;
        p->release();
        e.placeholder = true;
    }
    Texture2D* result = e.texture.get();
    textures_[name] = std::move(e);
    return result;
}

// A known key wins before the image is looked at, so even a null image returns the cached texture.
// Unlike asking by name, this does not renew lastAsked.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.texture.get();
    if (!image || !image->getData()) return nullptr;
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    if (!t->initWithImage(image)) return nullptr;
    Entry e;
    e.texture = t;
    e.lastAsked = currentFrame();
    textures_[key] = std::move(e);
    return t.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

bool TextureCache::isPlaceholder(const Texture2D* texture) const {
    // Must come before the lookup's result is read: it can run arrive, which sets the entry's
    // placeholder flag. The call may therefore block while the picture is decoded.
    if (texture && texture->hasPendingPixels()) texture->hasPixels();  // the decoding's outcome
    const Entry* e = entryOf(texture);
    return e && e->placeholder;
}

std::string TextureCache::keyOf(const Texture2D* texture) const {
    for (const auto& [k, e] : textures_)
        if (e.texture.get() == texture) return k;
    return {};
}

// Gives up only the cache's reference, so a texture held elsewhere lives on. Asking for its name
// again then makes a second, separate texture.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

// A pointer got from addImage that nothing has retained no longer points to a texture after this.
void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeUnusedTexturesAskedBetween(uint64_t from, uint64_t to) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Entry& e = it->second;
        // The range is half open: with from 10 and to 20, a texture last asked for in frame 10
        // goes and one asked for in frame 20 stays.
        if (e.texture->getReferenceCount() == 1 && e.lastAsked >= from && e.lastAsked < to)
            it = textures_.erase(it);
        else
            ++it;
    }
}

// Removes textures in use as well, whose holders keep them. Loads already queued are not taken out
// here; decodeLoop or finishLoads drops those whose texture has gone.
void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace platform
