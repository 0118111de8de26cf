#include "command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

namespace {

// The name the messages give, whatever path the program was started by.
char ProgramName[] = "livandra";

constexpr char Usage[] = "Usage: livandra [OPTION]\n"
                         "Temperament self-test in Russian: 80 statements, each answered yes or no,\n"
                         "and how the yes answers divide between the four temperaments.\n"
                         "It opens a window, so it needs a graphical session: an X server (DISPLAY)\n"
                         "or a Wayland compositor (WAYLAND_DISPLAY).\n"
                         "\n"
                         "      --help     display this help and exit\n"
                         "      --version  output version information and exit\n";

constexpr char Version[] = "livandra (" LIVANDRA_PROJECT_NAME ") " LIVANDRA_VERSION "\n"
                           "Copyright (C) 2026 the Livandra developers\n"
                           "License MIT: <https://opensource.org/licenses/MIT>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n";

// --help and --version succeed only if what they print arrives: a full disk
// or a closed pipe on standard output is an error, as for any GNU program.
int PrintAnswer(const char* text)
{
    std::fputs(text, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: write error: %s\n", ProgramName, std::strerror(errno));
        return 1;
    }
    return 0;
}

int RefuseUsage()
{
    std::fputs(Usage, stderr);
    return 2;
}

bool IsSetAndNotEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A socket handed down in WAYLAND_SOCKET reaches the compositor without
// WAYLAND_DISPLAY.
bool HasWaylandDisplay()
{
    return IsSetAndNotEmpty("WAYLAND_DISPLAY") || IsSetAndNotEmpty("WAYLAND_SOCKET");
}

bool HasX11Display()
{
    return IsSetAndNotEmpty("DISPLAY");
}

// The display variable a platform of the toolkit cannot start without, or
// nullptr for a platform that needs none (offscreen, minimal, vnc, eglfs ...).
// The Wayland plugin's platforms all begin with "wayland".
const char* DisplayVariableOf(std::string_view platform)
{
    if (platform == "xcb")
        return "DISPLAY";
    if (platform.starts_with("wayland"))
        return "WAYLAND_DISPLAY";
    return nullptr;
}

bool HasDisplayFor(std::string_view variable)
{
    return variable == "DISPLAY" ? HasX11Display() : HasWaylandDisplay();
}

int RefuseWithoutSession(const std::string& missing)
{
    std::fprintf(stderr, "%s: needs a graphical session, but %s\n", ProgramName, missing.c_str());
    return 1;
}

} // namespace

std::optional<int> AnswerOptions(int argc, char** argv)
{
    static const option Options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},
        {nullptr, 0, nullptr, 0},
    };
    // getopt reorders the list it is given; the toolkit gets the real one.
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    if (argc > 0)
        arguments[0] = ProgramName;
    optind = 0; // glibc: start afresh
    opterr = 1; // getopt says what was wrong with an option, in GNU words
    for (;;) {
        switch (getopt_long(argc, arguments.data(), "", Options, nullptr)) {
        case -1:
            if (optind < argc) {
                std::fprintf(stderr, "%s: extra operand '%s'\n", ProgramName,
                             arguments[static_cast<std::size_t>(optind)]);
                return RefuseUsage();
            }
            return std::nullopt;
        case 'h': return PrintAnswer(Usage);
        case 'v': return PrintAnswer(Version);
        default: return RefuseUsage();
        }
    }
}

std::optional<int> RefuseWithoutDisplay()
{
    const char* platforms = std::getenv("QT_QPA_PLATFORM");
    if (platforms == nullptr || *platforms == '\0') {
        // The toolkit picks X11 or Wayland by itself: either will do.
        if (HasX11Display() || HasWaylandDisplay())
            return std::nullopt;
        return RefuseWithoutSession("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    // The toolkit tries the entries of the semicolon-separated list in turn;
    // an entry may carry options after a colon ("xcb:nograb").
    std::vector<std::string> missing;
    std::string_view rest(platforms);
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        entry = entry.substr(0, entry.find(':'));
        if (entry.empty())
            continue;
        const char* variable = DisplayVariableOf(entry);
        if (variable == nullptr || HasDisplayFor(variable))
            return std::nullopt;
        if (std::find(missing.begin(), missing.end(), variable) == missing.end())
            missing.emplace_back(variable);
    }
    if (missing.empty())
        return std::nullopt;
    const std::string named = " (QT_QPA_PLATFORM=" + std::string(platforms) + ")";
    if (missing.size() == 1)
        return RefuseWithoutSession(missing[0] + " is not set" + named);
    return RefuseWithoutSession("neither " + missing[0] + " nor " + missing[1] + " is set" + named);
}

} // namespace command_line
