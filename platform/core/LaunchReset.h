#pragma once
// One reset back to the state of a freshly launched process.
//
// Some state lives as long as the process: the caches (pictures, parsed
// skeletons, fonts), the renderer's bound state, the singletons' settings and
// the game's program-wide values. The product runs one game per process and
// never has to forget any of it; a test program plays many games one after
// another in one process, and each must start as a new process would.
// resetToLaunchState() gives it that start. The harness runs it when it is
// made; a test fixture that drives the platform without the harness runs it
// in its set-up.
//
// Whoever owns such state says how to forget it, with a hook registered in the
// source file that holds the state:
//
//     namespace {
//     const platform::ResetHook kForgetPictures("texture cache", [] { TextureCache::instance().removeAllTextures(); });
//     }
//
// Decisions:
// - Hooks register at static initialisation, in the owner's own source file.
//   The state and its reset come into a program together (a static library
//   leaves out an object file that nothing refers to, and both go with it),
//   no start-up code keeps a list that can fall behind, and the platform never
//   names the game: the game's files register their hooks the same way.
// - The reset first destroys the director (its scenes leave and are cleaned
//   up) and drains the autorelease pool, so nothing is left running on the
//   state being forgotten. Then every hook runs, in the order of registration,
//   and the pool is drained again so that what the hooks let go of is freed.
// - A hook stands alone: it relies on no other hook having run before or
//   after it, and it only forgets (it starts nothing and opens no backend;
//   what it empties fills again on next use).
// - The application object is not the process's state but its maker's (the
//   host's entry, or a runner handed one), which may make it before the
//   harness: it is left alone.
// - Nothing else made before a reset is used after it. Caches may let go of
//   data that nodes share without owning (parsed skeletons, font atlases):
//   the scenes and the pool are gone by then, and a node kept beyond them by
//   hand must be let go of before the next reset.
// - Hooks are never removed. The reset runs on the frame thread, between
//   frames (never from inside a frame, a hook or a node's callback).
#include <functional>
#include <string>
#include <vector>

namespace platform {

class ResetHook {
public:
    // Registers `forget` under `name` (for the list below) for every later reset.
    ResetHook(const char* name, std::function<void()> forget);
    ResetHook(const ResetHook&) = delete;
    ResetHook& operator=(const ResetHook&) = delete;
};

// Everything the process holds back to launch state: the director, then every hook.
void resetToLaunchState();

// The names of the registered hooks, in the order they run.
std::vector<std::string> resetHookNames();

} // namespace platform
