// TableHttp.cpp: answers from the table, each after its frames.
#include "platform/TableHttp.h"

namespace pv
{

void TableHttp::Start(uint64_t id, const std::string& url)
{
    requested.push_back(url);
    Reply reply;
    if (auto it = table.find(url); it != table.end()) reply = it->second;
    else if (auto made = responder ? responder(url) : std::nullopt) reply = *made;
    else reply.error = "cannot reach the server (no network in this run)";
    if (reply.frames < 1) reply.frames = 1;
    waiting.push_back({id, std::move(reply)});
}

void TableHttp::Collect(std::vector<std::pair<uint64_t, HttpAnswer>>& out)
{
    // Answers arrive in the order they were asked for when they are due in the same frame.
    std::vector<Pending> still;
    for (Pending& p : waiting)
    {
        if (--p.reply.frames > 0)
        {
            still.push_back(std::move(p));
            continue;
        }
        // A failed request has no text: a refusal's body is its errorBody.
        HttpAnswer answer{{}, std::move(p.reply.error), {}};
        (answer.error.empty() ? answer.text : answer.errorBody) = std::move(p.reply.text);
        out.push_back({p.id, std::move(answer)});
    }
    waiting = std::move(still);
}

} // namespace pv
