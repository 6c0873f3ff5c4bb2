package com.gaprush.plugin;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class HouseLeaderboardTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void theBestScoreSurvivesARestartAndABrokenFileStartsEmpty() throws Exception {
        File file = new File(folder.getRoot(), "leaderboard.properties");
        Fakes.Log log = new Fakes.Log();
        HouseLeaderboard first = new HouseLeaderboard(file, (id, best) -> { }, log);
        first.load();
        first.report("score", "300");
        first.report("score", " 299 ");
        HouseLeaderboard second = new HouseLeaderboard(file, (id, best) -> { }, log);
        second.load();
        assertEquals(300, second.best("score"));
        assertEquals(0, second.best("other"));
        assertFalse("no temporary file is left", new File(file.getPath() + ".tmp").exists());

        Files.write(file.toPath(), "score=\\u12".getBytes(StandardCharsets.ISO_8859_1));  // a torn escape
        second.load();
        assertEquals(0, second.best("score"));
        assertEquals(1, log.lines.size());
    }
}
