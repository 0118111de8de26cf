#include "program.h"

// The page's entry: the program starts once its module has loaded, and
// lives on after main returns, answering the page's events.
int main()
{
    web::StartProgram();
    return 0;
}
