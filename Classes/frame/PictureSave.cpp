/*
 * Draws a node tree into a window-sized off-screen texture and saves that as a picture file, with
 * the caller's function run from the save's callback.
 */
#include "PictureSave.h"

#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"

using namespace platform;

void PictureSave::write(Node* content, std::initializer_list<Node*> hidden, void (*then)()) {
    Size win = Director::getInstance()->getWinSize();
    auto* rt = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!rt) return;
    rt->setPosition(win.width / 2, win.height / 2);
    rt->begin();
    std::vector<Node*> shown;
    for (Node* n : hidden) {
        // A node listed twice is stored once, as it is already invisible at the second look.
        if (n && n->isVisible()) {
            n->setVisible(false);
            shown.push_back(n);
        }
    }
    if (content) {
        // The parent's transform is passed in so that content lands in the picture where it stands
        // in the window; without a parent, identity does.
        AffineTransform above = content->getParent() ? content->getParent()->getNodeToWorldTransform()
                                                     : AffineTransform::identity();
        content->visit(Renderer::instance(), above, 0);
    }
    for (Node* n : shown) n->setVisible(true);
    rt->end();
    Renderer::instance().render();
    log("Path is => %s", FileUtils::instance().getWritablePath().c_str());
    rt->saveToFile(kFile, true, [then](RenderTexture*, const std::string&) {
        if (then) then();
    });
}
