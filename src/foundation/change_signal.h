// CSignal: how a Qt-free model tells the views bound to it that something they show has
// changed. A view connects a handler and keeps the id to disconnect it when it goes away; the
// model emits after each change it makes itself (never for an edit the view passed in). The
// signal owns copies of the handlers; the handlers must not outlive what they capture.
// CChangeSignal says only that something changed; a signal with arguments also says what
// (the bookmark tree's item, for one).
#pragma once

#include <functional>
#include <utility>
#include <vector>

template <typename... TArgs>
class CSignal {
public:
    using Handler = std::function<void(TArgs...)>;

    int Connect(Handler handler) {
        m_handlers.emplace_back(++m_lastId, std::move(handler));
        return m_lastId;
    }
    void Disconnect(int id) {
        std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
    }
    // Calls every handler in the order they connected; a handler may disconnect itself.
    void Emit(TArgs... args) const {
        const auto handlers = m_handlers;
        for (const auto& [id, handler] : handlers) handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_lastId = 0;
};

using CChangeSignal = CSignal<>;
