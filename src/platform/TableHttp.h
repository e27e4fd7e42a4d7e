// TableHttp.h: the HTTP backend of tests and headless runs (see Http.h for the interface).
//
// Implements: answers looked up by the exact URL in a table, each after a number of frames of
// its own (one by default: at the next frame's delivery), as a body or as an error; a responder
// function for answers that depend on the request; the list of every URL asked for, in order.
// A URL with no answer fails with "cannot reach the server (no network in this run)", so an
// empty table is a machine without network, the same on every run.
// Lacks: any network, headers, status codes apart from what an error text says.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace pv
{

class TableHttp : public HttpBackend
{
public:
    struct Reply
    {
        std::string text;  // with an error, the refusal's body (HttpAnswer::errorBody)
        std::string error; // not empty: the transfer fails with this text
        int frames = 1;    // deliveries until the answer arrives; at least one
    };

    void Answer(const std::string& url, std::string text, int frames = 1) { table[url] = {std::move(text), {}, frames}; }
    void Fail(const std::string& url, std::string error, int frames = 1) { table[url] = {{}, std::move(error), frames}; }
    // Asked for URLs the table lacks; nothing: the URL fails as unreachable.
    std::function<std::optional<Reply>(const std::string& url)> responder;

    void Start(uint64_t id, const std::string& url) override;
    void Collect(std::vector<std::pair<uint64_t, HttpAnswer>>& out) override;

    std::vector<std::string> requested;
    size_t Waiting() const { return waiting.size(); }

private:
    struct Pending
    {
        uint64_t id;
        Reply reply;
    };
    std::map<std::string, Reply> table;
    std::vector<Pending> waiting;
};

} // namespace pv
