// viewport_factor: prints the factor by which the page draws its windows for
// each viewport given as WIDTHxHEIGHT (in CSS pixels), one per line, so
// that the page's tests can hold the stylesheet's factor to the rule.

#include "forms/viewport_scale.h"

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        forms::Size viewport{};
        if (std::sscanf(argv[i], "%dx%d", &viewport.width, &viewport.height) != 2) {
            std::fprintf(stderr, "viewport_factor: %s is not WIDTHxHEIGHT\n", argv[i]);
            return 2;
        }
        std::printf("%.6f\n", forms::viewport_scale::Factor(viewport));
    }
    return 0;
}
