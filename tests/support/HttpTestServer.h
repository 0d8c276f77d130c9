#pragma once

// A small HTTP/1.0 server on 127.0.0.1 for tests: it answers from a table of
// routes, each connection on a thread of its own (so blocking clients and
// parallel requests work too), and records every request path it was asked
// for. Answers can be slow, cut short or stalled, as real servers' can be.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer {
 public:
  struct Response {
    int status = 200;
    std::string contentType = "text/html";
    std::string body;
    int delayMs = 0;  // wait this long before answering
    // Send the body in pieces of this many bytes, waiting between them.
    size_t pieceBytes = 0;
    int pieceDelayMs = 0;
    // Send only this much of the body (the header still announces all of
    // it), then keep the connection open for holdMs before closing it.
    long long cutAfterBytes = -1;
    int holdMs = 0;
    // Without a Content-Length: the end of the body is the end of the connection.
    bool sendLength = true;
  };

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:PORT"
  std::string host() const;
  std::string url(const std::string& path) const;

  void route(const std::string& path, Response response);
  // Paths asked for so far, in order (with their query strings).
  std::vector<std::string> requests() const;
  int count(const std::string& path) const;
  // Answers sent (or given up on by the client) for `path` so far.
  int answered(const std::string& path) const;

 private:
  void serve();
  void answer(int client);
  bool sendAll(int client, const char* data, size_t size);
  // Waits, in slices, unless the server stops first; false when it stopped.
  bool pause(int ms);

  int listener_ = -1;
  int port_ = 0;
  int wakeRead_ = -1, wakeWrite_ = -1;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Response>> routes_;  // shared, not copied, per answer
  std::vector<std::string> requests_;
  std::vector<std::string> answered_;
  std::thread thread_;
  std::vector<std::thread> workers_;  // one per connection, joined at the end
};
