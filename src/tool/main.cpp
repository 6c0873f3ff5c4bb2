// gaprush-tool: the developer's knife for the game's files.
//   json-check FILE            parse with the game's document model; print the compact text (exit 1 on error)
//   config-encrypt IN OUT      encipher a plain build configuration into StreamingAssets/Config.json form
//   config-decrypt IN          print the deciphered build configuration
//   prefs-dump [--data-dir D]  every preference; encrypted entries deciphered where the key name is known
//   save-dump [--data-dir D]   the save document, pretty-printed
//     With --check both read the file as it stands, change nothing in the folder, and exit 1 when it
//     is missing, does not parse, is not what the game wrote (its digest in SaveData.sum or
//     prefs.json.sum) or (prefs) holds an entry of the wrong shape or one that does not decipher.
//     Without it they show what the game would load, which may fall back to the backup or set a
//     damaged file aside as the game does.
//   qr TEXT OUT.png            a QR code of TEXT as a PNG
//   run-dump FILE              a run record: its seed, settings and events, one per line (exit 1 when the
//                              game would refuse it)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/ConfigCipher.h"
#include "data/json/Json.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "data/save/SaveStore.h"
#include "engine/fs/FileGenerations.h"
#include "engine/fs/Paths.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/qr/QrCode.h"
#include "game/record/RunRecord.h"

namespace {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JToken;
using KaloPlugin::Security::PlayerPrefsAES;

int Usage() {
    std::fprintf(
        stderr,
        "usage: gaprush-tool json-check FILE | config-encrypt IN OUT | config-decrypt IN |\n"
        "                    prefs-dump [--data-dir DIR] [--check] | save-dump [--data-dir DIR] [--check] |\n"
        "                    qr TEXT OUT.png | run-dump FILE\n");
    return 2;
}

bool ReadFile(const std::string& path, std::string& out) {
    auto file = eng::ReadWholeFile(path);
    if (file.status != eng::ReadStatus::Ok) {
        std::fprintf(stderr, "cannot read %s%s%s\n", path.c_str(), file.error.empty() ? "" : ": ",
                     file.error.c_str());
        return false;
    }
    out = std::move(file.bytes);
    return true;
}

int JsonCheck(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) return 1;
    try {
        auto token = JToken::Parse(text);
        if (!token) {
            std::fprintf(stderr, "%s: empty document\n", path.c_str());
            return 1;
        }
        std::cout << token->ToJsonString() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return 1;
    }
}

int ConfigEncrypt(const std::string& in, const std::string& out) {
    std::string text;
    if (!ReadFile(in, text)) return 1;
    if (!JObject::OptParse(text, nullptr)) {
        std::fprintf(stderr, "%s is not a JSON object\n", in.c_str());
        return 1;
    }
    auto cipher = GameClient::ConfigCipher::Encrypt(text);
    if (!cipher.text) {
        std::fprintf(stderr, "cannot encipher: %s\n", cipher.error.c_str());
        return 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << *cipher.text;
    return file.good() ? 0 : 1;
}

int ConfigDecrypt(const std::string& in) {
    std::string text;
    if (!ReadFile(in, text)) return 1;
    auto plain = GameClient::ConfigCipher::Decrypt(text);
    if (!plain.text) {
        std::fprintf(stderr, "%s %s\n", in.c_str(), plain.error.c_str());
        return 1;
    }
    std::cout << *plain.text << "\n";
    return 0;
}

// Prints every entry; returns how many encrypted entries of known name do not decipher.
int PrintPrefs(const eng::Preferences::Entries& entries) {
    int undeciphered = 0;
    std::map<std::string, std::string> names;
    for (std::string_view name : KaloPlugin::Data::PrefKeys::kEncryptedKeyNames)
        names[PlayerPrefsAES::StoredKey(name)] = std::string(name);
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            std::cout << key << " = " << *i << " (int)\n";
        } else if (const float* f = std::get_if<float>(&value)) {
            std::cout << key << " = " << PlayerPrefsAES::FloatText(*f) << " (float)\n";
        } else {
            const auto& text = std::get<std::string>(value);
            auto known = names.find(key);
            if (known != names.end()) {
                auto plain = PlayerPrefsAES::DecodeValue(text);
                if (!plain) ++undeciphered;
                std::cout << known->second << " = " << (plain ? *plain : "<does not decipher>")
                          << " (encrypted)\n";
            } else {
                std::cout << key << " = \"" << text << "\" (string)\n";
            }
        }
    }
    return undeciphered;
}

// The current generation of a kept file as it stands, judged as the game judges it (form and digest),
// or why it is not good (printed).
std::optional<std::string> CheckedText(const eng::FileGenerations& generations) {
    auto current = generations.InspectCurrent();
    if (current.Good()) return std::move(current.text);
    const auto file = generations.File().string();
    if (current.state == eng::FileGenerations::Generation::State::Missing) {
        std::fprintf(stderr, "cannot read %s: no such file\n", file.c_str());
    } else {
        std::fprintf(stderr, "%s %s\n", file.c_str(), current.why.c_str());
    }
    return std::nullopt;
}

int PrefsDump(bool check) {
    const auto file = eng::Paths::DataDir() / "prefs.json";
    if (!check) {
        eng::Preferences prefs(file);
        PrintPrefs(prefs.All());
        return 0;
    }
    auto text = CheckedText(eng::Preferences::Generations(file));
    if (!text) return 1;
    auto parsed = eng::Preferences::Parse(*text);
    for (const auto& why : parsed.skipped) std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
    const int undeciphered = PrintPrefs(*parsed.entries);
    if (undeciphered > 0)
        std::fprintf(stderr, "%s: %d encrypted entries do not decipher\n", file.c_str(), undeciphered);
    return parsed.skipped.empty() && undeciphered == 0 ? 0 : 1;
}

int SaveDump(bool check) {
    std::string text;
    if (!check) {
        text = KaloPlugin::Data::SaveStore::ReadSaveText();
    } else {
        auto checked = CheckedText(KaloPlugin::Data::SaveStore::Generations());
        if (!checked) return 1;
        text = std::move(*checked);
    }
    std::cout << JObject::OptParse(text)->ToFormatString() << "\n";
    return 0;
}

int RunDump(const std::string& path) {
    const GameClient::RunRecordRead read = GameClient::ReadRunRecordFile(path);
    if (!read.record) {
        std::fprintf(stderr, "%s: refused: %s\n", path.c_str(), read.error.c_str());
        return 1;
    }
    const GameClient::RunRecord& record = *read.record;
    std::printf("version %u\nseed %llu\nstarted %lld\n", GameClient::RunRecord::kVersion,
                static_cast<unsigned long long>(record.seed), static_cast<long long>(record.startedAt));
    for (const auto& [name, value] : record.settings)
        std::printf("setting %s=%s\n", name.c_str(), value.c_str());
    for (const GameClient::RunEvent& e : record.events) {
        std::printf("%8llu %s", static_cast<unsigned long long>(e.frame), GameClient::RunEventName(e.kind));
        switch (e.kind) {
            case GameClient::RunEventKind::Fire:
                std::printf(" column %lld", static_cast<long long>(e.a));
                break;
            case GameClient::RunEventKind::FireRest:
                std::printf(" column %lld blocks %lld", static_cast<long long>(e.a),
                            static_cast<long long>(e.b));
                break;
            case GameClient::RunEventKind::State:
            case GameClient::RunEventKind::KeyState:
                std::printf(" %lld", static_cast<long long>(e.a));
                break;
            case GameClient::RunEventKind::TimeScale:
                std::printf(" %.3f", static_cast<double>(e.a) / 1000);
                break;
            case GameClient::RunEventKind::Hash:
                std::printf(" %016llx score %lld", static_cast<unsigned long long>(e.hash),
                            static_cast<long long>(e.a));
                break;
            case GameClient::RunEventKind::End:
                std::printf(" score %lld %s", static_cast<long long>(e.a), e.b == 0 ? "over" : "left");
                break;
            default:
                break;
        }
        std::printf("\n");
    }
    const GameClient::RunEvent* end = record.Ending();
    std::printf("%zu events; %s%s\n", record.events.size(), end ? "ended" : "did not end",
                read.tornTail ? "; its last block was cut short and is left out" : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetEcho(false);  // the tool reports on its own; the game's log lines would be noise here
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            eng::Paths::SetDataDir(args[i + 1]);
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    if (args.empty()) return Usage();
    const std::string& cmd = args[0];
    if (cmd == "json-check" && args.size() == 2) return JsonCheck(args[1]);
    if (cmd == "config-encrypt" && args.size() == 3) return ConfigEncrypt(args[1], args[2]);
    if (cmd == "config-decrypt" && args.size() == 2) return ConfigDecrypt(args[1]);
    const bool check = args.size() == 2 && args[1] == "--check";
    if (cmd == "prefs-dump" && (args.size() == 1 || check)) return PrefsDump(check);
    if (cmd == "save-dump" && (args.size() == 1 || check)) return SaveDump(check);
    if (cmd == "run-dump" && args.size() == 2) return RunDump(args[1]);
    if (cmd == "qr" && args.size() == 3) return eng::WriteQrPng(args[1], args[2]) ? 0 : 1;
    return Usage();
}
