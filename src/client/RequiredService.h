// A service that a piece of the game needs from a layer above it, provided by the app (the composition
// root, src/app) when it wires the game: a named function with no default. Calling one that was never
// provided throws ServiceNotProvided with its name, so a forgotten wire fails loudly where it is used
// instead of quietly doing nothing; and every required service is listed, so the start-up check can
// name each one the wiring left out.
//
// Declared beside the piece that uses it, provided by assignment in the app:
//     static inline GameClient::RequiredService<void()> quit{"MainBoard::quit"};
//     MainBoard::quit = [] { ... };        // in src/app
//     MainBoard::quit();                   // in the board; throws while unprovided
// Tests provide their own implementation the same way and withdraw it when they end.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GameClient {

class ServiceNotProvided : public std::logic_error {
  public:
    explicit ServiceNotProvided(const std::string& name);
};

// What every required service has, whatever it is called with: its name and whether it is provided.
class RequiredServiceBase {
  public:
    RequiredServiceBase(const RequiredServiceBase&) = delete;
    RequiredServiceBase& operator=(const RequiredServiceBase&) = delete;

    const std::string& Name() const { return name_; }
    virtual bool Provided() const = 0;
    virtual void Withdraw() = 0;

    // Every required service of the program, by name, sorted.
    static std::vector<std::string> All();
    // The names of those not provided now.
    static std::vector<std::string> Unprovided();
    // Withdraws every service (tests start from an unwired game with it).
    static void WithdrawAll();

  protected:
    explicit RequiredServiceBase(std::string name);
    ~RequiredServiceBase();
    [[noreturn]] void ThrowNotProvided() const;

  private:
    std::string name_;
};

template <class Signature>
class RequiredService;

template <class R, class... Args>
class RequiredService<R(Args...)> final : public RequiredServiceBase {
  public:
    using Function = std::function<R(Args...)>;

    explicit RequiredService(std::string name) : RequiredServiceBase(std::move(name)) {}

    // Provides the service; an empty function is refused (withdrawing is said with Withdraw).
    RequiredService& operator=(Function function) {
        if (!function) throw std::invalid_argument("an empty function cannot provide " + Name());
        function_ = std::move(function);
        return *this;
    }

    R operator()(Args... args) const {
        if (!function_) ThrowNotProvided();
        return function_(std::forward<Args>(args)...);
    }

    bool Provided() const override { return static_cast<bool>(function_); }
    void Withdraw() override { function_ = nullptr; }

  private:
    Function function_;
};

}  // namespace GameClient
