/*
 * Checks that credentials kept in a JSON file survive reopening, stay private to the owner and
 * stay out of the log, and that a file which cannot be used is set aside with its content intact.
 * The fixture gives each test a fresh folder, the store's path in it and a log capture. Tests
 * often open a second store on the same path, which shows what really reached the disk. The last
 * test goes through CredentialStore::Open to check which backend is chosen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/credentials/CredentialStore.h"
#include "engine/credentials/file/FileCredentialStore.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::FileCredentialStore;

// Keeps only the permission bits. A failed stat leaves the struct zeroed, so a missing file gives
// 0 and fails a check for 0600.
unsigned Mode(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

// The unnamed stream closes at the end of its statement, so the content is written before the mode
// changes. Setting the mode with chmod keeps the umask out of it.
void WriteFile(const fs::path& file, const std::string& content, unsigned mode) {
    std::ofstream(file, std::ios::binary) << content;
    ::chmod(file.c_str(), mode);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileCredentials : public testing::Test {
  protected:
    // Must stay above file, whose initializer uses the folder's path.
    testsupport::TempFolder folder;
    fs::path file = FileCredentialStore::FileIn(folder.Path());
    eng::LogCapture log;
    // Runs even when an ASSERT ends the test early, so a pinned time does not leak into the next
    // test.
    void TearDown() override { eng::Clock::PinUnixNow(std::nullopt); }
};

TEST_F(FileCredentials, ValuesSurviveReopeningInAPrivateFileAndAreNeverLogged) {
    const std::string password = "pa\"ss\\w0rd 密码\n";
    {
        FileCredentialStore store(file);
        EXPECT_FALSE(store.Get("RVPass_Password"));
        ASSERT_TRUE(store.Set("RVPass_Password", password));
        ASSERT_TRUE(store.Set("other", "x"));
        ASSERT_TRUE(store.Set("other", "y"));
    }
    EXPECT_EQ(Mode(file), 0600u);
    {
        FileCredentialStore store(file);
        EXPECT_EQ(store.Get("RVPass_Password"), password);
        EXPECT_EQ(store.Get("other"), "y");
        EXPECT_TRUE(store.Delete("other"));
        EXPECT_TRUE(store.Delete("never-there"));
    }
    FileCredentialStore store(file);
    EXPECT_FALSE(store.Get("other"));
    EXPECT_EQ(store.Get("RVPass_Password"), password);
    EXPECT_EQ(Mode(file), 0600u);

    // Only the file itself: no temporary files left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    // This part of the password has no character that JSON escapes, so the search would find it in
    // raw or escaped form.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("w0rd"), std::string::npos) << line;
}

TEST_F(FileCredentials, AValueWithANulByteIsRefusedAndTheOldOneKept) {
    FileCredentialStore store(file);
    ASSERT_TRUE(store.Set("k", "old"));
    // The explicit length 3 carries the NUL and the b; a plain literal would arrive as just "a"
    // and be accepted.
    EXPECT_FALSE(store.Set("k", std::string_view("a\0b", 3)));
    EXPECT_EQ(store.Get("k"), "old");
    EXPECT_EQ(FileCredentialStore(file).Get("k"), "old");
}

TEST_F(FileCredentials, AFileReadableByOthersIsMadePrivateAndStillRead) {
    WriteFile(file, R"({"k":"v"})", 0644);
    FileCredentialStore store(file);
    EXPECT_EQ(store.Get("k"), "v");
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_TRUE(log.Contains("was readable by others; set to 0600"));
}

TEST_F(FileCredentials, AnUnreadableFileIsKeptBesideAndTheStoreStartsEmpty) {
    const std::string contents[] = {"not json", "", "[\"a\"]", R"({"k":1})", R"({"k":"v")"};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        // A new folder per content: with the clock pinned, the copies set aside would otherwise
        // all want the same name.
        testsupport::TempFolder data;
        fs::path f = FileCredentialStore::FileIn(data.Path());
        WriteFile(f, content, 0600);
        eng::Clock::PinUnixNow(1700000000);
        log.Clear();

        FileCredentialStore store(f);
        EXPECT_FALSE(store.Get("k"));
        fs::path aside = data / "credentials.json.corrupt-1700000000";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadFile(aside), content);
        EXPECT_TRUE(log.Contains("kept as credentials.json.corrupt-1700000000"));

        EXPECT_TRUE(store.Set("k", "fresh"));
        EXPECT_EQ(FileCredentialStore(f).Get("k"), "fresh");
        EXPECT_EQ(ReadFile(aside), content);
    }
}

TEST_F(FileCredentials, OpenFallsBackToTheFileWithoutASecretService) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder / "no-bus").string()).c_str(), 1);
    ::unsetenv("GAPRUSH_CREDENTIAL_STORE");
    // The bus address names a socket that does not exist in the scratch folder, so a secret
    // service running on the developer's machine cannot be reached.
    auto store = eng::CredentialStore::Open(folder.Path());
    EXPECT_EQ(store->Backend(), "file");
    ASSERT_TRUE(store->Set("k", "v"));
    EXPECT_EQ(Mode(file), 0600u);

    ::setenv("GAPRUSH_CREDENTIAL_STORE", "file", 1);
    EXPECT_EQ(eng::CredentialStore::Open(folder.Path())->Get("k"), "v");
    ::unsetenv("GAPRUSH_CREDENTIAL_STORE");
}

}  // namespace
