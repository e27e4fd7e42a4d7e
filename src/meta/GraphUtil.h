// GraphUtil.h: building graph queries.
#pragma once

#include <optional>
#include <string>

struct GraphUtil
{
    // "/ID/picture", followed by "?width=W&height=H&type=T&redirect=false" with only the parts
    // given (an empty type is none; redirect=false asks for the picture's address instead of
    // the picture itself).
    static std::string GetPictureQuery(const std::string& id, std::optional<int> width = std::nullopt,
                                       std::optional<int> height = std::nullopt, const std::string& type = {},
                                       bool onlyURL = false);
};
