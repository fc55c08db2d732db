#pragma once
// A fingerprint of a scene for determinism tests: after a fixed number of
// frames on a fixed seed, the same code must leave the same state, so a
// change that draws random numbers in another order, adds a node in another
// place or starts an animation one frame later shows as a different hash.
//
// What counts, node by node in draw order (z, then arrival), depth first:
// the node's class, tag, name, z, position, anchor, content size, scale,
// rotation, skew, visibility, opacity, colour and number of running actions;
// for a sprite its picture (the name the texture cache holds it under, so a
// stand-in counts by the name it stands in for; a texture the cache does not
// hold, by its pixels), texture rectangle and flips; for a skeleton every
// track's playing entry and queue (animation, loop, track time) and every
// slot's colour; for a particle system whether it is active, its particle
// count and elapsed time. Floats are written with all their digits, so the
// hash is exact, not approximate.
//
// describeSceneState gives the same state as text, one line per node, for
// finding what differs when a hash changes.
#include <cstdint>
#include <string>

namespace platform {

class AudioRecorder;
class Node;

std::string describeSceneState(const Node* root);
uint64_t sceneStateHash(const Node* root);

// The calls a recording audio backend has seen, in order (kind, file, id,
// loop, volume, time): what the scene played and stopped, and when.
uint64_t audioLogHash(const AudioRecorder& audio);

// FNV-1a, 64 bits: the hash both of the above use, for tests that fold
// further values (a random draw, a counter) into a fingerprint.
uint64_t fnv1a(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);
inline uint64_t fnv1a(const std::string& text, uint64_t seed = 14695981039346656037ull) {
    return fnv1a(text.data(), text.size(), seed);
}

} // namespace platform
