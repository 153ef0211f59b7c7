// The permission editor with an office of many users, each with a saved
// list: choosing a user (list read, tree and grid built and shown), choosing
// a user for the first time (list created from the template first), one
// check-box click, and a save that rewrites every item of the list. Beside
// them the `mariadb` command-line client reading the same list and running
// the same updates in one transaction.
//
//   bench_yetki [USERS]    (default 200)
// Needs the private database (RUVO_TEST_* variables, as the tests).
#include "benchwait.h"
#include "admin/permissions.h"
#include "admin/yetkilendirme_y.h"
#include "data/widgets/lookupbox.h"
#include "fakedialogs.h"
#include "mariadbclient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>

using namespace ruvo;

namespace {

const char *const kFirst[] = {"AHMET", "MEHMET", "AYŞE", "FATMA", "MUSTAFA", "ZEYNEP", "EMRE", "ELİF", "BURAK",
                              "SELİN", "ÖZGÜR", "GÜLŞEN", "İLKER", "ÇAĞLA", "HAKAN", "DERYA", "KEREM", "NESRİN",
                              "TUNCAY", "ŞULE", "CEM", "İREM", "OĞUZ", "PINAR", "UĞUR"};
const char *const kLast[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "ÖZTÜRK", "AYDIN", "ÖZDEMİR",
                             "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA", "KOÇ", "KURT", "ÖZKAN",
                             "ŞİMŞEK", "POLAT", "ERDOĞAN", "GÜNEŞ", "AKGÜL", "BOZKURT", "TUNA"};

QString quoted(const QString &text) { return "'" + QString(text).replace("'", "''") + "'"; }

// Picks a drop-down entry as the user does, and waits for the work it starts.
double pickSeconds(LookupBox *box, const QString &text)
{
    QElapsedTimer t;
    t.start();
    box->setCurrentIndex(box->findText(text));
    emit box->chosen(box->currentIndex());
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    const int users = argc > 1 ? QString(argv[1]).toInt() : 200;
    const QString database = "ruvo_bench_yetki";

    QElapsedTimer t;
    t.start();
    QSqlDatabase db = TestDb::create(database, "ERP");
    if (!db.isOpen())
        return 1;
    writeTemplate(db, templateRows(mm2()));
    TestDb::exec(db, "insert into sirket (SIRKOD, ADI) values ('001', 'AKGÜL HUKUK BÜROSU'), "
                     "('002', 'DOĞAN & ŞAHİN AVUKATLIK'), ('003', 'KAYA VE ORTAKLARI HUKUK BÜROSU')");
    // Users with distinct names, spread over the three companies; every one
    // but the last of each company has a list, some items switched off.
    QRandomGenerator random(42);
    QStringList names;
    for (int i = 0; i < users; ++i) {
        const QString company = QString("00%1").arg(i % 3 + 1);
        const QString name = QString::fromUtf8(kFirst[i % 25]) + " " + QString::fromUtf8(kLast[(i / 25 + i) % 25])
            + (i >= 625 ? QString(" %1").arg(i) : QString());
        names << name;
        TestDb::insert(db, "user", {{"KODU", QString::number(i + 1)}, {"ADI", name}, {"SIRKOD", company},
                                    {"SIFRE", "x"}});
        if (i >= users - 3)
            continue;
        const ListKey key{i + 1, company};
        PermissionTree tree(openList(db, key).value());
        for (int n = 0; n < 8; ++n)
            tree.changeCheck(1 + int(random.bounded(tree.size() - 1)), 1 + int(random.bounded(3)));
        saveList(db, key, tree);
    }
    std::printf("%d users, their lists saved, in %.1f s\n\n", users, t.nsecsElapsed() / 1e9);

    FakeDialogs dialogs;
    Context context;
    context.connection = "ERP";
    context.dialogs = &dialogs;
    Tyetkilendirme_y editor(context);
    editor.resize(1024, 768);
    editor.show();
    QApplication::processEvents();
    pickSeconds(editor.sirketBox, "AKGÜL HUKUK BÜROSU");

    const int chosen = (users / 2) / 3 * 3;   // a user of company 001 with a list
    double load = 1e9;
    for (int run = 0; run < 5; ++run) {
        pickSeconds(editor.kullaniciBox, names[chosen + 3]);   // another user in between
        load = std::min(load, pickSeconds(editor.kullaniciBox, names[chosen]));
    }
    const int nodes = editor.tree().size();

    int fresh = users - 3;   // the user of company 001 without a list
    while (fresh % 3 != 0)
        ++fresh;
    const double create = pickSeconds(editor.kullaniciBox, names[fresh]);
    pickSeconds(editor.kullaniciBox, names[chosen]);

    t.restart();
    QTreeWidgetItem *root = editor.tv2->topLevelItem(0);
    root->setCheckState(0, root->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    QApplication::processEvents();
    const double click = t.nsecsElapsed() / 1e9;

    double save = 1e9;
    for (int run = 0; run < 5; ++run) {
        root->setCheckState(0, root->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        t.restart();
        editor.save();
        save = std::min(save, t.nsecsElapsed() / 1e9);
    }
    if (dialogs.messages.size() != 5)
        std::fprintf(stderr, "unexpected messages: %s\n", qPrintable(dialogs.messages.join(" | ")));

    const ListKey key = editor.shownList();
    const QString select = QString(sql::permissionList)
                               .replace(":XKULLANICI", QString::number(key.user))
                               .replace(":XSIRKOD", quoted(key.company));
    QString updates = "start transaction;";
    const PermissionTree &tree = editor.tree();
    for (int i = 0; i < tree.size(); ++i)
        updates += QString("update yet set YAZDIRMA='H', SILME='E', DUZENLEME='Y', IPTAL='H', DURUM=%1 "
                           "where KULLANICI=%2 and SIRKOD=%3 and MENUADI=%4;")
                       .arg(i % 3 + 1)
                       .arg(key.user)
                       .arg(quoted(key.company), quoted(tree.name(i)));
    updates += "commit;";

    std::printf("%-64s %8s\n", "", "seconds");
    std::printf("%-64s %8.3f\n", qPrintable(QString("choose a user: read %1-node list, build tree and grid").arg(nodes)),
                load);
    std::printf("%-64s %8.3f\n", "choose a user the first time: create the list, then as above", create);
    std::printf("%-64s %8.3f\n", "click the root's check box (everything follows)", click);
    std::printf("%-64s %8.3f\n", qPrintable(QString("save: %1 rows rewritten in one transaction").arg(nodes)), save);
    std::printf("%-64s %8.3f\n", "reference: mariadb client reading the list", bench::cliSeconds(database, select, 5));
    std::printf("%-64s %8.3f\n", "reference: mariadb client, the same updates, one transaction",
                bench::cliSeconds(database, updates, 5));
    return 0;
}
