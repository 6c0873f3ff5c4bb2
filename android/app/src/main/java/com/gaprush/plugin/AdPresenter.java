package com.gaprush.plugin;

import java.util.function.Consumer;

/** Draws the house adverts (HouseAdCard in the app): full-screen cards with a countdown, and the banner. */
public interface AdPresenter {
    /**
     * Shows a full-screen card that the player can close once `seconds` have run down; `closed` gets true
     * when the countdown ran to its end before the card was closed.
     */
    void showCard(AdNetwork.Kind kind, int seconds, Consumer<Boolean> closed);

    void showBanner();

    void hideBanner();
}
