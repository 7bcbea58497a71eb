#pragma once
// The project's own small HTTP server for the promotion catalogue: it serves a folder (the
// catalogue tree in content/promo) on a loopback port, for tests and for play. It can also
// misbehave on purpose, in the ways the game must survive. It runs on its own thread,
// answers a bounded number of requests within a bounded time, and then stops by itself.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace promo_server {

enum class Mode {
    Serve,        // the files of the folder; 404 for what is not there
    NotFound,     // 404 for every request
    Timeout,      // reads the request and never answers
    Garbage,      // bytes that are not HTTP
    Huge,         // a 200 whose body goes on far beyond any picture
    BadPictures,  // as Serve, but every .jpg or .png answers bytes that decode to nothing
};

// "serve", "404", "timeout", "garbage", "huge", "bad-pictures"; false for anything else.
bool parse_mode(const std::string& text, Mode& mode);

struct Options {
    std::filesystem::path root;
    Mode mode = Mode::Serve;
    int port = 0;              // 0: any free port
    int max_requests = 1000;   // then the server stops
    double max_seconds = 600;  // then the server stops
};

class Server {
  public:
    explicit Server(Options options);
    ~Server();  // stops and joins
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1 and starts answering; false (with error()) when the port is taken.
    bool start();
    void stop();
    // Blocks until the server has stopped by itself or was stopped.
    void wait();
    int port() const { return port_; }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::string& error() const { return error_; }
    int requests_served() const { return served_; }

  private:
    void run();
    void answer(int client);

    Options options_;
    int listener_ = -1;
    int port_ = 0;
    std::string error_;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace promo_server
