/*
 * Runs a colouring page: strokes are stamped into canvas_, a render texture added between the
 * paper and the page's line art, so paint stays under the lines. Touch moves either drag the size
 * knob or paint through paintStroke; touch end sets the brush size, turns a page or hands a tapped
 * panel to useTool. paintMode_ (1 paints, 0 erases), colourIndex_ and brushScale_ carry the
 * choices of tools, palette and slider to the next stroke. The opacity of a tool icon or page
 * button doubles as its state, and only one at kLive answers a tap.
 */
#include "Color_Book.h"

#include <algorithm>

#include "frame/HitDetectHelper.h"
#include "frame/Numbered.h"
#include "frame/PictureSave.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"

using namespace platform;
using namespace colorbook;
using platform::ui::Layout;
using platform::ui::ListView;

namespace {

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

// Ends at scale 1 whatever the scale was before, so an icon grown to 1.15 loses that size in a
// pulse.
Sequence* pulse(double half, float low) { return Sequence::create(ScaleTo::create(half, low), ScaleTo::create(half, 1)); }

// Opacity is read back as state in onTouchEnded, so a change of look here also decides whether a
// tap is taken.
void setLook(Sprite* s, uint8_t opacity, const Color3B& colour) {
    s->setOpacity(opacity);
    s->setColor(colour);
}

} // namespace

Scene* Color_Book::createScene() { return createSceneWith<Color_Book>(); }

bool Color_Book::setUpScene() {
    const Size win = Director::getInstance()->getWinSize();
    embedOverlay(20);

    background_ = addPicture(kBackground);
    paper_ = addPicture(kPaper);
    next_ = addPicture(kNextPage);
    previous_ = addPicture(kPreviousPage);
    setLook(previous_, kDimPage, kGrey);
    // The canvas has the window's size and centre, so window points and canvas points agree and
    // paintStroke needs no offset.
    canvas_ = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    canvas_->setPosition(win.width / 2, win.height / 2);
    addChild(canvas_, 0);
    addPicture(kFrame);
    pageArt_ = addFullScreenSprite(numbered(kPagePicture, 1));
    flash_ = addPicture(kFlash);
    flash_->setOpacity(0);
    addPicture(kStrip);

    list_ = ListView::create();
    list_->setContentSize(Size(kListWidth, win.height));
    list_->setAnchorPoint(Vec2(0.5f, 0.5f));
    list_->setPosition(Vec2(kListX, win.height / 2));
    list_->setClippingEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setEnabled(false);  // until the how-to card is dismissed
    addChild(list_, kListZ);

    buildTools();
    pick_ = RenderTexture::create(1024, 768, Texture2D::PixelFormat::RGB888);
    pick_->setPosition(win.width / 2, win.height / 2);
    addChild(pick_, -1);
    buildSlider();
    hint_ = HintCard::add(this, kHintPicture, kHintVoice, kHintZ, true);  // always shown

    buildPalette();
    lock_ = BusyLock(background_);
    brushScale_ = kStartBrushScale;
    paintMode_ = 1;
    page_ = 1;
    hasPainted_ = 0;
    knobDragging_ = 0;
    return true;
}

void Color_Book::buildTools() {
    float y = kFirstPanelY;
    for (int n = 1; n <= kTools; ++n) {
        Sprite* panel = addSprite(kToolPanel, Vec2(0, y));
        panel->setAnchorPoint(Vec2(0, 0.5f));
        const Size ps = panel->getContentSize();
        // Taken off after this panel is placed, so it lowers the next one: with a height of 100
        // the panels would stand at 590, 490, 390 and 290.
        y -= ps.height;
        const ToolIcon& at = kToolIcons[n - 1];
        icons_[n] = addSprite(numbered(kToolIcon, n), Vec2(at.x, ps.height / 2 + at.dy), 0, panel);
        panels_[n] = panel;
    }
    Sprite* camera = icons_[kCamera];
    const Size cs = camera->getContentSize();
    light_ = addSprite(kLight, Vec2(cs.width / 2 + kLightDx, cs.height - kLightDropY), 0, camera);
    light_->setOpacity(0);
    Sprite* clear = icons_[kClear];
    const Size ks = clear->getContentSize();
    // Nothing is painted yet, so the clear tool starts dimmed and refuses taps until
    // lightClearButton.
    setLook(clear, kDimTool, kGrey);
    badge_ = addSprite(kBadge, Vec2(ks.width / 2 + kBadgeDx, ks.height / 2 + kBadgeDy), 0, clear);
    setLook(badge_, kDimTool, kGrey);
}

void Color_Book::buildSlider() {
    const float w = Director::getInstance()->getWinSize().width;
    Sprite* panel = addPicture(kSizePanelRow);
    const float y = panel->getContentSize().height / 2 - kLineDrop;
    addSprite(kSizeLine, Vec2(w / 2, y));
    knob_ = addSprite(kSizeKnob, Vec2(w / 2, y));
}

void Color_Book::buildPalette() {
    colours_.assign(std::begin(kFixedColours), std::end(kFixedColours));
    while (static_cast<int>(colours_.size()) < kColours) {
        Color3B c;
        c.r = static_cast<uint8_t>(Random::next() % kChannelSpan + kChannelLow);
        c.g = static_cast<uint8_t>(Random::next() % kChannelSpan + kChannelLow);
        c.b = static_cast<uint8_t>(Random::next() % kChannelSpan + kChannelLow);
        colours_.push_back(c);
    }
    for (int i = 0; i < kColours; ++i) {
        const Color3B& c = colours_[static_cast<size_t>(i)];
        Layout* item = Layout::create();
        item->setContentSize(kItemSize);
        item->setTouchEnabled(true);
        // The tag leads onPalette back to the colour: 101 is colour 0, 130 is colour 29. colours_
        // and boxes_ share that index, so they must keep the same order.
        item->setTag(kItemTagBase + i);
        Sprite* box = addSprite(kBox, kBoxAt, 0, item);
        box->setTag(kItemTagBase + i);
        const Size bs = box->getContentSize();
        Sprite* tinted = addSprite(kBoxTinted, Vec2(bs.width / 2, bs.height / 2), 0, box);
        tinted->setColor(c);
        addSprite(kBoxTop, Vec2(bs.width / 2, bs.height / 2), 0, box);
        const float mid = tinted->getContentSize().width / 2;
        addSprite(kBrushBack, Vec2(mid, kBrushLayerY), 0, box);
        addSprite(kBrushTinted, Vec2(mid, kBrushLayerY), 0, box)->setColor(c);
        addSprite(kBrushTop, Vec2(mid, kBrushLayerY), 0, box);
        list_->pushBackCustomItem(item);
        items_.push_back(item);
        boxes_.push_back(box);
    }
    list_->addEventListener([this](Ref*, ListView::EventType type) {
        if (type != ListView::EventType::ON_SELECTED_ITEM_END) return;
        // The cast yields nullptr for a missing item or one of another type, and the event is then
        // passed over.
        if (auto* item = dynamic_cast<Layout*>(list_->getItem(list_->getCurSelectedIndex()))) onPalette(item);
    });
}

// --- touches -------------------------------------------------------------------------

bool Color_Book::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = convertTouchToNodeSpace(touch);
    lastPoint_ = p;
    // turnPage holds the lock, so no new touch can paint or turn again while the page button is
    // still pulsing.
    if (lock_.isBusy() || hint_.isMoving()) return false;
    // The tap that closes the card is used up here and does not also paint or press a tool.
    if (hint_.takesTouch(p)) {
        dismissCard();
        return false;
    }
    if (knob_->getBoundingBox().containsPoint(p)) {
        audio().playEffect(kTap);
        // Marks the whole touch as a knob drag: onTouchMoved then paints nothing, and onTouchEnded
        // reads the size and resets the flag.
        knobDragging_ = 1;
    }
    return true;
}

// The card's own tap has played the voice and "Tap.mp3" and sends it away.
void Color_Book::dismissCard() {
    paintMode_ = 1;
    pulseBox(0);
    icons_[kBrush]->setScale(1.15f);
    list_->setEnabled(true);
}

void Color_Book::onTouchMoved(Touch* touch, Event*) {
    const Vec2 cur = convertTouchToNodeSpace(touch);
    if (knobDragging_ == 1) {
        dragKnob(cur);
        return;
    }
    paintStroke(cur, convertToNodeSpace(touch->getPreviousLocation()));
}

void Color_Book::dragKnob(const Vec2& p) {
    // hitTest gets the point in the knob's own space, hence the two conversions. When the finger
    // slips off the knob, the knob stays put until the finger is on it again.
    if (!HitDetectHelper::hitTest(knob_, knob_->convertToNodeSpace(convertToWorldSpace(p)))) return;
    const float mid = Director::getInstance()->getWinSize().width / 2;
    // In a window 1024 wide the knob's centre runs from 400 to 624.
    knob_->setPositionX(std::clamp(p.x, mid - kKnobHalfTrack, mid + kKnobHalfTrack));
}

// One stamp per whole point of the way from cur back to prev (both ends
// included), drawn into the canvas at once when it meets the page.
void Color_Book::paintStroke(const Vec2& cur, const Vec2& prev) {
    log("Color Use %d,%d,%d", pickColour_.r, pickColour_.g, pickColour_.b);
    Renderer& renderer = Renderer::instance();
    canvas_->begin();
    const double d = cur.distance(prev);
    // t counts points from cur: d = 2.5 gives three stamps, at 0, 1 and 2, the last at 0.8 of the
    // way. d = 0 gives a single stamp at cur, and the d > 0 test below keeps it from dividing by
    // zero.
    for (double t = 0; t <= d; t += 1) {
        Sprite* stamp = Sprite::create(kStamp);
        stamp->setScale(brushScale_);
        const Vec2 at = d > 0 ? cur + (prev - cur) * static_cast<float>(t / d) : cur;
        stamp->setPosition(at);
        lastPoint_ = at;
        if (paintMode_ == 1)
            stamp->setColor(colours_[static_cast<size_t>(colourIndex_)]);
        else
            stamp->setBlendFunc(BlendFunc::ERASE);
        // The stamp's whole bounding box is tested, so one centred outside the page still draws if
        // its edge reaches in. Eraser stamps set hasPainted_ as well.
        if (stamp->getBoundingBox().intersectsRect(kDrawingRect)) {
            hasPainted_ = 1;
            stamp->visit(renderer, AffineTransform::identity(), 0);
        }
    }
    canvas_->end();
    renderer.render();
}

// A cancelled touch ends here too, like a release: the knob sets the size
// and the clear button lights, but no page turns and no tool acts.
void Color_Book::onTouchEnded(Touch* touch, Event*) {
    const Vec2 p = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", paper_->getPositionX(), paper_->getPositionY());
    // The opacity test keeps a button that is already lit from starting a second endless wiggle.
    if (hasPainted_ == 1 && icons_[kClear]->getOpacity() != kLive) lightClearButton();
    if (knobDragging_ == 1) {
        const float x = knob_->getPositionX();
        // With the knob at 512 this gives 472 / 624 = 0.756, close to kStartBrushScale. At 400 it
        // gives 0.577 and, being left of 420, drops to 0.327; at 624 it gives 0.936.
        brushScale_ = (x - kKnobOffset) / kKnobSpan;
        log("Brush_Size %f tm %f", brushScale_, x - kKnobOffset);
        if (x < kSmallBelowX) brushScale_ -= kSmallStep;
        knobDragging_ = 0;
    } else if (!touchCancelled()) {
        // turnPage dims next_ on the last page and previous_ on the first, so this test also stops
        // a turn beyond either end.
        if (next_->getBoundingBox().containsPoint(p) && next_->getOpacity() == kLive)
            turnPage(+1);
        else if (previous_->getBoundingBox().containsPoint(p) && previous_->getOpacity() == kLive)
            turnPage(-1);
    }
    if (touchCancelled()) return;
    for (int n = 1; n <= kTools; ++n) {
        // A brush or eraser marked kSelected (254) fails this test, so tapping it again does
        // nothing; a dimmed clear button is passed over the same way.
        if (!panels_[n]->getBoundingBox().containsPoint(p) || icons_[n]->getOpacity() != kLive) continue;
        icons_[n]->runAction(pulse(kToolPulseHalf, 0.9f));
        useTool(n);
        return;
    }
}

void Color_Book::lightClearButton() {
    setLook(badge_, kLive, Color3B::WHITE);
    setLook(icons_[kClear], kLive, Color3B::WHITE);
    // Each round turns 10 degrees away and 10 back, so the badge does not drift however long it
    // runs.
    badge_->runAction(forever(Sequence::create(RotateBy::create(kBadgeHalf, -10), RotateBy::create(kBadgeHalf, 10))));
}

void Color_Book::dimClearButton() {
    badge_->stopAllActions();
    // Stopping can leave the badge at an angle in mid-wiggle, and the next wiggle turns relative
    // to where it stands, so it is set straight by hand.
    badge_->setRotation(0);
    setLook(badge_, kDimTool, kGrey);
    setLook(icons_[kClear], kDimTool, kGrey);
}

// --- pages and tools -------------------------------------------------------------------

void Color_Book::turnPage(int step) {
    // The new page starts with the knob in the middle, the brush chosen, the palette in view and
    // an empty canvas. Strokes are not kept per page, so turning back shows the earlier page
    // unpainted.
    const Size win = Director::getInstance()->getWinSize();
    knob_->setPositionX(win.width / 2);
    brushScale_ = kStartBrushScale;
    paintMode_ = 1;
    list_->setPosition(Vec2(kListX, win.height / 2));
    // The actions are stopped before the looks are set, because a recent choose may still have
    // steps pending that would change the scale and opacity afterwards.
    icons_[kEraser]->stopAllActions();
    icons_[kEraser]->setOpacity(kLive);
    icons_[kEraser]->setScale(1);
    icons_[kBrush]->stopAllActions();
    icons_[kBrush]->setScale(1.15f);
    icons_[kBrush]->setOpacity(kSelected);
    hasPainted_ = 0;
    dimClearButton();
    audio().playEffect(kTap);
    // The lock lasts as long as the tapped button's pulse, two halves of 0.15 s.
    lock_.hold(kPageLock);
    Sprite* tapped = step > 0 ? next_ : previous_;
    Sprite* other = step > 0 ? previous_ : next_;
    tapped->runAction(pulse(kPageButtonHalf, 0.8f));
    canvas_->clear(0, 0, 0, 0);
    page_ = std::clamp(page_ + step, 1, kPages);
    pageArt_->setTexture(numbered(kPagePicture, page_));
    // A turn leaves a page behind it, so the opposite button can be lit at once. The tapped one
    // dims only at an end: from page 24, step +1 gives 25 and greys next_.
    setLook(other, kLive, Color3B::WHITE);
    if (step > 0 && page_ == kPages) setLook(next_, kDimPage, kGrey);
    if (step < 0 && page_ == 1) setLook(previous_, kDimPage, kGrey);
}

void Color_Book::useTool(int n) {
    switch (n) {
    case kBrush:
    case kEraser: choose(n); break;
    case kCamera: savePicture(); break;
    case kClear: clearPage(); break;
    default: break;
    }
}

// The brush brings the palette back; the eraser sends it off screen.
void Color_Book::choose(int n) {
    const float h = Director::getInstance()->getWinSize().height;
    Sprite* chosen = icons_[n];
    Sprite* other = icons_[n == kBrush ? kEraser : kBrush];
    list_->setPosition(Vec2(n == kBrush ? kListX : kListAwayX, h / 2));
    other->stopAllActions();
    other->setScale(1);
    other->setOpacity(kLive);
    // The 0.2 s wait lets the tap pulse from onTouchEnded (2 x 0.1 s) finish, since both change
    // the icon's scale. kSelected is set only after 0.3 s in all, and stopping the icon's actions
    // before then cancels it.
    chosen->runAction(Sequence::create(DelayTime::create(kSelectWait), ScaleTo::create(kSelectGrow, 1.15f),
                                       CallFunc::create([chosen] { chosen->setOpacity(kSelected); })));
    audio().playEffect(kTap);
    paintMode_ = n == kBrush ? 1 : 0;
}

void Color_Book::clearPage() {
    // Only the badge's actions are stopped, so the icon's own tap pulse still runs to its end at
    // scale 1.
    dimClearButton();
    hasPainted_ = 0;
    audio().playEffect(kTap);
    paintMode_ = 1;
    canvas_->clear(0, 0, 0, 0);
}

// The page as the window shows it, without the tools and the palette, then
// the host's album; the flash and the camera's light.
void Color_Book::savePicture() {
    audio().playEffect(kCameraSound);
    // Comes before the flash is raised; the other way round, the flash would be at full opacity
    // when the page is captured.
    PictureSave::write(this, {panels_[1], panels_[2], panels_[3], panels_[4], list_}, &mHelper::saveImageToCameraRoll);
    flash_->setOpacity(255);
    flash_->runAction(Sequence::create(DelayTime::create(0.1), FadeTo::create(0.15, 160), FadeTo::create(0.15, 255),
                                       FadeTo::create(0.15, 0)));
    light_->setOpacity(255);
    light_->runAction(Sequence::create(DelayTime::create(0.1), FadeTo::create(0.35, 0)));
}

// --- the palette -----------------------------------------------------------------------

void Color_Book::onPalette(Layout* item) {
    if (lock_.isBusy()) return;
    item->runAction(Blink::create(kBlink, 1));
    // The old box is stopped before the new one starts, and its scale reset because the stop may
    // catch it between 0.95 and 1. Tapping the current colour again restarts its pulse instead of
    // stacking a second one.
    Sprite* old = boxes_[static_cast<size_t>(colourIndex_)];
    old->stopAllActions();
    old->setScale(1);
    audio().playEffect(kTap);
    colourIndex_ = std::clamp(item->getTag() - kItemTagBase, 0, kColours - 1);
    pulseBox(colourIndex_);
    log("access list viwe %d", item->getTag());
}

void Color_Book::pulseBox(int i) { boxes_[static_cast<size_t>(i)]->runAction(forever(pulse(kPulseHalf, 0.95f))); }

// --- the pick texture ------------------------------------------------------------------

void Color_Book::CheckCaolorIMG() {
    Renderer& renderer = Renderer::instance();
    pick_->beginWithClear(0, 0, 0, 0);
    renderer.render();
    uint8_t pixel[4] = {0, 0, 0, 0};
    renderer.readPixels(static_cast<int>(lastPoint_.x), static_cast<int>(lastPoint_.y), 1, 1, GLTexFormat::RGBA,
                        GLTexType::UNSIGNED_BYTE, pixel);
    pick_->end();
    pick_->clear(0, 0, 0, 0);
    pickColour_.r = pixel[0];
    pickColour_.g = pixel[1];
    pickColour_.b = pixel[2];
}
