// Every text code of the "Texts" asset (assets/text/Texts.csv), spelled once. Code that fills a
// label names a constant from here, never the string; the asset test checks that each constant has
// a text in every language and that the asset holds no code missing from kAllTextCodes.
#pragma once

#include <array>

namespace text_codes {

// Difficulty names (the difficulty panel's aDificultades, in slider order).
inline constexpr const char* kEasy = "easy";
inline constexpr const char* kMedium = "medium";
inline constexpr const char* kHard = "hard";

// Game names, summaries and how-to-play texts (game cards and tutorial overlay, in Game.game
// order).
inline constexpr const char* kGameRedLightName = "game_redlight_name";
inline constexpr const char* kGameRedLightSummary = "game_redlight_summary";
inline constexpr const char* kGameRedLightHowTo = "game_redlight_howto";
inline constexpr const char* kGameTugWarName = "game_tugwar_name";
inline constexpr const char* kGameTugWarSummary = "game_tugwar_summary";
inline constexpr const char* kGameTugWarHowTo = "game_tugwar_howto";
inline constexpr const char* kGameSpinBattleName = "game_spinbattle_name";
inline constexpr const char* kGameSpinBattleSummary = "game_spinbattle_summary";
inline constexpr const char* kGameSpinBattleHowTo = "game_spinbattle_howto";
inline constexpr const char* kGameCapRaceName = "game_caprace_name";
inline constexpr const char* kGameCapRaceSummary = "game_caprace_summary";
inline constexpr const char* kGameCapRaceHowTo = "game_caprace_howto";
inline constexpr const char* kGameJumpRopeName = "game_jumprope_name";
inline constexpr const char* kGameJumpRopeSummary = "game_jumprope_summary";
inline constexpr const char* kGameJumpRopeHowTo = "game_jumprope_howto";
inline constexpr const char* kGameTagName = "game_tag_name";
inline constexpr const char* kGameTagSummary = "game_tag_summary";
inline constexpr const char* kGameTagHowTo = "game_tag_howto";
inline constexpr const char* kGameTugWarPull = "game_tugwar_pull";
// Red Light, Green Light: the word under each lamp of the light.
inline constexpr const char* kGameRedLightRun = "game_redlight_run";
inline constexpr const char* kGameRedLightFreeze = "game_redlight_freeze";

// Main menu, game card and difficulty panel.
inline constexpr const char* kMenuPlay = "menu_play";
inline constexpr const char* kMenuGames = "menu_games";
inline constexpr const char* kMenuChooseGame = "menu_choose_game";
inline constexpr const char* kMenuChallenge = "menu_challenge";
inline constexpr const char* kMenuSettings = "menu_settings";
inline constexpr const char* kMenuRanking = "menu_ranking";
inline constexpr const char* kMenuMoreGames = "menu_more_games";
inline constexpr const char* kMenuTwoPlayers = "menu_two_players";
inline constexpr const char* kMenuVsCpu = "menu_vs_cpu";
inline constexpr const char* kMenuTutorial = "menu_tutorial";
inline constexpr const char* kMenuBack = "menu_back";
inline constexpr const char* kMenuOk = "menu_ok";
inline constexpr const char* kMenuDifficulty = "menu_difficulty";
inline constexpr const char* kMenuPlayer1 = "menu_player1";
inline constexpr const char* kMenuPlayer2 = "menu_player2";
inline constexpr const char* kMenuCpu = "menu_cpu";
/// On the tile and card of a game whose scene is not in this build yet.
inline constexpr const char* kMenuComingSoon = "menu_coming_soon";
inline constexpr const char* kRankingWins = "ranking_wins";
inline constexpr const char* kCommonClose = "common_close";

// Challenge ladder.
inline constexpr const char* kChallengeSubtitle = "challenge_subtitle";
inline constexpr const char* kChallengeLevel = "challenge_level";
inline constexpr const char* kChallengeLocked = "challenge_locked";
inline constexpr const char* kChallengeUnlockHint = "challenge_unlock_hint";
inline constexpr const char* kChallengeCompleteTitle = "challenge_complete_title";
inline constexpr const char* kChallengeCompleteText = "challenge_complete_text";

// Settings panel.
inline constexpr const char* kSettingsLanguage = "settings_language";
inline constexpr const char* kSettingsSound = "settings_sound";
inline constexpr const char* kSettingsMusic = "settings_music";
inline constexpr const char* kSettingsOn = "settings_on";
inline constexpr const char* kSettingsOff = "settings_off";
inline constexpr const char* kSettingsVersion = "settings_version";
inline constexpr const char* kSettingsRate = "settings_rate";
inline constexpr const char* kSettingsMoreGames = "settings_more_games";
inline constexpr const char* kSettingsFollowUs = "settings_follow_us";
// The more-games button when its remotely configured picture could not be had.
inline constexpr const char* kCrossPromoCaption = "cross_promo_caption";

// Pause panel.
inline constexpr const char* kPauseTitle = "pause_title";
inline constexpr const char* kPauseContinue = "pause_continue";
inline constexpr const char* kPauseRestart = "pause_restart";
inline constexpr const char* kPauseHome = "pause_home";
inline constexpr const char* kPauseTutorial = "pause_tutorial";

// Countdown.
inline constexpr const char* kCountdownReady = "countdown_ready";
inline constexpr const char* kCountdownGo = "countdown_go";

// Result screen.
inline constexpr const char* kResultYouWin = "result_you_win";
inline constexpr const char* kResultYouLose = "result_you_lose";
inline constexpr const char* kResultDraw = "result_draw";
inline constexpr const char* kResultPlayer1Wins = "result_player1_wins";
inline constexpr const char* kResultPlayer2Wins = "result_player2_wins";
inline constexpr const char* kResultReplay = "result_replay";
inline constexpr const char* kResultMenu = "result_menu";

// Rating prompt.
inline constexpr const char* kRateQuestion = "rate_question";
inline constexpr const char* kRateYes = "rate_yes";
inline constexpr const char* kRateNo = "rate_no";

// Privacy consent window (the body is followed by the link text inside a link region).
inline constexpr const char* kConsentTitle = "consent_title";
inline constexpr const char* kConsentBody = "consent_body";
inline constexpr const char* kConsentLink = "consent_link";
inline constexpr const char* kConsentAccept = "consent_accept";

// Loading screen.
inline constexpr const char* kLoading = "loading";

// House ads of the local ad network.
inline constexpr const char* kAdBadge = "ad_badge";
inline constexpr const char* kAdPlay = "ad_play";
inline constexpr const char* kAdPlayNow = "ad_play_now";
inline constexpr const char* kAdWelcomeBack = "ad_welcome_back";

// Keyboard and mouse hints on a desktop.
inline constexpr const char* kHintKeysBack = "hint_keys_back";
inline constexpr const char* kHintKeysFullscreen = "hint_keys_fullscreen";
inline constexpr const char* kHintMouse = "hint_mouse";
inline constexpr const char* kHintKeysMoveP1 = "hint_keys_move_p1";
inline constexpr const char* kHintKeysMoveP2 = "hint_keys_move_p2";

// Tug of War: the word that pops over a power bar for each tap tier.
inline constexpr const char* kGameTugWarWeak = "game_tugwar_weak";
inline constexpr const char* kGameTugWarGood = "game_tugwar_good";
inline constexpr const char* kGameTugWarPerfect = "game_tugwar_perfect";
// Jump Rope: the streak card and the judgement of a tap.
inline constexpr const char* kGameJumpRopeStreak = "game_jumprope_streak";
inline constexpr const char* kGameJumpRopeMiss = "game_jumprope_miss";
inline constexpr const char* kGameJumpRopeGood = "game_jumprope_good";
inline constexpr const char* kGameJumpRopeGreat = "game_jumprope_great";
inline constexpr const char* kGameJumpRopePerfect = "game_jumprope_perfect";

/// The difficulty names in slider order (`GameManager.dificultadCPU` value 0, 1, 2).
inline constexpr std::array<const char*, 3> kDifficultyCodes = {kEasy, kMedium, kHard};
/// Every code above, in asset order.
// Party night: players, cup, records and the instant replay of a finish.
inline constexpr const char* kPartyCup = "party_cup";
inline constexpr const char* kPartyCupTitle = "party_cup_title";
inline constexpr const char* kPartyCupAll = "party_cup_all";
inline constexpr const char* kPartyCupRandom = "party_cup_random";
inline constexpr const char* kPartyCupStart = "party_cup_start";
inline constexpr const char* kPartyCupGame = "party_cup_game";
inline constexpr const char* kPartyCupDecider = "party_cup_decider";
inline constexpr const char* kPartyCupNext = "party_cup_next";
inline constexpr const char* kPartyCupPlayNext = "party_cup_play_next";
inline constexpr const char* kPartyCupQuit = "party_cup_quit";
inline constexpr const char* kPartyCupWinner = "party_cup_winner";
inline constexpr const char* kPartyRecords = "party_records";
inline constexpr const char* kPartyRecordsDraws = "party_records_draws";
inline constexpr const char* kPartyRecordsStreak = "party_records_streak";
inline constexpr const char* kPartyRecordsCurrentStreak = "party_records_current_streak";
inline constexpr const char* kPartyRecordsFastest = "party_records_fastest";
inline constexpr const char* kPartyRecordsCups = "party_records_cups";
inline constexpr const char* kPartyRecordsEmpty = "party_records_empty";
inline constexpr const char* kPartyNextName = "party_next_name";
inline constexpr const char* kPartyReplayFinish = "party_replay_finish";
inline constexpr const char* kPartyReplay = "party_replay";
inline constexpr const char* kPartyReplaySkip = "party_replay_skip";

inline constexpr std::array kAllTextCodes = {
    kEasy,
    kMedium,
    kHard,
    kGameRedLightName,
    kGameRedLightSummary,
    kGameRedLightHowTo,
    kGameTugWarName,
    kGameTugWarSummary,
    kGameTugWarHowTo,
    kGameSpinBattleName,
    kGameSpinBattleSummary,
    kGameSpinBattleHowTo,
    kGameCapRaceName,
    kGameCapRaceSummary,
    kGameCapRaceHowTo,
    kGameJumpRopeName,
    kGameJumpRopeSummary,
    kGameJumpRopeHowTo,
    kGameTagName,
    kGameTagSummary,
    kGameTagHowTo,
    kGameTugWarPull,
    kGameRedLightRun,
    kGameRedLightFreeze,
    kMenuPlay,
    kMenuGames,
    kMenuChooseGame,
    kMenuChallenge,
    kMenuSettings,
    kMenuRanking,
    kMenuMoreGames,
    kMenuTwoPlayers,
    kMenuVsCpu,
    kMenuTutorial,
    kMenuBack,
    kMenuOk,
    kMenuDifficulty,
    kMenuPlayer1,
    kMenuPlayer2,
    kMenuCpu,
    kRankingWins,
    kCommonClose,
    kChallengeSubtitle,
    kChallengeLevel,
    kChallengeLocked,
    kChallengeUnlockHint,
    kChallengeCompleteTitle,
    kChallengeCompleteText,
    kSettingsLanguage,
    kSettingsSound,
    kSettingsMusic,
    kSettingsOn,
    kSettingsOff,
    kSettingsVersion,
    kSettingsRate,
    kSettingsMoreGames,
    kSettingsFollowUs,
    kCrossPromoCaption,
    kPauseTitle,
    kPauseContinue,
    kPauseRestart,
    kPauseHome,
    kPauseTutorial,
    kCountdownReady,
    kCountdownGo,
    kResultYouWin,
    kResultYouLose,
    kResultDraw,
    kResultPlayer1Wins,
    kResultPlayer2Wins,
    kResultReplay,
    kResultMenu,
    kRateQuestion,
    kRateYes,
    kRateNo,
    kConsentTitle,
    kConsentBody,
    kConsentLink,
    kConsentAccept,
    kLoading,
    kMenuComingSoon,
    kAdBadge,
    kAdPlay,
    kAdPlayNow,
    kAdWelcomeBack,
    kHintKeysBack,
    kHintKeysFullscreen,
    kHintMouse,
    kHintKeysMoveP1,
    kHintKeysMoveP2,
    // Tug of War
    kGameTugWarWeak,
    kGameTugWarGood,
    kGameTugWarPerfect,
    // Jump Rope
    kGameJumpRopeStreak,
    kGameJumpRopeMiss,
    kGameJumpRopeGood,
    kGameJumpRopeGreat,
    kGameJumpRopePerfect,
    // Party night
    kPartyCup,
    kPartyCupTitle,
    kPartyCupAll,
    kPartyCupRandom,
    kPartyCupStart,
    kPartyCupGame,
    kPartyCupDecider,
    kPartyCupNext,
    kPartyCupPlayNext,
    kPartyCupQuit,
    kPartyCupWinner,
    kPartyRecords,
    kPartyRecordsDraws,
    kPartyRecordsStreak,
    kPartyRecordsCurrentStreak,
    kPartyRecordsFastest,
    kPartyRecordsCups,
    kPartyRecordsEmpty,
    kPartyNextName,
    kPartyReplayFinish,
    kPartyReplay,
    kPartyReplaySkip,
};

}  // namespace text_codes
