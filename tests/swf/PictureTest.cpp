// Frames of the feature movies compared with stored pictures. Set
// TEVORA_UPDATE_GOLDEN=1 to write the pictures anew after a deliberate change,
// and look at every one before committing it.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "EngineFixtures.h"
#include "FeatureMovies.h"
#include "swf/FrameImage.h"

using namespace swfwriter;

namespace {

QString goldenPath(const std::string& name) {
  return QStringLiteral(TEVORA_SOURCE_DIR "/tests/golden/") + QString::fromStdString(name) + ".png";
}

// Antialiasing may differ in the last bits between Qt builds: a pixel
// counts as different when a channel is off by more than 24, and a picture
// may have a few such pixels along edges.
swfwriter::ImageDifference compare(const QImage& a, const QImage& b) { return swfwriter::compareImages(a, b, 24); }

}  // namespace

TEST(Pictures, FeatureMoviesMatchTheirStoredFrames) {
  const bool update = qEnvironmentVariableIntValue("TEVORA_UPDATE_GOLDEN") == 1;
  for (const FeatureMovie& m : allFeatureMovies()) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(movieOf(m.file));
    const QImage frame = stillOf(m.file, m.frame);
    ASSERT_EQ(frame.size(), QSize(550, 400));
    if (update) {
      ASSERT_TRUE(frame.save(goldenPath(m.name)));
      continue;
    }
    const QImage golden(goldenPath(m.name));
    ASSERT_FALSE(golden.isNull()) << "no stored picture " << goldenPath(m.name).toStdString();
    ASSERT_EQ(golden.size(), frame.size());
    const swfwriter::ImageDifference d = compare(frame, golden);
    EXPECT_LE(d.pixelsOver, frame.width() * frame.height() / 500)
        << "worst channel difference " << d.worstChannel << "; saved as /tmp/" << m.name << ".actual.png";
    if (d.pixelsOver > frame.width() * frame.height() / 500) frame.save(QDir::temp().filePath(QString::fromStdString(m.name) + ".actual.png"));
  }
}

// Exact colours inside flat areas of the pictures, so a wrong fill cannot hide
// behind the tolerance.
TEST(Pictures, FillsLandWhereTheEdgesSay) {
  const QImage edges = stillOf(edgeModelMovie().file, 0);
  EXPECT_EQ(edges.pixelColor(60, 60), QColor(0xD0, 0x20, 0x20));    // the square's ring
  EXPECT_EQ(edges.pixelColor(120, 120), QColor(0xFF, 0xFF, 0xFF));  // its hole
  EXPECT_EQ(edges.pixelColor(280, 120), QColor(0x20, 0x40, 0xD0));  // west of the shared edge
  EXPECT_EQ(edges.pixelColor(360, 120), QColor(0x20, 0xA0, 0x40));  // east of it
  EXPECT_EQ(edges.pixelColor(130, 310), QColor(0x80, 0x30, 0xA0));  // the later layer on top
  EXPECT_EQ(edges.pixelColor(130, 270), QColor(0xF0, 0x90, 0x10));  // the disc below it

  const QImage clip = stillOf(clipMovie().file, 0);
  EXPECT_EQ(clip.pixelColor(275, 200), QColor(0xE0, 0x50, 0x20));  // band inside the mask
  EXPECT_EQ(clip.pixelColor(90, 200), QColor(0xFF, 0xFF, 0xFF));   // band outside the mask: gone
  EXPECT_EQ(clip.pixelColor(375, 20), QColor(0x30, 0x90, 0x30));   // the post above the mask's depths
  EXPECT_NE(clip.pixelColor(175, 20), QColor(0x30, 0x90, 0x30));   // the masked post, outside the mask
}

// A picture drawn for a screen with two device pixels per point is drawn at
// the full resolution, not enlarged: edges stay one device pixel sharp.
TEST(Pictures, HighDensityDrawingIsSharp) {
  swf::Player player(movieOf(edgeModelMovie().file));
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::white);
  QPainter painter(&image);
  player.draw(painter, QTransform::fromScale(1 / 20.0, 1 / 20.0));
  painter.end();
  // The hole's left edge lies at 90 points, device pixel 180.
  EXPECT_EQ(image.pixelColor(179, 240), QColor(0xD0, 0x20, 0x20));
  EXPECT_EQ(image.pixelColor(180, 240), QColor(0xFF, 0xFF, 0xFF));
}
