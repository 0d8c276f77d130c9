/*
 * Tests three settings helpers. ToInteger16 turns text into a 16-bit integer. Endpoints reads
 * server hosts from an INI file and keeps defaults for unusable values. The user settings store
 * files values in a config file named after the program.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "settings/Endpoints.h"
#include "settings/NumberText.h"
#include "settings/UserSettings.h"

TEST(ToInteger16, RoundsHalvesToEvenAndRefusesTheRest) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"3", 3},      {" 12 ", 12},  {"-2", -2},   {"+7", 7},     {"2.5", 2},        {"3.5", 4},
      {"-0.5", 0},   {"1e2", 100},  {"32767", 32767}, {"-32768", -32768}, {"32768", std::nullopt},
      {"32767.5", std::nullopt},    {"", std::nullopt}, {"abc", std::nullopt}, {"3x", std::nullopt},
      {"0x10", std::nullopt},       {"nan", std::nullopt}, {"inf", std::nullopt},
      {"5.", 5},     {".5", 0},     {" \t7\r\n", 7}, {"1e+2", 100}, {"-1E1", -10},
      {".", std::nullopt},          {"1e", std::nullopt}, {"e5", std::nullopt}, {"+-1", std::nullopt},
      {"1.2.3", std::nullopt},      {"1 2", std::nullopt}, {"\xd9\xa3", std::nullopt},  // an Arabic-Indic three
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const auto value = settings::ToInteger16(QString::fromUtf8(text));
    // Converts the result to optional<int> so it compares with the expected column whatever
    // integer type comes back.
    EXPECT_EQ(value ? std::optional<int>(*value) : std::nullopt, expected);
  }
}

// A host with a path and a query is unusable, so it is replaced by its default while the other
// keys of the same section still load. A missing file falls back to the default welcome host.
TEST(Endpoints, ReadsHostsAndKeepsDefaultsForUnusableValues) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("endpoints.ini"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[welcome]\nhost=127.0.0.1:8080\n[search]\nhost=evil.com/path?\nlinkserver=10.0.0.1\n");
  f.close();
  const auto e = settings::Endpoints::loadFrom(path);
  EXPECT_EQ(e.welcomeHost, QStringLiteral("127.0.0.1:8080"));
  EXPECT_EQ(e.searchHost, settings::Endpoints::defaults().searchHost);
  EXPECT_EQ(e.linkServer, QStringLiteral("10.0.0.1"));
  EXPECT_EQ(e.webSearchHost, settings::Endpoints::defaults().webSearchHost);

  const auto missing = settings::Endpoints::loadFrom(dir.filePath(QStringLiteral("none.ini")));
  EXPECT_EQ(missing.welcomeHost, settings::Endpoints::defaults().welcomeHost);
}

// A usable host is one of three forms, each with an optional numeric port up to 65535. It can be a
// name of ASCII letters, digits, dots and inner hyphens, an IPv4 address, or a bracketed IPv6
// address. Blanks, paths, queries, user parts, underscores, non-ASCII names, empty parts, and
// trailing dots or hyphens are refused.
TEST(Endpoints, UsableHosts) {
  for (const char* good : {"example.com", "a-b.example.com:81", "127.0.0.1", "[::1]:8080", "localhost", "a",
                           "host:65535", "[fe80::1]"}) {
    EXPECT_TRUE(settings::IsUsableHost(QString::fromUtf8(good))) << good;
  }
  for (const char* bad : {"", "a b", "x/y", "x?y", "user@host", "host:port", "-bad", "host:123456", "bad-", "bad.",
                          "host:", ":80", "[", "[]", "[::1", "[::1]x", "[::1]:", "ex_ample.com", "例子.com"}) {
    EXPECT_FALSE(settings::IsUsableHost(QString::fromUtf8(bad))) << bad;
  }
}

// Writes to the real user configuration. The file lands under the generic config location, in a
// folder and file named after the program's title, and holds INI text.
TEST(UserSettings, FiledUnderTheProgramsTitle) {
  settings::SaveSetting(QStringLiteral("Settings"), QStringLiteral("ViewMode"), QStringLiteral("0"));
  EXPECT_EQ(settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("ViewMode")), QStringLiteral("0"));
  const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Tevoraflash/Tevoraflash播放器.conf");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("[Settings]")) << text.toStdString();
  EXPECT_TRUE(text.contains("ViewMode=0"));
}
