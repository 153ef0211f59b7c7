#pragma once
#include "data/context.h"
#include "data/lists/listquery.h"
#include "data/report/reporttemplate.h"
#include "registers/adres/printselection.h"

#include <QWidget>
#include <memory>

class QProgressBar;
class QPushButton;
class QRadioButton;

namespace ruvo {

class BoxKeys;
class DataGrid;
class SearchBox;

// "Adres Etiket Yazdır": contacts of the list `kitap` (left, narrowed by a
// group and a name pattern box) are collected into the print selection
// `yaz` (right) and printed as labels ("Etiket", carilistesi.prt) or as a
// list ("Liste", adres.prt) through the office's designs (ARSIV/SABLON
// under the archive root) or, until one is saved, the templates shipped
// beside the program.
class Tyazdir : public QWidget {
    Q_OBJECT
public:
    explicit Tyazdir(const Context &context, QWidget *parent = nullptr);
    ~Tyazdir() override;

    DataGrid *contacts() const { return kitapGrid_; }     // "Tüm Liste"
    DataGrid *selectionGrid() const { return yazGrid_; }  // "Yazdırılacaklar"
    SearchBox *groupBox() const { return groupBox_; }
    SearchBox *nameBox() const { return nameBox_; }
    const PrintSelection &selection() const { return yaz_; }
    QProgressBar *gauge() const { return gauge_; }
    QRadioButton *labelsChoice() const { return etiket_; }
    QRadioButton *listChoice() const { return liste_; }
    QPushButton *button(const QString &objectName) const;

    // The template file of the chosen kind: the office's design, else the
    // shipped default; and where "Tasarla" saves it.
    QString templatePath() const;
    QString designPath() const;

    static const QString kAlreadyCopied;   // "Seçili Ürün Daha Önce Aktarılmış"

public slots:
    void copyCurrent();    // "Aktar ==>>>"
    void copyAll();        // "Tümü"
    void removeCurrent();  // "<<<===Çıkar"
    void clearSelection(); // "Temizle"
    void design();         // "Tasarla"
    void print();          // "Yazdır"

signals:
    // The designer or the preview just opened (tests look at them).
    void windowOpened(QWidget *window);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi();
    bool reload();
    void search(SearchBox *box);
    void showSelection(int current);
    void tell(const QString &text);
    QString templateName() const;
    ReportFile::TemplatePlaces places() const;

    Context context_;
    std::unique_ptr<ListQuery> kitap_;
    PrintSelection yaz_;
    BoxKeys *keys_ = nullptr;
    DataGrid *kitapGrid_ = nullptr;
    DataGrid *yazGrid_ = nullptr;
    SearchBox *groupBox_ = nullptr;
    SearchBox *nameBox_ = nullptr;
    QProgressBar *gauge_ = nullptr;
    QRadioButton *etiket_ = nullptr;
    QRadioButton *liste_ = nullptr;
};

} // namespace ruvo
