// DownloadFile against `curl -o`: both fetch the same 50 MB file from the
// same local HTTP server, in turn, several times; the medians' throughputs
// are compared. The limit: DownloadFile reaches at least 0.8 x curl's.
//   download_bench [RUNS]
// Both are timed until the file is closed and in place: DownloadFile's call,
// and curl's whole run less the time curl takes to start and end with
// nothing to fetch (curl's own -w %{time_total} stops before it closes the
// file, which is where the file system does part of the work).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"

#include "HttpTestServer.h"
#include "library/WebAccess.h"
#include "library/WebTransfer.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  library::SetWebModuleFolder(QStringLiteral(TEVORA_APP_DIR));  // the build's web module
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  constexpr size_t kBytes = 50u << 20;

  std::string body(kBytes, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 2654435761u) >> 24);
  HttpTestServer server;
  server.route("/movie.swf", {200, "application/x-shockwave-flash", body});
  const QString url = QString::fromStdString(server.url("/movie.swf"));
  QTemporaryDir dir;
  const QString ours = dir.filePath(QStringLiteral("ours.swf")), theirs = dir.filePath(QStringLiteral("curl.swf"));

  auto runCurl = [&](const QString& from, const QString& to) {
    QElapsedTimer clock;
    clock.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), to, from});
    if (!curl.waitForFinished(60'000) || curl.exitCode() != 0) return -1.0;
    return clock.nsecsElapsed() / 1e9;
  };
  QFile empty(dir.filePath(QStringLiteral("empty")));
  empty.open(QIODevice::WriteOnly);
  empty.close();
  const QString emptyUrl = QUrl::fromLocalFile(empty.fileName()).toString();
  std::vector<double> startTimes;
  for (int i = 0; i < 9; ++i) startTimes.push_back(runCurl(emptyUrl, QStringLiteral("/dev/null")));
  const double curlStart = median(startTimes);
  auto timeCurl = [&] {
    const double t = runCurl(url, theirs);
    return t < 0 ? t : t - curlStart;
  };
  auto timeOurs = [&] {
    QElapsedTimer clock;
    clock.start();
    if (!library::DownloadFile(url, ours)) return -1.0;
    return clock.nsecsElapsed() / 1e9;
  };

  timeCurl();  // warm up both
  timeOurs();
  std::vector<double> curlTimes, ourTimes;
  for (int i = 0; i < runs; ++i) {
    curlTimes.push_back(timeCurl());
    ourTimes.push_back(timeOurs());
  }
  if (std::count(curlTimes.begin(), curlTimes.end(), -1.0) || std::count(ourTimes.begin(), ourTimes.end(), -1.0) ||
      QFile(ours).size() != static_cast<qint64>(kBytes) || QFile(theirs).size() != static_cast<qint64>(kBytes)) {
    std::fprintf(stderr, "a download failed\n");
    return 1;
  }
  const double c = median(curlTimes), o = median(ourTimes);
  const double mb = kBytes / double(1 << 20);
  std::printf("50 MB from 127.0.0.1 (%d runs each, median): curl -o %.1f ms (%.0f MB/s; starting curl, %.1f ms, "
              "taken off), DownloadFile %.1f ms (%.0f MB/s)\n",
              runs, c * 1000, mb / c, curlStart * 1000, o * 1000, mb / o);
  std::printf("throughput %.2f x curl's; limit 0.8 x -> %.2f of the limit (at least 1 passes)\n", c / o, c / o / 0.8);
  return 0;
}
