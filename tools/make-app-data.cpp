// Writes the files of the application folder that the project makes itself:
// the demo movie, the empty movie loaded by "close", and the program's icon.
//   make-app-data APP_FOLDER

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <string>

#include "SwfWriter.h"
#include "ui/AppIcon.h"

using namespace swfwriter;

namespace {

// Coordinates are in twips, 20 to a pixel, so the stage of 550 by 400 pixels is 11000 by 8000
// twips.
constexpr int32_t kTwips = 20;
constexpr int32_t kWidth = 550 * kTwips, kHeight = 400 * kTwips;

// The scale terms take the cosine and the two rotate terms the sine and its negation. The result
// is translated to x, y, so at 90 degrees the matrix is {0, 0, 1, -1, x, y}.
Matrix rotation(double degrees, int32_t x, int32_t y) {
  const double r = degrees * M_PI / 180;
  return {std::cos(r), std::cos(r), std::sin(r), -std::sin(r), x, y};
}

// A short looping scene: a sky, a sun rising and setting, a ball bouncing
// along the ground and a spinning tile, all vector shapes.
Bytes demoMovie() {
  TagStream t;
  t.background({0x10, 0x18, 0x30});
  t.tag(tags::FileAttributes, {0, 0, 0, 0});

  ShapeBuilder sky;
  // The gradient square spans 32768 units, so kHeight / 32768 stretches it to the stage height.
  // The zero scale terms with ±rotate terms have the form rotation() gives for a quarter turn, so
  // the gradient runs vertically. It is centred on the stage.
  FillStyle skyFill{FillStyle::Linear, {}, {0, 0, kHeight / 32768.0, -kHeight / 32768.0, kWidth / 2, kHeight / 2},
                    {{0, {0x1B, 0x2A, 0x6B}}, {160, {0x4F, 0x8F, 0xD8}}, {255, {0xF6, 0xC8, 0x8A}}}};
  sky.rect(0, 0, kWidth, kHeight, sky.addFill(skyFill));
  t.defineShape(1, sky, 3);

  ShapeBuilder sun;
  // A radial gradient's radius is 16384 units, so 70 * kTwips / 16384 makes it 70 pixels, the same
  // radius as the circle it fills. The last stop has alpha 0, so the sun's rim fades out.
  FillStyle sunFill{FillStyle::Radial, {}, {70 * kTwips / 16384.0, 70 * kTwips / 16384.0, 0, 0, 0, 0},
                    {{0, {0xFF, 0xF8, 0xD0}}, {120, {0xFF, 0xD0, 0x40}}, {255, {0xFF, 0x90, 0x20, 0}}}};
  sun.circle(0, 0, 70 * kTwips, sun.addFill(sunFill));
  t.defineShape(2, sun, 3);

  ShapeBuilder ground;
  ground.rect(0, 330 * kTwips, kWidth, 70 * kTwips, ground.addFill(FillStyle::solid({0x2E, 0x7D, 0x32})),
              ground.addLine(swfwriter::LineStyle::solid(2 * kTwips, {0x1B, 0x5E, 0x20})));
  t.defineShape(3, ground, 3);

  ShapeBuilder ball;
  FillStyle ballFill{FillStyle::Radial, {}, {30 * kTwips / 16384.0, 30 * kTwips / 16384.0, 0, 0, -8 * kTwips, -8 * kTwips},
                     {{0, {0xFF, 0xFF, 0xFF}}, {90, {0xE5, 0x39, 0x35}}, {255, {0x8E, 0x0F, 0x12}}}};
  ball.circle(0, 0, 26 * kTwips, ball.addFill(ballFill), ball.addLine(swfwriter::LineStyle::solid(1 * kTwips, {0x5A, 0x08, 0x0A})));
  t.defineShape(4, ball, 3);

  ShapeBuilder tile;
  tile.rect(-25 * kTwips, -25 * kTwips, 50 * kTwips, 50 * kTwips, tile.addFill(FillStyle::solid({0xFF, 0xB3, 0x00, 220})),
            tile.addLine(swfwriter::LineStyle::solid(3 * kTwips, {0xFF, 0xFF, 0xFF})));
  t.defineShape(5, tile, 3);

  constexpr int kFrames = 96;
  // phase runs from 0 up to 95/96. At frame 48 (phase 0.5) the sun is at x = (80 + 195) * 20 =
  // 5500 and y = (300 - 200) * 20 = 2000 twips, the top of its arc.
  for (int f = 0; f < kFrames; ++f) {
    const double phase = f / double(kFrames);
    const int32_t sunX = static_cast<int32_t>((80 + 390 * phase) * kTwips);
    const int32_t sunY = static_cast<int32_t>((300 - 200 * std::sin(phase * M_PI)) * kTwips);
    // The absolute sine of 4πφ has four humps over the loop, so the ball bounces four times. At
    // the ground, ballY is 304 pixels; with radius 26 the ball's bottom lands on the ground's top
    // edge at 330.
    const double bounce = std::fabs(std::sin(phase * 4 * M_PI));
    const int32_t ballX = static_cast<int32_t>((40 + 470 * phase) * kTwips);
    const int32_t ballY = static_cast<int32_t>((304 - 170 * bounce) * kTwips);
    // At 7.5 degrees a frame, 96 frames make 720 degrees, so the tile is back at its first angle
    // when the movie loops.
    const Matrix tileAt = rotation(f * 7.5, 440 * kTwips, 120 * kTwips);
    // The first frame places every shape at the depth equal to its id. Later frames only move the
    // sun, ball and tile, and the sky and ground stay where they were placed.
    if (f == 0) {
      t.place(1, 1);
      t.place(2, 2, Matrix::translate(sunX, sunY));
      t.place(3, 3);
      t.place(4, 4, Matrix::translate(ballX, ballY));
      t.place(5, 5, tileAt);
    } else {
      t.moveTo(2, Matrix::translate(sunX, sunY));
      t.moveTo(4, Matrix::translate(ballX, ballY));
      t.moveTo(5, tileAt);
    }
    t.showFrame();
  }
  // The demo is written with 'C' and version 10, and the empty movie with 'F' and version 6. Both
  // use the same 550 by 400 pixel stage.
  return writeMovie(t, {'C', 10, {0, kWidth, 0, kHeight}, 24});
}

// One empty white frame: what "close" shows.
Bytes nullMovie() {
  TagStream t;
  t.background({0xFF, 0xFF, 0xFF});
  t.showFrame();
  return writeMovie(t, {'F', 6, {0, kWidth, 0, kHeight}, 12});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-app-data APP_FOLDER\n");
    return 2;
  }
  // The platform is chosen before the QGuiApplication exists, so the icon can be drawn without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, so the folder argument is never taken for a Qt option. qtArgc
  // must outlive app, because Qt keeps a reference to it.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const std::string folder = argv[1];
  // The && chain stops at the first failure, so files after a failed one are not written. The exit
  // code is then 1.
  const bool ok = writeFile(folder + "/demo.swf", demoMovie()) && writeFile(folder + "/null.swf", nullMovie()) &&
                  ui::AppIconImage(256).save(QString::fromStdString(folder + "/tevora.png"));
  if (!ok) std::fprintf(stderr, "error: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
