// FBShare.cpp: the share after a win and its result.
#include "meta/FBShare.h"

#include <string>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/Services.h"
#include "vocabulary/StoreLinks.h"

using namespace pv;

// Builds a share text from the board's stars and the current level, sends it with the store link
// and picture, and logs the result. The caller's handler runs only when the result carries an
// error.
void FBShare::ShareBrag(std::function<void(const std::string& error)> failed)
{
    // Without a board the text says 0 stars, and without a level loader it says level 0; the share
    // goes out all the same.
    int stars = 0;
    if (GameObject* o = GameObject::Find("Board"))
        if (const Board* board = o->GetComponent<Board>()) stars = board->star;
    const int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    Services::Social().ShareLink(StoreLinks::GamePage(), "Great, checkout my score!",
                                 "I am on a roll! I earned " + std::to_string(stars) +
                                     " stars when completing level " + std::to_string(level) +
                                     " in Plumvale! Play for free and see how you measure up!",
                                 StoreLinks::SharePicture(),
                                 [failed = std::move(failed)](const SocialResult& result)
                                 {
                                     Log::Write("ShareCallback");
                                     Log::Write(result.error.empty() ? result.rawResult : result.error);
                                     // The handler was moved into this callback, so it does not
                                     // depend on ShareBrag's parameter still existing. It is empty
                                     // by default, hence the test.
                                     if (!result.error.empty() && failed) failed(result.error);
                                 });
}
