package com.gaprush.plugin;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Properties;
import java.util.function.BiConsumer;

/**
 * The leaderboard of a build without a games service: this device's best score of each board, kept in a
 * small properties file and shown by `view` (board id, best score). A score text that is not a whole
 * number is ignored; a lower score never replaces a higher one. The file is written through a temporary
 * file and a rename, so a crash leaves the old best or the new one.
 */
public final class HouseLeaderboard {
    private final File file;
    private final BiConsumer<String, Long> view;
    private final Logger log;
    private final Properties best = new Properties();

    public HouseLeaderboard(File file, BiConsumer<String, Long> view, Logger log) {
        this.file = file;
        this.view = view;
        this.log = log;
    }

    public synchronized void load() {
        best.clear();
        if (!file.exists()) return;
        try (InputStream in = new FileInputStream(file)) {
            best.load(in);
        } catch (IOException | IllegalArgumentException e) {
            log.warn("leaderboard file unreadable, starting empty: " + e.getMessage());
            best.clear();
        }
    }

    public synchronized void report(String board, String score) {
        long value;
        try {
            value = Long.parseLong(score == null ? "" : score.trim());
        } catch (NumberFormatException e) {
            log.warn("leaderboard score is not a number: " + score);
            return;
        }
        if (value <= best(board)) return;
        best.setProperty(board, Long.toString(value));
        store();
    }

    public synchronized long best(String board) {
        try {
            return Long.parseLong(best.getProperty(board, "0"));
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    public void show(String board) {
        view.accept(board, best(board));
    }

    private void store() {
        File temporary = new File(file.getPath() + ".tmp");
        try (OutputStream out = new FileOutputStream(temporary)) {
            best.store(out, null);
            out.flush();
        } catch (IOException e) {
            log.warn("leaderboard not saved: " + e.getMessage());
            return;
        }
        if (!temporary.renameTo(file)) log.warn("leaderboard not saved: rename failed");
    }
}
