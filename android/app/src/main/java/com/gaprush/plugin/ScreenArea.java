package com.gaprush.plugin;

/**
 * A rectangle of the screen as the game sends it for native and floating adverts: "left|top|width|height",
 * each a fraction of the screen, top measured down from the top edge ("0.1|0.2|0.8|0.25").
 */
public final class ScreenArea {
    public final float left;
    public final float top;
    public final float width;
    public final float height;

    private ScreenArea(float left, float top, float width, float height) {
        this.left = left;
        this.top = top;
        this.width = width;
        this.height = height;
    }

    /** The area of `text`, or null when it is not four finite numbers with a positive width and height. */
    public static ScreenArea parse(String text) {
        if (text == null) return null;
        String[] parts = text.split("\\|", -1);
        if (parts.length != 4) return null;
        float[] v = new float[4];
        for (int i = 0; i < 4; ++i) {
            try {
                v[i] = Float.parseFloat(parts[i].trim());
            } catch (NumberFormatException e) {
                return null;
            }
            if (Float.isNaN(v[i]) || Float.isInfinite(v[i])) return null;
        }
        if (v[2] <= 0 || v[3] <= 0) return null;
        return new ScreenArea(v[0], v[1], v[2], v[3]);
    }
}
