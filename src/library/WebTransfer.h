#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "library/WebAccess.h"

namespace library {

// The program's own web transfers: a page fetch for the online search and a
// file download (or local copy) for saving the movie. Both are synchronous
// for the caller, but the program's windows keep painting and its timers
// running meanwhile; they take no input except in a modal dialog shown for
// the transfer (the save progress).

struct TransferLimits {
  // A transfer that moves no byte for this long has failed.
  std::chrono::milliseconds stall{20'000};
};

// `body` as text in the charset `Cset`. "GB2312" (and its supersets "GBK",
// "CP936", "GB18030") decodes as GB18030; bytes that do not decode become
// U+FFFD. Throws std::invalid_argument for a charset it does not know.
QString BytesToBstr(const QByteArray& body, const QString& Cset);

// GETs `url` and returns its body decoded from "GB2312", whatever the
// status; "" on any failure (no connection, a stall, a body over 16 MB).
QString getHTTPPage(const QString& url, const TransferLimits& limits = {});

// One page fetched in the background, with getHTTPPage's rules: `finished`
// brings the page's text, or "" on any failure. Abandoned by abort(), it
// reports nothing.
class PageRequest : public QObject {
  Q_OBJECT

 public:
  // With no session (the web module is missing) it fails.
  PageRequest(WebAccess* web, const QString& url, const TransferLimits& limits = {}, QObject* parent = nullptr);
  ~PageRequest() override;
  void abort();

 signals:
  void finished(const QString& page);

 private:
  void onFinished();

  std::unique_ptr<WebReply> reply_;
  QByteArray body_;
  bool tooLarge_ = false;
  bool abandoned_ = false;
};

// Told how far a download has come (`total` is -1 while unknown) about ten
// times a second; returning false cancels it.
using DownloadProgress = std::function<bool(qint64 received, qint64 total)>;

// Copies what `url` names to `LocalFilename`: an http(s) address is
// fetched, anything else ("file://" or a path) is copied. The copy goes to a
// temporary file beside the target, which takes the target's place only when
// the whole transfer succeeded: a failed or cancelled one leaves the target
// as it was and nothing else behind. True on success.
bool DownloadFile(const QString& url, const QString& LocalFilename, const DownloadProgress& progress = {},
                  const TransferLimits& limits = {});

}  // namespace library
