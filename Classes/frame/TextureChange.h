#pragma once
// A 0.1 s action that gives the sprite running it a new picture as it starts
// (loaded once through the texture cache and shared); nothing happens during
// the 0.1 s or at the end, so in a sequence the next action starts 0.1 s after
// the swap. The file name is copied: the caller's text need not outlive it.
// A target that is not a sprite is logged and left as it is.
#include <string>

#include "platform/actions/Action.h"

class TextureChange : public platform::ActionInterval {
public:
    static constexpr double kDuration = 0.1;

    static TextureChange* create(const std::string& file);
    bool init(const std::string& file);
    ~TextureChange() override;

    void startWithTarget(platform::Node* target) override;
    TextureChange* clone() const override;
    TextureChange* reverse() const override;

    const std::string& getFileName() const { return file_; }

private:
    std::string file_;
};
