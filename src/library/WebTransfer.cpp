#include "library/WebTransfer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

#include "settings/AnsiCodec.h"
#include "settings/Endpoints.h"

namespace library {
namespace {

constexpr qint64 kMaxPageBytes = 16LL << 20;
constexpr qint64 kMaxDownloadBytes = 2LL << 30;  // no movie is larger
constexpr qint64 kChunkBytes = 1 << 20;
constexpr int kProgressIntervalMs = 100;

// Whether `target` (a widget, a native window, or a shortcut or action
// owned by a widget) belongs to a modal window.
bool inModalWindow(QObject* target) {
  if (auto* window = qobject_cast<QWindow*>(target)) return window->modality() != Qt::NonModal;
  for (QObject* o = target; o; o = o->parent()) {
    if (auto* widget = qobject_cast<QWidget*>(o)) return widget->window()->isModal();
  }
  return false;
}

// While a transfer runs the windows keep painting, but user input reaches
// only a modal dialog (the one showing the transfer's progress); the rest is
// dropped, as a modal dialog drops input to the windows behind it.
class UserInputGate : public QObject {
 public:
  UserInputGate() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::Drop:
        return !inModalWindow(target);
      default:
        return false;
    }
  }
};

// The body came as long as the server said it would (a connection closed
// early is not always reported as an error). A compressed body is counted
// after unpacking, so its length cannot be compared.
bool whole(const WebAnswer& answer, qint64 received) {
  return answer.contentLength < 0 || answer.compressed || received == answer.contentLength;
}

bool successStatus(const WebAnswer& answer) { return answer.ok && answer.status >= 200 && answer.status < 300; }

// Runs one download to its end. Each piece of the body goes to `take`
// (false stops the transfer). True for a whole 2xx answer: a server's error
// page is not the file; false as well when stopped, cancelled, stalled or
// too large.
bool runDownload(const QString& address, const TransferLimits& limits,
                 const std::function<bool(const QByteArray&)>& take, const DownloadProgress& progress) {
  const QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid()) return false;
  const std::unique_ptr<WebAccess> web = NewWebAccess();
  if (!web) return false;

  QEventLoop loop;
  bool stopped = false;
  qint64 received = 0;
  std::unique_ptr<WebReply> reply;
  auto stop = [&] {
    if (stopped) return;
    stopped = true;
    reply->abort();
  };
  auto drain = [&] {
    while (!stopped && reply->bytesAvailable() > 0) {
      const QByteArray piece = reply->read(kChunkBytes);
      received += piece.size();
      if (received > kMaxDownloadBytes || !take(piece)) stop();
    }
  };
  reply = web->get(url, static_cast<int>(limits.stall.count()), {.readyRead = drain, .finished = [&] { loop.quit(); }});
  QTimer ticker;
  ticker.setInterval(kProgressIntervalMs);
  QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
    if (!progress(received, reply->answer().contentLength)) stop();
  });
  if (progress) ticker.start();

  {
    UserInputGate gate;
    if (!reply->isFinished()) loop.exec();
  }
  // The loop also ends when the program quits: whatever is still running
  // has failed.
  if (!reply->isFinished()) stop();
  drain();
  const WebAnswer answer = reply->answer();
  return !stopped && successStatus(answer) && whole(answer, received);
}

// Copies in pieces; between them the windows paint and the progress is told,
// as while a web transfer runs.
bool copyLocalFile(const QString& source, QSaveFile& target, const DownloadProgress& progress) {
  const QString path =
      source.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(source).toLocalFile() : source;
  // Only a regular file: reading a pipe or a device might never end.
  if (!QFileInfo(path).isFile()) return false;
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const qint64 total = in.size();
  qint64 copied = 0;
  QElapsedTimer sinceProgress;
  sinceProgress.start();
  while (!in.atEnd()) {
    const QByteArray piece = in.read(kChunkBytes);
    if (piece.isEmpty() || target.write(piece) != piece.size()) return false;
    copied += piece.size();
    if (sinceProgress.elapsed() >= kProgressIntervalMs) {
      QCoreApplication::processEvents();
      if (progress && !progress(copied, total)) return false;
      sinceProgress.restart();
    }
  }
  return in.error() == QFileDevice::NoError;
}

}  // namespace

QString BytesToBstr(const QByteArray& body, const QString& Cset) {
  static const QStringList kChinese = {QStringLiteral("GB2312"), QStringLiteral("GBK"), QStringLiteral("CP936"),
                                       QStringLiteral("GB18030"), QStringLiteral("X-GBK")};
  if (kChinese.contains(Cset.trimmed(), Qt::CaseInsensitive)) return settings::fromAnsi(body);
  QStringDecoder decoder(Cset.trimmed().toUtf8().constData());
  if (!decoder.isValid()) throw std::invalid_argument("unknown charset");
  return decoder.decode(body);
}

namespace {

// A page's text as getHTTPPage gives it; "" when it did not come whole.
QString pageText(bool answered, const QByteArray& body) {
  if (!answered) return {};
  try {
    return BytesToBstr(body, QStringLiteral("GB2312"));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

QString getHTTPPage(const QString& url, const TransferLimits& limits) {
  const std::unique_ptr<WebAccess> web = NewWebAccess();
  PageRequest request(web.get(), url, limits);
  QEventLoop loop;
  QString page;
  bool done = false;
  QObject::connect(&request, &PageRequest::finished, &loop, [&](const QString& text) {
    page = text;
    done = true;
    loop.quit();
  });
  {
    UserInputGate gate;
    loop.exec();
  }
  // The loop also ends when the program quits: a page still coming has failed.
  return done ? page : QString();
}

PageRequest::PageRequest(WebAccess* web, const QString& url, const TransferLimits& limits, QObject* parent)
    : QObject(parent) {
  const QUrl address(url, QUrl::TolerantMode);
  if (!web || !address.isValid()) {
    QMetaObject::invokeMethod(this, [this] { if (!abandoned_) emit finished(QString()); }, Qt::QueuedConnection);
    return;
  }
  reply_ = web->get(address, static_cast<int>(limits.stall.count()),
                    {.readyRead =
                         [this] {
                           body_ += reply_->read(kMaxPageBytes + 1 - body_.size());
                           if (body_.size() > kMaxPageBytes) {
                             tooLarge_ = true;
                             reply_->abort();
                           }
                         },
                     .finished = [this] { onFinished(); }});
}

PageRequest::~PageRequest() { abort(); }

void PageRequest::abort() {
  abandoned_ = true;
  reply_.reset();  // no event comes after
}

void PageRequest::onFinished() {
  if (!reply_) return;
  const std::unique_ptr<WebReply> reply = std::move(reply_);
  if (!tooLarge_) body_ += reply->read(kMaxPageBytes + 1 - body_.size());
  const WebAnswer answer = reply->answer();
  const bool answered = !tooLarge_ && body_.size() <= kMaxPageBytes && answer.serverAnswered && whole(answer, body_.size());
  emit finished(pageText(answered, body_));
}

bool DownloadFile(const QString& url, const QString& LocalFilename, const DownloadProgress& progress,
                  const TransferLimits& limits) {
  if (url.isEmpty() || LocalFilename.isEmpty()) return false;
  QSaveFile target(LocalFilename);
  if (!target.open(QIODevice::WriteOnly)) return false;
  bool done = false;
  if (settings::IsWebAddress(url)) {
    done = runDownload(
        url, limits, [&](const QByteArray& piece) { return target.write(piece) == piece.size(); }, progress);
  } else {
    UserInputGate gate;
    done = copyLocalFile(url, target, progress);
  }
  // Without a commit the temporary file is removed and the target untouched.
  return done && target.commit();
}

}  // namespace library
