/*
 * Builds a JSON summary of a loaded movie. It takes the header fields, the frame count and
 * background the loader derived, and how many times each tag code appears in the index.
 */
#include "swf/read/MovieInfo.h"

#include <QJsonArray>
#include <map>

namespace swf {

QJsonObject movieInfo(const Movie& movie) {
  const MovieHeader& h = movie.header();
  QJsonObject o;
  o["version"] = h.version;
  o["compression"] = h.compression == Compression::Zlib   ? "CWS"
                     : h.compression == Compression::Lzma ? "ZWS"
                                                          : "FWS";
  o["fileLength"] = static_cast<qint64>(h.fileLength);
  o["stage"] = QJsonArray{h.stage.xMin, h.stage.xMax, h.stage.yMin, h.stage.yMax};
  // Twips to pixels: xMin 0 and xMax 11000 give 550.
  o["width"] = static_cast<double>(h.stage.width()) / 20.0;
  o["height"] = static_cast<double>(h.stage.height()) / 20.0;
  o["frameRate"] = h.frameRate();
  // This is the played count, so a truncated movie reports the frames that arrived, not the
  // header's number.
  o["frameCount"] = movie.frameCount();
  const Rgb bg = movie.background();
  o["background"] = QString::asprintf("#%02x%02x%02x", bg.r, bg.g, bg.b);
  std::map<int, int> counts;
  for (const TagRecord& t : movie.tags()) ++counts[t.code];
  QJsonObject tags;
  // JSON keys must be strings, so each code is written in decimal.
  for (const auto& [code, count] : counts) tags[QString::number(code)] = count;
  o["tags"] = tags;
  return o;
}

}  // namespace swf
