/*
 * Builds the endless movements of the jigsaw scenes. The clouds are created and set moving here,
 * while the hand's loop is only returned, for the caller to run.
 */
#include "JigsawScenery.h"

#include "minigames/JigsawTables.h"
#include "platform/actions/Actions.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

std::array<Sprite*, 3> JigsawScenery::addClouds(Node* parent, const std::array<const char*, 3>& files) {
    std::array<Sprite*, 3> clouds{};
    for (size_t i = 0; i < clouds.size(); ++i) {
        const jigsaw::CloudPath& path = jigsaw::kClouds[i];
        Sprite* cloud = Sprite::create(files[i]);
        cloud->setPosition(path.start);
        parent->addChild(cloud, 0);
        // Cloud 2 enters once from x 1350, then swings between -200 and 1300.
        cloud->runAction(Repeat::create(
            Sequence::create(MoveTo::create(path.out, path.there), MoveTo::create(path.home, path.back)),
            kRepeatForever));
        clouds[i] = cloud;
    }
    return clouds;
}

Repeat* JigsawScenery::handWay(const Vec2& from, const Vec2& to) {
    // Without Place, later rounds would start at `to` and stand still.
    return Repeat::create(Sequence::create(Place::create(from), Show::create(), DelayTime::create(0.1),
                                           MoveTo::create(1.0, to), DelayTime::create(0.1), Hide::create()),
                          kRepeatForever);
}
