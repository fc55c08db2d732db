/*
 * Draws times and heights for drifting clouds and builds the endless pass from one placement and
 * two moves.
 */
#include "CloudDrift.h"

#include "platform/actions/Actions.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"

using namespace platform;

double CloudDrift::leg() { return 17.0 + 3.0 * Random::unit(); }

float CloudDrift::height() { return 500.0f + 300.0f * Random::unitFloat(); }

double CloudDrift::wait() { return 2.5 + 1.5 * Random::unitInclusive(); }

void CloudDrift::run(Node* cloud, const Vec2& start, double legA, const Vec2& to, double legB, const Vec2& back,
                     double delay) {
    if (!cloud) return;
    auto* pass = Repeat::create(
        Sequence::create(Place::create(start), MoveTo::create(legA, to), MoveTo::create(legB, back)), kRepeatForever);
    // The wait stays outside the repeat, so it passes once; inside, it would hold up every pass.
    if (delay > 0)
        cloud->runAction(Sequence::create(DelayTime::create(delay), pass));
    else
        cloud->runAction(pass);
}
