#include "support/MachineSkip.h"

const char* MachineReasonText(MachineReason reason)
{
    switch (reason)
    {
    case MachineReason::SanitizerBuild:
        return "a sanitizer build";
    case MachineReason::NoLargePages:
        return "a kernel without large pages for ordinary memory";
    case MachineReason::NoMountNamespace:
        return "a kernel that refuses a mount namespace";
    case MachineReason::AccountFolderSettings:
        return "the account's own folder settings";
    }
    return "a reason of the machine";
}
