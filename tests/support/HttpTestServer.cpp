/*
 * Runs a loopback HTTP server for tests. The constructor binds a free port and starts a thread
 * that accepts connections, and each connection gets a worker thread that reads the request, picks
 * a route and writes the response slowly, in pieces or cut short as its settings ask. Routes and
 * the logs of asked and answered paths sit behind one mutex, so tests can add routes and read the
 * logs while workers run. Stopping sets a flag and writes to a pipe that every wait also polls, so
 * the destructor's joins return soon.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>

HttpTestServer::HttpTestServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, and getsockname reads back which one it chose, so
  // several servers can run at once.
  addr.sin_port = 0;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener_, 16);
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  int fds[2];
  if (::pipe(fds) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
  }
  thread_ = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer() {
  stopping_ = true;
  // The byte is never read, so the pipe stays readable and every later poll on it also returns at
  // once.
  if (wakeWrite_ >= 0) (void)!::write(wakeWrite_, "x", 1);
  // The accept thread is joined first because only it adds to workers_.
  thread_.join();
  for (std::thread& worker : workers_) worker.join();
  ::close(listener_);
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

std::string HttpTestServer::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string HttpTestServer::url(const std::string& path) const { return "http://" + host() + path; }

void HttpTestServer::route(const std::string& path, Response response) {
  std::lock_guard lock(mutex_);
  // Replacing a route swaps only the pointer: a worker already answering keeps the old Response
  // alive through its own copy.
  routes_[path] = std::make_shared<const Response>(std::move(response));
}

std::vector<std::string> HttpTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int HttpTestServer::count(const std::string& path) const {
  std::lock_guard lock(mutex_);
  // Counts exact matches, so "/a?x=1" does not count toward "/a".
  return static_cast<int>(std::count(requests_.begin(), requests_.end(), path));
}

int HttpTestServer::answered(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(answered_.begin(), answered_.end(), path));
}

void HttpTestServer::serve() {
  while (!stopping_) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(fds, 2, -1) <= 0) continue;
    // A readable wake pipe means the server is stopping.
    if (fds[1].revents) break;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    workers_.emplace_back([this, client] {
      answer(client);
      ::close(client);
    });
  }
}

void HttpTestServer::answer(int client) {
  std::string request;
  char buffer[4096];
  // Reads until the blank line that ends the headers, or until 64 KiB have arrived.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    // A client may connect and never ask (an aborted request): give up when
    // the server stops instead of holding its thread.
    pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    // Five seconds of silence, a stop or a closed client all end the worker without recording an
    // answer.
    if (::poll(fds, 2, 5000) <= 0 || fds[1].revents) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const size_t start = request.find(' ');
  const size_t end = request.find(' ', start + 1);
  if (start == std::string::npos || end == std::string::npos) return;
  // For "GET /a?b HTTP/1.1", path is "/a?b" and routeKey is "/a". The exact path is tried first,
  // then the path without its query, then the 404.
  const std::string path = request.substr(start + 1, end - start - 1);
  std::string routeKey = path.substr(0, path.find('?'));

  static const auto notFound = std::make_shared<const Response>(Response{404, "text/plain", "not found"});
  std::shared_ptr<const Response> found = notFound;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
    if (auto it = routes_.find(path); it != routes_.end()) {
      found = it->second;
    } else if (auto it2 = routes_.find(routeKey); it2 != routes_.end()) {
      found = it2->second;
    }
  }
  const Response& response = *found;
  // A stop during the delay ends the worker without recording an answer.
  if (!pause(response.delayMs)) return;
  const std::string length =
      response.sendLength ? "Content-Length: " + std::to_string(response.body.size()) + "\r\n" : std::string();
  const std::string head = "HTTP/1.0 " + std::to_string(response.status) + " X\r\nContent-Type: " +
                           response.contentType + "\r\n" + length + "Connection: close\r\n\r\n";
  size_t bodyBytes = response.body.size();
  // For a 1000-byte body with cutAfterBytes 300, only 300 bytes are sent, while the header still
  // announces 1000.
  if (response.cutAfterBytes >= 0) bodyBytes = std::min(bodyBytes, static_cast<size_t>(response.cutAfterBytes));
  // For 300 bytes with pieceBytes 128, the sends are 128, 128 and 44 bytes, with pieceDelayMs
  // before the second and the third.
  const size_t piece = response.pieceBytes > 0 ? response.pieceBytes : bodyBytes;
  bool ok = sendAll(client, head.data(), head.size());
  for (size_t sent = 0; ok && sent < bodyBytes; sent += piece) {
    if (sent > 0 && !pause(response.pieceDelayMs)) ok = false;
    if (ok) ok = sendAll(client, response.body.data() + sent, std::min(piece, bodyBytes - sent));
  }
  // Holding the connection open makes the client see a stalled transfer, not an early close.
  if (ok && response.cutAfterBytes >= 0) pause(response.holdMs);
  std::lock_guard lock(mutex_);
  // This is reached even when sending failed, so answered() also counts answers the client gave up
  // on.
  answered_.push_back(path);
}

bool HttpTestServer::sendAll(int client, const char* data, size_t size) {
  size_t sent = 0;
  while (sent < size) {
    // A client that stopped reading must not hold the server when it stops.
    pollfd fds[2] = {{client, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(fds, 2, 1000) < 0 || fds[1].revents) return false;
    if (!(fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) continue;
    // MSG_NOSIGNAL stops a closed client from raising SIGPIPE, and MSG_DONTWAIT with the EAGAIN
    // retry keeps a full socket from blocking past a stop.
    const ssize_t n = ::send(client, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool HttpTestServer::pause(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_ && std::chrono::steady_clock::now() < until) {
    // Sleeps at most 10 ms at a time, so a stop is noticed quickly; pause(0) returns at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 10)));
  }
  return !stopping_;
}
