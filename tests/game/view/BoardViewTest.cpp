// The generated art and sounds against every name the tables and the board use, and the board drawn
// through the view: headless screenshots of a board in play in two skins (written to
// <build>/board-shots/ for a look), with no missing picture and the row kinds told apart.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "game/BoardSkin.h"
#include "game/record/PlayRandom.h"
#include "game/view/BoardView.h"
#include "support/BoardFixture.h"
#include "support/EngineTestSupport.h"
#include "support/ProgressWorld.h"
#include "support/SimulatedPlayer.h"

namespace {

using GameClient::BoardPattern;
using GameClient::LineItemType;

// Generated pictures and sounds are read from the build tree, while Data.json comes from
// GAPRUSH_TEST_ASSETS, so the tests below hold generator output against the source tables.
const std::filesystem::path kGenerated = std::filesystem::path(GAPRUSH_BINARY_DIR) / "assets";

// A file that cannot be opened gives an empty string and no error, so callers have to notice the
// lack themselves, as the size check on sounds and the parse check on tables do.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sprite names of a generated atlas, read the way the engine reads them.
std::set<std::string> AtlasNames(const std::string& atlas) {
    // The index is parsed against the real width and height of the picture, so the picture has to
    // load first. Without it the set is empty, and each name asked of that atlas is then reported
    // as missing.
    auto png = eng::Image::Load(kGenerated / "Atlas" / (atlas + ".png"));
    if (!png) return {};
    std::vector<std::string> problems;
    auto cells = eng::Atlas::ParseIndex(ReadFile(kGenerated / "Atlas" / (atlas + ".json")), png->width,
                                        png->height, problems);
    EXPECT_TRUE(problems.empty()) << atlas << ": " << (problems.empty() ? "" : problems.front());
    std::set<std::string> names;
    for (const auto& [name, cell] : cells) names.insert(name);
    return names;
}

// Rows of a table of Data.json as column name -> text.
std::vector<std::map<std::string, std::string>> TableRows(const std::string& table) {
    rapidjson::Document doc;
    doc.Parse(ReadFile(std::filesystem::path(GAPRUSH_TEST_ASSETS) / "Resources" / "Data.json").c_str());
    std::vector<std::map<std::string, std::string>> rows;
    // A table that cannot be read comes back as no rows, so a caller that loops over the result
    // should also check the count, as is done for the skins.
    if (doc.HasParseError() || !doc.HasMember(table.c_str())) return rows;
    const auto& t = doc[table.c_str()];
    std::vector<std::string> columns;
    // The key is spelled "Columes" in the data and has to be matched as it stands.
    for (const auto& c : t["Columes"].GetArray()) columns.push_back(c.GetString());
    for (const auto& values : t["Values"].GetArray()) {
        std::map<std::string, std::string> row;
        // Values belong to columns by position, and the loop stops at the shorter of the two
        // lists. A value that is not a string leaves its column out of the map, so at() on that
        // column throws instead of giving an empty name.
        for (rapidjson::SizeType i = 0; i < values.Size() && i < columns.size(); ++i)
            if (values[i].IsString()) row[columns[i]] = values[i].GetString();
        rows.push_back(row);
    }
    return rows;
}

// Missing names are collected instead of failing one by one, so a single run tells how many there
// are and names the first with its atlas.
TEST(GeneratedAssets, EveryNameTheTablesAndTheBoardUseIsDrawnOrSounded) {
    const auto ui = AtlasNames("UI"), texture = AtlasNames("Texture"), share = AtlasNames("Share");
    ASSERT_FALSE(ui.empty());
    std::vector<std::string> missing;
    auto need = [&](const std::set<std::string>& atlas, const char* atlasName, const std::string& name) {
        if (!atlas.count(name)) missing.push_back(std::string(atlasName) + ": " + name);
    };
    // The path has neither the build folder nor an extension: "Audio/btndown" is looked for as
    // Audio/btndown.wav under the generated assets.
    auto needSound = [&](const std::string& path) {
        if (!std::filesystem::exists(kGenerated / (path + ".wav"))) missing.push_back("sound: " + path);
    };
    const auto skins = TableRows("Skin");
    // The count also keeps the loop below from passing over an empty table. A ninth skin needs
    // this number changed.
    ASSERT_EQ(skins.size(), 8u);
    for (const auto& skin : skins) {
        // Each skin needs four pictures under its ImageName: the bare name from the empty suffix,
        // and one for each language suffix.
        for (const char* suffix : {"", "_zh", "_zht", "_en"}) need(ui, "UI", skin.at("ImageName") + suffix);
        need(ui, "UI", skin.at("BlockBgName"));
        need(ui, "UI", skin.at("SkinColor"));
        // BlockBgName is asked of both atlases, here in Texture and above in UI, so a block
        // picture drawn into only one of them fails.
        for (const char* column : {"BlockBgName", "GameBgName", "TrailName", "ExplodeName"})
            need(texture, "Texture", skin.at(column));
        need(share, "Share", skin.at("ShareName"));
        needSound("Audio/" + skin.at("SoundName"));
    }
    for (const char* table : {"Skill", "Gift"})
        for (const auto& row : TableRows(table)) need(ui, "UI", row.at("IconName"));
    // The board's own sprites, its sounds, and skin 0 under the board's built-in names.
    for (BoardPattern p :
         {BoardPattern::Stripes, BoardPattern::Dots, BoardPattern::Waves, BoardPattern::Chevrons})
        need(ui, "UI", std::string(GameClient::PatternSprite(p).substr(3)));
    for (const char* name :
         {"Coin", "RedLine", "HitTimer", "Cursor", "Board/Launcher", "Board/ShootLine", "Board/Flash"})
        need(ui, "UI", name);
    // Default-constructed, so the names checked below are the ones written into the type itself,
    // not the ones read from Data.json.
    const GameClient::BoardSkin builtIn;
    need(ui, "UI", builtIn.BlockBgName);
    need(ui, "UI", builtIn.ImageName);
    for (const std::string& name :
         {builtIn.BlockBgName, builtIn.ExplodeName, builtIn.TrailName, builtIn.GameBgName})
        need(texture, "Texture", name);
    // These defaults have to carry the Audio/ folder in their paths, because needSound does not
    // add it. The SoundName column above lacks it and gets it there.
    const GameClient::BoardSceneValues values;
    for (const std::string& path :
         {values.missSound, values.overSound, values.autoShootSound, std::string("Audio/btndown"),
          std::string("Audio/MusicMenu"), std::string("Audio/MusicGame")})
        needSound(path);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST(GeneratedAssets, SoundsAre16BitMono44kAndLoadThroughTheEngine) {
    // SDL reads this variable when it opens audio, so it has to be set before the Audio object is
    // made. The dummy driver lets the test run on a machine without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Audio audio;
    eng::LogCapture log;
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGenerated / "Audio")) {
        if (entry.path().extension() != ".wav") continue;
        const std::string bytes = ReadFile(entry.path());
        // A plain PCM WAV header takes 44 bytes. More than that means there is sample data, and
        // that the fixed offsets read below lie inside the string.
        ASSERT_GT(bytes.size(), 44u) << entry.path();
        // WAV numbers are little-endian. The bytes 0x44 0xAC give 68 + 172 * 256 = 44100. The
        // casts matter because char may be signed, and 0xAC would then come out negative.
        auto u16 = [&](size_t at) {
            return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
        };
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(u16(22), 1) << "mono: " << entry.path();
        // The sample rate is a 32-bit field put together from two halves. 44100 fits in the low
        // half, so the high half has to be 0.
        EXPECT_EQ(u16(24) | u16(26) << 16, 44100) << entry.path();
        EXPECT_EQ(u16(34), 16) << entry.path();
        // The engine is asked for assets without an extension: MusicMenu.wav in the Audio folder
        // becomes "Audio/MusicMenu".
        const std::string asset =
            "Audio/" +
            std::filesystem::relative(entry.path(), kGenerated / "Audio").replace_extension().string();
        // Loading is tried only with an open device. The check after the loop fails the test if
        // the device did not open, so skipped loads do not go unnoticed.
        if (audio.DeviceOpen()) {
            const bool music = asset.starts_with("Audio/Music");
            EXPECT_TRUE(music ? audio.LoadMusic(asset) != nullptr : audio.LoadSound(asset) != nullptr)
                << asset;
        }
        ++checked;
    }
    // A lower bound, so that an empty or half-filled folder cannot pass by checking nothing.
    EXPECT_GE(checked, 14);
    EXPECT_TRUE(audio.DeviceOpen()) << "the dummy driver opens";
}

// Runs the built generator again into a temporary folder and compares the files byte for byte with
// the build's, so anything random or time-dependent in a drawing or sound shows up as a
// difference.
TEST(GeneratedAssets, TheGeneratorDrawsTheSameFilesEveryTime) {
    testsupport::TempDir out;
    const std::string command = std::string(GAPRUSH_BINARY_DIR) + "/tools/assetgen/gaprush-assetgen '" +
                                out.Path().string() + "' '" + GAPRUSH_TEST_ASSETS +
                                "/Resources/Data.json' > /dev/null";
    // Stops here on failure, since a generator that did not finish leaves nothing worth comparing.
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.Path())) {
        if (!entry.is_regular_file()) continue;
        const auto relative = std::filesystem::relative(entry.path(), out.Path());
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(kGenerated / relative))
            << relative << " differs from the build's";
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

TEST(BoardTints, KindColoursBecomeThePaletteAndOtherTintsPass) {
    const GameClient::BoardPalette palette;
    // The first and fifth cases share the Stripes pattern and differ only in tint: pure red turns
    // into the palette's red, while grey passes unchanged. So the pattern alone does not decide
    // the drawn colour.
    struct Case {
        BoardPattern pattern;
        eng::ColorF tint, drawn;
    } cases[] = {
        {BoardPattern::Stripes, {1, 0, 0, 1}, palette.red},
        {BoardPattern::Waves, {0, 1, 0, 1}, palette.green},
        {BoardPattern::Dots, {0, 0, 1, 1}, palette.blue},
        {BoardPattern::Chevrons, {1, 0.92f, 0.016f, 1}, palette.orange},
        // A red row hit once turns grey: the grey is drawn.
        {BoardPattern::Stripes, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {BoardPattern::None, {1, 0.2f, 0.2f, 1}, {1, 0.2f, 0.2f, 1}},
    };
    for (const Case& c : cases) {
        GameClient::BoardVisual visual;
        visual.pattern = c.pattern;
        visual.tint = c.tint;
        EXPECT_EQ(GameClient::DisplayTint(visual, palette), c.drawn) << static_cast<int>(c.pattern);
    }
}

// A board in play drawn headless at 540 x 960, in the skin chosen through the client's skin module.
class BoardShot : public testsupport::BoardFixture {
  protected:
    BoardShot() : app(Options()), progress() {}
    static eng::AppOptions Options() {
        eng::AppOptions options = testsupport::HeadlessOptions(1);
        options.audio = false;
        return options;
    }

    // Plays a seeded run for `seconds` with skin `skin` selected; returns the frame.
    eng::Image Play(int skin, float seconds, bool mirrored = false) {
        // The save unlocks skins 0, 4 and 6, so a test that wants another skin has to add it here.
        progress.Start(R"({"SkinModule": {"SkinModule": {"0": {"UnlockFlag": 1}, "4": {"UnlockFlag": 1},
                                                         "6": {"UnlockFlag": 1}}}})");
        GameClient::CommonDefine::SetSelectedSkinID(skin);
        // The view is attached once the skin is chosen and before the run starts, so it is present
        // for the whole run.
        view = &GameClient::AttachBoardView(world, *board);
        // The seed goes in before the run begins, so the same rows come up each time and the
        // colour checks do not depend on luck.
        SeedRun(5);
        NewRun();
        if (mirrored) {
            // A half turn about Y negates x, which moves column 0 from the left edge to the right.
            // The shooter turns with the board so that the two still line up.
            board->GetNode().SetRotationY(180);
            shooter->GetNode().SetRotationY(180);
            GameClient::CommonDefine::IsMirror = true;
        }
        testsupport::SimulatedPlayer player(0.35f);
        // Three seconds make about 180 steps. In each the player either picks a quarter to tap or
        // returns a negative number, and then a plain frame runs.
        for (float t = 0; t < seconds; t += 1.f / 60) {
            const int quarter = player.Decide(*board, 1.f / 60);
            if (quarter >= 0)
                Tap(quarter);
            else
                Frame(1.f / 60);
        }
        // One row of every kind at the bottom, so the picture shows them side by side.
        SetRow(0, LineItemType::Blue, 3);
        SetRow(1, LineItemType::Red, 1);
        SetRow(2, LineItemType::Orange, 2);
        SetRow(3, LineItemType::Green, 0);
        // The rows were changed by hand after the last step, so two more frames run before the
        // picture is taken.
        Frames(2);
        eng::SceneRenderer scene(world, app.GetRenderer(), &app.GetAtlases(), nullptr);
        scene.SetRetained(false);
        // Drawing and reading back have to use the same target, so it is set before Render and
        // left alone until ReadPixels.
        app.GetRenderer().SetRenderTarget(nullptr);
        scene.Render();
        return app.GetRenderer().ReadPixels();
    }

    static void Save(const eng::Image& image, const std::string& name) {
        const auto folder = std::filesystem::path(GAPRUSH_BINARY_DIR) / "board-shots";
        std::filesystem::create_directories(folder);
        image.SavePng(folder / name);
    }
    // Only exact magenta counts, so a pixel blended or tinted towards it is not taken for a
    // missing picture.
    static int MagentaPixels(const eng::Image& image) {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) count += image.At(x, y) == eng::Color::Magenta() ? 1 : 0;
        return count;
    }
    // Mean colour of the screen area a cell of row `row`, column `column` covers.
    eng::ColorF CellColour(const eng::Image& image, int row, int column) const {
        const GameClient::Item& cell = Row(row).Cell(column);
        const eng::Vec3 at = cell.GetNode().WorldPosition();
        // Maps world units to the 540 x 960 picture: the origin is at its centre, a unit is 50
        // pixels, and y grows downwards. A cell at (-3, 2) is centred on pixel (120, 380).
        const int cx = static_cast<int>(270 + at.x * 50), cy = static_cast<int>(480 - at.y * 50);
        eng::ColorF sum{0, 0, 0, 0};
        int n = 0;
        for (int y = cy - 20; y <= cy + 20; ++y)
            for (int x = cx - 45; x <= cx + 45; ++x) {
                // The sampled box is 91 x 41 pixels, and whatever lies outside the picture is left
                // out of the mean. A cell wholly outside would leave n at 0 and the mean
                // undefined, so callers choose rows that are on screen.
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                eng::Color c = image.At(x, y);
                sum.r += c.r / 255.f, sum.g += c.g / 255.f, sum.b += c.b / 255.f;
                ++n;
            }
        return {sum.r / n, sum.g / n, sum.b / n, 1};
    }

    // Declared before app because members are built in this order, so log lines from the app's
    // start are captured too.
    eng::LogCapture log;
    eng::App app;
    testsupport::ProgressWorld progress;
    // Null until Play attaches the view, so tests may use it only after Play.
    GameClient::BoardView* view = nullptr;
};

TEST_F(BoardShot, ClassicSkinInPlayShowsEveryPictureAndTheRowKindsApart) {
    const eng::Image image = Play(0, 3);
    // Saved ahead of the checks, so the picture is there to look at when one of them fails.
    Save(image, "skin-0.png");
    EXPECT_EQ(MagentaPixels(image), 0);
    EXPECT_FALSE(log.Contains("has no sprite")) << "a picture is missing";
    EXPECT_EQ(view->Refresh(), 0u) << "every visual already had its sprite";
    // The kinds keep their colours where rows stand: red, orange, green, blue rows are told apart.
    const auto shown = [&](int row) {
        // Finds the lowest column with a visible cell, because sampling the row's gap would
        // measure the background instead of the row's colour.
        for (int c = 0; c < 4; ++c)
            if (Row(row).Cell(c).IsShown()) return c;
        return -1;
    };
    std::map<LineItemType, eng::ColorF> seen;
    for (size_t i = 0; i < board->lineItems.size() && i < 12; ++i) {
        const int c = shown(static_cast<int>(i));
        // At 50 pixels a unit, y = 9 is pixel row 30, so the 20 pixels sampled either side of the
        // centre still lie inside the picture.
        const bool onScreen = std::abs(Row(static_cast<int>(i)).GetNode().WorldPosition().y) < 9;
        // emplace keeps the first entry for a kind, so the lowest row of each kind is the one
        // measured.
        if (c >= 0 && onScreen && Row(static_cast<int>(i)).lineItemType != LineItemType::Normal)
            seen.emplace(Row(static_cast<int>(i)).lineItemType, CellColour(image, static_cast<int>(i), c));
    }
    // The top row may have scrolled out of sight; the others are checked where they stand.
    ASSERT_GE(seen.size(), 3u) << "the kinded rows stand on screen";
    // The checks compare channels with each other instead of with exact colours, since a cell's
    // mean also takes in its pattern. A mean of (0.8, 0.3, 0.3) reads as red but not as orange,
    // which needs green at least 0.15 above blue.
    struct Expect {
        LineItemType kind;
        std::function<bool(eng::ColorF)> reads;
        const char* as;
    } expects[] = {
        {LineItemType::Red, [](eng::ColorF c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; }, "red"},
        {LineItemType::Orange, [](eng::ColorF c) { return c.r > c.b + 0.3f && c.g > c.b + 0.15f; }, "orange"},
        {LineItemType::Green, [](eng::ColorF c) { return c.g > c.r + 0.15f && c.g > c.b + 0.1f; }, "green"},
        {LineItemType::Blue, [](eng::ColorF c) { return c.b > c.r + 0.25f && c.b > c.g + 0.1f; }, "blue"},
    };
    for (const Expect& e : expects) {
        auto it = seen.find(e.kind);
        if (it == seen.end()) continue;
        EXPECT_TRUE(e.reads(it->second))
            << e.as << " row drawn as " << it->second.r << "," << it->second.g << "," << it->second.b;
    }
    // An orange such as (0.9, 0.6, 0.1) would pass the red check as well, so the two are also
    // compared directly. Both must be present first, because operator[] would add an empty colour
    // for an absent kind.
    if (seen.count(LineItemType::Red) && seen.count(LineItemType::Orange)) {
        EXPECT_GT(seen[LineItemType::Orange].g, seen[LineItemType::Red].g + 0.15f)
            << "orange must not read as red";
    }
}

TEST_F(BoardShot, AnotherSkinDressesTheBoardDifferentlyAndAMirroredBoardDrawsClean) {
    const eng::Image neon = Play(4, 3, true);
    Save(neon, "skin-4-mirrored.png");
    EXPECT_EQ(MagentaPixels(neon), 0);
    EXPECT_FALSE(log.Contains("has no sprite"));
    // The background is the neon skin's: dark blue-violet at the top, not the classic navy.
    const eng::Color top = neon.At(270, 40);
    // Channels run from 0 to 255 here, so red and green together stay below 90 of a possible 510.
    // Blue is left out because this background may be strong in it.
    EXPECT_LT(top.r + top.g, 90) << "neon background expected";
    const GameClient::Item& cell = Row(0).Cell(0);
    EXPECT_GT(cell.GetNode().WorldPosition().x, 0) << "column 0 sits at the right of a turned board";
}

}  // namespace
