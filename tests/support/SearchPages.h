#pragma once

#include <QString>
#include <string>

#include "HttpTestServer.h"
#include "settings/AnsiCodec.h"

// Pages as the movie search service serves them, in GB2312 (GBK) text.

// A detail page: the movie's address, then its name behind the label "歌曲名："
// (the name's last four characters are the service's own, such as ".swf").
inline std::string DetailPage(const QString& address, const QString& nameAndTail) {
  return settings::toAnsi(
             QStringLiteral("<html><a href=\"%1\">下载</a><p>歌曲名：<a href=\"/x\" target=\"_blank\">%2</a></p></html>")
                 .arg(address, nameAndTail))
      .toStdString();
}

// Serves a result page at "/m" linking to `count` detail pages "/d0", "/d1",
// ... of movies "http://m/N.swf" named "影片N", each answering after
// `delayMs`; the result page after `resultDelayMs`.
inline void ServeSearch(HttpTestServer& server, int count, int delayMs = 0, int resultDelayMs = 0) {
  std::string page;
  for (int i = 0; i < count; ++i) {
    const std::string path = "/d" + std::to_string(i);
    page += "<a href=\"" + server.host() + path + "\">x</a>\n";
    HttpTestServer::Response detail{200, "text/html",
                                    DetailPage(QStringLiteral("http://m/%1.swf").arg(i), QStringLiteral("影片%1.swf").arg(i))};
    detail.delayMs = delayMs;
    server.route(path, detail);
  }
  HttpTestServer::Response results{200, "text/html", page};
  results.delayMs = resultDelayMs;
  server.route("/m", results);
}
