#pragma once

#include "PlantedObject.h"

#if ! JUCE_WINDOWS

    #include <grp.h>
    #include <sys/wait.h>

// A process of its own that plants an object at a path and keeps it, with any
// lock on it, until it is stopped; on request it truncates the file it
// planted. It may take on another user's identity first, to be the other user
// of the machine. Between fork and exit the child makes system calls only.
class PlantingProcess
{
public:
    struct Identity
    {
        uid_t user;
        gid_t group;
    };

    PlantingProcess (const PlantedObject& object, const juce::File& path, const juce::File& symlinkTarget = {}, const Identity* identity = nullptr)
    {
        const std::string pathText = path.getFullPathName().toStdString();
        const std::string targetText = symlinkTarget.getFullPathName().toStdString();
        int replies[2], commands[2];

        if (pipe (replies) != 0 || pipe (commands) != 0)
            return;

        child = fork();

        if (child == 0)
        {
            ::close (replies[0]);
            ::close (commands[1]);
            run (object, pathText.c_str(), targetText.c_str(), identity, replies[1], commands[0]);
        }

        ::close (replies[1]);
        ::close (commands[0]);
        replyPipe = replies[0];
        commandPipe = commands[1];
        planted = child > 0 && awaitReply() == 'y';
    }

    ~PlantingProcess() { stop(); }

    bool isPlanted() const noexcept { return planted; }

    bool truncate()
    {
        return write (commandPipe, "t", 1) == 1 && awaitReply() == 't';
    }

    // The object stays; only the process and its locks go.
    void stop()
    {
        if (commandPipe >= 0)
            ::close (commandPipe);

        if (child > 0)
            waitpid (child, nullptr, 0);

        if (replyPipe >= 0)
            ::close (replyPipe);

        commandPipe = replyPipe = -1;
        child = -1;
    }

private:
    char awaitReply()
    {
        char reply = 0;
        return read (replyPipe, &reply, 1) == 1 ? reply : '\0';
    }

    [[noreturn]] static void run (const PlantedObject& object, const char* path, const char* target, const Identity* identity, int replies, int commands)
    {
        if (identity != nullptr && (setgroups (0, nullptr) != 0 || setgid (identity->group) != 0 || setuid (identity->user) != 0))
            _exit (write (replies, "n", 1) == 1 ? 1 : 2);

        const auto descriptor = object.plant (path, target);

        if (write (replies, descriptor == -2 ? "n" : "y", 1) != 1)
            _exit (1);

        char command = 0;

        while (read (commands, &command, 1) == 1)
            if (write (replies, ftruncate (descriptor, 0) == 0 ? "t" : "f", 1) != 1)
                break;

        _exit (0);
    }

    pid_t child = -1;
    int replyPipe = -1, commandPipe = -1;
    bool planted = false;

    JUCE_DECLARE_NON_COPYABLE (PlantingProcess)
};

#endif
