// The program entry: the application under its title and icon, the main
// window, and the event loop until that window closes (program.h).

#include "program.h"

int main(int argc, char* argv[])
{
    return program::Run(argc, argv);
}
