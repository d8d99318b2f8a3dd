#pragma once
#include <filesystem>
#include <string>

// An advisory lock on a folder, held until Release or the end of the process (also a killed
// one: the system drops it, so a stale lock never blocks). Processes that fork share it.
class FolderLock
{
public:
    enum class Outcome
    {
        Held,
        // Another process holds the folder.
        HeldElsewhere,
        // The folder cannot be locked here (it cannot be opened, or the file system has no
        // locks); `reason` says why.
        Unavailable,
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting; an earlier lock of this object is released first.
    Outcome Take(const std::filesystem::path& folder, std::string& reason);
    void Release();
    bool Held() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};
