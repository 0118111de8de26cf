// The program's entry: the main window, then the message loop until it
// closes (program.h). Exit code 0.

#include "platform.h"
#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return program::Run();
}
