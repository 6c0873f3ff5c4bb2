// How the desktop plug-in's simulated adverts appear: a rewarded video is a full-screen card with a
// five-second countdown and a close button, an interstitial a two-second card, a banner a strip at the
// bottom edge. The drawing belongs to the UI; headless runs use HeadlessAdPresenter, which shows nothing
// and lets each card run out by itself on real time.
#pragma once

#include <functional>
#include <string_view>

namespace GameClient {

enum class AdKind { RewardedVideo, Interstitial, Banner };

std::string_view AdKindName(AdKind kind);

class IAdPresenter {
  public:
    // `watched`: the card stayed up for its whole duration (a banner reports true when taken down).
    using Finished = std::function<void(bool watched)>;

    virtual ~IAdPresenter() = default;
    // Puts up the card of `kind` for `durationSeconds` of real time; 0 keeps it up until Close (banners).
    // `onFinished` runs once when the card goes away. Showing a kind that is already up replaces it (the
    // old card finishes unwatched).
    virtual void Show(AdKind kind, double durationSeconds, Finished onFinished) = 0;
    // Takes the card of `kind` down now: the player's close button, or hiding the banner.
    virtual void Close(AdKind kind) = 0;
    virtual bool IsShowing(AdKind kind) const = 0;
    // Runs the countdowns; the plug-in calls it once per frame.
    virtual void Update() {}
};

}  // namespace GameClient
