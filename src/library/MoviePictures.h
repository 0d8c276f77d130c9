#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

class FileListBox;
class QListWidgetItem;

namespace library {

// A small picture of a movie's first frame, `size` at most, on transparent
// ground; null for a file that is not a movie the engine can show. Kept in
// `cacheFolder` by path, size and modification time, so it is made once.
// Safe on any thread.
QImage MakeMoviePicture(const QString& path, const QString& cacheFolder, QSize size);

// Where pictures are kept: the per-user cache folder.
QString DefaultPictureCache();

// Gives each entry of a file list a small picture of its movie. Names show
// at once with a plain icon; the pictures are made off the window's thread,
// two at a time at most, and take their places as they come. A file that is
// not a movie keeps the plain icon. What was made (or found to be no movie)
// is remembered while the program runs, so reading the folder again shows
// the pictures at once and makes only what changed.
class MoviePictures : public QObject {
  Q_OBJECT

 public:
  static constexpr QSize kSize{40, 30};

  explicit MoviePictures(FileListBox* list, QString cacheFolder = DefaultPictureCache());
  ~MoviePictures() override;

  // Pictures of the folder last read still being made.
  int pending() const { return pending_; }

 signals:
  // Every picture of the folder last read is settled.
  void allSettled();

 private:
  void onFolderRead();
  void startQueued(int generation);
  void onPicture(int generation, const QString& name, const QString& key, const QImage& picture);

  FileListBox* list_;
  QString cacheFolder_;
  QIcon plain_;
  QThreadPool pool_;
  int generation_ = 0;
  int pending_ = 0;
  QHash<QString, QListWidgetItem*> items_;
  QHash<QString, QIcon> made_;  // by file key; a null icon for no picture
  struct Job {
    QString name, key, path;
  };
  QList<Job> queued_;  // to be started once back in the event loop
};

}  // namespace library
