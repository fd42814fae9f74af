// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for the download tests. Each connection gets
// its own thread; every reply closes the connection afterwards. The server counts the requests it
// read and the connections the client closed first, so tests can tell that a cancelled transfer
// really went away.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace recess_test {

struct Reply {
  enum class Kind {
    kSend,     // send `bytes`, close
    kHold,     // send `bytes`, then wait until the client closes
    kTrickle,  // send `bytes`, then one more byte every 200 ms until the client closes
    kEndless,  // send `bytes`, then 16 KB blocks as fast as the client reads, until it closes
  };
  Kind kind = Kind::kSend;
  std::string bytes;
};

/// A complete response with a Content-Length.
inline Reply Respond(int status, const std::string& body,
                     const std::string& contentType = "application/octet-stream",
                     const std::string& extraHeaders = "") {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + contentType +
                     "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
  return {Reply::Kind::kSend, head + body};
}

inline Reply Redirect(const std::string& location) {
  return Respond(302, "", "text/plain", "Location: " + location + "\r\n");
}

class LoopbackServer {
 public:
  using Routes = std::map<std::string, Reply>;

  explicit LoopbackServer(Routes routes) : routes_(std::move(routes)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 16) != 0) {
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LoopbackServer() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& t : connections_) t.join();
    if (listen_ >= 0) ::close(listen_);
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// 0 when the socket could not be set up.
  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  int requests() const { return requests_.load(); }
  int clientCloses() const { return clientCloses_.load(); }

  /// Waits (at most `limit`) until `pred` holds; for the server's counters.
  bool WaitFor(const std::function<bool()>& pred,
               std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, pred);
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  // Waits up to 50 ms for the socket to be readable; true when it is (or has closed).
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 50) > 0;
  }

  void Bump(std::atomic<int>& counter) {
    {
      std::lock_guard lock(mutex_);
      ++counter;
    }
    changed_.notify_all();
  }

  bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size() && !stop_) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return sent == bytes.size();
  }

  // True once the client has closed its end (recv returns 0 or fails).
  bool ClientClosed(int fd) {
    if (!Readable(fd)) return false;
    char buffer[256];
    return ::recv(fd, buffer, sizeof buffer, 0) <= 0;
  }

  void Serve(int fd) {
    std::string request;
    while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
      if (!Readable(fd)) continue;
      char buffer[1024];
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ');
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos) {
      ::close(fd);
      return;
    }
    Bump(requests_);
    const std::string path = request.substr(start + 1, end - start - 1);
    auto it = routes_.find(path);
    const Reply reply =
        it != routes_.end() ? it->second : Respond(404, "no such route", "text/plain");

    bool closedByClient = !SendAll(fd, reply.bytes);
    auto last = std::chrono::steady_clock::now();
    const std::string block(16 * 1024, 'x');
    while (!closedByClient && !stop_ && reply.kind != Reply::Kind::kSend) {
      if (reply.kind == Reply::Kind::kEndless) {
        closedByClient = !SendAll(fd, block);
        continue;
      }
      if (ClientClosed(fd)) {
        closedByClient = true;
        break;
      }
      if (reply.kind == Reply::Kind::kTrickle &&
          std::chrono::steady_clock::now() - last > std::chrono::milliseconds(200)) {
        closedByClient = !SendAll(fd, "x");
        last = std::chrono::steady_clock::now();
      }
    }
    if (closedByClient && !stop_) Bump(clientCloses_);
    ::close(fd);
  }

  const Routes routes_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> clientCloses_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only, joined after it
};

}  // namespace recess_test
