// tevora-render: stills and facts of a movie from the command line.
//
//   tevora-render --info FILE
//   tevora-render FILE -o OUT.png [--frame N] [--width W]
//
// Exit status 0 on success, 1 when the file cannot be read as a movie or the
// picture cannot be written, 2 for a command line it does not understand.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "swf/FrameImage.h"
#include "swf/Limits.h"
#include "swf/Player.h"
#include "swf/read/MovieInfo.h"

namespace {

int usage() {
  std::fputs(
      "usage: tevora-render --info FILE\n"
      "       tevora-render FILE -o OUT.png [--frame N] [--width W]\n",
      stderr);
  return 2;
}

int error(const std::string& what) {
  std::fprintf(stderr, "error: %s\n", what.c_str());
  return 1;
}

bool toInt(const char* text, int& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool info = false;
  std::string file, out;
  int frame = 0, width = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--info") {
      info = true;
    } else if (a == "-o" && hasValue) {
      out = argv[++i];
    } else if (a == "--frame" && hasValue) {
      if (!toInt(argv[++i], frame)) return usage();
    } else if (a == "--width" && hasValue) {
      if (!toInt(argv[++i], width) || width <= 0) return usage();
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      return usage();
    }
  }
  if (file.empty() || info == !out.empty()) return usage();
  // Text in the system's fonts needs the font database of a GUI
  // application; no display is needed for it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QFile in(QString::fromLocal8Bit(file.c_str()));
  if (!in.open(QIODevice::ReadOnly) || in.isSequential()) return error("cannot open " + file);
  const QByteArray bytes = in.read(static_cast<qint64>(swf::limits::kMaxMovieBytes));
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      static_cast<size_t>(bytes.size()));
  std::string why;
  if (info) {
    const auto movie = swf::Movie::load(data, &why);
    if (!movie) return error(file + ": " + why);
    const QByteArray json = QJsonDocument(swf::movieInfo(*movie)).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  const auto player = swf::Player::load(data, &why);
  if (!player) return error(file + ": " + why);
  const QImage image = swf::renderFrame(*player, frame, width);
  if (!image.save(QString::fromLocal8Bit(out.c_str()), "PNG")) return error("cannot write " + out);
  return 0;
}
