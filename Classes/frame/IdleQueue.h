#pragma once
// Idle queues: a skeleton's idle loop, n non-looping animations queued on
// track 0, each of two names by a rule of the scene. Some scenes clear the
// tracks first, others queue behind what plays; nothing refills the queue.
//
//     IdleQueue::queue(dino_, 200, IdleQueue::everyThird(), IdleQueue::Start::ClearFirst);
//     IdleQueue::queue(hatchling_, 200, IdleQueue::oneInThree(), IdleQueue::Start::QueueBehind);
//     IdleQueue::queue(dino, 20, IdleQueue::coin("Level_Idle", "Level_Tap"), IdleQueue::Start::QueueBehind,
//                      "Level_Idle");  // then a looping "Level_Idle"
//
// A rule is asked once per entry, entry 1 first, so a rule that draws from
// the random source draws once per entry, in queue order.
#include <functional>

namespace platform::skeleton {
class SkeletonAnimation;
}

class IdleQueue {
public:
    // The animation of entry i (1 to n).
    using Rule = std::function<const char*(int i)>;
    enum class Start { ClearFirst, QueueBehind };

    // Clears the tracks when asked, queues the n entries, then, when
    // `thenLoop` is given, that animation looping. A null skeleton is left alone.
    static void queue(platform::skeleton::SkeletonAnimation* skeleton, int n, const Rule& rule, Start start,
                      const char* thenLoop = nullptr);

    // The rules the scenes use.
    // `third` for every entry whose number is a multiple of 3, else `idle`.
    static Rule everyThird(const char* idle = "Idle", const char* third = "Idle_EB");
    // `rare` when a fresh draw is divisible by 3, else `idle`.
    static Rule oneInThree(const char* idle = "Idle", const char* rare = "Idle_EB");
    // `odd` when a fresh draw is odd, else `even`.
    static Rule coin(const char* odd, const char* even);
};
