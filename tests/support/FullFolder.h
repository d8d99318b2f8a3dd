#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A settings folder with no space left, for tests of saves that fail as on a full disk.

// Gives the calling thread a mount namespace of its own as `unshare -m` does (which needs the
// right to mount), else inside a user namespace of its own as `unshare -Urm` does. False, with
// both refusals, when the kernel allows neither: a reason of the machine to skip.
bool OwnMountNamespace(std::string& refused);
// Makes the mounts of the thread's namespace private, so that those it makes from here on are
// seen by it and the programs it starts only. False, with the reason, when that fails.
bool MakeMountsPrivate(std::string& problem);

// A small tmpfs over the folder for as long as the object lives, holding the files given (as
// they were) and a filler that takes every block left.
class FullFolder
{
public:
    FullFolder(const std::filesystem::path& folder, const std::filesystem::path& keep);
    FullFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& keep);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool Mounted() const { return mounted; }
    // Space comes back.
    void Free();

private:
    std::filesystem::path Filler() const { return folder / "filler"; }
    std::filesystem::path folder;
    bool mounted = false;
};
