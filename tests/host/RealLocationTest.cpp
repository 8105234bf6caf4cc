// The host tests load the built module, which takes no configuration: its
// instances put their voice buses wherever this user's real ones are. This
// runs the whole host test program and watches those places meanwhile: a
// stand-in for the user's runtime folder, the real one when there is one,
// and this user's names in /dev/shm. The host tests must not so much as open
// anything there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr auto everyAccess = IN_ACCESS | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_OPEN;

class Watch
{
public:
    Watch()
        : descriptor (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
    }
    ~Watch() { ::close (descriptor); }

    // Notes what happens to the folder's entries whose names begin with one of
    // the given beginnings, or to any entry when there are none.
    bool add (const std::string& folder, const std::vector<std::string>& nameBeginnings = {})
    {
        const auto watch = inotify_add_watch (descriptor, folder.c_str(), everyAccess);

        if (watch >= 0)
            folders[watch] = { folder, nameBeginnings };

        return watch >= 0;
    }

    // Collects what happened since the last call.
    void drain()
    {
        alignas (inotify_event) char buffer[16384];

        for (;;)
        {
            const auto length = read (descriptor, buffer, sizeof (buffer));

            if (length <= 0)
                return;

            for (auto* at = buffer; at < buffer + length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (at);
                note (*event);
                at += sizeof (inotify_event) + event->len;
            }
        }
    }

    void waitForEvents (int milliseconds)
    {
        pollfd entry { descriptor, POLLIN, 0 };
        poll (&entry, 1, milliseconds);
    }

    std::set<std::string> touched;

private:
    struct Folder
    {
        std::string path;
        std::vector<std::string> nameBeginnings;
    };

    void note (const inotify_event& event)
    {
        if ((event.mask & IN_Q_OVERFLOW) != 0)
        {
            touched.insert ("(events were lost)");
            return;
        }

        const auto found = folders.find (event.wd);

        if (found == folders.end())
            return;

        const std::string name = event.len > 0 ? event.name : "";
        const auto& beginnings = found->second.nameBeginnings;

        if (beginnings.empty() || std::any_of (beginnings.begin(), beginnings.end(), [&] (const auto& beginning) { return name.rfind (beginning, 0) == 0; }))
            touched.insert (found->second.path + "/" + name);
    }

    const int descriptor;
    std::map<int, Folder> folders;
};

bool isDirectory (const char* path)
{
    struct stat status;
    return path != nullptr && stat (path, &status) == 0 && S_ISDIR (status.st_mode);
}

TEST (RealLocation, TheHostTestsOpenNothingThere)
{
    auto standIn = (std::filesystem::temp_directory_path() / "corvantine-real-runtime-XXXXXX").string();
    ASSERT_NE (mkdtemp (standIn.data()), nullptr);

    // In /dev/shm, only this user's names: other users' and other test runs'
    // objects come and go there too.
    const auto userBusFamily = "CorvantineVoiceBus_" + std::to_string (geteuid());

    Watch watch;
    ASSERT_TRUE (watch.add (standIn));
    ASSERT_TRUE (watch.add ("/dev/shm", { userBusFamily + "_", userBusFamily + "." }));

    if (const auto* real = std::getenv ("XDG_RUNTIME_DIR"); isDirectory (real))
        watch.add (real, { "CorvantineVoiceBus" });

    ASSERT_EQ (setenv ("XDG_RUNTIME_DIR", standIn.c_str(), 1), 0);

    char* arguments[] = { const_cast<char*> (CORVANTINE_HOST_TESTS), nullptr };
    pid_t host = 0;
    ASSERT_EQ (posix_spawn (&host, CORVANTINE_HOST_TESTS, nullptr, nullptr, arguments, environ), 0);

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (10);

    while (waitpid (host, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill (host, SIGKILL);
            waitpid (host, &status, 0);
            break;
        }

        watch.waitForEvents (100);
        watch.drain();
    }

    watch.drain();

    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the host tests failed";
    std::string touched;

    for (const auto& path : watch.touched)
        touched += " " + path;

    EXPECT_TRUE (touched.empty()) << "touched:" << touched;
    EXPECT_TRUE (std::filesystem::is_empty (standIn));

    std::filesystem::remove_all (standIn);
}
} // namespace
