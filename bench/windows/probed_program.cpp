// The program with the first-paint probe after its main window: the same
// start-up (windows/program.h), windows and resources as the shipped
// livandra.exe, which knows nothing of the probe. It exits with code 0 once
// the main window and its controls have been painted (paint_probe.h).

#include "Unit1.h"
#include "paint_probe.h"
#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return program::Run([](TForm1& Form1) { paint_probe::ExitAfterFirstPaint(Form1.Window()); });
}
