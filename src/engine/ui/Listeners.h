// A list of callbacks for a widget event (a click, a toggle's new value, edited text). Listeners added or
// removed while the event is being delivered take effect from the next delivery; a listener that throws
// is logged and the others still run.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace eng {

template <class... Args>
class Listeners {
  public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Callback callback) {
        entries_ = Copy();
        entries_->push_back({++lastId_, std::make_shared<Callback>(std::move(callback))});
        return lastId_;
    }
    void Remove(int id) {
        entries_ = Copy();
        std::erase_if(*entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_ = std::make_shared<std::vector<Entry>>(); }
    size_t Size() const { return entries_ ? entries_->size() : 0; }

    void Invoke(Args... args) const {
        if (!entries_) return;
        auto snapshot = entries_;  // the list in force when the event started
        for (const Entry& entry : *snapshot) {
            try {
                (*entry.callback)(args...);
            } catch (const std::exception& e) {
                Log::Exception("listener", e);
            }
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Callback> callback;
    };
    std::shared_ptr<std::vector<Entry>> Copy() const {
        return entries_ ? std::make_shared<std::vector<Entry>>(*entries_)
                        : std::make_shared<std::vector<Entry>>();
    }
    std::shared_ptr<std::vector<Entry>> entries_;
    int lastId_ = 0;
};

}  // namespace eng
