// Log.cpp: the in-memory log with its sink. Memory is bounded so a long soak does not grow.
#include "platform/Log.h"

namespace pv
{

void LogBook::Write(std::string_view line)
{
    if (lines.size() >= 10000) lines.erase(lines.begin(), lines.begin() + 5000);
    lines.emplace_back(line);
    if (sink) sink(lines.back());
}

bool LogBook::Contains(std::string_view fragment) const
{
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace pv
