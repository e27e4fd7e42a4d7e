// The layers of the source: a file includes only from its own folder and the folders below it,
// in the order README's Layout gives. Every include under src/ is read; a wrong one is named with
// its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/Paths.h"

namespace
{

// Lowest first.
const std::vector<std::string> kLayers = {"platform", "vocabulary", "presentation", "progress", "level", "services",
                                          "board",    "match",      "play",         "meta",     "app"};

int Rank(const std::string& folder)
{
    const auto at = std::find(kLayers.begin(), kLayers.end(), folder);
    return at == kLayers.end() ? -1 : static_cast<int>(at - kLayers.begin());
}

// Every include of a file under root that reaches into a higher folder, as "file:line: text".
std::vector<std::string> WrongIncludes(const std::filesystem::path& root)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z_]+)/)");
    std::vector<std::string> wrong;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
        const std::string folder = relative.begin()->string();
        const int own = Rank(folder);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const int theirs = Rank(m[1]);
            if (own < 0 || theirs < 0 || theirs > own)
                wrong.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

} // namespace

TEST(Layers, EveryIncludeRunsDownTheLayers)
{
    const std::vector<std::string> wrong = WrongIncludes(std::filesystem::path(SourceDir()) / "src");
    std::string listed;
    for (const std::string& w : wrong) listed += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << "includes against the layer order (README, Layout):" << listed;
}

TEST(Layers, APlantedWrongIncludeIsNamedWithItsFileAndLine)
{
    const auto root = std::filesystem::temp_directory_path() / "plumvale-layers-test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "match");
    std::filesystem::create_directories(root / "rogue");
    std::ofstream(root / "match" / "Fine.cpp") << "#include \"board/Board.h\"\n#include \"match/Item.h\"\n";
    std::ofstream(root / "match" / "Wrong.cpp") << "// a comment\n#include <vector>\n  #include \"play/Hints.h\"\n";
    std::ofstream(root / "rogue" / "Any.h") << "#include \"platform/Log.h\"\n";
    const std::vector<std::string> wrong = WrongIncludes(root);
    std::filesystem::remove_all(root);
    EXPECT_EQ(wrong, (std::vector<std::string>{"match/Wrong.cpp:3:   #include \"play/Hints.h\"",
                                                "rogue/Any.h:1: #include \"platform/Log.h\""}));
}
