package com.gaprush.plugin;

import java.util.function.Consumer;

/**
 * The platform's sign-in. Each answer is the text of a JSON object with "Status" (true on success); a
 * store build with a login SDK plugs in here.
 */
public interface PlatformLogin {
    /** The login data handed to the game at start (a JSON object text), or null when nobody is signed in. */
    String savedLogin();

    void login(String ext, Consumer<String> answer);

    void logout();

    void openUserCenter();

    void connect(String network, Consumer<String> answer);
}
