// A stand-in for a started program. Each run appends one record to the file named by CORVANE_PROBE_OUT:
//   run <milliseconds since the epoch>
//   cwd <working directory>
//   arg <argument>          (one line per argument)
//   end
// With CORVANE_PROBE_HOLD_MS set it then stays alive that long and appends "exit <milliseconds>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool append(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr) {
        return false;
    }
    // One write per record, so that records of runs close together do not interleave.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* out = std::getenv("CORVANE_PROBE_OUT");
    if (out == nullptr) {
        return 3;
    }
    std::string record = "run " + std::to_string(nowMs()) + "\n";
    std::error_code error;
    record += "cwd " + std::filesystem::current_path(error).string() + "\n";
    for (int i = 1; i < argc; ++i) {
        record += std::string("arg ") + argv[i] + "\n";
    }
    record += "end\n";
    if (!append(out, record)) {
        return 4;
    }
    if (const char* hold = std::getenv("CORVANE_PROBE_HOLD_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(hold)));
        append(out, "exit " + std::to_string(nowMs()) + "\n");
    }
    return 0;
}
