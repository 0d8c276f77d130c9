#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// The program's web transfers reach the network through these two
// interfaces. Their implementation, over Qt Network, is a module of its own
// (libtevora-web.so, beside the program) loaded on the first transfer: Qt
// Network and the libraries it brings (Kerberos, proxy discovery) then cost
// the start-up nothing. The interfaces are header-only, so the module needs
// nothing from the program.

namespace library {

// How a GET has gone so far, in the terms the program's transfers use.
struct WebAnswer {
  bool ok = false;              // finished without an error of any kind
  bool serverAnswered = false;  // an answer came, whatever its status: not a broken connection
  int status = 0;               // the HTTP status; 0 while none came
  qint64 contentLength = -1;    // the length the server gave; -1 when it gave none
  bool compressed = false;      // the body came packed (Content-Encoding), and is counted unpacked
  QString contentType;
  QUrl url;  // where the answer came from, after any redirection
};

// What a GET tells its owner. Each may delete the reply.
struct WebEvents {
  std::function<void()> readyRead = {};
  std::function<void(qint64 received)> progress = {};
  std::function<void()> finished = {};
};

// One GET. Deleting it abandons the transfer: no event comes after.
class WebReply {
 public:
  virtual ~WebReply() = default;
  virtual QByteArray read(qint64 maxSize) = 0;
  virtual qint64 bytesAvailable() const = 0;
  virtual bool isFinished() const = 0;
  // Ends the transfer as failed; `finished` comes before this returns.
  virtual void abort() = 0;
  virtual WebAnswer answer() const = 0;
};

// GETs of one thread, sharing their connections.
class WebAccess {
 public:
  virtual ~WebAccess() = default;
  // A GET of `url`; one that moves no byte for `stallMs` fails.
  virtual std::unique_ptr<WebReply> get(const QUrl& url, int stallMs, WebEvents events) = 0;
};

// A new session, or nullptr when the web module cannot be loaded (then no
// transfer can run, and each fails as without a network).
std::unique_ptr<WebAccess> NewWebAccess();

// Where programs that do not lie beside the module (the tests, the benches)
// find it. The player looks only in its own folder.
void SetWebModuleFolder(const QString& folder);

}  // namespace library
