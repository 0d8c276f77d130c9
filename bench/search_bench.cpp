// A movie search whose result page and 30 detail pages each take 200 ms to
// answer on a local server, against six times one such fetch (the limit,
// about 0.8 s; one page after another would take 6.2 s).
//   search_bench [RUNS]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "HttpTestServer.h"
#include "SearchPages.h"
#include "Median.h"
#include "library/MovieSearch.h"
#include "library/WebAccess.h"
#include "library/WebTransfer.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  library::SetWebModuleFolder(QStringLiteral(TEVORA_APP_DIR));  // the build's web module
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  constexpr int kDelayMs = 200;

  HttpTestServer server;
  ServeSearch(server, library::MovieSearch::kMaxLinks, kDelayMs, kDelayMs);
  const QString host = QString::fromStdString(server.host());

  const std::unique_ptr<library::WebAccess> web = library::NewWebAccess();
  std::vector<double> single, whole;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    library::PageRequest one(web.get(), QStringLiteral("http://") + host + QStringLiteral("/d0"));
    QObject::connect(&one, &library::PageRequest::finished, [&] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    single.push_back(clock.nsecsElapsed() / 1e6);

    library::MovieSearch search(host, host);
    int found = 0;
    QObject::connect(&search, &library::MovieSearch::found, [&] { ++found; });
    clock.restart();
    search.start(QStringLiteral("x"));
    while (search.isRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    whole.push_back(clock.nsecsElapsed() / 1e6);
    if (found != library::MovieSearch::kMaxLinks) {
      std::fprintf(stderr, "the search found %d movies\n", found);
      return 1;
    }
  }
  const double s = median(single), w = median(whole);
  std::printf("search of 1 + 30 pages at %d ms each (%d runs, median): %.0f ms; one fetch %.0f ms\n", kDelayMs, runs, w, s);
  std::printf("limit 6 x one fetch = %.0f ms -> %.2f of the limit (one page after another: 31 x one fetch = %.0f ms)\n",
              6 * s, w / (6 * s), 31 * s);
  return 0;
}
