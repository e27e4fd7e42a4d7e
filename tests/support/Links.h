// Links.h: the links the game asks to open, recorded for a test. While one lives, the link
// service is a recorder; afterwards it is the null one again.
#pragma once

#include <string>
#include <vector>

struct RecordedLinks
{
    RecordedLinks();
    ~RecordedLinks();
    RecordedLinks(const RecordedLinks&) = delete;
    RecordedLinks& operator=(const RecordedLinks&) = delete;
    std::vector<std::string> opened;
};

// While one lives, the social network says this user is logged in and refuses everything else.
struct LoggedInAs
{
    explicit LoggedInAs(std::string userId);
    ~LoggedInAs();
    LoggedInAs(const LoggedInAs&) = delete;
    LoggedInAs& operator=(const LoggedInAs&) = delete;
};
