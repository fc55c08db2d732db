#pragma once
// A timed action that plays one sound effect for a given time: the effect
// starts when the action starts and is stopped when the action ends or is
// stopped, so a sound longer than the action is cut there. Scenes put it in
// sequences and repeats to time voices and loops against animations.
#include <string>

#include "platform/actions/Action.h"

class SoundAction : public platform::ActionInterval {
public:
    static SoundAction* create(const std::string& fileName, double seconds);
    bool init(const std::string& fileName, double seconds);

    void startWithTarget(platform::Node* target) override;
    void stop() override;
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

    const std::string& getFileName() const { return fileName_; }
    unsigned getID() const { return id_; }

private:
    std::string fileName_;
    unsigned id_ = 0;
};
