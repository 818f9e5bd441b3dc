/*
 * Measures the CPU time of one Runtime::frame over a grid of crates copied from the shipped
 * template. frameCostFigure loads the templates and stops unless the crate still matches
 * CrateShape, since the figure is meant to stand beside a raw Box2D program that builds its crates
 * from that shape. It then puts a ground and the grid under one root, hands that to the runtime,
 * and runs untimed frames until the tower is warm or settled. Only the frames after that are on
 * the clock.
 */
#include "bench/figures/FrameCost.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameClasses.h"
#include "bench/Clocks.h"
#include "bench/CrateGrid.h"
#include "platform/core/Components.h"
#include "platform/base/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"

namespace cs::bench {

namespace {

constexpr const char* kCrateTemplate = "CrateBoxes/Default";

// The tolerance is absolute, enough to absorb float rounding in the loaded values; a difference of
// 0.001 in friction still counts as a mismatch.
bool near(float a, float b) { return std::fabs(a - b) < 1e-6f; }

// The shipped crate's body and collider, checked against the shape the raw
// Box2D program builds; "" or what differs.
std::string checkShippedCrate(const GameObject& crate)
{
    // Both components must be present before anything is compared, because the checks below read
    // through the two pointers.
    const auto* collider = crate.get<BoxCollider>();
    const auto* body = crate.get<Body>();
    if (collider == nullptr || body == nullptr)
        return std::string(kCrateTemplate) + " has no Body or no BoxCollider";
    const CrateShape shape;
    if (!near(collider->size.x, shape.size) || !near(collider->size.y, shape.size) ||
        !near(collider->friction, shape.friction) || !near(collider->restitution, shape.restitution) ||
        !near(collider->density, shape.density) || body->bodyType() != Body::Type::Dynamic)
        return std::string(kCrateTemplate) +
               " no longer matches bench/CrateGrid.h (size, friction, restitution, density, dynamic): update "
               "CrateShape so that the raw Box2D floor builds the same crate";
    return "";
}

// A crate as the template makes it, without its behaviour: the swing and the
// landing belong to a level, and the figure is about the frame around physics.
std::unique_ptr<GameObject> crateFrom(const GameObject& original, Vec3 position)
{
    auto crate = std::make_unique<GameObject>(original.name());
    crate->setTag(original.tag());
    // Copies by a list of wanted types, so a component added to the template later stays out of
    // the figure until it is named here. Each one is cloned, which leaves the template as it was
    // for the next crate.
    for (const auto& c : original.components())
        if (dynamic_cast<const Body*>(c.get()) || dynamic_cast<const BoxCollider*>(c.get()) ||
            dynamic_cast<const Sprite*>(c.get()))
            crate->addComponent(c->clone());
    crate->setLocalPosition(position);
    return crate;
}

std::unique_ptr<GameObject> groundFor(const CrateGrid& grid)
{
    const GroundShape shape;
    auto ground = std::make_unique<GameObject>("Ground");
    ground->setTag("Platform");
    auto& collider = ground->add<BoxCollider>();
    collider.size = {grid.groundWidth(), shape.height};
    collider.friction = shape.friction;
    collider.restitution = shape.restitution;
    collider.density = shape.density;
    // The centre lies half a height below zero, which puts the ground's top edge at y = 0: a
    // height of 2 gives a centre of -1.
    ground->setLocalPosition({0.0f, -0.5f * shape.height, 0.0f});
    return ground;
}

// Objects without a Body are passed over. The ground is given a collider but no Body, so it does
// not add to the count.
int awakeCrates(Runtime& rt)
{
    int awake = 0;
    rt.forEachLive([&](GameObject& o) {
        if (const auto* body = o.get<Body>())
            awake += body->awakeInPhysics() ? 1 : 0;
    });
    return awake;
}

}  // namespace

int frameCostFigure(int crates, bool awake)
{
    registerGameClasses();
    Runtime rt;
    rt.log().setEcho(false);
    const std::string templates = (std::filesystem::path(findDataDir()) / "templates.json").string();
    // An empty string means the templates loaded; any other is the message to print.
    if (std::string err = SceneLoader::loadTemplates(templates, rt.templates()); !err.empty()) {
        std::fprintf(stderr, "frame-cost: %s\n", err.c_str());
        return 1;
    }
    const GameObject* original = rt.findTemplate(kCrateTemplate);
    if (original == nullptr) {
        std::fprintf(stderr, "frame-cost: %s: no template %s\n", templates.c_str(), kCrateTemplate);
        return 1;
    }
    // Checked before any scene is built, so a changed template ends the run with an error, not
    // with a number that compares two different crates.
    if (std::string err = checkShippedCrate(*original); !err.empty()) {
        std::fprintf(stderr, "frame-cost: %s: %s\n", templates.c_str(), err.c_str());
        return 1;
    }

    PhysicsSettings settings;
    settings.allowSleeping = !awake;
    if (awake) {
        // Against a plain Box2D world with sleeping off: none of our ways of resting a tower either.
        settings.freezeDepth = 0;
        settings.earlySleepSeconds = 0.0f;
    }
    // Set before the first frame, so the warm-up already runs under the same settings as the timed
    // frames.
    rt.setPhysicsSettings(settings);
    const CrateGrid grid = CrateGrid::ofCrates(crates);
    const CrateShape shape;
    auto scene = std::make_unique<GameObject>("Tower");
    scene->addChild(groundFor(grid));
    for (int c = 0; c < grid.columns; ++c)
        for (int r = 0; r < grid.rows; ++r)
            scene->addChild(crateFrom(*original, {grid.x(c), grid.y(r, shape), 0.0f}));
    rt.adoptScene("Tower", std::move(scene));

    // The awake run needs only a warm-up, while the settled one must give the tower time to come
    // to rest first.
    const int warmUp = awake ? kWarmUpFrames : kSettleFrames;
    for (int f = 0; f < warmUp; ++f)
        rt.frame(1.0f / 60.0f);
    // Counted before the clock is read, which keeps the walk over the objects out of the time. In
    // the settled case it shows how many bodies had in fact not gone to sleep.
    const int awakeAtStart = awakeCrates(rt);
    const double start = cpuSeconds();
    for (int f = 0; f < kTimedFrames; ++f)
        rt.frame(1.0f / 60.0f);
    const double seconds = cpuSeconds() - start;
    // Prints the grid's own count, not the one asked for. Seconds become microseconds per frame:
    // 0.3 s over 600 frames would print 500.00.
    std::printf("crates=%d awake_bodies=%d us_per_frame=%.2f\n", grid.crates(), awakeAtStart,
                seconds * 1e6 / kTimedFrames);
    return 0;
}

}  // namespace cs::bench
