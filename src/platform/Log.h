// Log.h: the game's log of plain text lines. Lines are kept in memory (tests read them) and
// passed on to an optional sink (standard error in the window, nothing in headless runs).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pv
{

class LogBook
{
public:
    void Write(std::string_view line);
    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }
    std::function<void(const std::string&)> sink;

private:
    std::vector<std::string> lines;
};

struct Log
{
    static LogBook& Book();
    static void Write(std::string_view line) { Book().Write(line); }
};

} // namespace pv
