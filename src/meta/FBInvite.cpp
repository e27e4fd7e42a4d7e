// FBInvite.cpp: the invitation and its result.
#include "meta/FBInvite.h"

#include "platform/Log.h"
#include "services/Services.h"
#include "vocabulary/StoreLinks.h"

using namespace pv;

// Passes the store page and the share picture to the social service; the callback only writes to
// the log, the error if there is one and the raw result otherwise, and changes no game state.
void FBInvite::AppInvite()
{
    Services::Social().AppInvite(StoreLinks::GamePage(), StoreLinks::SharePicture(),
                                 [](const SocialResult& result)
                                 {
                                     Log::Write("AppInviteCallback");
                                     Log::Write("AppInviteCallback: " +
                                                (result.error.empty() ? result.rawResult : result.error));
                                 });
}
