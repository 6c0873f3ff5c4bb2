// Names of the preference keys shared between parts of the game. Play values ("_maxScore" and friends)
// are named with the play parameters that own them.
#pragma once

#include <array>
#include <string_view>

namespace KaloPlugin::Data::PrefKeys {

// Encrypted (PlayerPrefsAES).
inline constexpr std::string_view kLanguage = "lang";  // "zh", "zht" or "en", read ignoring case
inline constexpr std::string_view kDeviceId = "UDID";
inline constexpr std::string_view kAccountUserName = "RVPass_Username";
// Written by earlier versions only; read once and moved to the credential store.
inline constexpr std::string_view kLegacyAccountPassword = "RVPass_Password";

// Every encrypted key name the game uses, so tools can show the entries by name. Add new names here.
inline constexpr std::array<std::string_view, 12> kEncryptedKeyNames = {
    kLanguage,
    kDeviceId,
    kAccountUserName,
    kLegacyAccountPassword,
    // Play values (GameClient::CommonDefine).
    "_maxScore",
    "_totalConsumInGift",
    "_sound_on",
    "_isMute",
    "_hitExtraTime",
    "_playtimesOneDay",
    "_selectedSkinID",
    "_reviveTime",
};

// Plain engine preferences of the platform centre.
inline constexpr std::string_view kSessionLog = "KALO_SESSION_LOG";
inline constexpr std::string_view kSessionNow = "KALO_SESSION_NOW";
inline constexpr std::string_view kAlive = "KALO_ALIVE";
inline constexpr std::string_view kHeartbeatInterval = "KALO_HB_INTERVAL";
inline constexpr std::string_view kServerConfig = "KALO_CONFIG";

// Plain float: the default volume key of the sound players (0..1, default 1).
inline constexpr std::string_view kVolume = "Vol";

}  // namespace KaloPlugin::Data::PrefKeys
