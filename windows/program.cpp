/*
 * Runs the main window's whole life on one thread, between COM's start and end, and hands back the
 * message loop's exit code.
 */
#include "program.h"

#include "Unit1.h"
#include "message_loop.h"
#include "platform.h"

#include <commctrl.h>
#include <objbase.h>

namespace program {

int Run(void (*shown)(TForm1& Form1))
{
    // The picture decoder is a COM object.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int exitCode = 0;
    {
        TForm1 Form1;
        Form1.Create();
        Form1.Show();
        if (shown)
            shown(Form1);
        const bool never = false;
        exitCode = win::RunMessages(never);
    }
    // Comes after the inner block, so that Form1 is destroyed while COM is still running. S_FALSE
    // also counts as success and needs this matching call.
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}

} // namespace program
