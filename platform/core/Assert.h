#pragma once
// The debug assertion: when the condition is false it writes one log line,
//     "Assertion failed: <message> (<file>:<line>)"
// and the program goes on. It never aborts: a child's game keeps running past
// a broken expectation, and the line tells the developer where it broke.
// It is kept in every build (it costs a test and, when it fails, a log line),
// so what a test sees in a debug build is what a device logs.
//
//     DINO_ASSERT(format == PixelFormat::RGBA8888, "the canvas is RGBA");
namespace platform {

// Writes the assertion's log line; DINO_ASSERT calls it.
void assertFailed(const char* message, const char* file, int line);

} // namespace platform

#define DINO_ASSERT(cond, message)                                          \
    do {                                                                    \
        if (!(cond)) ::platform::assertFailed((message), __FILE__, __LINE__); \
    } while (0)
