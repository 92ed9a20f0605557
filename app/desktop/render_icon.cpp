// Renders the application's SVG icon into PNG files of the sizes the icon
// theme wants, at build time: render_icon SVG OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/<size>x<size>/tagwright.png for every size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
  // A build machine need not have a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_icon SVG OUTPUT_FOLDER SIZE...\n");
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const int size = QString::fromLatin1(argv[i]).toInt();
    if (size <= 0) return 2;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString sub = QStringLiteral("%1/%2x%2").arg(folder).arg(size);
    QDir().mkpath(sub);
    if (!image.save(sub + QStringLiteral("/tagwright.png"), "PNG")) {
      std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(sub));
      return 1;
    }
  }
  return 0;
}
