#pragma once

#include <QString>

namespace settings {

// The outside hosts the program talks to, from "endpoints.ini" in the
// application folder (so that a test or an installation can point them
// elsewhere). Each value is a host name or address, optionally with ":port".
struct Endpoints {
  QString welcomeHost;    // serves the remote welcome page "/flash/wel.htm"
  QString searchHost;     // answers movie search queries
  QString linkServer;     // dotted IPv4 address the search result links point at
  QString webSearchHost;  // the ordinary web search

  static Endpoints defaults();
  // Reads the file in the application folder; a missing file, key or an
  // unusable value keeps the default.
  static Endpoints load();
  static Endpoints loadFrom(const QString& path);
};

// True for "host", "host:port", "1.2.3.4" and "[::1]:80"; false for anything
// that could change the shape of an address built around it.
bool IsUsableHost(const QString& host);

// An "http://" or "https://" address (in any letter case): one the program
// fetches itself rather than reading a file.
bool IsWebAddress(const QString& address);

}  // namespace settings
