// The program's entry: the main window, then the message loop until it
// closes. Exit code 0.

#include "Unit1.h"
#include "message_loop.h"
#include "platform.h"

#include <commctrl.h>
#include <objbase.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // The picture decoder is a COM object.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int exitCode = 0;
    {
        TForm1 Form1;
        Form1.Show();
        const bool never = false;
        exitCode = win::RunMessages(never);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}
