/*
 * Builds the node tree of the menu world in code, with templates for the layers that have a layout
 * of their own. The layers hang under the safe area, inside the game area, while the edge bars
 * hang directly under the root. Fitting comes after all of these nodes exist, because it works on
 * references to them. The singletons get a separate node outside the UI tree, and their hooks are
 * set last.
 */
#include "ui/MenuScene.h"

#include "client/Client.h"
#include "client/EventManager.h"
#include "client/SingletonHost.h"
#include "client/Utility.h"
#include "data/save/SaveStore.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFocusFrame.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "localization/TvText.h"
#include "ui/LayoutFactory.h"
#include "ui/ModMenu.h"
#include "ui/ModTip.h"
#include "ui/ScreenFit.h"
#include "ui/UIRegistry.h"

namespace KaloUI {

namespace {

// The canvas of its own gives the layer its sorting order, so what is drawn on top follows from
// the order constants and not from the sequence in which the layers are made.
eng::Node& Layer(eng::World& world, const char* name, eng::Node& parent, int order) {
    eng::Node& node = world.CreateNode(name, &parent);
    eng::RectTransform::Ensure(node).Stretch();
    node.AddBehaviour<eng::Canvas>().SetSorting(0, order);
    return node;
}

// A black bar along one side of the root: anchored to that side, as thick as ScreenFit makes it.
eng::Node& Edge(eng::World& world, const char* name, eng::Node& root, eng::Vec2 anchorMin,
                eng::Vec2 anchorMax, eng::Vec2 pivot) {
    // The anchors span one side and the pivot lies on that side, so a bar grows inwards from it.
    // TopEdge, for example, runs from (0, 1) to (1, 1) with pivot (0.5, 1): it has the full width
    // and thickens downwards. With a zero size delta it starts with no thickness.
    eng::Node& node = world.CreateNode(name, &root);
    auto& rect = eng::RectTransform::Ensure(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    node.AddBehaviour<eng::UIImage>().SetColor({0, 0, 0, 1});
    node.AddBehaviour<eng::Canvas>().SetSorting(0, kEdgeOrder);
    node.SetActive(false);
    return node;
}

// A layer made from its layout (Black, WaitTip), sorted on its own.
void LayoutLayer(const TemplateFactory& factory, const char* templateName, eng::Node& parent, int order) {
    eng::Node* node = factory(templateName, &parent);
    if (!node) {
        eng::Log::Error(std::string("menu scene: no ") + templateName);
        return;
    }
    // A layout may bring its own canvas; that one is reused and given the layer's order, and one
    // is added where there is none.
    if (!node->GetBehaviour<eng::Canvas>()) node->AddBehaviour<eng::Canvas>();
    node->GetBehaviour<eng::Canvas>()->SetSorting(0, order);
}

}  // namespace

void BuildMenuScene(eng::World& world) {
    RegisterUIBehaviours();
    if (eng::UISystem* ui = eng::UISystem::Of(world))
        ui->SetLocalizer([](std::string_view key) { return TvText::T(key); });
    // A factory already set as the modules' default wins, so these layers come from the same
    // source as the modules' screens; the layout files are the fallback.
    TemplateFactory factory = UIModBase::DefaultFactory();
    if (!factory) factory = MakeLayoutFactory(world);

    eng::Node& root = world.CreateNode("UIRoot");
    root.AddBehaviour<eng::Canvas>();
    eng::Node& gameArea = world.CreateNode("GameArea", &root);
    eng::RectTransform::Ensure(gameArea).SetSize(eng::Canvas::kDefaultReference);
    eng::Node& safeArea = world.CreateNode("SafeArea", &gameArea);
    eng::RectTransform::Ensure(safeArea).SetSize(eng::Canvas::kDefaultReference);

    Layer(world, "ModMenu", safeArea, kMenuOrder).AddBehaviour<ModMenu>();
    LayoutLayer(factory, "UI/Black", safeArea, kBlackOrder);
    LayoutLayer(factory, "UI/WaitTip", safeArea, kWaitTipOrder);
    Layer(world, "ModTip", safeArea, kTipOrder).AddBehaviour<ModTip>();
    Layer(world, "FocusFrame", safeArea, kFocusFrameOrder).AddBehaviour<eng::UIFocusFrame>();

    eng::Node& top = Edge(world, "TopEdge", root, {0, 1}, {1, 1}, {0.5f, 1});
    eng::Node& bottom = Edge(world, "BottomEdge", root, {0, 0}, {1, 0}, {0.5f, 0});
    eng::Node& left = Edge(world, "LeftEdge", root, {0, 0}, {0, 1}, {0, 0.5f});
    eng::Node& right = Edge(world, "RightEdge", root, {1, 0}, {1, 1}, {1, 0.5f});

    ScreenFit& fit = root.AddBehaviour<ScreenFit>();
    fit.Canvas = root;
    fit.GameArea = gameArea;
    fit.SafeArea = safeArea;
    fit.TopEdge = top;
    fit.BottomEdge = bottom;
    fit.LeftEdge = left;
    fit.RightEdge = right;
    // The references above are assigned after the behaviour was added, and a fit with a reference
    // missing is skipped, so the fit is asked for explicitly once they are all in place.
    fit.Fit();

    eng::Node& singletons = world.CreateNode("Singletons");
    singletons.AddBehaviour<GameClient::SingletonHost<GameClient::Utility>>(world.GetClock());
    singletons.AddBehaviour<GameClient::SingletonHost<GameClient::EventManager>>();
    // Timers run only once the client has started; the full reset is the data layer's.
    if (auto* utility = GameClient::Utility::Ins()) utility->SetRunGate(&GameClient::Client::IsInited);
    GameClient::EventManager::SetFullReset(&KaloPlugin::Data::ResetAllPlayerData);
}

}  // namespace KaloUI
