/*
 * Builds the play scene's node tree under one "Play" root and copies the tuning values into the
 * behaviours on it. The helpers make inactive templates for rows, shots and effects; the builder
 * then adds the live objects. The board controller comes after the nodes it refers to, because its
 * fields take their addresses, and input comes last. The returned struct holds plain pointers into
 * the world's nodes, so it is of use only while that tree exists.
 */
#include "game/BoardScene.h"

#include "client/SingletonHost.h"
#include "engine/physics/Physics2D.h"
#include "game/AudioManager.h"
#include "game/BoardVisual.h"
#include "game/BulletExplode.h"
#include "game/Coin.h"
#include "game/ExplodeParticle.h"
#include "game/FloatTip.h"
#include "game/Item.h"
#include "game/KeyGesture.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/MoveTrail.h"
#include "game/ObjectPoolManager.h"
#include "game/ShooterController.h"
#include "game/TouchGesture.h"

namespace GameClient {
namespace {

// Turns a layer index into a one-bit contact mask: layer 8 gives 256. The index must lie between 0
// and 31, or the shift is undefined.
uint32_t Bit(int layer) {
    return 1u << layer;
}

// Child k is column k, both in position and in columnIndex. Positions and sizes are in reference
// pixels, so copies belong under the scaled board node.
eng::Node& MakeRowTemplate(eng::World& world, eng::Node& holder, const BoardSceneValues& v) {
    eng::Node& row = world.CreateNode("LineItem", &holder);
    for (int k = 0; k < 4; ++k) {
        eng::Node& cell = world.CreateNode("staticball", &row);
        cell.SetLocalPosition({v.columnX[static_cast<size_t>(k)], 0, 0});
        cell.AddBehaviour<BoardVisual>("UI", "", v.cellSize);
        auto& box = cell.AddBehaviour<eng::BoxCollider2D>(v.cellSize);
        box.SetTrigger(true);
        box.SetBody(true);
        box.SetLayer(v.cellLayer);
        // Cells name the "Shoot" line's layer here and the line names theirs in its own mask;
        // change the two together.
        box.SetContactMask(Bit(v.shootLayer));
        auto& item = cell.AddBehaviour<Item>();
        item.columnIndex = k;
        item.itemType = ItemState::Stand;
        // Row cells start hidden: a miss row shows only the shot column.
        cell.SetActive(false);
    }
    auto& line = row.AddBehaviour<LineItem>();
    line.energy = v.rowEnergy;
    line.coinOnCell = v.coinOnCell;
    return row;
}

// Sized in world units, unlike the row cells, because shots do not live under the scaled board.
// The box's own contact mask is empty.
eng::Node& MakeBlockTemplate(eng::World& world, eng::Node& holder, const BoardSceneValues& v) {
    eng::Node& block = world.CreateNode("Bullet", &holder);
    block.AddBehaviour<BoardVisual>("UI", "", v.blockSize);
    auto& box = block.AddBehaviour<eng::BoxCollider2D>(v.blockSize);
    box.SetTrigger(true);
    box.SetLayer(v.blockLayer);
    box.SetContactMask(0);
    auto& item = block.AddBehaviour<Item>();
    item.speed = v.blockSpeed;
    item.itemType = ItemState::Moby;
    return block;
}

// Makes only the node and its sized visual; the caller adds the behaviour that sets one effect
// apart from another.
eng::Node& MakeEffectTemplate(eng::World& world, eng::Node& holder, const char* name, eng::Vec2 size) {
    eng::Node& effect = world.CreateNode(name, &holder);
    effect.AddBehaviour<BoardVisual>("", "", size);
    return effect;
}

}  // namespace

// Each call creates a fresh "Play" node with no parent given. Input and screen fall back to the
// process-wide ones when the options leave them null.
BoardScene BuildBoardScene(eng::World& world, const BoardSceneValues& v, const BoardSceneOptions& options) {
    BoardScene scene;
    eng::Input& input = options.input ? *options.input : eng::Input::Main();
    eng::Screen& screen = options.screen ? *options.screen : eng::Screen::Main();
    eng::Node& root = world.CreateNode("Play");
    scene.root = &root;

    eng::Node& poolRoot = world.CreateNode("ObjectPoolManager", &root);
    scene.pools = &poolRoot.AddBehaviour<SingletonHost<ObjectPoolManager>>(poolRoot).Get();
    eng::Node& audioNode = world.CreateNode("AudioManager", &root);
    scene.audio = &audioNode.AddBehaviour<SingletonHost<AudioManager>>().Get();
    // With an empty list PlayRandomMusic returns without starting a track.
    scene.audio->MusicList = v.musicList;

    // Editor templates: kept inactive; every run copies them with the selected skin's pictures.
    eng::Node& templates = world.CreateNode("Templates", &root);
    // Switched off before the templates are created, so their behaviours are added under an
    // inactive parent from the start.
    templates.SetActive(false);
    scene.templates = &templates;
    eng::Node& rowTemplate = MakeRowTemplate(world, templates, v);
    eng::Node& blockTemplate = MakeBlockTemplate(world, templates, v);
    eng::Node& coinTemplate = world.CreateNode("Coin", &templates);
    // The coin's size is in pixels since it is drawn on a cell: 60 becomes 0.6 world units under
    // the board. Its rise speed below is in world units.
    coinTemplate.AddBehaviour<BoardVisual>("UI", "Coin", v.coinSize);
    auto& coin = coinTemplate.AddBehaviour<Coin>();
    coin.flightTime = v.coinFlightTime;
    coin.spinDegreesPerSecond = v.coinSpinDegreesPerSecond;
    coin.riseSpeed = v.coinRiseSpeed;
    eng::Node& explodeTemplate = MakeEffectTemplate(world, templates, "ExplodeParticle", v.explodeSize);
    explodeTemplate.AddBehaviour<ExplodeParticle>().particleDuration = v.explodeDuration;
    eng::Node& trailTemplate = MakeEffectTemplate(world, templates, "Trail", v.trailSize);
    trailTemplate.AddBehaviour<MoveTrail>();
    eng::Node& impactTemplate = MakeEffectTemplate(world, templates, "BulletParticle", v.bulletExplodeSize);
    impactTemplate.AddBehaviour<BulletExplode>().particleDuration = v.bulletExplodeDuration;

    eng::Node& background = world.CreateNode("GameBg", &root);
    // The height follows from the width at 9:16, 10.8 * 16 / 9 = 19.2, so a changed worldHeight
    // does not resize the background.
    background.AddBehaviour<BoardVisual>("", "", eng::Vec2{v.worldWidth, v.worldWidth * 16 / 9});
    background.SetSorting(-10, 0);

    // The board object: world units in, reference pixels below it.
    eng::Node& boardNode = world.CreateNode("MoveBoard", &root);
    // At 100 pixels per unit the scale is 0.01, which puts the cell column at 405 pixels on world
    // x 4.05.
    const float pixel = 1 / v.pixelsPerUnit;
    boardNode.SetLocalScale({pixel, pixel, pixel});
    eng::Node& rows = world.CreateNode("Rows", &boardNode);
    // Hangs off the root rather than the board, so effects placed here keep their world-unit
    // sizes.
    eng::Node& particles = world.CreateNode("Particles", &root);

    eng::Node& shooterNode = world.CreateNode("Shooter", &root);
    auto& shooter = shooterNode.AddBehaviour<ShooterController>();
    eng::Node& shots = world.CreateNode("Shots", &shooterNode);
    shooter.parent = &shots;
    for (int k = 0; k < 4; ++k) {
        eng::Node& launch = world.CreateNode("Launch" + std::to_string(k), &shooterNode);
        // ColumnWorldX does the same division as the board's scale, so each launch point lies
        // straight below its column while the board is unturned.
        launch.SetLocalPosition({v.ColumnWorldX(k), v.launchY, 0});
        shooter.parents[static_cast<size_t>(k)] = &launch;
    }
    scene.shooter = &shooter;

    eng::Node& shootLine = world.CreateNode("Shoot", &root);
    shootLine.SetLocalPosition({0, v.shootLineY, 0});
    auto& shootBox = shootLine.AddBehaviour<eng::BoxCollider2D>(v.shootLineSize);
    shootBox.SetTrigger(true);
    shootBox.SetLayer(v.shootLayer);
    // The counterpart of the cells' mask: the line looks for layer 8 and the cells for layer 10,
    // with the default values.
    shootBox.SetContactMask(Bit(v.cellLayer));
    scene.shootLine = &shootLine;

    eng::Node& redLine = world.CreateNode("RedLine", &root);
    auto& redVisual = redLine.AddBehaviour<BoardVisual>("UI", "RedLine", v.redLineSize);
    redVisual.tint = {1, 0.2f, 0.2f, 1};
    // Starts hidden; the board gets the pointer below and the scene hands it out as well.
    redLine.SetActive(false);
    scene.redLine = &redLine;

    eng::Node& tipNode = world.CreateNode("FloatTip", &root);
    eng::Node& timer = world.CreateNode("Timer", &tipNode);
    timer.AddBehaviour<BoardVisual>("UI", "HitTimer", eng::Vec2{1.2f, 0.12f});
    auto& tip = tipNode.AddBehaviour<FloatTip>();
    tip.image = &timer;
    scene.floatTip = &tip;

    // The fields below are filled after the behaviour is constructed, so the controller's
    // constructor must not rely on them.
    auto& board = boardNode.AddBehaviour<MoveBoardController>(v);
    board.m_parent = &rows;
    board.particleParent = &particles;
    board.redLine = &redLine;
    board.gameBgRaw = &background;
    // The shooter is a sibling of the board node, so turning that node alone would not carry it
    // along.
    board.turnedWithBoard.push_back(&shooterNode);
    // Filled by position: row, shot, coin, explosion, trail, impact. The arguments are all node
    // pointers, so a swapped pair would still compile.
    board.templates = {&rowTemplate,     &blockTemplate, &coinTemplate,
                       &explodeTemplate, &trailTemplate, &impactTemplate};
    board.wrongClip = v.missSound;
    board.isTest = options.autoFire;
    scene.board = &board;

    eng::Node& inputNode = world.CreateNode("Input", &root);
    // Touch and keys share one input source, so a test that passes its own input drives both.
    scene.touch = &inputNode.AddBehaviour<TouchGesture>(input, screen);
    auto& keys = inputNode.AddBehaviour<KeyGesture>(options.tvMode, input);
    eng::Node& cursor = world.CreateNode("ColumnCursor", &root);
    // Starts on column 0, at world x -4.05 with the default values.
    cursor.SetLocalPosition({v.ColumnWorldX(0), v.cursorY, 0});
    cursor.AddBehaviour<BoardVisual>("UI", "Cursor", v.cursorSize);
    cursor.SetActive(options.tvMode);
    // Handed over even outside TV mode, where the cursor exists but stays inactive.
    keys.cursor = &cursor;
    scene.keys = &keys;
    return scene;
}

}  // namespace GameClient
