#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <climits>
#include <optional>
#include <vector>

#include "library/WebTransfer.h"

namespace library {

// A movie found on the search service: its name and its address.
struct FoundMovie {
  QString name;
  QString address;
};

// The query address of a search for `keyword` on `searchHost`. The service's
// pages are GB2312, so the keyword goes as GBK bytes, percent-encoded
// (blanks too, as typed).
QString SearchQueryAddress(const QString& searchHost, const QString& keyword);

// What the link pattern captures on a result page, in page order: the link
// server's address and what follows it up to the next double quote. At most
// `maxLinks` (the rest of a page is not even looked at).
QStringList ResultLinks(const QString& resultPage, const QString& linkServer, int maxLinks = INT_MAX);

// The movie of a detail page: the first "http://" address up to (not
// including) the next double quote, and the text of the link after
// "歌曲名：" less its last four characters. Nothing when either is missing or
// the text is shorter than four characters: such a page is passed over.
std::optional<FoundMovie> ReadDetailPage(const QString& detailPage);

// The ordinary web search for `keyword` on `webSearchHost`.
QUrl WebSearchAddress(const QString& webSearchHost, const QString& keyword);

// One search at a time: the result page, then its first 30 links' detail
// pages, at most six at a time. Movies come in the order of their links,
// each as soon as those before it are settled.
class MovieSearch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxLinks = 30;
  static constexpr int kParallel = 6;

  MovieSearch(QString searchHost, QString linkServer, QObject* parent = nullptr);

  bool isRunning() const { return running_; }
  // Starts a search for `keyword`; nothing while one runs.
  void start(const QString& keyword, const TransferLimits& limits = {});
  // Stops a running search: what was found stays found.
  void cancel();

 signals:
  // The result page did not come: nothing else changes.
  void failed();
  // The result page came: the old results go, `links` detail pages follow.
  void started(int links);
  void found(const library::FoundMovie& movie);
  // Detail pages settled so far, of `total`.
  void progress(int settled, int total);
  // After failed(), a cancel, or the last detail page.
  void finished();

 private:
  void onResultPage(int search, const QString& page);
  void fetchNext();
  void onDetailPage(int search, int index, const QString& page);
  void end();

  QString searchHost_, linkServer_;
  std::unique_ptr<WebAccess> web_;  // made on the first search
  TransferLimits limits_;
  bool running_ = false;
  PageRequest* resultRequest_ = nullptr;
  QStringList links_;
  // Per link: not settled yet, or settled with a movie or without one.
  std::vector<std::optional<std::optional<FoundMovie>>> settled_;
  QList<PageRequest*> active_;
  int nextToFetch_ = 0;
  int nextToReport_ = 0;
  int settledCount_ = 0;
  // Counts searches: what comes for an earlier one (or after a cancel) is
  // not for this one.
  int search_ = 0;
};

}  // namespace library
