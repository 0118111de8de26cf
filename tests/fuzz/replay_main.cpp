// Replays saved inputs through the fuzz target without libFuzzer, so that
// ctest (with the normal compiler) checks every input that ever mattered:
//
//   decode_jpeg_replay <corpus folder> [<more folders>...]
//
// The first folder is the committed corpus and must hold at least one file;
// a missing or empty one is an error, so the test cannot pass on nothing.
// Further folders (past crashes) are read when they exist and may be absent.
// At least one corpus input must decode to a picture, or the checks on
// pictures would never have run.
// A violated invariant stops the process inside the fuzz target; the name of
// the input being replayed is printed first.

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "decode_jpeg_fuzzer.h"

namespace {

namespace fs = std::filesystem;

// The input being replayed, for the signal handler: a fixed buffer, since the
// handler may only call async-signal-safe functions.
char current_input[4096] = "";

void WriteRaw(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

extern "C" void OnFatalSignal(int signal_number)
{
    WriteRaw("decode_jpeg_replay: the decoder or its result failed on ");
    WriteRaw(current_input);
    WriteRaw("\n");
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Only where nobody else handles the signal: in a sanitizer build the
// sanitizer's own report is worth more than ours.
void InstallHandlers()
{
    for (const int number : {SIGILL, SIGTRAP, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::signal(number, OnFatalSignal);
        }
    }
}

// Regular files of `folder`, sorted so that every run goes in the same order.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadFile(const fs::path& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Replay(const fs::path& path)
{
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) {
        std::cerr << "decode_jpeg_replay: cannot read " << path << "\n";
        return false;
    }
    const std::string name = path.string();
    const std::size_t n = std::min(name.size(), sizeof current_input - 1);
    std::memcpy(current_input, name.data(), n);
    current_input[n] = '\0';
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: decode_jpeg_replay <corpus folder> [<more folders>...]\n";
        return 2;
    }
    InstallHandlers();

    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path folder = argv[i];
        const bool required = i == 1;
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            if (required) {
                std::cerr << "decode_jpeg_replay: the corpus folder " << folder << " is missing\n";
                return 1;
            }
            std::cout << folder.string() << ": absent, nothing to replay\n";
            continue;
        }
        const std::vector<fs::path> files = FilesIn(folder);
        if (required && files.empty()) {
            std::cerr << "decode_jpeg_replay: the corpus folder " << folder << " holds no file\n";
            return 1;
        }
        for (const fs::path& file : files) {
            if (!Replay(file)) {
                return 1;
            }
        }
        std::cout << folder.string() << ": " << files.size() << " inputs replayed\n";
        if (required && jpeg_fuzz::PicturesChecked() == 0) {
            std::cerr << "decode_jpeg_replay: no input of " << folder
                      << " decoded to a picture, so no picture was checked\n";
            return 1;
        }
        replayed += files.size();
    }
    std::cout << "decode_jpeg_replay: " << replayed << " inputs, " << jpeg_fuzz::PicturesChecked()
              << " of them pictures, all within the decoder's promises\n";
    return 0;
}
