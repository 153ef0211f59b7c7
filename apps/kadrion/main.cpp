#include "data/context.h"
#include "data/dialogs.h"
#include "data/widgets/windows.h"
#include "shell/anamenu.h"
#include "shell/contact.h"
#include "shell/girisf.h"
#include "shell/screens.h"
#include "shell/sirketbilgileri.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kadrion"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Qt's own dialogs (file dialogs, message-box buttons) in Turkish too.
    QTranslator qtTurkish;
    if (qtTurkish.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTurkish);

    ruvo::showFocusAfterProgramMoves();

    ruvo::DesktopDialogs dialogs(ruvo::applicationTitle());
    ruvo::Context context;
    context.dialogs = &dialogs;
    context.appDir = QCoreApplication::applicationDirPath();
    context.tables = &ruvo::clientTables();

    // Started again in a session where it runs: the running copy comes to
    // the front and says so, instead of a second login window.
    if (ruvo::Tgirisf::showRunningCopy())
        return 0;

    ruvo::TSirketBilgileri login;
    // Both windows exist before either is shown; the login window is the
    // program's main window and closing it ends the run.
    ruvo::Tgirisf girisf(context);
    ruvo::Tanamenu anamenu(context, login);
    girisf.setAnamenu(&anamenu);
    // The program ends at once: QApplication::quit() would first ask every
    // window to close, and the main window and screens with unwritten rows
    // refuse. exit() leaves every event loop (an open question box too)
    // and the windows go with the process.
    const auto end = [] { QCoreApplication::exit(0); };
    QObject::connect(&girisf, &ruvo::Tgirisf::closed, &app, end, Qt::QueuedConnection);
    QObject::connect(&anamenu, &ruvo::Tanamenu::endProgram, &app, end, Qt::QueuedConnection);
    QApplication::setQuitOnLastWindowClosed(false);

    girisf.show();
    const int rc = app.exec();
    return girisf.startupFailed() ? 1 : rc;
}
