package com.gaprush.app;

import android.app.Activity;
import android.app.Dialog;
import android.graphics.Color;
import android.os.Handler;
import android.os.Looper;
import android.view.Gravity;
import android.view.View;
import android.view.ViewGroup;
import android.widget.Button;
import android.widget.FrameLayout;
import android.widget.LinearLayout;
import android.widget.TextView;

import com.gaprush.plugin.AdNetwork;
import com.gaprush.plugin.AdPresenter;

import java.util.function.Consumer;

/**
 * Draws the house adverts over the game: a full-screen card with the game's own message and a countdown,
 * whose close button (focused, so a TV remote's OK or Back closes it) comes on when the countdown ends,
 * and a banner strip along the bottom of the screen.
 *
 * What it cannot do: pictures or video (the cards are the game's own texts). A card that cannot be shown
 * (the activity is finishing) ends at once, unwatched, so the game never waits for it.
 */
final class HouseAdCard implements AdPresenter {
    private final Activity activity;
    private final Handler ui = new Handler(Looper.getMainLooper());
    private TextView banner;

    HouseAdCard(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void showCard(AdNetwork.Kind kind, int seconds, Consumer<Boolean> closed) {
        ui.post(() -> new Card(kind, seconds, closed).show());
    }

    @Override
    public void showBanner() {
        ui.post(() -> {
            if (banner == null) {
                banner = label(activity.getString(R.string.ad_banner), 16);
                banner.setBackgroundColor(activity.getColor(R.color.gap));
                FrameLayout.LayoutParams place = new FrameLayout.LayoutParams(
                        ViewGroup.LayoutParams.MATCH_PARENT, ViewGroup.LayoutParams.WRAP_CONTENT, Gravity.BOTTOM);
                activity.addContentView(banner, place);
            }
            banner.setVisibility(View.VISIBLE);
        });
    }

    @Override
    public void hideBanner() {
        ui.post(() -> {
            if (banner != null) banner.setVisibility(View.GONE);
        });
    }

    private TextView label(String text, int sp) {
        TextView view = new TextView(activity);
        view.setText(text);
        view.setTextSize(sp);
        view.setTextColor(activity.getColor(R.color.text));
        view.setGravity(Gravity.CENTER);
        view.setPadding(24, 24, 24, 24);
        return view;
    }

    /** One card: counts down once a second, then lets the player close it. */
    private final class Card {
        private final Consumer<Boolean> closed;
        private final Dialog dialog = new Dialog(activity, android.R.style.Theme_NoTitleBar_Fullscreen);
        private final TextView countdown;
        private final Button close = new Button(activity);
        private int left;
        private boolean done;

        Card(AdNetwork.Kind kind, int seconds, Consumer<Boolean> closed) {
            this.closed = closed;
            this.left = seconds;
            LinearLayout column = new LinearLayout(activity);
            column.setOrientation(LinearLayout.VERTICAL);
            column.setGravity(Gravity.CENTER);
            column.setBackgroundColor(activity.getColor(R.color.board));
            column.addView(label(activity.getString(R.string.ad_title), 32));
            column.addView(label(activity.getString(kind == AdNetwork.Kind.VIDEO ? R.string.ad_video
                    : R.string.ad_interstitial), 20));
            countdown = label("", 16);
            column.addView(countdown);
            close.setText(R.string.ad_close);
            close.setTextColor(Color.BLACK);
            close.setOnClickListener(v -> finish());
            column.addView(close);
            dialog.setContentView(column);
            dialog.setCancelable(false);
            dialog.setOnCancelListener(d -> finish());
        }

        void show() {
            try {
                dialog.show();
            } catch (RuntimeException cannotShow) {  // a window token that is gone
                done = true;
                closed.accept(false);
                return;
            }
            tick();
        }

        private void tick() {
            if (done) return;
            boolean over = left <= 0;
            countdown.setText(over ? "" : activity.getString(R.string.ad_countdown, left));
            close.setEnabled(over);
            dialog.setCancelable(over);
            if (over) {
                close.requestFocus();
                return;
            }
            --left;
            ui.postDelayed(this::tick, 1000);
        }

        private void finish() {
            if (done) return;
            done = true;
            dialog.dismiss();
            closed.accept(left <= 0);
        }
    }
}
