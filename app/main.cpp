// The desktop application's entry: everything it does lives in tagwr_app.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Tagwright"));
  QApplication::setApplicationName(QStringLiteral("Tagwright"));
  QLabel window(QStringLiteral("Tagwright"));
  window.setObjectName(QStringLiteral("startWindow"));
  window.show();
  return QApplication::exec();
}
