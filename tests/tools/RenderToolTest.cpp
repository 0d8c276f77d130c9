/*
 * Runs the built tevora-render program as a child process and checks what it prints and writes.
 * render starts it with a command line and waits up to 30 seconds, gathering the exit code,
 * standard output and standard error into a ToolRun. The RenderTool fixture gives each test its
 * own temporary folder and writes movie bytes there, so they can be passed by path. The tests
 * cover the JSON from --info for each compression, the size and clamping of written frames,
 * drawing of text and bitmaps, and the exit codes and single error line for bad input.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "FeatureMovies.h"
#include "Fixtures.h"

using namespace swfwriter;

namespace {

// Result of one run. exitCode stays -1 when the program did not finish or ended abnormally, and
// why then holds the process's error text, which the assertions print.
struct ToolRun {
  int exitCode = -1;
  QByteArray out, err;
  QString why;  // when the tool did not run to its end
};

ToolRun render(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(TEVORA_APP_DIR "/tevora-render"), args);
  ToolRun r;
  // Covers both a start that fails and a run longer than 30 000 ms; out and err stay empty in
  // either case.
  if (!p.waitForFinished(30'000)) {
    r.why = p.errorString();
    return r;
  }
  // A crash has no meaningful exit code, so it is reported as -1, with the error text.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  if (p.exitStatus() != QProcess::NormalExit) r.why = p.errorString();
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

class RenderTool : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString write(const QString& name, const Bytes& bytes) {
    const QString path = dir.filePath(name);
    writeFile(path.toStdString(), bytes);
    return path;
  }
};

}  // namespace

TEST_F(RenderTool, InfoDescribesTheMovieAsJson) {
  TagStream t;
  t.background({0x12, 0xAB, 0xEF});
  for (int i = 0; i < 5; ++i) t.showFrame();
  for (const char* kind : {"FWS", "CWS", "ZWS"}) {
    SCOPED_TRACE(kind);
    // The signature's first letter picks the compression. The stage rectangle spans 6400 twips
    // across and 4800 down, so the tool should report 320 by 240 pixels at 20 twips a pixel.
    const Bytes file = writeMovie(t, {kind[0], 8, {-200, 6200, 100, 4900}, 12.5});
    const ToolRun r = render({"--info", write("m.swf", file)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.why.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["version"].toInt(), 8);
    EXPECT_EQ(o["compression"].toString(), kind);
    // The header's length field, read little-endian from bytes 4 to 6; for a movie this small the
    // byte at 7 is zero.
    EXPECT_EQ(o["fileLength"].toInteger(), static_cast<qint64>(file[4] | file[5] << 8 | file[6] << 16));
    EXPECT_EQ(o["stage"].toVariant().toList(), (QVariantList{-200, 6200, 100, 4900}));
    EXPECT_EQ(o["width"].toDouble(), 320);
    EXPECT_EQ(o["height"].toDouble(), 240);
    EXPECT_EQ(o["frameRate"].toDouble(), 12.5);
    EXPECT_EQ(o["frameCount"].toInt(), 5);
    EXPECT_EQ(o["background"].toString(), "#12abef");
    // Tag counts are keyed by tag code, as a string: five ShowFrame tags were written and one
    // background tag.
    EXPECT_EQ(o["tags"].toObject()["1"].toInt(), 5);  // ShowFrame
    EXPECT_EQ(o["tags"].toObject()["9"].toInt(), 1);  // SetBackgroundColor
  }
}

TEST_F(RenderTool, WritesTheFrameAsThePlayerShowsIt) {
  const QString movie = write("s.swf", spritesMovie().file);
  const QString out = dir.filePath("f.png");
  ASSERT_EQ(render({movie, "-o", out}).exitCode, 0);
  EXPECT_EQ(QImage(out).size(), QSize(550, 400));  // the stage's own size

  // With --width 275 the height keeps the stage's ratio: 400 × 275 / 550 = 200.
  ASSERT_EQ(render({movie, "-o", out, "--frame", "1", "--width", "275"}).exitCode, 0);
  const QImage half(out);
  EXPECT_EQ(half.size(), QSize(275, 200));
  // Frame 1 of the sprites movie: the stepper has moved 30 px right.
  EXPECT_EQ(half.pixelColor(50, 35), QColor(0x20, 0x60, 0xC0));

  // Frames past the end show the last one.
  const QString last = dir.filePath("last.png"), beyond = dir.filePath("beyond.png");
  ASSERT_EQ(render({movie, "-o", last, "--frame", "1"}).exitCode, 0);
  // Frame 1 is compared with a frame far past the end; equal images show the request is clamped
  // rather than refused.
  ASSERT_EQ(render({movie, "-o", beyond, "--frame", "999999"}).exitCode, 0);
  EXPECT_EQ(QImage(last), QImage(beyond));
}

// Everything the engine draws, system fonts included, with no display.
TEST_F(RenderTool, DrawsBitmapsTextAndFieldsInSystemFonts) {
  EditTextOptions field;
  field.height = 30 * 20;
  // Four Ms, a space and a multibyte UTF-8 character in a device-font field, so the tool must find
  // system fonts without a display.
  const QString text = write("t.swf", deviceTextMovie("MMMM \xE4\xB8\xAD", field));
  const QString bitmaps = write("b.swf", bitmapsMovie().file);
  const QString out = dir.filePath("t.png"), out2 = dir.filePath("b.png");
  const ToolRun r = render({text, "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.why.toStdString();
  const QImage image(out);
  int ink = 0;
  // Counts dark pixels over the field's area; more than 100 means glyphs were drawn, not just an
  // empty box.
  for (int y = 20; y < 80; ++y) {
    for (int x = 20; x < 300; ++x) ink += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 100);
  ASSERT_EQ(render({bitmaps, "-o", out2}).exitCode, 0);
  EXPECT_EQ(QImage(out2).pixelColor(480, 310), QColor(0xFF, 0, 0));  // the GIF's red pixel, enlarged
}

TEST_F(RenderTool, RefusesWhatIsNotAMovieWithOneErrorLine) {
  const QString junk = write("junk.swf", Bytes{'N', 'O', 'T', 'A', 'S', 'W', 'F', '!', 1, 2, 3});
  // Junk bytes given to --info, the same junk given to rendering, a path that does not exist and a
  // folder: each must give exit code 1 and exactly one stderr line beginning "error: ".
  for (const QStringList& args : {QStringList{"--info", junk}, QStringList{junk, "-o", dir.filePath("x.png")},
                                  QStringList{"--info", dir.filePath("missing.swf")}, QStringList{"--info", dir.path()}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const ToolRun r = render(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("error: "));
    EXPECT_EQ(r.err.count('\n'), 1);
  }
  // A command line it cannot understand is a usage error.
  EXPECT_EQ(render({"--frame", "x"}).exitCode, 2);
  // A movie path with neither --info nor -o gives 2, not the 1 that reading this junk gives, so
  // the command line is checked before the file is read.
  EXPECT_EQ(render({junk}).exitCode, 2);
}
