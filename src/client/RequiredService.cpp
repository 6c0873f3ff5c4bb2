#include "client/RequiredService.h"

#include <algorithm>

namespace GameClient {

namespace {

// Services are static members of many files, made before main in no fixed order: the list is made on
// first use, so it exists before the first service registers and outlives the last.
std::vector<RequiredServiceBase*>& Registered() {
    static std::vector<RequiredServiceBase*> services;
    return services;
}

}  // namespace

ServiceNotProvided::ServiceNotProvided(const std::string& name)
    : std::logic_error("the service " + name + " was never provided (the app's wiring leaves it out)") {}

RequiredServiceBase::RequiredServiceBase(std::string name) : name_(std::move(name)) {
    Registered().push_back(this);
}

RequiredServiceBase::~RequiredServiceBase() {
    auto& services = Registered();
    services.erase(std::remove(services.begin(), services.end(), this), services.end());
}

void RequiredServiceBase::ThrowNotProvided() const {
    throw ServiceNotProvided(name_);
}

std::vector<std::string> RequiredServiceBase::All() {
    std::vector<std::string> names;
    for (const RequiredServiceBase* service : Registered()) names.push_back(service->Name());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> RequiredServiceBase::Unprovided() {
    std::vector<std::string> names;
    for (const RequiredServiceBase* service : Registered())
        if (!service->Provided()) names.push_back(service->Name());
    std::sort(names.begin(), names.end());
    return names;
}

void RequiredServiceBase::WithdrawAll() {
    for (RequiredServiceBase* service : Registered()) service->Withdraw();
}

}  // namespace GameClient
