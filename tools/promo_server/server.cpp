/*
 * Answers HTTP requests on one background thread, one connection at a time and one request per
 * connection. Server::start binds the listener and launches run, which accepts clients until it is
 * stopped, has served its quota or passes its deadline. Each client goes to answer, which reads
 * the request head and replies as the mode demands, by default with a file under the root. The
 * owner's thread and the server thread share the atomics stop_ and served_; the other members are
 * set before the thread starts.
 */
#include "tools/promo_server/server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <vector>

namespace promo_server {
namespace {

constexpr size_t kMaxRequestBytes = 8192;
constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
constexpr size_t kHugeBytes = 64 * 1024 * 1024;

// A send may take only part of the data, so this goes on until all of it is out. MSG_NOSIGNAL
// turns a client that hung up into a false result; otherwise SIGPIPE could end the process.
bool send_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Every answer allows any origin: the page build fetches from another loopback port.
void send_answer(int fd, int status, const std::string& type, const std::string& body) {
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    const std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                             "\r\nContent-Type: " + type +
                             "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n";
    if (send_all(fd, head.data(), head.size())) send_all(fd, body.data(), body.size());
}

// Anything else, including a name with no extension, counts as HTML. The picture mode relies on
// the "image/" prefix given here.
std::string content_type(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".jpg") return "image/jpeg";
    if (ext == ".png") return "image/png";
    if (ext == ".json") return "application/json";
    return "text/html; charset=utf-8";
}

// The request path without its query, or empty when it is not a plain GET of a confined path.
std::string request_path(const std::string& request) {
    if (request.rfind("GET /", 0) != 0) return {};
    // The search starts at the slash, index 4. For "GET /a/b.jpg?x=1 HTTP/1.1" it stops at the
    // question mark, and the path becomes "a/b.jpg".
    const size_t end = request.find_first_of(" ?\r\n", 4);
    if (end == std::string::npos) return {};
    std::string path = request.substr(5, end - 5);
    // Such a path gets a marker, not an empty string, so the caller answers 404 and not 400.
    // Percent escapes are not decoded here, which is why a path with one is turned down.
    if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos || path.find('%') != std::string::npos)
        return "\x01";  // never a file
    return path;
}

// False for a folder, a missing file, one above 8 MiB or one that cannot be opened; the caller
// answers 404 for all of these.
bool read_file(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) return false;
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

// The match is exact, and an unknown text leaves mode unchanged.
bool parse_mode(const std::string& text, Mode& mode) {
    static const std::pair<const char*, Mode> names[] = {
        {"serve", Mode::Serve},     {"404", Mode::NotFound}, {"timeout", Mode::Timeout},
        {"garbage", Mode::Garbage}, {"huge", Mode::Huge},    {"bad-pictures", Mode::BadPictures}};
    for (const auto& [name, m] : names)
        if (text == name) {
            mode = m;
            return true;
        }
    return false;
}

Server::Server(Options options) : options_(std::move(options)) {}

// The thread works on this object, and destroying a std::thread that is still joinable would end
// the program.
Server::~Server() {
    stop();
}

bool Server::start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) {
        error_ = "cannot open a socket";
        return false;
    }
    // Lets a restarted server bind its fixed port again while old connections linger in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(options_.port));
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 64) != 0) {
        error_ = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    // With port 0 the system picks a free port, so the real number has to be read back from the
    // socket.
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because run uses the listener and must find it ready.
    thread_ = std::thread([this] { run(); });
    return true;
}

// The accept loop sees the flag within about 50 ms, but a client that is slow to send its request
// can hold the join longer.
void Server::stop() {
    stop_ = true;
    wait();
}

void Server::wait() {
    // Join first: run polls the listener until it ends. A later call finds nothing to join and no
    // open listener, so stop may follow wait.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

void Server::run() {
    using clock = std::chrono::steady_clock;
    const auto deadline =
        clock::now() + std::chrono::milliseconds(static_cast<long>(options_.max_seconds * 1000));
    std::vector<int> held;  // connections left unanswered in the timeout mode
    while (!stop_ && served_ < options_.max_requests && clock::now() < deadline) {
        pollfd p{listener_, POLLIN, 0};
        // The short timeout brings the loop back to its three end conditions even when no client
        // comes.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++served_;
        if (options_.mode == Mode::Timeout) {
            // Kept open so that the client gets neither an answer nor an end of stream until run
            // finishes.
            held.push_back(client);
            continue;
        }
        answer(client);
        ::close(client);
    }
    for (int fd : held) ::close(fd);
}

void Server::answer(int client) {
    std::string request;
    char buf[2048];
    // The size is checked before each read of up to 2048 bytes, so a head without an end can reach
    // 8191 + 2048 = 10239 bytes. Each wait lasts at most 2 s, and a client that stays silent is
    // dropped without an answer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    switch (options_.mode) {
        case Mode::NotFound:
            send_answer(client, 404, "text/plain", "not here\n");
            return;
        case Mode::Garbage: {
            const std::string junk = "\x07\x13 this is not an answer \xff\xfe\r\n\r\n";
            send_all(client, junk.data(), junk.size());
            return;
        }
        case Mode::Huge: {
            const std::string head =
                "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                std::to_string(kHugeBytes) + "\r\nConnection: close\r\n\r\n";
            if (!send_all(client, head.data(), head.size())) return;
            const std::string block(64 * 1024, 'x');
            // Sends 1024 blocks of 64 KiB to match the 64 MiB announced; checking stop_ keeps a
            // shutdown from waiting for all of them.
            for (size_t sent = 0; sent < kHugeBytes && !stop_; sent += block.size())
                if (!send_all(client, block.data(), block.size())) return;
            return;
        }
        default:
            break;
    }
    const std::string path = request_path(request);
    if (path.empty()) {
        send_answer(client, 400, "text/plain", "bad request\n");
        return;
    }
    std::filesystem::path file = options_.root / path;
    // A folder path means its index: "a/" becomes "a/index.json".
    if (path.back() == '/' || path == "\x01") file /= "index.json";
    std::string body;
    if (path == "\x01" || !read_file(file, body)) {
        send_answer(client, 404, "text/plain", "not here\n");
        return;
    }
    const std::string type = content_type(file);
    // The swap comes after the file was found and its type chosen, so a missing picture still gets
    // 404 and a found one keeps its image type and a matching length.
    if (options_.mode == Mode::BadPictures && type.rfind("image/", 0) == 0)
        body = "these bytes are no picture";
    send_answer(client, 200, type, body);
}

}  // namespace promo_server
