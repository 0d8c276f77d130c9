#pragma once

#include <QByteArray>
#include <QString>

#include "SwfWriter.h"

namespace swfwriter {

inline QByteArray toQByteArray(const Bytes& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// A movie of `frames` empty frames on a coloured stage.
inline Bytes framesMovie(int frames, char compression = 'F', Rgba background = {0x33, 0x66, 0x99},
                         double frameRate = 24, TwipsRect stage = {0, 11000, 0, 8000}) {
  TagStream t;
  t.background(background);
  for (int i = 0; i < frames; ++i) t.showFrame();
  return writeMovie(t, {compression, 10, stage, frameRate});
}

}  // namespace swfwriter
