// The web module: the program's GETs over Qt Network. Loaded by
// library::NewWebAccess on the first transfer.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "library/WebAccess.h"

namespace {

// Calls a copy of `event`: the owner may delete the reply, and with it the
// original, from inside.
template <typename Event, typename... Args>
void tell(const Event& event, Args... args) {
  if (!event) return;
  const Event copy = event;
  copy(args...);
}

class NetworkReply final : public library::WebReply {
 public:
  NetworkReply(QNetworkReply* reply, library::WebEvents events) : reply_(reply), events_(std::move(events)) {
    // After an event this object may be gone: the handlers touch nothing after it.
    QObject::connect(reply, &QIODevice::readyRead, &context_, [this] { tell(events_.readyRead); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &context_,
                     [this](qint64 received, qint64) { tell(events_.progress, received); });
    QObject::connect(reply, &QNetworkReply::finished, &context_, [this] { tell(events_.finished); });
  }

  ~NetworkReply() override {
    if (!reply_) return;  // its session went first, and took it along
    reply_->disconnect(&context_);
    if (!reply_->isFinished()) reply_->abort();
    reply_->deleteLater();  // it may be telling of its end right now
  }

  QByteArray read(qint64 maxSize) override { return reply_ ? reply_->read(maxSize) : QByteArray(); }
  qint64 bytesAvailable() const override { return reply_ ? reply_->bytesAvailable() : 0; }
  bool isFinished() const override { return !reply_ || reply_->isFinished(); }
  void abort() override {
    if (reply_) reply_->abort();
  }

  library::WebAnswer answer() const override {
    library::WebAnswer a;
    if (!reply_) return a;
    const QNetworkReply::NetworkError error = reply_->error();
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    a.ok = reply_->isFinished() && error == QNetworkReply::NoError;
    a.status = status.isValid() ? status.toInt() : 0;
    // Errors from 200 on stand for HTTP statuses (404, 500, ...); below are
    // connection, proxy and time-out failures, and a garbled answer is one too.
    a.serverAnswered = error == QNetworkReply::NoError ||
                       (status.isValid() && error >= QNetworkReply::ContentAccessDenied &&
                        error != QNetworkReply::ProtocolUnknownError && error != QNetworkReply::ProtocolFailure);
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    a.contentLength = length.isValid() ? length.toLongLong() : -1;
    a.compressed = !reply_->rawHeader("Content-Encoding").isEmpty();
    a.contentType = reply_->header(QNetworkRequest::ContentTypeHeader).toString();
    a.url = reply_->url();
    return a;
  }

 private:
  QPointer<QNetworkReply> reply_;
  library::WebEvents events_;
  QObject context_;  // the handlers' receiver: they go with this object
};

class NetworkAccess final : public library::WebAccess {
 public:
  std::unique_ptr<library::WebReply> get(const QUrl& url, int stallMs, library::WebEvents events) override {
    QNetworkRequest request(url);
    request.setTransferTimeout(stallMs);
    return std::make_unique<NetworkReply>(manager_.get(request), std::move(events));
  }

 private:
  QNetworkAccessManager manager_;
};

}  // namespace

extern "C" Q_DECL_EXPORT library::WebAccess* tevora_new_web_access() { return new NetworkAccess; }
