/*
 * Routes sign-in and the user centre to either the plug-in's native module or the account service,
 * judged by UseZuno in the client's configuration. Init may turn that flag on itself, so it
 * belongs before Login and OpenUserCenter, which read the flag again on each call. Results come
 * back through callbacks, and Init also keeps its result in LoginData.
 */
#include "platform/login/LoginModule.h"

#include "client/Client.h"
#include "platform/native/NativeModule.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;

namespace {

ClientConfig* Config() {
    Client* client = Client::Ins();
    return client ? &client->Config : nullptr;
}

NativeModule* Native() {
    Client* client = Client::Ins();
    return client ? client->Native : nullptr;
}

}  // namespace

void LoginModule::Init(std::function<void()> cb) {
    if (NativeModule* native = Native()) native->RegisterEvent(Defines::LogoutEvent, logoutListener_);
    ClientConfig* config = Config();
    // Changes the client's own configuration, not a copy, so a remembered user name keeps later
    // calls on the account service too.
    if (config && !config->UseZuno && !RVPassLogin::Username().empty()) config->UseZuno = true;
    if (!config || !config->UseZuno) {
        if (cb) cb();
        return;
    }
    RVPassLogin::SetAppID(config->ZunoAppID);
    // An automatic login's answer that comes after the module is gone is dropped.
    eng::Handle<LoginModule> self = this;
    // LoginData is set before cb runs, so cb can read it; it is null when the login failed or no
    // complete credentials were stored.
    RVPassLogin::AutoLogin([self, cb = std::move(cb)](const JObjectPtr& result) {
        if (!self) return;
        self->LoginData = result;
        if (cb) cb();
    });
}

void LoginModule::Login(bool isAuto, RVPassLogin::LoginCallback cb) {
    ClientConfig* config = Config();
    if (config && config->UseZuno) {
        openRVPassScreen(config->ZunoAppID, std::move(cb));
        return;
    }
    NativeModule* native = Native();
    if (!native) {
        if (cb) cb(nullptr);
        return;
    }
    JObjectPtr ext = JObject::New();
    ext->Add("autoVisitor", isAuto);
    native->Login(ext, [cb = std::move(cb)](const JObjectPtr& answer) {
        if (cb) cb(answer);
    });
}

void LoginModule::Logout() {
    if (NativeModule* native = Native()) native->Logout();
}

void LoginModule::OpenUserCenter() {
    ClientConfig* config = Config();
    if (config && config->UseZuno) {
        RVPassLogin::SetAppID(config->ZunoAppID);
        RVPassLogin::OpenUserCenter();
    } else if (NativeModule* native = Native()) {
        native->OpenUserCenter();
    }
}

}  // namespace GameClient
