#include "admin/kaynak.h"
#include "admin/kontrol.h"
#include "admin/yetkigirisi.h"
#include "data/context.h"
#include "data/dialogs.h"
#include "data/widgets/windows.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ruvo::Tkontrol::setUpApplication();
    QTranslator qtTurkish;
    if (qtTurkish.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTurkish);

    ruvo::DesktopDialogs dialogs(ruvo::Tkontrol::applicationTitle());
    ruvo::Context context;
    context.dialogs = &dialogs;
    context.appDir = QCoreApplication::applicationDirPath();
    context.connection = ruvo::TKaynak::connectionName();

    // The main window and the data module both exist before the window is shown.
    ruvo::TKaynak Kaynak;
    ruvo::Tkontrol kontrol(context, Kaynak);
    ruvo::offerPermissionEditor(kontrol, QCoreApplication::arguments());
    QObject::connect(&kontrol, &ruvo::Tkontrol::endProgram, &app, &QApplication::quit, Qt::QueuedConnection);
    QApplication::setQuitOnLastWindowClosed(false);

    ruvo::showMaximizedOnScreen(&kontrol);
    return app.exec();
}
