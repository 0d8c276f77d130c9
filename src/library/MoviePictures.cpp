#include "library/MoviePictures.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCryptographicHash>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include "library/FileListBox.h"
#include "swf/FrameImage.h"
#include "swf/Player.h"

namespace library {
namespace {

// A movie larger than this gets no picture: reading it would take longer
// than the picture is worth.
constexpr qint64 kMaxSourceBytes = 32LL << 20;

bool looksLikeMovie(const QByteArray& head) {
  return head.size() >= 8 && (head.startsWith("FWS") || head.startsWith("CWS") || head.startsWith("ZWS"));
}

QImage drawPicture(const QByteArray& file, QSize size) {
  const auto player = swf::Player::load({reinterpret_cast<const uint8_t*>(file.constData()), static_cast<size_t>(file.size())});
  if (!player) return {};
  // Drawn at twice the size, then made smaller: a smoother picture.
  const QImage frame = swf::renderFrame(*player, 0, size.width() * 2);
  if (frame.isNull()) return {};
  const QImage scaled = frame.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
  return picture;
}

// What a movie's picture is kept by besides its path: its size and when it
// last changed (milliseconds since 1970, UTC), from one look at the file.
// Read without QDateTime, whose local time would load the time zone data
// while the window first shows a folder.
struct FileStamp {
  bool regular = false;
  qint64 size = 0;
  qint64 modifiedMsecs = 0;
};

FileStamp stampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {S_ISREG(st.st_mode), static_cast<qint64>(st.st_size),
          static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000};
}

// The file's path, size and change time, one per line: what tells one
// version of a movie from another.
QString stampKey(const QString& path, const FileStamp& stamp) {
  return path + QLatin1Char('\n') + QString::number(stamp.size) + QLatin1Char('\n') +
         QString::number(stamp.modifiedMsecs);
}

}  // namespace

QString DefaultPictureCache() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tevora/pictures");
}

QImage MakeMoviePicture(const QString& path, const QString& cacheFolder, QSize size) {
  const FileStamp stamp = stampOf(path);
  if (!stamp.regular || stamp.size > kMaxSourceBytes) return {};
  const QByteArray key = QCryptographicHash::hash(
      (stampKey(QFileInfo(path).absoluteFilePath(), stamp) + QLatin1Char('\n') + QString::number(size.width()) +
       QLatin1Char('x') + QString::number(size.height()))
          .toUtf8(),
      QCryptographicHash::Sha1);
  const QString cached = QDir(cacheFolder).filePath(QString::fromLatin1(key.toHex()) + QStringLiteral(".png"));
  // Only a picture that is there is read: reading images the first time
  // looks through Qt's image plugins, which is not free.
  if (QFileInfo::exists(cached)) {
    if (QImage kept(cached, "PNG"); !kept.isNull() && kept.size() == size) return kept;
  }

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.peek(8);
  if (!looksLikeMovie(head)) return {};
  QImage picture;
  try {
    picture = drawPicture(file.read(kMaxSourceBytes), size);
  } catch (const std::exception&) {
    return {};  // a movie too large to show: no picture, and the list goes on
  }
  if (picture.isNull()) return {};
  if (QDir().mkpath(cacheFolder)) {
    QSaveFile out(cached);
    if (out.open(QIODevice::WriteOnly) && picture.save(&out, "PNG")) out.commit();
  }
  return picture;
}

MoviePictures::MoviePictures(FileListBox* list, QString cacheFolder)
    : QObject(list), list_(list), cacheFolder_(std::move(cacheFolder)) {
  // The plain icon: a sheet of paper on a canvas of the pictures' size, so
  // names line up. Drawn here, not taken from the desktop's icon theme,
  // whose lookup would slow the window's first showing.
  QPixmap plain(kSize);
  plain.fill(Qt::transparent);
  {
    QPainter painter(&plain);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = list->palette();
    const qreal w = 20, h = 26, x = (kSize.width() - w) / 2, y = (kSize.height() - h) / 2, fold = 7;
    QPainterPath sheet;
    sheet.moveTo(x, y);
    sheet.lineTo(x + w - fold, y);
    sheet.lineTo(x + w, y + fold);
    sheet.lineTo(x + w, y + h);
    sheet.lineTo(x, y + h);
    sheet.closeSubpath();
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawPath(sheet.translated(0.5, 0.5));
    painter.drawLine(QPointF(x + w - fold + 0.5, y + 0.5), QPointF(x + w - fold + 0.5, y + fold + 0.5));
    painter.drawLine(QPointF(x + w - fold + 0.5, y + fold + 0.5), QPointF(x + w + 0.5, y + fold + 0.5));
  }
  plain_ = QIcon(plain);
  // The window's thread stays free, and a core for playing the movie; two
  // at a time at most, since each hostile movie may take its share of the
  // engine's memory bounds.
  pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 2));
  list_->setIconSize(kSize);
  connect(list_, &FileListBox::folderRead, this, &MoviePictures::onFolderRead);
}

MoviePictures::~MoviePictures() {
  ++generation_;
  pool_.clear();
  pool_.waitForDone();
}

void MoviePictures::onFolderRead() {
  // Pictures of the folder read before are no longer wanted.
  const int generation = ++generation_;
  pool_.clear();
  items_.clear();
  queued_.clear();
  pending_ = 0;
  const QDir folder(list_->Path());
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    const QString name = item->text();
    const QString path = folder.filePath(name);
    const QString key = stampKey(path, stampOf(path));
    if (const auto known = made_.constFind(key); known != made_.cend()) {
      item->setIcon(known->isNull() ? plain_ : *known);
      continue;
    }
    item->setIcon(plain_);
    items_.insert(name, item);
    ++pending_;
    queued_.append({name, key, path});
  }
  if (pending_ == 0) {
    emit allSettled();
    return;
  }
  // Started once the program is back in its event loop: a folder read while
  // the window first shows does not slow its showing.
  QTimer::singleShot(0, this, [this, generation] { startQueued(generation); });
}

void MoviePictures::startQueued(int generation) {
  if (generation != generation_) return;
  for (const Job& job : std::exchange(queued_, {})) {
    QPointer<MoviePictures> self(this);
    const QString cache = cacheFolder_;
    pool_.start([self, generation, job, cache] {
      const QImage picture = MakeMoviePicture(job.path, cache, kSize);
      if (!self) return;
      QMetaObject::invokeMethod(
          self.data(),
          [self, generation, job, picture] { if (self) self->onPicture(generation, job.name, job.key, picture); },
          Qt::QueuedConnection);
    });
  }
}

void MoviePictures::onPicture(int generation, const QString& name, const QString& key, const QImage& picture) {
  const QIcon icon = picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
  made_.insert(key, icon);  // also for a folder left meanwhile: it may come back
  if (generation != generation_) return;
  if (!icon.isNull()) {
    if (QListWidgetItem* item = items_.value(name)) item->setIcon(icon);
  }
  if (--pending_ == 0) emit allSettled();
}

}  // namespace library
