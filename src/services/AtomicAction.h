// AtomicAction.h: a notification with any number of handlers, which may be added and removed
// from any thread while it is raised. The handler list is never changed in place: a change builds
// a new list and swaps it in with compare-and-swap, retrying when another change came first, so
// raising the notification always sees a whole list. Look next: AdmobManager.h (onBannedLoaded).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AtomicAction
{
  public:
    using Handler = std::function<void()>;
    using Token = uint64_t; // names a handler for its removal

    Token Add(Handler handler)
    {
        const Token token = nextToken.fetch_add(1);
        Change([&](List& list) { list.push_back({token, handler}); });
        return token;
    }

    void Remove(Token token)
    {
        Change([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.token == token; }); });
    }

    // Calls the handlers there were when it started.
    void Invoke() const
    {
        const std::shared_ptr<const List> now = handlers.load();
        for (const Entry& e : *now)
            if (e.handler) e.handler();
    }

    size_t Count() const { return handlers.load()->size(); }

  private:
    struct Entry
    {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class Edit> void Change(Edit edit)
    {
        std::shared_ptr<const List> seen = handlers.load();
        for (;;)
        {
            auto changed = std::make_shared<List>(*seen);
            edit(*changed);
            if (handlers.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(changed)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers{std::make_shared<const List>()};
    std::atomic<Token> nextToken{1};
};
