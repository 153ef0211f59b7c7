#include "data/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace ruvo {

void DesktopDialogs::information(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? title_ : title,
                    text, QMessageBox::Ok, parent);
    box.exec();
}

bool DesktopDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString DesktopDialogs::saveFileName(QWidget *parent, const SaveDialogSpec &spec)
{
    QFileDialog dialog(parent, spec.title, spec.directory, spec.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (!spec.defaultName.isEmpty())
        dialog.selectFile(spec.defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString DesktopDialogs::openFileName(QWidget *parent, const QString &title, const QString &directory,
                                     const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

bool DesktopDialogs::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(path).absolutePath()));
}

} // namespace ruvo
