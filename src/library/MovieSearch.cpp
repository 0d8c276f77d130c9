/*
 * Runs one online search at a time: the result page for a keyword is fetched, up to kMaxLinks
 * detail-page links are taken from it, and these are fetched kParallel at a time. Each settled
 * page is stored by its link index, and found is emitted in link order, followed by progress. The
 * search_ counter identifies the current search, so replies that belong to a cancelled or replaced
 * search are ignored. end clears running_ before it emits finished, so a handler of finished can
 * start the next search.
 */
#include "library/MovieSearch.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include "settings/AnsiCodec.h"

namespace library {
namespace {

constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption;

}  // namespace

QString SearchQueryAddress(const QString& searchHost, const QString& keyword) {
  return QStringLiteral("http://") + searchHost + QStringLiteral("/m?f=ms&tn=baidump3&ct=134217728&lf=&rn=&word=") +
         QString::fromLatin1(settings::toAnsi(keyword).toPercentEncoding()) + QStringLiteral("&lm=6");
}

// The server name is escaped so its dots match only dots; each link runs from the server name up
// to the next double quote, without the quote, in page order.
QStringList ResultLinks(const QString& resultPage, const QString& linkServer, int maxLinks) {
  const QRegularExpression link(QLatin1Char('(') + QRegularExpression::escape(linkServer) +
                                    QStringLiteral("[^\\\"]*)\\\""),
                                kOptions);
  QStringList links;
  for (auto it = link.globalMatch(resultPage); it.hasNext() && links.size() < maxLinks;) {
    links.append(it.next().captured(1));
  }
  return links;
}

std::optional<FoundMovie> ReadDetailPage(const QString& detailPage) {
  static const QRegularExpression address(QStringLiteral("http\\://[^\\\"]*\\\""), kOptions);
  static const QRegularExpression title(QStringLiteral("歌曲名：<a[^\\>]*\\\">([^<]*)<"), kOptions);
  const QRegularExpressionMatch a = address.match(detailPage);
  const QRegularExpressionMatch t = title.match(detailPage);
  if (!a.hasMatch() || !t.hasMatch()) return std::nullopt;
  const QString name = t.captured(1);
  // The last four characters of the title are dropped; a title of 10 characters keeps its first 6,
  // and one shorter than four is treated as no movie.
  if (name.size() < 4) return std::nullopt;
  // The address match includes its closing quote, which chopped(1) removes.
  return FoundMovie{name.chopped(4), a.captured(0).chopped(1)};
}

QUrl WebSearchAddress(const QString& webSearchHost, const QString& keyword) {
  QUrl url(QStringLiteral("http://") + webSearchHost + QStringLiteral("/s"));
  QUrlQuery query;
  // "&" and "+" are encoded first, so the server reads them as part of the keyword and not as a
  // separator or a space.
  query.addQueryItem(QStringLiteral("wd"), QString(keyword).replace(QLatin1Char('&'), QStringLiteral("%26"))
                                               .replace(QLatin1Char('+'), QStringLiteral("%2B")));
  query.addQueryItem(QStringLiteral("cl"), QStringLiteral("3"));
  query.addQueryItem(QStringLiteral("tn"), QStringLiteral("rad998"));
  url.setQuery(query);
  return url;
}

MovieSearch::MovieSearch(QString searchHost, QString linkServer, QObject* parent)
    : QObject(parent), searchHost_(std::move(searchHost)), linkServer_(std::move(linkServer)) {}

void MovieSearch::start(const QString& keyword, const TransferLimits& limits) {
  // A call made while a search runs is ignored; cancel comes first.
  if (running_) return;
  running_ = true;
  const int search = ++search_;
  limits_ = limits;
  links_.clear();
  settled_.clear();
  nextToFetch_ = nextToReport_ = settledCount_ = 0;
  // The web access is made on the first search and reused by later ones.
  if (!web_) web_ = NewWebAccess();
  resultRequest_ = new PageRequest(web_.get(), SearchQueryAddress(searchHost_, keyword), limits_, this);
  connect(resultRequest_, &PageRequest::finished, this,
          [this, search](const QString& page) { onResultPage(search, page); });
}

void MovieSearch::onResultPage(int search, const QString& page) {
  if (search != search_ || !running_ || !resultRequest_) return;
  resultRequest_->deleteLater();
  resultRequest_ = nullptr;
  if (page.isEmpty()) {
    emit failed();
    end();
    return;
  }
  links_ = ResultLinks(page, linkServer_, kMaxLinks);
  settled_.assign(links_.size(), std::nullopt);
  emit started(static_cast<int>(links_.size()));
  // A handler of started may have cancelled the search or started a new one; in that case nothing
  // more is fetched.
  if (search != search_ || !running_) return;  // a handler stopped it
  if (links_.isEmpty()) {
    end();
    return;
  }
  // This starts up to kParallel fetches; each settled page starts the next, so that many stay in
  // flight.
  for (int i = 0; i < kParallel; ++i) fetchNext();
}

void MovieSearch::fetchNext() {
  if (!running_ || nextToFetch_ >= links_.size()) return;
  const int index = nextToFetch_++;
  const int search = search_;
  auto* request = new PageRequest(web_.get(), QStringLiteral("http://") + links_[index], limits_, this);
  active_.append(request);
  connect(request, &PageRequest::finished, this, [this, search, index, request](const QString& page) {
    // cancel empties active_ before it aborts, so a reply that comes from the abort is not found
    // there and is dropped.
    if (!active_.removeOne(request)) return;  // abandoned
    request->deleteLater();
    onDetailPage(search, index, page);
  });
}

void MovieSearch::onDetailPage(int search, int index, const QString& page) {
  if (search != search_ || !running_) return;
  // An empty page, or one without a movie, still counts among the links.
  settled_[index] = page.isEmpty() ? std::nullopt : ReadDetailPage(page);
  ++settledCount_;
  // Results are reported in link order: with links 0 to 2, if 2 settles first it waits; when 0
  // settles, 0 is reported, and reporting stops at 1.
  while (nextToReport_ < static_cast<int>(settled_.size()) && settled_[nextToReport_].has_value()) {
    const std::optional<FoundMovie> movie = *settled_[nextToReport_++];
    if (movie) emit found(*movie);
    if (search != search_ || !running_) return;  // a handler stopped it, or started another
  }
  emit progress(settledCount_, static_cast<int>(links_.size()));
  if (search != search_ || !running_) return;
  // The search ends only when every link is settled, whether or not it gave a movie.
  if (settledCount_ == links_.size()) {
    end();
    return;
  }
  fetchNext();
}

void MovieSearch::cancel() {
  if (!running_) return;
  // Bumping the counter before the aborts makes any late finished signal fail the search check.
  ++search_;  // whatever still comes is for no search
  if (resultRequest_) {
    resultRequest_->abort();
    resultRequest_->deleteLater();
    resultRequest_ = nullptr;
  }
  for (PageRequest* request : std::exchange(active_, {})) {
    request->abort();
    request->deleteLater();
  }
  end();
}

void MovieSearch::end() {
  running_ = false;
  // running_ is already false when finished is emitted, so a handler can call start again.
  emit finished();
}

}  // namespace library
