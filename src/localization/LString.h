// The names of the text dictionaries and one constant per text key the code asks for (each constant's
// value is its own name), with the loaders of the two dictionaries. AllKeys() lists every key in order.
#pragma once

#include <array>
#include <string_view>

namespace KaloPlugin::Localization {

// Keeps the text keys in a single macro list from which the constants and their count are
// generated, so the two cannot drift apart. The list takes the name of another macro as X and
// applies it to each row; the class below passes it first a macro that declares a constant, then
// one that adds 1. To add a key, add a row ending in a backslash, except on the last row. A //
// comment inside the list would swallow the rows after it, because lines are joined before
// comments are removed. Names are case-sensitive: U_UNLOCK and U_Unlock are two keys.
#define KALO_LSTRING_KEYS(X)                                       \
    X(ZunoAdDialog_Content_BtnReward_Text)                         \
    X(RVPass_Login_Title)                                          \
    X(RVPass_Login_UserName_UserNameInit)                          \
    X(RVPass_Login_Password_PasswordInit)                          \
    X(RVPass_Login_LoginButton_Text)                               \
    X(RVPass_Login_QuickLoginButton_Text)                          \
    X(RVPass_Login_FindPasswordButton)                             \
    X(RVPass_Login_RegisterButton_Text)                            \
    X(RVPass_Register_Title)                                       \
    X(RVPass_Register_UserName_UserNameInit)                       \
    X(RVPass_Register_Password_PasswordInit)                       \
    X(RVPass_Register_Check_PasswordInit)                          \
    X(RVPass_Register_UserAgreement)                               \
    X(RVPass_FindPassword_Tip)                                     \
    X(QRCodeDialog_Pos_Tip)                                        \
    X(GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK)                      \
    X(GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK_1)                    \
    X(UI_RVPASSUI_DOLOGIN)                                         \
    X(UI_RVPASSUI_DOLOGIN_1)                                       \
    X(UI_RVPASSUI_DOREGISTER)                                      \
    X(UI_RVPASSUI_DOREGISTER_1)                                    \
    X(UI_RVPASSUI_DOREGISTER_2)                                    \
    X(UI_RVPASSUI_DOREGISTER_3)                                    \
    X(U_SKILL_BOOM)                                                \
    X(U_SKILL_GOLD)                                                \
    X(U_SKILL_BLOCK)                                               \
    X(U_SKILL_DECELERATION)                                        \
    X(U_SKILL_SCORES)                                              \
    X(U_SKILL_ASSIMILATION)                                        \
    X(U_SKILL_AUTO)                                                \
    X(U_SKILL_IMMUNE)                                              \
    X(U_SKILL_BOOM_DES)                                            \
    X(U_SKILL_GOLD_DES)                                            \
    X(U_SKILL_BLOCK_DES)                                           \
    X(U_SKILL_DECELERATION_DES)                                    \
    X(U_SKILL_SCORES_DES)                                          \
    X(U_SKILL_ASSIMILATION_DES)                                    \
    X(U_SKILL_AUTO_DES)                                            \
    X(U_SKILL_IMMUNE_DES)                                          \
    X(U_GIFT_STARTSPEED)                                           \
    X(U_GIFT_ENERGYGAIN)                                           \
    X(U_GIFT_SPEEDRATE)                                            \
    X(U_GIFT_USINGSKILL)                                           \
    X(U_GIFT_GOLDEXTRA)                                            \
    X(U_GIFT_SCOREEXTRA)                                           \
    X(U_GIFT_COMBOTIME)                                            \
    X(U_GIFT_CLEAR)                                                \
    X(U_GIFT_REDUCESPECIAL)                                        \
    X(U_GIFT_INCREASEBUGG)                                         \
    X(U_GIFT_REDUCEBUFF)                                           \
    X(U_GIFT_EXTRALIFE)                                            \
    X(u1)                                                          \
    X(U_EXCHANGECODE)                                              \
    X(U_MAXSCORE)                                                  \
    X(U_ADNOTREADY)                                                \
    X(U_GAINCOIN)                                                  \
    X(U_GAINDIAMOND)                                               \
    X(U_FREE)                                                      \
    X(U_SELECT)                                                    \
    X(U_SELECTED)                                                  \
    X(U_UPGRADE)                                                   \
    X(U_MAXLEVEL)                                                  \
    X(U_LACKCOIN)                                                  \
    X(U_LACKDIAMOND)                                               \
    X(U_BROWSER_FAILED)                                            \
    X(U_CONSUM)                                                    \
    X(U_USE)                                                       \
    X(U_USED)                                                      \
    X(U_UNLOCK)                                                    \
    X(U_ADUNLOCK)                                                  \
    X(U_COINUNLOCK)                                                \
    X(U_DIAMONDUNLOCK)                                             \
    X(U_GAINITEMTIMES)                                             \
    X(U_UPGRADE_UPPERLIMIT)                                        \
    X(U_FREE_SINGLE)                                               \
    X(U_SINGLE_COIN)                                               \
    X(U_SINGLE_DIAMOND)                                            \
    X(U_PURCHASESUCCEED)                                           \
    X(U_PUSH)                                                      \
    X(U_PUSH_TITLE)                                                \
    X(U_NOTIMES)                                                   \
    X(U_ADNOTCOMPLETE)                                             \
    X(U_CONGRATULATIONGAIN)                                        \
    X(U_DOUBLECOIN)                                                \
    X(U_Unlock)                                                    \
    X(U_UPGRADE_DESC)                                              \
    X(U_PAY)                                                       \
    X(U_SUCCESSFUL)                                                \
    X(U_EXCHANGESUCCESS)                                           \
    X(U_RULEINSTRUCTION)                                           \
    X(U_UNLOCKSUCCESS)                                             \
    X(U_CONGRATULATIONGAINCOIN)                                    \
    X(U_CONGRATULATIONGAINDIAMOND)                                 \
    X(AddCoinDialog_Content_BG_Title)                              \
    X(CommonUnlockDialog_Content_UnlockButton_Text)                \
    X(DailySignDialog_Content_BG_Days_Item1_DayText)               \
    X(DailySignDialog_Content_BG_Days_Item2_DayText)               \
    X(DailySignDialog_Content_BG_Days_Item3_DayText)               \
    X(DailySignDialog_Content_BG_Days_Item4_DayText)               \
    X(DailySignDialog_Content_BG_Days_Item5_DayText)               \
    X(DailySignDialog_Content_BG_Days_Item6_DayText)               \
    X(DailySignDialog_Content_BG_Days_Item7_DayText)               \
    X(DailySignDialog_Content_BG_Buttons_SignBtn_Text)             \
    X(DailySignDialog_Content_BG_Buttons_DoubleSign_Text)          \
    X(DailySignDialog_Content_BG_Tip)                              \
    X(ExchangeCodeBoard_Content_Title_TitleText)                   \
    X(ExchangeCodeBoard_Content_CancelButton_Text)                 \
    X(ExchangeCodeBoard_Content_ConfirmButton_Text)                \
    X(GamePanel_SkillText)                                         \
    X(GamePanel_start_Text)                                        \
    X(GamePanel_Continue_Text)                                     \
    X(GamePanel_setting_Text)                                      \
    X(GamePanel_GameResult_HighScore)                              \
    X(GamePanel_GameResult_AD_adText)                              \
    X(GamePanel_GameResult_LeaderBoard_Text)                       \
    X(GamePanel_FingerSlide_TipText)                               \
    X(GamePanel_Lesson_FillTheGap)                                 \
    X(GamePanel_Lesson_TryAMiss)                                   \
    X(GamePanel_Lesson_ClearTheStray)                              \
    X(GamePanel_Lesson_Go)                                         \
    X(LocalizationBoard_Text)                                      \
    X(LocalizationBoard_Text_4)                                    \
    X(LuckyTurnDialog_Content_BG_Center_Circle_Rewards_0_NameText) \
    X(LuckyTurnDialog_Content_BG_Center_Circle_Rewards_1_NameText) \
    X(LuckyTurnDialog_Content_BG_UpgradeButton_Text)               \
    X(LuckyTurnUpgradeDialog_Content_Title_Text)                   \
    X(LuckyTurnUpgradeDialog_Content_Desc)                         \
    X(MainBoard_Content_SkillSetting_Text)                         \
    X(MainBoard_LeftContent_DailySign_Text)                        \
    X(MainBoard_LeftContent_LuckyTurnClick_Text)                   \
    X(MainBoard_LeftContent_Code_Text)                             \
    X(ResurrenceBoard_Content_VideoButton_Text)                    \
    X(SettingBoard_Content_title_titleText)                        \
    X(SettingBoard_Content_Grid_Sound_VoiceText)                   \
    X(SettingBoard_Content_Grid_Voice_VoiceText)                   \
    X(SettingBoard_Content_Grid_Push_PushText)                     \
    X(SettingBoard_Content_Grid_Language_LanguageText)             \
    X(SettingBoard_Content_Grid_Language_LanguageButton_Text)      \
    X(SettingBoard_Content_Grid_Mark_ReviveText)                   \
    X(ShareBoard_descText)                                         \
    X(ShopDialog_Bg_Content_BG_TitleText)                          \
    X(SkillAndGiftBoard_TopBg_SkillGift_GiftToggle_Label)          \
    X(LanguageBoard_Content_title_titleText)                       \
    X(MainBoard_Content_StartBtn_Text_1)                           \
    X(ExchangeCodeBoard_Content_InputField_Placeholder)            \
    X(U_BLUEBLOCK)                                                 \
    X(U_GREENBLOCK)                                                \
    X(U_ORANGEBLOCK)                                               \
    X(U_REDBLOCK)                                                  \
    X(U_ENERGYBAR)                                                 \
    X(U_TODAYBEST)                                                 \
    X(U_TODAYBOARD_SHARE)                                          \
    X(U_TODAYBOARD_EARLIER)                                        \
    X(U_DAYBOARD_RUN)

// Has static members only, so it is used through its name, as in LString::U_FREE, and no object is
// needed. The constants are views of string literals, which live as long as the program, so a
// caller may store one without copying the text. Being static constexpr members they are
// implicitly inline: this header can be included from many sources and no separate definition is
// needed. A constant holds the key, not the translated text, so its value stays the same whatever
// language is current.
class LString {
  public:
    // The two dictionary names are written by hand rather than taken from the list, so they are
    // not counted in kKeyCount. They share the class scope with the keys, though: a row called
    // ScriptText or UIPrefabText would declare the same member twice and stop the build. The same
    // holds for the other members, such as kKeyCount and AllKeys, so a new key must avoid their
    // names as well.
    static constexpr std::string_view ScriptText = "ScriptText";
    // Here the constant's name and its value are separate pieces of text. Renaming the constant
    // leaves the dictionary name as it was, whereas renaming a row of the key list changes both
    // the constant and the string used as the key. A renamed key therefore has to be renamed in
    // the dictionary data too, or it no longer matches its entry.
    static constexpr std::string_view UIPrefabText = "UIPrefabText";

// Turns one row into one declaration: X(U_FREE) becomes static constexpr std::string_view U_FREE =
// "U_FREE";. The # operator takes the spelling of the row, so the string cannot be mistyped apart
// from the constant, and upper and lower case are kept. The semicolon has to be part of this macro
// because the list puts nothing between its rows. A row must be a valid C++ identifier, so a key
// with a space, a hyphen or a leading digit cannot be listed.
#define KALO_LSTRING_CONSTANT(name) static constexpr std::string_view name = #name;
    // The macro is passed by name, without parentheses, so it is not expanded until the list
    // applies it to a row. This one line then declares the constants in list order. A key listed
    // twice becomes a repeated member and fails to compile, and so does code that asks for a
    // misspelled constant, where a plain string with the same slip would compile. The helper macro
    // is undefined right afterwards, but the list itself stays defined for whoever includes this
    // header.
    KALO_LSTRING_KEYS(KALO_LSTRING_CONSTANT)
#undef KALO_LSTRING_CONSTANT

#define KALO_LSTRING_COUNT(name) +1
    static constexpr size_t kKeyCount = 0 KALO_LSTRING_KEYS(KALO_LSTRING_COUNT);
#undef KALO_LSTRING_COUNT

    // The array's length is part of the return type and comes from the list: three rows would
    // expand to 0 +1 +1 +1, giving 3, and the leading 0 keeps the sum valid even for an empty
    // list. Adding or removing a row thus changes this type, and code using it must be rebuilt.
    // The result is a reference, so calling this copies no array. Since the order follows the
    // list, a row inserted in the middle shifts the positions after it; identify a key by its
    // text, not by its index.
    static const std::array<std::string_view, kKeyCount>& AllKeys();

    // Adds the code texts ("ScriptText") of the current language to the dictionary.
    static void Load_ScriptText();
    // Adds the layout texts ("UIPrefabText") of the current language to the dictionary.
    static void Load_UIPrefabText();
};

}  // namespace KaloPlugin::Localization
