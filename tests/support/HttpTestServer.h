#pragma once

// A small HTTP/1.0 server on 127.0.0.1 for tests: it answers from a table of
// routes on its own thread (so blocking clients work too) and records every
// request path it was asked for.

#include <atomic>
#include <map>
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

  int listener_ = -1;
  int port_ = 0;
  int wakeRead_ = -1, wakeWrite_ = -1;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Response> routes_;
  std::vector<std::string> requests_;
  std::vector<std::string> answered_;
  std::thread thread_;
};
