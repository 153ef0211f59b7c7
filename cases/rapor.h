#pragma once
#include "data/context.h"
#include "data/status.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ruvo {

class DataGrid;

// The report query of "Rapor": every case file, or the files of one lawyer
// and one file type (both must match; the texts are bound values).
namespace rapor {
// "select * from  muvekkil" / "ORDER BY MUVEKIL1", or the five lines with
// " WHERE 1=1", "AND AVUKAT=:XAVUKAT" and "AND DOSYA=:XDOSYA".
QString statement(bool allFiles);
Status run(QSqlQuery &query, bool allFiles, const QString &lawyer, const QString &fileType);
} // namespace rapor

// "Rapor": the case files of a lawyer and a file type, or all of them
// ("Tüm Dosyalar"), in a read-only grid sorted by the first client, handed
// to a spreadsheet by "Excel / Yaz". Opens maximised; the grid starts empty.
class Trapor : public QWidget {
    Q_OBJECT
public:
    explicit Trapor(const Context &context, QWidget *parent = nullptr);

    static QString noMatch();   // "İstenilen Kritere Uygun Bilgi  Bulunmadı"

    QComboBox *lawyerBox() const { return lawyer_; }
    QComboBox *fileTypeBox() const { return fileType_; }
    QCheckBox *allFilesBox() const { return secim_; }
    QPushButton *listButton() const { return listButton_; }
    QPushButton *excelButton() const { return excelButton_; }
    DataGrid *grid() const { return grid_; }

    void setVisible(bool visible) override;

public slots:
    void listele();    // "Listele "
    void excelYaz();   // "Excel / Yaz"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillLists();
    void tell(const QString &text);

    Context context_;
    QComboBox *lawyer_;
    QComboBox *fileType_;
    QCheckBox *secim_;
    QPushButton *listButton_;
    QPushButton *excelButton_;
    DataGrid *grid_;
    bool maximising_ = false;
};

} // namespace ruvo
