/*
 * Describes one touch or key step to the handlers that receive it. The dispatcher builds each
 * event on its stack and passes the same object to one handler after another, so a pointer to it
 * must not be kept after the handler returns.
 */
#pragma once
// Events handed to listeners, and the key codes the game uses.
#include <vector>

namespace platform {

class Touch;

enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,  // the device's back key (Escape and Backspace on the desktop)
    KEY_MENU = 15,
    KEY_SPACE = 59,
    KEY_ENTER = 164,
    KEY_F12 = 212,
};

class Event {
public:
    enum class Type { TOUCH, KEYBOARD };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // Only sets a flag, which the dispatcher reads after the handler returns. Began touches and
    // keys obey it; moves, ends and cancels still go to the remaining claimers.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), code_(code), touch_(touch) {}
    EventCode getEventCode() const { return code_; }
    Touch* getTouch() const { return touch_; }

private:
    EventCode code_;
    // Borrowed: the dispatcher holds the reference and drops it when the touch finishes or nobody
    // claims it.
    Touch* touch_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

} // namespace platform
