/*
 * Fires blocks up a column: a block is taken from the item pool, placed at the column's launch
 * point and then started by its Init. Shoot and ShootMulty first ask the guided lesson, then both
 * go through Launch, which hands back a placed block that has not been initialised, so the caller
 * must call Init. The shot sound belongs to Shoot and stays silent until SetAudioClip has loaded a
 * clip.
 */
#include "game/ShooterController.h"

#include "engine/log/Log.h"
#include "game/AudioManager.h"
#include "game/Item.h"
#include "game/MoveBoardController.h"
#include "game/ObjectPoolManager.h"

namespace GameClient {

Item* ShooterController::Launch(int columnIndex, float below) {
    if (columnIndex < 0 || columnIndex >= 4) return nullptr;
    ObjectPoolManager* pools = ObjectPoolManager::Ins();
    eng::Node* block = pools ? pools->GetPooled(PoolType::ItemPool) : nullptr;
    if (!block) return nullptr;
    Item* item = block->GetBehaviour<Item>();
    eng::Node* launch = parents[static_cast<size_t>(columnIndex)].Get();
    // The block is already out of the pool here, so a failure has to put it back or the pool would
    // run short by one.
    if (!item || !launch || !parent) {
        pools->ReturnPooled(PoolType::ItemPool, block);
        return nullptr;
    }
    block->SetParent(parent.Get(), false);
    block->SetActive(true);
    // A reused block can still carry the scale and turn of its last flight, so both are reset.
    block->SetLocalScale({1, 1, 1});
    block->SetRotationZ(0);
    block->SetRotationY(0);
    // The launch point's local position is used as a position under `parent`, so both must share
    // the same local space.
    eng::Vec3 at = launch->LocalPosition();
    at.y -= below;
    block->SetLocalPosition(at);
    return item;
}

namespace {

// The guided first run lets only the column its step asks for fire.
bool LessonAllows(int columnIndex) {
    const MoveBoardController* board = MoveBoardController::instance;
    return !board || board->lesson.AllowsShot(*board, columnIndex);
}

}  // namespace

void ShooterController::Shoot(int columnIndex) {
    if (!LessonAllows(columnIndex)) return;
    ObjectPoolManager* pools = ObjectPoolManager::Ins();
    if (!pools || !pools->Pool(PoolType::ItemPool)) return;
    Item* item = Launch(columnIndex, 0);
    if (!item) return;
    // Played after Launch has succeeded, so an empty pool makes no sound.
    if (shootAudioClip)
        if (AudioManager* audio = AudioManager::Ins()) audio->SfxPlayer.Play(shootAudioClip, shootAudioPath);
    item->Init(columnIndex);
}

void ShooterController::ShootMulty(int index, int columnIndex) {
    if (index < 0 || !LessonAllows(columnIndex)) return;
    if (index == 0) {
        Shoot(columnIndex);
        return;
    }
    // Stacks the blocks downwards from one height below the launch point, leaving that point to
    // the block already fired. With index 3 and a height of 50 they start 50, 100 and 150 below
    // it.
    for (int i = 1; i <= index; ++i) {
        ObjectPoolManager* pools = ObjectPoolManager::Ins();
        ObjectPool* pool = pools ? pools->Pool(PoolType::ItemPool) : nullptr;
        const eng::Node* shape = pool ? pool->Template() : nullptr;
        const Item* templateItem = shape ? shape->GetBehaviour<Item>() : nullptr;
        const float h = templateItem ? templateItem->BoxHeight() : 0;
        if (Item* item = Launch(columnIndex, h * static_cast<float>(i))) item->Init(columnIndex);
    }
}

void ShooterController::SetAudioClip(std::string_view clipName) {
    eng::Log::Info("shootAudioClip:" + shootAudioPath);
    AudioManager* audio = AudioManager::Ins();
    std::string path = "Audio/" + std::string(clipName);
    shootAudioClip = audio ? audio->Load(path) : nullptr;
    // Falls back to the default sound; if that fails too, both clip and path end up empty.
    if (!shootAudioClip) {
        path = "Audio/" + shootSoundName;
        shootAudioClip = audio ? audio->Load(path) : nullptr;
    }
    shootAudioPath = shootAudioClip ? path : std::string();
}

}  // namespace GameClient
