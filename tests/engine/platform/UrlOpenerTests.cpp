/*
 * Checks which addresses may be handed to the desktop's opener program and that each arrives as
 * one unchanged argument. Most tests replace the launcher with a function that records the
 * argument list, so nothing is started. The last two use the default launcher with a changed PATH,
 * one finding a small script and one finding no program. Refusals and failed starts must both
 * return false and leave a line in the log.
 */
#include "engine/platform/UrlOpener.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"

namespace {

struct Recorder {
    std::vector<std::vector<std::string>> calls;
    // The returned function writes into this object, so the recorder must outlive the opener that
    // holds it. It reports success, which leaves the address check as the only reason for a
    // refusal.
    engine::UrlOpener::Launcher Launcher() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        };
    }
};

TEST(UrlOpenerTests, AllowedAddressesPassAsOneArgument) {
    Recorder recorder;
    engine::UrlOpener opener(recorder.Launcher());
    const std::vector<std::string> urls = {
        "https://example.com/app?id=1",
        "HTTP://example.com",
        // Shell syntax is just characters of the one argument.
        "https://example.com/$(touch /tmp/x);rm -rf ~ `id` | cat &",
    };
    for (const std::string& url : urls) {
        EXPECT_TRUE(opener.OpenUrl(url)) << url;
    }
    ASSERT_EQ(recorder.calls.size(), urls.size());
    for (size_t i = 0; i < urls.size(); ++i) {
        EXPECT_EQ(recorder.calls[i], (std::vector<std::string>{"xdg-open", urls[i]}));
    }
}

TEST(UrlOpenerTests, OtherAddressesAreRefusedAndLogged) {
    Recorder recorder;
    engine::UrlOpener opener(recorder.Launcher());
    // The refused texts cover no scheme, other schemes, leading dashes that a program could take
    // for options, an empty host, leading space, control characters and excessive length. The
    // explicit length 21 is the 20 characters of the address plus the NUL, which a plain C string
    // would have cut off.
    const std::vector<std::string> refused = {
        "",
        "example.com",
        "javascript:alert(1)",
        "ftp://example.com",
        "mailto:someone@example.com",
        "-h",
        "--help https://example.com",
        "https://",
        " https://example.com",
        "https://example.com/\nsecond line",
        std::string("https://example.com/\0x", 21),
        "https://example.com/" + std::string(9000, 'a'),
    };
    for (const std::string& url : refused) {
        engine::LogCapture capture;
        EXPECT_FALSE(opener.OpenUrl(url)) << url;
        EXPECT_TRUE(capture.ContainsPart("OpenUrl: refused address")) << url;
        for (const engine::CapturedLine& line : capture.Lines()) {
            // A refused address is quoted in the log, so its line breaks and NUL bytes must not
            // reach the line. The length 2 is needed for the search set to include the NUL.
            EXPECT_EQ(line.Text.find_first_of(std::string("\n\0", 2)), std::string::npos);
        }
    }
    EXPECT_TRUE(recorder.calls.empty());
}

// File addresses reach only the data folder; addresses from settings or remote values are web
// addresses only.
TEST(UrlOpenerTests, FileAddressesOnlyInsideTheDataFolder) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("splotchly-url-" + std::to_string(getpid())) / "data";
    std::filesystem::create_directories(data);
    // The link lies inside the data folder but leads out of it, so a check on the path text alone
    // would accept it.
    std::filesystem::create_directory_symlink("/etc", data / "etc-link");
    Recorder recorder;
    engine::UrlOpener opener(recorder.Launcher());
    const std::string folder = "file://" + data.string();
    struct Case {
        std::string url;
        bool allowed;
    };
    // The allowed files are never created, so a file need not exist to pass. Percent escapes are
    // decoded before the folder check, which turns %2e%2e into a step upward, and an invalid
    // escape or an encoded NUL is refused. The "-other" case shares the folder's text prefix
    // without being inside it, and a host other than localhost is refused.
    const std::vector<Case> cases = {
        {folder + "/Image.png", true},
        {folder + "/hero%20photo.png", true},
        {"FILE://localhost" + data.string() + "/Image.png", true},
        {folder, false},
        {folder + "/../secret", false},
        {folder + "/%2e%2e/%2e%2e/etc/passwd", false},
        {folder + "/etc-link/passwd", false},
        {folder + "-other/Image.png", false},
        {"file:///etc/passwd", false},
        {"file://evil.example.com/share/x", false},
        {folder + "/bad%zzescape", false},
        {folder + "/nul%00byte", false},
    };
    // Until a local folder is set, even the addresses marked as allowed must be refused.
    for (const Case& c : cases) {
        EXPECT_EQ(opener.OpenUrl(c.url), false) << "no local folder yet: " << c.url;
    }
    opener.SetLocalFolder(data);
    for (const Case& c : cases) {
        EXPECT_EQ(opener.OpenUrl(c.url), c.allowed) << c.url;
        // The web-only call refuses file addresses even when the same address is allowed through
        // OpenUrl.
        EXPECT_FALSE(opener.OpenWebUrl(c.url)) << c.url;
    }
    EXPECT_TRUE(opener.OpenWebUrl("https://example.com/app"));
    // Removing the tree deletes the link itself and does not follow it to its target.
    std::filesystem::remove_all(data.parent_path());
}

TEST(UrlOpenerTests, FailingLauncherIsReported) {
    engine::UrlOpener opener([](const std::vector<std::string>&) { return false; });
    engine::LogCapture capture;
    EXPECT_FALSE(opener.OpenUrl("https://example.com"));
    EXPECT_TRUE(capture.ContainsPart("could not start xdg-open"));
}

// A file that does not exist yet reads as empty and gives false, so this can be polled before the
// script has written anything.
bool EndsWithNewline(const std::filesystem::path& path) {
    std::ifstream in(path);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !content.empty() && content.back() == '\n';
}

// Runs the real launcher against a stand-in xdg-open on PATH that records its arguments, one per
// line, proving the address arrives as a single untouched argument.
TEST(UrlOpenerTests, DefaultLauncherSpawnsXdgOpenWithoutAShell) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("splotchly-url-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path record = dir / "args.txt";
    const fs::path marker = dir / "pwned";
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string() << "'; done\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);

    const char* oldPath = std::getenv("PATH");
    // The value is copied because the pointer from getenv may no longer be valid after setenv.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    // The test's folder comes first so that its script is found before any installed xdg-open.
    setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);
    // If a shell interpreted this text, the touch commands would create the marker file; if it
    // were split at spaces, the record would hold several lines.
    const std::string url = "https://example.com/?q=1;touch " + marker.string() + "&x=$(touch " + marker.string() + ")";
    {
        engine::UrlOpener opener;
        EXPECT_TRUE(opener.OpenUrl(url));
        // The call does not wait for the script to finish, so the record is polled for up to 300
        // times 10 ms, about 3 s. The final newline shows that the argument was written
        // completely.
        for (int i = 0; i < 300 && !EndsWithNewline(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    setenv("PATH", savedPath.c_str(), 1);

    std::ifstream in(record);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), url + "\n");
    EXPECT_FALSE(fs::exists(marker));
    fs::remove_all(dir);
}

TEST(UrlOpenerTests, MissingOpenerProgramFailsCleanly) {
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    // No program can be found in a folder that does not exist, so the failed start has to come
    // back from OpenUrl itself as false.
    setenv("PATH", "/nonexistent-splotchly", 1);
    engine::UrlOpener opener;
    engine::LogCapture capture;
    EXPECT_FALSE(opener.OpenUrl("https://example.com"));
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(capture.ContainsPart("could not start"));
}

}  // namespace
