// Serves the promotion catalogue on a loopback port for play:
//   quelmoria_promo_server [--root DIR] [--port N] [--mode
//   serve|404|timeout|garbage|huge|bad-pictures]
//                          [--max-requests N] [--max-seconds S]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/promo_server/server.h"

// Returns 2 for a bad option, 1 when the server cannot start and 0 once it has stopped.
int main(int argc, char** argv) {
    promo_server::Options o;
    o.root = QUELMORIA_CONTENT_DIR "/promo";
    o.port = 8765;
    // Far above the defaults of 1000 requests and 600 s, so a long play session does not run out:
    // 4 * 3600 is 14400 s, or four hours.
    o.max_requests = 100000;
    o.max_seconds = 4 * 3600;
    // Options come as name and value pairs, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--root") {
            o.root = value;
        } else if (key == "--port") {
            o.port = std::atoi(value.c_str());
        } else if (key == "--mode") {
            if (!promo_server::parse_mode(value, o.mode)) {
                std::fprintf(stderr, "unknown mode %s\n", value.c_str());
                return 2;
            }
        } else if (key == "--max-requests") {
            o.max_requests = std::atoi(value.c_str());
        } else if (key == "--max-seconds") {
            o.max_seconds = std::atof(value.c_str());
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return 2;
        }
    }
    promo_server::Server server(o);
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", server.error().c_str());
        return 1;
    }
    std::printf("serving %s on %s\n", o.root.c_str(), server.base_url().c_str());
    // Output to a pipe is buffered, so without the flush a program waiting for the address would
    // not see it while the server runs.
    std::fflush(stdout);
    server.wait();
    return 0;
}
