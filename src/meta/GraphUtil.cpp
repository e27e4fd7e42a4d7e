// GraphUtil.cpp: the picture query.
#include "meta/GraphUtil.h"

#include "platform/Http.h"

std::string GraphUtil::GetPictureQuery(const std::string& id, std::optional<int> width,
                                       std::optional<int> height, const std::string& type, bool onlyURL)
{
    std::string query;
    if (width) query += "&width=" + std::to_string(*width);
    if (height) query += "&height=" + std::to_string(*height);
    if (!type.empty()) query += "&type=" + pv::EscapeURL(type);
    if (onlyURL) query += "&redirect=false";
    if (!query.empty()) query[0] = '?';
    // The id is a path segment: whatever it holds stays inside it.
    return "/" + pv::EscapeURL(id) + "/picture" + query;
}
