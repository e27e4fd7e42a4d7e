// FBRequest.cpp: the game request and its result.
#include "meta/FBRequest.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "services/Services.h"

using namespace pv;

// Sends a game request with two fixed texts and logs how it ended. The outcomes are tested in
// order: an error, then a cancellation, then an answer object with a "request" key; an answer that
// fits none of them logs only the callback's name.
void FBRequest::RequestChallenge()
{
    Services::Social().AppRequest("Brightmarsh is amazing! Check it out.", "Play Brightmarsh with me!",
                                  [](const SocialResult& result)
                                  {
                                      Log::Write("AppRequestCallback");
                                      // With exceptions switched off, text that is not JSON gives
                                      // a discarded value instead of a throw; is_object() is then
                                      // false, so an empty or broken answer is never logged as
                                      // sent.
                                      const auto answer =
                                          nlohmann::json::parse(result.rawResult, nullptr, false);
                                      if (!result.error.empty())
                                          Log::Write(result.error);
                                      else if (result.cancelled)
                                          Log::Write("Request cancelled");
                                      else if (answer.is_object() && answer.contains("request"))
                                          Log::Write("Request sent");
                                  });
}
