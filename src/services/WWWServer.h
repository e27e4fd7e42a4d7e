// WWWServer.h: the client of the score server, which keeps the best score and stars of every
// social-network user and level. Three requests, each a timed routine that issues one HTTP GET,
// waits for its answer and handles it: the upload of a result, the player's own record (which is
// reconciled with the local best of GameData) and the records of the player's friends. Requests
// carry an MD5 digest over some of their values and the shared secret. An upload also carries
// the player's access token of the social service, when the caller has one: our server takes an
// upload only for the user the token belongs to. The token is outside the digest.
//
// The secret and the two script addresses are settings, read once from
// assets/Tuning/scoreserver.json; the secret is never logged or shown. The component belongs to
// a scene (one in every scene, the first one claims `instance`) and is not carried across scene
// changes. Start its routines on the component itself (instance->StartCoroutine(...)): they use
// its fields after every wait and must stop when it goes.
// Look next: platform/Http.h for the requests, tools/score-server/ for our own server.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "services/Services.h"

class WWWServer : public pv::Component
{
public:
    static WWWServer* instance;

    // Claims the instance and reads the settings; a later copy removes its own object.
    void Awake() override;
    void OnDestroy() override;

    std::string secretKey;    // the shared secret, equal to the server's; never logged or shown
    std::string addScoreURL;  // the add-score script followed by "?"
    std::string highscoreURL; // the get-score script followed by "?"
    int myScore = 0;          // the player's best of the last queried level, after reconciliation
    int myStar = 0;           // the player's stars of the last queried level, as the server answered
    // (user id, score) of the friends, from every friends' answer since the component was made.
    std::vector<std::pair<uint64_t, uint64_t>> friendScores;
    // Requests that could not reach the server (or were refused) since the component was made,
    // so a caller can tell the player the scores are out of reach.
    int failures = 0;

    // Uploads one result, with the player's access token when it is not empty; the answer's
    // text is ignored, a failure is logged.
    pv::Routine PostScoreStar(std::string fbID, int level, int score, int star, std::string accessToken = {});
    // The player's own record of a level, reconciled with the local best: the better one wins
    // on both sides (an upload it starts carries the access token). Result in myScore and
    // myStar. Only a record of this player that the game could have scored is taken: stars 0
    // to 3, a score from 0 to 2^31 - 1.
    pv::Routine GetMyScoreStar(std::string fbID, int level, std::string accessToken = {});
    // The friends' records of a level, appended to friendScores (an entry whose score the game
    // could not have made is left out).
    pv::Routine GetFriendScoresStars(std::vector<std::string> fbIDs, int level);

    // The 32 lowercase hexadecimal digits of the MD5 digest of the text's UTF-8 bytes.
    static std::string Md5Sum(const std::string& strToEncrypt);

    struct Settings
    {
        std::string secretKey, addScoreURL, highscoreURL;
    };
    // The settings file as read at the first call (a missing or unreadable file is logged once).
    static const Settings& StoredSettings();
    // Reads settings from a JSON text (comments allowed); values it lacks keep what they had;
    // false, and a log line, when the text is unreadable.
    static bool ReadSettings(const std::string& text, Settings& into);
};

// Makes the scene's score server object "WWWServer".
void MakeWWWServer();
// The upload of a won level's stored best to our score server, for the logged-in player.
class ServerScoreUpload : public ScoreUpload
{
  public:
    void UploadStoredBest(int level) override;
};
