#include "support/UnprivilegedFiles.h"

#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace
{
// The account with no rights of its own; its usual ids when the password database lacks it.
void NobodyIds(uid_t& user, gid_t& group)
{
    user = 65534;
    group = 65534;
    if (const passwd* nobody = getpwnam("nobody"))
    {
        user = nobody->pw_uid;
        group = nobody->pw_gid;
    }
}
}

UnprivilegedFiles::UnprivilegedFiles()
{
    if (geteuid() != 0)
    {
        unprivileged = true;
        return;
    }
    uid_t user = 0;
    gid_t group = 0;
    NobodyIds(user, group);
    // The group first: once the user is not root, the group can no longer be changed. Leaving
    // user id 0 drops the file-system capabilities (reading, writing and searching anything).
    setfsgid(group);
    setfsuid(user);
    switched = true;
    // Each call answers with the id in force before it: asking for an impossible one reads it.
    unprivileged = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == user &&
                   static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1))) == group;
}

UnprivilegedFiles::~UnprivilegedFiles()
{
    if (!switched)
        return;
    setfsuid(0);
    setfsgid(0);
}
