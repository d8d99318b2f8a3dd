#pragma once

// Permission tests mean the same for the superuser (CI runs as root) as for a player: while an
// object of this class lives, the calling thread reaches files as the unprivileged user "nobody"
// when the process runs as root (the file-system identity only: the display connection and
// everything else stay as they are). Without root it changes nothing.
class UnprivilegedFiles
{
public:
    UnprivilegedFiles();
    ~UnprivilegedFiles();
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

    // Whether files are now reached without the superuser's rights (false only when dropping
    // them failed).
    bool Unprivileged() const { return unprivileged; }

private:
    bool switched = false;
    bool unprivileged = false;
};
