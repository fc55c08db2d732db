#pragma once
// A picture of what a game shows, saved as "Image_Save.png" in the writable
// folder and then handed to the host: the overlay's share button and the
// colouring book's camera.
//
//     PictureSave::write(this, {toolPanels..., list}, &mHelper::saveImageToCameraRoll);
//
// The picture is window-sized: `content` with everything it holds is drawn
// into it as it stands in the window, while the `hidden` nodes are made
// invisible (and shown again straight after; a node that was already hidden
// stays hidden). The file is written during this frame's drawing, and
// `then` runs in the next frame, once the file is there (RenderTexture's
// save). A file that cannot be written is logged and `then` does not run:
// the host is never asked for a picture that is not there.
#include <initializer_list>

namespace platform {
class Node;
}

class PictureSave {
public:
    PictureSave() = delete;
    static constexpr const char* kFile = "Image_Save.png";
    static void write(platform::Node* content, std::initializer_list<platform::Node*> hidden, void (*then)());
};
