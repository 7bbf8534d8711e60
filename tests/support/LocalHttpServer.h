#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A small HTTP server on 127.0.0.1 for the web-request tests, run on a thread of its own. It
// takes one connection at a time and answers by path:
//   /echo              200 with the request body as the response body
//   /status/404        that status, empty body
//   /redirect-to-file  302 to file:///etc/hostname
//   /silent            reads the request and never answers (until the server stops)
// Every request it read is kept, with its method, path, headers and body.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string headers;  // the header lines as received, lower-cased
        std::string body;
    };

    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;  // any free port
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // A port on 127.0.0.1 where nothing listens: connections to it are refused.
    static uint16_t RefusingPort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);  // bound but never listening, then freed
        return ntohs(address.sin_port);
    }

private:
    // Waits up to 20 ms for the socket to become readable, so that a stop is seen quickly.
    bool WaitReadable(int s) const {
        pollfd p{s, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }

    void Serve() {
        std::vector<int> held;  // connections of /silent, closed at the stop
        while (!stop_) {
            if (!WaitReadable(listener_)) {
                continue;
            }
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            Request request;
            if (!Read(client, request)) {
                ::close(client);
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            if (request.path == "/silent") {
                held.push_back(client);
                continue;
            }
            Answer(client, request);
            ::close(client);
        }
        for (int s : held) {
            ::close(s);
        }
    }

    bool Read(int client, Request& request) {
        std::string data;
        size_t headerEnd = std::string::npos;
        size_t contentLength = 0;
        while (!stop_) {
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
                break;
            }
            if (!WaitReadable(client)) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return false;
            }
            data.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    request.headers = Lower(data.substr(0, headerEnd));
                    contentLength = ContentLength(request.headers);
                }
            }
        }
        if (headerEnd == std::string::npos) {
            return false;
        }
        const size_t firstSpace = data.find(' ');
        const size_t secondSpace = data.find(' ', firstSpace + 1);
        request.method = data.substr(0, firstSpace);
        request.path = data.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.body = data.substr(headerEnd + 4, contentLength);
        return true;
    }

    static std::string Lower(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }

    static size_t ContentLength(const std::string& headers) {
        const size_t at = headers.find("content-length:");
        return at == std::string::npos ? 0 : std::stoul(headers.substr(at + 15));
    }

    static void Answer(int client, const Request& request) {
        std::string status = "200 OK";
        std::string extra;
        std::string body;
        if (request.path == "/echo") {
            body = request.body;
        } else if (request.path == "/status/404") {
            status = "404 Not Found";
        } else if (request.path == "/redirect-to-file") {
            status = "302 Found";
            extra = "Location: file:///etc/hostname\r\n";
        }
        const std::string reply = "HTTP/1.1 " + status +
                                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                                  extra + "Connection: close\r\n\r\n" + body;
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace test_support
