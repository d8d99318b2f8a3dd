// duskvane-message-box CAPTION MESSAGE: shows one error box and ends when it is closed. The game
// starts it for each box (see MessageBox.h for why a process of its own).
#include "engine/os/messagebox/MessageBoxProgram.h"

int main(int argc, char** argv)
{
    return RunMessageBoxProgram(argc, argv);
}
