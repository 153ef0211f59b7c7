#pragma once
#include "data/report/reportdata.h"
#include "data/report/reporttemplate.h"

#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace ruvo {

class Dialogs;
class PageCanvas;

// The report designer: a live page on the left (see PageCanvas) and the
// page, the label sheet or list, and the chosen field in a side panel on
// the right. Every change can be taken back with "Geri Al" (Ctrl+Z), one
// step at a time. "Kaydet" writes the template file `path` and names it in
// a note; a file that is there but cannot be read as a template is only
// overwritten when the user says so, and a template the loader would
// refuse (a field below the smallest size, say) is not written. Closing
// with unsaved changes asks first. `source` is the file `t` was read from
// when `path` is not there yet (the shipped default of a first design).
class ReportDesigner : public QWidget {
    Q_OBJECT
public:
    ReportDesigner(Dialogs *dialogs, QString path, ReportTemplate t, ReportData rows, QWidget *parent = nullptr,
                   const QString &source = QString());
    ~ReportDesigner() override;

    const ReportTemplate &reportTemplate() const { return t_; }
    const QString &path() const { return path_; }
    bool isModified() const { return t_ != saved_; }
    bool canUndo() const { return !undo_.isEmpty(); }
    PageCanvas *canvas() const { return canvas_; }
    int selected() const;

    // Any change of the template, recorded for "Geri Al".
    void change(const ReportTemplate &next);

    static const QString kSaveOnClose;

public slots:
    bool save();        // "Kaydet"
    void undo();        // "Geri Al"
    void addField();    // "Ekle": the field chosen in the drop-down
    void removeField(); // "Çıkar": the chosen field
    void select(int index);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildUi();
    QWidget *buildPanel();
    void refresh();
    void fromPanel();
    QString itemText(int index) const;

    Dialogs *dialogs_;
    QString path_;
    ReportTemplate t_;
    ReportTemplate saved_;
    ReportData rows_;
    QVector<ReportTemplate> undo_;
    ReportTemplate dragStart_;
    bool dragging_ = false;
    bool refreshing_ = false;

    PageCanvas *canvas_ = nullptr;
    QComboBox *page_ = nullptr;
    QComboBox *orientation_ = nullptr;
    QFontComboBox *font_ = nullptr;
    QDoubleSpinBox *margin_[4] = {};
    QGroupBox *labels_ = nullptr;
    QSpinBox *columns_ = nullptr;
    QSpinBox *rowsBox_ = nullptr;
    QDoubleSpinBox *labelWidth_ = nullptr;
    QDoubleSpinBox *labelHeight_ = nullptr;
    QDoubleSpinBox *hGap_ = nullptr;
    QDoubleSpinBox *vGap_ = nullptr;
    QGroupBox *list_ = nullptr;
    QLineEdit *title_ = nullptr;
    QDoubleSpinBox *titleSize_ = nullptr;
    QDoubleSpinBox *lineHeight_ = nullptr;
    QCheckBox *pageNumbers_ = nullptr;
    QListWidget *items_ = nullptr;
    QComboBox *newField_ = nullptr;
    QGroupBox *item_ = nullptr;
    QLineEdit *itemText_ = nullptr;      // literal text of a label field, heading of a column
    QDoubleSpinBox *itemSize_ = nullptr; // font points (label field; list: the list's size)
    QDoubleSpinBox *itemWidth_ = nullptr;
    QDoubleSpinBox *itemHeight_ = nullptr;
    QCheckBox *bold_ = nullptr;
    QCheckBox *wrap_ = nullptr;
    QComboBox *align_ = nullptr;
    QPushButton *undoButton_ = nullptr;
    QLabel *note_ = nullptr;
};

} // namespace ruvo
