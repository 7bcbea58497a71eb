#pragma once
// The game binary on a pipe: one request line in, one answer line out. Its standard error
// goes to a file, to explain a run that stops answering.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/temp_dir.h"

namespace test {

class GameProcess {
  public:
    GameProcess(std::vector<std::string> args, const std::string& stderr_file = "/dev/null") {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            args.insert(args.begin(), QUELMORIA_BINARY);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (!freopen(stderr_file.c_str(), "w", stderr)) _exit(126);
            execv(QUELMORIA_BINARY, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~GameProcess() {
        if (to_) fclose(to_);
        if (from_) fclose(from_);
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Sends a request line without waiting for its answer.
    void send(const std::string& line) {
        if (!to_) return;
        std::fputs((line + "\n").c_str(), to_);
        std::fflush(to_);
    }
    // The answer line, or "" once the game has stopped answering.
    std::string exchange(const std::string& line) {
        if (!to_ || !from_) return "";
        send(line);
        char* buf = nullptr;
        size_t cap = 0;
        const ssize_t n = getline(&buf, &cap, from_);
        std::string answer = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
        free(buf);
        return answer;
    }
    // Closes the game's input (which saves and quits) and returns its exit code.
    int wait_exit() {
        if (to_) fclose(to_);
        to_ = nullptr;
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Sends `sig` with the input left open and returns the exit code, or -1 when the game
    // died of a signal or was still running after `patience` (it is then killed).
    int stop_with(int sig, std::chrono::seconds patience = std::chrono::seconds(20)) {
        kill(pid_, sig);
        const auto give_up = std::chrono::steady_clock::now() + patience;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > give_up) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                exited_ = true;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    bool exited_ = false;
};

// A data folder for a game process. A game in it never meets a catalogue server that
// something else on this machine runs at the default loopback port: its servers are a closed
// port.
class GameDataDir : public TempDir {
  public:
    explicit GameDataDir(const std::string& label) : TempDir(label) {
        if (std::FILE* f = std::fopen((path() / "promo_settings.json").c_str(), "w")) {
            std::fputs(R"({"local_server": "http://127.0.0.1:9/local/", )"
                       R"("global_server": "http://127.0.0.1:9/global/", )"
                       R"("geo_ip_server": "http://127.0.0.1:9/geoip/"})",
                       f);
            std::fclose(f);
        }
    }
};

}  // namespace test
