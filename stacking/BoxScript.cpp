#include "stacking/BoxScript.h"

#include "level/Vibration.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "stacking/BoxSpawner.h"
#include "stacking/CrateStack.h"
#include "stacking/PerfectDrops.h"

namespace cs {

namespace {
constexpr float kLandingDelay = 0.5f;
}

void BoxScript::describe(Describe<BoxScript>& d)
{
    d.name("BoxScript")
        .field("boxFall", &BoxScript::boxFall)
        .field("dropSound", &BoxScript::dropSound)
        .operation("Landed", &BoxScript::Landed)
        .operation("RestartGame", &BoxScript::RestartGame)
        .operation("DropBox", &BoxScript::DropBox);
}

bool BoxScript::haveManager()
{
    if (GameManager::instan)
        return true;
    if (!warnedNoManager) {
        warnedNoManager = true;
        log().warning("crate '" + owner()->name() + "': no level manager in this scene, so it cannot swing");
    }
    return false;
}

void BoxScript::awake()
{
    myBody = owner()->get<Body>();
    if (myBody != nullptr)
        myBody->setGravityScale(0.0f);
    else
        log().warning("crate '" + owner()->name() + "' has no body; it cannot fall");
    canMove = true;
}

void BoxScript::start()
{
    // Half of the crates set off the other way. The speed belongs to the
    // manager and is shared, so a crate never resets it to a fixed sign.
    const int draw = random().range(0, 2);
    if (draw == 1 && haveManager())
        GameManager::instan->move_Speed = -GameManager::instan->move_Speed;
}

void BoxScript::update()
{
    SpawnBox1();
    MoveBox();
}

void BoxScript::SpawnBox1()
{
    if (!GameManager::gameover && !GameManager::LevelCompleted && input().pointerWentDown())
        DropBox();
}

void BoxScript::DropBox()
{
    const bool wasHeld = canMove;
    canMove = false;
    const float scale = static_cast<float>(random().range(2, 4));
    if (myBody != nullptr)
        myBody->setGravityScale(scale);
    // The tap is heard at once; the landing is a second away.
    if (wasHeld)
        playSoundOf(dropSound);
    // It was touched while it hung; the contact that lands it may already be
    // going on, so no new one will come. Land it from the drop instead.
    if (wasHeld && landedWhileHeld) {
        landedWhileHeld = false;
        invoke("Landed", kLandingDelay);
    }
}

void BoxScript::MoveBox()
{
    if (!canMove || !haveManager())
        return;
    GameManager& manager = *GameManager::instan;
    Vec3 p = owner()->position();
    const float x = p.x + manager.move_Speed * deltaTime();
    // Strict tests, and no clamp: the crate may stand just beyond a limit on
    // the frame it turns. It turns only while it heads further out: after a
    // long frame (a hitch, the first frame after loading) it can stand beyond
    // the limit by more than the next, shorter step, and turning again there
    // would hold it trembling at the edge for good.
    if (x > manager.max_X && manager.move_Speed > 0.0f)
        manager.move_Speed = -manager.move_Speed;
    else if (x < manager.min_X && manager.move_Speed < 0.0f)
        manager.move_Speed = -manager.move_Speed;
    owner()->setPosition({x, p.y, p.z});
}

void BoxScript::onContact(GameObject& other)
{
    if (ignoreCollision)
        return;
    judgeFirstLanding(other);
    if (other.tag() == "Platform") {
        invoke("Landed", kLandingDelay);
        ignoreTrigger = true;
    }
    if (other.tag() == "Box") {
        if (GameObject* holder = boxFall.get())
            if (auto* sound = holder->get<SoundSource>())
                sound->setEnabled(true);
        invoke("Landed", kLandingDelay);
        ignoreCollision = true;
    }
}

// Only a dropped crate's first touch of the ground or a crate is its landing;
// a hanging crate that is brushed has not been dropped at all.
void BoxScript::judgeFirstLanding(GameObject& other)
{
    if (judged || canMove || (other.tag() != "Platform" && other.tag() != "Box"))
        return;
    judged = true;
    Vibration::landed(store());
    countedLost = !PerfectDrops::crateLanded(*owner(), other);
}

void BoxScript::onTrigger(GameObject& other)
{
    if (ignoreTrigger)
        return;
    if (other.tag() == "GameOver") {
        if (!countedLost)
            PerfectDrops::crateFellOff();
        countedLost = true;
        cancelInvoke("Landed");
        gameOver = true;
        ignoreTrigger = true;
    }
}

void BoxScript::Landed()
{
    if (gameOver)
        return;
    // A hanging crate has not landed, whatever touched it: two crates made
    // side by side at the spawn point would otherwise each ask for another,
    // which again appear there, without end.
    if (canMove) {
        landedWhileHeld = true;
        return;
    }
    ignoreCollision = true;
    ignoreTrigger = true;
    settleInStack();
    // Every contact before this call scheduled one (a bounce, the ground and
    // the crate beside it); the crate still brings one next crate, not one each.
    if (askedForNext)
        return;
    askedForNext = true;
    if (BoxSpawner* spawner = BoxSpawner::instance.get())
        spawner->SpawnNewBox();
    else
        log().warning("crate '" + owner()->name() + "' landed, but no spawner is registered to make the next one");
}

// Settled for good: nothing is left for its update but the tap check, which
// the stack does for all its settled crates at once.
void BoxScript::settleInStack()
{
    if (!keptInStack || settledInStack)
        return;
    settledInStack = true;
    CrateStack::live().settled(*this);
    setUpdating(false);
}

void BoxScript::RestartGame()
{
    if (haveManager())
        GameManager::instan->GameOver();
}

}  // namespace cs
