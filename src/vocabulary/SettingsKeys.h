// SettingsKeys.h: every key the game keeps in the settings store, in one list, with its type
// and the value a read gives when the key is absent. Code reaches a key only through these names.
// Look next: platform/Storage.h for the store itself, progress/GameData.h for the game data file.
#pragma once

#include <string>

namespace SettingsKeys
{

// int, 1 music on, 0 off; set to 1 at start-up when absent.
inline const std::string music_on = "music_on";
// int, 1 effects on, 0 off; set to 1 at start-up when absent.
inline const std::string sound_on = "sound_on";
// int, 1 when the level being started is a classic level; default 0.
inline const std::string MODES = "MODES";
// int, the classic level drawn last, 1 to 5; default 0.
inline const std::string CLASSIC_LEV = "CLASSIC_LEV";
// int, 1 when the next classic load repeats the last one; default 0.
inline const std::string REPLAY = "REPLAY";
// int, the highest numbered level won so far; default 0.
inline const std::string LevelMax = "LevelMax";
// int, 1 once the player followed the store-page link to rate the game; default 0.
inline const std::string RATE_B = "RATE_B";
// int, lives; default maxLife.
inline const std::string string_life = "string_life";
// float, seconds until the next life; default 0.
inline const std::string string_timer = "string_timer";
// string, local date and time of the last save of the lives; default the zero date-time's text.
inline const std::string string_exit_date_time = "string_exit_date_time";
// string, local date and time of the last daily-reward claim (round-trip text); default empty.
inline const std::string LastRewardTime = "LastRewardTime";
// int, day number of the last claimed daily reward; default 0.
inline const std::string LastReward = "LastReward";
// string, decimal 100-nanosecond ticks since 0001-01-01 of the last free spin; created as seven
// days before now.
inline const std::string LastFreeTurnTimeTicks = "LastFreeTurnTimeTicks";
// int, 1 after the one-time social-login coins were paid; absent before.
inline const std::string first_time_fb_login = "first_time_fb_login";
// string, the session of our own stand-in social network (services/HouseSocialNetwork.h): a JSON
// object {"user_id", "access_token", "permissions"}; absent while nobody is logged in.
inline const std::string house_social_session = "house_social_session";
// int, rewarded videos watched on a day of the year; the key is the day number "1" to "366"
// alone (no year), default 0.
inline std::string VideosOnDay(int dayOfYear) { return std::to_string(dayOfYear); }
// string, the local date ("yyyy-MM-dd") the day's video count was last written on: a count under
// today's key written on another date (the same day a year ago) reads as 0; absent before the
// first video, when the day's key is read as it stands.
inline const std::string VideoCountDate = "video_count_date";
// int, the highest level whose item bonus the win popup has paid (gifts are paid once, in level
// order, so a level won again as the current one pays nothing); default 0.
inline const std::string GiftPaidLevel = "gift_paid_level";
// int, the prize (a LUCKY_SPIN_REWARDS value) of a wheel turn that has started and not yet paid;
// absent otherwise. A game stopped in the middle of a turn pays it when the map next starts.
inline const std::string LuckySpinPending = "lucky_spin_pending";

} // namespace SettingsKeys
