// The contract every client module keeps with the Client: initialise from the tables and the whole save
// document (calling back exactly once, at once or later), hear that all modules are ready, tear down,
// and hand back its own member of the save document.
#pragma once

#include <functional>
#include <string>

#include "data/json/Json.h"

namespace KaloPlugin::Data {
class JsonLiteDB;
}

namespace GameClient {

using KaloPlugin::Data::JsonLiteDB;
using KaloPlugin::Data::Json::JObjectPtr;

class BaseModule {
  public:
    virtual ~BaseModule() = default;

    // Reads tables from `db` and this module's saved member of `save`; calls `done` exactly once.
    virtual void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) = 0;
    // Called on every module once all of them have finished Init.
    virtual void Ready() {}
    // Called when the client is destroyed.
    virtual void Destroy() {}
    // The app went to the background (true) or came back (false); modules hear it in registration order.
    virtual void OnApplicationPause(bool /*pause*/) {}
    // Member name of this module's state in the save document; empty: the module saves nothing.
    virtual std::string ToJsonKey() const { return {}; }
    // This module's state; a null handle: nothing is written.
    virtual JObjectPtr ToJsonValue() const { return nullptr; }
};

// A module that owns a member of the save document whose contents are not read by this build yet.
// It keeps the member exactly as it was loaded and writes it back, so a player's progress stored there
// survives every save until the module that understands it takes over.
class KeptStateModule : public BaseModule {
  public:
    explicit KeptStateModule(std::string saveKey) : saveKey_(std::move(saveKey)) {}

    void Init(JsonLiteDB&, const JObjectPtr& save, std::function<void()> done) override {
        auto member = save ? (*save)[saveKey_] : nullptr;
        kept_ = member ? member->GetObject() : nullptr;
        done();
    }
    std::string ToJsonKey() const override { return saveKey_; }
    JObjectPtr ToJsonValue() const override { return kept_; }

  private:
    std::string saveKey_;
    JObjectPtr kept_;
};

// A module with no saved state that is ready as soon as it is asked.
class StatelessModule : public BaseModule {
  public:
    void Init(JsonLiteDB&, const JObjectPtr&, std::function<void()> done) override { done(); }
};

}  // namespace GameClient
