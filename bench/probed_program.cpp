// The program with the start-up probe around its main window: the same
// start-up (ui/program.h) and the same main window as the shipped program,
// which knows nothing of the probe. With LIVANDRA_EXIT_AFTER_FIRST_PAINT set
// it reports its first complete paint (startup_probe.h) and quits; without
// it, it runs as the program does.

#include "Unit1.h"
#include "program.h"
#include "startup_probe.h"

int main(int argc, char* argv[])
{
    const bool probe = startup_probe::Requested();
    return program::Run(argc, argv, [probe](TForm1& Form1) {
        if (probe)
            startup_probe::ExitAfterFirstPaint(Form1);
    });
}
