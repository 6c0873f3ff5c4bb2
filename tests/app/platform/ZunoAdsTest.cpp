// The cross-promotion source against the reference server over loopback (the fetch at start in TV mode,
// the picture and its cache across starts, the reward claim), and against scripted servers for the
// answers and pictures that must take the failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ClientModules.h"
#include "app/platform/ServicesFixture.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/resources/ResourcePaths.h"
#include "platform/ads/AdsModule.h"
#include "platform/promo/ZunoAdInfo.h"
#include "platform/promo/ZunoAds.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefServerHarness.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JArray;
using KaloPlugin::Data::Json::JObject;
using platform_test::ServicesFixture;

// A small PNG made by the engine's own writer.
std::string PictureBytes(const std::filesystem::path& scratch) {
    // The 64 x 36 size is what the cache test later expects of the decoded texture.
    eng::Image image(64, 36, {40, 120, 220, 255});
    // The row wraps at the height of 36, so x = 40 is painted in row 4 and no write leaves the
    // image.
    for (int x = 0; x < 64; ++x) image.Set(x, x % 36, eng::Color::White());
    EXPECT_TRUE(image.SavePng(scratch));
    // Read back in binary mode, because the tests compare the cache file with these bytes one for
    // one.
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Serves pictures and counts the requests for each.
class PictureServer {
  public:
    // The handlers run on the server's threads and reach this object through `this`, so it must
    // stay in place for as long as the server runs.
    explicit PictureServer(std::string png)
        : png_(std::move(png)), server_([this](httplib::Server& s, testsupport::LoopbackHttpServer&) {
              s.set_keep_alive_timeout(1);  // the first request too may come a moment after its connection
              s.Get("/ad.png", [this](const httplib::Request&, httplib::Response& res) {
                  ++hits;
                  res.set_content(png_, "image/png");
              });
              // The header claims a PNG while the body is HTML, so the content type alone cannot
              // tell the client that this is no picture.
              s.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("<html>not a picture</html>", "image/png");
              });
              s.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
                  // 5 << 20 is 5,242,880 bytes, a body of 5 MiB.
                  res.set_content(std::string(5u << 20, 'x'), "image/png");
              });
          }) {}
    std::string Url(const std::string& path) const { return server_.Url(path); }
    // Atomic because a server thread adds to it while the test thread reads it.
    std::atomic<int> hits{0};

  private:
    // Declared before server_, so it is built first and destroyed last: the handlers read it while
    // the server is up.
    std::string png_;
    testsupport::LoopbackHttpServer server_;
};

// Tests point the account address at a loopback server, start a client, then run frames until a
// callback has set a local variable. The address has to be set before Start when the fetch made
// during the start is the thing under test.
class ZunoAdsTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Tips are collected in a list, so a test can check the exact texts as well as that none
        // came.
        AdUtility::showTip = [this](const std::string& text) { tips.push_back(text); };
    }

    // A started client; TV mode is a build setting, so it is set before the modules start.
    Client& Start(bool tvMode = true) {
        // A test may start more than once. The earlier client is destroyed and flushed before
        // Create, so the second start builds its modules and its advert anew.
        if (Client::Ins()) Client::Ins()->Destroy();
        Client::FlushDestroyed();
        // The scripted answer to "init" carries the app id; the reward test finds the same
        // "zuno-app" in the server's table.
        plugin->AnswersCallback("init", 0, R"({"Config":{"ZunoAppID":"zuno-app"}})");
        GameClient::Client::registerModules = GameApp::RegisterGameModules;
        Client& client = Client::Create();
        client.Config.TVMode = tvMode;
        client.Init({});
        client.Update();
        NativeModule::Poll();
        EXPECT_TRUE(Client::IsInited());
        return client;
    }
    // Follows Client::Ins() without a check, so it may be called only after Start.
    static AdsModule& Ads() { return *Client::Ins()->Ads; }
    void UseServer(const std::string& base) { Settings::Override("accountBaseUrl", base); }
    // Waits for both conditions, since an empty request queue alone would also be the state after
    // a failed fetch.
    bool AdHeld() {
        return Frames([] { return HttpManager::PendingCount() == 0 && Ads().ZunoAdInfo() != nullptr; });
    }
    // The callback may come inside the call, when the picture is in the cache, or some frames
    // later; waiting on the flag covers both.
    static bool LoadPicture(ZunoAdInfo& ad) {
        bool done = false;
        ad.LoadADTextureAysnc([&] { done = true; });
        return Frames([&] { return done; });
    }
    // Counts lines, not occurrences: a line that contains the part twice adds one.
    static int CountLines(const std::vector<std::string>& lines, const std::string& part) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != l.npos; }));
    }

    // Made anew for each test. The base fixture is complete before this initialiser runs, so its
    // data folder can be used here; the picture lies beside ADImages, not in it, and does not show
    // up in the cache listings.
    std::string png = PictureBytes(data / "made.png");
};

TEST_F(ZunoAdsTest, TvModeFetchesTheAdAtStartAndNothingElseDoes) {
    testsupport::RefServerHarness ref;
    PictureServer pictures(png);
    // The advert is put into the database before any client starts, so the start without TV mode
    // stays silent although there is something to fetch.
    ASSERT_EQ(ref.Command({"add-ad", "--db", ref.DbFile().string(), "--type", "2", "--url",
                           "https://promo.example/app", "--img", pictures.Url("/ad.png")}),
              0);
    UseServer(ref.BaseUrl());

    Start(false);
    EXPECT_EQ(Ads().Zuno(), nullptr);
    EXPECT_EQ(HttpManager::PendingCount(), 0u);
    EXPECT_FALSE(Ads().IsZunoAdReady());

    Start(true);
    ASSERT_NE(Ads().Zuno(), nullptr);
    ASSERT_TRUE(AdHeld());
    const ZunoAdInfo& ad = *Ads().ZunoAdInfo();
    // The id is 1 because this is the first advert in a new database. The comparison is on the
    // whole text, so the order of the keys counts too.
    EXPECT_EQ(ad.ToJson()->ToString(), R"({"id":1,"type":2,"url":"https://promo.example/app","img":")" +
                                           pictures.Url("/ad.png") + R"(","rewarded":false})");
    EXPECT_EQ(ad.ADType, ZunoAdType::View);
    // The path is the folder plus the id, without an extension.
    EXPECT_EQ(ad.texturePath, (data / "ADImages").string() + "/1");
    EXPECT_FALSE(ad.ADTexture);  // the picture waits for the dialog
    EXPECT_EQ(pictures.hits, 0);
    // The log covers both starts, so a single request proves that the start without TV mode sent
    // none.
    EXPECT_EQ(CountLines(ref.LogLines(), "POST /api/Adv/get_adv 200"), 1);
}

// The download counter tells the story: 1 after the first load, still 1 after a repeated load and
// a restart, and 2 once the cache file has been damaged.
TEST_F(ZunoAdsTest, ThePictureIsCachedAndTheNextStartReadsTheCache) {
    testsupport::RefServerHarness ref;
    PictureServer pictures(png);
    ASSERT_EQ(ref.Command({"add-ad", "--db", ref.DbFile().string(), "--type", "1", "--url",
                           "https://promo.example/install", "--img", pictures.Url("/ad.png")}),
              0);
    UseServer(ref.BaseUrl());
    Start();
    ASSERT_TRUE(AdHeld());
    // A shared copy, because the advert is used again after the restart has destroyed the client
    // that fetched it.
    std::shared_ptr<ZunoAdInfo> ad = Ads().ZunoAdInfo();
    ASSERT_TRUE(LoadPicture(*ad));
    ASSERT_TRUE(ad->IsReady());
    EXPECT_EQ(ad->ADTexture->width, 64);
    EXPECT_EQ(ad->ADTexture->height, 36);
    // The QR code: whole modules of 20 pixels, a white quiet zone, black modules inside.
    const eng::Image& qr = *ad->QRCodeTexture;
    EXPECT_EQ(qr.width, qr.height);
    EXPECT_EQ(qr.width % 20, 0);
    EXPECT_EQ(qr.At(5, 5), eng::Color::White());
    // 4 * 20 + 5 = 85 lies in the fifth module from the edge, so the quiet zone is four modules
    // wide and the code begins right after it.
    EXPECT_EQ(qr.At(4 * 20 + 5, 4 * 20 + 5), eng::Color::Black());  // the finder pattern's corner
    // The cache name is built from the advert's id and the picture's address, so the same advert
    // finds the same file after a restart.
    const std::string cacheName = eng::resources::UrlCacheFile("1", pictures.Url("/ad.png"));
    // Comparing the full listing also shows that the download left no second file behind.
    EXPECT_EQ(data.Entries("ADImages"), std::vector<std::string>{cacheName});
    EXPECT_EQ(data.ReadFile("ADImages/" + cacheName), png);
    EXPECT_EQ(pictures.hits, 1);

    // A second load of the same advert, and the next start: from the cache file, not the network.
    bool again = false;
    ad->LoadADTextureAysnc([&] { again = true; });
    // No frame runs between the call and this check, so the callback must have come before the
    // call returned.
    EXPECT_TRUE(again);
    Start();
    ASSERT_TRUE(AdHeld());
    std::shared_ptr<ZunoAdInfo> next = Ads().ZunoAdInfo();
    // A different object proves that the second start fetched its own advert, and that the picture
    // loaded next is not one already held in memory.
    ASSERT_NE(next, ad);
    ASSERT_TRUE(LoadPicture(*next));
    EXPECT_TRUE(next->IsReady());
    EXPECT_EQ(pictures.hits, 1);
    EXPECT_EQ(data.ReadFile("ADImages/" + cacheName), png);

    // A damaged cache file is replaced by a fresh download.
    data.WriteFile("ADImages/" + cacheName, "garbage");
    // A new object with the same id and address has no texture yet but leads to the same cache
    // file, so it must deal with the damaged bytes.
    auto third = ZunoAdInfo::FromJson(ad->ToJson());
    ASSERT_TRUE(LoadPicture(*third));
    EXPECT_TRUE(third->IsReady());
    EXPECT_EQ(pictures.hits, 2);
    EXPECT_EQ(data.ReadFile("ADImages/" + cacheName), png);
}

TEST_F(ZunoAdsTest, RewardIsClaimedOnceAndAClaimedAdIsNotOfferedAgain) {
    testsupport::RefServerHarness ref;
    ASSERT_EQ(ref.Command({"add-ad", "--db", ref.DbFile().string(), "--type", "1", "--url",
                           "https://promo.example/a", "--img", "https://promo.example/a.png"}),
              0);
    UseServer(ref.BaseUrl());
    Start();
    ASSERT_TRUE(AdHeld());
    std::shared_ptr<ZunoAdInfo> ad = Ads().ZunoAdInfo();

    // An optional keeps "no answer yet" apart from the answer false.
    std::optional<bool> reward;
    ad->GetReward([&](bool r) { reward = r; });
    ASSERT_TRUE(Frames([&] { return reward.has_value(); }));
    EXPECT_TRUE(*reward);
    EXPECT_TRUE(ad->IsRewarded);
    {
        // The block ends the statement and gives up the lock before the next claim goes to the
        // server.
        auto lock = ref.Db().Lock();
        auto st = ref.Db().Prepare("SELECT ad_id, app_id, udid FROM ad_rewards");
        ASSERT_TRUE(st.Step());
        EXPECT_EQ(st.Int(0), 1);
        EXPECT_EQ(st.Text(1), "zuno-app");
        EXPECT_EQ(st.Text(2), NativeModule::Current()->GetDeviceID());
    }

    // The server says the same ad is not due again: the answer is false, and the copy stays claimable.
    auto copy = ZunoAdInfo::FromJson(ad->ToJson());
    // The claimed advert is marked as rewarded and ToJson writes that flag, so it is cleared by
    // hand on the copy.
    copy->IsRewarded = false;
    // Without the reset the wait below would end at once on the earlier answer.
    reward.reset();
    copy->GetReward([&](bool r) { reward = r; });
    ASSERT_TRUE(Frames([&] { return reward.has_value(); }));
    EXPECT_FALSE(*reward);
    EXPECT_FALSE(copy->IsRewarded);
    // An advert that is not due again is answered quietly, unlike the refused claim at the end of
    // this test.
    EXPECT_TRUE(tips.empty());

    // The only ad is claimed: the next fetch fails with the server's text and keeps the ad held.
    std::optional<std::string> error;
    Ads().Zuno()->GetAd([&](bool ok, const auto& got, const std::string& e) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(got, nullptr);
        error = e;
    });
    ASSERT_TRUE(Frames([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "暂无广告");
    EXPECT_EQ(Ads().ZunoAdInfo(), ad);

    // A claim the server refuses shows its text as a tip.
    auto unknown = JObject::Parse(R"({"id":99,"type":1,"url":"u","img":""})");
    // The database holds only advert 1, so the server knows nothing of id 99.
    auto stray = ZunoAdInfo::FromJson(unknown);
    reward.reset();
    stray->GetReward([&](bool r) { reward = r; });
    ASSERT_TRUE(Frames([&] { return reward.has_value(); }));
    EXPECT_FALSE(*reward);
    EXPECT_EQ(tips, std::vector<std::string>{"广告不存在"});
}

TEST_F(ZunoAdsTest, BadAnswersTakeTheFailurePathAndKeepTheAdHeld) {
    // Either a word the handler knows ("slow", "500", "huge") or the very body to send back. It is
    // declared before the server, as is the mutex, so both outlive the handler that uses them.
    std::string mode;
    std::mutex modeMutex;
    testsupport::LoopbackHttpServer server([&](httplib::Server& s, testsupport::LoopbackHttpServer& self) {
        s.set_keep_alive_timeout(1);  // the first request too may come a moment after its connection
        s.Post("/api/Adv/get_adv", [&](const httplib::Request&, httplib::Response& res) {
            std::string m;
            {
                // Copied under the lock in a block of its own, so the lock is not held while a
                // slow answer waits.
                std::lock_guard lock(modeMutex);
                m = mode;
            }
            if (m == "slow") {
                // 3000 ms is ten times the client's limit of 300 ms set below, so the client gives
                // up first.
                self.Hold(std::chrono::milliseconds(3000));
                return res.set_content(R"({"code":1})", "application/json");
            }
            // Only the status changes here; the body is still sent, and is the text "500".
            if (m == "500") res.status = 500;
            // 300 << 10 spaces and the two braces make 307,202 bytes. JSON allows leading spaces,
            // so the text is well formed in spite of its size.
            res.set_content(m == "huge" ? std::string(300u << 10, ' ') + "{}" : m, "application/json");
        });
    });
    const std::string good = R"({"id":3,"type":1,"url":"https://promo.example/3","img":""})";
    struct Case {
        const char* name;
        std::string body;
        std::string error;  // "" for any non-empty text
        const char* logLine = nullptr;
    } cases[] = {
        {"not JSON", "<html>portal</html>", "返回值为空"},
        {"an array", "[1,2]", "返回值为空"},
        {"empty body", "", "返回值为空"},
        {"failure code", R"({"code":0,"msg":"暂无广告","data":null})", "暂无广告"},
        {"code 2", R"({"code":2,"msg":"busy","data":)" + good + "}", "busy"},
        {"code as text", R"({"code":"1","data":)" + good + "}", ""},
        {"no code", R"({"data":)" + good + "}", ""},
        {"data missing", R"({"code":1,"msg":""})", ""},
        {"data is a list", R"({"code":1,"data":[1]})", ""},
        {"url not text", R"({"code":1,"data":{"id":3,"type":1,"url":5,"img":""}})", ""},
        {"id leaving its folder", R"({"code":1,"data":{"id":"../../SaveData","type":1,"url":"u","img":"i"}})",
         "ad id refused", "[ZunoAds] ad id refused: ../../SaveData"},
        {"fraction id", R"({"code":1,"data":{"id":7.5,"type":1,"url":"u","img":"i"}})", "ad id refused",
         "[ZunoAds] ad id refused: 7.5"},
        {"huge body", "huge", ""},
        {"server error", "500", "HTTP 500"},
        {"slow", "slow", "TimeOut"},
    };
    // Without TV mode the client has no advert source of its own, so the requests come from the
    // instance made here.
    Start(false);
    auto zuno = std::make_shared<ZunoAds>();
    UseServer(server.Url(""));
    {
        std::lock_guard lock(modeMutex);
        mode = R"({"code":1,"msg":"","data":)" + good + "}";
    }
    bool first = false;
    zuno->GetAd([&](bool ok, const auto&, const auto&) { first = ok; });
    ASSERT_TRUE(Frames([&] { return HttpManager::PendingCount() == 0; }));
    ASSERT_TRUE(first);
    // Held as a pointer and compared by identity: several bad answers carry the same advert with
    // id 3, so comparing ids would not show a replacement.
    const std::shared_ptr<ZunoAdInfo> held = zuno->AdInfo;
    ASSERT_TRUE(held);

    // Shortened only after the good fetch, so just the failure cases run under the tight limit.
    HttpManager::SetTimeoutForTest(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(modeMutex);
            mode = c.body;
        }
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        eng::LogCapture log;
        std::optional<std::string> error;
        zuno->GetAd([&](bool ok, const std::shared_ptr<ZunoAdInfo>& ad, const std::string& e) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(ad, nullptr);
            error = e;
        });
        ASSERT_TRUE(Frames([&] { return error.has_value(); }));
        if (c.error.empty()) {
            EXPECT_FALSE(error->empty());
        } else {
            EXPECT_EQ(*error, c.error);
        }
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
        EXPECT_EQ(zuno->AdInfo, held);
    }
    // Joined to the ADImages folder, the refused id "../../SaveData" would climb out of the data
    // folder and name this path in its parent.
    EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "SaveData"));

    // No server at all.
    UseServer("http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()));
    std::optional<std::string> error;
    zuno->GetAd([&](bool ok, const auto&, const std::string& e) {
        EXPECT_FALSE(ok);
        error = e;
    });
    ASSERT_TRUE(Frames([&] { return error.has_value(); }));
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(zuno->AdInfo, held);
}

TEST_F(ZunoAdsTest, APictureThatCannotBeHadLeavesTheAdNotReady) {
    PictureServer pictures(png);
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/a.png";
    struct Case {
        const char* name;
        std::string img;
    } cases[] = {
        {"not found", pictures.Url("/missing.png")},   {"not a picture", pictures.Url("/text.png")},
        {"too large", pictures.Url("/huge.png")},      {"server down", closed},
        {"not a web address", "file:///etc/hostname"},
    };
    // Raised before use, so the cases get ids 11 to 15 and none can find a file belonging to
    // another.
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = JObject::New();
        json->Add("id", ++id);
        json->Add("type", 1);
        json->Add("url", "https://promo.example/x");
        json->Add("img", c.img);
        auto ad = ZunoAdInfo::FromJson(json);
        eng::LogCapture log;
        // Counted rather than flagged, so that a callback made twice for one failure would show.
        int calls = 0;
        ad->LoadADTextureAysnc([&] { ++calls; });
        ASSERT_TRUE(Frames([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ad->IsReady());
        EXPECT_FALSE(ad->ADTexture);
        EXPECT_TRUE(log.Contains("Download Texture Fail! Error:"));
        // A body that is no usable picture must not stay in the cache, where the next load would
        // pick it up.
        EXPECT_FALSE(std::filesystem::exists(ad->CacheFile()));
    }
    EXPECT_TRUE(data.Entries("ADImages").empty());
}

TEST_F(ZunoAdsTest, TheHideWindowDecidesWhetherTheAdIsReady) {
    Start();
    Client& client = *Client::Ins();
    // The setting is a pair of days followed by a pair of hours. [[1,1],[0,0]] names one day, but
    // hours 0 to 0 cover no time.
    struct Case {
        const char* setting;  // nullptr: no setting
        bool ready;
    } cases[] = {
        {nullptr, true},
        {"[[0,6],[0,24]]", false},  // every day, all day: hidden
        {"[[1,1],[0,0]]", true},    // an empty hour range hides nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "none");
        // Changed on the running client: each check must follow the present setting without a
        // restart.
        client.Config.AdHideTime = c.setting ? JArray::Parse(c.setting) : nullptr;
        EXPECT_EQ(Ads().IsZunoAdReady(), c.ready);
    }
}

}  // namespace
