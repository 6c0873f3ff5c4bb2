package com.gaprush.plugin;

import java.util.function.Consumer;

/**
 * Sign-in of a build without a platform SDK: the player is a guest known by the device id, always signed
 * in; there is no user centre and no social network to connect. Logging out raises the game's
 * "User.Logout" event, as a platform SDK would.
 */
public final class HouseLogin implements PlatformLogin {
    static final String LOGOUT_EVENT = "User.Logout";

    private final DeviceServices device;
    private final CallbackQueue callbacks;
    private final Logger log;

    public HouseLogin(DeviceServices device, CallbackQueue callbacks, Logger log) {
        this.device = device;
        this.callbacks = callbacks;
        this.log = log;
    }

    @Override
    public String savedLogin() {
        return null;
    }

    @Override
    public void login(String ext, Consumer<String> answer) {
        String id = device.deviceId();
        if (id == null || id.isEmpty()) {
            answer.accept(Json.object().put("Status", false).put("Error", "no device id").toString());
            return;
        }
        answer.accept(Json.object().put("Status", true).put("type", "guest").put("openid", id).put("token", "")
                .toString());
    }

    @Override
    public void logout() {
        callbacks.event(LOGOUT_EVENT, "{}");
    }

    @Override
    public void openUserCenter() {
        log.info("guests have no user centre");
    }

    @Override
    public void connect(String network, Consumer<String> answer) {
        answer.accept(Json.object().put("Status", false).put("Error", "no " + network + " in this build").toString());
    }
}
